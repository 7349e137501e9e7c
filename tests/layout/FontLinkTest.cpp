#include "LayoutTest.h"

#include "framework/gdi/DC.h"
#include "layout/measure/Fonts.h"
#include "model/format/FontTable.h"

namespace
{
// A control in the process starts the font-link service.
class FontLinkTest : public CLayoutTest
{
protected:
    CHostedEditor editor;
};

CString GetFaceOf(const CFont& font)
{
    LOGFONTW logFont{};
    ::GetObjectW(font.GetSafeHandle(), sizeof logFont, &logFont);
    return CString(logFont.lfFaceName);
}
} // namespace

// A Latin face has no Hangul; the syllables must come from a face that has them, at their full width.
TEST_F(FontLinkTest, HangulInALatinFaceIsTakenFromAFaceThatHasIt)
{
    constexpr int kSize = 40;
    for (const wchar_t* face : {L"Times New Roman", L"Arial"})
    {
        SCOPED_TRACE(ToUtf8(face));
        const FontChoice font{.fontId = doc.GetFonts().AddFont(face), .size = kSize};
        const CFont* linked = GetCachedFont(doc, font, GetCharCodePages(L'표'));
        ASSERT_NE(linked, nullptr);
        const CString substitute = GetFaceOf(*linked);
        EXPECT_FALSE(substitute.IsEmpty());
        EXPECT_NE(substitute, CString(face));
        EXPECT_EQ(GetCharAdvance(doc, font, L'표', FontLinking::On), kSize);
        EXPECT_EQ(GetFaceOf(*GetCachedFont(doc, font)), CString(face));
    }
}
