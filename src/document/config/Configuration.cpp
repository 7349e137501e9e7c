// Reads the host's configuration file into the option record.

#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/config/IniText.h"
#include "framework/core/CodePage.h"
#include "framework/core/ComPtr.h"
#include "framework/core/File.h"
#include "framework/core/Numeric.h"
#include "layout/print/PrintSettings.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/page/ColumnSet.h"
#include "net/Paths.h"
#include "net/download/Downloads.h"

#include <urlmon.h>

namespace
{
constexpr size_t kShortestFile = 4;
constexpr int kMaxValueLength = 260;
constexpr int kMaxVersionLength = 10;
constexpr int kMaxFaceLength = LF_FACESIZE;
constexpr int kMinZoomFactor = 10;
constexpr int kMaxZoomFactor = 400;
constexpr int kMaxEncodeType = 4;
constexpr int kAlignmentBits = 0xF;

// What a key that is absent stands for, unless it keeps the present value.
const EditorSettings& Defaults()
{
    static const EditorSettings defaults;
    return defaults;
}

class CIniSection
{
public:
    CIniSection(std::wstring_view text, std::wstring_view name) : m_text(text), m_name(name) {}

    std::optional<CString> Find(std::wstring_view key) const { return GetIniString(m_text, m_name, key); }
    CString Text(std::wstring_view key, const CString& fallback = {}) const
    {
        return Find(key).value_or(fallback).Left(kMaxValueLength);
    }
    bool Bool(std::wstring_view key, bool fallback) const { return ParseBoolWord(Text(key), fallback); }
    int Int(std::wstring_view key, int fallback) const
    {
        const std::optional<CString> value = Find(key);
        return value ? ParseInt(*value) : fallback;
    }
    // Both give twips, and leave a length alone when its key is absent.
    int Points(std::wstring_view key, int twips) const
    {
        const std::optional<CString> value = Find(key);
        return value ? SaturateTo<int16_t>(ParseInt(*value)) * kTwipsPerPoint : twips;
    }
    int Millimetres(std::wstring_view key, int twips) const
    {
        const std::optional<CString> value = Find(key);
        return value ? MillimetresToTwips(SaturateTo<int16_t>(ParseInt(*value))) : twips;
    }

private:
    std::wstring_view m_text;
    std::wstring_view m_name;
};

std::optional<ByteVector> FetchBytes(const CString& pathOrAddress, IUnknown* caller)
{
    // A server's error page is no configuration; the download tells it from the file.
    if (IsInternetUrl(pathOrAddress))
    {
        const CString cached = DownloadUrlToCache(caller, pathOrAddress, DownloadProgress::Hidden);
        return cached.IsEmpty() ? std::nullopt : ReadFileBytes(cached);
    }
    CComPtr<IStream> stream;
    if (FAILED(URLOpenBlockingStreamW(caller, pathOrAddress.c_str(), stream.Receive(), 0, nullptr)) || !stream)
        return ReadFileBytes(pathOrAddress);

    ByteVector bytes;
    std::array<uint8_t, 4096> chunk;
    for (;;)
    {
        ULONG count = 0;
        if (FAILED(stream->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &count)))
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
    }
}

BarTheme ParseTheme(std::wstring_view name)
{
    constexpr std::pair<std::wstring_view, BarTheme> kThemes[] = {{L"blue", BarTheme::Blue},
                                                                  {L"silver", BarTheme::Silver},
                                                                  {L"olive", BarTheme::Olive},
                                                                  {L"none", BarTheme::None}};
    for (const auto& [themeName, theme] : kThemes)
    {
        if (EqualsNoCase(name, themeName))
            return theme;
    }
    return BarTheme::Default;
}

void ReadProduct(const CIniSection& section, EditorSettings::Product& product)
{
    product.fileVersion = section.Text(L"FileVersion", product.fileVersion).Left(kMaxVersionLength);
    product.helpAddress = section.Text(L"Help", product.helpAddress);
}

void ReadUi(const CIniSection& section, EditorSettings::Ui& ui)
{
    ui.showMenuBar = section.Bool(L"ShowMenuBar", true);
    ui.showToolBar = section.Bool(L"ShowToolBar", true);
    ui.showStyleBar = section.Bool(L"ShowStyleBar", true);
    ui.showDrawBar = section.Bool(L"ShowDrawBar", true);
    ui.showStatusBar = section.Bool(L"ShowStatusBar", true);
    ui.showPopupMenu = section.Bool(L"ShowPopupMenu", true);
    ui.showBrowserBar = section.Bool(L"ShowBrowserBar", true);
    ui.hideSeparators = section.Text(L"HideSeparators");
    ui.hideIcons = section.Text(L"HideIcons");
    ui.keepFocus = section.Bool(L"KeepFocus", true);
    ui.theme = ParseTheme(section.Text(L"Theme"));
}

void ReadEdit(const CIniSection& section, EditorSettings::Edit& edit)
{
    edit.editMode = section.Bool(L"EditMode", true);
    edit.holdEdit = section.Bool(L"HoldEdit", false);
    edit.setLock = section.Bool(L"SetLock", true);
    edit.nativeIme = section.Bool(L"NativeIME", false);
}

void ReadView(const CIniSection& section, EditorSettings::View& view)
{
    view.showRuler = section.Bool(L"ShowRuler", false);
    view.showGrid = section.Bool(L"ShowGrid", false);
    view.showParagraphMarks = section.Bool(L"ShowCR", true);
    view.showSpacesAndTabs = section.Bool(L"ShowSpaceTab", false);
    view.viewSize = section.Int(L"ViewSize", Defaults().view.viewSize);
    view.zoomFactor = section.Int(L"ZoomFactor", kFullZoom);
    if (view.zoomFactor < kMinZoomFactor || view.zoomFactor > kMaxZoomFactor)
        view.zoomFactor = kFullZoom;
    view.forceWeb = section.Bool(L"ShowForceWeb", false);
    if (const CString value = section.Text(L"ShowTransparentLine", L"EMPTY"); value != L"EMPTY")
    {
        view.isTransparentLinesConfigured = true;
        view.showTransparentLines = ParseBoolWord(value, false);
    }
}

void ReadDocument(const CIniSection& section, CEditorOptions& options)
{
    const CString face = section.Text(L"DefFontName").Left(kMaxFaceLength);
    options.SetDefaultFaceName(face);
    if (!face.IsEmpty())
        GetEditorState().defaultFontName = face;
    if (const int points = section.Int(L"DefFontSize", 0); points > 0)
    {
        GetEditorState().defaultFontSize = std::min(points, INT16_MAX / kTwipsPerPoint);
        options.GetDefaultCharFormat().SetSize(GetEditorState().defaultFontSize * kTwipsPerPoint);
    }

    const CRect margins = options.GetDefaultColumnSet().GetMargins();
    options.SetDefaultMargins(
        {section.Millimetres(L"LeftMargin", margins.left), section.Millimetres(L"TopMargin", margins.top),
         section.Millimetres(L"RightMargin", margins.right), section.Millimetres(L"BottomMargin", margins.bottom)});
    options.document.fileName = section.Text(L"FileName");
}

void ReadParagraph(const CIniSection& section, CParaFormat& format)
{
    format.alignment = static_cast<ParaAlign>(section.Int(L"Align", ToNumber(format.alignment)) & kAlignmentBits);
    format.firstIndent = section.Points(L"Indent", format.firstIndent);
    format.lineSpacing = section.Int(L"LineSpace", format.lineSpacing);
    format.leftIndent = section.Points(L"LeftMargin", format.leftIndent);
    format.rightIndent = section.Points(L"RightMargin", format.rightIndent);
    format.spaceBefore = section.Points(L"TopMargin", format.spaceBefore);
    format.spaceAfter = section.Points(L"BottomMargin", format.spaceAfter);
}

void ReadTable(const CIniSection& section, EditorSettings::Table& table)
{
    table.rowCount = section.Int(L"RowCount", table.rowCount);
    table.columnCount = section.Int(L"ColumnCount", table.columnCount);
    table.moveToEmptyCell = section.Bool(L"IsMoveToEmptyCell", false);
    const int lineWidth = section.Int(L"DefaultCellLineWidth", 0);
    table.defaultCellLineWidth = lineWidth > 0 ? lineWidth : Defaults().table.defaultCellLineWidth;
    table.minimumCellLineWidth = std::max(section.Int(L"MinimumCellLineWidth", 0), 0);
    table.autoTableEquation = section.Bool(L"AutoTableEquation", false);
}

void ReadField(const CIniSection& section, EditorSettings::Field& field)
{
    field.fieldInput = section.Bool(L"FieldInput", true);
    field.hyperTargetFrame = section.Text(L"HyperTargetFrame");
    field.autoHyperlink = section.Bool(L"AutoHyperLink", true);
}

void ReadHtml(const CIniSection& section, EditorSettings::Html& html)
{
    html.showUploadDialog = section.Bool(L"ShowUploadDialog", true);
    html.omitZeroBeforeDot = section.Bool(L"OmitZeroBeforeDot", true);
    html.numberUploadName = section.Bool(L"NumberUploadName", false);
    html.changeUploadFileName = section.Bool(L"ChangeUploadFileName", false);
    html.reSaveLocalImage = section.Bool(L"ReSaveLocalImage", false);
}

void ReadMime(const CIniSection& section, EditorSettings::Mime& mime)
{
    mime.encodeType = section.Int(L"EncodeType", Defaults().mime.encodeType);
    if (mime.encodeType > kMaxEncodeType)
        mime.encodeType = 0;
    mime.makeTextPart = section.Bool(L"MakeTextPart", true);
    mime.mhtOpenFilter = section.Bool(L"MhtOpenFilter", false);
    mime.mhtSaveFilter = section.Bool(L"MhtSaveFilter", false);
    mime.autoAscii = section.Bool(L"AutoAscii", true);
}

void ReadEvent(const CIniSection& section, EditorSettings::Event& event)
{
    event.hyperlink = section.Bool(L"HyperLink", true);
    event.menu = section.Bool(L"Menu", true);
}
} // namespace

std::optional<CString> CEditorOptions::LoadConfigText(const CString& pathOrAddress, IUnknown* caller)
{
    if (pathOrAddress.IsEmpty())
        return std::nullopt;
    const std::optional<ByteVector> bytes = FetchBytes(pathOrAddress, caller);
    if (!bytes || bytes->size() < kShortestFile)
        return std::nullopt;
    return DecodeMarkedText(AsChars(*bytes));
}

void CEditorOptions::ReadConfig(std::wstring_view text)
{
    if (text.empty())
        return;
    ReadProduct({text, L"Product"}, product);
    ReadUi({text, L"UI"}, ui);
    ReadEdit({text, L"Edit"}, edit);
    ReadView({text, L"View"}, view);
    ReadDocument({text, L"Document"}, *this);
    ReadParagraph({text, L"Paragraph"}, GetDefaultParaFormat());
    g_printSettings.startValue = CIniSection(text, L"Print").Int(L"StartPageNumber", g_printSettings.startValue);
    ReadTable({text, L"Table"}, table);
    ReadField({text, L"Field"}, field);
    ReadHtml({text, L"HTML"}, html);
    ReadMime({text, L"Mime"}, mime);
    ReadEvent({text, L"Event"}, event);
    attachment.addMultiSelect = CIniSection(text, L"Attachment").Bool(L"AddMultiSelect", true);
    mail.allowPlainLogin = CIniSection(text, L"Mail").Bool(L"AllowPlainLogin", false);
    converter.timeLimitSeconds = CIniSection(text, L"Converter").Int(L"TimeLimit", converter.timeLimitSeconds);
}
