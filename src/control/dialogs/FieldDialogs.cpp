#include "control/TavoXCtrl.h"
#include "control/dialogs/DlgField.h"
#include "control/dialogs/DlgRecordField.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/window/DataExchange.h"
#include "model/util/Charset.h"
#include "model/util/DateText.h"
#include "net/download/Downloads.h"
#include "resources/ids/ControlIds.h"

namespace
{
constexpr int kDateLanguageCount = 3;
constexpr size_t kLongestRecordName = 30; // bytes of a line of the names file
constexpr std::wstring_view kAddressMark = L"://";
constexpr const wchar_t* kPageNumberNames[] = {L"1, 2, 3, 4, ...", L"i, ii, ii, iv, ...", L"I, II, III, IV, ..."};

// What the Date and Time options last chose, for the whole process.
int g_dateLanguage = 0;
std::array<int, kDateLanguageCount> g_dateFormats{};

CString GetRecordFileName(CTavoWordDoc& doc)
{
    const CTavoView* view = doc.GetView();
    const CTavoXCtrl* control = view ? view->GetControl() : nullptr;
    return control ? control->GetOptions().RecordFileName : CString();
}

CString GetModuleFolder()
{
    const CString path = GetModulePath();
    const int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

// Lines end at CR, LF or both; each keeps its first bytes, in the ANSI code page.
std::vector<CString> ReadNameLines(const CString& path)
{
    std::vector<CString> names;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return names;
    std::string line;
    const auto addLine = [&] {
        if (!line.empty())
            names.push_back(CodePageToString(line.substr(0, kLongestRecordName), CP_ACP));
        line.clear();
    };
    for (int byte = fgetc(file); byte != EOF; byte = fgetc(file))
    {
        // A line feed alone ends a line too, so that files with either line end give all their names.
        if (byte == '\r' || byte == '\n')
            addLine();
        else
            line += static_cast<char>(byte);
    }
    addLine();
    fclose(file);
    return names;
}

void AddAll(CWindow list, UINT message, const std::vector<CString>& texts)
{
    for (const CString& text : texts)
        list.SendMessage(message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Offers the date formats of one language, each shown with the present time.
class CDlgDateTime : public CDialog
{
public:
    explicit CDlgDateTime(CWindow parent) : CDialog(IDD_DATE_TIME, parent) {}

    int GetLanguage() const { return m_language; }
    int GetFormat() const { return m_format; }

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        DDX_Control(m_exchange, IDC_DATE_LANGUAGE, m_languages);
        DDX_Control(m_exchange, IDC_DATE_FORMATS, m_formats);
        for (const UINT id : {IDS_DATE_KOREAN, IDS_DATE_ENGLISH, IDS_DATE_JAPANESE})
            m_languages.AddString(LoadText(id));
        m_languages.SetCurSel(g_dateLanguage);
        OnLanguageChange();
        return true;
    }

    void OnOK() override
    {
        m_language = std::max(m_languages.GetCurSel(), 0);
        m_format = std::max(m_formats.GetCurSel(), 0);
        CDialog::OnOK();
    }

    DECLARE_MESSAGE_MAP()

private:
    void OnLanguageChange()
    {
        const int language = std::clamp(m_languages.GetCurSel(), 0, kDateLanguageCount - 1);
        const auto dateClass = static_cast<DateClass>(language);
        m_formats.ResetContent();
        for (const wchar_t* pattern : GetDatePatterns(dateClass))
            m_formats.AddString(FormatDateTime(pattern, dateClass));
        m_formats.SetCurSel(g_dateFormats[language]);
    }

    CDataExchange m_exchange{*this, false};
    CComboBox m_languages;
    CListBox m_formats;
    int m_language = -1;
    int m_format = -1;
};

BEGIN_MESSAGE_MAP(CDlgDateTime, CDialog)
    ON_CBN_SELCHANGE(IDC_DATE_LANGUAGE, OnLanguageChange)
END_MESSAGE_MAP()
} // namespace

std::vector<CString> ReadRecordFieldNames(CTavoWordDoc& doc)
{
    const CString name = GetRecordFileName(doc);
    if (name.IsEmpty())
        return {};
    if (name.Find(kAddressMark) >= 0)
    {
        const CString cached = DownloadUrlToCache(nullptr, name, DownloadProgress::Hidden);
        if (cached.IsEmpty())
            return {};
        std::vector<CString> names = ReadNameLines(cached);
        DeleteFileW(cached.c_str());
        return names;
    }
    const bool bare = name.Find(L'\\', 1) < 0;
    CString bareName = name;
    return ReadNameLines(bare ? GetModuleFolder() + bareName.TrimLeft(L"\\") : name);
}

// ---- Field

BEGIN_MESSAGE_MAP(CDlgField, CDialog)
    ON_LBN_SELCHANGE(IDC_FIELD_CATEGORIES, OnCategoryChange)
    ON_LBN_SELCHANGE(IDC_FIELD_NAMES, OnNameChange)
    ON_BN_CLICKED(IDC_FIELD_OPTIONS, OnOptions)
END_MESSAGE_MAP()

CDlgField::CDlgField(CTavoWordDoc& doc, CWindow parent) : CDialog(IDD_FIELD, parent), m_doc(doc)
{
    m_recordField.initialText = LoadText(IDS_FIELD_INITIAL_TEXT);
}

DatePatternChoice CDlgField::GetDatePattern() const
{
    const int language = std::clamp(g_dateLanguage, 0, kDateLanguageCount - 1);
    return {static_cast<DateClass>(language), g_dateFormats[language]};
}

bool CDlgField::OnInitDialog()
{
    CDialog::OnInitDialog();
    CDataExchange exchange(*this, false);
    DDX_Control(exchange, IDC_FIELD_CATEGORIES, m_categories);
    DDX_Control(exchange, IDC_FIELD_NAMES, m_names);
    for (const UINT id : {IDS_FIELD_CATEGORY_PAGE, IDS_FIELD_CATEGORY_DATE, IDS_FIELD_CATEGORY_RECORD})
        m_categories.AddString(LoadText(id));
    m_categories.SetCurSel(0);
    OnCategoryChange();
    return true;
}

void CDlgField::ReadControls()
{
    m_category = static_cast<FieldCategory>(std::max(m_categories.GetCurSel(), 0));
    m_nameIndex = m_names.GetCurSel();
}

void CDlgField::OnCategoryChange()
{
    ReadControls();
    m_names.ResetContent();
    const CWindow options = GetDlgItem(IDC_FIELD_OPTIONS);
    switch (m_category)
    {
    case FieldCategory::PageNumber:
        for (const wchar_t* name : kPageNumberNames)
            m_names.AddString(name);
        m_names.SetCurSel(0);
        options.EnableWindow(false);
        break;
    case FieldCategory::DateTime:
        m_names.AddString(LoadText(IDS_FIELD_CURRENT_DATE));
        m_names.AddString(LoadText(IDS_FIELD_AUTO_DATE));
        m_names.SetCurSel(0);
        options.EnableWindow(true);
        break;
    case FieldCategory::Record:
        AddAll(m_names, LB_ADDSTRING, ReadRecordFieldNames(m_doc));
        if (m_names.GetCount() > 0)
            m_names.SetCurSel(0);
        options.EnableWindow(true);
        OnNameChange();
        return;
    }
    ReadControls();
    ShowDescription();
}

void CDlgField::OnNameChange()
{
    ReadControls();
    if (m_category == FieldCategory::Record && m_nameIndex >= 0)
        m_recordField.name = m_names.GetText(m_nameIndex);
    ShowDescription();
}

void CDlgField::ShowDescription()
{
    UINT id = IDS_FIELD_ABOUT_PAGE;
    if (m_category == FieldCategory::DateTime)
        id = m_nameIndex == kAutomaticDateName ? IDS_FIELD_ABOUT_AUTO_DATE : IDS_FIELD_ABOUT_CURRENT_DATE;
    else if (m_category == FieldCategory::Record)
        id = IDS_FIELD_ABOUT_RECORD;
    SetDlgItemText(IDC_FIELD_DESCRIPTION, LoadText(id));
}

void CDlgField::OnOptions()
{
    ReadControls();
    if (m_category == FieldCategory::DateTime)
    {
        CDlgDateTime options(*this);
        if (options.DoModal() == IDOK && options.GetLanguage() >= 0)
        {
            g_dateLanguage = std::clamp(options.GetLanguage(), 0, kDateLanguageCount - 1);
            g_dateFormats[g_dateLanguage] = std::max(options.GetFormat(), 0);
        }
    }
    else if (m_category == FieldCategory::Record)
    {
        CDlgRecordField options(m_doc, m_recordField, *this);
        if (options.DoModal() == IDOK)
            m_recordField = options.GetValues();
    }
}

void CDlgField::OnOK()
{
    ReadControls();
    if (m_category == FieldCategory::Record && m_nameIndex >= 0)
        m_recordField.name = m_names.GetText(m_nameIndex);
    CDialog::OnOK();
}

// ---- Record field options

CDlgRecordField::CDlgRecordField(CTavoWordDoc& doc, RecordFieldValues values, CWindow parent)
    : CDialog(IDD_RECORD_FIELD, parent), m_doc(doc), m_values(std::move(values))
{
}

bool CDlgRecordField::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAll(GetDlgItem(IDC_RECORD_NAME), CB_ADDSTRING, ReadRecordFieldNames(m_doc));
    SetDlgItemText(IDC_RECORD_NAME, m_values.name);
    SetDlgItemText(IDC_RECORD_INITIAL_TEXT, m_values.initialText);
    CheckDlgButton(IDC_RECORD_PROTECT, m_values.protect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RECORD_BACKGROUND, m_values.showBackground ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

void CDlgRecordField::OnOK()
{
    m_values.name = GetDlgItemText(IDC_RECORD_NAME);
    m_values.initialText = GetDlgItemText(IDC_RECORD_INITIAL_TEXT);
    m_values.protect = IsDlgButtonChecked(IDC_RECORD_PROTECT);
    m_values.showBackground = IsDlgButtonChecked(IDC_RECORD_BACKGROUND);
    CDialog::OnOK();
}
