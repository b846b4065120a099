// Archived array containers whose sizes their byte block does not back: a
// damaged or crafted archive must not make the decoder allocate what it states.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

using namespace container_test;

namespace {

struct Sizes {
    int64_t m, n, o;
    size_t blockBytes;  // a block of this many bytes under the class's key
};

platform::KeyedUnarchiver archiveOf(const Sizes& s, const char* key) {
    platform::KeyedArchiver coder;
    coder.encodeInteger("m", s.m);
    coder.encodeInteger("n", s.n);
    coder.encodeInteger("o", s.o);
    std::vector<uint8_t> block(s.blockBytes, 0x41);
    coder.encodeBytes(key, block.data(), block.size());
    return platform::KeyedUnarchiver(coder.root());
}

template <class C>
void expectRefused(const char* key) {
    const Sizes huge[] = {
        {int64_t(1) << 31, int64_t(1) << 31, 1, 16},  // far beyond memory, a short block
        {1000000000, 1000, 1, 0},                     // no block at all
        {INT64_MAX, 2, 2, 8},                         // the product does not fit 64 bits
        {int64_t(1) << 21, 1, 1, 4},                  // above the zero-fill limit (1 MiB) for every type
    };
    for (const auto& s : huge) {
        clearMessages();
        auto started = std::chrono::steady_clock::now();
        auto c = C::initWithCoder(archiveOf(s, key));
        auto took = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(c) << key;
        EXPECT_EQ(c->length(), 0) << key << " " << s.m;
        EXPECT_EQ(c->m(), 0) << key;
        EXPECT_FALSE(c->isMutable()) << key;
        EXPECT_LT(took, std::chrono::seconds(1)) << key;
        bool reported = false;
        for (const auto& text : messages())
            reported = reported || text.find("holds no values of that size; an empty array is used instead.") !=
                                       std::string::npos;
        EXPECT_TRUE(reported) << key << " " << s.m;
    }
    // A modest size with a short block keeps its size (zeros), as before,
    // up to the limit.
    auto small = C::initWithCoder(archiveOf({3, 2, 1, 1}, key));
    EXPECT_EQ(small->length(), 6) << key;
    EXPECT_EQ(small->n(), 2) << key;
    const int64_t atLimit = (int64_t(1) << 20) / int64_t(sizeof(typename C::ElementType));
    EXPECT_EQ(C::initWithCoder(archiveOf({atLimit, 1, 1, 0}, key))->length(), atLimit) << key;
    EXPECT_EQ(C::initWithCoder(archiveOf({atLimit + 1, 1, 1, 0}, key))->length(), 0) << key;
}

}  // namespace

TEST(VQArchivedContainerSizesTest, SizesWithoutValuesAreRefused) {
    expectRefused<VQDoubleArrayContainer>("Double");
    expectRefused<VQFloatArrayContainer>("Float");
    expectRefused<VQIntArrayContainer>("Int");
    expectRefused<VQCharacterArrayContainer>("Char");
    expectRefused<VQUCharArrayContainer>("UChar");
    expectRefused<VQShortArrayContainer>("Short");
    expectRefused<VQUShortArrayContainer>("UShort");
}

TEST(VQArchivedContainerSizesTest, TheExactMessageNamesTheStatedSizes) {
    clearMessages();
    auto c = VQIntArrayContainer::initWithCoder(archiveOf({int64_t(1) << 31, 3, 1, 4}, "Int"));
    EXPECT_TRUE(received("The archived array (2147483648 x 3 x 1) holds no values of that size; an empty array is "
                         "used instead."))
        << ::testing::PrintToString(messages());
}
