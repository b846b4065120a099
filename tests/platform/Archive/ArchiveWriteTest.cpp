#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Archive/Archive.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace archive_write_test_file {

namespace {

namespace fs = std::filesystem;

int runTool(const std::string& command) {
    int status = std::system(("( " + command + " ) >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ArchiveWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ambrel_test::freshDir("archive-write-" +
                                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        doc = dir / "x" / "y" / "Doc";
        writeFile(doc / "a.txt", "alpha\n");
        writeFile(doc / "-rf", "a name that starts like a switch\n");
        writeFile(doc / "sub" / "b é.txt", std::string(100000, 'b'));
        fs::create_symlink("a.txt", doc / "link");
        ::mkfifo((doc / "pipe").c_str(), 0600);
    }
    fs::path dir, doc;
};

// What we pack, the zip tool unpacks to the same tree, named from the
// source's own name on, links kept as links and special files left out.
TEST_F(ArchiveWriteTest, ZipToolUnpacksWhatWasPacked) {
    const fs::path zip = dir / "Doc.zip";
    auto r = platform::Archive::createZip(doc, zip);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"Doc/pipe"}));
    ASSERT_EQ(runTool("cd '" + dir.string() + "' && /usr/bin/unzip -q Doc.zip -d out"), 0);
    EXPECT_EQ(readFile(dir / "out" / "Doc" / "a.txt"), "alpha\n");
    EXPECT_EQ(readFile(dir / "out" / "Doc" / "-rf"), "a name that starts like a switch\n");
    EXPECT_EQ(readFile(dir / "out" / "Doc" / "sub" / "b é.txt"), std::string(100000, 'b'));
    EXPECT_TRUE(fs::is_symlink(dir / "out" / "Doc" / "link"));
    EXPECT_FALSE(fs::exists(dir / "out" / "Doc" / "pipe"));

    auto one = platform::Archive::readEntry(zip, "Doc/sub/b é.txt");
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.bytes.size(), 100000u);
    EXPECT_FALSE(platform::Archive::readEntry(zip, "Doc/sub/b é.txt", 1000).ok);
    EXPECT_FALSE(platform::Archive::readEntry(zip, "Doc/link").ok);  // a link is never read through
    EXPECT_FALSE(platform::Archive::readEntry(zip, "Doc/missing").ok);
    EXPECT_FALSE(platform::Archive::readEntry(zip, "Doc/sub").ok);
}

TEST_F(ArchiveWriteTest, PacksASingleFileAndReadsToolArchives) {
    auto r = platform::Archive::createZip(doc / "a.txt", dir / "one.zip");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.added, (std::vector<std::string>{"a.txt"}));
    ASSERT_EQ(runTool("cd '" + doc.string() + "' && /usr/bin/zip -q -r '" + (dir / "tool.zip").string() + "' sub"), 0);
    ASSERT_EQ(runTool("cd '" + doc.string() + "' && tar czf '" + (dir / "tool.tgz").string() + "' sub a.txt"), 0);
    EXPECT_EQ(platform::Archive::readEntry(dir / "tool.zip", "sub/b é.txt").bytes.size(), 100000u);
    EXPECT_EQ(platform::Archive::readEntry(dir / "tool.tgz", "a.txt").bytes, std::vector<uint8_t>({'a', 'l', 'p', 'h', 'a', '\n'}));
}

TEST_F(ArchiveWriteTest, FailuresLeaveTheDestinationAsItWas) {
    writeFile(dir / "old.zip", "earlier contents");
    auto missing = platform::Archive::createZip(dir / "nothing-here", dir / "old.zip");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(readFile(dir / "old.zip"), "earlier contents");
    auto nowhere = platform::Archive::createZip(doc, dir / "no" / "such" / "folder.zip");
    EXPECT_FALSE(nowhere.ok);
    EXPECT_FALSE(nowhere.error.empty());
    // An archive written into the folder it packs does not pack itself.
    auto inside = platform::Archive::createZip(doc, doc / "self.zip");
    ASSERT_TRUE(inside.ok) << inside.error;
    for (const auto& name : inside.added) EXPECT_EQ(name.find("self"), std::string::npos) << name;
    EXPECT_EQ(platform::Archive::list(doc / "self.zip").entries.size(), inside.added.size());
}

}  // namespace

}  // namespace archive_write_test_file
