// Save, Save As and the writers of the foreign formats.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/LayoutScopes.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "filters/hwp/Hwp3Writer.h"
#include "filters/word/WordFilter.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CommonDialogs.h"
#include "framework/window/WinApp.h"
#include "html/tree/HtmlFileWriter.h"
#include "html/tree/HtmlSaveContext.h"
#include "net/mime/MimeWriter.h"
#include "resources/ids/DocumentIds.h"
#include "ui/bars/MainStatusBar.h"

namespace
{
using FilterExport = bool (*)(const CString& path, CTavoWordDoc& document, CProgressCtrl* progress);

bool WriteBesideAndReplace(FilterExport write, const CString& path, CTavoWordDoc& document)
{
    const CProgressScope progress(document.GetStatusBar(), ProgressKind::ConvertDocument);
    try
    {
        CReplacementFile file(path);
        file.Close();
        if (!write(file.GetFilePath(), document, progress.GetCtrl()))
            return false;
        file.Commit();
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

bool ExportThroughFilter(FilterExport write, const CString& path, CTavoWordDoc& document, UINT failureMessageId)
{
    if (WriteBesideAndReplace(write, path, document))
        return true;
    MessageBoxIdIfEnabled(failureMessageId);
    return false;
}

CString WithoutExtension(const CString& path)
{
    const int dot = GetFileNameOf(path).ReverseFind(L'.');
    return dot < 0 ? path : path.Left(GetFolderOf(path).GetLength() + dot);
}

CString ComposeWebArchive(CTavoWordDoc& document, const CTavoXCtrl& control)
{
    const CWaitCursor waitCursor;
    CHtmlSaveContext& context = control.GetSaveContext();
    const CString& charset = control.GetOptions().HtmlCharset;
    const CScopedValue asCid(context.picturesAsCid, true);
    const CScopedValue asLocalPaths(context.picturesAsLocalPaths, true);
    const CScopedValue withPageSetup(context.mhtDocument, !document.IsWebLayout());
    const CScopedValue exportCharset(context.exportCharset,
                                     charset.IsEmpty() ? CHtmlSaveContext::kDefaultCharset : charset);
    context.Reset();
    const CString message = CMimeWriter(document).ComposeMessage();
    // A received message keeps its own header fields; the MIME header follows them.
    return message.IsEmpty() ? message : document.GetMessageHeader() + message;
}
} // namespace

void CTavoWordDoc::OnFileSaveAs()
{
    const CScopedValue ftpSaveAs(m_isFtpSaveAs, m_isFtpDocument);
    DoSave({});
}

bool CTavoWordDoc::DoSave(const CString& path, bool replace)
{
    const CScopeGuard focusFrame([this] { FocusFrame(); });
    const std::optional<CString> name = NeedsNewName(path) ? AskForSaveName(replace) : path;
    if (!name)
        return false;

    const CWaitCursor waitCursor;
    const bool wasModified = IsModified();
    const DocFileType type = GetFileTypeFromPath(*name);
    const bool isSaved = type == DocFileType::Native ? OnSaveDocument(*name) : SaveAsType(*name, type);
    if (!isSaved || !replace)
        SetModifiedFlag(wasModified);
    if (!isSaved)
        return false;

    if (replace)
    {
        m_fileType = type;
        SetPathName(*name, !m_isFtpDocument);
    }
    if (m_isFtpSaveAs)
        m_isFtpDocument = false;
    if (m_isFtpDocument && !UploadToFtp(*name))
    {
        SetModifiedFlag(true);
        return false;
    }
    return true;
}

bool CTavoWordDoc::NeedsNewName(const CString& path) const
{
    if (path.IsEmpty())
        return true;
    if (m_isFtpDocument)
        return m_isFtpSaveAs;
    // Writing Word or HWP loses something of such a file, so it is not replaced unasked.
    return m_fileType == DocFileType::Word || m_fileType == DocFileType::Hwp || !HasWriter(m_fileType);
}

std::optional<CString> CTavoWordDoc::AskForSaveName(bool replace) const
{
    CString name = GetPathName();
    if (replace && name.IsEmpty())
    {
        name = GetTitle();
        if (const int unfit = name.FindOneOf(L"#%;/\\"); unfit >= 0)
            name.Truncate(unfit);
    }
    name = WithoutExtension(m_isFtpDocument ? GetFileNameOf(name) : name);

    const FileFilter filter = BuildSaveFilter(m_control ? m_control->GetOptions().defaultSaveFormat : CString());
    CFileDialog dialog(CFileDialog::Mode::Save, L"tvd", name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter.text,
                       m_view);
    dialog.SetFilterIndex(filter.preferredIndex.value_or(0) + 1);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

bool CTavoWordDoc::SaveAsType(const CString& path, DocFileType type)
{
    constexpr std::pair<DocFileType, bool (CTavoWordDoc::*)(const CString&)> kWriters[] = {
        {DocFileType::Html, &CTavoWordDoc::SaveHtmlFile}, {DocFileType::Hwp, &CTavoWordDoc::SaveAsHwp},
        {DocFileType::Word, &CTavoWordDoc::SaveAsWord},   {DocFileType::Text, &CTavoWordDoc::ExportTextFile},
        {DocFileType::Mht, &CTavoWordDoc::SaveMhtFile},
    };
    for (const auto& [writtenType, write] : kWriters)
    {
        if (writtenType == type && (this->*write)(path))
        {
            SetModifiedFlag(false);
            return true;
        }
    }
    return false;
}

bool CTavoWordDoc::SaveAsWord(const CString& path)
{
    return ExportThroughFilter(CWordFilter::Export, path, *this, IDS_CANNOT_SAVE_WORD);
}

bool CTavoWordDoc::SaveAsHwp(const CString& path)
{
    return ExportThroughFilter(CHwp3Writer::Save, path, *this, IDS_CANNOT_SAVE_HWP);
}

bool CTavoWordDoc::SaveHtmlFile(const CString& path)
{
    const CWebLayoutScope webLayout(*this);
    if (!m_control)
        return CHtmlFileWriter::SaveHtmlFile(path, *this);
    // The charset asked for holds for this save only.
    CString& exportCharset = m_control->GetSaveContext().exportCharset;
    const CString& asked = m_control->GetOptions().HtmlCharset;
    const CScopedValue charset(exportCharset, asked.IsEmpty() ? exportCharset : asked);
    return CHtmlFileWriter::SaveHtmlFile(path, *this);
}

bool CTavoWordDoc::SaveMhtFile(const CString& path)
{
    // An archive carries the attached files themselves, as a message does.
    if (!m_control || !m_control->ConfirmStoredAttachments())
        return false;
    const std::string message = EncodeText(ComposeWebArchive(*this, *m_control), CP_OEMCP);
    return !message.empty() && WriteFileBytes(path, AsBytes(message));
}
