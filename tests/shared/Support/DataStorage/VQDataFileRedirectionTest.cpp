// Name redirection in binary data files: chains of text entries, loops, and
// entries added after names were resolved.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "QXBinTestSupport.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;

namespace {

class Redirection : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    VQDataFileBinary::Ptr newFile(const std::string& name) {
        return std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openNewFileWithName(path(name)));
    }
    std::shared_ptr<VQDataFile> reopen(const std::string& name) { return VQDataFile::openFileName(path(name)); }
    static size_t messagesSaying(const std::string& text) {
        size_t n = 0;
        for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            if (e.shortDescription() == text) ++n;
        return n;
    }
    std::filesystem::path dir;
};

std::string link(int i) { return "n" + std::to_string(i); }

TEST_F(Redirection, EveryNameOfALongChainResolvesReadingEachTextOnce) {
    // n0 names n1, n1 names n2, ..., n9999 names the array "end". Each name
    // once walked its whole chain again: 50 million texts read, two minutes.
    const int count = 10000;
    {
        auto f = newFile("chain.qxbin");
        ASSERT_TRUE(f);
        const double v = 4.0;
        ASSERT_TRUE(f->writeRawArray(&v, VQBinaryFormat::Double, 1, 1, 1, "end"));
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(f->writeString(i + 1 < count ? link(i + 1) : "end", link(i)));
        f->closeFile();
    }
    // From the end of the chain to its start, and the other way round in a
    // second copy: either order reads each text once.
    for (bool fromTheEnd : {true, false}) {
        auto f = reopen("chain.qxbin");
        ASSERT_TRUE(f);
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < count; ++k) {
            const int i = fromTheEnd ? count - 1 - k : k;
            ASSERT_EQ(f->resolveNameAllowingRedirection(link(i)), "end") << link(i);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(f->redirectionReadsForTesting(), uint64_t(count));
        EXPECT_LT(seconds, 10.0);
        // Asked again, nothing is read.
        EXPECT_EQ(f->resolveNameAllowingRedirection(link(0)), "end");
        EXPECT_EQ(f->redirectionReadsForTesting(), uint64_t(count));
        EXPECT_EQ(f->resolveNameAllowingRedirection("end"), "end");
        EXPECT_EQ(f->resolveNameAllowingRedirection("absent"), "absent");
    }
    EXPECT_EQ(messagesSaying("Circular reference inside datafile."), 0u);
}

TEST_F(Redirection, LoopsGiveNoneEveryTime) {
    // A names B, B names C, C names B; and a chain of 1,000 names leading
    // into a loop of three.
    {
        auto f = newFile("loops.qxbin");
        ASSERT_TRUE(f);
        f->writeString("B", "A");
        f->writeString("C", "B");
        f->writeString("B", "C");
        f->writeString("self", "self");
        for (int i = 0; i < 1000; ++i) f->writeString(link(i + 1), link(i));
        f->writeString("n998", "n1000");
        f->closeFile();
    }
    auto f = reopen("loops.qxbin");
    ASSERT_TRUE(f);
    for (const char* name : {"A", "B", "C", "self", "A"}) {
        EXPECT_EQ(f->resolveName(name), std::nullopt) << name;
        EXPECT_EQ(f->resolveNameAllowingRedirection(name), "") << name;
    }
    EXPECT_EQ(messagesSaying("Circular reference inside datafile."), 10u);
    for (int i = 0; i <= 1000; ++i) ASSERT_EQ(f->resolveName(link(i)), std::nullopt) << link(i);
    EXPECT_EQ(messagesSaying("Circular reference inside datafile."), 1011u);
    EXPECT_EQ(f->redirectionReadsForTesting(), 3u + 1u + 1001u);
}

TEST_F(Redirection, EntriesAddedLaterChangeWhereNamesLead) {
    auto f = newFile("growing.qxbin");
    ASSERT_TRUE(f);
    f->writeString("b", "a");
    EXPECT_EQ(f->resolveNameAllowingRedirection("a"), "b");  // b need not exist
    f->writeString("c", "b");
    const double v = 1.0;
    f->writeRawArray(&v, VQBinaryFormat::Double, 1, 1, 1, "c");
    EXPECT_EQ(f->resolveNameAllowingRedirection("a"), "c");
    EXPECT_EQ(f->resolveNameAllowingRedirection("b"), "c");

    f->writeString("y", "x");
    EXPECT_EQ(f->resolveName("x"), std::optional<std::string>("y"));
    f->writeString("x", "y");  // closes a loop
    EXPECT_EQ(f->resolveName("x"), std::nullopt);
    EXPECT_EQ(f->resolveName("y"), std::nullopt);
    EXPECT_EQ(messagesSaying("Circular reference inside datafile."), 2u);
    EXPECT_EQ(f->resolveNameAllowingRedirection("a"), "c");
}

}  // namespace
