#pragma once

#include "converter/shapes/AutoShapeObject.h"
#include "imaging/codecs/Picture.h"

class CPictureObject : public CAutoShapeObject
{
public:
    CPictureObject() : CAutoShapeObject(ShapeType::PictureFrame) {}

    // False when the shape names no picture.
    bool Load(CBiffReader& reader, const COfficeArtReader* art) override;
    // From the record that follows the OBJ record in BIFF5. False for anything but a bitmap.
    bool ReadImageData(CBiffReader& reader);
    // A picture that cannot be decoded is shown as a crossed frame.
    void Draw(CRenderContext& context, const CRect& rect) const override;

    // A PackedDib or a metafile descriptor; null on failure.
    CDecodedPicture DecodeBlipToDib() const;

private:
    std::shared_ptr<const BlipStoreEntry> m_blip;
    ByteVector m_bitmap; // where there is no picture store
};
