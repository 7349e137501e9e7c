#include "drawing/shape/Shape.h"
#include "model/record/RecordArchive.h"
#include "shapegeom/extrusion/EffectBlocks.h"
#include "shapegeom/extrusion/Shape3D.h"

namespace
{
// The stored sizes of the blocks that follow the fixed part.
constexpr size_t kAuxiliaryBytes = 116;
constexpr size_t kPerspectiveBytes = 92;
constexpr size_t k3DBytes = 60 + 176;

void ExchangeFixedPart(CRecordPayload& payload, ShapeMirrors& mirrors, ShapeAdjustValues& adjustValues,
                       ShapeEffectFlags& effects)
{
    payload.Exchange(mirrors.mirroredVertical, mirrors.mirroredHorizontal);
    for (ShapeAdjust& adjust : adjustValues)
        payload.Exchange(adjust.isSet, adjust.value);
    payload.Exchange(effects);
}

// Packs the fields, lays the stored bytes over them as far as those reach, and unpacks them. Returns the other bytes.
template <class Exchange>
std::span<const uint8_t> Unpack(std::span<const uint8_t> stored, const Exchange& exchange)
{
    CRecordPayload payload;
    exchange(payload);
    const size_t known = std::min(stored.size(), payload.GetBytes().size());
    std::copy_n(stored.begin(), known, payload.GetBytes().begin());
    payload.BeginUnpacking(known);
    exchange(payload);
    return stored.subspan(known);
}

template <class Block>
std::unique_ptr<Block> NewBlockIf(bool present)
{
    return present ? std::make_unique<Block>() : nullptr;
}
} // namespace

bool CShape::SerializeRecord(CRecordArchive& archive)
{
    if (archive.IsStoring())
        WriteRecord(archive);
    else if (!ReadRecord(archive))
        return false;
    return CDrawItem::SerializeRecord(archive);
}

void CShape::WriteRecord(CRecordArchive& archive)
{
    if (!auxiliaryBlock)
        effectFlags.Clear(ShapeEffect::EffectAuxiliaryBlock);
    if (!perspective)
        effectFlags.Clear(ShapeEffect::EffectPerspective);
    if (!props3D || !style3D)
        effectFlags.Clear(ShapeEffect::Effect3D);

    CRecordPayload payload;
    ExchangeFixedPart(payload, m_mirrors, m_geometry->GetAdjustValues(), effectFlags);
    ExchangeBlocks(payload);
    archive.WriteWholeRecord({RecordTag::Shape, {payload.GetBytes().begin(), payload.GetBytes().end()}});
}

bool CShape::ReadRecord(CRecordArchive& archive)
{
    const int length = archive.ReadRecordTagAndLength(RecordTag::Shape);
    if (length <= 0)
        return false;
    const std::vector<uint8_t> stored = archive.ReadBytes(length);

    ShapeMirrors mirrors = m_mirrors;
    const std::span<const uint8_t> blocks = Unpack(stored, [&](CRecordPayload& payload) {
        ExchangeFixedPart(payload, mirrors, m_geometry->GetAdjustValues(), effectFlags);
    });

    // A block that the record announces but does not hold is taken as absent.
    size_t needed = 0;
    const auto holds = [&](ShapeEffect effect, size_t size) {
        needed += effectFlags.Has(effect) ? size : 0;
        if (needed > blocks.size())
            effectFlags.Clear(effect);
        return effectFlags.Has(effect);
    };
    renderer3D.reset();
    auxiliaryBlock = NewBlockIf<ShapeAuxiliaryBlock>(holds(ShapeEffect::EffectAuxiliaryBlock, kAuxiliaryBytes));
    perspective = NewBlockIf<CShapePerspective>(holds(ShapeEffect::EffectPerspective, kPerspectiveBytes));
    props3D = NewBlockIf<CShape3DProps>(holds(ShapeEffect::Effect3D, k3DBytes));
    style3D = NewBlockIf<CShape3DStyle>(Is3D());
    Unpack(blocks, [this](CRecordPayload& payload) { ExchangeBlocks(payload); });

    MirrorPath({mirrors.mirroredVertical != m_mirrors.mirroredVertical,
                mirrors.mirroredHorizontal != m_mirrors.mirroredHorizontal});
    m_mirrors = mirrors;
    return true;
}

void CShape::ExchangeBlocks(CRecordPayload& payload)
{
    if (effectFlags.Has(ShapeEffect::EffectAuxiliaryBlock))
        payload.Exchange(*auxiliaryBlock);
    if (effectFlags.Has(ShapeEffect::EffectPerspective))
        perspective->Exchange(payload);
    if (Is3D())
    {
        props3D->Exchange(payload);
        style3D->Exchange(payload);
    }
}
