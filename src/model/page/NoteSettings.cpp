#include "model/page/NoteSettings.h"

#include "model/record/RecordArchive.h"

void CNoteOptions::SerializeRecord(CRecordArchive& archive)
{
    CRecordText front(frontCharacter);
    CRecordText back(backCharacter);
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
