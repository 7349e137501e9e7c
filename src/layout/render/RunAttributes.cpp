#include "layout/render/RunAttributes.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "framework/gdi/DC.h"
#include "layout/measure/TextMeasure.h"
#include "layout/notes/NoteMark.h"
#include "layout/render/DrawContext.h"
#include "model/format/FontTable.h"
#include "model/text/CharCell.h"

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kInputFieldMarkColor = RGB(0, 192, 192);

constexpr wchar_t kSpaceMark = 0x00B7;
constexpr wchar_t kTabMark = 0x2192;
constexpr wchar_t kVerticalTabMark = 0x2193;

// In device pixels.
constexpr int kMinGlyphHeight = 2;
constexpr int kMinBreakMarkHeight = 8;
constexpr int kMaxBreakMarkHeight = 12;
constexpr int kMarkStrokeLength = 9;
constexpr int kMarkStrokeCount = 3;

// False for the cells of a field that show nothing.
bool ApplyFieldLook(RunAttributes& run, const CTavoWordDoc& doc, const CCharFormat& format)
{
    const bool isPrompt = format.flags.Has(CellFlag::InputField | CellFlag::FieldPrompt);
    if (format.flags.HasAny(CellFlag::FieldStart | CellFlag::FieldEnd) || (isPrompt && !IsOnScreen(doc)))
        return false;
    if (isPrompt)
    {
        run.font.attributes |= CharAttr::Italic;
        run.textColour = kRed;
    }
    else if (!format.flags.Has(CellFlag::InputField) && run.textColour == kBlack)
    {
        run.textColour = kLinkBlue;
    }
    return true;
}

void UseWideFont(RunAttributes& run, const CCharFormat& format)
{
    run.font.fontId = format.wideFont;
    run.font.size = format.wideSize;
}

// A metafile is played without font linking, so its wide characters need a font that has them.
void EnsureFontForExport(RunAttributes& run, const CTavoWordDoc& doc)
{
    if (doc.GetView() && doc.GetView()->IsExportRender() &&
        !doc.GetFonts().GetAt(run.font.fontId).flags.Has(FontEntryFlag::DoubleByte))
        run.font.fontId = g_nDefaultFontIndex;
}

// False for a blank or a break whose mark is hidden.
bool SetCharacter(RunAttributes& run, const CTavoWordDoc& doc, const CCharFormat& format, wchar_t code, bool vertical)
{
    bool shown = true;
    if (code == kTabCode || code == kSpaceCode)
    {
        shown = showSpaces;
        code = code == kSpaceCode ? kSpaceMark : vertical ? kVerticalTabMark : kTabMark;
        run.font.fontId = kHangulFontIndex;
        run.textColour = kGray;
    }
    else if (code == kParagraphEndCode || code == kLineBreakCode)
    {
        shown = showParagraphMarks;
        run.font.fontId = kHangulFontIndex;
        run.font.attributes = {};
        run.textColour =
            format.flags == CellFlag::ColumnBreak || format.flags == CellFlag::PageBreak ? kLinkBlue : kGray;
    }
    else if (!IsSetInLatinFont(code))
    {
        UseWideFont(run, format);
        EnsureFontForExport(run, doc);
    }
    run.text = CString(code);
    run.codePages = shown ? GetCharCodePages(code) : 0;
    return shown;
}

bool SetText(RunAttributes& run, CTavoWordDoc& doc, const CCharCell& cell, const CCharFormat& format, bool vertical)
{
    if (IsSpecialChar(format))
    {
        UseWideFont(run, format);
        run.text = GetSpecialCharText(doc, format, cell).Left(kMaxRunText);
        return true;
    }
    if (!format.flags.IsEmpty())
    {
        if (format.kind == CellKind::NoteMark)
        {
            if (IsNoteMarkSuperscript(doc, cell))
                run.font.attributes |= CharAttr::Superscript;
            run.text = FormatNoteMark(doc, cell.code, format.flags).Left(kMaxRunText);
            return true;
        }
        if (format.kind == CellKind::Bookmark || (format.kind == CellKind::Field && !ApplyFieldLook(run, doc, format)))
            return false;
    }
    return SetCharacter(run, doc, format, cell.code, vertical);
}

void DrawMarkStrokes(CDC& dc, int x, int y, bool horizontal, COLORREF colour)
{
    if (!showSpaces)
        return;
    const CScopedPen pen(dc, PS_SOLID, 1, colour);
    for (int stroke = 1; stroke <= kMarkStrokeCount; ++stroke)
    {
        dc.MoveTo(horizontal ? CPoint(x, y + stroke) : CPoint(x + stroke, y - kMarkStrokeLength));
        dc.LineTo(horizontal ? CPoint(x + kMarkStrokeLength, y + stroke) : CPoint(x + stroke, y));
    }
}
} // namespace

bool IsOnScreen(const CTavoWordDoc& doc)
{
    const CTavoView* view = doc.GetView();
    return !view || !(view->IsPrinting() || view->IsPreview() || view->IsExportRender());
}

void ResetLastRun()
{
    lastRunAttributes = {
        .font = {.fontId = -1, .size = -1}, .textColour = kNoColor, .backgroundColour = kNoColor, .text = {}};
}

std::optional<RunAttributes> BuildRunAttributes(const CDrawContext& context, const CCharCell& cell,
                                                const CCharFormat& format, bool vertical)
{
    RunAttributes run;
    run.font = {format.latinFont, format.latinSize,
                format.attributes.Without(CharAttr::Underline | CharAttr::StrikeThrough), format.widthRatio};
    // Colour 0 is drawn black: the editor's options hold no default text colour, and the host sets the colour of
    // plain text through the normal style instead.
    run.textColour = format.textColor;
    run.backgroundColour = format.backColor;
    if (format.Has(CharAttr::Reverse))
        std::swap(run.textColour, run.backgroundColour);
    if (!context.document || !SetText(run, *context.document, cell, format, vertical))
        return std::nullopt;

    run.font.size = std::max(context.LengthToDeviceY(run.font.size), kMinGlyphHeight);
    if (format.IsText() && !IsSpecialChar(format) && (cell.code == kParagraphEndCode || cell.code == kLineBreakCode))
    {
        if (run.font.size < kMinBreakMarkHeight)
            return std::nullopt;
        run.font.size = std::min(run.font.size, kMaxBreakMarkHeight);
    }
    return run;
}

void DrawAnchorMark(CDC& dc, int x, int y, bool horizontalStrokes)
{
    DrawMarkStrokes(dc, x, y, horizontalStrokes, kRed);
}

void DrawFieldMark(CDC& dc, const CCharCell& cell, int x, int y, bool horizontalStrokes)
{
    DrawMarkStrokes(dc, x, y, horizontalStrokes,
                    cell.GetFlags().Has(CellFlag::InputField) ? kInputFieldMarkColor : kLinkBlue);
}
