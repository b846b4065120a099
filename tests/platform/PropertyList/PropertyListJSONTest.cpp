// The JSON codec: kinds both ways, key order, bad input, limits, and files
// that Python's json module reads and writes.
#include "platform/PropertyList/PropertyListJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace property_list_json_test_file {

namespace {

const char* kPython = "/usr/bin/python3";

std::pair<int, std::string> run(const std::string& command) {
    std::string out;
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, out};
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return {::pclose(p), out};
}

platform::PropertyList sample() {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("zeta", platform::PropertyList::integer(-7));
    d.set("alpha", platform::PropertyList::real(0.25));
    d.set("text", platform::PropertyList::string("Grüße \"quoted\"\n"));
    d.set("flag", platform::PropertyList::boolean(true));
    d.set("big", platform::PropertyList::unsignedInteger(18446744073709551615ull));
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
    EXPECT_EQ(platform::PropertyListJSON::toJSON(platform::PropertyList::array({platform::PropertyList::integer(1)}), false), "[1]");
    // A repeated key keeps its last value.
    EXPECT_EQ(platform::PropertyListJSON::fromJSON(R"({"a": 1, "a": 2})")->get("a")->asInteger(), 2);
}

TEST(PropertyListJSON, RefusesWhatItCannotRepresent) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\": 1} x", "\"\xff\"", "[1e999999]"}) {
        EXPECT_FALSE(platform::PropertyListJSON::fromJSON(std::string(bad))) << bad;
        EXPECT_FALSE(platform::PropertyListJSON::lastError().empty()) << bad;
    }
    std::string deep(platform::PropertyListJSON::kMaximumDepth + 1, '[');
    deep += std::string(platform::PropertyListJSON::kMaximumDepth + 1, ']');
    EXPECT_FALSE(platform::PropertyListJSON::fromJSON(deep));
    std::string fine(platform::PropertyListJSON::kMaximumDepth, '[');
    fine += std::string(platform::PropertyListJSON::kMaximumDepth, ']');
    EXPECT_TRUE(platform::PropertyListJSON::fromJSON(fine));
    EXPECT_TRUE(platform::PropertyListJSON::fromJSON("\"[[[[\""));  // brackets inside a string do not nest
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
        std::ofstream script(dir / "check.py");
        script << R"(import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert list(d) == ["zeta", "alpha", "text", "flag", "big", "list", "inner"], list(d)
assert d["text"] == "Grüße \"quoted\"\n", repr(d["text"])
assert d["big"] == 2**64 - 1 and d["list"][2] is None and d["inner"]["x"] == 1e300
)";
    }
    const std::string check = std::string(kPython) + " " + (dir / "check.py").string() + " " + (dir / "ours.json").string();
    auto [status, out] = run(check);
    EXPECT_EQ(status, 0) << out;
    auto [written, out2] = run(std::string(kPython) +
                               " -c \"import json,sys; json.dump({'b': [1, 2.5, None, True], 'a': 'x'}, "
                               "open(sys.argv[1], 'w'))\" " +
                               (dir / "theirs.json").string());
    ASSERT_EQ(written, 0) << out2;
    auto theirs = platform::PropertyListJSON::readFile(dir / "theirs.json");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(theirs->get("b")->at(1)->asReal(), 2.5);
    EXPECT_FALSE(platform::PropertyListJSON::readFile(dir / "missing.json"));
    // A failed write leaves the earlier file whole.
    EXPECT_FALSE(platform::PropertyListJSON::writeFile(dir / "ours.json", platform::PropertyList::real(NAN)));
    EXPECT_TRUE(platform::PropertyListJSON::readFile(dir / "ours.json"));
}

}  // namespace property_list_json_test_file
