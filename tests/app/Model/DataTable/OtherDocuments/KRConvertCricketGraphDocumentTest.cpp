/*
 * Builds small Cricket Graph inputs byte by byte and checks what the converters make of them:
 * headers, values, masks, damage text, plain lines or no result. The tests on the Folder fixture
 * run an inline Python script that writes a file under path(), require its output to be empty,
 * then load the file with read() and convert it. The remaining tests build their bytes in memory
 * and need no file. The graph file walk is judged by the messages it adds to the shared message
 * center, since its return value is false in every case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "app/Model/DataTable/OtherDocuments/KRConvertCricketGraphDocument.h"
#include "app/Model/DataTable/OtherDocuments/KROtherDocumentFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/OtherDocuments/OtherDocumentsTestSupport.h"

using other_documents_test::Folder;
using other_documents_test::numbers;
using other_documents_test::texts;

namespace {

// Extended values as numpy's long double holds them, big-endian, each
// followed by the double Python's float() makes of it.
const char* kExtendedPairs = R"PY(
import numpy as np, struct, sys
values = ['1.5', '-0.0', '0', 'inf', '-inf', 'nan', '1e-300', '-1e300', '3.14159', '5e-324',
          '1e-4000', '1e4000', '0.1', '-123456.789']
with open(sys.argv[1], 'wb') as f:
    for v in values:
        x = np.longdouble(v)
        f.write(x.tobytes()[:10][::-1])
        f.write(struct.pack('<d', float(x)))
)PY";

// Prepended to a test's own script, so both run as one program. ext() takes the ten value bytes of
// a little-endian long double and reverses them. field() writes a signed length byte before the
// name and puts the kind at offset 4 of twelve attribute bytes. record() is a fixed 156 bytes with
// all integers big-endian. MISSING is a NaN with a particular payload, ten bytes long like any
// ext() value, so it can stand in a list of values.
const char* kBuilders = R"PY(
import numpy as np, struct, sys

def ext(x):
    return np.longdouble(x).tobytes()[:10][::-1]

def field(name, kind):
    attributes = bytearray(12)
    struct.pack_into('>H', attributes, 4, kind)
    return b't' + struct.pack('b', len(name)) + name + bytes(attributes)

def header(fields):
    return b'\t'.join(fields) + b'\r'

def record(kind, type_, name, order, A=0, B=0, C=0, D=0, E=0):
    r = bytearray(156)
    r[0] = kind
    r[9] = type_
    struct.pack_into('>IIII', r, 10, A, B, C, D)
    r[37:37 + len(name)] = name
    struct.pack_into('>I', r, 122, E)
    struct.pack_into('>H', r, 154, order)
    return bytes(r)

MISSING = struct.pack('>HQ', 0x7FFF, 0xC00C000000000000)
)PY";

// A file that can't be read comes back as an empty string, so a test that loops over the bytes
// must also check that there are some.
std::string read(const std::string& path) { return KROtherDocumentFile::readWhole(path).value_or(""); }

}  // namespace

TEST_F(Folder, ExtendedValuesBecomeTheNearestDouble) {
    ASSERT_EQ(python(kExtendedPairs, path("pairs")), "");
    const std::string bytes = read(path("pairs"));
    // Each entry is 10 extended bytes plus an 8-byte double.
    ASSERT_EQ(bytes.size() % 18, 0u);
    ASSERT_GT(bytes.size(), 0u);
    for (size_t at = 0; at < bytes.size(); at += 18) {
        double expected = 0;
        // Copied rather than cast, because at + 10 need not be aligned for a double.
        std::memcpy(&expected, bytes.data() + at + 10, 8);
        const double got = KRExtendedToDouble(reinterpret_cast<const unsigned char*>(bytes.data() + at));
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << "value " << at / 18;
        } else {
            EXPECT_EQ(got, expected) << "value " << at / 18;
            // -0.0 == 0.0 holds, so only the sign bit shows that a negative zero survived.
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << "value " << at / 18;
        }
    }
}

TEST_F(Folder, TheColumnFormKeepsRowsMissingValuesAndTexts) {
    // In the first column 0x03 sets the row to 1 for the value 1, 0x01 puts 2 in the next row,
    // 0x04 passes over row 3 so that 4 lands in row 4, and 0x02 ends the column. The text column
    // jumps to row 4 for "a" and row 6 for "b", each text led by its length byte.
    ASSERT_EQ(python(std::string(kBuilders) + R"PY(
data = b'\x00\x03\x2A\x0D' + header([field(b'x', 2), field(b'name', 1)])
data += b'\x03' + struct.pack('>H', 1) + ext(1) + b'\x01' + ext(2) + b'\x04' + ext(4) + b'\x02'
data += b'\x03' + struct.pack('>H', 4) + b'\x01a' + b'\x03' + struct.pack('>H', 6) + b'\x01b' + b'\x02'
open(sys.argv[1], 'wb').write(data)
)PY", path("columns.cg")), "");
    auto r = KRConvertCricketGraphBytes(read(path("columns.cg")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->headers, (std::vector<std::string>{"x", "name"}));
    EXPECT_EQ(numbers(*r, 0), (std::vector<double>{1, 2, -1, 4}));
    // The mask holds 0 for a missing row; the columns keep their own lengths, here 4 and 6 rows.
    EXPECT_EQ(r->masks[0], (std::vector<uint8_t>{1, 1, 0, 1}));
    EXPECT_EQ(texts(*r, 1), (std::vector<std::string>{"", "", "", "a", "", "b"}));
    EXPECT_EQ(r->masks[1], (std::vector<uint8_t>{0, 0, 0, 1, 0, 1}));
    EXPECT_TRUE(r->damage.empty());
    // Cut inside the second column: the first is kept and the damage named.
    const std::string whole = read(path("columns.cg"));
    // The last three bytes are the length of "b", the letter and the end code, so the data stops
    // right after the jump to row 6.
    auto cut = KRConvertCricketGraphBytes(whole.substr(0, whole.size() - 3));
    ASSERT_TRUE(cut);
    EXPECT_EQ(numbers(*cut, 0), (std::vector<double>{1, 2, -1, 4}));
    EXPECT_FALSE(cut->damage.empty());
}

TEST_F(Folder, TheTextFormGivesLinesAndANegativeNameLengthEndsTheHeader) {
    // The length byte 0xFD of the second file is -3 when read as signed.
    ASSERT_EQ(python(std::string(kBuilders) + R"PY(
data = b'\x2A\x0D' + header([field(b'a', 2), field(b'b\xe9', 1)]) + b'1\t2\r\r3\tx\r'
open(sys.argv[1], 'wb').write(data)
bad = b'\x2A\x0D' + b't\xfd' + b'abc' + bytes(12) + b'\r' + b'1\r'
open(sys.argv[1] + '.bad', 'wb').write(bad)
)PY", path("text.cg")), "");
    auto r = KRConvertCricketGraphBytes(read(path("text.cg")));
    ASSERT_TRUE(r && r->lines);
    // The field names become the first line, joined by a tab, and byte 0xE9 comes out as UTF-8.
    // The doubled carriage return gives an empty line, while the final one adds none.
    EXPECT_EQ(*r->lines, (std::vector<std::string>{"a\tb\xC3\xA9", "1\t2", "", "3\tx"}));
    auto bad = KRConvertCricketGraphBytes(read(path("text.cg") + ".bad"));
    ASSERT_TRUE(bad && bad->lines);
    EXPECT_TRUE(bad->headers.empty());
    // The header line is still present but empty, so data lines keep their place after it.
    EXPECT_EQ(bad->lines->front(), "");
}

TEST_F(Folder, VersionThreeColumnsComeInTheirOrderWithMissingValues) {
    // For three numbers A is 40: ten leading bytes plus 30 of values, without the two closing
    // bytes. For three texts B is 16, four leading bytes plus three 4-byte offsets, and C is the
    // pool's 8 bytes. Offsets count from the pool's start and texts end at a zero byte: 1 gives
    // "abc", 5 gives "de", 0 gives "".
    const std::string script = std::string(kBuilders) + R"PY(
def number_column(name, order, values):
    body = bytes(10) + b''.join(values) + bytes(2)
    return record(0x30, 0x31, name, order, A=10 * (len(values) + 1)) + body + bytes(302)

def text_column(name, order, offsets, pool):
    body = bytes(4) + b''.join(struct.pack('>I', o) for o in offsets) + pool + bytes(2)
    return record(0x30, 0x34, name, order, B=4 * (len(offsets) + 1), C=len(pool)) + body + bytes(302)

prefix = b'\x00\x00' + bytes(30) + b'\xff\xff' + b'Column'
data = prefix + bytes(113)
data += number_column(b'speed', int(sys.argv[2]), [ext(1.5), MISSING, ext(-2)])
data += text_column(b'label', int(sys.argv[3]), [1, 5, 0], b'\x00abc\x00de\x00')
data += b'\xee' * 40
open(sys.argv[1], 'wb').write(data)
)PY";
    // The order numbers follow the output path on the command line.
    ASSERT_EQ(python(script, path("three.cg") + "' '2' '1"), "");
    auto r = KRConvertCricketGraphBytes(read(path("three.cg")));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->binary);
    EXPECT_TRUE(r->damage.empty()) << r->damage;
    // Order numbers 2 and 1 swap the columns.
    ASSERT_EQ(r->headers, (std::vector<std::string>{"label", "speed"}));
    EXPECT_EQ(texts(*r, 0), (std::vector<std::string>{"abc", "de", ""}));
    // An empty mask means no row is missing; the text at offset 0 is an empty string, not a
    // missing value.
    EXPECT_TRUE(r->masks[0].empty());
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(numbers(*r, 1).size(), 3u);
    EXPECT_EQ(numbers(*r, 1)[0], 1.5);
    EXPECT_EQ(numbers(*r, 1)[2], -2);
    EXPECT_EQ(r->masks[1], (std::vector<uint8_t>{1, 0, 1}));

    // Order numbers 1 and 1 leave the file's order.
    ASSERT_EQ(python(script, path("same.cg") + "' '1' '1"), "");
    auto same = KRConvertCricketGraphBytes(read(path("same.cg")));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->headers, (std::vector<std::string>{"speed", "label"}));
    // Cut inside the text column: the number column is kept, the damage named.
    const std::string whole = read(path("same.cg"));
    // The 40 filler bytes, 302 zeros and 26 body bytes make 368, so 12 more come off the text
    // column's 156-byte record, taking its order number at offset 154 with them.
    auto cut = KRConvertCricketGraphBytes(whole.substr(0, whole.size() - 380));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->headers, std::vector<std::string>{"speed"});
    EXPECT_FALSE(cut->damage.empty());
}

TEST(CricketGraph, FirstBytesTellTheForms) {
    std::string text(40, '\0');
    text[0] = 0x2A;
    text[1] = 0x0D;
    EXPECT_TRUE(KRIsCricketGraphBytes(text, 40));
    // The second argument is the size to judge by; the string itself still holds 40 bytes.
    EXPECT_FALSE(KRIsCricketGraphBytes(text, 31));  // too short without type codes
    std::string plain(40, 'a');
    EXPECT_FALSE(KRIsCricketGraphBytes(plain, 40));
    const unsigned char three[16] = {0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0x02, 0x4E, 0, 0, 0, 0xDE};
    // The explicit length matters because the first byte is zero, which would otherwise end the
    // string at once.
    std::string iii(reinterpret_cast<const char*>(three), 16);
    iii.resize(40, '\0');
    EXPECT_TRUE(KRIsCricketGraphBytes(iii, 40));
    // No 0xFF 0xFF and "Column": a version III file gives nothing.
    EXPECT_FALSE(KRConvertCricketGraphBytes(iii));
    EXPECT_FALSE(KRConvertCricketGraphBytes(plain));
}

// The graph file's records are walked to the font record; nothing is read
// from it, and a walk that ends any other way is reported.
TEST(CricketGraphIII, TheGraphFileWalkEndsAtItsFontRecordAndTakesNothing) {
    // A record is 0xFF, a tag, a big-endian 32-bit length that counts the body alone, then the
    // body. The 300-byte body makes the length 0x012C, so more than its lowest byte has to be
    // read.
    auto record = [](char tag, const std::string& body) {
        const auto n = uint32_t(body.size());
        return std::string{char(0xFF), tag, char(n >> 24), char(n >> 16 & 0xFF), char(n >> 8 & 0xFF), char(n & 0xFF)} +
               body;
    };
    // Bytes after the font record; the case without them is reported although its records are well
    // formed.
    const std::string tail(12, '\0');
    const struct {
        const char* what;
        std::string bytes;
        bool reported;
    } cases[] = {
        {"records up to the font record", record('A', "abc") + record('W', std::string(300, 'w')) + record('F', "") + tail,
         false},
        {"a record that is no record", record('A', "abc") + "x" + tail, true},
        {"a length past the end", record('A', "abc") + std::string{char(0xFF), 'B', char(0xFF), char(0xFF), char(0xFF),
                                                                   char(0xFF)} + tail,
         true},
        {"the font record too near the end", record('A', "abc") + record('F', ""), true},
        {"no bytes", "", true},
    };
    const std::string reason = "Could not parse the content as a Cricket Graph III file.";
    // Counts matching messages in a center shared by all cases, so each case compares the count
    // before and after its own call.
    auto reports = [&] {
        int n = 0;
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            n += m.shortDescription() == reason;
        return n;
    };
    for (const auto& c : cases) {
        const int before = reports();
        EXPECT_FALSE(KRConvertCricketGraphIII_151(c.bytes)) << c.what;
        EXPECT_EQ(reports() > before, c.reported) << c.what;
    }
}

TEST(CricketGraphIII, TheByteDiagnosticShowsTheOffsetAndTheBytesThatExist) {
    std::string bytes;
    // The largest value is 69 * 3 = 207, so each byte is distinct and identifies its offset.
    for (int i = 0; i < 70; ++i) bytes.push_back(char(i * 3));
    std::ostringstream out;
    DisplayTheNext20Bytes(bytes, 17, out);
    std::string expected = "offset = 17 (0x11)\n  as bytes\n  ";
    char hex[8];
    // A full dump is 50 bytes, here offsets 17 to 66, each written as a space and unpadded hex.
    for (int i = 17; i < 67; ++i) {
        std::snprintf(hex, sizeof hex, " %x", unsigned(uint8_t(i * 3)));
        expected += hex;
    }
    EXPECT_EQ(out.str(), expected + "\n");
    std::ostringstream nearEnd;
    // Only offsets 68 and 69 remain, holding 204 (cc) and 207 (cf), so the dump stops at the end
    // of the data.
    DisplayTheNext20Bytes(bytes, 68, nearEnd);
    EXPECT_EQ(nearEnd.str(), "offset = 68 (0x44)\n  as bytes\n   cc cf\n");
}
