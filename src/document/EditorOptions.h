#pragma once

#include "framework/core/String.h"

class CCharFormat;
class CColumnSet;
class CListDefArray;
class CPageNumbering;
class CPageSetup;
class CParaFormat;
struct CControlOptions;
struct CRect;
struct CTableFormat;

enum class BarTheme
{
    Default = 0,
    Blue = 1,
    Silver = 2,
    Olive = 3,
    None = 4
};

// The plain values of the option record, by section of the configuration file.
struct EditorSettings
{
    struct Product
    {
        CString fileVersion = L"1.0";
        CString helpAddress;
        // No style file is kept by name: nothing reads one, and each document carries its own styles.
    } product;

    struct Ui
    {
        bool showMenuBar = true;
        bool showToolBar = true;
        bool showStyleBar = true;
        bool showDrawBar = true;
        bool showStatusBar = true;
        bool showPopupMenu = true;
        bool showBrowserBar = true;
        CString hideSeparators; // command ids, separated by commas
        CString hideIcons;
        bool keepFocus = true;
        BarTheme theme = BarTheme::Default;
    } ui;

    struct Edit
    {
        bool editMode = true;
        bool holdEdit = false;
        bool setLock = true;
        bool nativeIme = false;
        bool quickCorrect = false;
        bool quickCorrectSound = true;
        // How a click inside a text box is taken when neither text mode nor a sticky drawing mode decides. No key of
        // the configuration sets it.
        enum class TextBoxClick : std::uint8_t
        {
            EntersText = 0,
            SelectsBox = 2,
        };
        TextBoxClick textBoxClick = TextBoxClick::EntersText;
    } edit;

    struct View
    {
        bool showRuler = false;
        bool showGrid = false;
        bool showParagraphMarks = true;
        bool showSpacesAndTabs = false;
        int viewSize = 3; // 0 page width, 1 whole page, 2 text width, else the zoom factor
        int zoomFactor = 100;
        bool forceWeb = false;
        bool showTransparentLines = false;
        bool isTransparentLinesConfigured = false; // the file's value holds over the profile's
    } view;

    struct Document
    {
        CString fileName; // opened when a control starts
    } document;

    // What a new document takes for its line breaking. No key of the configuration sets them.
    struct LineBreaking
    {
        bool punctuationRules = true;   // some characters may not begin a line, others may not end one
        bool hangingPunctuation = true; // a sentence-ending mark may stay beyond the end of a full line
    } lineBreaking;

    struct Table
    {
        int rowCount = 0;
        int columnCount = 0;
        bool moveToEmptyCell = false;
        int defaultCellLineWidth = 5;
        int minimumCellLineWidth = 0;
        bool autoTableEquation = false;
        // An inline table's cells start with the formats at the caret; no configuration key turns it off.
        bool caretFormatInNewTables = true;
    } table;

    struct Field
    {
        bool fieldInput = true;
        CString hyperTargetFrame;
        bool autoHyperlink = true;
    } field;

    // The HTML keys and EncodeType, MakeTextPart and AutoAscii are read and kept, and nothing reads them: what they
    // would choose is fixed. Uploads show no window and never number their file fields; exported values keep the zero
    // before the decimal point; exported pictures keep their source file names, and local ones are copied, not
    // encoded again; every MIME part is base64, the HTML part always names its charset, and no plain-text part is made.
    struct Html
    {
        bool showUploadDialog = true;
        bool omitZeroBeforeDot = true;
        bool numberUploadName = false;
        bool changeUploadFileName = false;
        bool reSaveLocalImage = false;
    } html;

    struct Mime
    {
        int encodeType = 4;
        bool makeTextPart = true;
        bool mhtOpenFilter = false;
        bool mhtSaveFilter = false;
        bool autoAscii = true;
    } mime;

    struct Event
    {
        bool hyperlink = true; // fire HyperLinkSelect
        bool menu = true;      // fire MenuSelect
    } event;

    struct Attachment
    {
        bool addMultiSelect = true;
    } attachment;

    struct Mail
    {
        // A password may go unencrypted to a mail server that offers no TLS.
        bool allowPlainLogin = false;
    } mail;

    struct Converter
    {
        // How long the workbook converter may take when it shows no dialog.
        int timeLimitSeconds = 60;
    } converter;
};

// The defaults of all controls of the process, which the host can change through a configuration file.
class CEditorOptions : public EditorSettings
{
public:
    static constexpr COLORREF kDefaultPageColor = RGB(255, 255, 255);

    CEditorOptions();
    ~CEditorOptions();

    void SetDefaults();
    // Fetches the configuration file from a path or an address; `caller` may be null.
    static std::optional<CString> LoadConfigText(const CString& pathOrAddress, IUnknown* caller);
    // Keys that the text lacks take their defaults.
    void ReadConfig(std::wstring_view text);
    // Hands a control the initial property values that the configuration holds.
    void ApplyTo(CControlOptions& properties) const;

    // The switches that the user's profile keeps.
    void ReadProfile();
    void WriteProfile() const;

    // What a new document starts with.
    CCharFormat& GetDefaultCharFormat() const;
    CParaFormat& GetDefaultParaFormat() const;
    CPageSetup& GetDefaultPageSetup() const;
    CPageNumbering& GetDefaultPageNumbering() const;
    CColumnSet& GetDefaultColumnSet() const;
    // The default column set with its left and right margins exchanged, for facing pages.
    CColumnSet& GetAlternateColumnSet() const;
    // Of both column sets.
    void SetDefaultMargins(const CRect& margins) const;
    CListDefArray& GetDefaultListDefs() const;
    CTableFormat& GetDefaultTableFormat() const;
    // The face of the default character format.
    const CString& GetDefaultFaceName() const { return m_defaultFaceName; }
    void SetDefaultFaceName(const CString& faceName) { m_defaultFaceName = faceName; }

    // The line-breaking sets. The code 0 belongs to all three.
    static bool IsSentenceEndChar(wchar_t character);
    static bool IsNoLineStartChar(wchar_t character);
    static bool IsNoLineEndChar(wchar_t character);

private:
    struct Formats;

    Formats& GetFormats() const;

    mutable std::unique_ptr<Formats> m_formats;
    CString m_defaultFaceName;
};

// The one option record of the process.
CEditorOptions& GetEditorOptions();
