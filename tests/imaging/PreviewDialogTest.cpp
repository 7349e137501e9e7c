#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "imaging/dialogs/ImgPreviewDlg.h"
#include "resources/ids/PictureIds.h"
#include "support/HostedEditor.h"
#include "support/Input.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace
{
constexpr int kPatienceMs = 20000;

using PreviewDialogTest = CEditorHostTest;

ByteVector ReadTestPicture(std::wstring_view name)
{
    return ReadFileBytes(GetFolderOf(GetModulePath()) + L"pictures\\" + name).value();
}

// Lets the dialog and its worker go on until the condition holds.
bool WaitFor(const std::function<bool()>& condition)
{
    return PumpUntil(condition, kPatienceMs);
}

// The system's dialog shows the preview in a child dialog of its own.
CWindow FindPreviewPart(CWindow dialog)
{
    for (CWindow child = dialog.GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
        if (child.GetDlgItem(IDC_PICTURE_OPEN_PREVIEW))
            return child;
    return nullptr;
}

HWND FindFileList(CWindow dialog)
{
    const HWND view = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
    return view ? FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

// Selects one entry of the file list as a click would; false when it is not listed.
bool SelectEntry(CWindow dialog, const wchar_t* name)
{
    const HWND list = FindFileList(dialog);
    LVFINDINFOW find{.flags = LVFI_STRING, .psz = name};
    int item = -1;
    if (!list || !WaitFor([&] {
            item = static_cast<int>(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
            return item >= 0;
        }))
        return false;
    LVITEMW none{.stateMask = LVIS_SELECTED | LVIS_FOCUSED};
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW chosen{.state = LVIS_SELECTED | LVIS_FOCUSED, .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
    SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&chosen));
    return true;
}

struct Facts
{
    CString type;
    CString size;
    CString depth;
    CString fileSize;

    bool operator==(const Facts&) const = default;
};

Facts ReadFacts(CWindow part)
{
    return {part.GetDlgItemText(IDC_PICTURE_OPEN_TYPE), part.GetDlgItemText(IDC_PICTURE_OPEN_SIZE),
            part.GetDlgItemText(IDC_PICTURE_OPEN_DEPTH), part.GetDlgItemText(IDC_PICTURE_OPEN_FILE_SIZE)};
}

std::ostream& operator<<(std::ostream& stream, const Facts& facts)
{
    return stream << ToUtf8(facts.type) << " | " << ToUtf8(facts.size) << " | " << ToUtf8(facts.depth) << " | "
                  << ToUtf8(facts.fileSize);
}

// Selects the entry and waits for the facts that it should bring.
Facts Preview(CWindow dialog, const wchar_t* name, const Facts& expected)
{
    const CWindow part = FindPreviewPart(dialog);
    EXPECT_TRUE(SelectEntry(dialog, name)) << ToUtf8(name);
    WaitFor([&] { return ReadFacts(part) == expected; });
    return ReadFacts(part);
}

// Without a placeable header, with bounds of its own units.
void WriteMetafile(const CString& path)
{
    const HDC dc = CreateMetaFileW(path.c_str());
    Rectangle(dc, 0, 0, 50, 50);
    DeleteMetaFile(CloseMetaFile(dc));
}

CString BytesText(size_t count)
{
    return CString::Formatted(L"%i bytes", static_cast<int>(count));
}
} // namespace

TEST_F(PreviewDialogTest, ShowsTheFactsOfEachSelectedPictureByItsContent)
{
    const ByteVector pngBytes = ReadTestPicture(L"filtered.png");
    const ByteVector large = ReadTestPicture(L"large.jpg");
    const ByteVector headless = ReadTestPicture(L"headless.bmp");
    folder.Write(L"drawn.jpg", pngBytes);
    folder.Write(L"large.jpg", large);
    folder.Write(L"headless.bmp", headless);
    folder.Write(L"notes.txt", "plain words");
    folder.Write(L"broken.gif", "GIF89a");
    WriteMetafile(folder.PathOf(L"shapes.wmf"));
    const size_t metafileLength = ReadFileBytes(folder.PathOf(L"shapes.wmf")).value().size();
    ASSERT_TRUE(CreateDirectoryW(folder.PathOf(L"inner").c_str(), nullptr));

    const Facts png{L"Png", L"19 x 17 pixel", L"24 bits Color", BytesText(pngBytes.size())};
    const Facts empty;
    const std::pair<const wchar_t*, Facts> selections[] = {
        {L"drawn.jpg", png},
        // The preview holds a reduced picture; the text gives the file's own size.
        {L"large.jpg", {L"Jpeg", L"4000 x 3000 pixel", L"8 bits Color", BytesText(large.size())}},
        {L"shapes.wmf", {L"Wmf", L"6000 x 6000 ", L"Unknown", BytesText(metafileLength)}},
        // Bytes that begin with a bitmap header and have no file header.
        {L"headless.bmp", {L"Unknown", L"19 x 17 pixel", L"8 bits Color", BytesText(headless.size())}},
        {L"notes.txt", empty},
        // Bytes that cannot be decoded give their type and length only.
        {L"broken.gif", {L"Gif", L"", L"", BytesText(6)}},
        {L"drawn.jpg", png},
        {L"inner", empty},
    };

    CImgPreviewDlg dialog(L"All|*.*||", nullptr);
    dialog.SetInitialDir(folder.GetPath());
    dialogs.Expect([&](CWindow window) {
        ASSERT_TRUE(FindPreviewPart(window));
        const auto* preview =
            CWnd::FromHandleAs<CPicturePreview>(FindPreviewPart(window).GetDlgItem(IDC_PICTURE_OPEN_PREVIEW));
        ASSERT_TRUE(preview);
        for (const auto& [name, facts] : selections)
        {
            EXPECT_EQ(Preview(window, name, facts), facts) << ToUtf8(name);
            EXPECT_EQ(preview->HasPicture(), !facts.size.IsEmpty()) << ToUtf8(name);
        }
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    dialog.WaitForPreview();
}

TEST_F(PreviewDialogTest, ANewSelectionDropsThePreviewThatIsStillDecoding)
{
    const ByteVector png = ReadTestPicture(L"filtered.png");
    folder.Write(L"large.jpg", ReadTestPicture(L"large.jpg"));
    folder.Write(L"small.png", png);

    CImgPreviewDlg dialog(L"All|*.*||", nullptr);
    dialog.SetInitialDir(folder.GetPath());
    dialogs.Expect([&](CWindow window) {
        const CWindow part = FindPreviewPart(window);
        ASSERT_TRUE(SelectEntry(window, L"large.jpg"));
        ASSERT_TRUE(SelectEntry(window, L"small.png"));
        const Facts small{L"Png", L"19 x 17 pixel", L"24 bits Color", BytesText(png.size())};
        EXPECT_TRUE(WaitFor([&] { return ReadFacts(part) == small; })) << ReadFacts(part);
        // Cancel while a worker decodes: the owner's wait ends once it has finished.
        ASSERT_TRUE(SelectEntry(window, L"large.jpg"));
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    dialog.WaitForPreview();
}
