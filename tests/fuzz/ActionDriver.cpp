#include "ActionDriver.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"

#include <cstdio>

namespace
{
constexpr uint64_t kActionsPerRound = 250;
// A round's history keeps this many steps, in place of a document's few dozen, so that undoing all of it can reach the
// start; a round of actions stays below it.
constexpr int kMostUndoSteps = 10000;
constexpr int kEdge = 4;

// Of a hundred actions, those below each bound are typing, keys, control keys and the mouse; the rest are commands.
constexpr size_t kTypingBelow = 30;
constexpr size_t kKeysBelow = 55;
constexpr size_t kControlKeysBelow = 62;
constexpr size_t kMouseBelow = 80;

constexpr std::wstring_view kStartPage = L"<h1>제목 Title</h1><p>First <b>bold</b> and <i>italic</i> words.</p>"
                                         L"<ul><li>one</li><li>둘</li></ul><ol><li>first</li><li>second</li></ol>"
                                         L"<table border=1><tr><td>a</td><td>나</td></tr><tr><td>c</td><td>d</td></tr>"
                                         L"</table><p>Last paragraph, 마지막 문단.</p>";

constexpr std::wstring_view kTypedPieces[] = {
    L"a", L"b", L"word ", L"한", L"글", L"가나다", L" ", L"\n", L"\t", L".", L"1", L"Hello, 세계", L"x\ny",
};

constexpr UINT kKeys[] = {
    VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,   VK_HOME, VK_END,    VK_PRIOR,
    VK_NEXT, VK_BACK,  VK_DELETE, VK_RETURN, VK_TAB,  VK_ESCAPE, VK_INSERT,
};

// Control keys that change the document or the selection without asking anything.
constexpr UINT kControlKeys[] = {'A', 'C', 'X', 'V', 'Z', 'Y', 'B', 'I', 'U', VK_HOME, VK_END, VK_LEFT, VK_RIGHT};

// Commands that need no answer: editing, formats, paragraphs, lists, objects, tables and views.
constexpr UINT kCommands[] = {
    ID_EDIT_COPY,
    ID_EDIT_CUT,
    ID_EDIT_PASTE,
    ID_EDIT_SELECT_ALL,
    ID_EDIT_UNDO,
    ID_EDIT_REDO,
    ID_EDIT_DELETE,
    ID_VIEW_WEB_LAYOUT,
    ID_VIEW_PRINT_LAYOUT,
    ID_VIEW_ALL_MARKS,
    ID_ZOOM_PAGE_WIDTH,
    ID_ZOOM_WHOLE_PAGE,
    ID_ZOOM_50,
    ID_ZOOM_200,
    ID_ZOOM_IN,
    ID_ZOOM_OUT,
    ID_GO_FIRST_PAGE,
    ID_GO_NEXT_PAGE,
    ID_GO_LAST_PAGE,
    ID_GO_BACK,
    ID_INSERT_TEXT_BOX,
    ID_INSERT_HORIZONTAL_LINE,
    ID_INSERT_PAGE_BREAK,
    ID_INSERT_COLUMN_BREAK,
    ID_INSERT_FOOTNOTE,
    ID_INSERT_ENDNOTE,
    ID_FORMAT_PLAIN,
    ID_FORMAT_BOLD,
    ID_FORMAT_ITALIC,
    ID_FORMAT_UNDERLINE,
    ID_CASE_UPPER,
    ID_CASE_LOWER,
    ID_CASE_TOGGLE,
    ID_FORMAT_INCREASE_INDENT,
    ID_FORMAT_DECREASE_INDENT,
    ID_LINE_SPACING_50,
    ID_LINE_SPACING_200,
    ID_ALIGN_LEFT,
    ID_ALIGN_RIGHT,
    ID_ALIGN_CENTER,
    ID_ALIGN_JUSTIFY,
    ID_VERTICAL_ALIGN_CENTER,
    ID_BULLET_TOGGLE,
    ID_NUMBERING_TOGGLE,
    ID_OBJECT_BRING_FORWARD,
    ID_OBJECT_SEND_BACKWARD,
    ID_OBJECT_BRING_TO_FRONT,
    ID_OBJECT_SEND_TO_BACK,
    ID_OBJECT_GROUP,
    ID_OBJECT_UNGROUP,
    ID_WRAP_TOP_AND_BOTTOM,
    ID_WRAP_IN_FRONT_OF_TEXT,
    ID_WRAP_BEHIND_TEXT,
    ID_WRAP_SQUARE,
    ID_OBJECT_FLIP,
    ID_OBJECT_MIRROR,
    ID_DRAW_SELECT_OBJECTS,
    ID_DRAW_LINE,
    ID_DRAW_RECTANGLE,
    ID_DRAW_ROUND_RECTANGLE,
    ID_DRAW_ELLIPSE,
    ID_DRAW_POLYLINE,
    ID_DRAW_POLYGON,
    ID_TABLE_SPLIT,
    ID_TABLE_MERGE,
    ID_TABLE_TO_TEXT,
    ID_TABLE_DIAGONAL_DOWN,
    ID_TABLE_DIAGONAL_NONE,
    ID_TABLE_DISTRIBUTE_COLUMNS,
    ID_TABLE_DISTRIBUTE_ROWS,
    ID_TABLE_SIZE_TO_LARGEST,
    ID_TABLE_SIZE_TO_SMALLEST,
    ID_TABLE_MERGE_CELLS,
    ID_TABLE_HORIZONTAL_SUM,
    ID_TABLE_VERTICAL_AVERAGE,
    ID_TABLE_RECALCULATE,
    ID_TABLE_SELECT_ALL,
    ID_TABLE_SELECT_COLUMN,
    ID_TABLE_SELECT_ROW,
    ID_TABLE_SELECT_CELL,
    ID_TABLE_PEN,
    ID_TABLE_ERASER,
};

class CActionRound
{
public:
    CActionRound(CHostedEditor& editor, uint64_t seed) : m_editor(editor), m_seed(seed) {}

    // Does one action and notes it in the log, which is what a fault report keeps.
    void Act(uint64_t index);
    const std::string& GetLog() const { return m_log; }

private:
    CPoint PickPoint(CFuzzRandom& random) const;
    Modifiers PickModifiers(CFuzzRandom& random) const;
    void Note(uint64_t index, const std::string& action);

    CHostedEditor& m_editor;
    uint64_t m_seed;
    std::string m_log;
};

CPoint CActionRound::PickPoint(CFuzzRandom& random) const
{
    CRect client;
    GetClientRect(m_editor.GetViewWindow(), &client);
    const int width = std::max(1, static_cast<int>(client.Width()) - 2 * kEdge);
    const int height = std::max(1, static_cast<int>(client.Height()) - 2 * kEdge);
    return {kEdge + static_cast<int>(random.Below(width)), kEdge + static_cast<int>(random.Below(height))};
}

Modifiers CActionRound::PickModifiers(CFuzzRandom& random) const
{
    Modifiers modifiers;
    if (random.OneIn(3))
        modifiers |= Modifier::Shift;
    if (random.OneIn(8))
        modifiers |= Modifier::Ctrl;
    return modifiers;
}

void CActionRound::Note(uint64_t index, const std::string& action)
{
    m_log += std::to_string(index) + " " + action + "\n";
}

void CActionRound::Act(uint64_t index)
{
    CFuzzRandom random(MixSeed(m_seed, index, "actions"));
    const CWindow view = m_editor.GetViewWindow();
    const size_t choice = random.Below(100);
    char text[96];
    if (choice < kTypingBelow)
    {
        const std::wstring_view piece = kTypedPieces[random.Below(std::size(kTypedPieces))];
        Note(index, "type " + ToUtf8(piece));
        BeginFuzzCase("actions", m_seed, index, AsBytes(m_log));
        m_editor.Type(piece);
    }
    else if (choice < kKeysBelow)
    {
        const UINT key = kKeys[random.Below(std::size(kKeys))];
        const Modifiers modifiers = PickModifiers(random);
        std::snprintf(text, sizeof text, "key %u modifiers %d", key, static_cast<int>(modifiers.Bits()));
        Note(index, text);
        BeginFuzzCase("actions", m_seed, index, AsBytes(m_log));
        m_editor.Press(key, modifiers);
    }
    else if (choice < kControlKeysBelow)
    {
        const UINT key = kControlKeys[random.Below(std::size(kControlKeys))];
        std::snprintf(text, sizeof text, "key %u with ctrl", key);
        Note(index, text);
        BeginFuzzCase("actions", m_seed, index, AsBytes(m_log));
        m_editor.Press(key, Modifier::Ctrl);
    }
    else if (choice < kMouseBelow)
    {
        const CPoint from = PickPoint(random);
        const CPoint to = PickPoint(random);
        const size_t kind = random.Below(5);
        std::snprintf(text, sizeof text, "mouse %zu at %ld,%ld to %ld,%ld", kind, from.x, from.y, to.x, to.y);
        Note(index, text);
        BeginFuzzCase("actions", m_seed, index, AsBytes(m_log));
        // Each ends with Escape, as a user ends the loop of a tool that waits for more points.
        CMouseScript script(view, kind == 0 || kind == 2 ? PickModifiers(random) : Modifiers());
        switch (kind)
        {
        case 0: script.Press(from).Release(); break;
        case 1: script.Press(from).Release().PressAgain().Release(); break;
        case 2: script.Press(from).MoveTo(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)).MoveTo(to).Release(); break;
        case 3: script.MoveTo(from).Wheel(random.OneIn(2) ? 1 : -2); break;
        default: script.Press(from).MoveTo(to).Key(VK_ESCAPE).Release(); break;
        }
        script.Key(VK_ESCAPE).Run();
    }
    else
    {
        const UINT command = kCommands[random.Below(std::size(kCommands))];
        std::snprintf(text, sizeof text, "command %u", command);
        Note(index, text);
        BeginFuzzCase("actions", m_seed, index, AsBytes(m_log));
        m_editor.Command(command);
    }
    PumpMessages();
    EndFuzzCase();
}

// Undoes every step there is; false when a step could not be replayed.
bool UndoAll(CUndoManager& undo, CTavoWordDoc& document)
{
    for (int steps = 0; undo.CanUndo() && steps < kMostUndoSteps; ++steps)
    {
        if (!undo.Undo(document.GetEngine()))
            return false;
    }
    return !undo.CanUndo();
}

// After the history was emptied: the text where what it holds now begins. Undoes all and redoes all; false when a step
// could not be replayed or redoing did not come back to the text before.
bool FindHistoryStart(CHostedEditor& editor, CUndoManager& undo, CString& start)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    const CString end = editor.GetText();
    if (!UndoAll(undo, editor.GetDocument()))
        return false;
    start = editor.GetText();
    while (undo.CanRedo())
    {
        if (!undo.Redo(engine))
            return false;
    }
    return editor.GetText() == end;
}

void Report(const char* what, uint64_t seed, uint64_t start, const std::string& log, const CString& expected = {},
            const CString& found = {})
{
    std::fprintf(stderr, "INCONSISTENT %s: actions seed=%llu round from case=%llu\n%s", what, seed, start, log.c_str());
    if (expected != found)
        std::fprintf(stderr, "expected: %s\nfound: %s\n", ToUtf8(expected).c_str(), ToUtf8(found).c_str());
    std::fflush(stderr);
}

// One round: the start page, the actions, then the checks.
bool RunRound(const FuzzOptions& options, uint64_t start, uint64_t count, const CTempFolder& folder)
{
    CHostedEditor editor;
    editor.PutHtml(CString(kStartPage));
    CTavoWordDoc& document = editor.GetDocument();
    CUndoManager& undo = document.GetUndoManager();
    undo.ClearUndo();
    undo.SetLimit(kMostUndoSteps);
    CString startText = editor.GetText();

    bool isConsistent = true;
    CActionRound round(editor, options.seed);
    for (uint64_t index = start; index < start + count; ++index)
    {
        const std::uint64_t clears = undo.GetClearCount();
        round.Act(index);
        // A change that the history cannot hold empties it; undoing can then only come back to where that happened,
        // which may lie inside the action.
        if (undo.GetClearCount() == clears)
            continue;
        BeginFuzzCase("actions", options.seed, index, AsBytes(round.GetLog()));
        if (!FindHistoryStart(editor, undo, startText))
        {
            Report("the steps after the history was emptied could not be undone and redone", options.seed, start,
                   round.GetLog());
            isConsistent = false;
        }
        EndFuzzCase();
    }
    editor.Press(VK_ESCAPE);
    editor.Command(ID_DRAW_SELECT_OBJECTS);

    BeginFuzzCase("actions", options.seed, start + count, AsBytes(round.GetLog()));
    const CString endText = editor.GetText();
    const CString saved = folder.PathOf(L"round.tvd");
    if (!document.DoSave(saved, false))
    {
        Report("the document could not be saved", options.seed, start, round.GetLog());
        isConsistent = false;
    }
    else
    {
        const bool isUndone = UndoAll(undo, document);
        if (!isUndone || editor.GetText() != startText)
        {
            Report(isUndone ? "undoing all did not give back the start" : "a step could not be undone", options.seed,
                   start, round.GetLog(), startText, editor.GetText());
            isConsistent = false;
        }
        if (!document.OpenFile(saved) || editor.GetText() != endText)
        {
            Report("the saved document did not open as it was", options.seed, start, round.GetLog(), endText,
                   editor.GetText());
            isConsistent = false;
        }
    }
    EndFuzzCase();
    return isConsistent;
}
} // namespace

int RunActionDriver(const FuzzOptions& options)
{
    StartFuzzWatchdog(options.timeoutMilliseconds, options.faultsFolder);
    const CTempFolder folder;
    const CEditorSandbox sandbox;
    CDialogWatcher dialogs;
    dialogs.AllowUnexpected();
    int broken = 0;
    uint64_t rounds = 0;
    for (uint64_t start = options.start; start < options.start + options.count; start += kActionsPerRound, ++rounds)
    {
        const uint64_t count = std::min(kActionsPerRound, options.start + options.count - start);
        if (!RunRound(options, start, count, folder))
            ++broken;
    }
    std::printf("actions: %llu actions in %llu rounds, %d inconsistent, no fault\n", options.count, rounds, broken);
    return broken == 0 ? 0 : 1;
}
