/*
 * Exercises a value that holds one file path: how the path is cleaned up, when the file behind it
 * is deleted, and how long its size stays cached. The fixture empties the shared message list and
 * sets up the temporary area before each test, so a message found later belongs to that test.
 * Files are written before they are wrapped, because the size is read when the value is made.
 * Ownership is a pairing: a path checked out from the class is handed back when its temporary
 * value is released, while a path that was not checked out is reported and stays on disk.
 */
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shared/Support/Errors/VQTemporaryArea.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace fs = std::filesystem;
using namespace container_test;

namespace {

class VQContainerFileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearMessages();
        VQTemporaryArea::initializeTemporary();
    }
};

void writeBytes(const std::string& path, size_t count) { std::ofstream(path, std::ios::binary) << std::string(count, 'x'); }

}  // namespace

TEST_F(VQContainerFileNameTest, EmptyAndMissingPaths) {
    auto empty = VQContainerFileName::createWithName(std::nullopt);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->memoryUsed(), 20);
    EXPECT_TRUE(VQContainerFileName::createEmpty()->isEmpty());
    // Without a path the temporary and extension-checking factories answer null, whereas
    // createWithName above still gives a usable empty value. Callers of the former have to test
    // the pointer.
    EXPECT_EQ(VQContainerFileName::createWithTemporaryFile(std::string()), nullptr);
    EXPECT_EQ(VQContainerFileName::createWithTemporaryFile(std::nullopt), nullptr);
    EXPECT_EQ(VQContainerFileName::createWithNameCheckExtensions(std::string(), {"idx"}), nullptr);
    EXPECT_EQ(empty->typeName(), "FileName");
}

TEST_F(VQContainerFileNameTest, PathsAreStandardised) {
    const char* home = std::getenv("HOME");
    ASSERT_TRUE(home);
    struct Case {
        std::string in, out;
    } cases[] = {
        {"/x//y/", "/x/y"},
        {"/a/./b/../c", "/a/c"},
        {"~/data/../notes.txt", std::string(home) + "/notes.txt"},
        {"/", "/"},
    };
    // Standardising works on the text, so none of these paths has to exist. In "/a/./b/../c" the
    // dot is dropped and ".." takes away b, which leaves "/a/c".
    for (const auto& c : cases) EXPECT_EQ(VQContainerFileName::createWithName(c.in)->fileName(), c.out) << c.in;
    auto withEndings = VQContainerFileName::createWithNameCheckExtensions("/q/r.mat", {"idx"});
    EXPECT_EQ(withEndings->additionalEndings(), (std::vector<std::string>{"idx"}));
}

TEST_F(VQContainerFileNameTest, TemporaryValueDeletesItsFileWhenReleased) {
    std::string path = VQContainerFileName::checkOutTemporaryName();
    writeBytes(path, 123);
    auto value = VQContainerFileName::createWithTemporaryFile(path);
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->isTemporaryFile());
    EXPECT_EQ(value->fileSize(), 123u);
    // A temporary value counts the bytes of its file as memory used; a value for an ordinary path
    // answers 20 whatever the file holds.
    EXPECT_EQ(value->memoryUsed(), 123);
    EXPECT_EQ(value->description(), "Tmp File : " + path);
    // This drops the last reference, so the deletion has happened by the next line. The local path
    // string outlives the value and can still be checked.
    value.reset();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(messages().empty());
}

TEST_F(VQContainerFileNameTest, HandingBackAPathThatWasNotCheckedOutIsReported) {
    auto dir = ambrel_test::freshDir("filename");
    std::string path = (dir / "mine.txt").string();
    writeBytes(path, 4);
    VQContainerFileName::createWithTemporaryFile(path).reset();
    auto entries = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().shortDescription(), "Internal error: Trying to hand back an invalid file.");
    ASSERT_TRUE(entries.back().longDescription());
    const std::string& longText = *entries.back().longDescription();
    EXPECT_EQ(longText.rfind("last stack = \n", 0), 0u);
    // The stack that made the file is described too, not only today's.
    const size_t now = longText.find("\n stack now = \n");
    ASSERT_NE(now, std::string::npos);
    // The second heading must start beyond the end of the first one. Equal positions would mean
    // that no stack text stands between them.
    EXPECT_GT(now, std::string("last stack = \n").size()) << longText;
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(VQContainerFileNameTest, FileSizeIsTheOneReadWhenMadeUntilReset) {
    auto dir = ambrel_test::freshDir("filesize");
    std::string path = (dir / "grows.bin").string();
    writeBytes(path, 10);
    auto value = VQContainerFileName::createWithName(path);
    EXPECT_EQ(value->memoryUsed(), 20);
    // The file grows from 10 to 30 bytes behind the value's back. The parameter still says 10
    // until resetFileSize makes the next query read the disk again.
    writeBytes(path, 30);
    auto size = value->returnParameter(std::string("File Size"));
    ASSERT_TRUE(VQAsNumber(size));
    EXPECT_EQ(VQAsNumber(size)->kind(), VQNumber::Kind::Unsigned);
    EXPECT_EQ(VQAsNumber(size)->uint64Value(), 10u);
    value->resetFileSize();
    EXPECT_EQ(VQAsNumber(value->returnParameter(std::string("File Size")))->uint64Value(), 30u);
    EXPECT_TRUE(VQIsNone(value->returnParameter(std::string("Colour"))));
    EXPECT_TRUE(received("Missing parameters"));
    fs::remove(path);
    // After a reset the size of a file that is gone reads as 0, without an exception.
    value->resetFileSize();
    EXPECT_EQ(value->fileSize(), 0u);
}
