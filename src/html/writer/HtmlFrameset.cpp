#include "html/writer/HtmlFrameset.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "html/HtmlState.h"
#include "html/forms/HtmlExtendTag.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlEntities.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlUnits.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
constexpr wchar_t kFrameTagName[] = L"Frame";
constexpr int kFrameZOrder = -99999;

// The frame set whose children are being converted; null outside one.
CHtmlFramesetElement* g_pCurrentFrameset = nullptr;

// Pixels or a percentage; what no page needs is held back, so that the cell arithmetic cannot overflow.
int ParseLeadingNumber(std::wstring_view item)
{
    constexpr long kLargestSize = 100000;
    return static_cast<int>(std::clamp(wcstol(CString(item).c_str(), nullptr, 10), -kLargestSize, kLargestSize));
}
} // namespace

bool CHtmlTitleElement::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    return child && child->IsKind(HtmlElementKind::TextRun) && CHtmlElement::AddChild(child);
}

void CHtmlBgSoundElement::SetAttributes(const wchar_t* sourceText, const wchar_t* loopText)
{
    source = sourceText ? sourceText : L"";
    loopCount = ParseHtmlLength(loopText, -1);
}

// ---- Frame sets

void CHtmlFramesetElement::ParseSizes(const wchar_t* text)
{
    std::wstring_view rest = text ? text : L"";
    while (sizeCount < kMaxSizes && !rest.empty())
    {
        const size_t comma = rest.find(L',');
        const std::wstring_view item = rest.substr(0, comma);
        if (item.empty())
            break;
        if (item.back() == L'*')
            sizes[sizeCount] = 0;
        else if (item.back() == L'%')
            sizes[sizeCount] = -ParseLeadingNumber(item.substr(0, item.size() - 1));
        else
            sizes[sizeCount] = ParseLeadingNumber(item);
        ++sizeCount;
        if (comma == std::wstring_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
}

void CHtmlFramesetElement::GetCellRect(CRect& cell) const
{
    if (columns)
        cell.top = rect.top, cell.bottom = rect.bottom;
    else
        cell.left = rect.left, cell.right = rect.right;
    const int start = columns ? rect.left : rect.top;
    const int extent = columns ? rect.Width() : rect.Height();
    const auto place = [&](int position, int width) {
        if (columns)
            cell.left = position, cell.right = position + width;
        else
            cell.top = position, cell.bottom = position + width;
    };
    const auto widthOf = [&](int size) { return size > 0 ? PixelsToTwips(size) : size < 0 ? -size * extent / 100 : 0; };

    int position = start;
    int shares = 0;
    int total = 0;
    for (int index = 0; index < sizeCount; ++index)
    {
        const int width = widthOf(sizes[index]);
        shares += sizes[index] == 0;
        total += width;
        if (index == placedCount && shares == 0)
        {
            place(position, width);
            return;
        }
        position += width;
    }
    if (shares == 0)
        return;

    const int share = (extent - total) / shares;
    position = start;
    for (int index = 0; index < sizeCount; ++index)
    {
        const int width = sizes[index] == 0 ? share : widthOf(sizes[index]);
        if (index == placedCount)
        {
            place(position, width);
            return;
        }
        position += width;
    }
}

void CHtmlFramesetElement::Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    rect = kPageRect;
    if (g_pCurrentFrameset)
        g_pCurrentFrameset->GetCellRect(rect);
    CHtmlFramesetElement* outer = std::exchange(g_pCurrentFrameset, this);
    ConvertChildren(document, frame, html);
    g_pCurrentFrameset = outer;
}

void CHtmlFrameElement::Convert(CTavoWordDoc* document, CFrame*, CHtmlDoc*)
{
    if (!g_pCurrentFrameset || !document)
        return;
    CLine* line = document->GetCaret().GetLine();
    CPage* page = line ? line->GetPage() : nullptr;
    if (!page)
        return;
    CRect cell = g_pCurrentFrameset->rect;
    g_pCurrentFrameset->GetCellRect(cell);

    auto tag = std::make_unique<CHtmlExtendTag>();
    tag->SetTagName(kFrameTagName);
    if (!source.IsEmpty())
        tag->SetAttributes({{L"src", source}});
    CCmdEngine& engine = document->GetEngine();
    std::unique_ptr<CFrame> tagFrame = engine.CreateHtmlTagFrame(
        *page, CSize(TwipsToPixels(cell.Width()), TwipsToPixels(cell.Height())), std::move(tag));
    if (tagFrame)
    {
        tagFrame->SetRect(cell);
        CFrame& placed = engine.AnchorFrameAtLineEnd(*line, std::move(tagFrame), FramePlacement::Floating,
                                                     PositionBase::Paragraph, kFrameZOrder);
        placed.SetWrapMode(WrapMode::TopAndBottom);
    }
    ++g_pCurrentFrameset->placedCount;
}

// ---- The reader's handlers of the head and of frames

void CHtmlDoc::OnTitleStart(int tag)
{
    auto title = std::make_unique<CHtmlTitleElement>();
    title->handlerValue = tag;
    Open(std::move(title));
}

void CHtmlDoc::OnTitleEnd(CTavoWordDoc* document)
{
    // A stray end tag changes nothing.
    CHtmlElement* title = FindOpen(HtmlElementKind::Title);
    if (!title)
        return;
    // A title holds only text: what a tag in it opened ends with it, so that the page after it is not taken in.
    while (GetCurrent() && GetCurrent() != title && GetCurrent() != this)
        CloseKind(document, GetCurrent()->GetKind());
    if (GetCurrent() != title)
        return;
    CHtmlElement* outer = title->parent;
    CloseKind(document, HtmlElementKind::Title);

    if (title->GetChildCount() > 0)
        if (const auto* text = dynamic_cast<const CHtmlTextRun*>(title->GetChild(0)))
            g_strHtmlTitle = DecodeTextEntities(text->GetText().View());
    title->RemoveAllChildren();
    if (outer)
        if (const int index = outer->FindChild(title); index >= 0)
            outer->RemoveChildAt(index);
}

void CHtmlDoc::OnBgSound(CTavoWordDoc* document, int tag, const wchar_t* src, const wchar_t* loop)
{
    CHtmlBgSoundElement sound;
    sound.handlerValue = tag;
    sound.SetAttributes(src, loop);
    if (document)
        document->SetBackgroundSound(sound.source);
}

void CHtmlDoc::OnFrame(CTavoWordDoc*, int tag, const wchar_t* name, const wchar_t* src, const wchar_t*)
{
    auto frame = std::make_unique<CHtmlFrameElement>();
    frame->handlerValue = tag;
    frame->name = name ? name : L"";
    frame->source = src ? src : L"";
    Append(std::move(frame));
}

void CHtmlDoc::OnFramesetStart(CTavoWordDoc*, int tag, const wchar_t* cols, const wchar_t* rows, const wchar_t*,
                               const wchar_t*)
{
    auto frameset = std::make_unique<CHtmlFramesetElement>();
    frameset->handlerValue = tag;
    if (cols && std::wstring_view(cols) != L"*")
    {
        frameset->columns = true;
        frameset->ParseSizes(cols);
    }
    else if (rows)
        frameset->ParseSizes(rows);
    Open(std::move(frameset));
}

void CHtmlDoc::OnFramesetEnd(CTavoWordDoc* document)
{
    CloseKind(document, HtmlElementKind::Frameset);
}

void CHtmlDoc::OnLink(CTavoWordDoc*, int tag, const wchar_t* href, const wchar_t* rel)
{
    auto link = std::make_unique<CHtmlLinkElement>();
    link->handlerValue = tag;
    link->SetValues(href, rel);
    Append(std::move(link));
}
