// The JSON codec: kinds both ways, key order, bad input, limits, and files
// that Python's json module reads and writes.
#include "platform/PropertyList/PropertyListJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <bit>
#include <charconv>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace property_list_json_test_file {

namespace {

// The full path keeps the choice of interpreter independent of the PATH setting.
const char* kPython = "/usr/bin/python3";

// The second result includes standard error, so failed Python asserts appear in the test output.
// The first is the raw status from pclose, not a decoded exit code; it is fit only for comparing
// with 0, which means success.
std::pair<int, std::string> run(const std::string& command) {
    std::string out;
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, out};
    char buffer[4096];
    // Reading to the end before pclose lets the child finish its output, and n ends the loop when
    // it reaches 0.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return {::pclose(p), out};
}

platform::PropertyList sample() {
    // zeta stands before alpha on purpose: a codec that sorts its keys would pass a test whose
    // keys are already sorted. The Python script below expects this same order.
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("zeta", platform::PropertyList::integer(-7));
    d.set("alpha", platform::PropertyList::real(0.25));
    d.set("text", platform::PropertyList::string("Grüße \"quoted\"\n"));
    d.set("flag", platform::PropertyList::boolean(true));
    // 2^64 - 1 does not fit a signed 64-bit integer, so it has to stay unsigned on the way through
    // the text.
    d.set("big", platform::PropertyList::unsignedInteger(18446744073709551615ull));
    // The none in this array becomes null in the text and must come back as a none, not vanish and
    // shorten the array.
    d.set("list", platform::PropertyList::array({platform::PropertyList::integer(1), platform::PropertyList::string("two"), platform::PropertyList()}));
    platform::PropertyList inner = platform::PropertyList::dictionary();
    inner.set("x", platform::PropertyList::real(1e300));
    d.set("inner", inner);
    return d;
}

}  // namespace

TEST(PropertyListJSON, KindsRoundTripInKeyOrder) {
    const std::string text = platform::PropertyListJSON::toJSON(sample());
    ASSERT_FALSE(text.empty()) << platform::PropertyListJSON::lastError();
    auto back = platform::PropertyListJSON::fromJSON(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
    EXPECT_EQ(back->keys(), sample().keys());  // the text's order, not sorted
    EXPECT_TRUE(back->get("zeta")->isInteger());
    EXPECT_TRUE(back->get("alpha")->isReal());
    EXPECT_TRUE(back->get("big")->isUnsignedInteger());
    EXPECT_TRUE(back->get("list")->at(2)->isNone());
    EXPECT_NE(text.find("\n    \""), std::string::npos);  // pretty-printed with four spaces
    // With false the text is compact, without line breaks or spaces.
    EXPECT_EQ(platform::PropertyListJSON::toJSON(platform::PropertyList::array({platform::PropertyList::integer(1)}), false), "[1]");
    // A repeated key keeps its last value.
    EXPECT_EQ(platform::PropertyListJSON::fromJSON(R"({"a": 1, "a": 2})")->get("a")->asInteger(), 2);
}

TEST(PropertyListJSON, RefusesWhatItCannotRepresent) {
    // Besides broken syntax the list has valid JSON followed by more text, a byte that is not
    // UTF-8, and a number too large for a double.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\": 1} x", "\"\xff\"", "[1e999999]"}) {
        EXPECT_FALSE(platform::PropertyListJSON::fromJSON(std::string(bad))) << bad;
        EXPECT_FALSE(platform::PropertyListJSON::lastError().empty()) << bad;
    }
    // The brackets balance, so nesting one level beyond kMaximumDepth is the only thing wrong with
    // this text. Exactly kMaximumDepth levels are accepted below.
    std::string deep(platform::PropertyListJSON::kMaximumDepth + 1, '[');
    deep += std::string(platform::PropertyListJSON::kMaximumDepth + 1, ']');
    EXPECT_FALSE(platform::PropertyListJSON::fromJSON(deep));
    std::string fine(platform::PropertyListJSON::kMaximumDepth, '[');
    fine += std::string(platform::PropertyListJSON::kMaximumDepth, ']');
    EXPECT_TRUE(platform::PropertyListJSON::fromJSON(fine));
    EXPECT_TRUE(platform::PropertyListJSON::fromJSON("\"[[[[\""));  // brackets inside a string do not nest
    // JSON has no form for NaN, data or dates. A none is refused as the whole value, although
    // inside an array it is written as null.
    for (const platform::PropertyList& v : {platform::PropertyList(), platform::PropertyList::real(NAN), platform::PropertyList::data({1, 2}),
                                  platform::PropertyList::date(0)}) {
        EXPECT_TRUE(platform::PropertyListJSON::toJSON(v).empty());
        EXPECT_FALSE(platform::PropertyListJSON::lastError().empty());
    }
}

TEST(PropertyListJSON, FilesThatPythonReadsAndWrites) {
    ASSERT_TRUE(std::filesystem::exists(kPython)) << "/usr/bin/python3 is missing: run scripts/install-deps";
    auto dir = ambrel_test::freshDir("json-files");
    ASSERT_TRUE(platform::PropertyListJSON::writeFile(dir / "ours.json", sample()));
    {
        // The inner block closes the stream before Python starts; otherwise the script could still
        // sit in the buffer and Python would run an empty file.
        std::ofstream script(dir / "check.py");
        script << R"(import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert list(d) == ["zeta", "alpha", "text", "flag", "big", "list", "inner"], list(d)
assert d["text"] == "Grüße \"quoted\"\n", repr(d["text"])
assert d["big"] == 2**64 - 1 and d["list"][2] is None and d["inner"]["x"] == 1e300
)";
    }
    // The script ends with a failed assert, thus a status other than 0, if the key order, the text
    // or one of the numbers is different.
    const std::string check = std::string(kPython) + " " + (dir / "check.py").string() + " " + (dir / "ours.json").string();
    auto [status, out] = run(check);
    EXPECT_EQ(status, 0) << out;
    // The shell's double quotes surround the program, so the Python code inside uses single
    // quotes.
    auto [written, out2] = run(std::string(kPython) +
                               " -c \"import json,sys; json.dump({'b': [1, 2.5, None, True], 'a': 'x'}, "
                               "open(sys.argv[1], 'w'))\" " +
                               (dir / "theirs.json").string());
    ASSERT_EQ(written, 0) << out2;
    auto theirs = platform::PropertyListJSON::readFile(dir / "theirs.json");
    ASSERT_TRUE(theirs);
    // Python writes b before a, as inserted, and the reader must keep that.
    EXPECT_EQ(theirs->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(theirs->get("b")->at(1)->asReal(), 2.5);
    EXPECT_FALSE(platform::PropertyListJSON::readFile(dir / "missing.json"));
    // A failed write leaves the earlier file whole.
    EXPECT_FALSE(platform::PropertyListJSON::writeFile(dir / "ours.json", platform::PropertyList::real(NAN)));
    // The NaN was refused, and a file emptied or cut short by that attempt would no longer parse
    // here.
    EXPECT_TRUE(platform::PropertyListJSON::readFile(dir / "ours.json"));
}


namespace {

// What the library's own document reader makes of a text, in the codec's kinds.
std::optional<platform::PropertyList> reference(const std::string& text) {
    // The null stands for no callback, and false turns exceptions off, so bad text gives a
    // discarded value that the next line turns into an empty answer.
    const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    // The lambda calls itself through this variable, which it captures by reference. That holds
    // because its calls all finish before the function returns. A std::function is needed since an
    // auto variable could not be used in its own initializer.
    std::function<platform::PropertyList(const nlohmann::ordered_json&)> convert =
        [&convert](const nlohmann::ordered_json& v) -> platform::PropertyList {
        using P = platform::PropertyList;
        switch (v.type()) {
            case nlohmann::json::value_t::object: {
                P::Dictionary entries;
                for (const auto& [k, item] : v.items()) entries.emplace_back(k, convert(item));
                return P::dictionary(std::move(entries));
            }
            case nlohmann::json::value_t::array: {
                P::Array items;
                for (const auto& item : v) items.push_back(convert(item));
                return P::array(std::move(items));
            }
            case nlohmann::json::value_t::string: return P::string(v.get<std::string>());
            case nlohmann::json::value_t::boolean: return P::boolean(v.get<bool>());
            case nlohmann::json::value_t::number_integer: return P::integer(v.get<int64_t>());
            case nlohmann::json::value_t::number_unsigned: {
                const uint64_t u = v.get<uint64_t>();
                // The library reports integers without a minus sign as unsigned, while the codec
                // uses that kind only above the signed range: 9223372036854775807 becomes a plain
                // integer and 9223372036854775808 an unsigned one.
                return u <= uint64_t(std::numeric_limits<int64_t>::max()) ? P::integer(int64_t(u)) : P::unsignedInteger(u);
            }
            case nlohmann::json::value_t::number_float: return P::real(v.get<double>());
            // What remains here is null, which becomes a none.
            default: return P();
        }
    };
    return convert(j);
}

// Kind for kind, bit for bit (the sign of a zero too), keys in order.
bool identical(const platform::PropertyList& a, const platform::PropertyList& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case platform::PropertyList::Kind::Integer:
            return a.isUnsignedInteger() == b.isUnsignedInteger() && a.asUnsigned() == b.asUnsigned() &&
                   a.asInteger() == b.asInteger();
        case platform::PropertyList::Kind::Real:
            // Comparing the bits tells -0.0 from 0.0, which == would call equal.
            return std::bit_cast<uint64_t>(a.asReal()) == std::bit_cast<uint64_t>(b.asReal());
        case platform::PropertyList::Kind::Array:
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!identical(*a.at(i), *b.at(i))) return false;
            return true;
        case platform::PropertyList::Kind::Dictionary:
            // The sizes are compared first so that the indexes below are valid for both sides.
            // Entries are then matched by position, so the same keys in another order count as
            // different.
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a.entries()[i].first != b.entries()[i].first ||
                    !identical(a.entries()[i].second, b.entries()[i].second))
                    return false;
            return true;
        default: return a == b;
    }
}

}  // namespace

// Whichever reader takes a text inside, the answer is the library reader's:
// the same kinds and values for what it reads, a refusal for what it refuses.
TEST(PropertyListJSON, ReadsEveryTextAsTheLibrarysReaderDoes) {
    // The expected answer is not stated for each text; reference() decides it. Texts with a NUL
    // are given with their length, because a string made from the bare literal would stop at the
    // first one.
    const std::vector<std::string> texts = {
        // numbers at the edges of the integer kinds and of double precision
        "0", "-0", "-0.0", "1e2", "1E+2", "0.1", "9223372036854775807", "9223372036854775808",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "123456789012345678901234567890", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072011e-308",
        "[1.7976931348623157e308, 5e-324, 0.30000000000000004, 1e22, 1e23]",
        // strings
        R"("\u00e9\n\t\"\\\/\b\f\r")", R"("\ud83d\ude00")", "\"caf\xc3\xa9\"", R"("\u0000a")", "\"\xf0\x9f\x98\x80\"",
        // structure, repeated keys, a byte-order mark
        R"({"a": 1, "a": 2, "b": []})", "[ ]", "{}", " [1, [2, {\"x\": null}]] \n", "\xEF\xBB\xBF[1]", "true",
        "null", R"({"t": 0.5, "n": "x", "f": false, "p": {"x": -1.25e-3}})",
        // refused: syntax, bad UTF-8 and escapes, control characters, lone surrogates
        "", " ", "[1,]", R"({"a" 1})", "01", "1.", "+1", "[1] x", "\"\xff\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
        "\"a\tb\"", "\"a\nb\"", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", "NaN", "[1 2]", R"({"a":})",
        R"("\x")", "[\"open]", "tru", "[1e]", "-", "\"\xf4\x90\x80\x80\"",
        // a NUL byte after the value, or inside it, is content like any other
        std::string("[]\0", 3), std::string("[]\0x", 4), std::string("[1]\0, {\"a\": 2}]", 15),
        std::string("{\"a\": 1}\0\0", 10), std::string("1\0", 2), std::string("[1,\0 2]", 7),
        std::string("\"a\0b\"", 5)};
    for (const std::string& text : texts) {
        const auto ours = platform::PropertyListJSON::fromJSON(text);
        const auto theirs = reference(text);
        // Agreeing on a refusal is a pass too; the values are compared only if both readers
        // accepted the text.
        ASSERT_EQ(ours.has_value(), theirs.has_value()) << text;
        if (ours) {
            EXPECT_TRUE(identical(*ours, *theirs)) << text;
        }
    }

    // A large array of records with numbers written every way a writer does.
    std::mt19937_64 random(96);
    std::string records = "[";
    // The longest output is the fixed form: values stay below 2^53 * 2^49 = 2^102, about 5e30, so
    // 31 digits, a sign, a point and three decimals fit easily.
    char number[400];
    for (int i = 0; i < 20000; ++i) {
        // The shift leaves 53 random bits, which a double holds exactly, and ldexp scales them by
        // 2^-150 to 2^49. In the fixed form with three decimals the tiny ones become 0.000 or
        // -0.000, which tests the sign of zero.
        const double v = std::ldexp(double(random() >> 11), int(random() % 200) - 150) * ((random() & 1) ? -1 : 1);
        // Written without the locale's decimal comma.
        const auto end = i % 4 == 0   ? std::to_chars(number, number + sizeof number, v).ptr
                         : i % 4 == 1 ? std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 3).ptr
                         : i % 4 == 2 ? std::to_chars(number, number + sizeof number, v, std::chars_format::general, 6).ptr
                                      : std::to_chars(number, number + sizeof number, v, std::chars_format::scientific, 15).ptr;
        *end = '\0';
        // Only the first record goes without a leading comma. The cast to int64_t makes about half
        // of the numbers negative.
        records += std::string(i ? "," : "") + "{\"v\": " + number + ", \"i\": " + std::to_string(int64_t(random())) +
                   ", \"s\": \"r" + std::to_string(i) + "\", \"b\": " + ((i & 1) ? "true" : "false") + "}";
    }
    records += "]";
    // Both readers get the same text, so digits lost by the shorter number forms do not matter;
    // the doubles made from them must agree bit for bit.
    const auto ours = platform::PropertyListJSON::fromJSON(records);
    const auto theirs = reference(records);
    ASSERT_TRUE(ours && theirs);
    EXPECT_TRUE(identical(*ours, *theirs));
}

}  // namespace property_list_json_test_file
