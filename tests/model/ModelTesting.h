#pragma once

#include "document/TavoWordDoc.h"
#include "document/native/MemRecordArchive.h"
#include "framework/core/Exception.h"
#include "model/format/CharFormat.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "support/DialogWatcher.h"
#include "support/HostedEditor.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

// Pairs of hexadecimal digits; blanks are ignored.
inline ByteVector FromHex(std::string_view hex)
{
    std::string digits(hex);
    std::erase(digits, ' ');
    ByteVector bytes;
    for (std::size_t index = 0; index + 1 < digits.size(); index += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(HexDigitValue(digits[index]) * 16 + HexDigitValue(digits[index + 1])));
    return bytes;
}

template <class Object>
void ExchangeWith(CRecordArchive& archive, Object& object)
{
    if constexpr (requires { object.SerializeRecords(archive); })
        object.SerializeRecords(archive);
    else if constexpr (requires { object.SerializeRecord(archive); })
        object.SerializeRecord(archive);
    else
        object.Serialize(archive);
}

template <class Object>
ByteVector Store(Object& object)
{
    CMemRecordArchive archive;
    ExchangeWith(archive, object);
    return {archive.GetBytes().begin(), archive.GetBytes().end()};
}

// The object must take all the bytes and no more.
template <class Object>
void Load(Object& object, const ByteVector& bytes, int version = kCurrentFormatVersion)
{
    CMemRecordArchive archive(bytes);
    archive.SetVersion(version);
    ExchangeWith(archive, object);
    EXPECT_THROW(archive.Skip(1), CArchiveException);
}

inline void SetInt(ByteVector& bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(&bytes.at(offset), &value, sizeof value);
}

inline std::unique_ptr<CLine> MakeLine(std::wstring_view text)
{
    auto line = std::make_unique<CLine>();
    for (const wchar_t code : text)
        line->GetCells().AppendCell({0, code});
    line->SetFlag(LineFlag::ParagraphEnd, text.ends_with(L'\n'));
    return line;
}

// One line for each piece between bars.
inline void FillLines(CLineList& lines, std::wstring_view text)
{
    lines.RemoveAll();
    for (const CString& piece : Split(text, L'|'))
    {
        const bool startsParagraph = lines.IsEmpty() || lines.GetTail()->EndsParagraph();
        lines.AddTail(MakeLine(piece))->SetFlag(LineFlag::ParagraphStart, startsParagraph);
    }
}

inline CString Describe(const CLineList& lines)
{
    CString text;
    for (const CLine& line : lines)
    {
        for (const CCharCell& cell : line.GetCells())
            text += cell.code;
        text += line.GetNext() ? L"|" : L"";
    }
    return text;
}

inline std::unique_ptr<CFrame> MakeFrame(CFrameType type, int id, const CRect& rect = {})
{
    auto frame = std::make_unique<CFrame>(type, id);
    frame->SetRect(rect);
    frame->CreateContent();
    return frame;
}

// A document without a window, whose first body frame a test fills with lines of its own.
class CBareDocumentTest : public testing::Test
{
protected:
    CFrame& GetBody() const { return *document.GetActivePages().GetPage(1)->GetBodyFrames().GetHead(); }
    void SetText(std::wstring_view text) { FillLines(GetBody().EnsureLines(), text); }
    // Both count from 0.
    CTextPos At(int line, int offset) const { return {GetBody().GetLines()->GetLineByNumber(line + 1), offset}; }

    // A text box on the first page, whose anchor replaces the cell at the position.
    CFrame& AnchorTextBox(const CTextPos& position, std::wstring_view text)
    {
        CCharCell& anchor = *position.GetCell() = MakeCharCell(0, 0, CellKind::Anchor);
        CFrame& box = anchor.SetObject(document, MakeFrame(CFrameType::TextBox, document.NewFrameId()));
        box.SetOwner(GetBody().GetPage());
        box.SetPlacement(FramePlacement::Inline);
        position.line->SetFlag(LineFlag::HasAnchors);
        FillLines(*box.GetLines(), text);
        return box;
    }

    CEditorSandbox sandbox;
    CDialogWatcher dialogs;
    CTavoWordDoc document;
};
