#pragma once

#include "model/text/TextRange.h"

// The plain text of a range, for code that works on strings and then writes a replacement back.
// It is valid until the text of the range changes.
class CRangeText
{
public:
    struct Offsets
    {
        int from = 0;
        int to = 0;
    };

    // With a marker code, the places of cells that are not text are remembered, so that offsets map exactly.
    explicit CRangeText(const CTextRange& range = {}, wchar_t markerCode = 0, StepMode mode = StepMode::IntoObjects);

    CTextRange& GetRange() { return m_range; }
    const CTextRange& GetRange() const { return m_range; }
    // Paragraphs end with a line feed here, and with CR LF in the other.
    const CString& GetText() const { return m_text; }

    // Forgets the text.
    void Reset();
    // Takes the text of the range; false when it is empty or too long.
    bool Capture();
    // From offsets in the CR LF text to offsets in the cells of the range.
    Offsets MapOffsets(Offsets offsets) const;
    // The offsets count in the CR LF text.
    bool Replace(std::wstring_view text, int from, int to);
    bool ReplaceCrLf(std::wstring_view text, int from, int to);

private:
    CTextRange m_range;
    wchar_t m_markerCode;
    StepMode m_mode;
    CString m_text;
    CString m_crLfText;
    std::vector<int> m_markerPlaces;
};
