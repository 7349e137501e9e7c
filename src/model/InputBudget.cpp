#include "model/InputBudget.h"

#include "framework/core/Module.h"
#include "resources/ids/ModelIds.h"

namespace
{
constexpr size_t kMegabyte = 1u << 20;

struct BoundText
{
    InputBound bound;
    UINT stringId;
    size_t limit;
    size_t unit; // the limit is shown in these
};
constexpr BoundText kBoundTexts[] = {
    {InputBound::Paragraphs, IDS_TOO_MANY_PARAGRAPHS, InputBudget::kMaxParagraphs, 1},
    {InputBound::Elements, IDS_TOO_MANY_ELEMENTS, InputBudget::kMaxElements, 1},
    {InputBound::PartBytes, IDS_PART_TOO_LARGE, InputBudget::kMaxPartBytes, kMegabyte},
    {InputBound::PageChars, IDS_PAGE_TOO_LARGE, InputBudget::kMaxPageChars, kMegabyte},
    {InputBound::PageElements, IDS_TOO_MANY_PAGE_ELEMENTS, InputBudget::kMaxPageElements, 1},
    {InputBound::MessageChars, IDS_MESSAGE_TOO_LARGE, InputBudget::kMaxMessageChars, kMegabyte},
    {InputBound::MessageParts, IDS_TOO_MANY_MESSAGE_PARTS, InputBudget::kMaxMessageParts, 1},
    {InputBound::DecodedBytes, IDS_MESSAGE_PARTS_TOO_LARGE, InputBudget::kMaxDecodedBytes, kMegabyte},
    {InputBound::PackageBytes, IDS_CONTENTS_TOO_LARGE, InputBudget::kMaxPackageBytes, kMegabyte},
    {InputBound::InflatedBytes, IDS_CONTENTS_TOO_LARGE, InputBudget::kMaxInflatedBytes, kMegabyte},
    {InputBound::Records, IDS_TOO_MANY_RECORDS, InputBudget::kMaxRecords, 1},
};

CString BoundMessage(InputBound bound)
{
    for (const BoundText& text : kBoundTexts)
    {
        if (text.bound == bound)
        {
            CString message;
            message.Format(LoadText(text.stringId), static_cast<int>(text.limit / text.unit));
            return message;
        }
    }
    return {};
}
} // namespace

CInputTooLarge::CInputTooLarge(InputBound bound) : CException(BoundMessage(bound)), m_bound(bound) {}
