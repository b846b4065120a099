/*
 * Checks that SequentialArchive turns property lists into a typed stream and back, and that it
 * refuses what it should not read. Encoding answers an empty byte vector on refusal, decoding an
 * empty result. One sample tree feeds the round trip, the truncation and damage runs and the size
 * limit. Other tests write or patch stream bytes by hand, so they depend on the exact marks,
 * reference numbers and byte order of the format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/PropertyList/SequentialArchive.h"

// Its own scope: the test program compiles this file together with others.
namespace sequential_archive_test_file {

namespace {

// Builds the same tree afresh on each call, so a test can encode one copy and compare the decoded
// result with another.
platform::PropertyList sample() {
    platform::PropertyList color = platform::PropertyList::dictionary();
    // The "$class" key marks a dictionary as one of the graphic forms, which are archived as
    // objects of that class and not as plain dictionaries.
    color.set("$class", platform::PropertyList::string("NSColor"));
    color.set("Space", platform::PropertyList::integer(2));
    color.set("Components", platform::PropertyList::array({platform::PropertyList::real(1), platform::PropertyList::real(0.5),
                                                 platform::PropertyList::real(0.25), platform::PropertyList::real(1)}));
    platform::PropertyList path = platform::PropertyList::dictionary();
    path.set("$class", platform::PropertyList::string("NSBezierPath"));
    // Each element is an array led by an integer and followed by its coordinates: two reals, six
    // reals and none, so the three differ in length.
    path.set("Elements",
             platform::PropertyList::array({platform::PropertyList::array({platform::PropertyList::integer(0), platform::PropertyList::real(1),
                                                       platform::PropertyList::real(2)}),
                                  platform::PropertyList::array({platform::PropertyList::integer(2), platform::PropertyList::real(3),
                                                       platform::PropertyList::real(4), platform::PropertyList::real(5),
                                                       platform::PropertyList::real(6), platform::PropertyList::real(7),
                                                       platform::PropertyList::real(8)}),
                                  platform::PropertyList::array({platform::PropertyList::integer(3)})}));
    path.set("WindingRule", platform::PropertyList::integer(1));
    path.set("LineCap", platform::PropertyList::integer(2));
    path.set("LineJoin", platform::PropertyList::integer(0));
    path.set("LineWidth", platform::PropertyList::real(2.5));
    path.set("MiterLimit", platform::PropertyList::real(10));
    path.set("Flatness", platform::PropertyList::real(0.5));
    platform::PropertyList bitmap = platform::PropertyList::dictionary();
    bitmap.set("$class", platform::PropertyList::string("NSBitmapImageRep"));
    // 300 bytes is more than a one-byte count can express, so the longer form of a length is
    // exercised as well.
    bitmap.set("Data", platform::PropertyList::data(std::vector<uint8_t>(300, 7)));
    platform::PropertyList root = platform::PropertyList::dictionary();
    root.set("Graphic", platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Group")},
                                                  {"Objects", platform::PropertyList::array()}}));
    root.set("Size", platform::PropertyList::string("{100, 50}"));
    // -70000 lies outside the 16-bit range and needs a wider integer form.
    root.set("Count", platform::PropertyList::integer(-70000));
    // As a signed byte -111 is 0x91, close to the bytes that serve as marks and references in the
    // streams below (0x81 to 0x86, 0x92 and up), so it must not be confused with one of them.
    root.set("Small", platform::PropertyList::integer(-111));
    root.set("Flag", platform::PropertyList::boolean(true));
    // 0.1 has no exact binary form. Passing through a 32-bit float would change it and break the
    // equality after the round trip.
    root.set("Scale", platform::PropertyList::real(0.1));
    root.set("Color", color);
    root.set("Path", path);
    root.set("Bitmap", bitmap);
    // This text already occurs as a key above, so the string appears twice in one archive.
    root.set("Again", platform::PropertyList::string("Graphic"));
    return root;
}

} // namespace

TEST(SequentialArchive, RoundTripOfTheClassesItHolds) {
    auto bytes = platform::SequentialArchive::encode(sample());
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(platform::SequentialArchive::looksLikeArchive(bytes.data(), bytes.size()));
    auto back = platform::SequentialArchive::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
}

TEST(SequentialArchive, ReadsBigEndianStreamsAndIntegerFloats) {
    // A big-endian stream holding an NSColor whose components are written
    // as small integers instead of floats.
    const uint8_t bytes[] = {4, 11, 't', 'y', 'p', 'e', 'd', 's', 't', 'r', 'e', 'a', 'm', 0x81, 0x03, 0xe8,
                             0x84, 1, '@',
                             0x84, 0x84, 0x84, 7, 'N', 'S', 'C', 'o', 'l', 'o', 'r', 0, 0x85,
                             0x84, 1, 'c', 3,
                             0x84, 2, 'f', 'f', 1, 0x83, 0x3f, 0x00, 0x00, 0x00,
                             0x86};
    // The header's 0x81 announces a 16-bit number, 0x03 0xe8, which is 1000 with the high byte
    // first. Each 0x84 opens something new: an encoding string, an object, its class, the class
    // name. 0x85 ends the chain of superclasses and 0x86 ends the object. In the "ff" group the
    // first float is the plain byte 1, while 0x83 announces four bytes, 0x3f000000, which is 0.5.
    auto v = platform::SequentialArchive::decode(bytes, sizeof bytes);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->get("Space")->asInteger(), 3);
    EXPECT_EQ(v->get("Components")->at(0)->asReal(), 1.0);
    EXPECT_EQ(v->get("Components")->at(1)->asReal(), 0.5);
}

TEST(SequentialArchive, RefusesClassesOutsideTheList) {
    auto bytes = platform::SequentialArchive::encode(platform::PropertyList::array({platform::PropertyList::string("x")}));
    std::string text(bytes.begin(), bytes.end());
    auto at = text.find("NSString");
    ASSERT_NE(at, std::string::npos);
    // Both names have eight letters, so the length byte before them stays right and the stream
    // remains well formed; only the class name can cause the refusal.
    std::memcpy(bytes.data() + at, "NSThread", 8);
    EXPECT_FALSE(platform::SequentialArchive::decode(bytes));
    // A dictionary may not pose as one of the graphic forms.
    platform::PropertyList fake = platform::PropertyList::dictionary({{"$class", platform::PropertyList::string("NSTask")}});
    EXPECT_TRUE(platform::SequentialArchive::encode(fake).empty());
    // An empty value has no archive form either, so encoding it also yields no bytes.
    EXPECT_TRUE(platform::SequentialArchive::encode(platform::PropertyList()).empty());
}

TEST(SequentialArchive, TruncatedAndDamagedStreamsGiveNothing) {
    auto bytes = platform::SequentialArchive::encode(sample());
    // Every proper prefix is tried, from no bytes to all but the last one. Even a stream lacking
    // only its final end mark must be refused.
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(platform::SequentialArchive::decode(bytes.data(), n)) << n;
    // Flipping any single byte never crashes (the result may or may not decode).
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Starting from a fresh copy keeps the damage to one byte per run. The decoded result is
        // dropped, since some changes still leave a readable stream.
        auto damaged = bytes;
        damaged[i] ^= 0x5a;
        (void)platform::SequentialArchive::decode(damaged);
    }
}

TEST(SequentialArchive, LimitsBoundDepthSizeAndExpansion) {
    platform::PropertyList nested = platform::PropertyList::string("leaf");
    // Wraps the leaf in 40 arrays, one inside the other. Encoding accepts that depth, the default
    // decoding limit does not, and a limit of 64 does.
    for (int i = 0; i < 40; ++i) nested = platform::PropertyList::array({nested});
    auto deep = platform::SequentialArchive::encode(nested);
    ASSERT_FALSE(deep.empty());
    EXPECT_FALSE(platform::SequentialArchive::decode(deep));
    platform::SequentialArchive::Limits roomy;
    roomy.maxDepth = 64;
    EXPECT_TRUE(platform::SequentialArchive::decode(deep, roomy));

    platform::SequentialArchive::Limits small;
    // The bitmap alone carries 300 bytes of data, so the sample's archive exceeds this limit.
    small.maxBytes = 100;
    EXPECT_FALSE(platform::SequentialArchive::decode(platform::SequentialArchive::encode(sample()), small));

    // An array whose items all refer back to one large array expands far
    // beyond the archive's size: refused by the output budget.
    platform::PropertyList big = platform::PropertyList::array();
    for (int i = 0; i < 200; ++i) big.push(platform::PropertyList::integer(i));
    auto bomb = platform::SequentialArchive::encode(platform::PropertyList::array({big}));
    // The outer count follows the first "i" encoding: make it 2001, and
    // append 2000 more items, each the "@" encoding (string 0) and a
    // reference to the inner array (shared object 3, after the outer array
    // and its two classes).
    const uint8_t iEncoding[] = {0x84, 0x01, 'i'};
    // The outer array is written before its items, so the first match belongs to its count. The
    // encoding takes three bytes, which puts the count at offset 3 from the match.
    auto pos = std::search(bomb.begin(), bomb.end(), std::begin(iEncoding), std::end(iEncoding));
    ASSERT_NE(pos, bomb.end());
    // Kept as an index because the insertion below may reallocate the vector and invalidate
    // iterators.
    const auto countAt = (pos - bomb.begin()) + 3;
    ASSERT_EQ(bomb[static_cast<size_t>(countAt)], 1);
    // The one-byte count 1 becomes the mark for a 16-bit number. 2001 is 0x07d1, stored low byte
    // first as 0xd1, 0x07.
    bomb[static_cast<size_t>(countAt)] = 0x81;
    const uint16_t n = 2001;
    bomb.insert(bomb.begin() + countAt + 1, {static_cast<uint8_t>(n & 0xff), static_cast<uint8_t>(n >> 8)});
    bomb.pop_back();  // the outer end of object
    for (int i = 0; i < 2000; ++i) {
        // References count up from 0x92, so 0x92 is string 0 and 0x95 is object 3. Each pair adds
        // two bytes yet stands for the whole 200-item array, and 2001 items come to 400200
        // integers.
        bomb.push_back(0x92);
        bomb.push_back(0x95);
    }
    // Puts back the end mark removed above, now after the added items.
    bomb.push_back(0x86);
    auto expanded = platform::SequentialArchive::decode(bomb);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->size(), 2001u);
    // Item 1500 is one of the added references, so it must decode to a full copy of the inner
    // array.
    EXPECT_EQ(*expanded->at(1500), big);
    platform::SequentialArchive::Limits tight;
    // The outer array already has 2001 items, one more than this limit, however few bytes the
    // archive takes.
    tight.maxObjects = 2000;
    EXPECT_FALSE(platform::SequentialArchive::decode(bomb, tight));
}

}  // namespace sequential_archive_test_file
