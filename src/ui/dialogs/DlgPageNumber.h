#pragma once

#include "model/format/CharFormat.h"
#include "model/page/PageNumbering.h"
#include "ui/dialogs/BaseDialog.h"

class CTavoWordDoc;

// Where the number of a page stands, as the dialog and the automation name it: 1 to 6 are left, centre and right at
// the top and then at the bottom of every page; 7 and 8 the outer edge at the top and the bottom of facing pages.
struct PageNumberPosition
{
    static constexpr int kFirst = 1;
    static constexpr int kLastOnAllPages = 6;
    static constexpr int kLast = 8;

    static PageNumberHorizontal GetHorizontal(int code);
    static PageNumberVertical GetVertical(int code);
    // 0 for a combination that has no code.
    static int GetCode(PageNumberHorizontal horizontal, PageNumberVertical vertical);
};

// Edits the page-numbering entry of the current page: position, number format, start number, dashes, font and
// whether a number is shown. OK stores the entry and switches the page count on behind the numbers.
class CDlgPageNumber : public CBaseDialog
{
public:
    static constexpr int kMaxStartNumber = 99999;
    static constexpr int kLastFormat = 2;

    CDlgPageNumber(CTavoWordDoc& document, CWindow parent);

    // What the automation does without showing the dialog; nothing for values out of range.
    void ApplyPageNumber(int positionCode, int numberFormat, bool showTotal, int startNumber, bool separator,
                         bool shown);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void LoadFormatFromEntry();
    void StoreFont(CPageNumberEntry& entry) const;
    CPageNumberEntry* FindEntry() const;
    bool IsAllPagesMode() const { return m_positionCode <= PageNumberPosition::kLastOnAllPages; }
    void RepaintSamples() const;
    CString GetSampleText() const;
    void DrawSample(HDC dc, const CRect& rect, bool evenAndOdd) const;

    void OnPosition(UINT id);
    void OnOptionChanged();
    void OnFont();
    LRESULT OnSpin(NMUPDOWN& change);

    CTavoWordDoc& m_document;
    CPageNumberEntry m_entry;
    CCharFormat m_format;
    int m_numberFormat = 0;
    int m_positionCode = 0;
    bool m_noNumber = false;
    bool m_separator = false;
    int m_startNumber = 1;

    DECLARE_MESSAGE_MAP()
};
