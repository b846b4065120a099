/*
 * Checks that property list values survive being written as XML or binary and read back, and that
 * input the codec cannot represent is refused. Many tests push one value through both forms and
 * compare; sample() is the shared value, and the Python text further down spells the same one, so
 * the two have to change together. Deeply nested and heavily shared lists are built as raw bytes
 * or text instead of through the writers, which have limits of their own. Some tests start a
 * Python process on files in a fresh directory, so that plistlib judges the result and not just
 * the codec's own reader.
 */
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/BinaryPlistScan.h"

#include "tests/platform/PropertyList/BinaryPlistFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sys/wait.h>

// Readable failure output: the value as XML when it can be written.
void PrintTo(const platform::PropertyList& value, std::ostream* os) {
    // toXML answers an empty string for a value it refuses, for example one holding a none, so
    // emptiness is the only check needed here.
    std::string xml = platform::PropertyListCodec::toXML(value);
    *os << (xml.empty() ? std::string("<not writable>") : xml);
}

namespace {

using PL = platform::PropertyList;
using namespace plist_fixtures;

const char* kPython = "/usr/bin/python3";

// The two plistlib tests assert on this, so a machine without the interpreter fails them with a
// message instead of passing with nothing checked.
bool havePython() { return std::filesystem::exists(kPython); }

// Runs a command, answering its exit status and standard output.
std::pair<int, std::string> run(const std::string& command) {
    std::string out;
    // The shell splits the command at spaces, so callers build it from plain words and paths.
    // Standard error is folded into the output, which lets a Python traceback show up in the
    // failure message.
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, out};
    std::array<char, 4096> buf;
    // The read goes on to the end of the pipe before pclose: a child with much to print would
    // otherwise block on a full pipe or be cut off. Appending with the count n keeps NUL bytes in
    // the output.
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = ::pclose(p);
    // A child ended by a signal has no exit status, so it answers -1, as a failed popen does.
    // Neither can be mistaken for the 0 that the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before a Python process opens it.
    std::ofstream(path, std::ios::binary) << text;
}

PL::Bytes allBytes() {
    PL::Bytes b;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

// A value with every kind, nesting, and edge values of each.
PL sample() {
    // The order of the set calls matters: the tests compare keys() with it, and the dictionary in
    // kPythonSample lists its keys in the same order.
    PL d = PL::dictionary();
    d.set("int", PL::integer(42));
    d.set("neg", PL::integer(-7));
    d.set("max", PL::integer(std::numeric_limits<int64_t>::max()));
    d.set("min", PL::integer(std::numeric_limits<int64_t>::min()));
    d.set("real", PL::real(0.1));
    // One third has no short decimal form, so the XML text must carry enough digits to give back
    // the same double, not merely a close one.
    d.set("third", PL::real(1.0 / 3.0));
    // This is the smallest positive double, a subnormal; a reader or writer that flushes such
    // numbers to zero would fail here.
    d.set("tiny", PL::real(5e-324));
    // A real without a fraction has to stay a real. Written as a bare 2 it would come back as an
    // integer.
    d.set("whole", PL::real(2.0));
    d.set("yes", PL::boolean(true));
    d.set("no", PL::boolean(false));
    // Dates count seconds from the start of 2001 in UTC: 7076 days of 86400 seconds plus 45015
    // seconds is 611411415, which is 2020-05-17 12:30:15, the datetime in kPythonSample.
    d.set("date", PL::date(611411415)); // XML keeps whole seconds
    d.set("data", PL::data(allBytes()));
    d.set("empty", PL::data(PL::Bytes()));
    // The literal is split before the e because a hex escape takes in all hex digits that follow
    // it, and e is one. The text holds the characters XML must escape, and the sequence that ends
    // a CDATA section.
    d.set("str", PL::string("Gr\xC3\xBC\xC3\x9F" "e <&> \"q\" ]]>"));
    // An empty key is a key like the others and must survive with its empty text.
    d.set("", PL::string(""));
    PL arr = PL::array({PL::integer(1), PL::real(2.5), PL::string("x"), PL::array(), PL::dictionary()});
    d.set("arr", arr);
    PL inner = PL::dictionary({{"b", PL::array({PL::boolean(true)})}});
    d.set("nested", PL::dictionary({{"a", inner}}));
    return d;
}

// Each form is written, read back and compared twice, once by value and once by keys(), so that a
// change in key order is reported on its own.
TEST(PropertyListCodec, RoundTripsKeepKindsValuesAndOrder) {
    PL value = sample();
    std::string xml = platform::PropertyListCodec::toXML(value);
    ASSERT_FALSE(xml.empty());
    auto fromXml = platform::PropertyListCodec::fromXML(xml);
    ASSERT_TRUE(fromXml.has_value());
    EXPECT_EQ(*fromXml, value);
    EXPECT_EQ(fromXml->keys(), value.keys());

    auto binary = platform::PropertyListCodec::toBinary(value);
    ASSERT_FALSE(binary.empty());
    auto fromBin = platform::PropertyListCodec::fromBinary(binary);
    ASSERT_TRUE(fromBin.has_value());
    EXPECT_EQ(*fromBin, value);
    EXPECT_EQ(fromBin->keys(), value.keys());

    // fromData tells the two forms apart.
    EXPECT_EQ(*platform::PropertyListCodec::fromData(binary), value);
    // The pointer and size overload takes the XML text here, while the line before it passes the
    // byte vector.
    EXPECT_EQ(*platform::PropertyListCodec::fromData(xml.data(), xml.size()), value);
}

TEST(PropertyListCodec, ScalarsAtTopLevelAndSpecialReals) {
    // Values that are not containers must also work as the root of a list. The date is negative,
    // thus before 2001, and has whole seconds because XML would drop a fraction.
    const std::vector<PL> cases = {
        PL::integer(0),          PL::integer(-1),           PL::real(-0.5),
        PL::real(1e300),         PL::real(-1e-300),         PL::real(123456789.123456789),
        PL::boolean(false),      PL::string("plain"),       PL::date(-123456),
        PL::data(PL::Bytes{0}),  PL::array(),               PL::dictionary(),
    };
    for (const PL& v : cases) {
        auto x = platform::PropertyListCodec::fromXML(platform::PropertyListCodec::toXML(v));
        auto b = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(v));
        // Both reads must have given a value before the lines below dereference them; the kind is
        // printed as a number to tell which case failed.
        ASSERT_TRUE(x && b) << static_cast<int>(v.kind());
        EXPECT_EQ(*x, v) << platform::PropertyListCodec::toXML(v);
        EXPECT_EQ(*b, v);
    }
}

TEST(PropertyListCodec, BinaryDatesKeepMicroseconds) {
    // The negative times with fractions matter most: splitting -1.75 into whole seconds and
    // microseconds can go wrong by a full second if the two parts get different signs or rounding.
    for (double t : {0.25, -123456.5, 611411415.000001, -1.75, -1e9 - 0.5}) {
        auto b = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(PL::date(t)));
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->asDate(), t, 2e-6) << t; // libplist truncates microseconds
    }
    // Dates the 32-bit seconds cannot hold are not written at all.
    EXPECT_TRUE(platform::PropertyListCodec::toBinary(PL::date(-3e9)).empty());
    // The first refused date, -3e9, lies below the 32-bit minimum of -2147483648. A NaN is no
    // point in time at all, so the XML writer refuses it too.
    EXPECT_TRUE(platform::PropertyListCodec::toXML(PL::date(NAN)).empty());
}

TEST(PropertyListCodec, TextMustBeUTF8WithoutNul) {
    // The length 3 is given because a string made from the bare literal would end at the NUL and
    // hold just the a.
    EXPECT_TRUE(platform::PropertyListCodec::toXML(PL::string(std::string("a\0b", 3))).empty());
    // Four ways to be invalid: bytes that do not occur in UTF-8, a two-byte sequence cut after its
    // first byte, an encoded surrogate (U+D800), and the overlong two-byte form of NUL.
    for (const char* bad : {"\xff\xfe abc", "ab\xC3", "\xED\xA0\x80", "\xC0\x80"}) {
        EXPECT_TRUE(platform::PropertyListCodec::toBinary(PL::string(bad)).empty()) << bad;
        // The same bytes are tried as a dictionary key, since keys are checked as strictly as
        // values.
        EXPECT_TRUE(platform::PropertyListCodec::toXML(PL::dictionary({{bad, PL::integer(1)}})).empty()) << bad;
        // The message is read directly after the refused call, before another codec call can
        // replace it.
        EXPECT_NE(platform::PropertyListCodec::lastError().find("NUL character or bytes that are not UTF-8"),
                  std::string::npos) << bad;
        // Its storable form is written, and stays as it is.
        const std::string kept = platform::PropertyListCodec::storableText(bad);
        // These three bytes are U+FFFD, the replacement character, put in where the text could not
        // be kept.
        EXPECT_NE(kept.find("\xEF\xBF\xBD"), std::string::npos) << bad;
        EXPECT_FALSE(platform::PropertyListCodec::toBinary(PL::string(kept)).empty()) << bad;
        // Applying storableText a second time changes nothing, so callers may pass text that has
        // already been through it.
        EXPECT_EQ(platform::PropertyListCodec::storableText(kept), kept) << bad;
    }
    // One NUL becomes one replacement character. The literal is split so that the b is not read as
    // part of the hex escape.
    EXPECT_EQ(platform::PropertyListCodec::storableText(std::string("a\0b", 3)), "a\xEF\xBF\xBD" "b");
    // A valid four-byte character, U+1F600, passes through untouched, so only invalid text is
    // altered.
    EXPECT_EQ(platform::PropertyListCodec::storableText("\xF0\x9F\x98\x80 ok"), "\xF0\x9F\x98\x80 ok");
    EXPECT_FALSE(platform::PropertyListCodec::toBinary(PL::string("\xF0\x9F\x98\x80 ok")).empty());
    PL d = PL::dictionary({{std::string("k\0", 2), PL::integer(1)}});
    EXPECT_TRUE(platform::PropertyListCodec::toBinary(d).empty());
    // A binary list whose key holds a NUL (made by changing a written one).
    auto good = platform::PropertyListCodec::toBinary(PL::dictionary({{"ab", PL::string("cd")}}));
    // The key becomes a NUL and b, the value c and a NUL. Bytes are overwritten and none are
    // added, so lengths and offsets stay valid and the NULs are the one reason to refuse the list.
    for (size_t i = 0; i + 1 < good.size(); ++i) {
        if (good[i] == 'a' && good[i + 1] == 'b') good[i] = 0;
        if (good[i] == 'c' && good[i + 1] == 'd') good[i + 1] = 0;
    }
    EXPECT_FALSE(platform::PropertyListCodec::fromBinary(good));
    // Object offsets may point into the 8-byte header; libplist follows them
    // (here one reads "list00..." as UTF-16 text holding a NUL, used as a key).
    auto fixture = ambrel_test::dataDir() / "platform" / "PropertyList" /
                   "nul-in-string-at-header-offset.bplist";
    // Without this check a missing fixture would also make readFile answer nothing, and the test
    // would pass without reading the bytes it is about.
    ASSERT_TRUE(std::filesystem::exists(fixture));
    EXPECT_FALSE(platform::PropertyListCodec::readFile(fixture));
    // A key whose length is written as a 16-byte integer.
    std::vector<uint8_t> key = {0x6F, 0x14};
    // Marker 0x6F means UTF-16 text whose length follows as an integer, and 0x14 means that
    // integer has 2^4 = 16 bytes. The first eight are 0 and the last eight hold 3, so the text has
    // three units: a, NUL and c.
    for (uint8_t b : bigEndian(0, 8)) key.push_back(b);
    for (uint8_t b : bigEndian(3, 8)) key.push_back(b);
    for (char b : {'\0', 'a', '\0', '\0', '\0', 'c'}) key.push_back(static_cast<uint8_t>(b));
    auto dict = [&](std::vector<uint8_t> keyObject) {
        // Object 0 is a dictionary with one entry (0xD1) and four-byte references: its key is
        // object 1 and its value object 2, a one-byte integer 5.
        return binaryPlist({{0xD1, 0, 0, 0, 1, 0, 0, 0, 2}, keyObject, {0x10, 0x05}});
    };
    EXPECT_FALSE(platform::PropertyListCodec::fromBinary(dict(key)));
    // The third byte from the end is the low half of the second UTF-16 unit. Filling it turns the
    // NUL into b and leaves all else alike, which shows that the NUL caused the refusal above.
    key[key.size() - 3] = 'b'; // "abc" reads
    auto abc = platform::PropertyListCodec::fromBinary(dict(key));
    ASSERT_TRUE(abc);
    EXPECT_EQ(*abc, PL::dictionary({{"abc", PL::integer(5)}}));
    std::string xml = "<plist><string>a\0b</string></plist>";
    EXPECT_FALSE(platform::PropertyListCodec::fromXML(std::string_view(xml.data(), xml.size())));
    // Here the NUL is spelled as a character reference, so looking for a zero byte in the raw text
    // would not find it.
    EXPECT_FALSE(platform::PropertyListCodec::fromXML("<plist><string>a&#0;b</string></plist>"));
}

TEST(PropertyListCodec, NoneCannotBeWritten) {
    // One none anywhere inside makes the whole value unwritable; the entry is not dropped
    // silently.
    PL d = PL::dictionary({{"a", PL::integer(1)}, {"b", PL()}});
    EXPECT_TRUE(platform::PropertyListCodec::toXML(d).empty());
    EXPECT_TRUE(platform::PropertyListCodec::toBinary(d).empty());
    EXPECT_TRUE(platform::PropertyListCodec::toXML(PL()).empty());
    // writeFile reports the same refusal as false.
    EXPECT_FALSE(platform::PropertyListCodec::writeFile(ambrel_test::freshDir("plnone") / "x.plist", d));
}

TEST(PropertyListCodec, GarbageGivesNothing) {
    // The list mixes inputs too short to hold a header, text cut off in the middle, and complete
    // XML with wrong contents, such as a key without a value. The four NULs carry their length
    // because the bare literal would give an empty string.
    const std::vector<std::string> inputs = {
        "",
        "bplist00",
        "bplist00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
        "not a property list",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key>",
        "<plist><integer>12x</integer></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><data>!!!</data></plist>",
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& in : inputs) {
        auto v = platform::PropertyListCodec::fromData(in.data(), in.size());
        // Whatever libplist makes of damaged text, it must not be taken as a full value by accident.
        if (v) {
            // A value is tolerated as long as it is not a dictionary with entries, which a caller
            // could take for real settings.
            EXPECT_FALSE(v->isDictionary() && v->size() > 0) << in;
        }
    }
    // A null pointer with size zero counts as empty input and gives nothing.
    EXPECT_FALSE(platform::PropertyListCodec::fromData(nullptr, 0));
    EXPECT_FALSE(platform::PropertyListCodec::fromBinary(std::vector<uint8_t>{'x', 'y'}));
}

TEST(PropertyListCodec, DamagedBinaryNeverCrashes) {
    auto good = platform::PropertyListCodec::toBinary(sample());
    ASSERT_FALSE(good.empty());
    // Every truncation, and single-byte changes at every position.
    for (size_t len = 0; len < good.size(); ++len) {
        (void)platform::PropertyListCodec::fromBinary(good.data(), len);
    }
    // The first eight bytes are the magic and version; they are left alone so that the changes
    // reach the objects, the offset table and the trailer.
    for (size_t i = 8; i < good.size(); ++i) {
        // Adding 1 and 0xff moves a byte up or down by one, modulo 256, and adding 0x80 flips its
        // top bit: 0x10 becomes 0x11, 0x0f and 0x90. Small steps give near-valid offsets, the
        // large one gives wild ones.
        for (uint8_t delta : {uint8_t(1), uint8_t(0x80), uint8_t(0xff)}) {
            // Each change starts from a new copy, so just one byte differs from the good list at a
            // time.
            auto bad = good;
            bad[i] = static_cast<uint8_t>(bad[i] + delta);
            (void)platform::PropertyListCodec::fromBinary(bad);
        }
    }
    std::string xml = platform::PropertyListCodec::toXML(sample());
    for (size_t len = 0; len < xml.size(); len += 7) {
        (void)platform::PropertyListCodec::fromXML(std::string_view(xml).substr(0, len));
    }
    // The results above are ignored on purpose, because some changed lists are still readable. The
    // test passes by getting here without a crash.
    SUCCEED();
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    // times must not be negative: the cast would turn it into an enormous size and reserve would
    // throw.
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(PropertyListCodec, DeepNestingIsRefusedBeforeParsing) {
    // libplist would overflow the stack on these (parsing binary, freeing
    // the parsed XML tree): they must be refused before it sees them.
    const int deep = 300000;
    EXPECT_FALSE(platform::PropertyListCodec::fromBinary(nestedBinary(deep)));
    const std::vector<std::string> xmlLevels = {
        "<array>",
        "<dict><key>k</key>",
        // Closing tags where libplist sees none must not be counted.
        "<array><!-- </array> -->",
        "<array><string><![CDATA[</array>]]></string>",
        "<array a=\">\" b=\"</array>\">",
        "<array><?x \"?>\" </array> ?>",
    };
    for (const std::string& level : xmlLevels) {
        // First the levels stay open, then closing tags are added. Text that balances in the end
        // is just as deep in the middle, so both must be refused.
        std::string xml = "<plist>" + repeated(level, deep);
        EXPECT_FALSE(platform::PropertyListCodec::fromXML(xml)) << level;
        EXPECT_FALSE(platform::PropertyListCodec::fromXML(xml + repeated("</array>", deep) + "</plist>")) << level;
    }
    // Shared objects are walked once: 600 levels of two references each
    // (2^600 paths) are refused at once, and a container holding itself too.
    EXPECT_FALSE(platform::PropertyListCodec::fromBinary(nestedBinary(600, 2)));
    // Marker 0xA1 is an array of one element, and its reference 0 points back at the array itself,
    // so following it would not end.
    EXPECT_FALSE(platform::PropertyListCodec::fromBinary(binaryPlist({{0xA1, 0, 0, 0, 0}})));

    PL nested = PL::integer(1);
    // Each pass wraps the value in one more array. The writers refuse 600 levels as the readers
    // do, while the next test shows 500 passing in both directions.
    for (int i = 0; i < 600; ++i) nested = PL::array({nested});
    EXPECT_TRUE(platform::PropertyListCodec::toXML(nested).empty());
    EXPECT_TRUE(platform::PropertyListCodec::toBinary(nested).empty());
}

TEST(PropertyListCodec, NestingWithinTheLimitReads) {
    PL nested = PL::integer(1);
    for (int i = 0; i < 500; ++i) nested = PL::array({nested});
    auto fromXml = platform::PropertyListCodec::fromXML(platform::PropertyListCodec::toXML(nested));
    ASSERT_TRUE(fromXml);
    EXPECT_EQ(*fromXml, nested);
    auto fromBin = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(nested));
    ASSERT_TRUE(fromBin);
    EXPECT_EQ(*fromBin, nested);
    // This list is assembled byte by byte and must equal the nested value above, so the reader is
    // also tested on bytes that toBinary did not make.
    auto built = platform::PropertyListCodec::fromBinary(nestedBinary(500));
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, nested);

    // Shared objects read as copies.
    auto shared = platform::PropertyListCodec::fromBinary(nestedBinary(10, 2));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->size(), 2u);
    EXPECT_EQ(shared->asArray()[0], shared->asArray()[1]);

    // Tags inside text, comments and attribute values are not nesting.
    std::string tags = repeated("<array><dict>", 600);
    std::string xml = "<?xml version=\"1.0\"?>\n<!-- " + tags + " -->\n<plist version=\"1.0\">" +
                      "<array a=\"" + tags + "\"><string><![CDATA[" + tags + "]]></string>" +
                      "<string>&lt;array&gt;</string><array/><dict /></array></plist>";
    auto text = platform::PropertyListCodec::fromXML(xml);
    ASSERT_TRUE(text);
    // The comment and the attribute leave no trace in the value, the CDATA text keeps its tags as
    // characters, and the escaped array tag is decoded to text.
    EXPECT_EQ(*text, PL::array({PL::string(tags), PL::string("<array>"), PL::array(), PL::dictionary()}));
}

TEST(PropertyListCodec, SharedObjectsThatExpandTooFarAreRefused) {
    // libplist copies a shared object at every reference: these few hundred
    // bytes would expand to 2^61 nodes and never finish parsing.
    const std::vector<std::vector<uint8_t>> inputs = {nestedBinary(60, 2), sharedKeyBinary(60),
                                                      nestedBinary(26, 2)}; // 2^27 nodes
    for (const auto& bytes : inputs) {
        // Depths of 60 and 26 are well under the 500 that read, and the size is tiny. What must
        // trigger the refusal is the number of nodes after expansion.
        ASSERT_LT(bytes.size(), 1000u);
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(platform::PropertyListCodec::fromBinary(bytes));
        EXPECT_FALSE(platform::PropertyListCodec::fromData(bytes));
        // The time covers both calls. Counting must reuse the result for an object already seen,
        // because visiting 2^61 nodes one by one would not finish.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST(PropertyListCodec, ModeratelySharedObjectsRead) {
    // 15 arrays each holding the next twice: 2^16 - 1 nodes once expanded.
    const auto bytes = nestedBinary(15, 2);
    PL expected = PL::integer(1);
    // Each pass holds the previous value twice: 2^15 = 32768 integers and 2^15 - 1 = 32767 arrays,
    // 65535 nodes in all.
    for (int i = 0; i < 15; ++i) expected = PL::array({expected, expected});
    for (const auto& read : {platform::PropertyListCodec::fromBinary(bytes), platform::PropertyListCodec::fromData(bytes)}) {
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, expected);
    }
    // The count is exact, keys included: a limit one below it refuses.
    EXPECT_TRUE(platform::binaryPlistTreeWithin(bytes.data(), bytes.size(), 512, 65535));
    // Only the last argument differs from the call above, so the node count alone decides the
    // answer.
    EXPECT_FALSE(platform::binaryPlistTreeWithin(bytes.data(), bytes.size(), 512, 65534));
    // The shared objects are keys in this list, and the expanded count is again 65535, so the same
    // two limits apply.
    const auto keyed = sharedKeyBinary(15);
    EXPECT_TRUE(platform::binaryPlistTreeWithin(keyed.data(), keyed.size(), 512, 65535));
    EXPECT_FALSE(platform::binaryPlistTreeWithin(keyed.data(), keyed.size(), 512, 65534));
}

TEST(PropertyListCodec, FilesAreWrittenWhole) {
    auto dir = ambrel_test::freshDir("plfiles");
    for (auto format : {platform::PropertyListCodec::Format::XML, platform::PropertyListCodec::Format::Binary}) {
        // Both formats use one path, so the second pass also replaces an existing file. readFile
        // is not told the format and has to recognize it.
        auto path = dir / "value.plist";
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(path, sample(), format));
        auto back = platform::PropertyListCodec::readFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, sample());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no leftovers
    EXPECT_FALSE(platform::PropertyListCodec::readFile(dir / "missing.plist"));
    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(platform::PropertyListCodec::writeFile(dir / "no" / "such" / "folder.plist", sample()));
}

// Two threads saving one path at once: every save succeeds and the file is
// always one whole value of the two, never a mix and never missing.
TEST(PropertyListCodec, TwoThreadsSavingOnePathLeaveOneWholeValue) {
    auto dir = ambrel_test::freshDir("plthreads");
    const auto path = dir / "shared.plist";
    // One value gets 4000 integers and the other 4000 texts, so a file put together from parts of
    // both would equal neither.
    PL values[2] = {PL::array({}), PL::array({})};
    for (int i = 0; i < 4000; ++i) {
        values[0].push(PL::integer(i));
        values[1].push(PL::string("text " + std::to_string(i)));
    }
    // The file exists before the threads start, which allows the reader to count a missing file as
    // a bad read.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path, values[0]));
    std::atomic<int> failures{0}, badReads{0};
    std::atomic<bool> done{false};
    auto saver = [&](int who) {
        for (int round = 0; round < 40; ++round)
            if (!platform::PropertyListCodec::writeFile(path, values[who])) ++failures;
    };
    std::thread reader([&] {
        while (!done) {
            auto back = platform::PropertyListCodec::readFile(path);
            // The reader accepts either value, since the order of the two savers is open; a failed
            // read or anything else counts as bad.
            if (!back || !(*back == values[0] || *back == values[1])) ++badReads;
        }
    });
    std::thread a(saver, 0), b(saver, 1);
    a.join();
    b.join();
    // done is set after both savers have ended, so that reading covers all the saving. Joining the
    // reader before this line would wait without end, because nothing else stops its loop.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no leftovers
}

// The Python side of the interchange tests: the same value as sample().
const char* kPythonSample = R"(
import plistlib, datetime, sys
def sample():
    return {
        "int": 42, "neg": -7, "max": 2**63 - 1, "min": -2**63,
        "real": 0.1, "third": 1.0 / 3.0, "tiny": 5e-324, "whole": 2.0,
        "yes": True, "no": False,
        "date": datetime.datetime(2020, 5, 17, 12, 30, 15),
        "data": bytes(range(256)), "empty": b"",
        "str": "Gr\u00fc\u00dfe <&> \"q\" ]]>", "": "",
        "arr": [1, 2.5, "x", [], {}],
        "nested": {"a": {"b": [True]}},
    }
def same(a, b):
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return list(a.keys()) == list(b.keys()) and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b
)";

TEST(PropertyListCodec, ReadsWhatPlistlibWrites) {
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    auto dir = ambrel_test::freshDir("plistlib-in");
    // kPythonSample comes first and defines sample() for the code added here. plistlib sorts keys
    // by default, so sort_keys=False is needed for the key order check below.
    writeText(dir / "write.py", std::string(kPythonSample) + R"(
for fmt, name in ((plistlib.FMT_XML, "x.plist"), (plistlib.FMT_BINARY, "b.plist")):
    with open(sys.argv[1] + "/" + name, "wb") as f:
        plistlib.dump(sample(), f, fmt=fmt, sort_keys=False)
)");
    auto [status, out] = run(std::string(kPython) + " " + (dir / "write.py").string() + " " + dir.string());
    // If the script failed, its files may be missing; stopping here shows Python's message instead
    // of a confusing read failure.
    ASSERT_EQ(status, 0) << out;
    PL expected = sample();
    for (const char* name : {"x.plist", "b.plist"}) {
        auto v = platform::PropertyListCodec::readFile(dir / name);
        ASSERT_TRUE(v) << name;
        EXPECT_EQ(*v, expected) << name;
        EXPECT_EQ(v->keys(), expected.keys()) << name;
        // Equal numbers are not enough: 42 must come back as an integer, 2.0 as a real and True as
        // a boolean.
        EXPECT_TRUE(v->get("int")->isInteger());
        EXPECT_TRUE(v->get("whole")->isReal());
        EXPECT_TRUE(v->get("yes")->isBoolean());
    }
}

TEST(PropertyListCodec, PlistlibReadsWhatWeWrite) {
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    auto dir = ambrel_test::freshDir("plistlib-out");
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(dir / "x.plist", sample(), platform::PropertyListCodec::Format::XML));
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(dir / "b.plist", sample(), platform::PropertyListCodec::Format::Binary));
    // same() compares types first because Python holds 2 == 2.0 and True == 1 to be true. The exit
    // status is the number of files that differ, so 0 means that both match.
    writeText(dir / "check.py", std::string(kPythonSample) + R"(
bad = 0
for name in ("x.plist", "b.plist"):
    with open(sys.argv[1] + "/" + name, "rb") as f:
        got = plistlib.load(f)
    if not same(got, sample()):
        print(name, "differs:", got)
        bad += 1
sys.exit(bad)
)");
    auto [status, out] = run(std::string(kPython) + " " + (dir / "check.py").string() + " " + dir.string());
    EXPECT_EQ(status, 0) << out;
}

} // namespace

namespace {

TEST(PropertyListCodec, LargeDictionariesReadQuickly) {
    platform::PropertyList big = platform::PropertyList::dictionary();
    platform::PropertyList::Dictionary entries;
    // The entries are collected in a list and handed over at once, so building the dictionary does
    // not go through 30000 separate set calls.
    for (int i = 0; i < 30000; ++i) entries.emplace_back("key" + std::to_string(i), platform::PropertyList::integer(i));
    big = platform::PropertyList::dictionary(std::move(entries));
    auto bytes = platform::PropertyListCodec::toBinary(big);
    // The clock starts after the writing, so the limit below applies to reading alone.
    auto start = std::chrono::steady_clock::now();
    auto back = platform::PropertyListCodec::fromBinary(bytes);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 30000u);
    EXPECT_EQ(back->entries()[29999].first, "key29999");
    EXPECT_LT(seconds, 20.0); // quadratic key handling would take minutes
}

} // namespace

namespace {

// Above INT64_MAX an integer is unsigned, below zero signed, in XML and in
// binary lists alike (libplist gives both the same 64 bits).
TEST(PropertyListCodec, IntegersBeyondTheSignedRangeKeepTheirSign) {
    // The numbers come in pairs with equal bits: -1 and 2^64 - 1 are both all ones, and 2^63 and
    // -2^63 both have just the top bit set. Only the sign kept beside the bits tells them apart.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
                            "<integer>-1</integer><integer>18446744073709551615</integer>"
                            "<integer>9223372036854775808</integer><integer>-9223372036854775808</integer>"
                            "<integer>9223372036854775807</integer></array></plist>";
    auto read = platform::PropertyListCodec::fromXML(xml);
    ASSERT_TRUE(read) << platform::PropertyListCodec::lastError();
    for (const PL* list : {&*read}) {
        const auto& items = list->asArray();
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0].asInteger(), -1);
        EXPECT_FALSE(items[0].isUnsignedInteger());
        EXPECT_TRUE(items[1].isUnsignedInteger());
        EXPECT_EQ(items[1].asUnsigned(), std::numeric_limits<uint64_t>::max());
        EXPECT_EQ(items[2].asUnsigned(), uint64_t(1) << 63);
        EXPECT_EQ(items[3].asInteger(), std::numeric_limits<int64_t>::min());
        EXPECT_EQ(items[4].asInteger(), std::numeric_limits<int64_t>::max());
    }
    auto again = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(*read));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *read);
    // Going through binary must keep the mark as well, or this element would turn into -1.
    EXPECT_TRUE(again->asArray()[1].isUnsignedInteger());
}

TEST(PropertyListCodec, BinaryKeepsTextsBeyondTheBasicPlaneLongListsAndWideNumbers) {
    PL::Array many;
    // A marker has four bits for the count, and the value 15 says that the count follows
    // separately, so 40 elements need the longer form.
    for (int i = 0; i < 40; ++i) many.push_back(PL::real(i * 0.1));  // counts past a marker's nibble
    PL value = PL::dictionary({
        {"astral \xF0\x9F\x98\x80 and \xE2\x82\xAC", PL::string("\xF0\x9D\x84\x9E clef, \xF0\x9F\x98\x80")},
        {"huge", PL::unsignedInteger(std::numeric_limits<uint64_t>::max())},
        {"min", PL::integer(std::numeric_limits<int64_t>::min())},
        {"float", PL::real(0.5)},
        {"minus zero", PL::real(-0.0)},
        {"many", PL::array(std::move(many))},
        {"long key, longer than fifteen characters", PL::string(std::string(300, 'x'))},
    });
    auto bytes = platform::PropertyListCodec::toBinary(value);
    auto back = platform::PropertyListCodec::fromBinary(bytes);
    ASSERT_TRUE(back) << platform::PropertyListCodec::lastError();
    // Comparing entry by entry names the key that failed, which one comparison of the whole would
    // not.
    for (const auto& [key, item] : value.entries()) EXPECT_EQ(*back->get(key), item) << key;
    EXPECT_TRUE(back->get("huge")->isUnsignedInteger());
    EXPECT_EQ(back->get("huge")->asUnsigned(), std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(back->get("min")->isUnsignedInteger());
    // -0.0 and 0.0 compare equal, so the comparison above cannot notice a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(back->get("minus zero")->asReal()));

    // An independent reader sees the same values.
    auto dir = ambrel_test::freshDir("plistlib-wide");
    // The bytes go to the file directly, so Python sees exactly what toBinary produced.
    std::ofstream(dir / "w.plist", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           std::streamsize(bytes.size()));
    writeText(dir / "check.py", R"(
import plistlib, sys
v = plistlib.load(open(sys.argv[1], "rb"))
ok = (v["astral \U0001F600 and \u20ac"] == "\U0001D11E clef, \U0001F600" and v["huge"] == 2**64 - 1
      and v["min"] == -2**63 and v["float"] == 0.5 and len(v["many"]) == 40 and v["many"][39] == 39 * 0.1
      and v["long key, longer than fifteen characters"] == "x" * 300)
sys.exit(0 if ok else 1)
)");
    auto [status, out] = run(std::string(kPython) + " " + (dir / "check.py").string() + " " + (dir / "w.plist").string());
    EXPECT_EQ(status, 0) << out;
}

TEST(PropertyListCodec, EqualValuesAreWrittenOnce) {
    // A table's rows repeat their keys and many of their cells.
    PL::Array rows;
    // i % 7 leaves seven different numbers among 10000 rows. The two long texts have 25 and 18
    // characters, so repeating them in each row would take 430,000 bytes, over twice the limit
    // below.
    for (int i = 0; i < 10000; ++i)
        rows.push_back(PL::dictionary({{"Column Title That Repeats", PL::string("the same cell text")},
                                       {"Row", PL::integer(i % 7)}}));
    const PL value = PL::array(std::move(rows));
    auto bytes = platform::PropertyListCodec::toBinary(value);
    // Each row: its dictionary (a marker and four references) and an offset,
    // not its texts again.
    EXPECT_LT(bytes.size(), 200'000u);
    // Expanded again, a row is five nodes (dictionary, two keys, two values), so the list has
    // 50001. The guard against shared objects must let such ordinary tables through.
    auto back = platform::PropertyListCodec::fromBinary(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
}

TEST(PropertyListCodec, LargeArraysWriteAndReadWhole) {
    PL::Array items;
    // Multiples of three become texts and the rest reals, all different, so no element can share
    // another's object. With more than 65536 objects, two-byte references no longer suffice.
    for (int i = 0; i < 300000; ++i) items.push_back(i % 3 ? PL::real(i * 1.5) : PL::string("t" + std::to_string(i)));
    const PL value = PL::array(std::move(items));
    auto bytes = platform::PropertyListCodec::toBinary(value);
    auto back = platform::PropertyListCodec::fromBinary(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->asArray().size(), 300000u);
    // 299997 is divisible by 3 and thus a text. The next element is 299998 * 1.5 = 449997, a whole
    // number that must still read as a real.
    EXPECT_EQ(back->asArray()[299997], PL::string("t299997"));
    EXPECT_EQ(back->asArray()[299998], PL::real(299998 * 1.5));
}

}  // namespace
