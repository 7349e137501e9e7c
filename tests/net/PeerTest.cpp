#include "net/Peer.h"

#include <gtest/gtest.h>

TEST(PeerTest, Starts)
{
    CPeer peer("echo.py", {"a b"});
    EXPECT_EQ(peer.GetPort(), 4242);
    const auto lines = peer.ReadLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "args a b");
}
