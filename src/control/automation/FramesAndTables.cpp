#include "control/TavoXCtrl.h"

#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/download/Downloads.h"
#include "net/mime/Base64.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableFormat.h"
#include "tables/TableRow.h"

namespace
{
constexpr int kNoFrameId = -1;
// Base64 text shorter than this holds no section.
constexpr int kMinSectionStreamLength = 4;

bool HoldsText(const CFrame& frame)
{
    return frame.HasTextLines();
}

CTableCell* CellOfFrame(CFrame* frame)
{
    return frame && frame->IsTableCell() ? frame->GetTableCell() : nullptr;
}

CString WithCrLf(const CString& text)
{
    CString result;
    for (int index = 0; index < text.GetLength(); ++index)
    {
        if (text[index] == L'\n' && (index == 0 || text[index - 1] != L'\r'))
            result += L'\r';
        result += text[index];
    }
    return result;
}
} // namespace

// ---- The caret's table cell

int CTavoXCtrl::GetCellHeight()
{
    const CApiCall call(*this);
    const CTableCell* cell = call ? m_pDoc->GetTableEditor().GetCaretCellAnyState() : nullptr;
    return cell ? cell->GetHeight() : 0;
}

int CTavoXCtrl::GetCellWidth()
{
    const CApiCall call(*this);
    const CTableCell* cell = call ? m_pDoc->GetTableEditor().GetCaretCellAnyState() : nullptr;
    return cell ? cell->GetWidth() : 0;
}

// The table editor keeps each size within what the table can take: the cell and its neighbours keep the least width
// of a drag, the row keeps the height of its text, and a row does not grow past the room left on the page. TRUE only
// when the cell has each size that was asked, so that a host learns when a limit stopped it.
bool CTavoXCtrl::SetCellSize(short width, short height)
{
    const CApiCall call(*this);
    CTableEditor* tables = call ? &m_pDoc->GetTableEditor() : nullptr;
    CTableCell* cell = tables ? tables->GetCaretCellAnyState() : nullptr;
    if (!cell)
        return false;
    // Each size that is not positive is left as it is; the other one is still set.
    tables->SetCellWidth(*cell, width);
    tables->SetCellHeight(*cell, height);
    const CTableCell* sized = tables->GetCaretCellAnyState();
    return sized && (width <= 0 || sized->GetWidth() == width) && (height <= 0 || sized->GetHeight() == height);
}

// ---- Section data

bool CTavoXCtrl::GetSectionData(int frameId, const CString& outFilePath)
{
    const CApiCall call(*this);
    if (!call || outFilePath.IsEmpty())
        return false;
    CMemFile data;
    const bool read = m_pDoc->GetSectionData(frameId, data);
    m_pView->InvalidateDocRect();
    return read && data.GetLength() > 0 && WriteFileBytes(outFilePath, data.GetBytes());
}

bool CTavoXCtrl::SetSectionData(int frameId, const CString& inFilePath)
{
    const CApiCall call(*this);
    if (!call || inFilePath.IsEmpty())
        return false;
    const CString address = ComposeUrl(m_options->pageAddress, inFilePath);
    const CString local = MakeTempFilePath();
    if (local.IsEmpty() || !DownloadUrlToFile(&GetControllingUnknown(), address, local, DownloadProgress::Hidden))
        return false;
    std::optional<ByteVector> bytes = ReadFileBytes(local);
    ::DeleteFileW(local.c_str());
    if (!bytes || bytes->empty() || !m_pDoc)
        return false;
    CMemFile data(std::move(*bytes));
    const bool replaced = m_pDoc->SetSectionData(frameId, data);
    if (m_pView)
        m_pView->InvalidateDocRect();
    return replaced;
}

CString CTavoXCtrl::GetSectionStream(int frameId)
{
    const CApiCall call(*this);
    if (!call)
        return {};
    CMemFile data;
    const bool read = m_pDoc->GetSectionData(frameId, data);
    m_pView->InvalidateDocRect();
    return read && data.GetLength() > 0 ? Base64Encode(data.GetBytes()) : CString();
}

bool CTavoXCtrl::SetSectionStream(int frameId, const CString& data)
{
    const CString text = WithCrLf(data);
    if (text.GetLength() < kMinSectionStreamLength)
        return false;
    const CApiCall call(*this);
    if (!call)
        return false;
    ByteVector bytes = Base64Decode(text);
    if (bytes.empty())
        return false;
    CMemFile section(std::move(bytes));
    const bool replaced = m_pDoc->SetSectionData(frameId, section);
    if (m_pView)
        m_pView->InvalidateDocRect();
    return replaced;
}

CString CTavoXCtrl::GetSectionText(int frameId)
{
    const CApiCall call(*this);
    if (!call)
        return {};
    CString text = m_pDoc->GetSectionText(frameId);
    m_pView->InvalidateDocRect();
    return text;
}

bool CTavoXCtrl::SetSectionText(int frameId, const CString& text)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const bool replaced = m_pDoc->SetSectionText(frameId, text);
    if (m_pView)
        m_pView->InvalidateDocRect();
    return replaced;
}

bool CTavoXCtrl::DeleteFrameData(int frameId)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const bool deleted = m_pDoc->DeleteFrameData(frameId);
    if (m_pView)
        m_pView->InvalidateDocRect();
    return deleted;
}

// ---- Frames

int CTavoXCtrl::GetSelectedFrameId()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetSelectedFrameId() : kNoFrameId;
}

bool CTavoXCtrl::GoToFrame(int frameId)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const bool moved = MoveCaretToFrame(m_pDoc->FindFrameById(frameId));
    if (m_pView)
        m_pView->InvalidateDocRect();
    return moved;
}

bool CTavoXCtrl::GoToFrameName(const CString& frameName)
{
    const CApiCall call(*this);
    return call && !frameName.IsEmpty() && MoveCaretToFrame(m_pDoc->FindFrameByName(frameName));
}

bool CTavoXCtrl::MoveCaretToFrame(CFrame* frame)
{
    const CLineList* lines = frame && HoldsText(*frame) ? frame->GetLines() : nullptr;
    CLine* first = lines ? lines->GetHead() : nullptr;
    if (!first)
        return false;
    m_pDoc->GetEngine().ClearSelection();
    CCaret& caret = m_pDoc->GetCaret();
    caret.MoveTo(first, 0);
    caret.Show();
    if (m_pView)
        m_pView->SetFocus();
    return true;
}

int CTavoXCtrl::GetFrameIdOfBookmark(const CString& bookmark)
{
    const CString name = CString(Trimmed(bookmark));
    const CApiCall call(*this);
    return call && !name.IsEmpty() ? m_pDoc->GetFrameIdOfBookmark(name) : kNoFrameId;
}

CString CTavoXCtrl::GetFrameName(int frameId)
{
    const CApiCall call(*this);
    const CFrame* frame = call ? m_pDoc->FindFrameById(frameId) : nullptr;
    return frame ? frame->GetName() : CString();
}

// Only a name that is not empty is given: an empty one is refused, and the frame keeps the name that it has.
bool CTavoXCtrl::SetFrameName(int frameId, const CString& frameName)
{
    const CApiCall call(*this);
    CFrame* frame = call && !frameName.IsEmpty() ? m_pDoc->FindFrameById(frameId) : nullptr;
    if (!frame)
        return false;
    frame->SetName(frameName);
    return true;
}

int CTavoXCtrl::GetFrameId(const CString& frameName)
{
    const CApiCall call(*this);
    const CFrame* frame = call && !frameName.IsEmpty() ? m_pDoc->FindFrameByName(frameName) : nullptr;
    return frame ? frame->GetId() : kNoFrameId;
}

CString CTavoXCtrl::GetFrameNameList()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetFrameNameList() : CString();
}

bool CTavoXCtrl::SetFrameProtect(int frameId, bool protect, bool recursive)
{
    const CApiCall call(*this);
    CFrame* frame = call ? m_pDoc->FindFrameById(frameId) : nullptr;
    if (!frame)
        return false;
    if (recursive)
        frame->SetProtected(protect);
    else
        frame->SetFlag(FrameFlag::Protected, protect);
    return true;
}

// ---- Tables

bool CTavoXCtrl::SetKeepTable(int cellId, bool keepCaret)
{
    const CApiCall call(*this);
    CFrame* frame = call ? m_pDoc->FindFrameById(cellId) : nullptr;
    CTable* table = nullptr;
    if (CTableCell* cell = CellOfFrame(frame))
        table = cell->GetTable();
    else if (frame && frame->GetType() == CFrameType::Table)
        table = frame->GetTable();
    if (!table)
        return false;
    Flags<TableFlag> flags = table->GetFlags();
    flags.Set(TableFlag::Continued, keepCaret);
    table->SetFlags(flags);
    return true;
}

// These two are the user's changes: they mark the document as modified. They enter no call, but they make this
// control's document the current one while they work, and put the other back after: the table editor and the layout
// reach the document through the current one, and with several controls in a process that may be another's.
bool CTavoXCtrl::DeleteTableRow(int cellId)
{
    if (!m_pDoc)
        return false;
    const CCurrentDocScope current(m_pDoc);
    CTableCell* cell = CellOfFrame(m_pDoc->FindFrameById(cellId));
    if (!cell || !cell->GetRow() || !cell->GetRow()->GetFirstCell())
        return false;
    CTableEditor& tables = m_pDoc->GetTableEditor();
    tables.SelectRows(*cell->GetRow()->GetFirstCell());
    const bool deleted = tables.DeleteCells();
    if (deleted && m_pDoc)
        m_pDoc->MarkModified(true);
    return deleted;
}

bool CTavoXCtrl::DeleteTableCol(int cellId)
{
    if (!m_pDoc)
        return false;
    const CCurrentDocScope current(m_pDoc);
    CTableCell* cell = CellOfFrame(m_pDoc->FindFrameById(cellId));
    const CTable* table = cell ? cell->GetTable() : nullptr;
    const CTableRow* firstRow = table ? table->GetFirstRow() : nullptr;
    CTableCell* column = firstRow ? firstRow->FindCellAtX(*cell) : nullptr;
    if (!column)
        return false;
    CTableEditor& tables = m_pDoc->GetTableEditor();
    tables.SelectColumns(*column);
    const bool deleted = tables.DeleteCells();
    if (deleted && m_pDoc)
        m_pDoc->MarkModified(true);
    return deleted;
}

void CTavoXCtrl::SetDefaultCellLineWidth(int lineWidth)
{
    // A width below 0 is no width: kept, it would go into the borders of every new table and the files they are
    // saved in.
    if (lineWidth < 0)
        return;
    CEditorOptions& options = GetEditorOptions();
    options.table.defaultCellLineWidth = lineWidth;
    options.GetDefaultTableFormat().SetLineWidth(lineWidth);
    g_nTablePenWidth = lineWidth; // the table pen draws its borders this wide until a width command changes it
}
