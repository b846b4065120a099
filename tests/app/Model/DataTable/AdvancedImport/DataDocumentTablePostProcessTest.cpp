// Post-processing steps turn raw field texts into column texts; a text that
// does not fit gives an empty answer. Numbers are printed the same whatever
// the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"

namespace {

// An empty `out` means that the step rejects the text.
struct StepCase {
    const char* in;
    const char* out;
};

// The answer is made a std::string so that texts are compared and not pointers. One step object
// handles the whole list, so no case may depend on the one before it.
void expectAll(DataDocumentTable_Parser_PostProcess& step, std::initializer_list<StepCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(std::string(step.applyTo(c.in)), c.out) << "for «" << c.in << "»";
}

// The steps print numbers; a decimal comma from the locale would be a fault.
class DataDocumentTablePostProcess : public testing::Test {
protected:
    // The name is copied into a std::string because a later `setlocale` call may overwrite the
    // text behind the returned pointer. The locale belongs to the whole process, so `TearDown` has
    // to put it back.
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
    std::string saved_;
};

// With a decimal period, commas are dropped as grouping: "1,5" becomes "15". A second period
// rejects the text, while an exponent without digits is just cut off. With a decimal comma the
// roles swap, and the comma stays in the answer.
TEST_F(DataDocumentTablePostProcess, NumberCleanUp) {
    auto point = DataDocumentTable_PostProcess_Number::createWithDecimalIsPeriod(true);
    expectAll(*point, {{"USD -12.50 total", "-12.50"}, {"1,5", "15"}, {"12.3.4", ""}, {"- 7", "-7"},
                       {"2.5e", "2.5"}, {"2.5e-3x", "2.5e-3"}, {"no digits", ""}, {"-", ""}, {"3-4", "3"},
                       {"\xE2\x82\xAC" "5", "5"}, {"\xFF" "9", "9"}});
    auto comma = DataDocumentTable_PostProcess_Number::createWithDecimalIsPeriod(false);
    expectAll(*comma, {{"1.234,5 kg", "1234,5"}, {"0,5", "0,5"}});
}

// Sixteen F digits are the largest 64-bit value; one digit more overflows and gives an empty
// answer.
TEST_F(DataDocumentTablePostProcess, HexToDecimal) {
    DataDocumentTable_PostProcess_ConvertFromHex hex;
    expectAll(hex, {{"0x1F", "31"}, {"-ff", "-255"}, {" 1A ", "26"}, {"1G", ""}, {"0x", ""}, {"0", "0"},
                    {"+1", ""}, {"FFFFFFFFFFFFFFFF", "18446744073709551615"}, {"1FFFFFFFFFFFFFFFF", ""}});
}

// Only the first comma splits the name, so a later one stays in the part that moves to the front.
// An empty second part still leaves its joining space, as in " Street".
TEST_F(DataDocumentTablePostProcess, NamesLastFirst) {
    auto name = DataDocumentTable_PostProcess_Name::create();
    expectAll(*name, {{"Street, Main", "Main Street"}, {"\"Plain\"", "Plain"}, {"Street,", " Street"},
                      {" Doe , John , Jr ", "John , Jr Doe"}});
}

// A pair matches when its text occurs anywhere in the field. "1 kg" contains both "kg" and "g", so
// the order decides. The empty match text never applies, or "5 m" would give "x".
TEST_F(DataDocumentTablePostProcess, MapFirstPairWins) {
    std::string fallback = "other";
    auto map = DataDocumentTable_PostProcess_Map::createWithMatchValuesFallBack({"kg", "g", ""}, {"mass", "gram", "x"},
                                                                                &fallback);
    expectAll(*map, {{"1 kg", "mass"}, {"5 g", "gram"}, {"5 m", "other"}});
    auto noFallback = DataDocumentTable_PostProcess_Map::createWithMatchValuesFallBack({"a", "b"}, {"A"}, nullptr);
    // "b" has a match text but no value in the shorter list, and with no fallback the answer is
    // empty.
    expectAll(*noFallback, {{"ab", "A"}, {"b", ""}});
}

// Scale 1 passes any text through, while other scales need a number. For units, the field is
// worked out and divided by the target: 1500 m over 1000 m is 1.5, and a bare 3 counts as metres,
// giving 0.003.
TEST_F(DataDocumentTablePostProcess, ScalesAndUnits) {
    auto one = DataDocumentTable_PostProcess_ScaleBy::createWithScale(1);
    expectAll(*one, {{"abc", "abc"}});
    auto two = DataDocumentTable_PostProcess_ScaleBy::createWithScale(2);
    expectAll(*two, {{"abc", ""}, {" 2.5 cm", "5"}, {"0.25", "0.5"}});
    auto km = DataDocumentTable_PostProcess_Unit::createWithScale("km");
    expectAll(*km, {{"1500*m", "1.5"}, {"2*mile", "3.218688"}, {"3", "0.003"}, {"furlong", ""}});
    auto perHour = DataDocumentTable_PostProcess_Unit::createWithScale("km/h");
    expectAll(*perHour, {{"1*m/s", "3.6"}});
    // A unit that is no number, or zero, scales by 1.
    EXPECT_EQ(DataDocumentTable_PostProcess_Unit::createWithScale("nonsense")->scale(), 1);
    EXPECT_EQ(DataDocumentTable_PostProcess_Unit::createWithScale("0")->scale(), 1);
}

// The letter must be a capital in front of the number; S and W make it negative. Minutes are
// divided by 60: 12 + 15/60 becomes -12.25. Times need a colon, and each one multiplies by 60:
// 1:00:30 is 3600 + 0 + 30 = 3630.
TEST_F(DataDocumentTablePostProcess, DegreesAndTimes) {
    auto degrees = DataDocumentTable_PostProcess_Degrees::create();
    expectAll(*degrees, {{"N 45 30", "45.5"}, {"W 120", "-120"}, {"45 N", ""}, {"S12 15", "-12.25"}, {"n 4", ""}});
    auto time = DataDocumentTable_PostProcess_Time::create();
    expectAll(*time, {{"1:30", "90"}, {"1:00:30", "3630"}, {"1.5", ""}, {":30", "30"}, {"0:0.5", "0.5"}});
}

}  // namespace
