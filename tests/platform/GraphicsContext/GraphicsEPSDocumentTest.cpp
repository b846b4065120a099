// EPS documents as image representations: what is taken as EPS, and the
// bounding box read from the header, the trailer or the binary layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsEPSDocument.h"

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::optional<platform::GraphicsRect> boxOf(const std::string& text) {
    auto document = platform::GraphicsEPSDocument::fromData(bytes(text));
    if (!document) return std::nullopt;
    return document->boundingBox();
}

// The binary layout: magic, PostScript offset and length, no metafile, a preview after it.
std::vector<uint8_t> binaryLayout(const std::string& postScript, uint32_t offset, uint32_t length) {
    std::vector<uint8_t> out{0xC5, 0xD0, 0xD3, 0xC6};
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put(offset);
    put(length);
    for (int i = 0; i < 4; ++i) put(0);
    out.push_back(0xFF);
    out.push_back(0xFF);
    out.resize(offset, 0);
    out.insert(out.end(), postScript.begin(), postScript.end());
    out.insert(out.end(), {'T', 'I', 'F', 'F'});
    return out;
}

TEST(GraphicsEPSDocument, TheBoundingBoxOfTheHeaderOrTrailer) {
    using Box = platform::GraphicsRect;
    const struct {
        const char* text;
        std::optional<Box> box;
    } cases[] = {
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 360 216\n%%EndComments\n", Box{0, 0, 360, 216}},
        {"%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 10 20 110 70\r\n", Box{10, 20, 100, 50}},
        // The finer box wins, in the C locale's notation whatever the user's.
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 101 51\n%%HiResBoundingBox: 0.5 0.25 100.5 50.75\n",
         Box{0.5, 0.25, 100, 50.5}},
        // Deferred to the trailer: its last box counts.
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EndComments\nshowpage\n%%Trailer\n"
         "%%BoundingBox: 5 5 25 45\n%%EOF\n",
         Box{5, 5, 20, 40}},
        // A box comment in the program, after the header, is not the document's.
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: test\nnewpath\n%%BoundingBox: 0 0 10 10\n", std::nullopt},
        {"%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n", std::nullopt},  // PostScript, not EPS
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n", std::nullopt},
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 0 10\n", std::nullopt},   // no width
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10\n", std::nullopt},     // three numbers
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: a b c d\n", std::nullopt},
        {"%PDF-1.5\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(boxOf(c.text), c.box) << c.text;
}

TEST(GraphicsEPSDocument, TheBinaryLayoutIsReadThroughItsPostScript) {
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 36\n%%EndComments\nshowpage\n";
    auto document = platform::GraphicsEPSDocument::fromData(binaryLayout(ps, 32, uint32_t(ps.size())));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->boundingBox(), (platform::GraphicsRect{0, 0, 72, 36}));
    EXPECT_EQ(document->data().size(), 32 + ps.size() + 4);  // kept whole, preview and all

    // A section that runs past the end, or into the header, is refused.
    EXPECT_EQ(platform::GraphicsEPSDocument::fromData(binaryLayout(ps, 32, uint32_t(ps.size()) + 10)), nullptr);
    EXPECT_EQ(platform::GraphicsEPSDocument::fromData(binaryLayout(ps, 10, uint32_t(ps.size()))), nullptr);
    EXPECT_EQ(platform::GraphicsEPSDocument::fromData({0xC5, 0xD0, 0xD3, 0xC6, 1}), nullptr);
}

TEST(GraphicsEPSDocument, WhatOurPostScriptContextWritesAsEPS) {
    auto context = platform::GraphicsContext::createPostScript(200, 120, true);
    ASSERT_NE(context, nullptr);
    context->setFillColor({1, 0, 0, 1});
    context->fillRect({0, 0, 200, 120});
    auto document = platform::GraphicsEPSDocument::fromData(context->finishDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->boundingBox(), (platform::GraphicsRect{0, 0, 200, 120}));

    auto plain = platform::GraphicsContext::createPostScript(200, 120, false);
    plain->fillRect({0, 0, 200, 120});
    EXPECT_EQ(platform::GraphicsEPSDocument::fromData(plain->finishDocument()), nullptr);
}

}  // namespace
