#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/ObjectProps.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/NamedPaths.h"
#include "imaging/store/PictureLoading.h"
#include "layout/flow/Redraw.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/PictureFrame.h"
#include "tables/TableEditor.h"

namespace
{
constexpr UINT kFirstNavigationKey = VK_PRIOR; // Page Up, Page Down, End, Home and the arrows
constexpr UINT kLastNavigationKey = VK_DOWN;
} // namespace

void CTavoView::StepFontSize(SizeStep step)
{
    if (m_pWordDoc->IsEditLocked() || GetCaret().IsReadOnlyAtCaret())
        return;
    CMaskedCharFormat format;
    format.mask = CharFormatMask::WideSize;
    m_pEngine->GetCaretCharFormat(format, FormatScope::Selection);
    if (!format.mask.Has(CharFormatMask::WideSize))
    {
        m_pEngine->SetFontSize(-1, FontScript::Both, step == SizeStep::Larger ? FormatStep::Up : FormatStep::Down);
        return;
    }
    const int points = MulDiv(format.wideSize, 1, kTwipsPerPoint) + (step == SizeStep::Larger ? 1 : -1);
    if (points * kTwipsPerPoint != 0)
        m_pEngine->SetFontSize(points * kTwipsPerPoint, FontScript::Both, FormatStep::None);
}

void CTavoView::TableSelectionKey(UINT key, bool extend)
{
    CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.GetCurrentTable())
    {
        editor.OnSelectionKey(key);
        return;
    }
    CCaret& caret = GetCaret();
    if (!caret.IsInText() || key < kFirstNavigationKey || key > kLastNavigationKey)
        return;
    // Held with Shift, Ctrl extends by words and to the ends of the text.
    if (extend)
        caret.ExtendSelection(key, GetKeyState(VK_CONTROL) < 0);
    else
        caret.OnNavKey(key);
}

bool CTavoView::InsertPictureFile(const CString& path)
{
    CPictureRequest request;
    request.sourceKind = PictureSourceKind::LocalFile;
    request.path = path;
    const CChosenPath chosen(path.View());
    CDecodedPicture picture = LoadPicture(request);
    if (!picture && !request.data)
        return false;
    std::unique_ptr<CPictureFrame> frame = m_pWordDoc->CreatePictureFrame(std::move(picture), request);
    if (!frame)
        return false;
    if (!m_pEngine->InsertFrame(std::move(frame)))
        return false;
    m_pWordDoc->SetModifiedFlag(true);
    m_pWordDoc->UpdateAllViews(nullptr);
    if (m_pControl)
        m_pControl->FireImageLoadComplete(path);
    return true;
}

bool CTavoView::SetFramePictureFill(CFrame& frame, const CString& path)
{
    if (!frame.IsTextBox() && !frame.IsTableCell())
        return false;
    CObjectProps old;
    old.ReadFromFrame(frame);
    CObjectProps changed;
    changed.CopyFrom(old);
    changed.pictureSource = path;
    changed.fillType = path.IsEmpty() ? FillType::None : FillType::Picture;
    CFrame* shown = &frame;
    if (std::unique_ptr<CFrame> replacement = changed.ApplyToFrame(frame, &old))
    {
        shown = replacement.get();
        const std::unique_ptr<CFrame> replaced =
            ReplaceFrame(frame, std::move(replacement), &m_pEngine->GetSelFrames());
    }
    InvalidateFrame(*m_pWordDoc, *shown);
    return true;
}
