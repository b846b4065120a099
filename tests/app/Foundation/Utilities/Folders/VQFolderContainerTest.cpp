/*
 * Checks reading a folder, a zip and a tar archive through one interface, and packing and
 * unpacking whole zips. The factory picks the container by path and gives null where none fits;
 * callers then list the content, read data or ask for a path on disk. An archive unpacks an entry
 * when its path is asked for, into a temporary folder that goes with the container. Errors are
 * looked up in the shared message center, which is reset before each test. Python, tar and unzip
 * must be installed for the tests that call them.
 */
#include "app/Foundation/Utilities/Folders/VQFolderContainer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Foundation/Utilities/Folders/VQZipArchive.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

int runTool(const std::string& command) {
    // The parentheses make the redirection cover the whole command, including chains with &&.
    // std::system gives a wait status, not an exit code: on the usual platforms exit code 1
    // arrives as 256. A command ended by a signal gives -1, so it never passes for success.
    int status = std::system(("( " + command + " ) >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The "(none)" text keeps missing data apart from an empty file in a failed comparison.
std::string text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

bool hasMessage(const std::string& text) {
    // The whole text must match, and messages still waiting to be shown count too.
    for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}

// A zip with exactly the entry names given, made with Python's zipfile.
void makeZip(const fs::path& zip, const std::vector<std::string>& names) {
    // Names end up in single quotes inside a double-quoted shell argument, so they must contain no
    // quotes, dollar signs or backslashes. A name ending in "/" becomes a folder entry without
    // data. ASSERT_EQ leaves only this helper when it fails; the calling test goes on.
    std::string list;
    for (const auto& n : names) list += "'" + n + "',";
    ASSERT_EQ(runTool("/usr/bin/python3 -c \"import zipfile\nwith zipfile.ZipFile('" + zip.string() +
                      "', 'w') as z:\n    for n in [" + list + "]:\n        z.writestr(n, '' if n.endswith('/') "
                      "else 'data of ' + n)\""),
              0);
}

class VQFolderContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        // Archive containers unpack into a temporary folder, so the area is set up before a test
        // can create one.
        VQTemporaryArea::initializeTemporary();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    fs::path dir;
};

TEST_F(VQFolderContainerTest, ChoosesTheKindByPath) {
    // None of these is a real archive, so the kind must come from the file's name, with capitals
    // accepted. The content is not looked at on creation.
    writeFile(dir / "data.ZIP", "x");
    writeFile(dir / "data.TGZ", "x");
    writeFile(dir / "data.tar.bz2", "x");
    writeFile(dir / "data.json", "{}");
    EXPECT_EQ(VQFolderContainer::createWithPath((dir / "missing").string()), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQFolderContainerFromFolder>(VQFolderContainer::createWithPath(dir.string())));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQFolderContainerFromZip>(
        VQFolderContainer::createWithPath((dir / "data.ZIP").string())));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQFolderContainerFromTar>(
        VQFolderContainer::createWithPath((dir / "data.TGZ").string())));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQFolderContainerFromTar>(
        VQFolderContainer::createWithPath((dir / "data.tar.bz2").string())));
    EXPECT_EQ(VQFolderContainer::createWithPath((dir / "data.json").string()), nullptr);
}

TEST_F(VQFolderContainerTest, ListsAFolderInNameOrder) {
    // Each file holds its own relative name, so reading one proves that the right file was read.
    // Hidden files, the empty folder and the dangling link must not be listed. Numbers compare by
    // value and case is ignored: a9 comes before a10, and A before both.
    for (const char* n : {"b.json", "A.json", "a10.json", "a9.json", ".hidden", "sub/x.json", "sub/.y"})
        writeFile(dir / n, n);
    fs::create_directories(dir / "empty");
    fs::create_symlink("nowhere", dir / "dangling.json");
    auto c = VQFolderContainer::createWithPath(dir.string());
    EXPECT_EQ(*c->contentOfFolder(),
              (std::vector<std::string>{"A.json", "a9.json", "a10.json", "b.json", "sub/x.json"}));
    EXPECT_EQ(text(c->dataFromPath("sub/x.json")), "sub/x.json");
    EXPECT_EQ(*c->resolvedPath("sub/x.json"), (dir / "sub/x.json").string());
    // Nothing outside the folder is named or read.
    writeFile(dir.parent_path() / "secret.txt", "secret");
    // The file really exists, so a refusal cannot come from its absence. The second path goes into
    // sub, back to the top and then one above it; the third is absolute.
    for (const char* bad : {"../secret.txt", "sub/../../secret.txt", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(c->resolvedPath(bad), std::nullopt);
        EXPECT_EQ(c->dataFromPath(bad), std::nullopt);
        EXPECT_TRUE(hasMessage(std::string("Error - ") + bad));
    }
}

TEST_F(VQFolderContainerTest, DescendsAtMostTenFolders) {
    fs::path deep = dir;
    // Writes twelve files, f0 at the top to f11 eleven folders down. With ten levels allowed, f11
    // is the one left out.
    for (int i = 0; i <= 11; ++i) {
        writeFile(deep / ("f" + std::to_string(i) + ".txt"), "x");
        deep /= "d";
    }
    auto list = VQFolderContainerFromFolder::folderContent(dir.string(), true);
    ASSERT_EQ(list.size(), 11u);  // the top and ten levels below it
    // At each level "d/..." sorts before "f...", so the deepest file comes first and the top one
    // last.
    EXPECT_EQ(list.front(), "d/d/d/d/d/d/d/d/d/d/f10.txt");
    EXPECT_EQ(list.back(), "f0.txt");
    EXPECT_EQ(VQFolderContainerFromFolder::folderContent(dir.string(), false), (std::vector<std::string>{"f0.txt"}));
}

TEST_F(VQFolderContainerTest, ZipListingAndUnpackingOnDemand) {
    const fs::path zip = dir / "a.zip";
    // Only two of the six entries are content. The folder entry, the __MACOSX copy and the hidden
    // file are dropped from the list, and the entry that climbs out of the archive is also
    // reported.
    makeZip(zip, {"__MACOSX/a.json", "dir/", "dir/.DS_Store", "dir/b.json", "../c.json", "top.json"});
    auto c = VQFolderContainer::createWithPath(zip.string());
    ASSERT_TRUE(c);
    EXPECT_EQ(*c->contentOfFolder(), (std::vector<std::string>{"dir/b.json", "top.json"}));
    EXPECT_TRUE(hasMessage("Error - ../c.json"));
    EXPECT_EQ(text(c->dataFromPath("top.json")), "data of top.json");
    auto* archive = dynamic_cast<VQFolderContainerFromArchive*>(c.get());
    const fs::path expected = fs::path(archive->temporaryFolder()) / "dir" / "b.json";
    // Listing the archive and reading another entry have not unpacked this one; asking for its
    // path below does.
    EXPECT_FALSE(fs::exists(expected));
    auto path = c->resolvedPath("dir/b.json");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, expected.string());
    EXPECT_TRUE(fs::exists(expected));
    // The second time the unpacked file is used, even when the archive is gone.
    fs::remove(zip);
    EXPECT_EQ(*c->resolvedPath("dir/b.json"), expected.string());
    EXPECT_EQ(text(c->dataFromPath("dir/b.json")), "data of dir/b.json");
    // A path is given even for an entry that does not exist, so callers must check for the file
    // and not just for a value. A path leading outside gives no value at all.
    EXPECT_FALSE(fs::exists(*c->resolvedPath("no/such.json")));
    EXPECT_EQ(c->resolvedPath("../c.json"), std::nullopt);
    // The temporary folder goes with the container.
    c.reset();
    EXPECT_FALSE(fs::exists(expected));
}

TEST_F(VQFolderContainerTest, TarArchivesListAndReadLikeZips) {
    writeFile(dir / "src" / "sub" / "x.json", "{\"x\": 1}");
    writeFile(dir / "src" / "y.json", "{}");
    // Packed from inside src, so the entry names start at sub and y.json without a src prefix.
    ASSERT_EQ(runTool("cd '" + (dir / "src").string() + "' && tar czf ../data.tar.gz sub y.json"), 0);
    auto c = VQFolderContainer::createWithPath((dir / "data.tar.gz").string());
    ASSERT_TRUE(c);
    EXPECT_EQ(*c->contentOfFolder(), (std::vector<std::string>{"sub/x.json", "y.json"}));
    EXPECT_EQ(text(c->dataFromPath("sub/x.json")), "{\"x\": 1}");
    EXPECT_TRUE(fs::exists(*c->resolvedPath("y.json")));
}

TEST_F(VQFolderContainerTest, ZipArchivePacksAndUnpacksWithoutOutsideTools) {
    writeFile(dir / "x" / "y" / "Doc" / "a.txt", "alpha");
    // A name that a command-line tool would take for an option if it were passed on as an
    // argument.
    writeFile(dir / "x" / "y" / "Doc" / "-r", "dash");
    ASSERT_TRUE(VQZipArchive::compressInto((dir / "x" / "y" / "Doc").string(), (dir / "Doc.zip").string()));
    // Unpacking with another program shows that the archive is a regular zip. Its entries start at
    // Doc, the last part of the path packed, not at x/y.
    ASSERT_EQ(runTool("cd '" + dir.string() + "' && /usr/bin/unzip -q Doc.zip -d tool"), 0);
    EXPECT_TRUE(fs::exists(dir / "tool" / "Doc" / "-r"));
    ASSERT_TRUE(VQZipArchive::uncompressIntoDirectory((dir / "Doc.zip").string(), (dir / "ours").string()));
    EXPECT_TRUE(fs::exists(dir / "ours" / "Doc" / "a.txt"));

    // Failures are reported and answered no.
    EXPECT_FALSE(VQZipArchive::compressInto((dir / "missing").string(), (dir / "m.zip").string()));
    EXPECT_TRUE(hasMessage("Could not compress \"" + (dir / "missing").string() + "\" into \"" +
                           (dir / "m.zip").string() + "\"."));
    writeFile(dir / "bad.zip", "not a zip");
    EXPECT_FALSE(VQZipArchive::uncompressIntoDirectory((dir / "bad.zip").string(), (dir / "out").string()));
    EXPECT_TRUE(hasMessage("Could not uncompress \"" + (dir / "bad.zip").string() + "\"."));
    makeZip(dir / "evil.zip", {"../escape.txt", "fine.txt"});
    // The answer is no although fine.txt was written, so false does not mean that nothing was
    // extracted. Counted from the target folder, "../escape.txt" would land in dir, which is where
    // the next line looks.
    EXPECT_FALSE(VQZipArchive::uncompressIntoDirectory((dir / "evil.zip").string(), (dir / "evil").string()));
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_TRUE(fs::exists(dir / "evil" / "fine.txt"));
    EXPECT_TRUE(hasMessage("Some entries of \"" + (dir / "evil.zip").string() + "\" were not extracted."));
}

}  // namespace
