#pragma once

// The format of a picture's bytes. The values are stored in native documents.
enum class PictureType
{
    Unknown = 0,
    Jpeg = 1,
    Gif = 2,
    Tiff = 3,
    Png = 4,
    Bmp = 5,
    Wmf = 6,
    Emf = 7,
    Decoded = 8, // a PackedDib or a MetafileDescriptor
};

constexpr bool IsMetafileType(PictureType type)
{
    return type == PictureType::Wmf || type == PictureType::Emf;
}
