#include "model/page/NoteSettings.h"

#include "model/record/RecordArchive.h"

namespace
{
// A stored length of 0 leaves a text as it was, which for the back character of a new document is not empty. An
// empty back character is therefore stored as this one unit: it is read back as the empty text it stands for, by
// every reader of the record, and no typed text consists of it alone.
constexpr wchar_t kEmptyTextUnit = L'\0';
} // namespace

void CNoteOptions::SerializeRecord(CRecordArchive& archive)
{
    CString emptyBack(kEmptyTextUnit);
    const bool marksEmptyBack = archive.IsStoring() && backCharacter.IsEmpty();
    CRecordText front(frontCharacter);
    CRecordText back(marksEmptyBack ? emptyBack : backCharacter);
    if (archive.ExchangeRecordWithTexts(RecordTag::NoteOptions, {&front, &back}, StoredEncoding::ByVersion,
                                        numberFormat, superscript, startNumber, noteCount, position, bodyDistance,
                                        useSeparator, followColumnWidth, separatorLength, lineDistance, front, back))
        separator.SerializeRecord(archive);
}

void CNoteSettings::Reset()
{
    m_footnotes.Reset();
    m_endnotes.Reset();
    m_endnotes.backCharacter = L">";
    m_bookmarks.Reset();
    m_placedNoteLimit = 0;
}

void CNoteSettings::CopyFrom(CNoteSettings& other)
{
    m_footnotes = other.m_footnotes;
    m_endnotes = other.m_endnotes;
    m_bookmarks.TakeFrom(other.m_bookmarks);
}

void CNoteSettings::Serialize(CRecordArchive& archive)
{
    m_footnotes.SerializeRecord(archive);
    m_endnotes.SerializeRecord(archive);
    m_bookmarks.Serialize(archive);
}
