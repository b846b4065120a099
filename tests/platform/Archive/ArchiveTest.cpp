#include "platform/Archive/Archive.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

// Its own scope: the test program compiles this file together with others.
namespace archive_test_file {

namespace {

namespace fs = std::filesystem;

bool runTool(const std::string& command) {
    int status = std::system(("( " + command + " ) >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool contains(const std::vector<platform::Archive::RefusedEntry>& refused, const std::string& name) {
    return std::any_of(refused.begin(), refused.end(), [&](const auto& r) { return r.name == name; });
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ambrel_test::freshDir("archive-" + std::string(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        src = dir / "src";
        writeFile(src / "a.txt", "alpha\n");
        writeFile(src / "sub" / "b.txt", "beta\n");
        std::string binary;
        for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>(i * 7));
        writeFile(src / "sub" / "deeper" / "c.bin", binary);
        fs::create_symlink("sub/b.txt", src / "link");
    }

    void expectSourceTree(const fs::path& out) {
        EXPECT_EQ(readFile(out / "a.txt"), "alpha\n");
        EXPECT_EQ(readFile(out / "sub" / "b.txt"), "beta\n");
        EXPECT_EQ(readFile(out / "sub" / "deeper" / "c.bin"), readFile(src / "sub" / "deeper" / "c.bin"));
        ASSERT_TRUE(fs::is_symlink(out / "link"));
        EXPECT_EQ(fs::read_symlink(out / "link"), "sub/b.txt");
    }

    fs::path dir, src;
};

TEST_F(ArchiveTest, ZipAndTarMadeByToolsListAndExtract) {
    ASSERT_TRUE(runTool("command -v zip") && runTool("command -v tar")) << "zip or tar is missing: run scripts/install-deps";
    ASSERT_TRUE(runTool("cd " + src.string() + " && zip -qry ../good.zip ."));
    ASSERT_TRUE(runTool("tar -czf " + (dir / "good.tar.gz").string() + " -C " + src.string() + " ."));
    ASSERT_TRUE(runTool("tar -cf " + (dir / "good.tar").string() + " -C " + src.string() + " ."));
    for (const char* name : {"good.zip", "good.tar.gz", "good.tar"}) {
        auto listing = platform::Archive::list(dir / name);
        ASSERT_TRUE(listing.ok) << name << ": " << listing.error;
        auto entry = std::find_if(listing.entries.begin(), listing.entries.end(),
                                  [](const platform::Archive::Entry& e) { return e.name.find("c.bin") != std::string::npos; });
        ASSERT_NE(entry, listing.entries.end()) << name;
        EXPECT_EQ(entry->size, 70000);
        auto link = std::find_if(listing.entries.begin(), listing.entries.end(),
                                 [](const platform::Archive::Entry& e) { return e.isSymlink; });
        ASSERT_NE(link, listing.entries.end()) << name;
        EXPECT_EQ(link->linkTarget, "sub/b.txt");

        fs::path out = dir / (std::string("out-") + name);
        auto result = platform::Archive::extract(dir / name, out);
        EXPECT_TRUE(result.ok) << name << ": " << result.error;
        EXPECT_TRUE(result.refused.empty()) << name << ": " << result.refused.front().name;
        EXPECT_FALSE(result.extracted.empty());
        expectSourceTree(out);
    }
}

TEST_F(ArchiveTest, UnsafeEntriesAreRefusedAndReported) {
    ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "/usr/bin/python3 is missing: run scripts/install-deps";
    writeFile(dir / "make.py", R"(
import io, sys, tarfile, zipfile
base = sys.argv[1]
with zipfile.ZipFile(base + "/bad.zip", "w") as z:
    z.writestr("good.txt", "fine")
    z.writestr("../evil-zip.txt", "escaped")
    z.writestr(zipfile.ZipInfo("/tmp/" + sys.argv[2] + "-abs.txt"), "absolute")
    z.writestr("ok/../../evil-zip2.txt", "escaped")
    z.writestr("dir/./nested.txt", "nested")
    z.writestr("gr\u00fc\u00dfe/\u20ac.txt", "utf-8 name")
def add(t, name, kind=tarfile.REGTYPE, data=b"", link=""):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.linkname = link
    info.size = len(data) if kind == tarfile.REGTYPE else 0
    t.addfile(info, io.BytesIO(data) if kind == tarfile.REGTYPE else None)
with tarfile.open(base + "/bad.tar.gz", "w:gz") as t:
    add(t, "good.txt", data=b"fine")
    add(t, "../evil-tar.txt", data=b"escaped")
    add(t, "up", tarfile.SYMTYPE, link="../..")
    add(t, "up/evil-through-link.txt", data=b"escaped")
    add(t, "etc", tarfile.SYMTYPE, link="/etc")
    add(t, "inside", tarfile.SYMTYPE, link="sub/../good.txt")
    add(t, "sub", tarfile.DIRTYPE)
    add(t, "hard", tarfile.LNKTYPE, link="good.txt")
    add(t, "device", tarfile.CHRTYPE)
    add(t, "disk", tarfile.BLKTYPE)
    add(t, "pipe", tarfile.FIFOTYPE)
    add(t, "sub/../../fifo-outside", tarfile.FIFOTYPE)
    add(t, "intodir", tarfile.SYMTYPE, link="sub")
    add(t, "intodir/x.txt", data=b"through an inside link")
)");
    std::string tag = "ambrel-" + std::to_string(::getpid());
    ASSERT_TRUE(runTool("/usr/bin/python3 " + (dir / "make.py").string() + " " + dir.string() + " " + tag));

    fs::path out = dir / "deep" / "out";
    auto zip = platform::Archive::extract(dir / "bad.zip", out);
    EXPECT_TRUE(zip.ok) << zip.error;
    const std::string utf8Name = "gr\xC3\xBC\xC3\x9F" "e/\xE2\x82\xAC.txt";
    EXPECT_EQ(zip.extracted, (std::vector<std::string>{"good.txt", "dir/./nested.txt", utf8Name}));
    EXPECT_EQ(readFile(out / utf8Name), "utf-8 name"); // names stay UTF-8 whatever the locale
    EXPECT_EQ(zip.refused.size(), 3u);
    EXPECT_TRUE(contains(zip.refused, "../evil-zip.txt"));
    EXPECT_TRUE(contains(zip.refused, "ok/../../evil-zip2.txt"));
    EXPECT_EQ(readFile(out / "dir" / "nested.txt"), "nested");
    EXPECT_FALSE(fs::exists(fs::path("/tmp") / (tag + "-abs.txt")));

    auto tar = platform::Archive::extract(dir / "bad.tar.gz", out);
    using R = platform::Archive::Refusal;
    const std::vector<platform::Archive::RefusedEntry> expected = {
        {"../evil-tar.txt", R::Outside}, {"up", R::Outside},          {"etc", R::Outside},
        {"hard", R::HardLink},           {"device", R::Device},       {"disk", R::Device},
        {"pipe", R::Fifo},               {"sub/../../fifo-outside", R::Outside},
        {"intodir/x.txt", R::NotWritten},
    };
    EXPECT_EQ(tar.refused, expected);
    EXPECT_FALSE(fs::exists(out / "pipe"));
    EXPECT_TRUE(contains(tar.extracted, "inside"));
    EXPECT_TRUE(contains(tar.extracted, "intodir"));
    EXPECT_EQ(readFile(out / "inside"), "fine");
    // "up" was refused, so its name became a plain folder inside the destination.
    EXPECT_TRUE(contains(tar.extracted, "up/evil-through-link.txt"));
    EXPECT_TRUE(fs::is_regular_file(out / "up" / "evil-through-link.txt"));
    EXPECT_FALSE(fs::exists(out / "sub" / "x.txt")); // never written through a link

    // Nothing landed outside the destination.
    for (const char* name : {"evil-zip.txt", "evil-zip2.txt", "evil-tar.txt", "evil-through-link.txt"}) {
        EXPECT_FALSE(fs::exists(dir / name)) << name;
        EXPECT_FALSE(fs::exists(dir / "deep" / name)) << name;
    }
    EXPECT_FALSE(tar.error.empty()); // the write through the inside link failed and is named
}

// A link whose target climbs through another link of the archive ("y" is
// the folder itself, so "y/../../z" counted as text seems to stay inside).
TEST_F(ArchiveTest, LinksCannotClimbOutThroughOtherLinks) {
    ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "/usr/bin/python3 is missing: run scripts/install-deps";
    writeFile(dir / "make.py", R"(
import sys, tarfile
with tarfile.open(sys.argv[1], "w") as t:
    for name, kind, link in (("x", tarfile.DIRTYPE, ""), ("x/y", tarfile.SYMTYPE, "."),
                             ("x/a", tarfile.SYMTYPE, "y/../../z"),
                             ("x/b", tarfile.SYMTYPE, "./y//../../y/..")):
        info = tarfile.TarInfo(name)
        info.type = kind
        info.linkname = link
        t.addfile(info)
)");
    ASSERT_TRUE(runTool("/usr/bin/python3 " + (dir / "make.py").string() + " " + (dir / "links.tar").string()));
    fs::path out = dir / "out";
    writeFile(dir / "z", "outside"); // what x/a would reach (links to nothing are not resolved)
    auto result = platform::Archive::extract(dir / "links.tar", out);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(fs::read_symlink(out / "x" / "a"), "../z");
    EXPECT_EQ(fs::read_symlink(out / "x" / "b"), "..");

    // Every path under the destination resolves inside it.
    fs::path root = fs::canonical(out);
    int links = 0;
    for (const auto& item : fs::recursive_directory_iterator(out)) {
        if (item.is_symlink()) ++links;
        fs::path resolved = fs::weakly_canonical(item.path());
        auto rel = resolved.lexically_relative(root);
        EXPECT_TRUE(!rel.empty() && *rel.begin() != "..") << item.path() << " leads to " << resolved;
    }
    EXPECT_EQ(links, 3);
}

TEST_F(ArchiveTest, ErrorsLimitsAndCancelling) {
    ASSERT_TRUE(runTool("command -v tar")) << "tar is missing: run scripts/install-deps";
    writeFile(dir / "not-an-archive.zip", "just text, not an archive at all");
    auto bad = platform::Archive::extract(dir / "not-an-archive.zip", dir / "o1");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.empty());
    EXPECT_FALSE(platform::Archive::list(dir / "missing.tar").ok);
    EXPECT_FALSE(platform::Archive::extract(dir / "missing.tar", dir / "o2").ok);

    ASSERT_TRUE(runTool("tar -czf " + (dir / "t.tgz").string() + " -C " + src.string() + " ."));
    platform::Archive::ExtractOptions limited;
    limited.limits.maxTotalBytes = 1000; // c.bin alone is 70,000 bytes
    auto big = platform::Archive::extract(dir / "t.tgz", dir / "o3", limited);
    EXPECT_FALSE(big.ok);
    EXPECT_TRUE(big.limitExceeded);
    EXPECT_NE(big.error.find("allowed size"), std::string::npos) << big.error;
    // What was written before the limit was reached is gone again.
    EXPECT_TRUE(fs::is_empty(dir / "o3"));
    EXPECT_TRUE(big.extracted.empty());

    platform::Archive::ExtractOptions cancel;
    int calls = 0;
    cancel.shouldContinue = [&](const std::string&) { return ++calls < 2; };
    auto stopped = platform::Archive::extract(dir / "t.tgz", dir / "o4", cancel);
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(calls, 2);
    EXPECT_LE(stopped.extracted.size(), 1u);

    // Existing files are kept when overwriting is off, and replaced otherwise.
    writeFile(dir / "o5" / "a.txt", "mine");
    platform::Archive::ExtractOptions keep;
    keep.overwrite = false;
    auto kept = platform::Archive::extract(dir / "t.tgz", dir / "o5", keep);
    EXPECT_TRUE(contains(kept.refused, "./a.txt"));
    EXPECT_EQ(readFile(dir / "o5" / "a.txt"), "mine");
    auto replaced = platform::Archive::extract(dir / "t.tgz", dir / "o5");
    EXPECT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(readFile(dir / "o5" / "a.txt"), "alpha\n");
}

} // namespace

}  // namespace archive_test_file
