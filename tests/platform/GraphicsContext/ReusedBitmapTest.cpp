// Bitmap contexts drawing into memory their caller keeps: each starts clear
// as a new context does (or, when asked, as the last one left it), only the
// scope's size and only the first context of a scope on its thread take
// it, and a nested scope leaves it alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsReusedBitmap.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

constexpr int kW = 37, kH = 23;

// A translucent square and a line on nothing, as 8-bit RGBA.
std::vector<uint8_t> drawScene(platform::GraphicsContext& c) {
    c.setFillColor({0.8, 0.1, 0.3, 0.4});
    c.fillRect({4, 3, 20, 12});
    c.setStrokeColor({0, 0.2, 0.9, 1});
    c.setLineWidth(1.5);
    c.moveTo(0, 20);
    c.lineTo(36, 1.3);
    c.strokePath();
    auto image = c.bitmapImage();
    return image ? std::vector<uint8_t>(image->bitmapData(), image->bitmapData() + image->bytesPerPlane())
                 : std::vector<uint8_t>{};
}

std::vector<uint8_t> sceneInAFreshBitmap() {
    auto c = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
    return drawScene(*c);
}

}  // namespace

TEST(ReusedBitmapScope, EachBitmapStartsClearInTheKeptMemory) {
    const std::vector<uint8_t> fresh = sceneInAFreshBitmap();
    ASSERT_FALSE(fresh.empty());
    std::vector<uint32_t> memory;
    for (int round = 0; round < 3; ++round) {
        const platform::ReusedBitmapScope kept(memory, kW, kH);
        EXPECT_EQ(kept.pixels(), nullptr) << "nothing drawn yet";
        auto c = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
        ASSERT_NE(kept.pixels(), nullptr);
        EXPECT_EQ(kept.pixels(), memory.data());
        EXPECT_EQ(memory.size(), size_t(kW * kH));
        EXPECT_EQ(drawScene(*c), fresh) << "round " << round;
        // Left opaque red for the next round, which must not see it.
        c->setFillColor({1, 0, 0, 1});
        c->fillRect({0, 0, kW, kH});
        c.reset();
        EXPECT_EQ(memory[kW * kH - 1], 0xffff0000u) << "the pixels stay after the context";
    }
}

TEST(ReusedBitmapScope, OnlyTheFirstContextOfItsSizeOnItsThreadTakesIt) {
    const std::vector<uint8_t> fresh = sceneInAFreshBitmap();
    std::vector<uint32_t> memory, other;
    const platform::ReusedBitmapScope kept(memory, kW, kH);
    auto wider = platform::GraphicsContext::createBitmap(kW + 1, kH, kW + 1, kH);
    EXPECT_EQ(kept.pixels(), nullptr) << "another size";
    std::thread([] { auto elsewhere = platform::GraphicsContext::createBitmap(kW, kH, kW, kH); }).join();
    EXPECT_EQ(kept.pixels(), nullptr) << "another thread";

    auto c = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
    ASSERT_NE(kept.pixels(), nullptr);
    c->setFillColor({0, 1, 0, 1});
    c->fillRect({0, 0, kW, kH});
    {
        const platform::ReusedBitmapScope same(memory, kW, kH);
        auto second = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
        EXPECT_EQ(same.pixels(), nullptr) << "the memory is in use around it";
        EXPECT_EQ(drawScene(*second), fresh);
    }
    {
        const platform::ReusedBitmapScope own(other, kW, kH);
        auto second = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
        EXPECT_EQ(own.pixels(), other.data()) << "memory of its own";
        EXPECT_EQ(drawScene(*second), fresh);
    }
    auto third = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
    EXPECT_EQ(drawScene(*third), fresh);
    c.reset();
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(memory[size_t(i)], 0xff00ff00u) << i;
}

// Kept as it was: what a drawing that paints everything opaque first makes
// of it is what it makes of a fresh bitmap; memory of another size still
// starts clear.
TEST(ReusedBitmapScope, AsLeftHandsTheMemoryOverUncleared) {
    auto opaqueScene = [](platform::GraphicsContext& c) {
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({0, 0, kW, kH});
        return drawScene(c);
    };
    std::vector<uint8_t> fresh;
    {
        auto c = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
        fresh = opaqueScene(*c);
    }
    ASSERT_FALSE(fresh.empty());
    std::vector<uint32_t> memory(size_t(kW * kH), 0x80402010u);  // translucent, premultiplied
    const platform::ReusedBitmapScope kept(memory, kW, kH, platform::ReusedBitmapScope::Start::AsLeft);
    auto c = platform::GraphicsContext::createBitmap(kW, kH, kW, kH);
    ASSERT_EQ(kept.pixels(), memory.data());
    EXPECT_EQ(memory[0], 0x80402010u) << "not cleared";
    EXPECT_EQ(opaqueScene(*c), fresh);

    std::vector<uint32_t> small(5, 0xffffffffu);
    const platform::ReusedBitmapScope resized(small, kW + 1, kH, platform::ReusedBitmapScope::Start::AsLeft);
    auto wider = platform::GraphicsContext::createBitmap(kW + 1, kH, kW + 1, kH);
    ASSERT_EQ(resized.pixels(), small.data());
    for (size_t i = 0; i < small.size(); ++i) ASSERT_EQ(small[i], 0u) << i;
}
