#include "model/record/RecordArchive.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Bytes.h"
#include "framework/core/Exception.h"
#include "framework/core/Numeric.h"
#include "framework/window/WinApp.h"
#include "model/frame/FrameType.h"
#include "model/util/Charset.h"

namespace
{
// How much is read, and allocated, on the word of a stored length alone.
constexpr std::size_t kReadStep = 0x10000;

CString DecodeUtf16(ByteSpan bytes)
{
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return CString(text.c_str());
}
} // namespace

CRecordArchive::CNesting::CNesting(CRecordArchive& archive) : m_archive(archive)
{
    if (archive.IsLoading() && archive.m_depth >= kMaxFrameNesting)
        FailLoad();
    ++archive.m_depth;
}

CRecordArchive::CRecordArchive(CTavoWordDoc* document) : m_document(document) {}

RecordPageArrays CRecordArchive::GetPageArrays() const
{
    if (m_pageArrays)
        return *m_pageArrays;
    if (!m_document)
        return {};
    return {&m_document->GetBodyPages(), &m_document->GetMasterPages(), &m_document->GetWebPages()};
}

void CRecordArchive::NotifyPageDone() const
{
    if (m_pageCallback)
        m_pageCallback();
}

std::optional<int> CRecordArchive::ExchangeCount(RecordTag tag, std::size_t count)
{
    auto stored = SaturateTo<std::int32_t>(count);
    if (!ExchangeRecord(tag, stored))
        return std::nullopt;
    return std::max(stored, 0);
}

void CRecordArchive::ExchangeText(CRecordText& text, StoredEncoding encoding)
{
    if (IsStoring())
        WriteText(text.GetText());
    else if (text.ByteCount() > 0)
        text.GetText() = ReadText(text.ByteCount(), encoding);
}

void CRecordArchive::WriteRecordHeader(RecordTag tag, int length)
{
    const std::int32_t header[] = {ToNumber(tag), length};
    Write(header, sizeof header);
}

int CRecordArchive::ReadRecordTagAndLength(RecordTag expected)
{
    if (ReadTag() != expected)
    {
        const CString message = L"read err " + CString::FromInt(ToNumber(expected));
        ShowMessageBox(nullptr, message, L"read", MB_OK);
        FailLoad();
    }
    std::int32_t length = 0;
    ReadExactly(&length, sizeof length);
    return length;
}

RecordTag CRecordArchive::PeekTag()
{
    return *(m_peekedTag = ReadTag());
}

RecordTag CRecordArchive::ReadTag()
{
    if (m_peekedTag)
        return *std::exchange(m_peekedTag, std::nullopt);
    RecordTag tag{};
    ReadExactly(&tag, sizeof tag);
    return tag;
}

RawRecord CRecordArchive::ReadWholeRecord()
{
    const RecordTag tag = PeekTag();
    return {tag, ReadBytes(std::max(ReadRecordTagAndLength(tag), 0))};
}

void CRecordArchive::WriteWholeRecord(const RawRecord& record)
{
    WriteRecordHeader(record.tag, CountOf(record.payload));
    if (!record.payload.empty())
        Write(record.payload.data(), record.payload.size());
}

void CRecordArchive::ReadExactly(void* bytes, std::size_t count)
{
    if (count > 0 && Read(bytes, count) != count)
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
}

ByteVector CRecordArchive::ReadBytes(std::size_t count)
{
    ByteVector bytes;
    while (bytes.size() < count)
    {
        const std::size_t have = bytes.size();
        bytes.resize(have + std::min(count - have, kReadStep));
        ReadExactly(bytes.data() + have, bytes.size() - have);
    }
    return bytes;
}

CString CRecordArchive::ReadText(std::size_t byteCount, StoredEncoding encoding)
{
    const ByteVector bytes = ReadBytes(byteCount);
    const bool isCp949 = encoding == StoredEncoding::Cp949 ||
                         (encoding == StoredEncoding::ByVersion && m_version < kFirstUnicodeVersion);
    return isCp949 ? Cp949ToString(AsChars(bytes)) : DecodeUtf16(bytes);
}

void CRecordArchive::Skip(std::size_t count)
{
    while (count > 0)
        count -= ReadBytes(std::min(count, kReadStep)).size();
}

void CRecordArchive::WriteText(std::wstring_view text)
{
    if (!text.empty())
        Write(text.data(), text.size() * sizeof(wchar_t));
}

void CRecordArchive::FailLoad()
{
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

int CRecordArchive::TransferRecord(RecordTag tag, CRecordPayload& payload)
{
    const std::span<std::uint8_t> bytes = payload.GetBytes();
    if (IsStoring())
    {
        WriteRecordHeader(tag, CountOf(bytes));
        TransferValues(payload);
        return CountOf(bytes);
    }

    const int length = ReadRecordTagAndLength(tag);
    if (length > 0)
    {
        const std::size_t known = std::min<std::size_t>(length, bytes.size());
        ReadExactly(bytes.data(), known);
        Skip(length - known);
        payload.BeginUnpacking(known);
    }
    return length;
}

std::optional<int> CRecordArchive::TransferFixedPart(RecordTag tag, CRecordPayload& payload,
                                                     std::initializer_list<CRecordText*> texts)
{
    const int size = CountOf(payload.GetBytes());
    if (IsStoring())
    {
        std::int64_t length = size;
        for (CRecordText* text : texts)
            length += text->ByteCount();
        WriteRecordHeader(tag, SaturateTo<int>(length));
        TransferValues(payload);
        return 0;
    }

    const int length = ReadRecordTagAndLength(tag);
    if (length <= 0)
        return std::nullopt;
    const int known = std::min(length, size);
    ReadExactly(payload.GetBytes().data(), known);
    payload.BeginUnpacking(known);
    return length - known;
}

void CRecordArchive::TransferCountedTexts(std::initializer_list<CRecordText*> texts, StoredEncoding encoding, int rest)
{
    // Counts that do not add up to a single byte mean that no text follows, whatever each one says.
    std::int64_t total = 0;
    for (CRecordText* text : texts)
        total += text->ByteCount();
    for (CRecordText* text : texts)
    {
        if (IsLoading() && total < 1)
            break;
        ExchangeText(*text, encoding);
        rest -= std::clamp(text->ByteCount(), 0, rest);
    }
    Skip(rest);
}

void CRecordArchive::TransferValues(CRecordPayload& payload)
{
    const std::span<std::uint8_t> bytes = payload.GetBytes();
    if (IsStoring())
    {
        if (!bytes.empty())
            Write(bytes.data(), bytes.size());
        return;
    }
    ReadExactly(bytes.data(), bytes.size());
    payload.BeginUnpacking(bytes.size());
}
