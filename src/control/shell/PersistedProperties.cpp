#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "framework/core/CodePage.h"
#include "framework/ole/PropExchange.h"

namespace
{
constexpr int kPersistenceVersion = MAKELONG(0, 2);

// In the order in which streams hold them.
constexpr std::pair<const wchar_t*, bool CControlOptions::*> kSwitches[] = {
    {L"IsDirty", &CControlOptions::IsDirty},
    {L"IsEditMode", &CControlOptions::IsEditMode},
    {L"IsDrawBar", &CControlOptions::IsDrawBar},
    {L"IsToolBar", &CControlOptions::IsToolBar},
    {L"IsStatusBar", &CControlOptions::IsStatusBar},
    {L"IsStyleBar", &CControlOptions::IsStyleBar},
    {L"IsMenuBar", &CControlOptions::IsMenuBar},
    {L"IsLockSet", &CControlOptions::IsLockSet},
    {L"IsForceWeb", &CControlOptions::IsForceWeb},
    {L"IsHoldEdit", &CControlOptions::IsHoldEdit},
    {L"IsMoveToEmptyCell", &CControlOptions::IsMoveToEmptyCell},
    {L"IsBrowserBar", &CControlOptions::IsBrowserBar},
    {L"IsWebMode", &CControlOptions::IsWebMode},
    {L"IsEventSink", &CControlOptions::IsEventSink},
    {L"IsShowAttach", &CControlOptions::IsShowAttach},
    {L"IsResizeImage", &CControlOptions::IsResizeImage},
    {L"IsViewerMode", &CControlOptions::IsViewerMode},
};

// A secret is loaded, but never handed to a container that saves the control.
void ExchangeSecret(CPropExchange& exchange, const wchar_t* name, CString& secret)
{
    CString nothing;
    exchange.Exchange(name, exchange.IsLoading() ? secret : nothing);
}
} // namespace

void CTavoXCtrl::DoPropExchange(CPropExchange& exchange)
{
    exchange.ExchangeVersion(kPersistenceVersion);
    COleControl::DoPropExchange(exchange);
    if (exchange.IsLoading() && GetHostBrowser())
        ReadHostPage();
    exchange.Exchange(L"Company", m_options->Company);
    exchange.Exchange(L"InitFilePath", m_options->InitFilePath);
    // Before the other properties, which win over it.
    if (exchange.IsLoading())
        ReadConfigurationFile();
    ExchangeSettings(exchange);
}

void CTavoXCtrl::ReadConfigurationFile()
{
    CEditorOptions& options = GetEditorOptions();
    if (m_options->InitFilePath.IsEmpty())
        return options.SetDefaults();
    if (const auto text = CEditorOptions::LoadConfigText(m_options->InitFilePath, &GetControllingUnknown()))
    {
        options.ReadConfig(*text);
        options.ApplyTo(*m_options);
    }
}

void CTavoXCtrl::ExchangeSettings(CPropExchange& exchange)
{
    CControlOptions& options = *m_options;
    for (const auto& [name, member] : kSwitches)
        exchange.Exchange(name, options.*member);
    exchange.Exchange(L"UserID", options.UserID);
    ExchangeSecret(exchange, L"UserPassword", options.UserPassword);
    ExchangeSecret(exchange, L"MD5Password", options.MD5Password);
    exchange.Exchange(L"RecordFileName", options.RecordFileName);
    exchange.Exchange(L"FileName", options.FileName);
    exchange.Exchange(L"IsMenuHook", options.IsMenuHook, true);
    // The code that was loaded is what a save writes back, so a container that saves the control and loads it again
    // keeps the language it chose; a control that loaded none writes "none".
    exchange.Exchange(L"ResourceCode", m_loadedResourceCode, kNoResourceCode);
    if (exchange.IsLoading())
        SetResourceLocale(m_loadedResourceCode);
    exchange.Exchange(L"HtmlCharset", options.HtmlCharset);
    exchange.Exchange(L"IsWithApp", options.IsWithApp, false);
    if (options.FileName.IsEmpty())
        exchange.Exchange(L"SRC", options.FileName);
}

void CTavoXCtrl::SetResourceLocale(int codePage)
{
    if (codePage == kCodePageKorean)
        SetResourceLanguage(kLanguageKorean);
    else if (codePage == kCodePageWestern)
        SetResourceLanguage(kLanguageEnglish);
}
