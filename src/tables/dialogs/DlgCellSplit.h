#pragma once

#include "framework/window/Dialog.h"
#include "tables/dialogs/GridPreview.h"

class CTavoWordDoc;

struct CellSplitChoice
{
    int rows = 1;
    int columns = 2;
    bool mergeFirst = false;
};

// Asks into how many rows and columns cells are to be split. The counts accepted last are proposed the next time.
class CDlgCellSplit : public CDialog
{
public:
    static constexpr int kMaxCount = kMaxGridColumns;

    // Without a document, the current one's cell selection decides whether merging is offered.
    explicit CDlgCellSplit(CWindow parent, CTavoWordDoc* document = nullptr);

    const CellSplitChoice& GetChoice() const { return m_choice; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void OnCountChanged();

    CellSplitChoice m_choice;
    CTavoWordDoc* m_document;

    DECLARE_MESSAGE_MAP()
};
