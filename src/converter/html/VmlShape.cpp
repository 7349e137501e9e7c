#include "converter/html/VmlShape.h"

#include "converter/html/CellStyles.h"
#include "converter/html/HtmlOutput.h"
#include "converter/html/VmlPath.h"
#include "converter/shapes/Outlines.h"
#include "converter/shapes/PictureObject.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/CodePage.h"
#include "imaging/codecs/Gif.h"
#include "imaging/codecs/Jpeg.h"
#include "imaging/tools/DibDrawing.h"

namespace
{
// In the order of the gradient patterns.
constexpr std::string_view kGradients[] = {
    R"(focus="100%" type="gradient"/>)",
    R"(angle="-90" focus="100%" type="gradient"/>)",
    R"(angle="-135" focus="100%" type="gradient"/>)",
    R"(angle="-45" focus="100%" type="gradient"/>)",
    R"(focus="50%" type="gradient"/>)",
    R"(angle="-90" focus="50%" type="gradient"/>)",
    R"(angle="-135" focus="50%" type="gradient"/>)",
    R"(angle="-45" focus="50%" type="gradient"/>)",
    R"(angle="-45" focus="100%" type="gradientRadial">)",
    R"(focusposition="1,1" focussize="" focus="100%" type="gradientRadial">)",
    R"(angle="-45" focusposition="1" focussize="" focus="100%" type="gradientRadial">)",
    R"(angle="-45" focusposition=",1" focussize="" focus="100%" type="gradientRadial">)",
    R"(focusposition=".5,.5" focussize="" type="gradientRadial">)",
    R"(type="gradient"/>)",
};

template <typename Enum, size_t count>
std::string_view GetName(const std::string_view (&names)[count], Enum value)
{
    return names[static_cast<size_t>(value)];
}

std::string_view GetVmlElementName(ShapeType type)
{
    switch (type)
    {
    case ShapeType::Rectangle: return "rect";
    case ShapeType::RoundRectangle: return "roundrect";
    case ShapeType::Ellipse: return "oval";
    default: return "shape";
    }
}

std::string_view GetArrowName(ArrowStyle style)
{
    return GetName({"", "block", "classic", "open", "diamond", "oval"}, style);
}

std::string_view GetArrowWidthName(ArrowSize size)
{
    return GetName({"narrow", "medium", "wide"}, size);
}

std::string_view GetArrowLengthName(ArrowSize size)
{
    return GetName({"short", "medium", "long"}, size);
}

std::string_view GetDashName(LineStyle style)
{
    switch (style)
    {
    case LineStyle::Dash: return "dash";
    case LineStyle::DashDot: return "dashDot";
    case LineStyle::LongDash: return "longDash";
    case LineStyle::LongDashDot: return "longDashDot";
    case LineStyle::LongDashDotDot: return "longDashDotDot";
    default: return "1 1";
    }
}

// The empty ".tmp" file stays, to keep the name taken.
std::optional<CString> SavePictureFile(const CPictureObject& object, CSize size)
{
    CDecodedPicture picture = object.DecodeBlipToDib();
    if (GetMetafileDescriptor(picture.Get()))
        picture = RenderPictureToDib(picture.Get(), size, 24);
    wchar_t folder[MAX_PATH], reserved[MAX_PATH];
    if (!picture || !GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"tavo_sheet", 0, reserved))
        return std::nullopt;
    const CString stem = CString(reserved).Left(CString(reserved).ReverseFind(L'.'));
    if (SaveDibAsGif(stem + L".gif", picture.Get()))
        return stem + L".gif";
    return SaveDibAsJpeg(stem + L".jpg", picture.Get()) ? std::optional(stem + L".jpg") : std::nullopt;
}

class CVmlShapeWriter
{
public:
    CVmlShapeWriter(CHtmlOutput& out, const CWorkbook& workbook, const CAutoShapeObject& shape, const VmlPlace& place)
        : m_out(out), m_workbook(workbook), m_shape(shape), m_place(place), m_type(shape.GetShapeType())
    {
    }

    void Write()
    {
        const std::string_view element = GetVmlElementName(m_type);
        m_out << "\t\t\t\t\t<!--[if gte vml 1]>";
        if (element == "shape")
            WriteShapeType();
        m_out << "<v:" << element << " type=\"#" << GetId() << "\"";
        WriteStyle();
        WriteAdjustValues();
        WriteColors();
        WriteTextBox();
        WriteStroke();
        WritePicture();
        m_out << "</v:" << element << "><![endif]-->\r\n";
    }

private:
    std::string GetId() const
    {
        return "_tavo_sheet_" + std::to_string(m_place.sheetIndex) + '_' + std::to_string(m_place.objectIndex);
    }
    std::string GetColor(int index) const
    {
        return ToUtf8(CString::Formatted(L"#%06x", m_workbook.GetPalette().GetColor(index)));
    }

    void WriteShapeType()
    {
        m_out << "<v:shapetype id=\"" << GetId() << "\" coordsize=\"21600,21600\"";
        // The editor draws the path only of a shape that names no type.
        const bool needsPath =
            m_type == ShapeType::Freeform || (IsConnector(m_type) && m_type != ShapeType::StraightConnector);
        if (!needsPath)
            m_out << " o:spt=\"" << static_cast<int>(m_type) << "\"";
        if (m_type == ShapeType::PictureFrame)
            m_out << R"( path="m0,0l21600,0,21600,21600,0,21600,0,0xe" filled="f" stroked="f">)";
        else // A straight connector's flips go into its style.
            m_out << " path=\""
                  << BuildVmlPath(m_type == ShapeType::StraightConnector ? BuildOutline({m_type}, {})
                                                                         : m_shape.BuildGeometry(m_place.rect.Size()))
                  << "\">";
        if (const CRect& text = m_place.textRect; m_shape.GetText())
            m_out << "<v:path textboxrect=\"" << text.left << "," << text.top << "," << text.right << "," << text.bottom
                  << "\"/>";
        m_out << "</v:shapetype>";
    }

    void WriteStyle()
    {
        const CRect& rect = m_place.rect;
        m_out << " style='position:absolute;margin-left:" << rect.left << "px;margin-top:" << rect.top
              << "px;width:" << rect.Width() << "px;height:" << rect.Height() << "px";
        const ShapePlacement& placement = m_shape.GetPlacement();
        if (m_type == ShapeType::StraightConnector && (placement.flipsHorizontally || placement.flipsVertically))
            m_out << ";flip:" << (!placement.flipsVertically ? "x" : placement.flipsHorizontally ? "x y" : "y");
        m_out << "'";
    }

    void WriteAdjustValues()
    {
        const ShapeAdjustValues& values = m_shape.GetPlacement().adjustValues;
        for (size_t i = 0; i < values.size() && values[i].isSet; ++i)
            m_out << (i == 0 ? " adj=\"" : ",") << values[i].value;
        if (values[0].isSet)
            m_out << "\"";
    }

    // It also ends the element's start tag.
    void WriteColors()
    {
        const CFillFormat& fill = m_shape.GetFill();
        const CLineFormat& line = m_shape.GetLine();
        if (fill.pattern == FillPattern::None)
            m_out << " filled=\"f\"";
        if (line.style == LineStyle::None)
            m_out << " stroked=\"f\"";
        m_out << " fillcolor=" << GetColor(fill.foreColor) << " strokecolor=" << GetColor(line.color)
              << " strokeweight=" << TwipsToPixels(line.weight) << ".000000>";
        if (IsGradient(fill.pattern))
            m_out << "<v:fill color2=" << GetColor(fill.backColor) << " "
                  << kGradients[static_cast<int>(fill.pattern) - static_cast<int>(FillPattern::Downward)]
                  << "</v:fill>";
    }

    void WriteTextBox()
    {
        const std::optional<ObjectText>& text = m_shape.GetText();
        if (!text)
            return;
        std::optional<FontMarkup> font;
        if (m_workbook.HasFont(text->fontIndex))
            font.emplace(m_workbook.GetFont(text->fontIndex), m_workbook.GetPalette());
        m_out << "<v:textbox><div style='text-align:" << GetName({"left", "center", "right"}, text->alignment) << "'>"
              << (font ? font->opening : "");
        m_out.WriteEscaped(text->text);
        m_out << (font ? font->closing : "") << "</div></v:textbox>";
    }

    void WriteStroke()
    {
        const CLineFormat& line = m_shape.GetLine();
        if (line.style == LineStyle::None || (line.style == LineStyle::Solid && !line.HasLineEnds()))
            return;
        const std::pair<const char*, ArrowHead> heads[] = {{" startarrow", line.ends.start},
                                                           {" endarrow", line.ends.end}};
        m_out << "<v:stroke";
        for (const auto& [name, head] : heads)
            if (head.style != ArrowStyle::None)
                m_out << name << "=" << GetArrowName(head.style);
        for (const auto& [name, head] : heads)
            if (line.HasLineEnds() && (head.width != ArrowSize::Small || head.length != ArrowSize::Small))
                m_out << name << "width=" << GetArrowWidthName(head.width) << name
                      << "length=" << GetArrowLengthName(head.length);
        if (line.style != LineStyle::Solid)
            m_out << " dashstyle=\"" << GetDashName(line.style) << "\"";
        m_out << "/>";
    }

    void WritePicture()
    {
        const auto* picture = dynamic_cast<const CPictureObject*>(&m_shape);
        std::optional<CString> file = picture ? SavePictureFile(*picture, m_place.rect.Size()) : std::nullopt;
        if (!file)
            return;
        file->Replace(L'\\', L'/');
        m_out << "\r\n\t\t\t\t\t\t\t<v:imagedata src=\"file:///";
        m_out.WriteEscaped(*file);
        m_out << "\"/>\r\n\t\t\t\t\t\t";
    }

    CHtmlOutput& m_out;
    const CWorkbook& m_workbook;
    const CAutoShapeObject& m_shape;
    const VmlPlace& m_place;
    ShapeType m_type;
};
} // namespace

void WriteVmlShape(CHtmlOutput& out, const CWorkbook& workbook, const CAutoShapeObject& shape, const VmlPlace& place)
{
    CVmlShapeWriter(out, workbook, shape, place).Write();
}
