#include "control/TavoXCtrl.h"

#include "control/EditorModule.h"
#include "control/shell/EventSink.h"
#include "control/shell/ObjectSafety.h"
#include "control/shell/TavoXPropPage.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/docview/DocTemplate.h"
#include "framework/window/ImeContext.h"
#include "framework/window/Menu.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/CurrentDocument.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ControlIds.h"
#include "ui/frame/MainFrame.h"

#include <exdisp.h>

namespace
{
constexpr CSize kInitialSize(400, 300);
constexpr CSize kViewExtent(16256, 12192); // HIMETRIC

constexpr CLSID kPropertyPages[] = {CTavoXPropPage::kClassId};

void RenameHelpCommands(HMENU menu)
{
    ModifyMenuW(menu, ID_HELP, MF_BYCOMMAND, ID_HELP, L"Groupware 도움말");
    ModifyMenuW(menu, ID_HELP_ABOUT, MF_BYCOMMAND, ID_HELP_ABOUT, L"Groupware 정보");
}
} // namespace

const CControlClass& CTavoXCtrl::Class()
{
    static constexpr CControlClass kClass{
        .classId = MakeGuid(SKRIVO2_CONTROL_ID),
        .progId = L"SKRIVO2.Skrivo2Ctrl.1",
        .nameId = IDS_CONTROL_NAME,
        .toolboxBitmapId = IDB_TOOLBOX,
        .miscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                      OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE,
        .typeLibrary = {MakeGuid(SKRIVO2_LIBRARY_ID), 2, 0},
        .dispatchInterface = MakeGuid(SKRIVO2_DISPATCH_ID),
        .eventInterface = MakeGuid(SKRIVO2_EVENTS_ID),
        .members = GetMembers,
        .propertyPages = kPropertyPages,
    };
    return kClass;
}

CTavoXCtrl::CTavoXCtrl()
    : COleControl(Class()), m_objectSafety(std::make_unique<CObjectSafety>(*this)),
      m_options(std::make_unique<CControlOptions>()), m_saveContext(std::make_unique<CHtmlSaveContext>())
{
    SetInitialSize(kInitialSize);
}

CTavoXCtrl::~CTavoXCtrl()
{
    DeleteEditors();
    // No document lists the attachments any more: let go of their folders before they are removed, or they would
    // look held and stay.
    m_heldMessageFolders.clear();
    RemoveMessageFolders();
}

IUnknown* CTavoXCtrl::FindInterface(REFIID id)
{
    return id == IID_IObjectSafety ? m_objectSafety.get() : COleControl::FindInterface(id);
}

// The optimised drawing in which a container restores its own DC is not offered: the control draws in its own
// window, and a container's DC is always given back as it came, so there would be nothing to save.
Flags<ControlFlag> CTavoXCtrl::GetControlFlags() const
{
    return ControlFlag::PointerInactive | ControlFlag::NoFlickerActivate;
}

CSize CTavoXCtrl::OnGetViewExtent() const
{
    return kViewExtent;
}

bool CTavoXCtrl::OnQueryHitPoint(const CRect& bounds, CPoint point)
{
    MakeDocumentCurrent();
    return COleControl::OnQueryHitPoint(bounds, point);
}

void CTavoXCtrl::MakeDocumentCurrent()
{
    if (m_pDoc)
        g_pCurrentDoc = m_pDoc;
}

bool CTavoXCtrl::AskToSaveChanges()
{
    return MessageBox(LoadText(IDS_SAVE_CHANGES), LoadText(IDS_EXIT_CAPTION).c_str(), MB_ICONWARNING | MB_YESNO) ==
           IDYES;
}

// Starting

int CTavoXCtrl::OnCreate(CREATESTRUCTW& create)
{
    // The document, frame and view announce themselves before their creation can fail.
    CScopeGuard forgetAfterFailure([this] { ForgetEditor(); });
    if (COleControl::OnCreate(create) == -1 || !GetEditorModule().CreateEditorForControl(*this))
        return -1;
    forgetAfterFailure.Dismiss();

    EnableMessageFilter();
    AdviseBrowserEvents();
    const CustomerCode customer = m_pDoc->GetCustomerCode();
    ActivateInPlace(true, nullptr);
    if (customer == CustomerCode::Edition9 || customer == CustomerCode::Edition10 || GetEditorOptions().edit.nativeIme)
        CImeContext(*this).SwitchToNative();
    SetDefaultCellLineWidth(GetEditorOptions().table.defaultCellLineWidth);
    m_bCreated = true;
    return 0;
}

void CTavoXCtrl::AdoptEditor(CFramedDocument editor)
{
    m_editors.push_back(std::move(editor));
}

HRESULT CTavoXCtrl::OnActivateInPlace(bool uiActivate, MSG* message)
{
    if (m_bInActivate)
        return S_OK;
    const CCallScope call(*this);
    const CScopedValue inActivate(m_bInActivate, true);
    const HRESULT result = ActivateInPlace(uiActivate, message);
    if (!m_bInitialized && m_bCreated && m_pDoc)
    {
        ApplyInitialProperties();
        m_bInitialized = true;
        FireInitComplete();
        SetReadyState(READYSTATE_COMPLETE);
    }
    return result;
}

bool CTavoXCtrl::ActivateIfInactive()
{
    if (IsUIActive())
        return false;
    OnActivateInPlace(true);
    return true;
}

void CTavoXCtrl::ApplyInitialProperties()
{
    // Any step may fire an event in which the host closes the control; the objects outlive this call all the same.
    CTavoWordDoc& document = *m_pDoc;
    MakeDocumentCurrent();
    if (m_pWebBrowser && !m_options->IsBrowserBar)
        HideBrowserBars();
    if (m_options->IsWebMode)
        document.EnterWebLayout();
    document.MarkModified(false);
    if (!m_options->FileName.IsEmpty())
        OpenHttpFile(m_options->FileName);
    if (m_pDoc && m_options->IsForceWeb && !document.IsWebLayout())
        document.EnterWebLayout();
    document.SetFlag(DF_EDIT_LOCKED, !m_options->IsEditMode);
    document.MarkModified(false);
    if (m_pFrame && document.GetCustomerCode() == CustomerCode::Edition6)
        RenameHelpCommands(m_pFrame->GetMainMenu());
}

// Ending

void CTavoXCtrl::OnDestroy()
{
    // First, while the editor is whole: the frame saves its lists and the view renders what it put on the clipboard.
    if (m_pDoc)
    {
        const CScopedValue current(g_pCurrentDoc, m_pDoc);
        m_pDoc->OnCloseDocument();
    }
    GetEditorModule().RemoveControl(*this);
    UnadviseBrowserEvents();
    m_pWebBrowser.Reset();
    ForgetEditor();
    COleControl::OnDestroy();
}

void CTavoXCtrl::ForgetEditor()
{
    m_pDoc = nullptr;
    m_pFrame = nullptr;
    m_pView = nullptr;
    m_bCreated = false;
    DropPrintRestore();
}

void CTavoXCtrl::OnDeactivatedInPlace()
{
    if (!IsInCall() && !m_pDoc)
        DeleteEditors();
}

void CTavoXCtrl::DeleteEditors()
{
    while (!m_editors.empty())
    {
        // A document is current while its content is taken apart.
        auto* const document = static_cast<CTavoWordDoc*>(m_editors.back().document.get());
        CTavoWordDoc* const previous = std::exchange(g_pCurrentDoc, document);
        const bool wasCurrent = previous == document;
        m_editors.pop_back();
        g_pCurrentDoc = wasCurrent ? nullptr : previous;
    }
}

// Window messages

void CTavoXCtrl::OnSize(UINT type, int width, int height)
{
    COleControl::OnSize(type, width, height);
    if (!m_pView || !m_pFrame)
        return;
    const CScopedValue current(g_pCurrentDoc, m_pDoc);
    m_pFrame->MoveWindow(0, 0, width, height, false);
}

void CTavoXCtrl::OnPaint()
{
    Validate();
    if (std::exchange(m_bFirstPaint, false) && !IsUIActive())
        HideEditorCaret();
}

void CTavoXCtrl::OnSetFocus(CWindow previous)
{
    COleControl::OnSetFocus(previous);
    MakeDocumentCurrent();
    if (m_pFrame && m_pView)
        m_pFrame->SetFocus();
}

void CTavoXCtrl::OnKillFocus(CWindow next)
{
    COleControl::OnKillFocus(next);
    HideEditorCaret();
}

void CTavoXCtrl::HideEditorCaret()
{
    if (m_pDoc && m_pView)
        m_pDoc->GetCaret().Hide();
}

int CTavoXCtrl::OnMouseActivate(CWindow topLevel, UINT hitTest, UINT message)
{
    // The click may be on a bar, which takes no focus: its command is for this control's document all the same.
    MakeDocumentCurrent();
    ActivateIfInactive();
    return COleControl::OnMouseActivate(topLevel, hitTest, message);
}
