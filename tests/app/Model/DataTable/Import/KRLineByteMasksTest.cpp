// The masks of delimited text's bytes, in every width of vector this
// processor runs, are those a look at each byte gives.
#include <gtest/gtest.h>

#include <algorithm>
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

// The line feeds of plain text, counted in every width from every start
// within a window and to every end within one: the count and the quote as
// a look at each byte gives them; a CR or a high byte anywhere (in a whole
// window, on a window's edge, among the bytes after the last one) keeps the
// text off the count, and so does a line too long for the reader's window,
// in the middle or at either end.
TEST(LineByteMasks, EveryWidthCountsTheLineFeedsOfPlainText) {
    constexpr int64_t kGap = 1000;
    std::string lines;
    for (int i = 0; lines.size() < 64 * 12; ++i) lines += std::to_string(i * 7919 % 100003) + ",x" + std::string(size_t(i % 40), 'y') + "\n";
    struct Case {
        const char* what;
        std::string text;
    };
    std::vector<Case> cases = {{"plain lines", lines}, {"no line feed at the end", lines + "12,ab"},
                               {"empty", ""},          {"only line feeds", std::string(200, '\n')}};
    for (size_t at : {size_t(0), size_t(63), size_t(64), size_t(130), lines.size() - 3}) {
        for (const char* bad : {"\r", "\x80", "\xC3\xA9", "\"", "\r\n"}) {
            std::string text = lines;
            text.insert(at, bad);
            cases.push_back({bad, text});
        }
    }
    cases.push_back({"a long line in the middle", lines + std::string(2 * kGap, 'z') + "\n" + lines});
    cases.push_back({"a long line first", std::string(2 * kGap, 'z') + "\n" + lines});
    cases.push_back({"a long line last", lines + std::string(2 * kGap, 'z')});
    std::vector<KRLineByteMasks::Width> widths;
    for (auto w : {KRLineByteMasks::Width::Bytes, KRLineByteMasks::Width::Vector16, KRLineByteMasks::Width::Vector32,
                   KRLineByteMasks::Width::Vector64})
        if (KRLineByteMasks::runs(w)) widths.push_back(w);
    ASSERT_FALSE(widths.empty());
    for (const Case& c : cases) {
        for (size_t from : {size_t(0), size_t(5), size_t(33)}) {
            for (size_t cut : {size_t(0), size_t(1), size_t(17), size_t(63)}) {
                if (from + cut > c.text.size()) continue;
                const std::string_view part(c.text.data() + from, c.text.size() - from - cut);
                const bool offTheCount = part.find_first_of("\r\x80\xC3") != std::string_view::npos;
                bool longLine = false;
                for (size_t start = 0, end; start <= part.size(); start = end + 1) {
                    end = std::min(part.find('\n', start), part.size());
                    longLine = longLine || end - start >= size_t(kGap / 2);
                }
                for (auto width : widths) {
                    SCOPED_TRACE(std::string(c.what) + ", width " + nameOf(width) + ", from " + std::to_string(from) +
                                 ", " + std::to_string(cut) + " bytes left off");
                    int64_t counted = -1;
                    bool quotes = false;
                    const bool plain = KRLineByteMasks::countPlainLineFeeds(c.text.data(), int64_t(from),
                                                                            int64_t(from + part.size()), kGap, counted,
                                                                            quotes, width);
                    EXPECT_EQ(plain, !offTheCount && !longLine);
                    if (!plain) {
                        EXPECT_EQ(counted, -1) << "a text off the count leaves the count as it was";
                        continue;
                    }
                    EXPECT_EQ(counted, int64_t(std::count(part.begin(), part.end(), '\n')));
                    EXPECT_EQ(quotes, part.find('"') != std::string_view::npos);
                }
            }
        }
    }
}
