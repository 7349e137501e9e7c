#include "model/format/CharFormat.h"

#include "framework/core/Numeric.h"
#include "model/record/RecordArchive.h"

#include <cwctype>

namespace
{
struct MaskedAttribute
{
    CharFormatMask mask;
    CharAttr attribute;
};

// All but the script bits, which a plain run keeps.
constexpr MaskedAttribute kAttributes[] = {
    {CharFormatMask::Bold, CharAttr::Bold},
    {CharFormatMask::Italic, CharAttr::Italic},
    {CharFormatMask::Underline, CharAttr::Underline},
    {CharFormatMask::StrikeThrough, CharAttr::StrikeThrough},
    {CharFormatMask::Reverse, CharAttr::Reverse},
    {CharFormatMask::Emboss, CharAttr::Emboss},
    {CharFormatMask::Engrave, CharAttr::Engrave},
    {CharFormatMask::Outline, CharAttr::Outline},
    {CharFormatMask::Shadow, CharAttr::Shadow},
    {CharFormatMask::DarkShadow, CharAttr::DarkShadow},
    {CharFormatMask::ShadowDistance, CharAttr::ShadowDistance},
};

std::uint16_t StepSize(int size, FormatStep step)
{
    const int points = size / kTwipsPerPoint + (step == FormatStep::Up ? 1 : -1);
    return SaturateTo<std::uint16_t>(std::max(points, 1) * kTwipsPerPoint);
}

void ApplySizes(CCharFormat& target, const CCharFormat& source, CharMask mask, FormatStep step)
{
    if (mask.Has(CharFormatMask::WideSize))
    {
        if (step == FormatStep::None)
            target.SetSize(source.wideSize);
        else
            target.wideSize = StepSize(target.wideSize, step);
    }
    if (mask.Has(CharFormatMask::LatinSize))
        target.latinSize = step == FormatStep::None ? source.latinSize : StepSize(target.latinSize, step);
}

void ApplyAttributes(CharAttrs& target, CharAttrs source, CharMask mask)
{
    CharAttrs copied;
    if (mask.Has(CharFormatMask::Plain) && source.Without(CharAttr::Script).IsEmpty())
        target &= CharAttr::Script;
    for (const MaskedAttribute& entry : kAttributes)
        copied.Set(entry.attribute, mask.Has(entry.mask));
    copied.Set(CharAttr::Script, mask.Has(CharFormatMask::Script));
    target = target.Without(copied) | (source & copied);
}

CharMask GetDifferingAttributes(const CCharFormat& first, const CCharFormat& second)
{
    const CharAttrs changed = first.attributes ^ second.attributes;
    CharMask differing;
    for (const MaskedAttribute& entry : kAttributes)
        differing.Set(entry.mask, changed.HasAny(entry.attribute));
    if (!second.Has(CharAttr::Shadow))
        differing.Clear(CharFormatMask::DarkShadow | CharFormatMask::ShadowDistance);
    differing.Set(CharFormatMask::Plain, !changed.Without(CharAttr::Script).IsEmpty());
    differing.Set(CharFormatMask::Script, changed.HasAny(CharAttr::Script));
    // A shape left on a format without an underline shows nowhere.
    if (first.underlineShape != second.underlineShape &&
        (first.Has(CharAttr::Underline) || second.Has(CharAttr::Underline)))
        differing.Set(CharFormatMask::Underline);
    return differing;
}
} // namespace

bool IsSetInLatinFont(wchar_t code)
{
    constexpr wchar_t kFirstAccentedLetter = 0xC0, kLastCyrillicLetter = 0x52F;
    return code < kFirstWideFontCode ||
           (code >= kFirstAccentedLetter && code <= kLastCyrillicLetter && std::iswalpha(code));
}

std::size_t CCharFormat::GetHash() const
{
    return HashValues(kind, flags.Bits(), wideFont, latinFont, underlineShape, wideSize, latinSize, extraWord2,
                      attributes.Bits(), widthRatio, secondWidthRatio, extraByte, verticalFlags.Bits(), letterSpacing,
                      raise, charStyle, textColor, backColor, backgroundFlags.Bits(), dateClass, datePattern);
}

bool CCharFormat::IsText() const
{
    return kind == CellKind::Character || (kind == CellKind::Field && flags.Has(CellFlag::FieldText));
}

int CCharFormat::GetShadowDistance() const
{
    return attributes.GetField(CharAttr::ShadowDistance);
}

void CCharFormat::ReverseColours()
{
    std::swap(textColor, backColor);
    UseBackColor(true);
}

void CCharFormat::Serialize(CRecordArchive& archive)
{
    archive.ExchangeRecord(RecordTag::CharFormat, kind, flags, wideFont, latinFont, underlineShape, wideSize, latinSize,
                           extraWord2, attributes, widthRatio, secondWidthRatio, extraByte, verticalFlags,
                           letterSpacing, raise, charStyle, textColor, backColor, backgroundFlags, dateClass,
                           datePattern);
}

void ApplyCharFormatMask(CCharFormat& target, const CCharFormat& source, CharMask mask, FormatStep step)
{
    using enum CharFormatMask;
    if (mask.Has(WideFont))
        target.wideFont = source.wideFont;
    if (mask.Has(LatinFont))
        target.latinFont = source.latinFont;
    ApplySizes(target, source, mask, step);
    ApplyAttributes(target.attributes, source.attributes, mask);
    if (mask.Has(Underline))
        target.underlineShape = source.underlineShape;
    if (mask.Has(LetterSpacing))
        target.letterSpacing = source.letterSpacing;
    if (mask.Has(WidthRatio))
        target.widthRatio = target.secondWidthRatio = source.widthRatio;
    if (mask.Has(TextColor) && source.textColor != kNoColor)
        target.textColor = source.textColor;
    if (mask.Has(BackColor))
        target.backColor = source.backColor;
    if (mask.Has(UseBackColor))
        target.UseBackColor(source.HasBackColor());
    if (mask.Has(CharStyle))
        target.charStyle = source.charStyle;
    if (mask.Has(Raise))
        target.raise = source.raise;
}

CharMask GetCommonCharFormatMask(const CCharFormat& first, const CCharFormat& second, CharMask mask)
{
    using enum CharFormatMask;
    CharMask differing = GetDifferingAttributes(first, second);
    differing.Set(WideFont, first.wideFont != second.wideFont);
    differing.Set(LatinFont, first.latinFont != second.latinFont);
    differing.Set(WideSize, first.wideSize != second.wideSize);
    differing.Set(LatinSize, first.latinSize != second.latinSize);
    differing.Set(LetterSpacing, first.letterSpacing != second.letterSpacing);
    differing.Set(WidthRatio, first.widthRatio != second.widthRatio);
    differing.Set(TextColor, first.textColor != second.textColor);
    differing.Set(BackColor, first.backColor != second.backColor);
    differing.Set(UseBackColor, first.HasBackColor() != second.HasBackColor());
    differing.Set(CharStyle, first.charStyle != second.charStyle);
    differing.Set(Raise, first.raise != second.raise);
    return mask.Without(differing) & All;
}

std::uint16_t CCharFormatTable::FindOrAdd(const CCharFormat& format)
{
    if (const std::optional<std::uint16_t> index = TryFindOrAdd(format))
        return *index;
    for (int index = 0; index < kMaxCount; ++index)
    {
        if (GetAt(index).kind == format.kind && GetAt(index).flags == format.flags)
            return static_cast<std::uint16_t>(index);
    }
    return 0;
}

void CCharFormatTable::MoveFrom(CCharFormatTable& other)
{
    *this = std::move(other);
    other.SetSize(0);
}

void CCharFormatTable::Serialize(CRecordArchive& archive)
{
    archive.SetCharFormats(*this);
    const std::optional<int> count = archive.ExchangeCount(RecordTag::CharFormatTable, GetCount());
    if (count && archive.IsLoading())
        SetSize(0);
    for (int index = 0; index < count.value_or(0); ++index)
    {
        CCharFormat format = archive.IsStoring() ? GetAt(index) : CCharFormat();
        format.Serialize(archive);
        if (archive.IsLoading())
            Append(format);
    }
}
