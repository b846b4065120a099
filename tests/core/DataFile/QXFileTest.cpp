/*
 * Exercises the file handle from opening to closing: saving, binary numbers and arrays in both
 * byte orders, lines, words, separated fields and numbers as text. A typical test writes exact
 * bytes with Holding(), reads them through the handle and compares values, flags and positions.
 * Reads share one moving position, so the order of the calls within a test matters. TakeErrors()
 * returns and clears the messages, which lets a test tell silent failures from reported ones.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/DataFile/QXFile.h"
#include "core/DataFile/QXSwapBytes.h"
#include "tests/core/Arrays/QXErrorsFixture.h"
#include "tests/support/TestSupport.h"

using Strings = std::vector<std::string>;

class QXFileTest : public QXErrorsTest {
protected:
    void SetUp() override {
        // The base fixture is set up first. The directory then starts empty for each test, which
        // the count of directory entries further down relies on.
        QXErrorsTest::SetUp();
        dir = ambrel_test::freshDir("qxfile");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A file holding exactly these bytes, opened read-only.
    QXFile Holding(const std::string& bytes, const std::string& name = "in.txt") {
        const std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the handle opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return QXFile(path, QXFile::ReadOnly);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(QXFileTest, OpeningAndMissingFiles) {
    const std::string path = Path("existing.bin");
    std::ofstream(path) << "old contents";
    QXFile fresh(path, QXFile::NewFile);
    EXPECT_TRUE(fresh.IsOpen());
    EXPECT_FALSE(fresh.IsReadOnly());
    EXPECT_EQ(fresh.Length(), 0);
    fresh.Close();
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    // ReadWrite needs an existing file and does not create one. CanOpen() below answers the same
    // question without leaving a message, as the list of errors shows.
    QXFile missing(Path("missing.bin"), QXFile::ReadWrite);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(QXFile::CanOpen(Path("missing.bin"), QXFile::ReadOnly));
    QXMutableDoubleArray values(2);
    // Calls on a handle without a file return false or an empty value, and each leaves one message
    // under its own name.
    EXPECT_FALSE(missing.ReadBinary(values));
    EXPECT_EQ(missing.ReadLine(), "");
    EXPECT_FALSE(missing.WriteDouble(1.0));
    EXPECT_EQ(TakeErrors(), (Strings{"QXFile(name,type): Could not open the file \"" + Path("missing.bin") + "\"",
                                     "QXFile::ReadBinary(DoubleArray): No file", "QXFile::ReadLine(): No file",
                                     "QXFile::WriteDouble(value): No file"}));
    QXFile empty;
    EXPECT_TRUE(empty.IsReadOnly());
    EXPECT_TRUE(empty.AtEndOfFile());
    EXPECT_EQ(empty.Length(), 0);
    // The tests expect a little-endian machine; values written in machine order further down
    // depend on it.
    EXPECT_EQ(QXFile::EndianForMachine(), QXFile::LittleEndian);
}

// A new file replaces an earlier one only when it is closed whole: until
// then, after a failed write, or without Close(), the earlier file stays.
TEST_F(QXFileTest, ANewFileReplacesAnEarlierOneOnlyWhenClosedWhole) {
    const std::string path = Path("doc.bin");
    // Opens the path anew on each call, so it sees what is in place at that moment and not what a
    // handle has pending.
    auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::ofstream(path, std::ios::binary) << "earlier";
    {
        QXFile out(path, QXFile::NewFile);
        ASSERT_TRUE(out.WriteString("half a"));
        EXPECT_EQ(contents(), "earlier");
        // Locals are destroyed in reverse order, so copy goes first and out last. The single
        // message below shows that the file is given up once, with the last handle.
        QXFile copy = out;  // the last handle, not the first, decides
    }
    EXPECT_EQ(contents(), "earlier");
    EXPECT_EQ(TakeErrors(), Strings{"QXFile::~QXFile(): The new file \"" + path + "\" was not closed, so it was not saved"});

    // A full disk, made with a file-size limit in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error that the handle can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QXFile out(path, QXFile::NewFile);
        // 1 << 20 is 1,048,576 bytes, far more than the 4,096 allowed, so the block cannot be
        // written whole.
        QXMutableUCharArray block(1 << 20);
        const bool wrote = out.WriteBinary(block);
        out.Close();
        // The child answers through its exit status: 0 if the write failed and exactly two
        // messages came, the second from Close(). Leaving by _exit() matters, because returning
        // from the test body would run TearDown() in the child and remove the directory the parent
        // still uses.
        const auto errors = TakeErrors();
        ::_exit(!wrote && errors.size() == 2 && errors[1].rfind("QXFile::Close(): Could not save", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only for a process that exited by itself, so WIFEXITED is tested
    // first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(), "earlier");

    QXFile out(path, QXFile::NewFile);
    ASSERT_TRUE(out.WriteString("new version"));
    out.Close();
    EXPECT_EQ(contents(), "new version");
    EXPECT_TRUE(out.Reopen());  // the handle reads the file that is now in place
    EXPECT_EQ(out.ReadString(3), "new");
    // The child worked in the same directory, so this count covers the unclosed, the failed and
    // the completed file: none left a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // nothing left beside it
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXFileTest, LengthIsForgottenByWrites) {
    QXFile file(Path("grow.bin"), QXFile::NewFile);
    EXPECT_TRUE(file.WriteRaw("0123456789", 10));
    // Asking for the length between writes is the point: a remembered 10 would be wrong after five
    // more bytes, when it must be 15.
    EXPECT_EQ(file.Length(), 10);
    EXPECT_TRUE(file.WriteString("abcde"));
    EXPECT_EQ(file.Length(), 15);
    EXPECT_TRUE(file.WriteBinary(QXDoubleArray()));
    EXPECT_EQ(file.Length(), 15);
    file.SetPosition(3);
    EXPECT_EQ(file.ReadString(4), "3456");
    // Reading four characters from position 3 leaves the position at 7, so Z and its zero byte
    // replace bytes 7 and 8 in place.
    EXPECT_TRUE(file.WriteStringWithZero("Z"));  // switching from reading to writing is safe
    file.SetPosition(7);
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // at Z.
    EXPECT_EQ(file.ReadString(2), std::string("Z\0", 2));
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXFileTest, ReadOnlyHandlesRefuseWrites) {
    QXFile file = Holding("abc");
    EXPECT_FALSE(file.WriteString("x"));
    EXPECT_FALSE(file.WriteBinary(QXIntArray{1}));
    EXPECT_FALSE(file.WriteRaw("x", 1));
    EXPECT_EQ(TakeErrors(), (Strings{"QXFile::WriteString(string): Read only",
                                     "QXFile::WriteBinary(QXIntArray): Read only", "QXFile::WriteRaw(value): Read only"}));
    // The refused writes did not move the position, so reading starts at the first byte.
    EXPECT_EQ(file.ReadString(3), "abc");
}

TEST_F(QXFileTest, NumbersInEitherByteOrder) {
    QXFile bytes = Holding(std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(bytes.Read_int32(QXFile::LittleEndian), 1);
    bytes.SetPosition(0);
    // The same four bytes give 1 when the lowest comes first, and 0x01000000 = 16777216 when the
    // highest does.
    EXPECT_EQ(bytes.Read_int32(QXFile::BigEndian), 16777216);
    bytes.SetPosition(0);
    // With no order given, this handle reads the number as big-endian. That uses up the four
    // bytes, so the next read gives 0 and a message.
    EXPECT_EQ(bytes.Read_int32(QXFile::NoEndianGiven), 16777216);
    EXPECT_EQ(bytes.Read_int32(QXFile::LittleEndian), 0);
    EXPECT_EQ(TakeErrors(), Strings{"QXFile::Read_int32(Endian): Could not read the number"});

    QXFile file(Path("orders.bin"), QXFile::NewFile);
    ASSERT_TRUE(file.Write_double(-1234.5, QXFile::BigEndian));
    ASSERT_TRUE(file.Write_float(0.25f, QXFile::LittleEndian));
    ASSERT_TRUE(file.Write_int64(-7, QXFile::BigEndian));
    ASSERT_TRUE(file.Write_uint32(4000000000u, QXFile::BigEndian));
    ASSERT_TRUE(file.WriteDouble(3.75));  // machine order
    // The values have different sizes (8, 4, 8, 4 and 8 bytes), so they must be read in the order
    // they were written.
    file.SetPosition(0);
    EXPECT_EQ(file.Read_double(QXFile::BigEndian), -1234.5);
    EXPECT_EQ(file.Read_float(QXFile::LittleEndian), 0.25f);
    EXPECT_EQ(file.Read_int64(QXFile::BigEndian), -7);
    EXPECT_EQ(file.Read_uint32(QXFile::BigEndian), 4000000000u);
    double swapped = 3.75;
    QXSwap8Bytes(&swapped, 8);
    // The number was written in machine order, so reading it as big-endian turns its bytes around.
    // The result is a tiny number and not a NaN, so it can be compared with EXPECT_EQ.
    EXPECT_EQ(file.Read_double(QXFile::BigEndian), swapped);
    // Read back in the other order: the bytes come out turned around.
    file.SetPosition(0);
    double big = -1234.5;
    QXSwap8Bytes(&big, 8);
    EXPECT_EQ(file.Read_double(QXFile::LittleEndian), big);
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXFileTest, ArraysWrittenInOneOrderReadBackInTheOther) {
    QXMutableDoubleArray values{1.0, -2.5, 1e300};
    QXMutableUShortIntArray shorts(2);
    shorts(0) = 0x0102, shorts(1) = 0xfffe;
    {
        QXFile out(Path("arrays.bin"), QXFile::NewFile);
        // SwapEndian() works in place and reaches every handle on the same storage, so without
        // Copy() it would change values, which is compared at the end.
        QXMutableDoubleArray big = values.Copy();
        SwapEndian(big);
        ASSERT_TRUE(out.WriteBinary(big));
        ASSERT_TRUE(out.WriteBinary(shorts));
        out.Close();
    }
    QXFile in(Path("arrays.bin"), QXFile::BigEndian, QXFile::ReadOnly);
    EXPECT_EQ(in.EndianType(), QXFile::BigEndian);
    QXMutableDoubleArray back(3);
    ASSERT_TRUE(in.ReadBinary(back));
    // ReadBinary() hands over the bytes as they stand, even though the file was opened as
    // big-endian. The caller swaps the doubles; the shorts were written unswapped and need
    // nothing.
    SwapEndian(back);
    EXPECT_EQ(back, values);
    QXMutableUShortIntArray shortsBack(2);
    ASSERT_TRUE(in.ReadBinary(shortsBack));
    EXPECT_EQ(shortsBack, shorts);
    // The arrays took up 3 * 8 + 2 * 2 = 28 bytes, the whole file, so nothing is left to read.
    EXPECT_FALSE(in.ReadBinary(back));
    EXPECT_EQ(TakeErrors(), Strings{"QXFile::ReadBinary(DoubleArray): Could not read the required number of values from the file"});
}

TEST_F(QXFileTest, BinaryReadsStayInsideTheirArrays) {
    QXFile file = Holding("abcdefgh");
    QXMutableDoubleArray d(2);
    // Both ends of a range count, so 1 to 2 runs past an array whose last index is 1.
    EXPECT_FALSE(file.ReadBinary(d, QXRange(1, 2)));
    EXPECT_FALSE(file.ReadBinary(d, QXRange(-1, 1)));
    QXMutableUCharArray bytes(4);
    // Start 2 plus length 3 reaches 5, one more than the array holds.
    EXPECT_FALSE(file.ReadBinary(bytes, 2, 3));
    EXPECT_FALSE(file.ReadBinary(bytes, 5));
    QXMutableUCharArray none;
    EXPECT_FALSE(file.ReadBinary(none, 1));
    QXMutableCharArray chars(3);
    EXPECT_FALSE(file.ReadBinary(chars, 4));
    EXPECT_FALSE(file.ReadBinary(chars, -1));
    EXPECT_EQ(TakeErrors(), (Strings{"QXFile::ReadBinary(DoubleArray,Range): Range out of bounds",
                                     "QXFile::ReadBinary(DoubleArray,Range): Range out of bounds",
                                     "QXFile::ReadBinary(UCharArray,int start,int length): Invalid range",
                                     "QXFile::ReadBinary(UCharArray,int): Invalid length",
                                     "QXFile::ReadBinary(UCharArray,int): Invalid length",
                                     "QXFile::ReadBinary(CharArray,int): Invalid length",
                                     "QXFile::ReadBinary(CharArray,int): Invalid length"}));
    EXPECT_TRUE(file.ReadBinary(bytes, 1, 3));
    // The refused reads took nothing from the file, so a, b and c land in elements 1 to 3.
    EXPECT_EQ(bytes(3), 'c');
    EXPECT_TRUE(file.ReadBinary(chars, 0));
    EXPECT_EQ(file.Position(), 3);
    char buffer[8];
    // Five bytes are left and eight are wanted. The failed read still uses up the rest, which is
    // why the two reads after it fail too.
    EXPECT_FALSE(file.ReadCharacters(buffer, 8));
    EXPECT_EQ(file.ReadString(2), "");
    EXPECT_EQ(file.ReadUnsignedShort(), 0);
    EXPECT_EQ(TakeErrors(), (Strings{"QXFile::ReadCharacters(chars,howMuchToRead): Could not read the required number of values from the file",
                                     "QXFile::ReadString(length): Could not read the required number of characters from the file",
                                     "QXFile::ReadUnsignedShort(): Could not read the number"}));
    EXPECT_TRUE(file.ReadFortranBinary().IsEmpty());
}

TEST_F(QXFileTest, LinesEndInEveryForm) {
    // A line ends at \n, \r, \r\n or a zero byte. The pair counts as one end, while \r\r makes an
    // empty line between. Where the text runs out, a further read gives an empty string, hence the
    // last entry in several cases.
    struct Case {
        std::string bytes;
        Strings lines;
    } cases[] = {
        {"ab\ncd\n", {"ab", "cd", ""}},
        {"ab\r\ncd", {"ab", "cd", ""}},
        {"ab\rcd\r", {"ab", "cd", ""}},
        {"ab\r\rcd", {"ab", "", "cd"}},
        {std::string("ab\0cd", 5), {"ab", "cd", ""}},
        {"\n\n", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        QXFile file = Holding(c.bytes);
        Strings lines;
        for (size_t k = 0; k < c.lines.size(); ++k) lines.push_back(file.ReadLine(-1));
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(file.AtEndOfFile());
    }
    QXFile limited = Holding("ab\n");
    // The limit counts characters: the first call stops after a, and the next goes on with b. -1
    // means no limit, and 0 reads nothing.
    EXPECT_EQ(limited.ReadLine(1), "a");
    EXPECT_EQ(limited.ReadLine(-1), "b");
    EXPECT_EQ(limited.ReadLine(0), "");
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXFileTest, WordsAndPeeking) {
    QXFile file = Holding("  x1 y\r\nz\tw");
    EXPECT_EQ(file.PeekNextWord(), "x1");
    EXPECT_EQ(file.NextWord(), "x1");
    // A word takes the separator after it along, so the position is already on y.
    EXPECT_EQ(file.CharacterAtCurrentPosition(), 'y');
    EXPECT_EQ(file.NextWord(), "y");
    EXPECT_EQ(file.NextWord(), "z");  // the "\r\n" went with y
    EXPECT_EQ(file.NextWord(), "w");
    EXPECT_EQ(file.NextWord(), "");
    EXPECT_EQ(file.CharacterAtCurrentPosition(), -1);
    QXFile control = Holding("\tabc");
    // Leading spaces are skipped, but a leading tab ends a word at once, so the first word is
    // empty.
    EXPECT_EQ(control.NextWord(), "");
    EXPECT_EQ(control.NextWord(), "abc");
}

TEST_F(QXFileTest, NumbersBetweenSeparators) {
    struct Read {
        double value;  // NaN: not a number
        bool failed;
        bool endOfLine;
    };
    const double nan = std::nan("");
    // An empty field or a wrong character gives NaN with failed set, but no message. In the case
    // with two \n in a row, the empty line gives both failed and endOfLine. A number that stops at
    // the end of the file does not set endOfLine.
    struct Case {
        std::string bytes;
        char separator;
        std::vector<Read> reads;
    } cases[] = {
        {"1.5,2e3\n", ',', {{1.5, false, false}, {2000, false, true}}},
        {",7", ',', {{nan, true, false}, {7, false, false}}},
        {"1.2.3,4", ',', {{nan, true, false}}},
        {"-4.5e-1 ;+3\r\n8", ';', {{-0.45, false, false}, {3, false, true}, {8, false, false}}},
        {"1\r2\n\n3", ',', {{1, false, true}, {2, false, true}, {nan, true, true}, {3, false, false}}},
        {"1 2 3", ' ', {{1, false, false}, {2, false, false}, {3, false, false}}},
        {"1,5;2", ';', {{nan, true, false}}},
        {"abc", ',', {{nan, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        QXFile file = Holding(c.bytes);
        for (const Read& r : c.reads) {
            bool failed = false, endOfLine = false;
            const double v = file.ReadNumberWithSeparator(c.separator, failed, endOfLine);
            // NaN is not equal to itself, so it needs its own test.
            if (std::isnan(r.value))
                EXPECT_TRUE(std::isnan(v));
            else
                EXPECT_DOUBLE_EQ(v, r.value);
            EXPECT_EQ(failed, r.failed);
            EXPECT_EQ(endOfLine, r.endOfLine);
        }
    }
    EXPECT_EQ(TakeErrors(), None());

    QXFile longNumber = Holding(std::string(45, '1') + ",2");
    bool failed, endOfLine;
    EXPECT_TRUE(std::isnan(longNumber.ReadNumberWithSeparator(',', failed, endOfLine)));
    QXFile cut = Holding("1,2e");
    longNumber.ReadNumberWithSeparator(',', failed, endOfLine);
    // Takes the 1 and its comma, which leaves "2e", an exponent without digits, for the next call.
    cut.ReadNumberWithSeparator(',', failed, endOfLine);
    EXPECT_TRUE(std::isnan(cut.ReadNumberWithSeparator(',', failed, endOfLine)));
    EXPECT_TRUE(failed);
    EXPECT_EQ(TakeErrors(),
              (Strings{"QXFile::ReadNumberWithSeparator(separator,failed,endOfLine): Number text longer than 40 characters",
                       "QXFile::ReadNumberWithSeparator(separator,failed,endOfLine): Incomplete number at the end of the file"}));
}

TEST_F(QXFileTest, TextsBetweenSeparators) {
    QXFile file = Holding("\"a,b\",c d ,\"x\ny\"\r\nlast");
    bool failed = true, endOfLine = true;
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "a,b");
    EXPECT_FALSE(failed);
    // A quoted text stops right after its closing quote, so the comma is still there and reads as
    // an empty field. The \r\n after the second quoted text does the same below, with endOfLine
    // set.
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "");  // the comma after the quote
    EXPECT_FALSE(failed);
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "");  // "c d": a space inside
    EXPECT_TRUE(failed);
    // The failed read stopped in front of d; this call takes d, the space behind it and the comma.
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "d");
    EXPECT_FALSE(failed);
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "x\ny");
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "");
    EXPECT_TRUE(endOfLine);
    EXPECT_EQ(file.ReadStringWithSeparator(',', failed, endOfLine), "last");
    EXPECT_FALSE(endOfLine);
    EXPECT_EQ(TakeErrors(), None());

    QXFile open = Holding("\"never closed");
    EXPECT_EQ(open.ReadStringWithSeparator(',', failed, endOfLine), "never closed");
    EXPECT_EQ(TakeErrors(),
              Strings{"QXFile::ReadStringWithSeparator(separator,failed,endOfLine): The quoted text has no closing quote"});
}

TEST_F(QXFileTest, NumbersWrittenAsText) {
    QXFile short_ = Holding("1 2");
    QXMutableDoubleArray three(3);
    // The fill value shows that the elements read before the failure are stored even though the
    // call returns false.
    three = -1.0;
    EXPECT_FALSE(short_.ReadAscii(three));
    EXPECT_EQ(three(0), 1);
    EXPECT_EQ(three(1), 2);
    EXPECT_EQ(TakeErrors(), Strings{"QXFile::ReadAscii(DoubleArray): Could not read the required number of values from the file"});

    QXFile mixed = Holding("x1.5\n\t-2e2, 3.25");
    // One stray byte in front of a number is passed over, here the x and the space after the
    // comma.
    EXPECT_TRUE(mixed.ReadAscii(three));
    EXPECT_EQ(three(1), -200);
    EXPECT_EQ(three(2), 3.25);
    QXFile junk = Holding("ab 1");
    EXPECT_FALSE(junk.ReadAscii(three));  // two bytes that are not numbers: gives up silently

    QXFile ints = Holding("a7;;-8 x 99999999999");
    QXMutableIntArray i(3);
    EXPECT_TRUE(ints.ReadAscii(i));
    EXPECT_EQ(i(0), 7);
    EXPECT_EQ(i(1), -8);
    // A number too large for the array is held at the largest int32_t, without a message.
    EXPECT_EQ(i(2), 2147483647);
    QXFile floats = Holding("--0.5 1e-3");
    QXMutableFloatArray f(2);
    EXPECT_TRUE(floats.ReadAscii(f));
    EXPECT_EQ(f(0), -0.5f);
    EXPECT_EQ(f(1), 1e-3f);
    EXPECT_EQ(TakeErrors(), None());

    QXFile numbers = Holding("  12.5abc-3\n");
    EXPECT_EQ(numbers.ReadAsciiNumber(), 12.5);
    // Unlike ReadAscii(), which gives up at two stray bytes, this passes over all of abc to reach
    // -3.
    EXPECT_EQ(numbers.ReadAsciiNumber(), -3);
    EXPECT_TRUE(std::isnan(numbers.ReadAsciiNumber()));
}

// Out of a float's range a text reads as strtof reads it: an infinity when too
// large, a zero when too small, whichever sign its exponent has.
TEST_F(QXFileTest, FloatsOutOfRangeBecomeInfinityOrZero) {
    const float inf = std::numeric_limits<float>::infinity();
    // With 45 zeros, the 1 in "0." + zeros + "01" is the 47th decimal, below the smallest float of
    // about 1.4e-45. In front of the zeros, 1e45 * 1e-5 = 1e40 is above the largest, about 3.4e38.
    const std::string zeros(45, '0');
    struct Case {
        std::string text;
        float want;
    } cases[] = {
        {"1e39", inf},
        {"-1e39", -inf},
        {"1e-50", 0.0f},
        {"-1e-50", -0.0f},
        {"0." + zeros + "01", 0.0f},     // 1e-47 with no exponent
        {"-0." + zeros + "01", -0.0f},
        {"1" + zeros + "e-5", inf},      // 1e40 with a negative exponent
        {"-1" + zeros + "e-5", -inf},
    };
    for (const Case& c : cases) {
        QXFile file = Holding(c.text + "\n");
        QXMutableFloatArray f(1);
        EXPECT_TRUE(file.ReadAscii(f)) << c.text;
        EXPECT_EQ(f(0), c.want) << c.text;
        // 0.0f and -0.0f compare equal, so the sign is tested separately.
        EXPECT_EQ(std::signbit(f(0)), std::signbit(c.want)) << c.text;
        // The whole text must be used up, digits and exponent, with the newline left unread.
        EXPECT_EQ(file.Position(), int64_t(c.text.size())) << c.text;
    }
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXFileTest, FindMovesOntoTheByte) {
    std::string bytes(3000, 'a');
    bytes[2500] = 'Z';
    QXFile file = Holding(bytes);
    file.SetPosition(10);
    EXPECT_TRUE(file.Find('Z'));
    EXPECT_EQ(file.Position(), 2500);
    EXPECT_EQ(file.ReadString(1), "Z");
    // The last read went past the one Z. A search that finds nothing leaves the position where it
    // was, at 2501.
    EXPECT_FALSE(file.Find('Z'));
    EXPECT_EQ(file.Position(), 2501);
    file.MoveToEnd();
    EXPECT_FALSE(file.Find('a'));
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXFileTest, CloseIsSharedAndReopenReads) {
    QXFile file = Holding("data");
    QXFile copy = file;
    copy.Close();
    // The copy and the original share one open file, so closing either closes both, and reopening
    // through one lets the other read from the start.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadString(2), "");
    EXPECT_EQ(TakeErrors(), Strings{"QXFile::ReadString(length): No file"});
    EXPECT_TRUE(file.Reopen());
    EXPECT_EQ(copy.ReadString(4), "data");
    QXFile other;
    other = file;
    EXPECT_EQ(other.Name(), file.Name());
    std::string text = StderrOf([&] { other.pinfo(); });
    EXPECT_EQ(text, "File = " + file.Name() + " [read only]");
}
