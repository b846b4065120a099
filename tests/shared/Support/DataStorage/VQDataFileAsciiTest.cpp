/*
 * Checks the text data format of VQDataFileAscii in both directions: hand-written text is scanned
 * and read by variable name, and written variables are compared with the exact text and read back.
 * A variable is a name line, a type line and its content; arrays add a line of sizes and end with
 * a star. The fixture registers the formats, which VQDataFile::openFileName relies on, and its
 * helpers write and read files byte for byte. New files appear in place only after closeFile, so
 * tests close a file before they look at its text.
 */
#include "shared/Support/DataStorage/VQDataFileAscii.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QXBinTestSupport.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;
namespace fs = std::filesystem;

namespace {

class VQDataFileAsciiTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        // openFileName and openNewFileWithName pick among registered formats, so this has to come
        // before a test opens a file through them.
        VQDataFileFormats::registerAll();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    std::string write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r" and "\n" exactly as given, which the line-ending cases depend on.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    static std::string text(const std::string& p) {
        auto b = readFile(p);
        return std::string(b.begin(), b.end());
    }
    static std::vector<double> values(const std::shared_ptr<VQDoubleArrayContainer>& a) {
        // A failed read becomes an empty vector, so a comparison fails with a readable message
        // instead of following a null pointer.
        if (!a) return {};
        return std::vector<double>(a->constDoublePointer(), a->constDoublePointer() + a->length());
    }
    fs::path dir;
};

TEST_F(VQDataFileAsciiTest, ScansEveryKindOfVariable) {
    auto p = write("all.qxascii",
                   "x\nReal\n2 3 1\n1 2 3\n4 5 6\n*\n"
                   "count\nInteger\n3 1 1\n7 -8 9\n*\n"
                   "a _ b\nNumber\n2.5D-3\n"
                   "bad\nNumber\nletters\n"
                   "  label  \nString\n  hello world  \n"
                   "empty\nReal\n0 -2 4\n1 2 3 *\n"
                   "\nnever\nString\nread\n");
    auto f = VQDataFile::openFileName(p);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dataFileType(), "Ascii");
    // Names come back sorted, not in file order, and the spaces inside "a _ b" are gone, so
    // lookups have to use "a_b".
    EXPECT_EQ(f->variablesNames(), (std::vector<std::string>{"a_b", "bad", "count", "empty", "label", "x"}));
    EXPECT_TRUE(f->isAFloatArray("x"));
    // "Real" stands for single precision in the catalogue, though the array can be read as doubles
    // as well.
    EXPECT_FALSE(f->isADoubleArray("x"));
    EXPECT_TRUE(f->isAnIntArray("count"));
    EXPECT_TRUE(f->isANumber("a_b"));
    EXPECT_TRUE(f->isAString("label"));
    auto x = f->readDoubleArray("x");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->m(), 2);
    EXPECT_EQ(x->n(), 3);
    EXPECT_EQ(values(x), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    auto count = f->readIntArray("count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->constIntPointer()[1], -8);
    // The exponent letter D is accepted like E, so 2.5D-3 is 0.0025.
    EXPECT_DOUBLE_EQ(f->readNumber("a_b")->doubleValue(), 0.0025);
    // Text that is no number reads as 0 here and isn't reported as missing.
    EXPECT_EQ(f->readNumber("bad")->doubleValue(), 0.0);
    // Blanks around names and string values are removed, while the one inside the value stays.
    EXPECT_EQ(f->readRawString("label"), "hello world");
    // The sizes start at 9 so that the zeros below must have been written by the call. One size of
    // 0 or less makes the whole array empty: 0 -2 4 is reported as 0 0 0.
    int64_t m = 9, n = 9, o = 9;
    ASSERT_TRUE(f->getSizeOfVariable("empty", m, n, o));
    EXPECT_EQ(m + n + o, 0);
    // An empty array is a valid array of length 0, not null.
    EXPECT_EQ(f->readDoubleArray("empty")->length(), 0);
    EXPECT_FALSE(f->contains("never"));  // after the blank line
    // A single number can also be read as an array of one element.
    auto single = f->readDoubleArray("a_b");
    ASSERT_TRUE(single);
    EXPECT_DOUBLE_EQ(single->valueAtIndex(0), 0.0025);
}

TEST_F(VQDataFileAsciiTest, LineEndingsAndLongLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    };
    const std::string longValue(300, 'v');
    const Case cases[] = {
        {"carriage returns", "a\rString\rone\rb\rNumber\r3\r", {"a", "b"}},
        {"CR LF pairs", "a\r\nString\r\none\r\nb\r\nReal\r\n1 1 1\r\n4\r\n*\r\nc\r\nNumber\r\n1\r\nd\r\nString\r\nx\r\n",
         {"a", "b", "c", "d"}},
        // The value line is cut at 254 bytes; its rest is read as a name, whose type line is missing.
        {"a string line of 300 bytes", "s\nString\n" + longValue + "\n", {"s"}},
        {"an empty file", "", {}},
        {"only blank lines", "\n\n\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = VQDataFileAscii::initWithName(write("case.qxascii", c.text), false);
        ASSERT_TRUE(f);
        // initWithName doesn't scan by itself in this form; the names are known only after this
        // call.
        f->openFileWithProgress(nullptr);
        EXPECT_EQ(f->variablesNames(), c.names);
        if (f->contains("s")) {
            // 254 of the 300 bytes are kept as the value. The other 46 become a name line without
            // a type, so no second variable appears.
            EXPECT_EQ(f->readRawString("s").value_or("").size(), 254u);
        }
    }
}

TEST_F(VQDataFileAsciiTest, UnknownTypeStopsTheScanAndKeepsWhatCameBefore) {
    auto f = VQDataFileAscii::initWithName(write("u.qxascii", "a\nNumber\n1\nb\nComplex\n1 2\nc\nNumber\n2\n"), false);
    ASSERT_TRUE(f);
    // The scan is called directly here, so the test takes the file lock around it.
    f->lockFileAccess();
    EXPECT_FALSE(f->readInContentOfFile(nullptr));
    f->unlockFileAccess();
    // The variable "c" is well formed but comes after the unknown type, where the scan has already
    // stopped.
    EXPECT_EQ(f->variablesNames(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(hasMessage("Unknown type"));
}

TEST_F(VQDataFileAsciiTest, WritesTheTextLayoutAndReadsItBack) {
    auto f = VQDataFileAscii::initNewFileWithName(path("w.qxascii"));
    ASSERT_TRUE(f);
    auto ints = VQIntArrayContainer::createArrayOfSizeMNO(3, 3, 1);
    // The nine values run from -40 to 48 in steps of 11, so the expected text below has a line of
    // seven and a line of two.
    for (int i = 0; i < 9; ++i) ints->mutableIntPointer()[i] = i * 11 - 40;
    auto floats = VQFloatArrayContainer::createArrayOfSizeMNO(2, 1, 1);
    floats->mutableFloatPointer()[0] = 1.0f / 3.0f;
    floats->mutableFloatPointer()[1] = 2.5e-7f;
    auto doubles = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 1, 1);
    doubles->mutableDoublePointer()[0] = 0.1;
    auto bytes = VQCharacterArrayContainer::createArrayOfSizeMNO(2, 1, 1);
    // Characters are stored as "Integer" text and keep their sign; the cast keeps -3 the same
    // value on platforms where char is unsigned.
    bytes->mutableCharPointer()[0] = char(-3);
    bytes->mutableCharPointer()[1] = 100;
    EXPECT_TRUE(f->writeIntArray(*ints, "ints"));
    EXPECT_TRUE(f->writeFloatArray(*floats, "floats"));
    EXPECT_TRUE(f->writeDoubleArray(*doubles, "d"));
    EXPECT_TRUE(f->writeCharacterArray(*bytes, "bytes"));
    EXPECT_TRUE(f->writeString("some text", "s"));
    // Names are unique: a second write under the same name is refused, and the first value stays.
    EXPECT_FALSE(f->writeString("again", "s"));
    EXPECT_TRUE(hasMessage("Entry (s) already exists, can't overwrite it."));
    f->closeFile();
    // The last line of values ends with a blank before the line break, full lines don't. The text
    // is compared exactly, so a change in the spacing shows up here.
    EXPECT_EQ(text(path("w.qxascii")),
              "ints\nInteger\n3 3 1\n-40 -29 -18 -7 4 15 26\n37 48 \n*\n"
              "floats\nReal\n2 1 1\n0.33333334 2.5e-07 \n*\n"
              "d\nReal\n1 1 1\n0.1 \n*\n"
              "bytes\nInteger\n2 1 1\n-3 100 \n*\n"
              "s\nString\nsome text\n");

    auto back = VQDataFile::openFileName(path("w.qxascii"));
    ASSERT_TRUE(back);
    auto i = back->readIntArray("ints");
    ASSERT_TRUE(i);
    EXPECT_EQ(std::vector<int32_t>(i->constIntPointer(), i->constIntPointer() + 9),
              std::vector<int32_t>(ints->constIntPointer(), ints->constIntPointer() + 9));
    // Floats written with 8 significant digits, read back as doubles.
    EXPECT_EQ(values(back->readDoubleArray("floats")), (std::vector<double>{0.33333334, 2.5e-07}));
    // A 1 x 1 x 1 real array read as a number is parsed in single precision.
    EXPECT_EQ(back->readNumber("d")->doubleValue(), double(0.1f));
    auto c = back->readCharacterArray("bytes");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->constCharPointer()[0], char(-3));
    EXPECT_EQ(back->readRawString("s"), "some text");
}

TEST_F(VQDataFileAsciiTest, FullLinesHoldSevenFourOrTwentyValues) {
    // A full line is written only while more than one line's worth of values remains; whatever is
    // left, even a complete set, goes on the last line with its trailing blank. That is why 8
    // doubles end in "4 5 6 7 " and not in a full line.
    auto f = VQDataFileAscii::initNewFileWithName(path("lines.qxascii"));
    auto ints = VQIntArrayContainer::createArrayOfSizeMNO(15, 1, 1);
    auto doubles = VQDoubleArrayContainer::createArrayOfSizeMNO(8, 1, 1);
    for (int i = 0; i < 15; ++i) ints->mutableIntPointer()[i] = i;
    for (int i = 0; i < 8; ++i) doubles->mutableDoublePointer()[i] = i;
    f->writeIntArray(*ints, "i");
    f->writeDoubleArray(*doubles, "d");
    f->closeFile();
    // 15 ints: two full lines while at least 8 remain, then 1; 8 doubles: one full line, then 4.
    EXPECT_EQ(text(path("lines.qxascii")),
              "i\nInteger\n15 1 1\n0 1 2 3 4 5 6\n7 8 9 10 11 12 13\n14 \n*\n"
              "d\nReal\n8 1 1\n0 1 2 3\n4 5 6 7 \n*\n");
}

TEST_F(VQDataFileAsciiTest, RefusesWhatCouldNotBeReadBack) {
    auto f = VQDataFileAscii::initNewFileWithName(path("r.qxascii"));
    // A line break would split the value over two lines, and 300 characters exceed the 254 that a
    // line read keeps, so neither string would come back unchanged.
    EXPECT_FALSE(f->writeString("two\nlines", "s"));
    EXPECT_FALSE(f->writeString(std::string(300, 'x'), "long"));
    auto one = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 1, 1);
    one->mutableDoublePointer()[0] = 1;
    EXPECT_FALSE(f->writeDoubleArray(*one, "a\nb"));
    // The scan drops blanks from names, so "a _b" would come back as "a_b" and couldn't be found
    // under the name it was written with.
    EXPECT_FALSE(f->writeDoubleArray(*one, "a _b"));
    // A refused write leaves nothing behind, and the file can still take further variables.
    EXPECT_TRUE(f->writeString("after", "fine"));
    f->closeFile();
    EXPECT_EQ(text(path("r.qxascii")), "fine\nString\nafter\n");

    auto readOnly = VQDataFile::openFileName(path("r.qxascii"));
    // A file opened through openFileName is for reading: the write is refused and the text stays
    // as it was.
    EXPECT_FALSE(readOnly->writeDoubleArray(*one, "more"));
    EXPECT_EQ(text(path("r.qxascii")), "fine\nString\nafter\n");
}

TEST_F(VQDataFileAsciiTest, OnlyCloseFilePutsANewFileInPlace) {
    write("kept.qxascii", "old\nNumber\n1\n");
    {
        auto f = VQDataFileAscii::initNewFileWithName(path("kept.qxascii"));
        // The write succeeds, but it doesn't touch the existing file under that name; leaving the
        // block without closeFile drops it.
        EXPECT_TRUE(f->writeString("new", "s"));
    }  // gone without closeFile: nothing is saved
    EXPECT_EQ(text(path("kept.qxascii")), "old\nNumber\n1\n");
    // Exactly one file is in the folder, so the abandoned one has left no temporary file beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    auto f = VQDataFileAscii::initNewFileWithName(path("kept.qxascii"));
    EXPECT_TRUE(f->writeString("new", "s"));
    f->closeFile();
    // Closing replaces the old contents entirely; the variable "old" isn't merged in.
    EXPECT_EQ(text(path("kept.qxascii")), "s\nString\nnew\n");
}

TEST_F(VQDataFileAsciiTest, AppendsToAnExistingFile) {
    write("app.qxascii", "a\nNumber\n1\n");
    auto f = VQDataFileAscii::initWithName(path("app.qxascii"));
    f->openFileWithProgress(nullptr);
    EXPECT_TRUE(f->writeString("b", "b"));
    // Variables that were there before can still be read after an append and before the close.
    EXPECT_EQ(f->readNumber("a")->doubleValue(), 1.0);
    f->closeFile();
    EXPECT_EQ(text(path("app.qxascii")), "a\nNumber\n1\nb\nString\nb\n");

    // Not scanned first: the writer scans before it appends, so names are still checked.
    auto unscanned = VQDataFileAscii::initWithName(path("app.qxascii"));
    // "b" is already in the file, so it is refused even though openFileWithProgress was not called
    // on this object.
    EXPECT_FALSE(unscanned->writeString("again", "b"));
    EXPECT_TRUE(unscanned->writeString("c", "c"));
    unscanned->closeFile();
    EXPECT_EQ(VQDataFile::openFileName(path("app.qxascii"))->readRawString("c"), "c");

    // After a blank line the scan stops: a variable appended there could never be found.
    write("blank.qxascii", "a\nNumber\n1\n\n\n");
    auto blank = VQDataFileAscii::initWithName(path("blank.qxascii"));
    EXPECT_FALSE(blank->writeString("lost", "late"));
    // The refused append leaves the file as it was, blank lines included.
    EXPECT_EQ(text(path("blank.qxascii")), "a\nNumber\n1\n\n\n");
}

TEST_F(VQDataFileAsciiTest, DamagedAndHostileArrays) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The first case has a product of 8e27, beyond the range of a 64-bit integer, so sizes can't
    // simply be multiplied and believed. The others have sizes that fit, but fewer values than
    // announced, a value that can't be parsed, or no values at all.
    const Case cases[] = {
        {"sizes far beyond the file", "h\nReal\n2000000000 2000000000 2000000000\n1 2\n*\n"},
        {"fewer values than the sizes", "h\nReal\n4 1 1\n1 2\n*\n"},
        {"a value that is no number", "h\nReal\n2 1 1\n1 x2\n*\n"},
        {"no star and no values", "h\nReal\n3 1 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects the same message, so the one from the previous case has to go first.
        VQMessageCenter::resetForTesting();
        auto f = VQDataFile::openFileName(write("h.qxascii", c.text));
        ASSERT_TRUE(f);
        // The scan still lists the variable; the problem shows only when the values are read.
        ASSERT_TRUE(f->contains("h"));
        // One bad value or a missing one rejects the whole array. The caller gets null and a
        // message, never a partly filled array.
        EXPECT_EQ(f->readDoubleArray("h"), nullptr);
        EXPECT_EQ(f->readIntArray("h"), nullptr);
        EXPECT_TRUE(hasMessage("Could not read the array \"h\""));
    }
}

TEST_F(VQDataFileAsciiTest, OpenerChoosesTheFormatByEndingOrText) {
    write("plain.txt", "values\nNumber\n42\nname\nString\nabc\n");
    auto f = VQDataFile::openFileName(path("plain.txt"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dataFileType(), "Ascii");
    EXPECT_EQ(f->readNumber("values")->doubleValue(), 42.0);
    // A new file has no text to look at yet, so the ending of its name alone has to select the
    // format.
    auto made = VQDataFile::openNewFileWithName(path("new.ascii"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->dataFileType(), "Ascii");
}

}  // namespace
