// Small inputs that once broke a reader, and the driver's own promises.

#include "Layouts.h"
#include "Mutator.h"

#include <gtest/gtest.h>

TEST(FuzzDriverTest, ACaseIsGivenByItsSeedAndIndexAlone)
{
    const auto mutate = [](uint64_t seed, uint64_t index) {
        CFuzzRandom random(MixSeed(seed, index, "html"));
        ByteVector bytes(AsBytes("<p>one</p><p>two</p>").begin(), AsBytes("<p>one</p><p>two</p>").end());
        CByteMutator(random).Mutate(bytes, 1000);
        return bytes;
    };
    EXPECT_EQ(mutate(7, 3), mutate(7, 3));
    int differing = 0;
    for (uint64_t index = 0; index < 20; ++index)
        differing += mutate(7, index) != mutate(8, index);
    EXPECT_GE(differing, 15);
}

TEST(FuzzDriverTest, AContainerIsBuiltAgainAroundAChangedPart)
{
    const ByteVector plain(AsBytes("the first stream's bytes").begin(), AsBytes("the first stream's bytes").end());
    const ByteVector file = WriteCompoundFile({{L"One", plain}, {L"Sub/Two", DeflateWhole(plain, -15)}});
    const std::unique_ptr<CSeedLayout> compound = MakeSeedLayout(SeedContainer::Compound, file);
    ASSERT_TRUE(compound);
    ASSERT_EQ(compound->GetPartCount(), 2u);
    EXPECT_TRUE(std::ranges::equal(compound->GetPart(0), plain));
    EXPECT_TRUE(std::ranges::equal(compound->GetPart(1), plain)) << "a deflated stream is mutated inflated";

    const ByteVector changed(AsBytes("changed").begin(), AsBytes("changed").end());
    const std::unique_ptr<CSeedLayout> rebuilt = MakeSeedLayout(SeedContainer::Compound, compound->Rebuild(1, changed));
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(std::ranges::equal(rebuilt->GetPart(1), changed));
    EXPECT_TRUE(std::ranges::equal(rebuilt->GetPart(0), plain));
}
