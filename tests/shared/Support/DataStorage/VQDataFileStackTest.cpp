/*
 * Checks a folder that is opened as one data file, with the readable files inside it acting as its
 * members. The fixture makes a fresh "run.qxdata" folder for the running test, small helpers drop
 * one-value files into it, and the tests then open the folder through VQDataFile::openFileName,
 * like a single file. From there they follow lookups across members, refused writes, folders that
 * give no members, and the round trip through a structure dictionary. Members have to be on disk
 * before the folder is opened.
 */
#include "shared/Support/DataStorage/VQDataFileStack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QXBinTestSupport.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFileMatBinary.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;
namespace fs = std::filesystem;

namespace {

class VQDataFileStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        // Registered formats belong to the process, not to a test, so the registration is done
        // here and no test depends on which one ran before it.
        VQDataFileFormats::registerAll();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = dir / "run.qxdata";
        fs::create_directories(folder);
    }
    // Writes two entries: the value under the given name, and a text whose name carries the first
    // letter of the file name, so "b.qxbin" gets "origin_b". That second name shows which member
    // answered. closeFile has to come last, because it puts the new file in place.
    void binary(const std::string& name, const std::string& variable, double value) {
        auto f = VQDataFileBinary::initNewFileWithName((folder / name).string());
        f->writeRawArray(&value, VQBinaryFormat::Double, 1, 1, 1, variable);
        f->writeString("from " + name, "origin_" + name.substr(0, 1));
        f->closeFile();
    }
    void mat(const std::string& name, const std::string& variable, double value) {
        auto f = VQDataFileMatBinary::initNewFileWithName((folder / name).string());
        auto a = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 1, 1);
        a->mutableDoublePointer()[0] = value;
        f->writeDoubleArray(*a, variable);
        f->closeFile();
    }
    fs::path dir, folder;
};

// The files are created out of name order, b before a, so an answer from "a.mat" cannot come from
// creation order. The ".ascii" and ".txt" files and the directory "sub.mat" must not become
// members, which leaves three.
TEST_F(VQDataFileStackTest, MembersAnswerInNameOrder) {
    binary("b.qxbin", "shared", 2.0);
    mat("a.mat", "shared", 1.0);
    std::ofstream(folder / "c.qxascii") << "only\nNumber\n3\nshared\nNumber\n30\n";
    std::ofstream(folder / "ignored.ascii") << "hidden\nNumber\n4\n";
    std::ofstream(folder / "notes.txt") << "text";
    fs::create_directories(folder / "sub.mat");
    auto stack = VQDataFile::openFileName(folder.string());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->dataFileType(), "DataFileStack");
    auto* s = dynamic_cast<VQDataFileStack*>(stack.get());
    ASSERT_EQ(s->dataFiles().size(), 3u);
    // "a.mat" comes first: its copy of the shared name answers.
    EXPECT_EQ(stack->readDoubleArray("shared")->valueAtIndex(0), 1.0);
    EXPECT_EQ(stack->readNumber("only")->doubleValue(), 3.0);
    EXPECT_EQ(stack->readRawString("origin_b"), "from b.qxbin");
    EXPECT_FALSE(stack->contains("hidden"));
    EXPECT_EQ(stack->readDoubleArray("missing"), nullptr);
    // Names from different members come back merged and sorted: "only" from the third member
    // stands before "origin_b" from the second. A name held by several members is listed once.
    EXPECT_EQ(*stack->variablesWithPrefix("o"), (std::vector<std::string>{"only", "origin_b"}));
    EXPECT_EQ(*stack->variablesWithPrefix("shared"), (std::vector<std::string>{"shared"}));
    uint64_t sum = 0;
    for (const char* n : {"a.mat", "b.qxbin", "c.qxascii"}) sum += fs::file_size(folder / n);
    EXPECT_EQ(stack->fileSizeInBytes(), sum);
    // The description adds up the entries of each member without merging equal names: 1 in a.mat,
    // 2 in b.qxbin and 2 in c.qxascii make 5, although there are just three distinct names.
    EXPECT_EQ(s->description(), "\"run.qxdata\" with 5 entries (theContent for full listing)");
    // A format without a short reader does not answer names it does not hold.
    EXPECT_EQ(stack->readShortArray("origin_b"), nullptr);
    EXPECT_FALSE(hasMessageContaining("Need to overwrite readShortArray"));
}

TEST_F(VQDataFileStackTest, WritesAnswerNoAndChangeNothing) {
    binary("b.qxbin", "v", 2.0);
    const Bytes before = readFile((folder / "b.qxbin").string());
    auto stack = VQDataFile::openFileName(folder.string());
    auto a = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 1, 1);
    a->mutableDoublePointer()[0] = 5;
    EXPECT_FALSE(stack->writeDoubleArray(*a, "w"));
    EXPECT_FALSE(stack->writeString("t", "w"));
    EXPECT_FALSE(stack->writeNumber(1.0, "w"));
    EXPECT_EQ(readFile((folder / "b.qxbin").string()), before);
    EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), false);
    // Still one directory entry, so the refused writes left no new file for "w" beside the
    // untouched member.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The existing folder holds one file with an ending that is not taken as a member, and the second
// path was never created. Both still give a usable stack that answers "not found" instead of a
// null pointer.
TEST_F(VQDataFileStackTest, EmptyOrMissingFolderGivesAStackWithoutMembers) {
    std::ofstream(folder / "x.ascii") << "a\nNumber\n1\n";
    for (const fs::path& p : {folder, dir / "missing.qxdata"}) {
        auto stack = VQDataFile::openFileName(p.string());
        ASSERT_TRUE(stack);
        EXPECT_FALSE(stack->contains("a"));
        EXPECT_EQ(stack->readNumber("a"), std::nullopt);
        EXPECT_TRUE(stack->variablesWithPrefix("")->empty());
        EXPECT_EQ(dynamic_cast<VQDataFileStack*>(stack.get())->description(), "\"" + p.filename().string() +
                                                                                  "\" with no entries");
    }
}

// The two members have different formats, so the structure has to carry enough to reopen each one
// with its own reader.
TEST_F(VQDataFileStackTest, StructureRebuildsTheMembers) {
    binary("b.qxbin", "v", 2.0);
    mat("a.mat", "w", 3.0);
    auto stack = VQDataFile::openFileName(folder.string());
    auto s = stack->structure();
    ASSERT_TRUE(s);
    auto rebuilt = VQDataFile::createFromStructure(*s);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->dataFileType(), "DataFileStack");
    EXPECT_EQ(rebuilt->readDoubleArray("v")->valueAtIndex(0), 2.0);
    EXPECT_EQ(rebuilt->readDoubleArray("w")->valueAtIndex(0), 3.0);
    EXPECT_EQ(rebuilt->fileSizeInBytes(), stack->fileSizeInBytes());
}

}  // namespace
