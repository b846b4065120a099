// Large images of a PDF are written by the program rather than by cairo,
// over one-pixel stand-ins: the finished file must hold each image whole (its
// colour, its alpha as a soft mask) and look as cairo's own writing of it
// looks, and no stand-in may be left in it.
#include "platform/GraphicsContext/GraphicsPDFImages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/platform/GraphicsContext/PDFObjects.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using platform::BitmapImage;

enum class Kind { Translucent, OpaqueGrey, OpaqueColour, Dots, ColourDots };

// An image of w × h pixels (above the size written by the program) of each kind:
// gradients, and for the translucent one every alpha from clear to opaque;
// the dots are black or coloured on clear, as a scatter's bitmap holds them.
std::shared_ptr<BitmapImage> imageOf(Kind kind, int w = 1000, int h = 600) {
    auto image = BitmapImage::createRGBA(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image->mutableRow(y);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + 4 * x;
            const uint8_t r = uint8_t(x * 255 / (w - 1)), g = uint8_t(y * 255 / (h - 1)), b = uint8_t((x + y) % 256);
            switch (kind) {
                case Kind::Translucent: p[0] = r, p[1] = g, p[2] = b, p[3] = uint8_t((x / 4 + y) % 256); break;
                case Kind::OpaqueGrey: p[0] = p[1] = p[2] = r, p[3] = 255; break;
                case Kind::OpaqueColour: p[0] = r, p[1] = g, p[2] = b, p[3] = 255; break;
                case Kind::Dots: p[0] = p[1] = p[2] = 0, p[3] = (x * 7 + y * 13) % 29 == 0 ? 255 : 0; break;
                case Kind::ColourDots:
                    p[0] = 31, p[1] = 119, p[2] = 180, p[3] = (x * 7 + y * 13) % 29 == 0 ? 255 : 0;
                    break;
            }
        }
    }
    return image;
}

// A page of 1,200 × 700 points with the image at one point a pixel and,
// when `twice`, a second copy of it shrunk beside a stroke.
Bytes pageWith(const BitmapImage& image, bool twice, bool written) {
    platform::GraphicsPDFImages::setWritesLargeImages(written);
    auto c = platform::GraphicsContext::createPDF(1200, 700);
    c->setFillColor({0.2, 0.6, 0.9, 1});
    c->fillRect({0, 0, 1200, 700});
    c->drawImage(image, {50, 40, 1000, 600});
    if (twice) {
        c->setInterpolationQuality(1);
        c->drawImage(image, {1060, 100, 120, 72});
    }
    Bytes pdf = c->finishDocument();
    platform::GraphicsPDFImages::setWritesLargeImages(true);
    return pdf;
}

// The image in a transparency layer with a blurred drop shadow, which is
// made from the layer's pixels.
Bytes shadowedPageWith(const BitmapImage& image, bool written) {
    platform::GraphicsPDFImages::setWritesLargeImages(written);
    auto c = platform::GraphicsContext::createPDF(1200, 700);
    c->setShadow({30, -30}, 6, platform::GraphicsColor{0.9, 0.1, 0.1, 1});
    c->beginTransparencyLayer();
    c->drawImage(image, {50, 40, 1000, 600});
    c->endTransparencyLayer();
    Bytes pdf = c->finishDocument();
    platform::GraphicsPDFImages::setWritesLargeImages(true);
    return pdf;
}

// The page rendered by a PDF reader at one pixel a point.
std::shared_ptr<BitmapImage> rendered(const Bytes& pdf, const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ambrel-pdf-images-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / (name + ".pdf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    const std::string command =
        "/usr/bin/pdftoppm -png -r 72 -singlefile " + (dir / (name + ".pdf")).string() + " " + (dir / name).string();
    if (std::system(command.c_str()) != 0) return nullptr;
    auto page = platform::ImageIO::decodeFile(dir / (name + ".png"));
    fs::remove_all(dir);
    return page;
}

// The pixels of two renderings of one page whose colours differ by more
// than `levels` in a channel, and the largest difference (-1: of unlike sizes).
int64_t pixelsApart(const BitmapImage& a, const BitmapImage& b, int levels, int& worst) {
    worst = 0;
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh()) {
        worst = -1;
        return int64_t(a.pixelsWide()) * a.pixelsHigh();
    }
    int64_t apart = 0;
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            a.rgbaAt(x, y, p);
            b.rgbaAt(x, y, q);
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(p[k]) - int(q[k])));
            worst = std::max(worst, d);
            apart += d > levels;
        }
    return apart;
}

struct ImageObjects {
    int images = 0, masks = 0, standIns = 0;
    std::string colourSpace;  // of the last image
    int colourBits = 0, maskBits = 0;
    std::multiset<std::string> interpolated;  // each image's /Interpolate
};

// The image objects of 1,000 pixels across or more, each read back whole
// (one or three samples a pixel, its mask one), and the stand-ins left.
ImageObjects imageObjectsOf(const Bytes& pdf) {
    ImageObjects found;
    const auto objects = pdf_objects::objectsOf(pdf);
    std::set<int> masks;
    for (const auto& [number, object] : objects)
        if (const size_t at = object.find("/SMask "); at != std::string::npos)
            masks.insert(std::stoi(object.substr(at + 7)));
    for (const auto& [number, object] : objects) {
        if (object.find("/Subtype /Image") == std::string::npos) continue;
        if (object.find("/Width 1\n") != std::string::npos) ++found.standIns;
        const size_t wide = object.find("/Width "), high = object.find("/Height ");
        if (wide == std::string::npos || high == std::string::npos) continue;
        const size_t w = std::stoul(object.substr(wide + 7)), h = std::stoul(object.substr(high + 8));
        if (w < 1000) continue;
        const bool grey = object.find("/ColorSpace /DeviceGray") != std::string::npos;
        const bool bits = object.find("/BitsPerComponent 1\n") != std::string::npos;
        const std::string data = pdf_objects::streamData(object, objects);
        EXPECT_EQ(data.size(), bits ? (w + 7) / 8 * h : w * h * (grey ? 1 : 3)) << "object " << number;
        if (masks.count(number)) found.maskBits = bits ? 1 : 8;
        else found.colourBits = bits ? 1 : 8;
        if (masks.count(number)) {
            EXPECT_TRUE(grey);
            ++found.masks;
        } else {
            const size_t at = object.find("/Interpolate ");
            found.interpolated.insert(at == std::string::npos ? "" : object.substr(at + 13, 4));
            ++found.images;
            found.colourSpace = grey ? "grey" : "RGB";
        }
    }
    return found;
}

TEST(PDFImages, ALargeImageIsWrittenWholeAndLooksAsCairoWritesIt) {
    ASSERT_TRUE(fs::exists("/usr/bin/pdftoppm")) << "pdftoppm is missing: run scripts/install-deps";
    const struct {
        Kind kind;
        bool twice, masked;
        const char* colourSpace;
        int colourBits, maskBits;  // one bit a sample where black and white, or clear and opaque, are all
        int w = 1000, h = 600;     // 1,500 × 1,000: a colour plane written as it is deflated
    } cases[] = {
        {Kind::Translucent, false, true, "RGB", 8, 8},  {Kind::Translucent, false, true, "RGB", 8, 8, 1500, 1000},
        {Kind::OpaqueGrey, false, false, "grey", 8, 0}, {Kind::OpaqueColour, true, false, "RGB", 8, 0},
        {Kind::Dots, true, true, "grey", 1, 1},         {Kind::ColourDots, false, true, "RGB", 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " at " + std::to_string(c.w));
        const auto image = imageOf(c.kind, c.w, c.h);
        const Bytes ours = pageWith(*image, c.twice, true), cairos = pageWith(*image, c.twice, false);
        ASSERT_FALSE(ours.empty());
        ASSERT_FALSE(cairos.empty());
        const ImageObjects found = imageObjectsOf(ours);
        EXPECT_EQ(found.standIns, 0);
        EXPECT_EQ(found.colourSpace, c.colourSpace);
        const int copies = c.twice ? 2 : 1;
        EXPECT_EQ(found.images, copies);
        EXPECT_EQ(found.colourBits, c.colourBits);
        EXPECT_EQ(found.interpolated, imageObjectsOf(cairos).interpolated) << "smoothed as cairo smooths it";
        EXPECT_EQ(found.maskBits, c.maskBits);
        EXPECT_EQ(found.masks, c.masked ? copies : 0);
        const auto a = rendered(ours, "ours"), b = rendered(cairos, "cairo");
        ASSERT_TRUE(a && b);
        int worst = 0;
        const int64_t differing = pixelsApart(*a, *b, 2, worst);
        // The shrunk copy is resampled by the reader either way; a level
        // or two of rounding where cairo keeps one bit a sample.
        EXPECT_LE(differing, c.twice ? 120 * 72 : 0) << "worst " << worst;
        if (!c.twice) {
            EXPECT_LE(worst, 2);
        }
    }
}

// An image whose pixels a shadow is made from stays cairo's: the shadow
// of a stand-in would be its whole rectangle.
TEST(PDFImages, AShadowedLayersImageIsLeftToCairo) {
    const auto image = imageOf(Kind::Dots);
    const auto a = rendered(shadowedPageWith(*image, true), "ours"),
               b = rendered(shadowedPageWith(*image, false), "cairo");
    ASSERT_TRUE(a && b);
    int worst = 0;
    const int64_t differing = pixelsApart(*a, *b, 0, worst);
    EXPECT_EQ(differing, 0);
}

// A small image stays cairo's to write.
TEST(PDFImages, ASmallImageIsLeftToCairo) {
    auto image = BitmapImage::createRGBA(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) image->mutableRow(y)[4 * x] = uint8_t(x), image->mutableRow(y)[4 * x + 3] = 255;
    platform::GraphicsPDFImages images;
    EXPECT_FALSE(images.add(*image, false));
    EXPECT_TRUE(images.empty());
    auto c = platform::GraphicsContext::createPDF(300, 200);
    c->drawImage(*image, {0, 0, 300, 200});
    const Bytes pdf = c->finishDocument();
    const auto objects = pdf_objects::objectsOf(pdf);
    int found = 0;
    for (const auto& [number, object] : objects)
        if (object.find("/Subtype /Image") != std::string::npos && object.find("/Width 300\n") != std::string::npos) {
            EXPECT_EQ(pdf_objects::streamData(object, objects).size(), size_t(300 * 200 * 3));
            ++found;
        }
    EXPECT_EQ(found, 1);
}

}  // namespace
