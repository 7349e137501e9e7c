// Workbooks opened in the built editor, which runs the converter as a program of its own.

#include "converter/DrawingBuilder.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/codecs/Dib.h"
#include "resources/ids/ConverterIds.h"
#include "support/DialogWatcher.h"
#include "support/HostedControl.h"
#include "support/TempFolder.h"

#include <tlhelp32.h>

#include <gmock/gmock.h>

namespace
{
constexpr uint16_t kPicture = 0x104, kVertices = 0x8145, kFillColor = 0x181, kLineColor = 0x1C0, kLineWidth = 0x1CB;
constexpr uint32_t kFlipHorizontal = 0x40;
constexpr uint32_t kThickLine = 50800; // four pixels, in EMUs
// OfficeArt colours are 0xBBGGRR.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kYellow = 0x00FFFF;
constexpr COLORREF kPictureColor = RGB(255, 0, 255);

// Answers the sheet dialog of the converter, which belongs to another process, with OK.
class CConverterDialogAnswerer
{
public:
    CConverterDialogAnswerer()
        : m_thread([this] {
              while (!m_stop)
              {
                  EnumWindows(&CConverterDialogAnswerer::Visit, reinterpret_cast<LPARAM>(this));
                  Sleep(50);
              }
          })
    {
    }
    ~CConverterDialogAnswerer()
    {
        m_stop = true;
        m_thread.join();
    }
    int GetAnswered() const { return m_answered; }

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId() && IsWindowVisible(window) && GetDlgItem(window, IDC_SHEET_LIST))
        {
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            ++reinterpret_cast<CConverterDialogAnswerer*>(self)->m_answered;
            Sleep(500);
        }
        return TRUE;
    }

    std::atomic<bool> m_stop = false;
    std::atomic<int> m_answered = 0;
    std::thread m_thread;
};

CLibraryHandle LoadAndRegister(const CString& path)
{
    CLibraryHandle library(LoadLibraryW(path.c_str()));
    void* const entry = reinterpret_cast<void*>(GetProcAddress(library.Get(), "DllRegisterServer"));
    ThrowIfFailed(entry ? reinterpret_cast<HRESULT(WINAPI*)()>(entry)() : E_FAIL);
    return library;
}

CLSID GetEditorClass()
{
    CLSID classId;
    ThrowIfFailed(CLSIDFromProgID(L"SKRIVO2.Skrivo2Ctrl.1", &classId));
    return classId;
}

CComPtr<IUnknown> CreateEditor()
{
    return CComPtr<IUnknown>::Create(GetEditorClass());
}

// An editor from a library that is not the registered one.
CComPtr<IUnknown> CreateEditorFrom(const CLibraryHandle& library)
{
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    const auto entry =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(library.Get(), "DllGetClassObject")));
    if (!entry)
        ThrowIfFailed(E_FAIL);
    CComPtr<IClassFactory> factory;
    ThrowIfFailed(entry(GetEditorClass(), IID_IClassFactory, factory.ReceiveVoid()));
    CComPtr<IUnknown> editor;
    ThrowIfFailed(factory->CreateInstance(nullptr, IID_IUnknown, editor.ReceiveVoid()));
    return editor;
}

// Whether a process runs the program at this path.
bool IsRunning(const CString& program)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    const CScopeGuard closeSnapshot([snapshot] { CloseHandle(snapshot); });
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    {
        const CKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        wchar_t path[MAX_PATH];
        DWORD size = MAX_PATH;
        if (process.Get() && QueryFullProcessImageNameW(process.Get(), 0, path, &size) &&
            EqualsNoCase(std::wstring_view(path, size), program.View()))
            return true;
    }
    return false;
}

ByteVector MakeSolidBitmap(COLORREF color)
{
    constexpr int kSide = 32;
    CDib dib({kSide, kSide}, 24);
    for (int i = 0; i < kSide * kSide; ++i)
        dib.SetColour(i % kSide, i / kSide, MakeQuad(GetRValue(color), GetGValue(color), GetBValue(color)));
    const CDecodedPicture picture = dib.Detach();
    ByteVector payload{0xFF};
    const ByteSpan bytes = CGlobalLock(picture.Get()).GetBytes();
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return payload;
}

// Anchors as column, offset, row, offset of both corners; a column is 76 pixels wide and a row 18 high.
ByteVector MakeFiveObjectsWorkbook()
{
    const std::vector<std::pair<uint16_t, uint32_t>> thickLine = {{kLineWidth, kThickLine}};
    const auto withLine = [&](uint32_t color) {
        auto properties = thickLine;
        properties.emplace_back(kLineColor, color);
        return properties;
    };
    CWorkbookBuilder book;
    AddPictures(book, {{0x7A8, MakeSolidBitmap(kPictureColor)}});
    book.Sheet("One");
    AddShape(
        book,
        TestShape{.type = 1, .properties = {{kFillColor, kRed}}, .anchor = {1, 0, 1, 0, 2, 512, 5, 0}}.GetRecords());
    AddShape(book, TestShape{.type = 20,
                             .flags = kFlipHorizontal,
                             .properties = withLine(kBlue),
                             .anchor = {4, 0, 1, 0, 6, 0, 9, 0}}
                       .GetRecords());
    AddShape(book,
             TestShape{.type = 34, .properties = withLine(kGreen), .anchor = {7, 0, 1, 0, 9, 0, 9, 0}}.GetRecords());
    AddShape(book, TestShape{.type = 0,
                             .properties = {{kVertices, 18}, {kFillColor, kYellow}, {kLineColor, kYellow}},
                             .complexData = {3, 0, 3, 0, 4, 0, 0, 0, 0, 0, 0x60, 0x54, 0, 0, 0, 0, 0x60, 0x54},
                             .anchor = {1, 0, 12, 0, 3, 0, 20, 0}}
                       .GetRecords());
    AddShape(book,
             TestShape{.type = 75, .properties = {{kPicture, 1}}, .anchor = {5, 0, 12, 0, 7, 0, 20, 0}}.GetRecords());
    // The picture's cell lies under a merged range.
    book.Record(BiffRecord::MergedCells, 1, 11, 13, 4, 6);
    return book.Text(0, 0, L"first").Text(22, 0, L"end").GetFile();
}

// What the temporary folder holds, but for the numbered folders that the control keeps for its exports.
std::set<CString> ListTemporaryFiles()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::set<CString> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((CString(folder) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const CString name = found.cFileName;
        if (name != L"." && name != L".." && !name.StartsWith(L"tvwtemp") && !name.StartsWith(L"tvwclip"))
            names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

struct ColorBox
{
    int count = 0;
    CRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

// Where a page image shows a colour, within what JPEG leaves of it.
ColorBox FindColor(const CDib& page, COLORREF color)
{
    constexpr int kTolerance = 60;
    ColorBox box;
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
        {
            const COLORREF found = ToColorRef(page.GetColour(x, y));
            if (std::abs(GetRValue(found) - GetRValue(color)) < kTolerance &&
                std::abs(GetGValue(found) - GetGValue(color)) < kTolerance &&
                std::abs(GetBValue(found) - GetBValue(color)) < kTolerance)
            {
                ++box.count;
                box.bounds = {std::min<LONG>(box.bounds.left, x), std::min<LONG>(box.bounds.top, y),
                              std::max<LONG>(box.bounds.right, x + 1), std::max<LONG>(box.bounds.bottom, y + 1)};
            }
        }
    return box;
}

// How many blue pixels lie in the square of the given side around a point.
int CountBlueNear(const CDib& page, CPoint at, int side)
{
    const CRect square(at.x - side / 2, at.y - side / 2, at.x + side / 2, at.y + side / 2);
    int count = 0;
    for (int y = std::max<int>(square.top, 0); y < std::min<int>(square.bottom, page.GetHeight()); ++y)
        for (int x = std::max<int>(square.left, 0); x < std::min<int>(square.right, page.GetWidth()); ++x)
            if (const COLORREF found = ToColorRef(page.GetColour(x, y));
                GetBValue(found) > 160 && GetRValue(found) < 100 && GetGValue(found) < 100)
                ++count;
    return count;
}
} // namespace

TEST(WorkbookInTheEditor, ShowsShapesLinesConnectorsFreeFormsAndPictures)
{
    // The editor makes the folder of what it opens the current one.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const CScopeGuard restoreFolder([&] { SetCurrentDirectoryW(current); });
    const CLibraryHandle library = LoadAndRegister(GetFolderOf(GetModulePath()) + L"Skrivo2.ocx");
    const CTempFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder.PathOf(L"표 모음").c_str(), nullptr));
    const CString path = folder.Write(L"표 모음\\다섯 objects.xls", MakeFiveObjectsWorkbook());
    const std::set<CString> filesBefore = ListTemporaryFiles();

    CDialogWatcher dialogs;
    CHostedControl editor(CreateEditor());
    {
        const CConverterDialogAnswerer answerer;
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        EXPECT_EQ(answerer.GetAnswered(), 1);
    }
    EXPECT_THAT(std::wstring_view(editor.Call<CString>(L"GetText")),
                testing::AllOf(testing::HasSubstr(L"first"), testing::HasSubstr(L"end")));
    // The page, its pictures and the converter's other files are gone once the document holds them.
    EXPECT_EQ(ListTemporaryFiles(), filesBefore);
    const CString image = folder.PathOf(L"page.jpg");
    ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, image, 100));
    const DecodeResult decoded = DecodePictureBytes(ReadFileBytes(image).value());
    ASSERT_TRUE(decoded.picture);
    const CDib page(decoded.picture.Get());

    for (const COLORREF color : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 255, 0), kPictureColor})
        EXPECT_GT(FindColor(page, color).count, 400) << std::hex << color;

    // The line runs from the top right to the bottom left of its box.
    const CRect line = FindColor(page, RGB(0, 0, 255)).bounds;
    ASSERT_GT(line.Width(), 50);
    ASSERT_GT(line.Height(), 50);
    constexpr int kCorner = 12;
    EXPECT_GT(CountBlueNear(page, {line.right, line.top}, kCorner), 10);
    EXPECT_GT(CountBlueNear(page, {line.left, line.bottom}, kCorner), 10);
    EXPECT_EQ(CountBlueNear(page, {line.left, line.top}, kCorner), 0);
    EXPECT_EQ(CountBlueNear(page, {line.right, line.bottom}, kCorner), 0);
}

// With message boxes off the host waits for the call and nobody is there to answer the converter's dialog.
TEST(WorkbookInTheEditor, WithBoxesOffTakesEverySheetWithoutAsking)
{
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const CScopeGuard restoreFolder([&] { SetCurrentDirectoryW(current); });
    const CLibraryHandle library = LoadAndRegister(GetFolderOf(GetModulePath()) + L"Skrivo2.ocx");
    const CTempFolder folder;
    CWorkbookBuilder book;
    for (const char* name : {"First", "Second"})
        book.Sheet(name).Text(0, 0, CString::Formatted(L"in %hs", name));
    const CString path = folder.Write(L"two.xls", book.GetFile());

    CDialogWatcher dialogs;
    CHostedControl editor(CreateEditor());
    editor.Set(L"EnableMsgBox", false);
    const CScopeGuard boxesOn([&] { editor.Set(L"EnableMsgBox", true); });
    const CConverterDialogAnswerer answerer;
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(answerer.GetAnswered(), 0);
    EXPECT_THAT(std::wstring_view(editor.Call<CString>(L"GetText")),
                testing::AllOf(testing::HasSubstr(L"in First"), testing::HasSubstr(L"in Second")));
}

TEST(WorkbookInTheEditor, WithBoxesOffAConverterThatDoesNotEndIsEnded)
{
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const CScopeGuard restoreFolder([&] { SetCurrentDirectoryW(current); });
    const CString built = GetFolderOf(GetModulePath());
    const CLibraryHandle registered = LoadAndRegister(built + L"Skrivo2.ocx");
    // The editor starts the converter from its own folder: this one's never ends.
    const CTempFolder programs;
    ASSERT_TRUE(CopyFileW((built + L"Skrivo2.ocx").c_str(), programs.PathOf(L"Skrivo2.ocx").c_str(), FALSE));
    const CString converter = programs.PathOf(L"Gridcast.exe");
    ASSERT_TRUE(CopyFileW((built + L"unending.exe").c_str(), converter.c_str(), FALSE));
    const CLibraryHandle copy(LoadLibraryW(programs.PathOf(L"Skrivo2.ocx").c_str()));
    ASSERT_TRUE(copy.Get());

    const CTempFolder folder;
    const CString path = folder.Write(L"book.xls", CWorkbookBuilder().Sheet("One").Text(0, 0, L"cell").GetFile());
    const CString configuration = folder.Write(L"editor.ini", "[Converter]\r\nTimeLimit=1\r\n");
    CDialogWatcher dialogs;
    {
        CHostedControl editor(CreateEditorFrom(copy), {.properties = {{L"InitFilePath", CVariant(configuration)}}});
        editor.Set(L"EnableMsgBox", false);
        const CScopeGuard boxesOn([&] { editor.Set(L"EnableMsgBox", true); });
        editor.Call(L"PutHtmlSrc", CString(L"<p>kept</p>"));
        EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", path));
        EXPECT_FALSE(IsRunning(converter));
        EXPECT_THAT(std::wstring_view(editor.Call<CString>(L"GetText")), testing::HasSubstr(L"kept"));
    }
}
