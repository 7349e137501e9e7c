#include "document/TavoWordDoc.h"
#include "filters/word/WordFilter.h"
#include "model/DocBody.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"

#include <gtest/gtest.h>

namespace
{
CString FixturePath(std::wstring_view name)
{
    return CString(L"tests\\filters\\word\\fixtures\\") + name;
}

// A Word document read into a staging body.
class WordImportTest : public CEditorHostTest
{
protected:
    bool Read(std::wstring_view name) { return CWordFilter(body, nullptr).Import(FixturePath(name), document); }

    std::vector<const CLine*> BodyLines()
    {
        std::vector<const CLine*> lines;
        for (const auto& page : body.GetBodyPages())
        {
            for (const CFrame& frame : page->GetBodyFrames())
            {
                if (frame.GetLines())
                {
                    for (const CLine& line : *frame.GetLines())
                        lines.push_back(&line);
                }
            }
        }
        return lines;
    }

    // The characters of the body; a paragraph end is a line feed.
    std::wstring BodyText()
    {
        std::wstring text;
        for (const CLine* line : BodyLines())
        {
            for (const CCharCell& cell : line->GetCells())
            {
                if (cell.IsText(body.GetCharFormats()))
                    text += cell.code == kParagraphEndCode ? L'\n' : cell.code;
            }
        }
        return text;
    }

    CTavoWordDoc document;
    CDocBody body;
};
} // namespace

TEST_F(WordImportTest, ReadsTheTextOfParagraphs)
{
    ASSERT_TRUE(Read(L"basic.doc"));
    const std::wstring text = BodyText();
    EXPECT_EQ(text, L"Bold title\n한글 right\nHanging italic text\n바탕 font and red\nlink bookmarked\n");
}
