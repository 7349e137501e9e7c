// The converter object, and the fonts and styles of a parsed document.

#include "filters/word/import/WordConverter.h"

bool CWordConverter::ImportFonts()
{
    if (!m_parser)
        return false;
    std::vector<std::optional<LOGFONTW>> fonts;
    std::vector<FaceInfo> faces;
    for (int i = 0; i < static_cast<int>(m_parser->fonts.size()); ++i)
    {
        const LOGFONTW* font = m_parser->GetFontDesc(i);
        fonts.push_back(font ? std::optional(*font) : std::nullopt);
        FaceInfo& face = faces.emplace_back();
        if (const std::optional<FaceTraits> traits = m_parser->GetFaceTraits(i, face.otherName))
            face.panose = traits->panose;
    }
    return CWordFormatMapper::ImportFonts(fonts, faces);
}

void CWordConverter::ImportStyles()
{
    if (m_parser)
        CWordFormatMapper::ImportStyles(m_parser->styles, m_properties.stshi);
}
