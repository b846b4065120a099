/*
 * Pins down the contract of PropertyList, a value that holds one of nine kinds. Values are built
 * through the static makers or by growing a default one, then read back through accessors that
 * answer a fallback, an empty result or null instead of failing. The tests rest on each other's
 * rules: numbers convert and clamp, containers change in place through the pointers they hand out,
 * and equality looks at the kind as well as the content. Each test builds its own values, so their
 * order is free.
 */
#include "platform/PropertyList/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PropertyList, KindsStayDistinct) {
    std::vector<platform::PropertyList> values = {
        platform::PropertyList(),
        platform::PropertyList::boolean(true),
        platform::PropertyList::integer(1),
        platform::PropertyList::real(1.0),
        platform::PropertyList::date(1.0),
        platform::PropertyList::data(platform::PropertyList::Bytes{1}),
        platform::PropertyList::string("1"),
        platform::PropertyList::array({platform::PropertyList::integer(1)}),
        platform::PropertyList::dictionary({{"1", platform::PropertyList::integer(1)}}),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        // The list stands in the order of the kind enumeration, starting at 0 with the empty
        // value. A kind added in the middle needs its entry at the same place here.
        EXPECT_EQ(static_cast<int>(values[i].kind()), static_cast<int>(i));
        for (size_t j = 0; j < values.size(); ++j) {
            // All 81 pairs are compared, so integer 1, real 1.0 and date 1.0 must differ although
            // their numbers agree.
            EXPECT_EQ(values[i] == values[j], i == j) << i << " vs " << j;
        }
    }
}

TEST(PropertyList, AccessorsAnswerFallbackForOtherKinds) {
    platform::PropertyList s = platform::PropertyList::string("text");
    EXPECT_EQ(s.asInteger(7), 7);
    EXPECT_EQ(s.asReal(2.5), 2.5);
    EXPECT_TRUE(s.asData().empty());
    EXPECT_EQ(s.get("x"), nullptr);
    EXPECT_EQ(s.at(0), nullptr);
    // Only an empty value may turn into a container. A string refuses both calls and keeps its
    // text, which the asString check below confirms.
    EXPECT_FALSE(s.set("x", platform::PropertyList::integer(1)));
    EXPECT_FALSE(s.push(platform::PropertyList::integer(1)));
    EXPECT_EQ(s.asString(), "text");
    EXPECT_TRUE(platform::PropertyList::integer(3).asString().empty());

    // Numbers convert between each other; reals are clamped, NaN gives 0.
    EXPECT_EQ(platform::PropertyList::real(2.9).asInteger(), 2);
    // Conversion cuts toward zero, so -2.9 gives -2 where rounding down would give -3.
    EXPECT_EQ(platform::PropertyList::real(-2.9).asInteger(), -2);
    // A plain cast of 1e300 to int64_t is undefined behavior in C++, so the clamp has to come
    // before the cast.
    EXPECT_EQ(platform::PropertyList::real(1e300).asInteger(), std::numeric_limits<int64_t>::max());
    // The fallback 5 is for kinds that are not numbers. NaN is still a real, hence 0.
    EXPECT_EQ(platform::PropertyList::real(NAN).asInteger(5), 0);
    EXPECT_EQ(platform::PropertyList::integer(-4).asReal(), -4.0);
    EXPECT_TRUE(platform::PropertyList::integer(2).asBool());
    // A negative number clamps to 0 here; a bare cast would wrap it to 18446744073709551615.
    EXPECT_EQ(platform::PropertyList::integer(-1).asUnsigned(), 0u);
}

TEST(PropertyList, UnsignedIntegersAboveInt64) {
    uint64_t big = std::numeric_limits<uint64_t>::max();
    platform::PropertyList u = platform::PropertyList::unsignedInteger(big);
    EXPECT_TRUE(u.isUnsignedInteger());
    EXPECT_EQ(u.asUnsigned(), big);
    EXPECT_EQ(u.asInteger(), std::numeric_limits<int64_t>::max());
    // A double cannot hold this number exactly; the literal and the converted value both round to
    // 2^64, so exact comparison works.
    EXPECT_EQ(u.asReal(), 18446744073709551615.0);
    // Both have the same 64 bits, all ones, so equality must also regard whether the number is
    // unsigned.
    EXPECT_NE(u, platform::PropertyList::integer(-1));
    // Small unsigned values are plain integers.
    EXPECT_FALSE(platform::PropertyList::unsignedInteger(5).isUnsignedInteger());
    EXPECT_EQ(platform::PropertyList::unsignedInteger(5), platform::PropertyList::integer(5));
}

TEST(PropertyList, DictionaryKeepsInsertionOrder) {
    platform::PropertyList d;
    EXPECT_TRUE(d.set("zeta", platform::PropertyList::integer(1))); // none becomes a dictionary
    d.set("alpha", platform::PropertyList::integer(2));
    d.set("mid", platform::PropertyList::integer(3));
    d.set("zeta", platform::PropertyList::string("replaced")); // keeps its place
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    // The assertion ends the test on null, before the next line dereferences the pointer.
    ASSERT_NE(d.get("zeta"), nullptr);
    EXPECT_EQ(d.get("zeta")->asString(), "replaced");
    EXPECT_EQ(d.get("missing"), nullptr);
    EXPECT_TRUE(d.remove("alpha"));
    EXPECT_FALSE(d.remove("alpha"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "mid"}));
    EXPECT_EQ(d.size(), 2u);

    // Changing through get() changes the stored value.
    d.get("mid")->set("x", platform::PropertyList::integer(1)); // an integer is not turned into a dictionary
    EXPECT_TRUE(d.get("mid")->isInteger());
    *d.get("mid") = platform::PropertyList::real(0.5);
    // Assigning through the pointer replaces the whole value, kind included, which set() on an
    // integer does not do.
    EXPECT_EQ(d.get("mid")->asReal(), 0.5);

    // With a repeated key the last value wins and one entry remains.
    platform::PropertyList dup = platform::PropertyList::dictionary({{"a", platform::PropertyList::integer(1)}, {"a", platform::PropertyList::integer(2)}});
    EXPECT_EQ(dup.size(), 1u);
    EXPECT_EQ(dup.get("a")->asInteger(), 2);
}

TEST(PropertyList, EqualityRules) {
    platform::PropertyList a = platform::PropertyList::dictionary({{"x", platform::PropertyList::integer(1)}, {"y", platform::PropertyList::boolean(false)}});
    platform::PropertyList b = platform::PropertyList::dictionary({{"y", platform::PropertyList::boolean(false)}, {"x", platform::PropertyList::integer(1)}});
    EXPECT_EQ(a, b); // key order does not matter for equality
    b.set("x", platform::PropertyList::integer(2));
    EXPECT_NE(a, b);
    // NaN never equals itself under IEEE comparison, so the class has to treat two NaN reals as
    // equal on its own.
    EXPECT_EQ(platform::PropertyList::real(NAN), platform::PropertyList::real(NAN));
    EXPECT_NE(platform::PropertyList::array({platform::PropertyList::integer(1), platform::PropertyList::integer(2)}),
              platform::PropertyList::array({platform::PropertyList::integer(2), platform::PropertyList::integer(1)}));
}

TEST(PropertyList, ArraysAndDates) {
    // The first push turns the empty value into an array, as set() does for a dictionary.
    platform::PropertyList a;
    EXPECT_TRUE(a.push(platform::PropertyList::integer(1)));
    a.push(platform::PropertyList::string("two"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.at(1)->asString(), "two");
    EXPECT_EQ(a.at(2), nullptr);
    // mutableArray() points at the stored items, so removing one through it shows in size().
    a.mutableArray()->pop_back();
    EXPECT_EQ(a.size(), 1u);

    // A date is stored as seconds from the reference date. Making it from Unix time subtracts the
    // offset, leaving 10.5, and asUnixTime() adds it back, so date 0 gives 978307200.
    platform::PropertyList d = platform::PropertyList::dateFromUnixTime(platform::PropertyList::kReferenceDateOffset + 10.5);
    EXPECT_DOUBLE_EQ(d.asDate(), 10.5);
    EXPECT_DOUBLE_EQ(platform::PropertyList::date(0).asUnixTime(), 978307200.0);
}

} // namespace
