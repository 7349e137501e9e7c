#include "control/TavoXCtrl.h"
#include "control/shell/EventSink.h"
#include "document/ControlOptions.h"
#include "framework/ole/ConnectionPoint.h"
#include "net/Urls.h"

#include <exdisp.h>
#include <mshtml.h>

namespace
{
CString GetPageCharset(IWebBrowser2& browser)
{
    CComPtr<IDispatch> document;
    if (FAILED(browser.get_Document(document.Receive())))
        return {};
    const auto page = CComPtr<IHTMLDocument2>::Query(document.Get());
    CBstr charset;
    return page && SUCCEEDED(page->get_charset(charset.Receive())) ? CString(charset.View()) : CString();
}
} // namespace

bool CTavoXCtrl::GetHostBrowser()
{
    const auto services = CComPtr<IServiceProvider>::Query(GetClientSite());
    return services &&
           SUCCEEDED(services->QueryService(IID_IWebBrowserApp, IID_IWebBrowser2, m_pWebBrowser.ReceiveVoid()));
}

void CTavoXCtrl::ReadHostPage()
{
    if (!m_pWebBrowser)
        return;
    m_options->pageCharset = GetPageCharset(*m_pWebBrowser);
    CBstr address;
    if (FAILED(m_pWebBrowser->get_LocationURL(address.Receive())))
        return;
    m_options->pageAddress = address.View();
    // Only the root and the folder are kept: they resolve the page's relative addresses, and nothing asks for the
    // kind of address afterwards.
    if (const std::optional<BaseUrlParts> base = SplitLocalBaseUrl(m_options->pageAddress))
    {
        m_options->pageRoot = base->root;
        m_options->BaseURL = base->folder;
    }
}

void CTavoXCtrl::HideBrowserBars()
{
    const CComPtr<IWebBrowser2> browser = m_pWebBrowser;
    if (VARIANT_BOOL shown = VARIANT_FALSE; SUCCEEDED(browser->get_MenuBar(&shown)) && shown)
        browser->put_MenuBar(VARIANT_FALSE);
    if (VARIANT_BOOL shown = VARIANT_FALSE; SUCCEEDED(browser->get_StatusBar(&shown)) && shown)
        browser->put_StatusBar(VARIANT_FALSE);
    if (int shown = FALSE; SUCCEEDED(browser->get_ToolBar(&shown)) && shown)
        browser->put_ToolBar(FALSE);
}

void CTavoXCtrl::AdviseBrowserEvents()
{
    if (!m_options->IsEventSink || !m_pWebBrowser)
        return;
    const auto sink = MakeComObject<CEventSink>(*this);
    if (const std::optional<DWORD> cookie = AfxConnectionAdvise(*m_pWebBrowser, DIID_DWebBrowserEvents2, *sink))
    {
        m_pEventSink = sink;
        m_dwSinkCookie = *cookie;
    }
}

void CTavoXCtrl::UnadviseBrowserEvents()
{
    const CComPtr<CEventSink> sink = std::move(m_pEventSink);
    if (!sink)
        return;
    sink->ForgetControl();
    if (m_pWebBrowser)
        AfxConnectionUnadvise(*m_pWebBrowser, DIID_DWebBrowserEvents2, m_dwSinkCookie);
}
