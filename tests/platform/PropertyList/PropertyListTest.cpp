#include "platform/PropertyList/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PropertyList, KindsStayDistinct) {
    std::vector<PropertyList> values = {
        PropertyList(),
        PropertyList::boolean(true),
        PropertyList::integer(1),
        PropertyList::real(1.0),
        PropertyList::date(1.0),
        PropertyList::data(PropertyList::Bytes{1}),
        PropertyList::string("1"),
        PropertyList::array({PropertyList::integer(1)}),
        PropertyList::dictionary({{"1", PropertyList::integer(1)}}),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(static_cast<int>(values[i].kind()), static_cast<int>(i));
        for (size_t j = 0; j < values.size(); ++j) {
            EXPECT_EQ(values[i] == values[j], i == j) << i << " vs " << j;
        }
    }
}

TEST(PropertyList, AccessorsAnswerFallbackForOtherKinds) {
    PropertyList s = PropertyList::string("text");
    EXPECT_EQ(s.asInteger(7), 7);
    EXPECT_EQ(s.asReal(2.5), 2.5);
    EXPECT_TRUE(s.asData().empty());
    EXPECT_EQ(s.get("x"), nullptr);
    EXPECT_EQ(s.at(0), nullptr);
    EXPECT_FALSE(s.set("x", PropertyList::integer(1)));
    EXPECT_FALSE(s.push(PropertyList::integer(1)));
    EXPECT_EQ(s.asString(), "text");
    EXPECT_TRUE(PropertyList::integer(3).asString().empty());

    // Numbers convert between each other; reals are clamped, NaN gives 0.
    EXPECT_EQ(PropertyList::real(2.9).asInteger(), 2);
    EXPECT_EQ(PropertyList::real(-2.9).asInteger(), -2);
    EXPECT_EQ(PropertyList::real(1e300).asInteger(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(PropertyList::real(NAN).asInteger(5), 0);
    EXPECT_EQ(PropertyList::integer(-4).asReal(), -4.0);
    EXPECT_TRUE(PropertyList::integer(2).asBool());
    EXPECT_EQ(PropertyList::integer(-1).asUnsigned(), 0u);
}

TEST(PropertyList, UnsignedIntegersAboveInt64) {
    uint64_t big = std::numeric_limits<uint64_t>::max();
    PropertyList u = PropertyList::unsignedInteger(big);
    EXPECT_TRUE(u.isUnsignedInteger());
    EXPECT_EQ(u.asUnsigned(), big);
    EXPECT_EQ(u.asInteger(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(u.asReal(), 18446744073709551615.0);
    EXPECT_NE(u, PropertyList::integer(-1));
    // Small unsigned values are plain integers.
    EXPECT_FALSE(PropertyList::unsignedInteger(5).isUnsignedInteger());
    EXPECT_EQ(PropertyList::unsignedInteger(5), PropertyList::integer(5));
}

TEST(PropertyList, DictionaryKeepsInsertionOrder) {
    PropertyList d;
    EXPECT_TRUE(d.set("zeta", PropertyList::integer(1))); // none becomes a dictionary
    d.set("alpha", PropertyList::integer(2));
    d.set("mid", PropertyList::integer(3));
    d.set("zeta", PropertyList::string("replaced")); // keeps its place
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    ASSERT_NE(d.get("zeta"), nullptr);
    EXPECT_EQ(d.get("zeta")->asString(), "replaced");
    EXPECT_EQ(d.get("missing"), nullptr);
    EXPECT_TRUE(d.remove("alpha"));
    EXPECT_FALSE(d.remove("alpha"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "mid"}));
    EXPECT_EQ(d.size(), 2u);

    // Changing through get() changes the stored value.
    d.get("mid")->set("x", PropertyList::integer(1)); // an integer is not turned into a dictionary
    EXPECT_TRUE(d.get("mid")->isInteger());
    *d.get("mid") = PropertyList::real(0.5);
    EXPECT_EQ(d.get("mid")->asReal(), 0.5);

    PropertyList dup = PropertyList::dictionary({{"a", PropertyList::integer(1)}, {"a", PropertyList::integer(2)}});
    EXPECT_EQ(dup.size(), 1u);
    EXPECT_EQ(dup.get("a")->asInteger(), 2);
}

TEST(PropertyList, EqualityRules) {
    PropertyList a = PropertyList::dictionary({{"x", PropertyList::integer(1)}, {"y", PropertyList::boolean(false)}});
    PropertyList b = PropertyList::dictionary({{"y", PropertyList::boolean(false)}, {"x", PropertyList::integer(1)}});
    EXPECT_EQ(a, b); // key order does not matter for equality
    b.set("x", PropertyList::integer(2));
    EXPECT_NE(a, b);
    EXPECT_EQ(PropertyList::real(NAN), PropertyList::real(NAN));
    EXPECT_NE(PropertyList::array({PropertyList::integer(1), PropertyList::integer(2)}),
              PropertyList::array({PropertyList::integer(2), PropertyList::integer(1)}));
}

TEST(PropertyList, ArraysAndDates) {
    PropertyList a;
    EXPECT_TRUE(a.push(PropertyList::integer(1)));
    a.push(PropertyList::string("two"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.at(1)->asString(), "two");
    EXPECT_EQ(a.at(2), nullptr);
    a.mutableArray()->pop_back();
    EXPECT_EQ(a.size(), 1u);

    PropertyList d = PropertyList::dateFromUnixTime(PropertyList::kReferenceDateOffset + 10.5);
    EXPECT_DOUBLE_EQ(d.asDate(), 10.5);
    EXPECT_DOUBLE_EQ(PropertyList::date(0).asUnixTime(), 978307200.0);
}

} // namespace
