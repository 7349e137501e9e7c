#include "framework/ole/OlePropertyPage.h"

#include "framework/core/Module.h"

// The COM object that owns a page.
class COlePropertyPage::CComPage final : public CComObject<IPropertyPage>
{
public:
    explicit CComPage(std::unique_ptr<COlePropertyPage> page) : m_page(std::move(page)) {}

    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override
    {
        m_site = site;
        return S_OK;
    }

    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL) override
    {
        if (m_page->IsWindow())
            return E_UNEXPECTED;
        return ComCall([&] { return m_page->Create(m_page->GetTemplateId(), parent) ? Move(rect) : E_FAIL; });
    }

    STDMETHODIMP Deactivate() override { return m_page->DestroyWindow() ? S_OK : E_UNEXPECTED; }

    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override
    {
        if (!info)
            return E_POINTER;
        return ComCall([&] {
            const CSize size = Measure();
            *info = {sizeof *info, CopyToTaskMemory(LoadText(m_page->m_captionId)), size};
        });
    }

    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override
    {
        if (count > 0 && !objects)
            return E_POINTER;
        return ComCall([&] { m_objects.assign(objects, objects + count); });
    }

    STDMETHODIMP Show(UINT command) override
    {
        m_page->ShowWindow(static_cast<int>(command));
        return S_OK;
    }

    STDMETHODIMP Move(LPCRECT rect) override
    {
        if (!rect)
            return E_POINTER;
        m_page->MoveWindow(*rect);
        return S_OK;
    }

    STDMETHODIMP IsPageDirty() override { return S_FALSE; }

    STDMETHODIMP Apply() override
    {
        return ComCall([&] { return !m_page->IsWindow() || m_page->UpdateData() ? S_OK : E_FAIL; });
    }

    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }

    STDMETHODIMP TranslateAccelerator(MSG* message) override
    {
        if (!message)
            return E_POINTER;
        return m_site && m_site->TranslateAccelerator(message) == S_OK ? S_OK : S_FALSE;
    }

private:
    // The size depends on the template's font, so it is taken from a window that is never shown.
    CSize Measure() const
    {
        CDialog sample;
        if (!sample.Create(m_page->GetTemplateId(), HWND_MESSAGE))
            throw COleException(E_FAIL);
        return sample.GetWindowRect().Size();
    }

    std::unique_ptr<COlePropertyPage> m_page;
    CComPtr<IPropertyPageSite> m_site;
    std::vector<CComPtr<IUnknown>> m_objects;
};

CComPtr<IUnknown> COlePropertyPage::Expose(std::unique_ptr<COlePropertyPage> page)
{
    return MakeComObject<CComPage>(std::move(page)).Get();
}
