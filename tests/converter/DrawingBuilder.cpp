#include "converter/DrawingBuilder.h"

#include "framework/core/Numeric.h"

namespace
{
template <typename Values>
ByteVector ToBytes(const Values& values)
{
    CByteWriter out;
    for (const auto value : values)
        out.Write(value);
    return out.TakeBytes();
}
} // namespace

ByteVector ArtRecord(uint16_t type, int instance, std::initializer_list<ByteSpan> pieces)
{
    CByteWriter out;
    out.WriteU16(static_cast<uint16_t>(instance << 4));
    out.WriteU16(type);
    out.WriteU32(0);
    for (const ByteSpan piece : pieces)
        out.WriteBytes(piece);
    out.WriteAt<uint32_t>(4, static_cast<uint32_t>(out.GetSize() - 8));
    return out.TakeBytes();
}

ByteVector TestShape::GetRecords() const
{
    CByteWriter table;
    for (const auto& [id, value] : properties)
    {
        table.WriteU16(id);
        table.WriteU32(value);
    }
    return ArtRecord(0xF004, 0,
                     {ArtRecord(0xF00A, type, {ToBytes(std::array{1u, flags})}),
                      ArtRecord(0xF00B, CountOf(properties), {table.GetBytes(), complexData}),
                      childAnchor ? ArtRecord(0xF00F, 0, {ToBytes(*childAnchor)})
                                  : ArtRecord(0xF010, 0, {ByteVector(2), ToBytes(anchor)})});
}

void AddShape(CWorkbookBuilder& book, ByteSpan records, int objType)
{
    book.Record(BiffRecord::Drawing, records).Record(BiffRecord::Obj, 0x15, 18, objType, ByteVector(20));
}

void AddPictures(CWorkbookBuilder& book, const std::vector<std::pair<int, ByteVector>>& pictures)
{
    CByteWriter entries;
    for (const auto& [kind, payload] : pictures)
        entries.WriteBytes(ArtRecord(0xF007, 0, {ByteVector(36), ArtRecord(0xF01E, kind, {ByteVector(16), payload})}));
    book.Record(BiffRecord::DrawingGroup, ArtRecord(0xF000, 0, {ArtRecord(0xF001, 0, {entries.GetBytes()})}));
}
