#include "model/DocSummary.h"

#include "framework/core/Module.h"
#include "framework/core/Time.h"
#include "model/record/RecordArchive.h"
#include "resources/ids/ModelIds.h"

void CDocSummary::Reset()
{
    numbers = {};
    texts[kCreatedText] = texts[kRevisedText] = FormatCurrentTime();
}

void CDocSummary::SerializeRecord(CRecordArchive& archive)
{
    auto stored = std::apply([](auto&... text) { return std::array{CRecordText(text)...}; }, texts);
    if (!archive.ExchangeRecord(RecordTag::DocSummary, numbers, stored))
        return;
    // Counts that do not add up to a single byte mean that no text follows, whatever each one says.
    std::int64_t total = 0;
    for (CRecordText& text : stored)
        total += text.ByteCount();
    if (total < 1)
        return;
    for (CRecordText& text : stored)
        archive.ExchangeText(text);
}

CString FormatCurrentTime()
{
    return CTime::Now().Format(LoadText(IDS_SUMMARY_TIME_FORMAT));
}
