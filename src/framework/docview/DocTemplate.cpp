#include "framework/docview/DocTemplate.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/docview/Document.h"
#include "framework/docview/FrameWnd.h"
#include "resources/ids/FrameworkIds.h"

CFramedDocument::CFramedDocument() = default;

CFramedDocument::CFramedDocument(CFramedDocument&&) noexcept = default;

CFramedDocument::~CFramedDocument()
{
    // While the frame is still whole, so that the handlers of its own class run.
    if (frame)
        frame->DestroyWindow();
}

CString CDocTemplate::GetDocString(DocString which) const
{
    const std::vector<CString> lines = Split(LoadText(m_stringId), L'\n');
    const int index = static_cast<int>(which);
    return IsValidIndex(lines, index) ? lines[index] : CString();
}

CString CDocTemplate::GetDefaultTitle() const
{
    const CString name = GetDocString(DocString::DocName);
    return name.IsEmpty() ? LoadText(AFX_IDS_UNTITLED) : name;
}

std::optional<CFramedDocument> CDocTemplate::OpenDocumentFile(const CString& path)
{
    CFramedDocument opened;
    opened.document = m_factories.document();
    CDocument& document = *opened.document;
    document.SetDocTemplate(*this);
    document.ClearPathName();

    opened.frame = m_factories.frame();
    if (!opened.frame->LoadFrame(GetDocString(DocString::WindowTitle), document, m_factories.view))
        return std::nullopt;
    if (!(path.IsEmpty() ? document.OnNewDocument() : document.OnOpenDocument(path)))
        return std::nullopt;
    if (!path.IsEmpty())
        document.SetPathName(path);
    opened.frame->InitialUpdateFrame();
    return opened;
}
