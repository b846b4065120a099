#include "platform/Formatters/PlatformNumberFormatter.h"
#include "platform/Formatters/PlatformText.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>


TEST(PlatformNumberFormatter, GroupsByTheChosenLocale) {
    platform::NumberFormatStyle en;
    en.locale = "en_US";
    EXPECT_EQ(platform::PlatformNumberFormatter(en).stringFromInteger(12345678), "12,345,678");
    platform::NumberFormatStyle de;
    de.locale = "de_DE";
    de.minimumFractionDigits = 2;
    de.maximumFractionDigits = 2;
    EXPECT_EQ(platform::PlatformNumberFormatter(de).stringFromNumber(1234.5), "1.234,50");
    platform::NumberFormatStyle plain = en;
    plain.grouping = false;
    EXPECT_EQ(platform::PlatformNumberFormatter(plain).stringFromInteger(-12345), "-12345");
}

TEST(PlatformNumberFormatter, PercentAndScientific) {
    platform::NumberFormatStyle p;
    p.locale = "en_US";
    p.kind = platform::NumberFormatStyle::Kind::Percent;
    EXPECT_EQ(platform::PlatformNumberFormatter(p).stringFromNumber(0.25), "25%");
    platform::NumberFormatStyle s;
    s.locale = "en_US";
    s.kind = platform::NumberFormatStyle::Kind::Scientific;
    EXPECT_EQ(platform::PlatformNumberFormatter(s).stringFromNumber(1500), "1.5E3");
}

TEST(PlatformNumberFormatter, UserLocaleIsPinnable) {
    std::string saved = platform::userLocale();
    platform::setUserLocale("en_US");
    EXPECT_EQ(platform::localizedDecimal(int64_t{12346}), "12,346");
    EXPECT_EQ(platform::localizedDecimal(1.1), "1.1");
    platform::setUserLocale("fr_FR");
    // French groups with a narrow no-break space and uses a decimal comma.
    EXPECT_EQ(platform::localizedDecimal(int64_t{12346}), "12\u202F346");
    EXPECT_EQ(platform::localizedDecimal(1.5), "1,5");
    // Counts asked for again, and others in between that may share their place among the texts kept.
    for (const int64_t count : {int64_t{12346}, int64_t{12346 + 256}, int64_t{-12346}, int64_t{12346}})
        EXPECT_EQ(platform::localizedDecimal(count), platform::PlatformNumberFormatter().stringFromInteger(count));
    platform::setUserLocale("en_US");
    EXPECT_EQ(platform::localizedDecimal(int64_t{12346}), "12,346");
    platform::setUserLocale(saved);
}

// English grouping written out by hand, to judge the formatter's texts.
static std::string grouped(int64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

TEST(PlatformNumberFormatter, EachThreadFormatsIndependently) {
    platform::NumberFormatStyle en;
    en.locale = "en_US";
    platform::PlatformNumberFormatter f(en);
    std::vector<std::thread> threads;
    std::vector<int> bad(4, 0);
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            for (int64_t i = 0; i < 2000; ++i)
                if (f.stringFromInteger(999000 + i * 7 + k) != grouped(999000 + i * 7 + k)) ++bad[k];
        });
    for (auto& t : threads) t.join();
    for (int b : bad) EXPECT_EQ(b, 0);
}

TEST(PlatformText, FoldsCaseAndChecksUTF8) {
    EXPECT_EQ(platform::foldCaseToCodePoints("AbÉ"), platform::foldCaseToCodePoints("aBé"));
    EXPECT_FALSE(platform::foldCaseToCodePoints("a\xC3").has_value());
    EXPECT_TRUE(platform::isValidUTF8("\xE2\x88\x9E"));
    EXPECT_FALSE(platform::isValidUTF8("\xFF"));
    EXPECT_FALSE(platform::isValidUTF8("\xC0\x80"));  // overlong
}

// Texts past 2 GB are judged by their bytes. The text is an untouched
// anonymous mapping (zero pages, so it costs no memory): all ASCII, with one
// stray byte placed past the 2^31 mark for the second check.
TEST(PlatformText, ValidatesTextsBeyondTwoGigabytes) {
    const size_t length = (size_t(1) << 31) + 4096;
    void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED) GTEST_SKIP() << "cannot map 2 GB of address space here";
    auto* bytes = static_cast<char*>(map);
    EXPECT_TRUE(platform::isValidUTF8(std::string_view(bytes, length)));
    bytes[length - 10] = '\xFF';
    EXPECT_FALSE(platform::isValidUTF8(std::string_view(bytes, length)));
    ::munmap(map, length);
}
