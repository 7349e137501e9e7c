#include "control/dialogs/DlgField.h"

#include "control/dialogs/DlgDateTime.h"
#include "control/dialogs/RecordFieldNames.h"
#include "framework/core/Module.h"
#include "framework/window/DataExchange.h"
#include "model/util/DateText.h"
#include "resources/ids/SmallDialogIds.h"

namespace
{
constexpr std::wstring_view kPageNumberNames[] = {L"1, 2, 3, 4, ...", L"i, ii, ii, iv, ...", L"I, II, III, IV, ..."};
constexpr UINT kCategoryNames[] = {IDS_FIELD_CATEGORY_PAGE, IDS_FIELD_CATEGORY_DATE, IDS_FIELD_CATEGORY_RECORD};
constexpr DateClass kDateLanguages[] = {DateClass::Korean, DateClass::English, DateClass::Cjk};

// What the Date and Time dialog last kept, for every document of the process.
struct DateChoice
{
    int language = 0;
    std::array<int, std::size(kDateLanguages)> patternOfLanguage{};
};
DateChoice g_dateChoice;
} // namespace

BEGIN_MESSAGE_MAP(CDlgField, CDialog)
    ON_LBN_SELCHANGE(IDC_SMALL_LIST, OnCategoryChange)
    ON_LBN_SELCHANGE(IDC_FIELD_NAMES, OnNameChange)
    ON_BN_CLICKED(IDC_FIELD_OPTIONS, OnOptions)
END_MESSAGE_MAP()

CDlgField::CDlgField(CTavoWordDoc& doc, CWindow parent) : CDialog(IDD_FIELD, parent), m_doc(doc)
{
    m_recordField.initialText = LoadText(IDS_FIELD_INITIAL_TEXT);
}

DatePatternChoice CDlgField::GetDatePattern() const
{
    const int language = std::clamp(g_dateChoice.language, 0, static_cast<int>(std::size(kDateLanguages)) - 1);
    return {.language = kDateLanguages[language], .pattern = g_dateChoice.patternOfLanguage[language]};
}

void CDlgField::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_SMALL_LIST, m_categories);
    DDX_Control(exchange, IDC_FIELD_NAMES, m_names);
}

bool CDlgField::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const UINT name : kCategoryNames)
        m_categories.AddString(LoadText(name));
    m_categories.SetCurSel(0);
    OnCategoryChange();
    return true;
}

void CDlgField::OnCategoryChange()
{
    m_category = static_cast<FieldCategory>(std::max(m_categories.GetCurSel(), 0));
    FillNames();
    if (m_category == FieldCategory::Record)
        OnNameChange();
    else
        ShowDescription();
}

void CDlgField::FillNames()
{
    m_names.ResetContent();
    switch (m_category)
    {
    case FieldCategory::PageNumber:
        for (const std::wstring_view name : kPageNumberNames)
            m_names.AddString(CString(name));
        break;
    case FieldCategory::DateTime:
        m_names.AddString(LoadText(IDS_FIELD_DATE_CURRENT));
        m_names.AddString(LoadText(IDS_FIELD_DATE_AUTOMATIC));
        break;
    case FieldCategory::Record:
        for (const CString& name : ReadRecordFieldNames(m_doc))
            m_names.AddString(name);
        break;
    }
    if (m_names.GetCount() > 0)
        m_names.SetCurSel(0);
    m_nameIndex = std::max(m_names.GetCurSel(), 0);
    EnableDlgItem(IDC_FIELD_OPTIONS, m_category != FieldCategory::PageNumber);
}

void CDlgField::OnNameChange()
{
    m_nameIndex = std::max(m_names.GetCurSel(), 0);
    if (m_category == FieldCategory::Record && m_names.GetCurSel() >= 0)
        m_recordField.name = m_names.GetText(m_names.GetCurSel());
    ShowDescription();
}

void CDlgField::ShowDescription()
{
    CString description;
    if (m_category == FieldCategory::PageNumber)
        description = LoadText(IDS_FIELD_ABOUT_PAGE);
    else if (m_category == FieldCategory::DateTime)
        description = LoadText(IDS_FIELD_ABOUT_DATE + std::clamp(m_nameIndex, 0, kAutomaticDateName));
    else
        description = LoadText(IDS_FIELD_ABOUT_RECORD);
    SetDlgItemText(IDC_FIELD_DESCRIPTION, description);
}

void CDlgField::OnOptions()
{
    if (m_category == FieldCategory::DateTime)
    {
        CDlgDateTime dialog(g_dateChoice.language, g_dateChoice.patternOfLanguage, *this);
        if (dialog.DoModal() != IDOK || dialog.GetLanguage() < 0)
            return;
        g_dateChoice.language = dialog.GetLanguage();
        g_dateChoice.patternOfLanguage[dialog.GetLanguage()] = std::max(dialog.GetPattern(), 0);
    }
    else if (m_category == FieldCategory::Record)
    {
        CDlgRecordField dialog(m_doc, m_recordField, *this);
        if (dialog.DoModal() != IDOK)
            return;
        m_recordField = dialog.GetValues();
        ShowDescription();
    }
}

// ---- Date and time

BEGIN_MESSAGE_MAP(CDlgDateTime, CDialog)
    ON_CBN_SELCHANGE(IDC_SMALL_COMBO, OnLanguageChange)
END_MESSAGE_MAP()

CDlgDateTime::CDlgDateTime(int language, std::span<const int> patternOfLanguage, CWindow parent)
    : CDialog(IDD_DATE_TIME, parent), m_patternOfLanguage(patternOfLanguage.begin(), patternOfLanguage.end()),
      m_language(language)
{
    m_patternOfLanguage.resize(std::size(kDateLanguages));
}

void CDlgDateTime::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_SMALL_COMBO, m_languages);
    DDX_Control(exchange, IDC_SMALL_LIST, m_patterns);
    if (exchange.IsSaving())
    {
        m_language = m_languages.GetCurSel();
        m_pattern = m_patterns.GetCurSel();
    }
}

bool CDlgDateTime::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const UINT name : {IDS_DATE_LANGUAGE_KOREAN, IDS_DATE_LANGUAGE_ENGLISH, IDS_DATE_LANGUAGE_JAPANESE})
        m_languages.AddString(LoadText(name));
    m_languages.SetCurSel(std::clamp(m_language, 0, static_cast<int>(std::size(kDateLanguages)) - 1));
    FillPatterns();
    return true;
}

void CDlgDateTime::OnLanguageChange()
{
    FillPatterns();
}

void CDlgDateTime::FillPatterns()
{
    const int language = std::max(m_languages.GetCurSel(), 0);
    m_patterns.ResetContent();
    for (const wchar_t* pattern : GetDatePatterns(kDateLanguages[language]))
        m_patterns.AddString(FormatDateTime(pattern, kDateLanguages[language]));
    m_patterns.SetCurSel(m_patternOfLanguage[static_cast<size_t>(language)]);
}
