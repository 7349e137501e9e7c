#include "control/shell/EventSink.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"

#include <exdisp.h>
#include <exdispid.h>

namespace
{
constexpr size_t kAddressArgument = 1;
constexpr std::wstring_view kDocumentExtensions[] = {L".tvs", L".tvd", L".txt", L".doc", L".hwp", L".gul"};

// Empty unless the value is, or refers to, a string.
CString TextOf(const VARIANT& value)
{
    CVariant direct;
    const bool isText = SUCCEEDED(VariantCopyInd(&direct, const_cast<VARIANT*>(&value))) && direct.vt == VT_BSTR;
    return isText ? VariantAs<CString>(direct) : CString();
}

void SetCancel(const VARIANT& argument, bool cancel)
{
    if (argument.vt == (VT_BYREF | VT_BOOL) && argument.pboolVal)
        *argument.pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
}

// A script link, or a link to the page's own top.
bool StaysOnPage(CString address)
{
    address.Remove(L' ');
    address.Replace(L"%20", L"");
    return StartsWithNoCase(address, L"javascript:void") || address.Last() == L'#';
}

bool NamesEditorDocument(const CString& address)
{
    return !address.Contains(L'?') && std::ranges::any_of(kDocumentExtensions, [&](std::wstring_view extension) {
        return EndsWithNoCase(address, extension);
    });
}
} // namespace

CEventSink::CEventSink(CTavoXCtrl& control) : CDispatchSink(DIID_DWebBrowserEvents2), m_control(&control) {}

void CEventSink::OnEvent(DISPID id, std::span<const VARIANT> arguments)
{
    if (!HasDocument())
        return;
    const COleControl::CCallScope call(*m_control);
    if (id == DISPID_ONQUIT)
        OnQuit();
    else if (id == DISPID_BEFORENAVIGATE2 && arguments.size() > kAddressArgument)
        SetCancel(arguments.back(), BeforeNavigate2(TextOf(arguments[kAddressArgument])));
    else if (id == DISPID_WINDOWCLOSING && !arguments.empty())
        SetCancel(arguments.back(), WindowClosing());
}

void CEventSink::OnQuit()
{
    if (!m_control->GetDocument()->IsModified())
        return;
    if (m_control->AskToSaveChanges() && HasDocument())
        m_control->SaveDocument();
    ForgetChanges();
}

bool CEventSink::BeforeNavigate2(const CString& address)
{
    if (StaysOnPage(address) || !MayLeaveDocument())
        return true;
    if (!HasDocument() || !NamesEditorDocument(address))
        return false;
    if (StartsWithNoCase(address, L"http://") || StartsWithNoCase(address, L"https:/"))
        m_control->OpenHttpFile(address);
    else
        m_control->OpenFileDirect(address);
    return true;
}

bool CEventSink::WindowClosing()
{
    return !MayLeaveDocument();
}

bool CEventSink::HasDocument() const
{
    return m_control && m_control->GetDocument();
}

bool CEventSink::MayLeaveDocument()
{
    m_control->MakeDocumentCurrent();
    if (!m_control->GetDocument()->SaveModified())
        return false;
    ForgetChanges();
    return true;
}

void CEventSink::ForgetChanges()
{
    if (HasDocument())
        m_control->GetDocument()->MarkModified(false);
}
