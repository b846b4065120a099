/*
 * Checks reading and writing of MATLAB version 4 files against scipy, and against files put
 * together byte by byte. A file is scanned matrix by matrix from the start, and much here concerns
 * where that scan stops: at a sparse matrix, a damaged header, a size beyond the end of the file
 * or a half-written entry, with the matrices before it kept. The writing tests depend on
 * closeFile, which puts a new file in place, and on the scan being able to find appended matrices
 * again. Messages are collected centrally and cleared before each test.
 */
#include "shared/Support/DataStorage/VQDataFileMatBinary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "QXBinTestSupport.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;
namespace fs = std::filesystem;

namespace {

// One version 4 matrix, little- or big-endian, values given as raw elements.
Bytes matrix(const std::string& name, int32_t type, int32_t m, int32_t n, const std::vector<uint64_t>& values,
             int width, bool bigEndian = false, int32_t imagf = 0) {
    // The header is five 32-bit words (type, rows, columns, imaginary flag, name length), followed
    // by the name and the values. A 1 x 1 double called "a" thus takes 20 + 2 + 8 = 30 bytes.
    Bytes b;
    put(b, uint32_t(type), 4, bigEndian);
    put(b, uint32_t(m), 4, bigEndian);
    put(b, uint32_t(n), 4, bigEndian);
    put(b, uint32_t(imagf), 4, bigEndian);
    // The length counts the zero byte that ends the name, so "a" gives 2.
    put(b, uint32_t(name.size() + 1), 4, bigEndian);
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    // The width is not derived from the type word, and the number of values is not checked against
    // rows and columns. Callers keep them in step, or break them on purpose to get a damaged file.
    for (uint64_t v : values) put(b, v, width, bigEndian);
    return b;
}

// The left side is taken by value, so the bytes are appended to a copy and the operands can be
// used again.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

template <class C>
std::vector<double> asDoubles(const std::shared_ptr<C>& c) {
    // Values come out in storage order, column by column. A null container gives an empty list, so
    // a failed read shows up as a mismatch instead of a crash.
    std::vector<double> out;
    if (!c) return out;
    auto p = static_cast<const typename C::ElementType*>(c->rawBytes());
    for (int64_t i = 0; i < c->length(); ++i) out.push_back(double(p[i]));
    return out;
}

class VQDataFileMatBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        // Formats are registered before a test opens a file by name, since several tests cast the
        // result of openFileName to VQDataFileMatBinary.
        VQDataFileFormats::registerAll();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    static std::string fixture(const std::string& n) { return (ambrel_test::dataDir() / "shared/matlab" / n).string(); }
    // Returns what the command prints to standard output. The pipe is read to its end before
    // pclose waits for the command, as closing early could make a command that is still printing
    // fail; a nonzero exit status fails the test.
    static std::string run(const std::string& command) {
        std::string out;
        std::FILE* p = ::popen(command.c_str(), "r");
        if (!p) return out;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
        EXPECT_EQ(::pclose(p), 0) << command << "\n" << out;
        return out;
    }
    fs::path dir;
};

// scipy's file and its big-endian twin read to the same values.
TEST_F(VQDataFileMatBinaryTest, ReadsScipyFilesInEitherByteOrder) {
    for (const char* name : {"scipy.mat", "bigendian.mat"}) {
        SCOPED_TRACE(name);
        auto f = std::dynamic_pointer_cast<VQDataFileMatBinary>(VQDataFile::openFileName(fixture(name)));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->littleEndian(), std::string(name) == "scipy.mat");
        // The key's presence is what counts: it is there for a little-endian file and absent for a
        // big-endian one.
        EXPECT_EQ(f->structure()->contains("LittleEndian"), f->littleEndian());
        // The complex matrix is left out silently; everything after it stays.
        EXPECT_EQ(f->variablesNames(), (std::vector<std::string>{"d", "f", "i", "s", "sh", "u16", "u8", "x"}));
        // The matrix has the rows (1.5, 2, -3.25) and (4, 5, 6). Stored by columns, this becomes
        // 1.5, 4, 2, 5, -3.25, 6.
        auto d = f->readDoubleArray("d");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->m(), 2);
        EXPECT_EQ(d->n(), 3);
        EXPECT_EQ(asDoubles(d), (std::vector<double>{1.5, 4, 2, 5, -3.25, 6}));  // column order
        EXPECT_EQ(asDoubles(f->readFloatArray("f")), (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(asDoubles(f->readIntArray("i")), (std::vector<double>{-5, 6, 2147483647}));
        EXPECT_EQ(asDoubles(f->readShortArray("sh")), (std::vector<double>{-3, 4}));
        EXPECT_EQ(asDoubles(f->readDoubleArray("sh")), (std::vector<double>{-3, 4}));
        // 65535 has to stay positive here, which shows that the unsigned type is respected when
        // widening. Read as a short further down, the same 16 bits give -1.
        EXPECT_EQ(asDoubles(f->readDoubleArray("u16")), (std::vector<double>{65535, 1}));
        EXPECT_EQ(asDoubles(f->readUCharArray("u8")), (std::vector<double>{1, 255}));
        // Conversions: the low bits of wider integers, truncation of reals.
        EXPECT_EQ(asDoubles(f->readShortArray("u16")), (std::vector<double>{-1, 1}));
        // 2147483647 is 0x7FFFFFFF; its low 8 bits are 0xFF, which is -1 as a signed character.
        EXPECT_EQ(asDoubles(f->readCharacterArray("i")), (std::vector<double>{-5, 6, -1}));
        // Reals are cut towards zero, so -3.25 becomes -3 and not -4.
        EXPECT_EQ(asDoubles(f->readIntArray("d")), (std::vector<double>{1, 4, 2, 5, -3, 6}));
        EXPECT_EQ(f->readNumber("x")->doubleValue(), 7.0);
        EXPECT_EQ(f->readRawString("s"), "hello world");
        EXPECT_TRUE(f->isAString("s"));
        EXPECT_TRUE(f->isAFloatArray("f"));
        EXPECT_TRUE(f->isAnIntArray("u8"));
        EXPECT_EQ(f->readNativeArray("sh")->elementType(), VQArrayElementType::Short);
        // A text entry has no native array, though it is a matrix in the file; it is read with
        // readRawString.
        EXPECT_EQ(f->readNativeArray("s"), nullptr);
    }
}

TEST_F(VQDataFileMatBinaryTest, SparseMatrixStopsTheScan) {
    auto f = VQDataFile::openFileName(fixture("sparse.mat"));
    ASSERT_TRUE(f);
    // Opening still succeeds and the matrix ahead of the sparse one stays readable; the problem is
    // reported as a message.
    EXPECT_EQ(f->variablesNames(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(asDoubles(f->readDoubleArray("before")), (std::vector<double>{1, 2}));
    EXPECT_TRUE(hasMessage("Ran into problems reading the file (Incorrect type)."));
}

TEST_F(VQDataFileMatBinaryTest, WritesFilesScipyReads) {
    auto f = VQDataFileMatBinary::initNewFileWithName(path("ours.mat"));
    ASSERT_TRUE(f);
    auto cube = VQDoubleArrayContainer::createArrayOfSizeMNO(4, 3, 2);
    // Each element is its storage index plus 0.5, so a misplaced element can be recognised by its
    // value.
    for (int i = 0; i < 24; ++i) cube->mutableDoublePointer()[i] = i + 0.5;
    auto shorts = VQShortArrayContainer::createArrayOfSizeMNO(3, 1, 1);
    shorts->mutableShortPointer()[0] = -32768;
    shorts->mutableShortPointer()[1] = -1;
    shorts->mutableShortPointer()[2] = 7;
    auto floats = VQFloatArrayContainer::createArrayOfSizeMNO(1, 2, 1);
    floats->mutableFloatPointer()[0] = 0.25f;
    floats->mutableFloatPointer()[1] = -8;
    // A version 4 matrix has two dimensions, so 4 x 3 x 2 is stored as 12 x 2 with a companion
    // "cube_3D" holding 4. Reading back, 12 / 4 = 3 gives n and the 2 columns give o.
    EXPECT_TRUE(f->writeDoubleArray(*cube, "cube"));
    EXPECT_TRUE(f->writeShortArray(*shorts, "shorts"));
    EXPECT_TRUE(f->writeFloatArray(*floats, "floats"));
    EXPECT_TRUE(f->writeString("a text", "label"));
    EXPECT_TRUE(f->writeString("", "nothing"));
    // A name can be used once per file. The refused write leaves the first text in place, as the
    // "label" line of the output below shows.
    EXPECT_FALSE(f->writeString("x", "label"));
    EXPECT_TRUE(hasMessage("Entry (label) already exists, can't overwrite it."));
    // Must come before the script runs, because a new file appears under its name when it is
    // closed.
    f->closeFile();

    // Names are sorted and values flattened in column order, so the output has a fixed order that
    // matches storage. The script uses single quotes throughout because it is passed to the shell
    // inside double quotes.
    const std::string script =
        "import scipy.io\n"
        "m = scipy.io.loadmat('" + path("ours.mat") + "')\n"
        "for k in sorted(k for k in m if not k.startswith('__')):\n"
        "    v = m[k]\n"
        "    print(k, v.dtype.kind, v.shape, ' '.join(str(x) for x in v.flatten(order='F')))\n";
    const std::string out = run("/usr/bin/python3 -c \"" + script + "\"");
    // The line for "nothing" ends in a space because joining no values leaves an empty string
    // after the shape. The arrays with a third dimension of 1 get no companion.
    EXPECT_EQ(out,
              "cube f (12, 2) 0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5 11.5 12.5 13.5 14.5 15.5 16.5 17.5 18.5 "
              "19.5 20.5 21.5 22.5 23.5\n"
              "cube_3D i (1, 1) 4\n"
              "floats f (1, 2) 0.25 -8.0\n"
              "label U (1,) a text\n"
              "nothing U (0,) \n"
              "shorts i (3, 1) -32768 -1 7\n");

    auto back = std::dynamic_pointer_cast<VQDataFileMatBinary>(VQDataFile::openFileName(path("ours.mat")));
    ASSERT_TRUE(back);
    // Lists the name of the matrix itself, not that of its companion.
    EXPECT_EQ(back->variablesThatAre3D(), (std::set<std::string>{"cube"}));
    auto c = back->readDoubleArray("cube");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m(), 4);
    EXPECT_EQ(c->n(), 3);
    EXPECT_EQ(c->o(), 2);
    // Storage index 3 + 2 * 4 + 1 * 12 = 23, the last element, hence 23.5.
    EXPECT_EQ(c->valueAtIJK(3, 2, 1), 23.5);
    int64_t m, n, o;
    ASSERT_TRUE(back->getSizeOfVariable("cube", m, n, o));
    EXPECT_EQ(std::vector<int64_t>({m, n, o}), (std::vector<int64_t>{4, 3, 2}));
    EXPECT_EQ(back->readRawString("nothing"), "");
    EXPECT_EQ(asDoubles(back->readShortArray("shorts")), (std::vector<double>{-32768, -1, 7}));
}

TEST_F(VQDataFileMatBinaryTest, ScipyFilesWrittenFromPythonReadHere) {
    const std::string script =
        "import scipy.io, numpy as np\n"
        "scipy.io.savemat('" + path("py.mat") + "', {'a': np.arange(6.0).reshape(2, 3), 'b': np.int16([[-2]]),"
        " 't': 'abc'}, format='4')\n";
    // The printed output is not needed, but run still fails the test if Python ends with an error.
    run("/usr/bin/python3 -c \"" + script + "\"");
    auto f = VQDataFile::openFileName(path("py.mat"));
    ASSERT_TRUE(f);
    // The rows are (0, 1, 2) and (3, 4, 5), so column order gives 0, 3, 1, 4, 2, 5.
    EXPECT_EQ(asDoubles(f->readDoubleArray("a")), (std::vector<double>{0, 3, 1, 4, 2, 5}));
    EXPECT_EQ(f->readNumber("b")->int64Value(), -2);
    EXPECT_EQ(f->readRawString("t"), "abc");
}

// Sizes are computed in 64 bits: 65536 x 65536 doubles is 2^35 bytes, which
// in 32 bits is 0 and would make the next bytes a bogus matrix.
TEST_F(VQDataFileMatBinaryTest, HugeSizesNeverWrapAround) {
    // "huge" has a header but no values, so "ghost" starts exactly where a size of 0 would send
    // the scan. Seeing "ok" alone proves that the scan stopped at "huge".
    const Bytes file = matrix("ok", 0, 1, 1, {bitsOf(2.0)}, 8) + matrix("huge", 0, 65536, 65536, {}, 8) +
                       matrix("ghost", 0, 1, 1, {bitsOf(9.0)}, 8);
    writeFile(path("huge.mat"), file);
    auto f = VQDataFile::openFileName(path("huge.mat"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->variablesNames(), (std::vector<std::string>{"ok"}));

    auto w = VQDataFileMatBinary::initNewFileWithName(path("w.mat"));
    {
        w->lockFileAccess();
        EXPECT_EQ(w->writeEntryWithName("big", nullptr, VQMatFormat::Double, 65536, 65536), nullptr);
        // The bytes per element are few here, but 2^32 columns don't fit the 32-bit header word,
        // where they would turn into 0.
        EXPECT_EQ(w->writeEntryWithName("wide", nullptr, VQMatFormat::UChar, 1, int64_t(1) << 32), nullptr);
        w->unlockFileAccess();
    }
    EXPECT_TRUE(hasMessage("The entry \"big\" is too large for a MATLAB file."));
    // Both refusals come before anything is added, so no stray header is left behind.
    EXPECT_EQ(w->fileSizeInBytes(), 0u);
}

TEST_F(VQDataFileMatBinaryTest, DamagedHeadersAreReported) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> names;
        const char* message;
    };
    const Bytes good = matrix("a", 0, 1, 1, {bitsOf(1.0)}, 8);
    Bytes noName = matrix("b", 0, 1, 1, {0}, 8);
    // Byte 16 is the low byte of the fifth little-endian word. The length was 2, so clearing this
    // one byte makes the whole word 0.
    noName[16] = 0;  // the name length word
    // A bad first header condemns the whole file, while a later one ends the scan and keeps the
    // entries before it. The Headerinfo in the messages repeats the five header words in order,
    // the final 2 being the length of "b" with its zero byte.
    const Case cases[] = {
        {"first header wrong", matrix("a", 3, 1, 1, {0}, 8), {}, "The file \"x.mat\" has incorrect format"},
        {"later name length 0", good + noName, {"a"},
         "The file \"x.mat\" has a format error in entry number 2. Name field had length 0."},
        {"imaginary flag 7", good + matrix("b", 0, 1, 1, {0}, 8, false, 7), {"a"},
         "The file \"x.mat\" has a format error in entry number 2. The Headerinfo was (0,1,1,7,2)."},
        {"negative rows", good + matrix("b", 0, -4, 1, {0}, 8), {"a"},
         "The file \"x.mat\" has a format error in entry number 2. The Headerinfo was (0,-4,1,0,2)."},
        {"three bytes", Bytes{1, 2, 3}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VQMessageCenter::resetForTesting();
        writeFile(path("x.mat"), c.bytes);
        // The object is made first and scanned by a separate call, so there is one to ask for its
        // names even when the first header is wrong.
        auto f = VQDataFileMatBinary::initWithName(path("x.mat"), false);
        ASSERT_TRUE(f);
        f->openFileWithProgress(nullptr);
        EXPECT_EQ(f->variablesNames(), c.names);
        if (c.message) {
            EXPECT_TRUE(hasMessage(c.message));
        }
    }
    // This message contains the full path, so it can't stand in the table. It belongs to the last
    // case: messages are cleared at the start of each pass, and a case added after "three bytes"
    // would wipe it out.
    EXPECT_TRUE(hasMessage("The file \"" + path("x.mat") + "\" doesn't contain any data."));
}

TEST_F(VQDataFileMatBinaryTest, TakesUpMatricesAppendedLater) {
    const Bytes first = matrix("a", 0, 1, 2, {bitsOf(1.0), bitsOf(2.0)}, 8);
    const Bytes second = matrix("b", 20, 1, 1, {77}, 4);
    // The second matrix only half written when the file is opened.
    Bytes partial = first + second;
    // The first matrix takes 20 + 2 + 16 = 38 bytes, so the file ends 10 bytes into the header of
    // the second.
    partial.resize(first.size() + 10);
    writeFile(path("grow.mat"), partial);
    auto f = std::dynamic_pointer_cast<VQDataFileMatBinary>(VQDataFile::openFileName(path("grow.mat")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->variablesNames(), (std::vector<std::string>{"a"}));
    // The size covers complete matrices, 38 bytes and not the 48 on disk. The next update can
    // therefore start again at the beginning of the unfinished one.
    EXPECT_EQ(f->fileSizeInBytes(), first.size());
    EXPECT_EQ(f->updateFile(nullptr), 0);
    writeFile(path("grow.mat"), first + second);
    // updateFile returns the number of matrices added: 0 while the second is incomplete, 1 once it
    // is whole, and 0 again when nothing more has come.
    EXPECT_EQ(f->updateFile(nullptr), 1);
    EXPECT_EQ(f->readNumber("b")->int64Value(), 77);
    EXPECT_EQ(f->updateFile(nullptr), 0);
    EXPECT_EQ(f->updateFile(nullptr, 5), -1);  // before what is already known
}

TEST_F(VQDataFileMatBinaryTest, ThirdDimensionCompanionChecked) {
    const Bytes data = matrix("X", 0, 6, 1, {bitsOf(1.0), bitsOf(2.0), bitsOf(3.0), bitsOf(4.0), bitsOf(5.0), bitsOf(6.0)}, 8);
    struct Case {
        int32_t companion;
        const char* message;
    };
    // "X" has 6 rows. A companion of 0 can't be a dimension, and 4 doesn't divide 6, so neither
    // allows the rows to be split into m and n.
    const Case cases[] = {{0, "The variable \"X_3D\" in file \"%s\" was negative"},
                          {4, "The variable \"X_3D\" in file \"%s\" had an incorrect third dimension."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.companion);
        VQMessageCenter::resetForTesting();
        writeFile(path("c.mat"), matrix("X_3D", 20, 1, 1, {uint32_t(c.companion)}, 4) + data);
        auto f = VQDataFile::openFileName(path("c.mat"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->readDoubleArray("X"), nullptr);
        char expected[512];
        // Each message in the table is a format with one %s, filled in with the path of the file.
        std::snprintf(expected, sizeof expected, c.message, path("c.mat").c_str());
        EXPECT_TRUE(hasMessage(expected)) << expected;
        int64_t m, n, o;
        // The size lookup refuses 0 but accepts 4; that the rows can't be divided is noticed when
        // the values are read.
        EXPECT_EQ(f->getSizeOfVariable("X", m, n, o), c.companion >= 1);
    }
    // The file from the last case, with the companion 4, is still on disk, and reading it as
    // floats has to fail in the same way.
    EXPECT_EQ(VQDataFile::openFileName(path("c.mat"))->readFloatArray("X"), nullptr);
}

TEST_F(VQDataFileMatBinaryTest, OnlyCloseFilePutsANewFileInPlace) {
    const Bytes old = matrix("a", 0, 1, 1, {bitsOf(1.0)}, 8);
    writeFile(path("kept.mat"), old);
    auto one = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 1, 1);
    one->mutableDoublePointer()[0] = 5;
    {
        // The object goes away at the end of this block without closeFile, so the matrix "b" is
        // given up.
        auto f = VQDataFileMatBinary::initNewFileWithName(path("kept.mat"));
        EXPECT_TRUE(f->writeDoubleArray(*one, "b"));
    }
    EXPECT_EQ(readFile(path("kept.mat")), old);
    // Counts the directory entries: besides the old file, nothing may be left over from the
    // abandoned writing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(VQDataFileMatBinaryTest, AppendsOnlyWhereTheScanFindsItAgain) {
    auto one = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 1, 1);
    one->mutableDoublePointer()[0] = 5;
    const Bytes a = matrix("a", 0, 1, 1, {bitsOf(1.0)}, 8);
    writeFile(path("le.mat"), a);
    auto f = VQDataFileMatBinary::initWithName(path("le.mat"));  // not scanned first
    // The write has to learn the names already in the file by itself, or a second "a" would be
    // appended.
    EXPECT_FALSE(f->writeDoubleArray(*one, "a"));
    EXPECT_TRUE(hasMessage("Entry (a) already exists, can't overwrite it."));
    EXPECT_TRUE(f->writeDoubleArray(*one, "b"));
    f->closeFile();
    EXPECT_EQ(VQDataFile::openFileName(path("le.mat"))->variablesNames(), (std::vector<std::string>{"a", "b"}));

    const Bytes be = matrix("a", 1000, 1, 1, {bitsOf(1.0)}, 8, true);
    writeFile(path("be.mat"), be);
    auto big = VQDataFileMatBinary::initWithName(path("be.mat"));
    // The byte order holds for the file as a whole, so a matrix is refused here rather than added
    // to a big-endian file.
    EXPECT_FALSE(big->writeDoubleArray(*one, "b"));
    EXPECT_TRUE(hasMessage("The file \"" + path("be.mat") + "\" is stored big-endian: matrices can not be added to it."));
    Bytes damaged = a + matrix("c", 0, 1, 1, {bitsOf(2.0)}, 8);
    // Cuts 3 bytes off the last value of "c". A matrix appended behind it would lie beyond the
    // point where the scan stops and could not be found again.
    damaged.resize(damaged.size() - 3);
    writeFile(path("cut.mat"), damaged);
    auto cut = VQDataFileMatBinary::initWithName(path("cut.mat"));
    EXPECT_FALSE(cut->writeDoubleArray(*one, "d"));
    // Both files are closed before their bytes are compared, so closing after a refused write must
    // leave them unchanged as well.
    big->closeFile();
    cut->closeFile();
    EXPECT_EQ(readFile(path("be.mat")), be);
    EXPECT_EQ(readFile(path("cut.mat")), damaged);
}

TEST_F(VQDataFileMatBinaryTest, IndexFileListsTheEntries) {
    writeFile(path("i.mat"), matrix("ab", 0, 1, 1, {bitsOf(1.0)}, 8) + matrix("t", 51, 1, 2, {'h', 'i'}, 1));
    auto f = VQDataFile::openFileName(path("i.mat"));
    ASSERT_TRUE(f->createIndexFile(path("i.index")));
    // The index starts with a zero-terminated title. Each entry then has the 64-bit position of
    // its values, one byte for the type, rows and columns in 32 bits, and the name with its zero
    // byte.
    Bytes expected{'m', 'a', 't', ' ', 'i', 'n', 'd', 'e', 'x', ' ', 'f', 'i', 'l', 'e', 0};
    // The values of "ab" begin after 20 header bytes and 3 name bytes, at 23.
    put(expected, 23, 8, false);
    expected.push_back(0);
    put(expected, 1, 4, false);
    put(expected, 1, 4, false);
    expected.insert(expected.end(), {'a', 'b', 0});
    // The second position adds the 8 bytes of the first value, another 20-byte header and the 2
    // bytes of "t", which makes 53.
    put(expected, 23 + 8 + 20 + 2, 8, false);
    // The type byte is not a plain copy of the header word: 51 in the file is listed as 50.
    expected.push_back(50);
    put(expected, 1, 4, false);
    put(expected, 2, 4, false);
    expected.insert(expected.end(), {'t', 0});
    EXPECT_EQ(readFile(path("i.index")), expected);
}

}  // namespace
