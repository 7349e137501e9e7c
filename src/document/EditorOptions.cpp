#include "document/EditorOptions.h"

#include "document/ControlOptions.h"
#include "document/EditorState.h"
#include "editsvc/lists/ListDefArray.h"
#include "framework/window/WinApp.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/page/ColumnSet.h"
#include "model/page/PageNumbering.h"
#include "model/page/PageSetup.h"
#include "tables/TableFormat.h"

namespace
{
constexpr const wchar_t* kProfileSection = L"Config";
constexpr const wchar_t* kQuickCorrectEntry = L"QuickCorrect";
constexpr const wchar_t* kQuickCorrectSoundEntry = L"QuickCorrectSound";
constexpr const wchar_t* kTransparentLinesEntry = L"ViewTransparent";

bool IsInSet(wchar_t character, std::wstring_view set)
{
    return character == L'\0' || set.find(character) != std::wstring_view::npos;
}
} // namespace

struct CEditorOptions::Formats
{
    CCharFormat charFormat;
    CParaFormat paraFormat;
    CPageSetup pageSetup;
    CPageNumbering pageNumbering;
    CColumnSet columns;
    CColumnSet alternateColumns;
    CListDefArray listDefs;
    CTableFormat tableFormat;
};

CEditorOptions& GetEditorOptions()
{
    static CEditorOptions options;
    return options;
}

CEditorOptions::CEditorOptions() : m_defaultFaceName(GetFaceNameOfCodePage()) {}

CEditorOptions::~CEditorOptions() = default;

// Made on first use, since the built-in lists ask for the options in their turn.
CEditorOptions::Formats& CEditorOptions::GetFormats() const
{
    if (!m_formats)
    {
        m_formats = std::make_unique<Formats>();
        m_formats->listDefs.AddBulletTemplates();
        m_formats->listDefs.AddNumberingTemplates();
        SetDefaultMargins(m_formats->columns.GetMargins());
    }
    return *m_formats;
}

void CEditorOptions::SetDefaults()
{
    // The user's own switches are no part of the configuration.
    EditorSettings defaults;
    defaults.edit.quickCorrect = edit.quickCorrect;
    defaults.edit.quickCorrectSound = edit.quickCorrectSound;
    defaults.view.showTransparentLines = view.showTransparentLines;
    static_cast<EditorSettings&>(*this) = defaults;

    m_defaultFaceName = GetFaceNameOfCodePage();
    // In place, since other controls may hold references.
    if (m_formats)
        *m_formats = std::move(CEditorOptions().GetFormats());
}

void CEditorOptions::SetDefaultMargins(const CRect& margins) const
{
    Formats& formats = GetFormats();
    formats.columns.SetMargins(formats.pageSetup, margins);
    formats.alternateColumns.SetMargins(formats.pageSetup,
                                        CRect(margins.right, margins.top, margins.left, margins.bottom));
}

void CEditorOptions::ApplyTo(CControlOptions& properties) const
{
    properties.IsMenuBar = ui.showMenuBar;
    properties.IsToolBar = ui.showToolBar;
    properties.IsStyleBar = ui.showStyleBar;
    properties.IsDrawBar = ui.showDrawBar;
    properties.IsStatusBar = ui.showStatusBar;
    properties.IsBrowserBar = ui.showBrowserBar;
    properties.IsEditMode = edit.editMode;
    properties.IsHoldEdit = edit.holdEdit;
    properties.IsLockSet = edit.setLock;
    properties.IsForceWeb = view.forceWeb;
    properties.FileName = document.fileName;
    properties.IsMoveToEmptyCell = table.moveToEmptyCell;
}

void CEditorOptions::ReadProfile()
{
    const CWinApp& app = AfxGetApp();
    edit.quickCorrect = app.GetProfileInt(kProfileSection, kQuickCorrectEntry, false) != 0;
    edit.quickCorrectSound = app.GetProfileInt(kProfileSection, kQuickCorrectSoundEntry, true) != 0;
    if (!view.isTransparentLinesConfigured)
        view.showTransparentLines = app.GetProfileInt(kProfileSection, kTransparentLinesEntry, false) != 0;
}

void CEditorOptions::WriteProfile() const
{
    CWinApp& app = AfxGetApp();
    app.WriteProfileInt(kProfileSection, kQuickCorrectEntry, edit.quickCorrect);
    app.WriteProfileInt(kProfileSection, kQuickCorrectSoundEntry, edit.quickCorrectSound);
    app.WriteProfileInt(kProfileSection, kTransparentLinesEntry, view.showTransparentLines);
}

CCharFormat& CEditorOptions::GetDefaultCharFormat() const
{
    return GetFormats().charFormat;
}

CParaFormat& CEditorOptions::GetDefaultParaFormat() const
{
    return GetFormats().paraFormat;
}

CPageSetup& CEditorOptions::GetDefaultPageSetup() const
{
    return GetFormats().pageSetup;
}

CPageNumbering& CEditorOptions::GetDefaultPageNumbering() const
{
    return GetFormats().pageNumbering;
}

CColumnSet& CEditorOptions::GetDefaultColumnSet() const
{
    return GetFormats().columns;
}

CColumnSet& CEditorOptions::GetAlternateColumnSet() const
{
    return GetFormats().alternateColumns;
}

CListDefArray& CEditorOptions::GetDefaultListDefs() const
{
    return GetFormats().listDefs;
}

CTableFormat& CEditorOptions::GetDefaultTableFormat() const
{
    return GetFormats().tableFormat;
}

bool CEditorOptions::IsSentenceEndChar(wchar_t character)
{
    return IsInSet(character, L".,!?");
}

bool CEditorOptions::IsNoLineStartChar(wchar_t character)
{
    return IsInSet(character, L".,)]}>:;’”〕〉》」』】）＞］｝");
}

bool CEditorOptions::IsNoLineEndChar(wchar_t character)
{
    return IsInSet(character, L"`([{<‘“〔〈《「『【（＜［｛");
}
