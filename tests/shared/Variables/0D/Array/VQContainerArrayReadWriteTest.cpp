/*
 * Writes arrays to a data file, to a text form and to a table file, reads the first two back and
 * checks what survives. The data file keeps the element type; the text form is a header with the
 * three sizes followed by the values, and reading it gives doubles. The remaining tests cover
 * progress and abort, headers that are refused, values that run out, and streams that cannot seek.
 */
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerArrayReadWriteTest : public plane_test::PlaneTest {};

// An empty file and one that cannot be opened both give an empty string.
std::string readFile(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Values are stored in index order, which runs along m first, as the table test shows. v must not
// hold more than m * n * o values.
VQContainerArray::Ptr doubles(std::vector<double> v, int64_t m, int64_t n = 1, int64_t o = 1) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMNO(m, n, o);
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return VQContainerArray::createWithArray(a);
}

// A text stream in memory (seekable, as a file is).
FILE* textStream(const std::string& text) {
    // The temporary file disappears when the caller closes it. The rewind matters because reading
    // would otherwise start at the end of what was just written.
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

struct RecordingProgress : VQProgress {
    std::vector<float> fractions;
    // An abort is reported once this many updates have been recorded. The default lies far above
    // the few updates these tests cause, so it never aborts by itself.
    size_t abortAfter = 1000;
    bool userHasAborted() override { return fractions.size() >= abortAfter; }
    void updatePercentage(float f) override { fractions.push_back(f); }
};

TEST_F(VQContainerArrayReadWriteTest, StorageKeepsTheElementTypeAndTextGivesDoubles) {
    auto dir = ambrel_test::freshDir("array-storage");
    const std::string path = (dir / "a.qxbin").string();
    auto u = VQUShortArrayContainer::createArrayOfSizeMN(2, 2);
    // 60000 to 60003 exceed the range of a signed 16-bit integer, so reading them back with the
    // wrong signedness would change them.
    for (int i = 0; i < 4; ++i) u->setValueAtIndex(static_cast<unsigned short>(60000 + i), static_cast<uint64_t>(i));
    auto c = VQContainerArray::createWithArray(u);
    {
        // The writer lives in its own block, closed and destroyed before the same path is opened
        // for reading.
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        c->saveIntoFile(*file, "u");
        doubles({1, 2, 3, 4, 5, 6}, 3, 2)->saveIntoFile(*file, "d");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto back = VQContainerArray::readArray(*file, "u");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isUShort());
    EXPECT_TRUE(back->isEqualTo(*c));
    EXPECT_FALSE(VQContainerArray::readArray(*file, "missing"));
    // The reader is registered before the file is asked for the type by its name "Array". The
    // result must keep its unsigned short elements, just as the direct read does.
    VQContainerArray::registerReader();
    auto byType = std::dynamic_pointer_cast<VQContainerArray>(file->readContainerOfType("Array", "u"));
    ASSERT_TRUE(byType);
    EXPECT_TRUE(byType->isUShort());
    EXPECT_EQ(VQContainerArray::descriptionForInFile("missing", *file), "Empty");
    // The third size is 1 and is left out of the description.
    EXPECT_EQ(VQContainerArray::descriptionForInFile("d", *file), "3 x 2");

    FILE* f = std::tmpfile();
    ASSERT_TRUE(back->appendAsText(f));
    std::rewind(f);
    auto text = VQContainerArray::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(text);
    // The text carries sizes and values but no element type, so the unsigned shorts come back as
    // doubles with the same values.
    EXPECT_TRUE(text->isDouble());
    EXPECT_EQ(text->m(), 2);
    EXPECT_EQ(text->n(), 2);
    EXPECT_EQ(text->numberAtIJ(1, 1)->doubleValue(), 60003);
}

TEST_F(VQContainerArrayReadWriteTest, TextFormIsTheHeaderAndOneValuePerLine) {
    auto dir = ambrel_test::freshDir("array-text");
    const std::string path = (dir / "t").string();
    FILE* f = std::fopen(path.c_str(), "w");
    // The smallest positive double and the largest finite one, to exercise both ends of the
    // exponent range.
    const double tiny = 5e-324, big = 1.7976931348623157e308;
    ASSERT_TRUE(doubles({0.1, 3, -2.5e-300, tiny, big, 1.0 / 3}, 6)->appendAsText(f));
    std::fclose(f);
    const std::string text = readFile(path);
    EXPECT_EQ(text, "6 1 1\n0.1\n3\n-2.5e-300\n4.940656458412465e-324\n1.797693134862316e+308\n0.3333333333333333\n");
    // The C library's "%.16g" of the same values.
    auto r = ambrel_test::run("/usr/bin/python3 -c \"print('6 1 1'); [print('%.16g' % v) for v in "
                              "(0.1, 3, -2.5e-300, 5e-324, 1.7976931348623157e308, 1/3)]\"");
    EXPECT_EQ(r.output, text);

    // Every value printed to 16 digits reads back to a double within a unit in the last place.
    FILE* in = std::fopen(path.c_str(), "r");
    auto back = VQContainerArray::createFromTextFile(in);
    std::fclose(in);
    ASSERT_TRUE(back);
    // Sixteen digits do not identify every double, as 17 would. 0.1 and the smallest value return
    // exactly, while 1/3 is compared with the few units of tolerance that EXPECT_DOUBLE_EQ allows.
    EXPECT_EQ(back->numberAtIndex(0).doubleValue(), 0.1);
    EXPECT_EQ(back->numberAtIndex(3).doubleValue(), tiny);
    EXPECT_DOUBLE_EQ(back->numberAtIndex(5).doubleValue(), 1.0 / 3);
}

TEST_F(VQContainerArrayReadWriteTest, ProgressAndAbortInBlocks) {
    std::vector<double> v(25000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
    auto c = doubles(v, 25000);
    auto progress = std::make_shared<RecordingProgress>();
    FILE* f = std::tmpfile();
    ASSERT_TRUE(c->appendAsText(f, progress));
    // Updates come before values 0, 10000 and 20000 of 25000, hence 0, 0.4 and 0.8. No final
    // update of 1 follows.
    EXPECT_EQ(progress->fractions, (std::vector<float>{0, 0.4f, 0.8f}));
    std::rewind(f);
    auto back = VQContainerArray::createFromTextFile(f, progress);
    std::fclose(f);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*c));

    auto aborting = std::make_shared<RecordingProgress>();
    // The first block's update is recorded after its abort check, so the abort is noticed only at
    // value 10000. The file then holds the header and 10000 values, 10001 lines ending in 9999,
    // and appendAsText still returns true.
    aborting->abortAfter = 1;
    f = std::tmpfile();
    ASSERT_TRUE(c->appendAsText(f, aborting));
    // Writing has left the position at the end, so this is the file's length; it must be taken
    // before the rewind.
    const long size = std::ftell(f);
    std::rewind(f);
    std::string all(static_cast<size_t>(size), '\0');
    ASSERT_EQ(std::fread(all.data(), 1, all.size(), f), all.size());
    std::fclose(f);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10001);
    EXPECT_TRUE(all.ends_with("\n9999\n"));
}

TEST_F(VQContainerArrayReadWriteTest, RefusedHeadersAndMissingValues) {
    const std::string bound =
        "Parsing text file: Exceeded an upper bound for array size (500MB), make sure format is correct.";
    const std::string internal = "Internal error when reading an array from a text file.";
    // Two kinds of failure are kept apart: a refused header gives an empty double array and a
    // message, while missing or unreadable values after a good header give null and no message.
    // The bound is counted in bytes of doubles: 1000 x 1000 x 63 x 8 is 504 million and refused, x
    // 62 is 496 million and accepted. The product of three sizes of 2000000000 exceeds 64 bits and
    // must still be refused, not wrap to a small number.
    struct Case {
        const char* text;
        bool empty;  // an empty container (else none)
        const char* message;
    } cases[] = {
        {"0 5 5\n", true, internal.c_str()},
        {"3 -1 1\n", true, internal.c_str()},
        {"3 x\n", true, internal.c_str()},
        {"", true, internal.c_str()},
        {"1000 1000 63\n", true, bound.c_str()},
        {"2000000000 2000000000 2000000000\n", true, bound.c_str()},
        {"99999999999 1 1\n", true, internal.c_str()},
        // Accepted sizes whose values are not all there: nothing allocated, none.
        {"1000 1000 62\n1\n2\n", false, nullptr},
        {"4 1 1\n1\n2\n3\n", false, nullptr},
        {"2 1 1\n1\nzwei\n", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FILE* f = textStream(c.text);
        auto got = VQContainerArray::createFromTextFile(f);
        std::fclose(f);
        if (c.empty) {
            ASSERT_TRUE(got);
            EXPECT_TRUE(got->isDouble());
            EXPECT_TRUE(got->isEmpty());
        } else {
            EXPECT_FALSE(got);
        }
        if (c.message)
            expectMessages({c.message});
        else
            expectNoMessage();
    }
}

// A pipe cannot say how much is left: a large count with little data still
// ends as none once the values run out.
TEST_F(VQContainerArrayReadWriteTest, AStreamThatCannotSeekIsReadUntilItEnds) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // 60 million doubles take 480 million bytes, within the bound, so the header is accepted and
    // only the end of the data stops the read.
    const std::string text = "1000 1000 60\n1 2 3\n";
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // The write end must be closed before reading, or the reader would wait for more data instead
    // of reaching the end.
    close(fds[1]);
    // The stream takes over the descriptor, so fclose closes the pipe's read end as well.
    FILE* f = fdopen(fds[0], "r");
    EXPECT_FALSE(VQContainerArray::createFromTextFile(f));
    std::fclose(f);

    ASSERT_EQ(pipe(fds), 0);
    // Values may be separated by spaces as well as line breaks, and the last one needs no line
    // break after it; its sign and exponent are accepted too.
    const std::string small = "2 2 1\n1 2\n3 +4e0";
    ASSERT_EQ(write(fds[1], small.data(), small.size()), static_cast<ssize_t>(small.size()));
    close(fds[1]);
    f = fdopen(fds[0], "r");
    auto got = VQContainerArray::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->numberAtIJ(1, 1)->doubleValue(), 4);
}

TEST_F(VQContainerArrayReadWriteTest, TextTableFile) {
    auto dir = ambrel_test::freshDir("array-table");
    const std::string path = (dir / "table.txt").string();
    // m = 2 gives the values in a line and n = 3 the lines, so numpy sees 3 rows of 2. Each value
    // is followed by a space, the last in a line included.
    auto table = doubles({1, 2, 3, 4, 5.5, 6}, 2, 3);
    ASSERT_TRUE(table->saveAsAsciiFile(path));
    EXPECT_EQ(readFile(path), "1 2 \n3 4 \n5.5 6 \n");
    auto r = ambrel_test::run("/usr/bin/python3 -c \"import numpy,sys; print(numpy.loadtxt(sys.argv[1]).shape)\" " +
                              path);
    EXPECT_EQ(r.output, "(3, 2)\n");

    EXPECT_TRUE(VQContainerArray::createEmpty()->saveAsAsciiFile(path));
    EXPECT_EQ(readFile(path), "");
    // Fills the file again, so that the empty content found after the refused three-dimensional
    // array comes from that call and not from the empty array saved before.
    ASSERT_TRUE(table->saveAsAsciiFile(path));
    EXPECT_FALSE(doubles({1, 2, 3, 4, 5, 6, 7, 8}, 2, 2, 2)->saveAsAsciiFile(path));
    EXPECT_EQ(readFile(path), "");
    EXPECT_FALSE(table->saveAsAsciiFile((dir / "no-such-folder" / "t.txt").string()));
}

}  // namespace
