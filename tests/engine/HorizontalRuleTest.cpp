#include "EngineFixture.h"
#include "resources/ids/CommandIds.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace
{
constexpr auto kStepLimit = std::chrono::seconds(30);

// Ends the process with a failure when a step takes longer than the limit, so that a hang fails the test run.
class CStepWatchdog
{
public:
    explicit CStepWatchdog(const char* what)
        : m_thread([this, what] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, kStepLimit, [this] { return m_finished; }))
              {
                  std::fprintf(stderr, "FAILED: %s did not end\n", what);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~CStepWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};
} // namespace

using HorizontalRuleTest = CHostedEngineTest;

// The rule is wider than any line, so it stands alone on its line; a paragraph end typed behind it splits the line
// while it is being broken.
TEST_F(HorizontalRuleTest, EnterBehindARuleEndsItsParagraph)
{
    editor.Type(L"a");
    editor.Command(ID_INSERT_HORIZONTAL_LINE);
    editor.Type(L" paragraph words");
    Place(1, 1);
    {
        const CStepWatchdog watchdog("Enter behind a horizontal line");
        editor.Type(L"\n");
    }
    EXPECT_EQ(Marked(), CString(L"a") + kHorizontalRuleCode + L"\n| paragraph words\n");
    EXPECT_EQ(Line(1).GetCellCount(), 2);
}
