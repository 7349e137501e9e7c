#include "control/TavoXCtrl.h"

#include "control/automation/HostText.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/Frame.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/mime/MimeParser.h"
#include "net/mime/MimeWriter.h"

namespace
{
constexpr int kNoField = -1;

InputFieldOptions MakeFieldOptions(bool protect, bool show)
{
    return {.protect = protect, .showBackground = show};
}
} // namespace

bool CTavoXCtrl::FieldExist(const CString& fieldName)
{
    const CApiCall call(*this);
    return call && m_pDoc->FieldExists(fieldName);
}

CString CTavoXCtrl::GetCurFieldName()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetCurrentFieldName() : CString();
}

CString CTavoXCtrl::GetFieldText(const CString& fieldName)
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetFieldText(fieldName) : CString();
}

bool CTavoXCtrl::PutFieldText(const CString& fieldName, const CString& text)
{
    const CApiCall call(*this);
    return call && m_pDoc->PutFieldText(fieldName, text);
}

void CTavoXCtrl::RenameField(const CString& oldName, const CString& newName)
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->RenameField(oldName, newName);
}

bool CTavoXCtrl::CreateField(const CString& fieldName, const CString& direction, bool protect, bool show)
{
    const CApiCall call(*this);
    return call && m_pDoc->CreateField(fieldName, direction, MakeFieldOptions(protect, show));
}

bool CTavoXCtrl::MoveToField(const CString& fieldName, bool start, bool select)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const FieldSelection selection = select  ? FieldSelection::Text
                                     : start ? FieldSelection::CaretAtStart
                                             : FieldSelection::CaretAtEnd;
    return m_pDoc->FindAndSelectField(fieldName, selection) != kNoField;
}

bool CTavoXCtrl::InsertPictureInField(const CString& fieldName, const CString& imageFileName, bool background)
{
    const CApiCall call(*this);
    if (!call || imageFileName.IsEmpty())
        return false;
    const CString picture = ComposeUrl(GetOptions().pageAddress, imageFileName);
    return m_pDoc->InsertPictureInField(fieldName, picture,
                                        background ? PicturePlacement::AsFrameFill : PicturePlacement::AtCaret);
}

CString CTavoXCtrl::GetFieldList()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetFieldList() : CString();
}

bool CTavoXCtrl::PutFieldMime(const CString& fieldName, const CString& mimeData, bool text, bool background)
{
    const CApiCall call(*this);
    if (!call || mimeData.IsEmpty())
        return false;
    CMimeParser message(mimeData);
    CMimePart* part = message.IsParsed() && !message.IsMultipart() ? message.GetRootPart() : nullptr;
    const CTempFolderClaim folder = GetTempHtmlFolder();
    if (!part || !folder)
        return false;
    if (text && part->GetContentType() != L"text/plain")
        return false;
    part->MakeFilePath(folder.GetPath());
    if (!part->SaveToFile())
        return false;
    const CString path = part->GetFilePath();
    const CScopeGuard deleteFile([&] { ::DeleteFileW(path.c_str()); });
    if (!text)
        return InsertPictureInField(fieldName, path, background);
    // The part is read in the charset it names: a part in UTF-8 or a Korean code page, which mail carries, would come
    // out as other characters if its bytes were taken as UTF-16 whatever it says. A part that names none is UTF-16,
    // as the host's text is, and a byte-order mark decides over both and is dropped.
    const std::optional<CString> content = ReadHostTextPart(*part);
    return content && PutFieldText(fieldName, *content);
}

bool CTavoXCtrl::EditField(const CString& fieldName, const CString& direction, bool protectFlag, bool showFlag)
{
    const CApiCall call(*this);
    return call && m_pDoc->FieldExists(fieldName) &&
           m_pDoc->EditField(fieldName, direction, MakeFieldOptions(protectFlag, showFlag));
}

void CTavoXCtrl::SetFieldDeletable(const CString& fieldName, bool deletable)
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->SetFieldDeletable(fieldName, deletable);
}

void CTavoXCtrl::SetFieldInput(bool enable)
{
    GetEditorOptions().field.fieldInput = enable;
}

CString CTavoXCtrl::GetFieldImageMime(const CString& fieldName)
{
    const CApiCall call(*this);
    const CString path = call ? m_pDoc->SaveFieldPicture(fieldName) : CString();
    if (path.IsEmpty())
        return {};
    const CString part = BuildAttachmentPart(path);
    ::DeleteFileW(path.c_str());
    return part;
}

bool CTavoXCtrl::FieldDelete(const CString& fieldName)
{
    const CApiCall call(*this);
    return call && m_pDoc->FindAndSelectField(fieldName, FieldSelection::TextAndMarkers) != kNoField &&
           m_pDoc->GetCaret().DeleteChar(DeleteDirection::Forward);
}

bool CTavoXCtrl::SetFieldCellLock(const CString& fieldName, bool protect)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    CCaret& caret = m_pDoc->GetCaret();
    caret.SavePosition();
    const CScopeGuard restore([&] { caret.RestorePosition(); });
    if (m_pDoc->FindAndSelectField(fieldName, FieldSelection::Text) == kNoField)
        return false;
    CFrame* frame = caret.GetFrame();
    if (!frame || frame->GetType() == CFrameType::Body)
        return false;
    frame->SetFlag(FrameFlag::Protected, protect);
    return true;
}
