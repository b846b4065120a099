/*
 * Round-trips values through a keyed archive: one archiver is filled by key, serialized to bytes,
 * and an unarchiver built from those bytes must give each value back. A second test feeds in bytes
 * that must yield no unarchiver.
 */
#include "platform/PropertyList/KeyedArchive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KeyedArchive, ValuesComeBackByKey) {
    platform::KeyedArchiver archiver;
    archiver.encodeInteger("SN", 0);
    archiver.encodeInteger("m", 3);
    // 0.25 is exact in binary, so the check after the round trip can use plain equality.
    archiver.encodeDouble("scale", 0.25);
    archiver.encodeBool("flag", true);
    archiver.encodeString("name", "x");
    const double values[3] = {1.5, -2, 1e300};
    archiver.encodeBytes("Double", values, sizeof values);
    platform::KeyedArchiver nested;
    nested.encodeInteger("depth", 2);
    // A nested object goes in as the root of its own archiver, and is read back by wrapping the
    // decoded child in another unarchiver.
    archiver.encodeObject("child", nested.root());

    auto data = archiver.archivedData();
    ASSERT_FALSE(data.empty());
    auto un = platform::KeyedUnarchiver::fromData(data);
    ASSERT_TRUE(un.has_value());
    EXPECT_TRUE(un->containsValue("SN"));
    EXPECT_EQ(un->decodeInteger("SN"), 0); // a stored zero, not a missing key
    EXPECT_EQ(un->decodeInteger("m"), 3);
    EXPECT_EQ(un->decodeDouble("scale"), 0.25);
    EXPECT_TRUE(un->decodeBool("flag"));
    EXPECT_EQ(un->decodeString("name"), "x");
    const auto* bytes = un->decodeBytes("Double");
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(bytes->size(), sizeof values);
    EXPECT_EQ(std::memcmp(bytes->data(), values, sizeof values), 0);
    const platform::PropertyList* child = un->decodeObject("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(platform::KeyedUnarchiver(*child).decodeInteger("depth"), 2);

    // Missing keys and wrong kinds answer the empty values.
    EXPECT_FALSE(un->containsValue("n"));
    // Decodes to 0 just as the stored "SN" does; only containsValue tells the two apart.
    EXPECT_EQ(un->decodeInteger("n"), 0);
    EXPECT_EQ(un->decodeBytes("name"), nullptr);
    EXPECT_EQ(un->decodeString("m"), "");
}

TEST(KeyedArchive, OnlyDictionariesAreArchives) {
    std::string text = "not an archive";
    EXPECT_FALSE(platform::KeyedUnarchiver::fromData(text.data(), text.size()));
    // Well-formed XML property list, so the refusal here comes from its top value being an array.
    std::string arrayPlist = "<plist><array><integer>1</integer></array></plist>";
    EXPECT_FALSE(platform::KeyedUnarchiver::fromData(arrayPlist.data(), arrayPlist.size()));
}

} // namespace
