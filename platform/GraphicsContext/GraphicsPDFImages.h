#pragma once
// The large images of a PDF, written here rather than by cairo (inside the
// module only).
//
// cairo deflates every image it writes into a PDF in one pass at zlib's
// default level, on the drawing thread: for a page-sized picture (the
// bitmap of a scatter's dots, some 2,000 × 1,500 pixels) that is most of the
// time of the page. So a large image is handed to cairo as a stand-in of one
// pixel, in a colour of its own that names it, painted into the same
// rectangle (an image fills the unit square of its placement whatever its
// size); its colour and alpha planes, unpremultiplied as cairo writes them,
// are made and deflated in parts at once here. When the document is finished
// every stand-in's image object is replaced by the image's own, its alpha a
// soft mask of its own.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace platform {

class BitmapImage;

class GraphicsPDFImages {
public:
    // Images below this many pixels are left to cairo.
    static constexpr int64_t kFromPixels = 1 << 19;

    struct Written {
        int width = 0, height = 0;
        bool grey = false;  // one sample a pixel, else three
        bool interpolate = false;
        int colourBits = 8;           // 1 for black and white only
        int maskBits = 8;             // 1 for an alpha of clear and opaque pixels only
        std::vector<uint8_t> colour;  // deflated (zlib), grey or RGB
        std::vector<uint8_t> alpha;   // deflated, none for an opaque image
    };

    // The colour (0xRRGGBB, never a grey) of the one-pixel stand-in that
    // names `image` from now on, its planes made and deflated; none when it
    // is too small to gain or could not be deflated (cairo then writes it).
    std::optional<uint32_t> add(const BitmapImage& image, bool interpolate);

    // Whether large images are written here (on unless a test compares
    // them with cairo's own).
    static void setWritesLargeImages(bool on);

    // The image a stand-in of the colour names, or none.
    const Written* find(uint32_t colour) const;
    bool empty() const { return images_.empty(); }

private:
    std::map<uint32_t, Written> images_;
    uint32_t next_ = 0;
};

}  // namespace platform
