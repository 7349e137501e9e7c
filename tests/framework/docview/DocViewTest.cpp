#include "framework/core/Archive.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/docview/FrameWnd.h"
#include "framework/docview/PrintInfo.h"
#include "framework/docview/View.h"
#include "framework/window/StatusBar.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameworkIds.h"
#include "support/DialogWatcher.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
enum Command : UINT
{
    kForAll = 100,
    kForDocumentAndFrame,
    kForFrame,
    kDisabledByView,
    kForNobody
};

std::vector<std::string> g_log;

struct CWordHint : CUpdateHint
{
    explicit CWordHint(std::string changed) : word(std::move(changed)) {}
    std::string word;
};

class CNoteDocument : public CDocument
{
public:
    void DeleteContents() override { text.Empty(); }
    void Serialize(CArchive& archive) override
    {
        archive.IsStoring() ? archive << text : archive >> text;
        if (text == L"unsavable")
            throw CFileException(ERROR_DISK_FULL, {});
    }

    CString text;

private:
    void OnCommand() { g_log.push_back("document"); }
    DECLARE_MESSAGE_MAP()
};

class CNoteView : public CView
{
    void OnDraw(CDC&) override {}
    void OnUpdate(CView*, const CUpdateHint& hint) override
    {
        const auto* wordHint = dynamic_cast<const CWordHint*>(&hint);
        g_log.push_back(wordHint ? wordHint->word : "everything");
    }
    void OnAnyCommand() { g_log.push_back("view"); }
    void OnUpdateChecked(CCmdUI& ui) { ui.SetCheck(); }
    void OnUpdateDisabled(CCmdUI& ui) { ui.Enable(false); }
    DECLARE_MESSAGE_MAP()
};

class CNoteFrame : public CFrameWnd
{
public:
    CStatusBar statusBar;

private:
    int OnCreate(CREATESTRUCTW& create) override
    {
        if (CFrameWnd::OnCreate(create) == -1 || !statusBar.Create(this))
            return -1;
        statusBar.SetIndicators(std::array{ID_SEPARATOR});
        return 0;
    }
    void OnDestroy() override { g_log.push_back(GetActiveDocument() ? "frame ends first" : "document is gone"); }
    void OnAnyCommand() { g_log.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoteDocument, CDocument)
    ON_COMMAND_RANGE(kForAll, kForDocumentAndFrame, OnCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNoteView, CView)
    ON_COMMAND(kForAll, OnAnyCommand)
    ON_UPDATE_COMMAND_UI(kForAll, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(kDisabledByView, OnUpdateDisabled)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNoteFrame, CFrameWnd)
    ON_COMMAND_RANGE(kForAll, kDisabledByView, OnAnyCommand)
END_MESSAGE_MAP()

class DocViewTest : public testing::Test
{
protected:
    ~DocViewTest() override
    {
        opened.reset();
        g_log.clear();
    }

    CTempFolder folder;
    CDialogWatcher dialogs;
    CDocTemplate notes{0, CDocTemplate::FactoriesOf<CNoteDocument, CNoteFrame, CNoteView>()};
    std::optional<CFramedDocument> opened = notes.OpenDocumentFile();
    CNoteDocument& document = static_cast<CNoteDocument&>(*opened.value().document);
    CNoteFrame& frame = static_cast<CNoteFrame&>(*opened->frame);
    CView& view = *frame.GetActiveView();
};
} // namespace

TEST_F(DocViewTest, ACommandGoesToViewDocumentAndFrameInThatOrderUnlessItIsDisabled)
{
    g_log.clear();
    for (const UINT command : {kForAll, kForDocumentAndFrame, kForFrame, kDisabledByView, kForNobody})
        frame.SendMessage(WM_COMMAND, command);
    EXPECT_THAT(g_log, ElementsAre("view", "document", "frame"));

    g_log.clear();
    view.SendMessage(WM_COMMAND, kForDocumentAndFrame);
    view.SendMessage(WM_COMMAND, kForFrame);
    EXPECT_THAT(g_log, ElementsAre("document"));
}

TEST_F(DocViewTest, AMenuShowsTheStateOfItsCommands)
{
    const HMENU menu = CreatePopupMenu();
    for (const UINT command : {kForAll, kForFrame, kDisabledByView, kForNobody})
        AppendMenuW(menu, MF_STRING, command, L"item");
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu));
    std::vector<UINT> states;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
        states.push_back(GetMenuState(menu, position, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED));
    DestroyMenu(menu);
    EXPECT_THAT(states, ElementsAre(MF_CHECKED, MF_ENABLED, MF_GRAYED, MF_GRAYED));
}

TEST_F(DocViewTest, ViewsHearOfChangesExceptTheirOwnAndTheFrameEndsBeforeTheDocument)
{
    document.UpdateAllViews(nullptr, CWordHint("first"));
    document.UpdateAllViews(&view, CWordHint("own"));
    opened.reset();
    EXPECT_THAT(g_log, ElementsAre("everything", "first", "frame ends first"));
}

TEST_F(DocViewTest, TheViewTakesWhatTheBarsLeaveAndPromptsReachTheStatusBar)
{
    frame.RecalcLayout();
    EXPECT_EQ(view.GetRectInParent().bottom, frame.statusBar.GetRectInParent().top);
    EXPECT_LT(view.GetRectInParent().bottom, frame.GetClientRect().bottom);
    frame.ShowControlBar(frame.statusBar, false);
    EXPECT_EQ(view.GetRectInParent(), frame.GetClientRect());

    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(AFX_IDS_UNTITLED, MF_HILITE));
    EXPECT_EQ(frame.statusBar.GetPaneText(0), L"Untitled");
}

TEST_F(DocViewTest, AFailedSaveIsReportedAndKeepsTheOldFileAndTheChanges)
{
    const CString path = folder.PathOf(L"note.bin");
    document.text = L"한글";
    ASSERT_TRUE(document.DoSave(path));
    EXPECT_EQ(document.GetTitle(), L"note.bin");

    document.text = L"unsavable";
    document.SetModifiedFlag();
    dialogs.Answer(IDOK);
    frame.SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_TRUE(document.IsModified());
    EXPECT_THAT(folder.List(), ElementsAre(L"note.bin"));
    EXPECT_EQ(static_cast<CNoteDocument&>(*notes.OpenDocumentFile(path).value().document).text, L"한글");
}

TEST_F(DocViewTest, AMissingFileLeavesTheDocumentAndADamagedOneEmptiesIt)
{
    document.text = L"kept";
    dialogs.Answer(IDOK);
    EXPECT_FALSE(document.OnOpenDocument(folder.PathOf(L"missing")));
    EXPECT_EQ(document.text, L"kept");
    dialogs.Answer(IDOK);
    EXPECT_FALSE(document.OnOpenDocument(folder.Write(L"cut", "\x09xy")));
    EXPECT_EQ(document.text, L"");
    EXPECT_TRUE(dialogs.GetSeen().at(1).text.Contains(L"cut"));
}

TEST_F(DocViewTest, TheSavePromptSavesDiscardsOrCancels)
{
    const CString path = folder.Write(L"note.bin", "");
    document.SetPathName(path);
    EXPECT_TRUE(document.SaveModified());
    document.SetModifiedFlag();
    for (const auto& [answer, goesOn, saved] :
         {std::tuple(IDCANCEL, false, false), {IDNO, true, false}, {IDYES, true, true}})
    {
        dialogs.Answer(answer);
        EXPECT_EQ(document.SaveModified(), goesOn) << answer;
        EXPECT_EQ(!folder.Read(L"note.bin").empty(), saved) << answer;
    }
    EXPECT_TRUE(dialogs.GetSeen().at(0).text.Contains(L"note.bin"));

    // Without a file, Yes leads to the Save dialog, which can be cancelled too.
    document.OnNewDocument();
    document.SetModifiedFlag();
    dialogs.Answer(IDYES);
    dialogs.Answer(IDCANCEL);
    EXPECT_FALSE(document.SaveModified());
}

TEST_F(DocViewTest, ADirectPrintJobGetsTheDefaultPrinterAndAllPages)
{
    CPrintInfo job;
    job.direct = true;
    job.SetPageLimits(1, 7);
    ASSERT_TRUE(view.OnPreparePrinting(job));
    EXPECT_TRUE(job.printer.IsPrinting());
    EXPECT_EQ(job.printer.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(job.GetToPage(), 7);
    job.SetPageRange(0, 99);
    EXPECT_EQ(std::pair(job.GetFromPage(), job.GetToPage()), std::pair(1, 7));
}
