#include "html/tree/HtmlElement.h"

#include "html/tree/HtmlImportState.h"
#include "html/tree/HtmlUnits.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

CHtmlElement::CHtmlElement(HtmlElementKind kind) : m_kind(kind) {}

CHtmlElement::~CHtmlElement()
{
    RemoveAllChildren();
}

bool CHtmlElement::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    if (!child)
        return false;
    m_children.push_back(std::move(child));
    return true;
}

void CHtmlElement::WriteHtml(CHtmlMemFile&, CTavoWordDoc*, CHtmlDoc*, int) {}

int CHtmlElement::GetDeclaredWidth() const
{
    return kHtmlLengthUnset;
}

int CHtmlElement::GetDeclaredHeight() const
{
    return kHtmlLengthUnset;
}

int CHtmlElement::FindChild(const CHtmlElement* child) const
{
    const auto found = std::ranges::find(m_children, child, &std::unique_ptr<CHtmlElement>::get);
    return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

std::unique_ptr<CHtmlElement> CHtmlElement::RemoveChildAt(int index)
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    std::unique_ptr<CHtmlElement> child = std::move(m_children[index]);
    m_children.erase(m_children.begin() + index);
    return child;
}

void CHtmlElement::InsertChildAt(int index, std::unique_ptr<CHtmlElement> child)
{
    if (!child)
        return;
    child->parent = this;
    m_children.insert(m_children.begin() + std::clamp(index, 0, GetChildCount()), std::move(child));
}

void CHtmlElement::RemoveAllChildren()
{
    // Deep trees are taken apart from the bottom, so that deleting one never recurses far.
    std::vector<std::unique_ptr<CHtmlElement>> pending = std::move(m_children);
    m_children.clear();
    while (!pending.empty())
    {
        std::unique_ptr<CHtmlElement> element = std::move(pending.back());
        pending.pop_back();
        for (auto& child : element->m_children)
            pending.push_back(std::move(child));
        element->m_children.clear();
    }
}

int CHtmlElement::GetDepth() const
{
    int depth = 0;
    for (const CHtmlElement* above = parent; above; above = above->parent)
        ++depth;
    return depth;
}

void CHtmlElement::SetLink(CHtmlElement* marker)
{
    if (!marker)
        return;
    inLink = true;
    link = marker;
}

namespace
{
// A layer's own extent is in twips already; those of tables and cells are pixels.
int ResolveExtent(int declared, int available, int unsetValue, bool inTwips)
{
    if (declared == kHtmlLengthUnset || declared == 0)
        return unsetValue;
    if (declared < 0)
        return MulDiv(available, declared, -100);
    return inTwips ? declared : PixelsToTwips(declared);
}

bool DeclaresExtent(HtmlElementKind kind)
{
    return kind == HtmlElementKind::Table || kind == HtmlElementKind::TableCell || kind == HtmlElementKind::DivLayer;
}

constexpr int kRootUnsetHeight = 240;
} // namespace

void CHtmlElement::SetChildExtents(int width, int height)
{
    // An explicit stack: a tree as deep as a page can make must not exhaust the call stack.
    struct Walk
    {
        CHtmlElement* element;
        int width;
        int height;
    };
    std::vector<Walk> pending{{this, width, height}};
    while (!pending.empty())
    {
        const Walk walk = pending.back();
        pending.pop_back();
        const bool isRoot = walk.element->IsKind(HtmlElementKind::Document);
        for (auto& child : walk.element->m_children)
        {
            if (!DeclaresExtent(child->GetKind()))
            {
                pending.push_back({child.get(), walk.width, walk.height});
                continue;
            }
            const bool inTwips = child->IsKind(HtmlElementKind::DivLayer);
            child->availableWidth = ResolveExtent(child->GetDeclaredWidth(), walk.width, walk.width, inTwips);
            child->availableHeight = ResolveExtent(child->GetDeclaredHeight(), walk.height,
                                                   isRoot ? kRootUnsetHeight : walk.height, inTwips);
            pending.push_back({child.get(), child->availableWidth, child->availableHeight});
        }
    }
}

CHtmlImportState& GetHtmlImportState()
{
    static CHtmlImportState state;
    return state;
}

bool CHtmlElement::IsBlankLine(const CLine* line)
{
    if (!line)
        return false;
    const int count = line->GetCellCount();
    if (count >= 2)
    {
        bool allBlank = true;
        for (int index = 0; index < count - 1 && allBlank; ++index)
        {
            const CCharCell& cell = *line->GetCellAt(index);
            allBlank = cell.code == L' ' && cell.IsText();
        }
        if (allBlank)
            return true;
        const CCharCell& beforeLast = *line->GetCellAt(count - 2);
        return beforeLast.code == kParagraphEndCode && beforeLast.IsText();
    }
    if (!line->GetList())
        return true;
    const CLine* previous = CLineList::GetPrevLine(line);
    if (!previous || previous->GetCellCount() <= 1)
        return true;
    const CCharCell& last = *previous->GetLastCell();
    return (last.code == kParagraphEndCode || last.code == kLineBreakCode) && last.IsText();
}
