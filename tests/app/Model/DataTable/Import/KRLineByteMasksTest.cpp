// The masks of delimited text's bytes, in every width of vector this
// processor runs, are those a look at each byte gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/Model/DataTable/Import/KRLineByteMasks.h"

namespace {

// Byte by byte, as the masks are defined.
KRByteMasks expectedMasks(const char* s, const std::string& stops, bool tabIsSpecial) {
    KRByteMasks m;
    for (unsigned i = 0; i < 64; ++i) {
        const char c = s[i];
        const uint64_t bit = uint64_t(1) << i;
        if (c == '\r' || c == '\n') m.breaks |= bit;
        if (c == ' ' || c == '"' || (c == '\t' && tabIsSpecial)) m.special |= bit;
        if (stops.find(c) != std::string::npos) m.stops |= bit;
    }
    return m;
}

const char* nameOf(KRLineByteMasks::Width w) {
    switch (w) {
        case KRLineByteMasks::Width::Bytes: return "bytes";
        case KRLineByteMasks::Width::Vector16: return "16";
        case KRLineByteMasks::Width::Vector32: return "32";
        case KRLineByteMasks::Width::Vector64: return "64";
    }
    return "?";
}

}  // namespace

// Random text of the bytes that matter (and of bytes with the high bit set,
// which signed compares could mistake), under each set of separators, in
// runs of several windows from every start within a vector, so that each
// window's bits come from its own bytes and in their order.
TEST(LineByteMasks, EveryWidthGivesTheMasksOfEachByte) {
    struct Case {
        std::string stops;
        bool tabIsSpecial;
    };
    const std::vector<Case> cases = {{",", true}, {"\t", false}, {";", true}, {"|", true}, {",\t", false},
                                     {",;|:", true}};
    const std::string alphabet = ",;|:\t \"\r\n.0a\x80\xFF\x0C\x1C\xAC";
    std::mt19937 random(190);
    std::string text(64 * 9 + 64, 'x');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    // One window of a kind each: all breaks, all separators, none of either.
    std::fill_n(text.begin(), 64, '\n');
    std::fill_n(text.begin() + 64, 64, ',');
    std::fill_n(text.begin() + 128, 64, 'q');
    std::vector<KRLineByteMasks::Width> widths;
    for (auto w : {KRLineByteMasks::Width::Bytes, KRLineByteMasks::Width::Vector16, KRLineByteMasks::Width::Vector32,
                   KRLineByteMasks::Width::Vector64})
        if (KRLineByteMasks::runs(w)) widths.push_back(w);
    for (const Case& c : cases) {
        for (auto width : widths) {
            const KRLineByteMasks masks(c.stops, c.tabIsSpecial, width);
            for (size_t offset = 0; offset < 64; offset += 7) {
                KRByteMasks got[8];
                masks.classify(text.data() + offset, 8, got);
                for (size_t w = 0; w < 8; ++w) {
                    const KRByteMasks want = expectedMasks(text.data() + offset + 64 * w, c.stops, c.tabIsSpecial);
                    SCOPED_TRACE(std::string("width ") + nameOf(width) + ", separators \"" + c.stops + "\", from " +
                                 std::to_string(offset) + ", window " + std::to_string(w));
                    EXPECT_EQ(got[w].breaks, want.breaks);
                    EXPECT_EQ(got[w].special, want.special);
                    EXPECT_EQ(got[w].stops, want.stops);
                }
            }
        }
    }
}
