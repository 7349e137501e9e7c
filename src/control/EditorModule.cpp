#include "control/EditorModule.h"

#include "control/TavoXCtrl.h"
#include "control/shell/TavoXPropPage.h"
#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "framework/docview/DocTemplate.h"
#include "framework/ole/Guid.h"
#include "imaging/tools/MetafilePlayback.h"
#include "layout/measure/Fonts.h"
#include "model/CurrentDocument.h"
#include "resources/ids/ControlIds.h"
#include "ui/frame/MainFrame.h"

#include <mlang.h>

namespace
{
constexpr int kRecentFileCount = 4;
constexpr WORD kSocketsVersion = MAKEWORD(1, 1);

// The import libraries lack these.
constexpr CLSID kMultiLanguageClassId = MakeGuid("275c23e2-3747-11d0-9fea-00aa003f8646");
constexpr IID kMultiLanguageId = MakeGuid("dccfc164-2b38-11d2-b7ec-00c04f8f5d9a");
constexpr IID kFontLinkId = MakeGuid("dccfc162-2b38-11d2-b7ec-00c04f8f5d9a");

bool UpdateControlRegistry(bool add)
{
    const CControlClass& control = CTavoXCtrl::Class();
    return add ? AfxOleRegisterControlClass(control) : AfxOleUnregisterClass(control.classId, control.progId);
}

std::span<const ServedClass> GetServedClasses()
{
    static const ServedClass classes[] = {
        {CTavoXCtrl::Class().classId, COleControl::CreateInstance<CTavoXCtrl>, UpdateControlRegistry},
        {CTavoXPropPage::kClassId, COlePropertyPage::CreateInstance<CTavoXPropPage>, CTavoXPropPage::UpdateRegistry},
    };
    return classes;
}

CEditorModule g_module;
} // namespace

CEditorModule& GetEditorModule()
{
    return g_module;
}

CString GetDefaultFontLabel()
{
    return LoadText(IDS_DEFAULT_FONT);
}

CEditorModule::CEditorModule() : COleControlModule(L"Skrivo2", CTavoXCtrl::Class().typeLibrary, GetServedClasses()) {}

CEditorModule::~CEditorModule()
{
    EndInstance();
}

// The editor's windows hold no control of another library, so there is no control containment to switch on.
bool CEditorModule::InitInstance()
{
    const bool started = COleControlModule::InitInstance();
    InitCommonControls();
    if (!started)
        return false;
    if (GetRegistryKey().IsEmpty())
        SetRegistryKey(L"Kestrane");
    LoadStdProfileSettings(kRecentFileCount);
    m_template = std::make_unique<CDocTemplate>(IDS_DOCUMENT_TEMPLATE,
                                                CDocTemplate::FactoriesOf<CTavoWordDoc, CMainFrame, CTavoView>());
    return true;
}

// A document lives as long as its control's window and is closed when that window is destroyed, and the shared
// services go with the last control, so a host that unloads the library finds nothing open here. A control still
// listed belongs to a process that is ending, whose windows, caches and apartment are already going: its document
// and the services it uses are left alone.
int CEditorModule::ExitInstance()
{
    // The recent files of one session are not kept for the next.
    DiscardRecentFileList();
    StopSharedServicesIfUnused();
    return COleControlModule::ExitInstance();
}

bool CEditorModule::AreMessageBoxesEnabled() const
{
    return GetEditorState().enableMsgBox;
}

// The services start with the first control, not when the library is first asked for a class: they are released
// with the last control, and a host that then makes a new control must find them made again.
bool CEditorModule::StartSharedServices()
{
    if (m_servicesStarted)
        return true;
    if (WSADATA sockets; WSAStartup(kSocketsVersion, &sockets) != 0)
    {
        AfxMessageBox(IDS_SOCKETS_FAILED);
        return false;
    }
    m_servicesStarted = true;
    g_pMultiLanguage = CComPtr<IMultiLanguage2>::Create(kMultiLanguageClassId, kMultiLanguageId).Detach();
    g_pFontLink = CComPtr<IMLangFontLink2>::Query(g_pMultiLanguage, kFontLinkId).Detach();
    SetMetafileFaceFinder(GetFaceShowing);
    return true;
}

void CEditorModule::StopSharedServicesIfUnused()
{
    if (!m_arrControls.empty() || m_pCreatingControl || !std::exchange(m_servicesStarted, false))
        return;
    SetMetafileFaceFinder(nullptr);
    CComPtr<IMLangFontLink2>::Adopt(std::exchange(g_pFontLink, nullptr)).Reset();
    CComPtr<IMultiLanguage2>::Adopt(std::exchange(g_pMultiLanguage, nullptr)).Reset();
    WSACleanup();
}

bool CEditorModule::CreateEditorForControl(CTavoXCtrl& control)
{
    if (!m_template || !StartSharedServices())
        return false;
    const CScopeGuard stopAfterFailure([this] { StopSharedServicesIfUnused(); });
    const CScopedValue creating(m_pCreatingControl, &control);
    std::optional<CFramedDocument> editor = m_template->OpenDocumentFile();
    // The host hears of the new document, and may close the control there and then.
    if (!editor || !control.IsWindow())
        return false;
    const CFrameWnd& frame = *editor->frame;
    control.AdoptEditor(std::move(*editor));
    m_arrControls.push_back(&control);

    frame.ShowWindow(SW_SHOWMAXIMIZED);
    frame.UpdateWindow();
    frame.DragAcceptFiles();
    frame.SetTimer(CMainFrame::kIdleTimerId, CMainFrame::kIdleIntervalMs);
    return true;
}

void CEditorModule::RemoveControl(CTavoXCtrl& control)
{
    std::erase(m_arrControls, &control);
    StopSharedServicesIfUnused();
}

void CEditorModule::EnableModeless(bool enable)
{
    for (size_t index = 0; index < m_arrControls.size(); ++index)
        m_arrControls[index]->EnableContainerModeless(enable);
}

bool CEditorModule::InsertMasterPageFile(const CString& path)
{
    CTavoWordDoc* const target = g_pCurrentDoc;
    if (!target)
        return false;
    CTavoWordDoc source(path);
    return source.LoadFromMasterSource() && target->InsertMasterPage(source);
}
