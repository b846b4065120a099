// Many labels in one font at once. A text drawn on its own costs a shaping
// pass, a save and restore of the state and one composite per glyph; tens
// of thousands of number labels spend most of a drawing there. Here each
// plain text is put together from glyphs shaped once per character and
// pair. On a bitmap whose text is upright and unskewed every glyph image is
// made once per font and pixel scale and stamped into one coverage mask:
// as glyphs of one colour are each composited over what is there, the
// mask accumulates each stamp the same way, and the mask is composited
// once, within the clip: by each band of the stamping as soon as its rows
// are stamped where the clip is whole pixels of an image, else by the
// library. Documents get the glyphs as one run.
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/GraphicsContext/GraphicsGlyphStamp.h"
#include "platform/GraphicsContext/GraphicsLargePixels.h"
#include "platform/GraphicsContext/GraphicsMaskComposite.h"
#include "platform/GraphicsContext/GraphicsPlacedGlyphs.h"
#include "platform/GraphicsContext/GraphicsTextShaping.h"
#include "platform/Threads/KeptThreads.h"
#include "platform/Threads/ParallelParts.h"
#include "platform/Threads/Thread.h"

namespace platform {

namespace {

// A glyph's coverage at one pixel scale, as cairo draws it with its origin
// on a pixel corner: `dx`, `dy` from that corner to the image's top left.
// Rows are `stride` bytes, a multiple of 8 with at least 16 bytes of zero
// coverage after the glyph: stamps go 16 bytes at a time.
struct GlyphImage {
    int dx = 0, dy = 0, width = 0, height = 0, stride = 0;
    std::vector<uint8_t> coverage;
};

// The glyph images of one face and pixel scale, made when first stamped.
class GlyphImages {
public:
    GlyphImages(PangoFont* font, double scale) : scale_(scale) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cr_ = cairo_create(surface_);
        cairo_scale(cr_, scale, scale);
        cairo_set_scaled_font(cr_, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
        font_ = cairo_scaled_font_reference(cairo_get_scaled_font(cr_));
    }
    ~GlyphImages() {
        cairo_scaled_font_destroy(font_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    GlyphImages(const GlyphImages&) = delete;
    GlyphImages& operator=(const GlyphImages&) = delete;

    bool usable() const { return cairo_scaled_font_status(font_) == CAIRO_STATUS_SUCCESS; }

    const GlyphImage& image(unsigned glyph) {
        // The low glyph numbers (those of plain text in most faces) are
        // looked up in a table: a run asks once per glyph it stamps.
        if (glyph < direct_.size() && direct_[glyph]) return *direct_[glyph];
        auto found = images_.find(glyph);
        if (found == images_.end()) found = images_.emplace(glyph, make(glyph)).first;
        if (glyph < kDirect) {
            if (glyph >= direct_.size()) direct_.resize(glyph + 1, nullptr);
            direct_[glyph] = &found->second;
        }
        return found->second;
    }

private:
    GlyphImage make(unsigned glyph) {
        GlyphImage out;
        cairo_glyph_t g{glyph, 0, 0};
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font_, &g, 1, &e);
        if (!(e.width > 0) || !(e.height > 0)) return out;
        // Extents are in points here; a margin of two pixels covers the
        // antialiasing and the rounding of the outline.
        const int x0 = int(std::floor(e.x_bearing * scale_)) - 2, y0 = int(std::floor(e.y_bearing * scale_)) - 2;
        const int x1 = int(std::ceil((e.x_bearing + e.width) * scale_)) + 2;
        const int y1 = int(std::ceil((e.y_bearing + e.height) * scale_)) + 2;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale_, scale_);
        cairo_set_scaled_font(cr, font_);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        g.x = -x0 / scale_;
        g.y = -y0 / scale_;
        cairo_show_glyphs(cr, &g, 1);
        cairo_surface_flush(s);
        if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
            // Kept to the pixels the glyph covers: every stamp walks them.
            const unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s), w = x1 - x0, h = y1 - y0;
            int left = w, right = 0, top = h, bottom = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (data[y * stride + x]) {
                        left = std::min(left, x), right = std::max(right, x + 1);
                        top = std::min(top, y), bottom = std::max(bottom, y + 1);
                    }
            if (left < right) {
                out.dx = x0 + left, out.dy = y0 + top, out.width = right - left, out.height = bottom - top;
                out.stride = (out.width + 7) / 8 * 8 + 16;
                out.coverage.assign(size_t(out.stride) * size_t(out.height), 0);
                for (int y = 0; y < out.height; ++y)
                    std::copy_n(data + size_t(y + top) * size_t(stride) + size_t(left), out.width,
                                out.coverage.data() + size_t(y) * size_t(out.stride));
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return out;
    }

    double scale_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_scaled_font_t* font_ = nullptr;
    static constexpr unsigned kDirect = 4096;
    std::unordered_map<unsigned, GlyphImage> images_;  // keeps its entries in place
    std::vector<const GlyphImage*> direct_;
};

// Per thread, as the shaper's faces are; few fonts and scales are in use
// at once, so the cache starts again when it holds many.
class ThreadGlyphImages {
public:
    GlyphImages* forFont(PangoFont* font, double scale) {
        for (auto& entry : entries_)
            if (entry.font == font && entry.scale == scale) return entry.images.get();
        if (entries_.size() >= 16) entries_.clear();
        auto images = std::make_unique<GlyphImages>(font, scale);
        if (!images->usable()) return nullptr;
        // The face stays alive while its images are kept.
        g_object_ref(font);
        entries_.push_back(Entry{font, scale, std::move(images)});
        return entries_.back().images.get();
    }

private:
    struct Entry {
        PangoFont* font = nullptr;
        double scale = 0;
        std::unique_ptr<GlyphImages> images;
        Entry(PangoFont* f, double s, std::unique_ptr<GlyphImages> i) : font(f), scale(s), images(std::move(i)) {}
        Entry(Entry&& o) noexcept : font(o.font), scale(o.scale), images(std::move(o.images)) { o.font = nullptr; }
        Entry& operator=(Entry&& o) noexcept {
            std::swap(font, o.font);
            std::swap(scale, o.scale);
            std::swap(images, o.images);
            return *this;
        }
        ~Entry() {
            images.reset();
            if (font) g_object_unref(font);
        }
    };
    std::vector<Entry> entries_;
};

thread_local ThreadGlyphImages glyphImages;

static_assert(PlacedGlyphs::kUnitsPerPoint == PANGO_SCALE);

bool validUTF8(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// Whether the item's text lies in the run's bytes and is not empty; and
// whether the item is drawn at all, at a point of finite coordinates.
bool holdsText(std::string_view bytes, const GraphicsContext::TextRunItem& item) {
    return item.offset <= bytes.size() && item.length <= bytes.size() - item.offset && item.length > 0;
}
bool drawable(std::string_view bytes, const GraphicsContext::TextRunItem& item) {
    return holdsText(bytes, item) && std::isfinite(item.baselineOrigin.x) && std::isfinite(item.baselineOrigin.y);
}

// Shaped glyphs as the glyphs of label `label` of a run, from `out` on; where they end.
PlacedGlyph* placedFrom(const std::vector<textshaping::PlainGlyph>& glyphs, uint32_t label, PlacedGlyph* out) {
    long x = 0;
    for (const auto& g : glyphs) {
        *out++ = PlacedGlyph{g.glyph, label, int32_t(x + g.xOffset), int32_t(g.yOffset)};
        x += g.width;
    }
    return out;
}

// Where the glyph image lands: the pixel its origin rounds to, as cairo's
// image compositor places glyphs. Asked twice for every glyph of a run: the
// floor is taken inline where the value fits a long (the library call costs
// more than the rest of placing a glyph).
long roundToPixel(double v) {
    const double t = v + 0.5;
    // A place past any canvas (a label typed at 1e300, or not a number)
    // lands far outside it, where nothing is drawn, not past a long's range.
    if (!(std::fabs(t) < 0x1p52)) return t > 0 ? (1L << 52) : -(1L << 52);
    const long whole = long(t);  // toward zero
    return whole - long(double(whole) > t);
}

// The bytes of the thread's glyph masks, kept from one run to the next: a
// fresh mask the size of a window costs its page faults in every frame (and
// the first mask its faults once: a window's worth is on huge pages). A
// very large one is let go after its run.
class GlyphMaskBuffer {
public:
    GlyphMaskBuffer() = default;
    GlyphMaskBuffer(const GlyphMaskBuffer&) = delete;
    GlyphMaskBuffer& operator=(const GlyphMaskBuffer&) = delete;
    ~GlyphMaskBuffer() { trim(0); }

    unsigned char* rows(size_t bytes) {
        if (bytes > size_) {
            trim(0);
            size_t mapped = bytes;
            if (bytes >= kOnHugePages && (bytes_ = LargePixelBlocks::mapBlock(mapped))) {
                size_ = mapped, mapped_ = true;
            } else {
                bytes_ = new (std::nothrow) unsigned char[bytes];
                size_ = bytes_ ? bytes : 0;
            }
        }
        return bytes_;
    }
    size_t size() const { return size_; }
    // Takes the bytes of `other` (touched already, on another thread) in place of its own.
    void take(GlyphMaskBuffer& other) {
        trim(0);
        std::swap(bytes_, other.bytes_), std::swap(size_, other.size_), std::swap(mapped_, other.mapped_);
    }
    void trim(size_t kept = kKept) {
        if (size_ <= kept) return;
        if (mapped_) LargePixelBlocks::release(bytes_, size_);
        else delete[] bytes_;
        bytes_ = nullptr, size_ = 0, mapped_ = false;
    }

private:
    static constexpr size_t kKept = size_t(32) << 20, kOnHugePages = size_t(256) << 10;
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};

thread_local GlyphMaskBuffer maskBuffer;

// How text space maps to the pixels of an image surface where it does by
// one scale and a shift (upright, unskewed, antialiased): text space is the
// context's user space flipped (y down), as the run is drawn.
struct StampFrame {
    cairo_matrix_t m;  // text space to user space to the group target's device space
    double sx = 1, sy = 1, ox = 0, oy = 0, scale = 1;
    long W = 0, H = 0;
};

std::optional<StampFrame> stampFrameOf(GraphicsContext::Impl& impl) {
    cairo_t* cr = impl.cr;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || !impl.state().shouldAntialias ||
        !impl.allowsAntialiasing)
        return std::nullopt;
    StampFrame f;
    cairo_get_matrix(cr, &f.m);
    cairo_matrix_scale(&f.m, 1, -1);  // as cairo_scale(cr, 1, -1) makes it
    cairo_surface_get_device_scale(target, &f.sx, &f.sy);
    cairo_surface_get_device_offset(target, &f.ox, &f.oy);
    f.scale = f.m.xx * f.sx;
    if (f.m.xy != 0 || f.m.yx != 0 || !(f.scale > 0) || f.m.yy * f.sy != f.scale || !std::isfinite(f.scale))
        return std::nullopt;
    f.W = cairo_image_surface_get_width(target), f.H = cairo_image_surface_get_height(target);
    return f;
}

// The fill's alpha, and the context's, as stamps multiply coverage by it.
unsigned stampAlpha(const GraphicsColor& fill, double contextAlpha) {
    return unsigned(std::lround(std::clamp(fill.alpha, 0.0, 1.0) * contextAlpha * 255));
}
unsigned stampAlpha(GraphicsContext::Impl& impl) { return stampAlpha(impl.state().fill, impl.state().alpha); }

// A glyph image placed on the surface, in 8 bytes: a run holds hundreds of
// thousands. Only stamps that reach the surface are kept, so their corners
// fit in 16 bits (the surface and every image kept are at most 32767 pixels
// a side).
struct Stamp {
    int16_t x0, y0;
    uint32_t glyph;  // an OpenType glyph number (16 bits), or kLabelStamp + a label image's number
};
constexpr uint32_t kLabelStamp = uint32_t(1) << 16;

// The box a stamp covers on the surface, and its rows and columns within
// the rows [first, end) and columns [left, right); false for none.
bool clippedBox(long x0, long y0, const GlyphImage& image, long first, long end, long left, long right, long& ya,
                long& yb, long& xa, long& xb) {
    ya = std::max(y0, first), yb = std::min(y0 + image.height, end);
    xa = std::max(x0, left), xb = std::min(x0 + image.width, right);
    return ya < yb && xa < xb;
}

// A glyph image placed at (x0, y0), its rows and columns within the box,
// times the alpha, accumulated into a mask: `to` is the mask's byte at
// (xa, ya), its rows `toStride` bytes apart.
void stampImage(const GlyphImage& image, long x0, long y0, long ya, long yb, long xa, long xb, uint8_t* to,
                long toStride, unsigned alpha) {
    const long n = (xb - xa + 15) / 16 * 16;  // within the image's zero columns and the mask's extra ones
    glyphstamp::stampRows(to, toStride,
                          image.coverage.data() + size_t(ya - y0) * size_t(image.stride) + size_t(xa - x0),
                          image.stride, yb - ya, n, alpha);
}

// A text met again in a run (a table's column of equal cells, a repeated
// tick label), at the same places of its glyphs on the pixels: its glyphs
// are stamped once, times the run's alpha, into an image of its own, which
// is stamped for each further label in one pass instead of glyph by glyph.
// Where one glyph alone covers a pixel the two give the same value; where
// glyphs of the label overlap they do too as long as the mask is still
// empty there, so those pixels are kept to be looked at, and a label whose
// overlaps meet ink of earlier labels is stamped glyph by glyph.
struct LabelImage {
    GlyphImage image;
    std::vector<Stamp> glyphs;  // its glyphs' stamps from the image's corner, in order
    std::vector<std::pair<int16_t, int16_t>> overlaps;  // pixels two of them cover, from the corner (some twice)

    // The glyphs' stamps from their top left corner; `images` gives each one's image.
    template <class Images>
    static std::optional<LabelImage> make(std::vector<Stamp> glyphs, const Images& images, unsigned alpha) {
        LabelImage out;
        long width = 0, height = 0;
        for (const Stamp& g : glyphs) {
            width = std::max(width, long(g.x0) + images(g).width);
            height = std::max(height, long(g.y0) + images(g).height);
        }
        if (width > 4096 || height > 4096) return std::nullopt;
        out.image.width = int(width), out.image.height = int(height);
        out.image.stride = (out.image.width + 7) / 8 * 8 + 16;
        out.image.coverage.assign(size_t(out.image.stride) * size_t(height), 0);
        for (const Stamp& g : glyphs) {
            const GlyphImage& image = images(g);
            stampImage(image, g.x0, g.y0, g.y0, g.y0 + image.height, g.x0, g.x0 + image.width,
                       out.image.coverage.data() + g.y0 * out.image.stride + g.x0, out.image.stride, alpha);
        }
        // Only where two glyphs' boxes meet (neighbours, mostly) can both have ink.
        for (size_t i = 0; i < glyphs.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const Stamp &a = glyphs[j], &b = glyphs[i];
                const GlyphImage &ia = images(a), &ib = images(b);
                const long x0 = std::max(a.x0, b.x0), x1 = std::min(a.x0 + ia.width, b.x0 + ib.width);
                const long y0 = std::max(a.y0, b.y0), y1 = std::min(a.y0 + ia.height, b.y0 + ib.height);
                for (long y = y0; y < y1; ++y)
                    for (long x = x0; x < x1; ++x)
                        if (ia.coverage[size_t((y - a.y0) * ia.stride + x - a.x0)] &&
                            ib.coverage[size_t((y - b.y0) * ib.stride + x - b.x0)])
                            out.overlaps.emplace_back(int16_t(x), int16_t(y));
            }
        out.glyphs = std::move(glyphs);
        return out;
    }
};

// Where the stamps reach is kept for a few rows at once, not for each: a
// stamp updates two or three entries instead of one per row (as many as
// the rows stamped), and the rows of a label reach about as far.
constexpr long kReachRows = 8;

// The stamps of a run, made label by label as the labels are put together
// (no list of every glyph is kept in between), and the box they cover.
class StampList {
public:
    StampList(const StampFrame& frame, GlyphImages& images, unsigned alpha, size_t labels)
        : f_(frame), images_(images), alpha_(alpha) {
        int exponent = 0;
        wholeShifts_ = std::frexp(f_.scale, &exponent) == 0.5 && std::abs(exponent) < 12;
        size_t slots = 16;
        while (slots < 2 * labels && slots < (size_t(1) << 22)) slots *= 2;
        slots_.assign(slots, 0);
        // Room for every text the table takes, made once: growing it copies
        // the texts met so far into fresh memory, each time.
        seen_.reserve(std::min(labels, slots / 2));
        reach.assign(size_t((std::max(f_.H, 0L) + kReachRows - 1) / kReachRows), {LONG_MAX, LONG_MIN});
    }

    // The glyphs a text came with when it came before in the run, once it has
    // come twice: it need not be shaped again. Null for the others.
    const std::vector<textshaping::PlainGlyph>* shapedBefore(std::string_view text) const {
        if (!lookingForRepeats()) return nullptr;
        const uint32_t k = slots_[slotOf(text)];
        return k && !seen_[k - 1].glyphs.empty() ? &seen_[k - 1].glyphs : nullptr;
    }

    // A label of a text whose image was made, where its glyphs land as they
    // did then moved by whole pixels, wholly on the surface: stamped from the
    // image without placing its glyphs. False where it must be put together.
    bool addRepeat(std::string_view text, double x, double y) {
        if (!wholeShifts_ || !lookingForRepeats()) return false;
        const uint32_t k = slots_[slotOf(text)];
        if (!k || seen_[k - 1].label < 0) return false;
        const Seen& seen = seen_[k - 1];
        const auto [startX, startY] = start(x, y);
        const double dx = startX - seen.startX, dy = startY - seen.startY;
        if (dx != std::floor(dx) || dy != std::floor(dy) || std::abs(dx) > 65536 || std::abs(dy) > 65536) return false;
        const GlyphImage& image = labels_[size_t(seen.label)].image;
        const long x0 = seen.x + long(dx), y0 = seen.y + long(dy);
        if (x0 < 0 || y0 < 0 || x0 + image.width > f_.W || y0 + image.height > f_.H) return false;
        stamps.push_back(Stamp{int16_t(x0), int16_t(y0), kLabelStamp + uint32_t(seen.label)});
        tallest = std::max(tallest, long(image.height));
        reachOut(x0, y0, x0 + image.width, y0 + image.height);
        left = std::min(left, x0), top = std::min(top, y0);
        right = std::max(right, x0 + image.width), bottom = std::max(bottom, y0 + image.height);
        return true;
    }

    // The glyphs of one label whose baseline starts at (x, y) in text space.
    void addLabel(std::string_view text, double x, double y, const std::vector<textshaping::PlainGlyph>& glyphs) {
        const auto [startX, startY] = start(x, y);
        placed_.clear();
        bool whole = true;  // every inked glyph reaches the surface
        long advance = 0;
        long x0s = LONG_MAX, y0s = LONG_MAX, x1s = LONG_MIN, y1s = LONG_MIN;  // the placed glyphs' box
        for (const textshaping::PlainGlyph& g : glyphs) {
            const long at = advance + g.xOffset;
            advance += g.width;
            const GlyphImage* image = imageOf(g.glyph);
            if (!image) continue;
            const long px = roundToPixel(startX + f_.scale * (double(at) / double(PANGO_SCALE)));
            const long py = roundToPixel(startY + f_.scale * (double(g.yOffset) / double(PANGO_SCALE)));
            const long x0 = px + image->dx, y0 = py + image->dy;
            if (x0 >= f_.W || y0 >= f_.H || x0 + image->width <= 0 || y0 + image->height <= 0) {
                whole = false;
                continue;
            }
            placed_.push_back(Stamp{int16_t(x0), int16_t(y0), g.glyph});
            tallest = std::max(tallest, long(image->height));
            x0s = std::min(x0s, x0), y0s = std::min(y0s, y0);
            x1s = std::max(x1s, x0 + image->width), y1s = std::max(y1s, y0 + image->height);
        }
        if (placed_.empty()) return;
        left = std::min(left, x0s), top = std::min(top, y0s), right = std::max(right, x1s), bottom = std::max(bottom, y1s);
        // The label's box for its glyphs: a little wider than each glyph's
        // own, which only clears and composites a few more empty bytes.
        reachOut(x0s, y0s, x1s, y1s);
        if (!(whole && placed_.size() > 1 && labelStamp(text, glyphs, startX, startY)))
            stamps.insert(stamps.end(), placed_.begin(), placed_.end());
    }
    bool isLabel(const Stamp& s) const { return s.glyph >= kLabelStamp; }
    const LabelImage& label(const Stamp& s) const { return labels_[s.glyph - kLabelStamp]; }
    const GlyphImage& image(const Stamp& s) const { return isLabel(s) ? label(s).image : *byGlyph_[s.glyph]; }
    // False when a glyph or the surface does not fit the stamps' 16 bits.
    bool fits() const { return fits_; }
    // The glyph images copied into the list, for a list put together on a
    // thread whose images go with it.
    void keepImages() {
        for (const GlyphImage*& image : byGlyph_)
            if (image) image = kept_.emplace_back(std::make_unique<GlyphImage>(*image)).get();
    }
    // Per kRowChunk stamps in order, the rows [top, bottom) their images
    // cover on the surface. Made once the list is whole, for the bands of
    // its mask: a band passes a chunk that misses its rows with one test
    // where it would test every stamp (a plot's labels follow its curve,
    // so the stamps of a chunk lie close). Empty where it was not made.
    static constexpr size_t kRowChunk = 256;
    std::vector<std::pair<long, long>> rowChunks;
    void indexRows() {
        rowChunks.clear();
        rowChunks.reserve((stamps.size() + kRowChunk - 1) / kRowChunk);
        for (size_t c = 0; c < stamps.size(); c += kRowChunk) {
            long lo = LONG_MAX, hi = LONG_MIN;
            for (size_t k = c; k < std::min(stamps.size(), c + kRowChunk); ++k) {
                const Stamp& s = stamps[k];
                lo = std::min(lo, long(s.y0)), hi = std::max(hi, long(s.y0) + image(s).height);
            }
            rowChunks.emplace_back(lo, hi);
        }
    }
    bool rowsIndexed() const { return rowChunks.size() == (stamps.size() + kRowChunk - 1) / kRowChunk; }

    std::vector<Stamp> stamps;
    long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
    long tallest = 0;  // the highest image stamped
    // Per kReachRows rows of the surface from its top, the columns the
    // stamps reach there [from, to) on the surface: the mask is cleared and
    // composited only there. Kept as the stamps are made, so that the bands
    // need not walk every stamp for it.
    std::vector<std::pair<long, long>> reach;

private:
    // Where a label starting at (x, y) in text space starts on the surface.
    // A label drawn on its own starts at the current point, which cairo keeps
    // in 24.8 fixed point on the surface: its glyphs round from there. At a
    // pixel scale that is a power of two those sums are exact, so moving the
    // start by whole pixels moves every glyph by as many.
    std::pair<double, double> start(double x, double y) const {
        const auto fixed = [](double v) { return std::nearbyint(v * 256) / 256; };
        return {fixed((f_.m.xx * x + f_.m.x0) * f_.sx + f_.ox), fixed((f_.m.yy * y + f_.m.y0) * f_.sy + f_.oy)};
    }

    // A text's first placement in the run (its glyphs' stamps), and its
    // image once the text came again with its glyphs at the same places.
    struct Seen {
        std::string_view text;  // the run's bytes
        size_t first = 0, count = 0;
        long x = 0, y = 0;  // the placement's top left corner
        double startX = 0, startY = 0;  // and its start
        long label = -1;
        std::vector<textshaping::PlainGlyph> glyphs;  // kept from its second time on
    };
    static constexpr long kNoImage = -2;

    // Texts are looked for again while some came twice, or while few were
    // met: a run whose first few thousand texts are all different (numbers
    // at full precision) is unlikely to repeat the rest, and would pay a
    // lookup and an entry for each label.
    static constexpr size_t kLookAtFirst = 4096;
    size_t metAgain_ = 0;
    bool lookingForRepeats() const { return metAgain_ > 0 || seen_.size() < kLookAtFirst; }

    // Where the text is, or would go, in the table of texts met.
    // A label asks up to three times in a row: the last answer is kept (a
    // text's slot stays where it is, a free one until that text fills it).
    size_t slotOf(std::string_view text) const {
        if (text.data() == lastText_.data() && text.size() == lastText_.size()) return lastSlot_;
        const size_t mask = slots_.size() - 1;
        size_t i = std::hash<std::string_view>{}(text) & mask;
        while (slots_[i] && seen_[slots_[i] - 1].text != text) i = (i + 1) & mask;
        lastText_ = text, lastSlot_ = i;
        return i;
    }

    // The placed glyphs as one stamp of the text's image; false where they stay glyphs.
    bool labelStamp(std::string_view text, const std::vector<textshaping::PlainGlyph>& glyphs, double startX,
                    double startY) {
        if (!lookingForRepeats()) return false;
        long x = LONG_MAX, y = LONG_MAX;
        for (const Stamp& s : placed_) x = std::min(x, long(s.x0)), y = std::min(y, long(s.y0));
        const size_t slot = slotOf(text);
        if (slots_[slot]) ++metAgain_;
        if (!slots_[slot]) {
            // The table is kept at most half full; past that, texts are not looked for again.
            if (2 * (seen_.size() + 1) <= slots_.size()) {
                seen_.push_back(Seen{text, stamps.size(), placed_.size(), x, y, startX, startY, -1, {}});
                slots_[slot] = uint32_t(seen_.size());
            }
            return false;
        }
        Seen& seen = seen_[slots_[slot] - 1];
        const Stamp* before = stamps.data() + seen.first;
        const auto same = [&](const Stamp& a, const Stamp& b) {
            return a.x0 - x == b.x0 - seen.x && a.y0 - y == b.y0 - seen.y && a.glyph == b.glyph;
        };
        if (seen.label == kNoImage || seen.count != placed_.size() ||
            !std::equal(placed_.begin(), placed_.end(), before, same))
            return false;
        if (seen.label < 0) {
            std::vector<Stamp> relative(before, before + seen.count);
            for (Stamp& s : relative) s.x0 = int16_t(s.x0 - seen.x), s.y0 = int16_t(s.y0 - seen.y);
            auto made = labels_.size() < UINT16_MAX
                            ? LabelImage::make(std::move(relative),
                                               [&](const Stamp& s) -> const GlyphImage& { return *byGlyph_[s.glyph]; },
                                               alpha_)
                            : std::nullopt;
            seen.label = made ? long(labels_.size()) : kNoImage;
            if (!made) return false;
            labels_.push_back(std::move(*made));
            seen.glyphs = glyphs;
        }
        stamps.push_back(Stamp{int16_t(x), int16_t(y), kLabelStamp + uint32_t(seen.label)});
        tallest = std::max(tallest, long(labels_[size_t(seen.label)].image.height));
        return true;
    }

    // A box of stamps [x0, x1) × [y0, y1), on the surface, in the reach of its rows.
    void reachOut(long x0, long y0, long x1, long y1) {
        const long ya = std::max(y0, 0L), yb = std::min(y1, f_.H);
        const long xa = std::max(x0, 0L), xb = std::min(x1, f_.W);
        if (ya >= yb || xa >= xb) return;
        for (long g = ya / kReachRows; g <= (yb - 1) / kReachRows; ++g) {
            auto& r = reach[size_t(g)];
            r.first = std::min(r.first, xa), r.second = std::max(r.second, xb);
        }
    }

    // The glyph's image when it has ink; found in the run's own table.
    const GlyphImage* imageOf(unsigned glyph) {
        if (glyph < byGlyph_.size() && byGlyph_[glyph]) return byGlyph_[glyph]->coverage.empty() ? nullptr : byGlyph_[glyph];
        const GlyphImage& image = images_.image(glyph);
        if (image.coverage.empty()) return nullptr;
        if (glyph > UINT16_MAX || image.width > INT16_MAX || image.height > INT16_MAX || f_.W > INT16_MAX ||
            f_.H > INT16_MAX) {
            fits_ = false;
            return nullptr;
        }
        if (glyph >= byGlyph_.size()) byGlyph_.resize(size_t(glyph) + 1, nullptr);
        byGlyph_[glyph] = &image;
        return &image;
    }

    const StampFrame& f_;
    GlyphImages& images_;
    unsigned alpha_;
    std::vector<const GlyphImage*> byGlyph_;  // the images' own (their map keeps its entries in place)
    std::vector<std::unique_ptr<GlyphImage>> kept_;
    std::vector<Stamp> placed_;
    std::vector<Seen> seen_;
    std::vector<uint32_t> slots_;  // open addressing over seen_: its index + 1, 0 for a free slot
    mutable std::string_view lastText_;
    mutable size_t lastSlot_ = 0;
    std::vector<LabelImage> labels_;
    bool fits_ = true;
    bool wholeShifts_ = false;  // the pixel scale is a power of two
};

// One band of a run's mask: the rows [first, end) of the surface, which the
// mask holds from row `top` and column `left` on, stamped up to `right`.
struct MaskBand {
    const std::vector<const StampList*>& lists;
    unsigned char* data;
    long stride, left, right, top, first, end;
    // Per kReachRows rows of the surface within the band, the columns its
    // stamps reach there [from, to), from the lists' own.
    std::vector<std::pair<long, long>> reach;
    const std::pair<long, long>& reachOf(long y) const { return reach[size_t(y / kReachRows - first / kReachRows)]; }

    // The stamps' clipped rows and columns within the band; false for none.
    // A band walks every stamp of the chunks that reach its rows: most are
    // passed by on their top row alone, which costs less than sorting the
    // stamps into the bands first (a list as long as the stamps, in fresh
    // memory, made on one thread).
    bool within(const StampList& list, const Stamp& stamp, long& ya, long& yb, long& xa, long& xb) const {
        if (stamp.y0 >= end || stamp.y0 + list.tallest <= first) return false;
        return clippedBox(stamp.x0, stamp.y0, list.image(stamp), first, end, left, right, ya, yb, xa, xb);
    }
    unsigned char* row(long y) const { return data + (y - top) * stride; }
    unsigned char* at(long x, long y) const { return row(y) + (x - left); }

    // Every byte of the band's rows cleared, for the library to composite.
    void clearAll() const { std::memset(row(first), 0, size_t((end - first) * stride)); }
    // Only what the stamps reach, and the sixteen bytes a stamp's row may
    // run past it, is cleared (and later composited): text leaves most of
    // its mask empty, between lines above all. (What a row's neighbours
    // reach is cleared too: it stays empty, and composites to nothing.)
    void clearReach() {
        findReach();
        for (long y = first; y < end; ++y)
            if (const auto& r = reachOf(y); r.first < r.second)
                std::memset(row(y) + (r.first - left), 0, size_t(r.second - r.first + 16));
    }
    // The band's reach, from the lists' own.
    void findReach() {
        const long g0 = first / kReachRows, g1 = (end - 1) / kReachRows + 1;
        reach.assign(size_t(g1 - g0), {LONG_MAX, LONG_MIN});
        for (const StampList* list : lists)
            for (long g = g0; g < std::min(g1, long(list->reach.size())); ++g) {
                const auto& from = list->reach[size_t(g)];
                auto& r = reach[size_t(g - g0)];
                r.first = std::min(r.first, std::max(from.first, left));
                r.second = std::max(r.second, std::min(from.second, right));
            }
    }
    // The lists one after another, in the order of their labels.
    void stamp(unsigned alpha) const {
        for (const StampList* list : lists) stamp(*list, alpha);
    }
    void stamp(const StampList& list, unsigned alpha) const {
        const bool indexed = list.rowsIndexed();
        const size_t count = list.stamps.size();
        for (size_t c = 0; c < count; c += StampList::kRowChunk) {
            if (indexed)
                if (const auto& [lo, hi] = list.rowChunks[c / StampList::kRowChunk]; lo >= end || hi <= first) continue;
            const Stamp* const from = list.stamps.data() + c;
            stampChunk(list, from, from + std::min(StampList::kRowChunk, count - c), alpha);
        }
    }
    void stampChunk(const StampList& list, const Stamp* from, const Stamp* to, unsigned alpha) const {
        long ya, yb, xa, xb;
        for (const Stamp* s = from; s != to; ++s) {
            const Stamp& stamp = *s;
            if (!within(list, stamp, ya, yb, xa, xb)) continue;
            if (!list.isLabel(stamp)) {
                stampImage(list.image(stamp), stamp.x0, stamp.y0, ya, yb, xa, xb, at(xa, ya), stride, alpha);
                continue;
            }
            const LabelImage& label = list.label(stamp);
            if (overlapsClear(label, stamp.x0, stamp.y0)) {
                // Its alpha is in it.
                stampImage(label.image, stamp.x0, stamp.y0, ya, yb, xa, xb, at(xa, ya), stride, 255);
                continue;
            }
            for (const Stamp& g : label.glyphs)
                if (const long x0 = stamp.x0 + g.x0, y0 = stamp.y0 + g.y0;
                    clippedBox(x0, y0, list.image(g), first, end, left, right, ya, yb, xa, xb))
                    stampImage(list.image(g), x0, y0, ya, yb, xa, xb, at(xa, ya), stride, alpha);
        }
    }
    // Whether the mask is still empty where the label's glyphs overlap, within the band.
    bool overlapsClear(const LabelImage& label, long x0, long y0) const {
        for (const auto& [dx, dy] : label.overlaps) {
            const long x = x0 + dx, y = y0 + dy;
            if (y >= first && y < end && x >= left && x < right && row(y)[x - left]) return false;
        }
        return true;
    }
    // The colour through the stamped columns of the band, within the boxes.
    void composite(const std::vector<maskcomposite::PixelBox>& boxes, unsigned char* pixels, long pixelStride,
                   uint32_t colour) const {
        for (const maskcomposite::PixelBox& box : boxes)
            for (long y = std::max(box.y0, first); y < std::min(box.y1, end); ++y) {
                const auto& r = reachOf(y);
                const long xa = std::max(box.x0, r.first), xb = std::min(box.x1, r.second);
                if (xa < xb)
                    maskcomposite::compositeRow(reinterpret_cast<uint32_t*>(pixels + y * pixelStride) + xa,
                                                row(y) + (xa - left), xb - xa, colour);
            }
    }
};

// Where a run's stamps land on the surface, clipped to it, and the bytes of
// the mask that holds them: sixteen columns more than the stamps reach, as
// rows are stamped 16 bytes at a time.
struct MaskExtent {
    bool fits = true;  // every list fits the stamps' numbers
    long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
    size_t count = 0;  // the stamps
    bool empty() const { return left >= right || top >= bottom; }
    int width() const { return int(right - left) + 16; }
    long stride() const { return cairo_format_stride_for_width(CAIRO_FORMAT_A8, width()); }
    size_t bytes() const { return fits && !empty() ? size_t(stride()) * size_t(bottom - top) : 0; }
    // How many bands the mask is stamped in at once, on at most `processors`
    // processors: each of 16 rows at least and some thousands of stamps.
    int bands(int processors) const {
        constexpr int64_t kStampsPerBand = 4096;
        return std::max(1, std::min({partsFor(int64_t(count), kStampsPerBand), processors,
                                     int(std::max(1L, (bottom - top) / 16))}));
    }
    // Band k of n of the mask `data` that holds the stamps of `lists`.
    MaskBand band(const std::vector<const StampList*>& lists, unsigned char* data, int k, int n) const {
        const long rows = bottom - top;
        return MaskBand{lists, data, stride(), left, right, top, top + rows * k / n, top + rows * (k + 1) / n, {}};
    }
};

MaskExtent maskExtentOf(const std::vector<const StampList*>& lists, const StampFrame& f) {
    MaskExtent e;
    for (const StampList* list : lists) {
        e.fits = e.fits && list->fits();
        e.left = std::min(e.left, list->left), e.top = std::min(e.top, list->top);
        e.right = std::max(e.right, list->right), e.bottom = std::max(e.bottom, list->bottom);
        e.count += list->stamps.size();
    }
    e.left = std::max(e.left, 0L), e.top = std::max(e.top, 0L);
    e.right = std::min(e.right, f.W), e.bottom = std::min(e.bottom, f.H);
    return e;
}

std::atomic<uint64_t> runsStampedAhead{0};

// The stamps composited in the fill colour: stamped into one coverage mask,
// which is composited through once; false, with nothing drawn, where the
// mask cannot be made. The mask's bytes are the thread's, or those of
// `ahead`, where the stamps were stamped while the run was prepared
// (cleared where they reach): where the bands composite the colour
// themselves they then only composite it; else they stamp it again.
bool compositeStamps(GraphicsContext::Impl& impl, const StampFrame& f, const std::vector<const StampList*>& lists,
                     GlyphMaskBuffer* ahead = nullptr) {
    cairo_t* cr = impl.cr;
    const MaskExtent e = maskExtentOf(lists, f);
    if (!e.fits) return false;
    if (e.empty()) return true;  // nothing lands on the surface
    cairo_surface_t* target = cairo_get_group_target(cr);
    const double sx = f.sx, sy = f.sy, ox = f.ox, oy = f.oy;

    const unsigned a = stampAlpha(impl);
    const GraphicsColor& c = impl.state().fill;
    // Where the pixels can take the colour straight from the mask, each band
    // composites its own rows as soon as they are stamped, within the clip.
    const std::optional<std::vector<maskcomposite::PixelBox>> boxes = maskcomposite::directBoxes(cr);
    const uint32_t colour = boxes ? maskcomposite::pixelOfColour(c.red, c.green, c.blue) : 0;
    if (boxes) cairo_surface_flush(target);
    const int maskWidth = e.width();
    const long stride = e.stride(), rows = e.bottom - e.top;
    const bool stampedAhead = ahead && boxes && ahead->size() >= e.bytes();
    if (ahead && ahead->size() >= e.bytes() && (stampedAhead || maskBuffer.size() < e.bytes())) maskBuffer.take(*ahead);
    if (stampedAhead) ++runsStampedAhead;
    unsigned char* data = maskBuffer.rows(e.bytes());
    if (!data) return false;
    struct TrimAfterTheRun {
        ~TrimAfterTheRun() { maskBuffer.trim(); }
    } trimAfterTheRun;
    // Bands of mask rows are stamped at once. Each takes every stamp in
    // order for its own rows, so every pixel accumulates its stamps in the
    // order of the labels, as when stamped one after another.
    const int parts = e.bands(processorsAvailable());
    unsigned char* pixels = boxes ? cairo_image_surface_get_data(target) : nullptr;
    const long pixelStride = boxes ? cairo_image_surface_get_stride(target) : 0;
    // On the kept threads: fresh ones would start one after another, a
    // band's worth of time apart on many processors.
    KeptThreads::run(parts, [&](int part) {
        MaskBand band = e.band(lists, data, part, parts);
        if (!boxes) {
            band.clearAll();
            band.stamp(a);
            return;
        }
        if (stampedAhead) {
            band.findReach();
        } else {
            band.clearReach();
            band.stamp(a);
        }
        band.composite(*boxes, pixels, pixelStride, colour);
    });
    if (boxes) {
        cairo_surface_mark_dirty(target);
        return true;
    }

    cairo_surface_t* mask =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_A8, maskWidth, int(rows), int(stride));
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return false;
    }
    // The mask's pixels are the surface's: nearest sampling keeps a scale
    // that is not a power of two from blurring them.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_matrix_t toMask;
    cairo_matrix_init(&toMask, sx, 0, 0, sy, ox - double(e.left), oy - double(e.top));
    cairo_pattern_set_matrix(pattern, &toMask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, 1);
    cairo_mask(cr, pattern);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    // The buffer is the next run's: the library must hold nothing of it.
    cairo_surface_finish(mask);
    cairo_surface_destroy(mask);
    return true;
}

// Whether the glyphs' advances from the label's start fit 32 bits (a
// label too long for them is drawn on its own).
bool advancesFit(const std::vector<textshaping::PlainGlyph>& glyphs) {
    long x = 0;
    for (const auto& g : glyphs) {
        const long advance = x + g.xOffset;
        if (advance < INT32_MIN || advance > INT32_MAX) return false;
        x += g.width;
    }
    return true;
}

// A long run's labels put together in parts at once: each part's glyphs go
// into a stamp list of its own, on a kept thread with that thread's faces
// and glyph images (copied into the list, as the thread takes other parts).
// The lists are stamped one after another, so the labels keep their order.
struct PartedRun {
    std::vector<std::optional<StampList>> lists;
    std::vector<std::vector<size_t>> alone;  // per part, the items drawn on their own
    std::unique_ptr<GlyphMaskBuffer> mask;  // its mask, stamped while it was prepared
    std::vector<const StampList*> inOrder() const {
        std::vector<const StampList*> out;
        for (const auto& list : lists)
            if (list) out.push_back(&*list);
        return out;
    }
};

// Fewer labels are put together on the calling thread: a part's thread
// may start with no faces or glyph images of its own. The parts run on the
// kept threads, which pay that set-up once a process (and a plot's labels
// pay it while they are measured), so runs go in parts from two
// processors on.
constexpr int64_t kLabelsPerPart = 4096;
constexpr int kLeastParts = 2;

// The run's `parts` parts, or none where a part could not stamp (its face
// has no images, or is not the face of the other parts). `runParts` runs
// them (on the kept threads).
std::optional<PartedRun> composeParts(const StampFrame& frame, unsigned alpha, std::string_view bytes,
                                      const std::vector<GraphicsContext::TextRunItem>& items, const GraphicsFont& font,
                                      int parts, void (*runParts)(int, const std::function<void(int)>&)) {
    PartedRun run;
    run.lists.resize(size_t(parts));
    run.alone.resize(size_t(parts));
    std::vector<PangoFontDescription*> faces(size_t(parts), nullptr);
    std::vector<char> failed(size_t(parts), 0);
    runParts(parts, [&](int part) {
        const size_t from = items.size() * size_t(part) / size_t(parts);
        const size_t to = items.size() * size_t(part + 1) / size_t(parts);
        thread_local std::vector<textshaping::PlainGlyph> glyphs;
        std::optional<StampList>& stamps = run.lists[size_t(part)];
        std::vector<size_t>& alone = run.alone[size_t(part)];
        PangoFont* face = nullptr;
        for (size_t i = from; i < to; ++i) {
            const GraphicsContext::TextRunItem& item = items[i];
            if (!drawable(bytes, item)) continue;
            const std::string_view text = bytes.substr(item.offset, item.length);
            const GraphicsPoint o = item.baselineOrigin;
            if (stamps && stamps->addRepeat(text, o.x, -o.y)) continue;
            if (const auto* before = stamps ? stamps->shapedBefore(text) : nullptr) {
                stamps->addLabel(text, o.x, -o.y, *before);
                continue;
            }
            glyphs.clear();
            PangoFont* itsFace = nullptr;
            if (!textshaping::plainGlyphs(text, font, glyphs, &itsFace) || (face && itsFace != face) ||
                !advancesFit(glyphs)) {
                alone.push_back(i);
                continue;
            }
            if (!face) {
                GlyphImages* images = glyphImages.forFont(itsFace, frame.scale);
                if (!images) {
                    failed[size_t(part)] = 1;
                    return;
                }
                face = itsFace;
                faces[size_t(part)] = pango_font_describe(face);
                stamps.emplace(frame, *images, alpha, to - from);
                stamps->stamps.reserve(bytes.size() * (to - from) / items.size());  // about one glyph a byte
            }
            stamps->addLabel(text, o.x, -o.y, glyphs);
        }
        if (stamps) {
            stamps->keepImages();
            stamps->indexRows();
        }
    });
    bool usable = std::find(failed.begin(), failed.end(), 1) == failed.end();
    const PangoFontDescription* first = nullptr;
    for (PangoFontDescription* face : faces) {
        if (!face) continue;
        if (!first) first = face;
        else if (!pango_font_description_equal(first, face)) usable = false;
    }
    for (PangoFontDescription* face : faces)
        if (face) pango_font_description_free(face);
    if (!usable) return std::nullopt;
    return run;
}

// The run's mask stamped while the run is prepared beside the drawing, in
// bands on at most `processors` processors (run by `runParts`): the drawing
// then only composites it. The bytes are those the drawing thread lent
// (`lent`), else fresh ones, whose page faults stay off the drawing too.
void stampAhead(PartedRun& run, const StampFrame& frame, unsigned alpha, std::unique_ptr<GlyphMaskBuffer> lent,
                int processors, void (*runParts)(int, const std::function<void(int)>&)) {
    const std::vector<const StampList*> lists = run.inOrder();
    const MaskExtent e = maskExtentOf(lists, frame);
    if (e.bytes() == 0) return;
    std::unique_ptr<GlyphMaskBuffer> mask = lent ? std::move(lent) : std::make_unique<GlyphMaskBuffer>();
    unsigned char* data = mask->rows(e.bytes());
    if (!data) return;
    const int parts = e.bands(processors);
    runParts(parts, [&](int part) {
        MaskBand band = e.band(lists, data, part, parts);
        band.clearReach();
        band.stamp(alpha);
    });
    run.mask = std::move(mask);
}

// The run in parts where it is long, else none.
std::optional<PartedRun> composeInParts(const StampFrame& frame, unsigned alpha, std::string_view bytes,
                                        const std::vector<GraphicsContext::TextRunItem>& items, const GraphicsFont& font) {
    const int parts = partsFor(int64_t(items.size()), kLabelsPerPart);
    if (parts < kLeastParts || items.size() >= UINT32_MAX) return std::nullopt;
    return composeParts(frame, alpha, bytes, items, font, parts, KeptThreads::run);
}

bool sameFrame(const StampFrame& a, const StampFrame& b) {
    return a.m.xx == b.m.xx && a.m.yx == b.m.yx && a.m.xy == b.m.xy && a.m.yy == b.m.yy && a.m.x0 == b.m.x0 &&
           a.m.y0 == b.m.y0 && a.sx == b.sx && a.sy == b.sy && a.ox == b.ox && a.oy == b.oy && a.scale == b.scale &&
           a.W == b.W && a.H == b.H;
}

}  // namespace

// A run's parts put together on a thread of its own, from copies of the
// run, for the frame and alpha it was prepared in.
struct PreparedTextRun {
    std::string bytes;
    std::vector<GraphicsContext::TextRunItem> items;
    GraphicsFont font;
    StampFrame frame;
    unsigned alpha = 0;
    std::unique_ptr<GlyphMaskBuffer> lent;  // the drawing thread's mask's bytes, for the run's mask
    std::optional<PartedRun> parted;
    std::thread worker;

    PreparedTextRun(std::string_view b, const std::vector<GraphicsContext::TextRunItem>& i, const GraphicsFont& f,
                    const StampFrame& fr, unsigned a)
        : bytes(b), items(i), font(f), frame(fr), alpha(a) {}
    ~PreparedTextRun() { wait(); }
    void wait() {
        if (worker.joinable()) worker.join();
    }
    // Whether it is the run asked for now, in the state it was made for.
    bool isFor(std::string_view b, const std::vector<GraphicsContext::TextRunItem>& i, const GraphicsFont& f,
               const StampFrame& fr, unsigned a) const {
        static_assert(sizeof(GraphicsContext::TextRunItem) == 2 * sizeof(size_t) + sizeof(GraphicsPoint));
        return alpha == a && sameFrame(frame, fr) && textshaping::shapedAlike(font, f) && bytes == b && items.size() == i.size() &&
               std::memcmp(items.data(), i.data(), i.size() * sizeof(GraphicsContext::TextRunItem)) == 0;
    }
};

namespace {

std::atomic<uint64_t> preparedRunsTaken{0};

// The run's parts: those prepared for it where they were, else made now.
std::optional<PartedRun> partedRun(std::shared_ptr<PreparedTextRun> prepared, const StampFrame& frame, unsigned alpha,
                                   std::string_view bytes, const std::vector<GraphicsContext::TextRunItem>& items,
                                   const GraphicsFont& font) {
    if (prepared) {
        prepared->wait();
        if (prepared->isFor(bytes, items, font, frame, alpha)) {
            ++preparedRunsTaken;
            return std::move(prepared->parted);
        }
        // The mask's bytes the drawing thread lent come back to it.
        GlyphMaskBuffer* lent = prepared->parted && prepared->parted->mask ? prepared->parted->mask.get()
                                                                           : prepared->lent.get();
        if (lent && lent->size() > maskBuffer.size()) maskBuffer.take(*lent);
    }
    return composeInParts(frame, alpha, bytes, items, font);
}

// A document's long run is put together in parts at once, on the kept
// threads (which measured the run's labels, so that their shapers know its
// characters and pairs). The labels are numbered first, and each one's
// glyphs go where the room for its bytes starts (at most a glyph a byte):
// a part's glyphs follow one another from its first label's room, in
// stretches (`placed.segments`) that note what they hold, so that only the
// stretches near the clip's edges are read again.
constexpr int64_t kDocumentGlyphsPerPart = 65536;
constexpr size_t kGlyphsPerSegment = 8192;
constexpr size_t kFaceTries = 16;

// Each usable label's number (UINT32_MAX for an item the run leaves out)
// and where its room starts; its origin goes into `placed`.
struct LabelRooms {
    static constexpr uint32_t kUnused = UINT32_MAX;
    std::vector<uint32_t> number;
    std::vector<size_t> room;  // one more than the items: the end
    size_t total = 0;

    LabelRooms(std::string_view bytes, const std::vector<GraphicsContext::TextRunItem>& items, PlacedGlyphs& placed)
        : number(items.size(), kUnused), room(items.size() + 1, 0) {
        for (size_t i = 0; i < items.size(); ++i) {
            room[i] = total;
            const GraphicsContext::TextRunItem& item = items[i];
            if (!drawable(bytes, item)) continue;
            const GraphicsPoint o = item.baselineOrigin;
            number[i] = uint32_t(placed.origins.size());
            placed.origins.push_back(GraphicsPoint{o.x, -o.y});
            total += item.length;
        }
        room[items.size()] = total;
    }
    // The first item of part k of `parts`: the parts' labels hold about as many bytes each.
    size_t partStart(int k, int parts) const {
        return size_t(std::lower_bound(room.begin(), room.end() - 1, total * size_t(k) / size_t(parts)) - room.begin());
    }
};

// The calling thread's face for the run: the first of its first few labels
// that can be drawn in it gives it, as when the labels go one by one.
PangoFont* runFace(std::string_view bytes, const std::vector<GraphicsContext::TextRunItem>& items,
                   const LabelRooms& rooms, const GraphicsFont& font) {
    std::vector<textshaping::PlainGlyph> glyphs;
    for (size_t i = 0, tried = 0; i < items.size() && tried < kFaceTries; ++i) {
        if (rooms.number[i] == LabelRooms::kUnused) continue;
        ++tried;
        glyphs.clear();
        PangoFont* face = nullptr;
        if (textshaping::plainGlyphs(bytes.substr(items[i].offset, items[i].length), font, glyphs, &face)) return face;
    }
    return nullptr;
}

// What one part put together: its stretches, the items it left to be
// drawn alone, and its face's description (none without a label).
struct PlacedPart {
    std::vector<GlyphSegment> segments;
    std::vector<size_t> alone;
    PangoFontDescription* face = nullptr;
};

// The items [from, to) put together into their rooms in `placed`, in one face.
void placePart(std::string_view bytes, const std::vector<GraphicsContext::TextRunItem>& items,
               const LabelRooms& rooms, const GraphicsFont& font, size_t from, size_t to, PlacedGlyphs& placed,
               PlacedPart& out) {
    thread_local std::vector<textshaping::PlainGlyph> shaped;
    std::vector<uint8_t> seen;
    PlacedGlyph* const glyphs = placed.glyphs.data();
    PlacedGlyph* next = glyphs + rooms.room[from];
    out.segments.emplace_back().from = rooms.room[from];
    // A label's glyphs from `first` on are noted in the stretch, which ends past a few thousand glyphs.
    const auto noteLabel = [&](const PlacedGlyph* first, GraphicsPoint origin) {
        GlyphSegment& segment = out.segments.back();
        segment.note(first, next, origin, seen);
        segment.to = size_t(next - glyphs);
        if (segment.to - segment.from >= kGlyphsPerSegment) {
            out.segments.emplace_back().from = segment.to;
            seen.assign(seen.size(), 0);
        }
    };
    PangoFont* partFace = nullptr;
    for (size_t i = from; i < to; ++i) {
        const uint32_t label = rooms.number[i];
        if (label == LabelRooms::kUnused) continue;
        const std::string_view text = bytes.substr(items[i].offset, items[i].length);
        const GraphicsPoint origin = placed.origins[label];
        PlacedGlyph* const first = next;
        PangoFont* itsFace = nullptr;
        if (textshaping::placedGlyphsAt(text, font, label, next, &itsFace) && (!partFace || itsFace == partFace)) {
            partFace = itsFace;
            next += text.size();
            noteLabel(first, origin);
            continue;
        }
        // Shaped as a whole: as many glyphs as bytes at most fit its room.
        shaped.clear();
        if (!textshaping::plainGlyphs(text, font, shaped, &itsFace) || (partFace && itsFace != partFace) ||
            shaped.size() > text.size() || !advancesFit(shaped)) {
            out.alone.push_back(i);
            continue;
        }
        partFace = itsFace;
        next = placedFrom(shaped, label, next);
        noteLabel(first, origin);
    }
    out.segments.back().to = size_t(next - glyphs);
    if (partFace) out.face = pango_font_describe(partFace);
}

// Whether every part's face is `face`; frees the parts' descriptions.
bool sameFaces(PangoFont* face, std::vector<PlacedPart>& parts) {
    PangoFontDescription* wanted = pango_font_describe(face);
    bool same = true;
    for (PlacedPart& part : parts)
        if (part.face) {
            same = same && pango_font_description_equal(wanted, part.face);
            pango_font_description_free(part.face);
            part.face = nullptr;
        }
    pango_font_description_free(wanted);
    return same;
}

// The run put together in parts, and the calling thread's face (`face`);
// the items left to be drawn alone. None, with `placed` empty, where the
// run is short, no first label gives a face, or the parts' faces are not
// that face.
std::optional<std::vector<size_t>> placeInParts(std::string_view bytes,
                                                const std::vector<GraphicsContext::TextRunItem>& items,
                                                const GraphicsFont& font, PlacedGlyphs& placed, PangoFont*& face) {
    const int parts = partsFor(int64_t(bytes.size()), kDocumentGlyphsPerPart);
    if (parts < kLeastParts || items.size() >= UINT32_MAX || bytes.size() >= UINT32_MAX) return std::nullopt;
    const LabelRooms rooms(bytes, items, placed);
    face = runFace(bytes, items, rooms, font);
    if (!face) {
        placed = PlacedGlyphs{};
        return std::nullopt;
    }
    placed.glyphs.resize(rooms.total);
    std::vector<PlacedPart> results(static_cast<size_t>(parts));
    KeptThreads::run(parts, [&](int part) {
        const size_t from = rooms.partStart(part, parts);
        const size_t to = part + 1 == parts ? items.size() : rooms.partStart(part + 1, parts);
        placePart(bytes, items, rooms, font, from, to, placed, results[size_t(part)]);
    });
    if (!sameFaces(face, results)) {
        placed = PlacedGlyphs{};
        face = nullptr;
        return std::nullopt;
    }
    std::vector<size_t> alone;
    for (PlacedPart& part : results) {
        for (GlyphSegment& segment : part.segments) placed.segments.push_back(std::move(segment));
        alone.insert(alone.end(), part.alone.begin(), part.alone.end());
    }
    return alone;
}

// The glyphs of the printable ASCII characters that `face` shows alone.
GraphicsPDFText::CharacterGlyphs printableGlyphs(const GraphicsFont& font, PangoFont* face) {
    GraphicsPDFText::CharacterGlyphs characters;
    std::vector<textshaping::PlainGlyph> glyphs;
    for (char c = 32; c < 127; ++c) {
        glyphs.clear();
        PangoFont* itsFace = nullptr;
        if (textshaping::plainGlyphs(std::string_view(&c, 1), font, glyphs, &itsFace) && itsFace == face &&
            glyphs.size() == 1)
            characters.emplace_back(c, glyphs[0].glyph);
    }
    return characters;
}

}  // namespace

void prepareTextRuns(const GraphicsFont& font, std::string_view characters, std::string_view paired,
                     std::initializer_list<double> pixelScales) {
    std::vector<textshaping::PlainGlyph> glyphs;
    std::vector<unsigned> singles;
    PangoFont* face = nullptr;
    for (const char c : characters) {
        glyphs.clear();
        PangoFont* itsFace = nullptr;
        if (!textshaping::plainGlyphs(std::string_view(&c, 1), font, glyphs, &itsFace)) continue;
        face = itsFace;
        for (const auto& g : glyphs) singles.push_back(g.glyph);
    }
    for (const char a : paired)
        for (const char b : paired) {
            const char pair[2] = {a, b};
            glyphs.clear();
            textshaping::plainGlyphs(std::string_view(pair, 2), font, glyphs, nullptr);
        }
    if (!face) return;
    for (const double scale : pixelScales) {
        if (!(scale > 0) || !std::isfinite(scale)) continue;
        if (GlyphImages* images = glyphImages.forFont(face, scale))
            for (const unsigned glyph : singles) images->image(glyph);
    }
}

namespace {

// Where the context would take a prepared run now, the frame it goes to.
// One at a time: the first is drawn first. Only where a processor is left
// for what is drawn meanwhile (not where this thread's work takes one part).
std::optional<StampFrame> framePreparedFor(GraphicsContext::Impl& impl) {
    if (!impl.usable() || impl.state().textMode != GraphicsContext::TextMode::Fill || impl.preparedRun ||
        partsFor(processorsAvailable(), 1) < 2)
        return std::nullopt;
    return stampFrameOf(impl);
}

}  // namespace

bool GraphicsContext::takesPreparedTextRun() const { return framePreparedFor(*impl_).has_value(); }

void GraphicsContext::prepareTextRun(std::string_view bytes, const std::vector<TextRunItem>& items,
                                     const GraphicsFont& font, const GraphicsColor& fill) {
    // Only where the run would go in parts.
    if (partsFor(int64_t(items.size()), kLabelsPerPart) < kLeastParts || items.size() >= UINT32_MAX) return;
    const std::optional<StampFrame> frame = framePreparedFor(*impl_);
    if (!frame) return;
    auto prepared =
        std::make_shared<PreparedTextRun>(bytes, items, font, *frame, stampAlpha(fill, impl_->state().alpha));
    // The drawing thread's mask is lent to the run's, which is stamped
    // beside the drawing; it comes back where the run is drawn.
    if (maskBuffer.size() > 0) {
        prepared->lent = std::make_unique<GlyphMaskBuffer>();
        prepared->lent->take(maskBuffer);
    }
    try {
        prepared->worker = Thread::start([run = prepared.get()] {
            try {
                // One processor is left to the drawing.
                const int spare = partsFor(processorsAvailable(), 1) - 1;
                const int parts = std::max(1, std::min(partsFor(int64_t(run->items.size()), kLabelsPerPart), spare));
                run->parted = composeParts(run->frame, run->alpha, run->bytes, run->items, run->font, parts,
                                           KeptThreads::runAway);
                if (run->parted)
                    stampAhead(*run->parted, run->frame, run->alpha, std::move(run->lent), spare, KeptThreads::runAway);
            } catch (...) {
                run->parted.reset();  // made again when it is drawn
            }
        });
    } catch (const std::system_error&) {
        // No thread: the run is put together when it is drawn.
        if (prepared->lent) maskBuffer.take(*prepared->lent);
        return;
    }
    impl_->preparedRun = std::move(prepared);
}

bool GraphicsContext::preparesTextRun() const { return impl_->preparedRun != nullptr; }

uint64_t GraphicsContext::preparedTextRunsTaken() { return preparedRunsTaken; }

uint64_t GraphicsContext::preparedTextRunsStampedAhead() { return runsStampedAhead; }

std::optional<double> GraphicsContext::plainTextAdvance(std::string_view text, const GraphicsFont& font) {
    if (const std::optional<long> composed = textshaping::composedAdvance(text, font))
        return *composed / static_cast<double>(PANGO_SCALE);
    thread_local std::vector<textshaping::PlainGlyph> glyphs;
    glyphs.clear();
    if (!textshaping::plainGlyphs(text, font, glyphs, nullptr)) return std::nullopt;
    long width = 0;
    for (const auto& g : glyphs) width += g.width;
    return width / static_cast<double>(PANGO_SCALE);
}

void GraphicsContext::showTextRun(std::string_view bytes, const std::vector<TextRunItem>& items,
                                  const GraphicsFont& font) {
    if (!impl_->usable()) return;
    cairo_t* cr = impl_->cr;
    // On a bitmap where glyph images can be stamped the stamps are made as
    // the labels are put together; elsewhere the glyphs are placed for one run.
    const std::optional<StampFrame> frame =
        impl_->state().textMode == TextMode::Fill ? stampFrameOf(*impl_) : std::nullopt;
    std::optional<StampList> stamps;
    PlacedGlyphs placed;
    thread_local std::vector<textshaping::PlainGlyph> glyphs;
    PangoFont* face = nullptr;
    // Outlined, or turned on a bitmap: one by one, as each would be drawn
    // (each label's outline goes over the labels before it, and cairo
    // rasterises a long run of turned glyphs a little differently). Without
    // a face yet, the first plain label's is taken.
    const auto oneByOne = [&] {
        for (const TextRunItem& item : items) {
            if (!holdsText(bytes, item)) continue;
            const std::string_view text = bytes.substr(item.offset, item.length);
            glyphs.clear();
            PangoFont* itsFace = nullptr;
            if (!textshaping::plainGlyphs(text, font, glyphs, &itsFace)) continue;
            if (!face) face = itsFace;
            if (itsFace == face) showText(std::string(text), font, item.baselineOrigin);
        }
    };
    // Labels a part could not put among the run's glyphs, drawn on their own first.
    const auto drawAlone = [&](const std::vector<size_t>& alone) {
        for (const size_t i : alone)
            if (const std::string_view text = bytes.substr(items[i].offset, items[i].length); validUTF8(text))
                showText(std::string(text), font, items[i].baselineOrigin);
    };
    // A run prepared before is taken or let go (its thread waited for) now.
    std::shared_ptr<PreparedTextRun> prepared = std::move(impl_->preparedRun);
    if (frame)
        if (const std::optional<PartedRun> parted =
                partedRun(std::move(prepared), *frame, stampAlpha(*impl_), bytes, items, font)) {
            for (const std::vector<size_t>& alone : parted->alone) drawAlone(alone);
            if (!compositeStamps(*impl_, *frame, parted->inOrder(), parted->mask.get())) oneByOne();
            return;
        }
    size_t labels = 0;
    bool inParts = false;
    if (!frame) {
        if (const std::optional<std::vector<size_t>> alone = placeInParts(bytes, items, font, placed, face)) {
            drawAlone(*alone);
            labels = placed.count() > 0 ? placed.origins.size() : 0;
            inParts = true;
        } else {
            face = nullptr;
            placed.glyphs.reserve(bytes.size());  // about one glyph a byte
            placed.origins.reserve(items.size());
        }
    }
    if (!inParts)
        for (const TextRunItem& item : items) {
            if (!drawable(bytes, item)) continue;
            const std::string_view text = bytes.substr(item.offset, item.length);
            const GraphicsPoint o = item.baselineOrigin;
            if (stamps && labels < UINT32_MAX && stamps->addRepeat(text, o.x, -o.y)) {
                ++labels;
                continue;
            }
            if (stamps && labels < UINT32_MAX)
                if (const auto* before = stamps->shapedBefore(text)) {
                    stamps->addLabel(text, o.x, -o.y, *before);
                    ++labels;
                    continue;
                }
            PangoFont* itsFace = nullptr;
            // Where nothing is stamped (a document) the glyphs go straight into the run.
            if (!frame && labels < UINT32_MAX) {
                const size_t mark = placed.glyphs.size();
                if (textshaping::placedGlyphs(text, font, uint32_t(labels), placed.glyphs, &itsFace)) {
                    if (face && itsFace != face) {
                        placed.glyphs.resize(mark);
                        if (validUTF8(text)) showText(std::string(text), font, o);
                        continue;
                    }
                    face = itsFace;
                    placed.origins.push_back(GraphicsPoint{o.x, -o.y});
                    ++labels;
                    continue;
                }
            }
            glyphs.clear();
            if (!textshaping::plainGlyphs(text, font, glyphs, &itsFace) || (face && itsFace != face)) {
                if (validUTF8(text)) showText(std::string(text), font, o);
                continue;
            }
            // A label too long for 32-bit advances is drawn on its own.
            if (labels >= UINT32_MAX || !advancesFit(glyphs)) {
                if (validUTF8(text)) showText(std::string(text), font, o);
                continue;
            }
            if (!face && frame)
                if (GlyphImages* images = glyphImages.forFont(itsFace, frame->scale)) {
                    stamps.emplace(*frame, *images, stampAlpha(*impl_), items.size());
                    stamps->stamps.reserve(bytes.size());  // about one glyph a byte
                }
            face = itsFace;
            if (stamps) {
                stamps->addLabel(text, o.x, -o.y, glyphs);
            } else {
                const size_t mark = placed.glyphs.size();
                placed.glyphs.resize(mark + glyphs.size());
                placedFrom(glyphs, uint32_t(placed.origins.size()), placed.glyphs.data() + mark);
                placed.origins.push_back(GraphicsPoint{o.x, -o.y});
            }
            ++labels;
        }
    if (labels == 0) return;

    if (stamps) stamps->indexRows();
    if (stamps && compositeStamps(*impl_, *frame, {&*stamps})) return;
    const bool outlined = impl_->state().textMode != TextMode::Fill;
    if (stamps || outlined || cairo_surface_get_type(cairo_get_group_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
        oneByOne();
        return;
    }
    cairo_save(cr);
    cairo_scale(cr, 1, -1);
    cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(face)));
    paintSource(impl_->state().fill);
    // A group's glyphs may become pixels (a layer's shadow): those stay cairo's.
    const bool pageText = output_ == Output::PDF && impl_->layers.empty() && !impl_->state().shadow;
    const bool later = pageText && placed.count() >= GraphicsPDFText::kFromGlyphs &&
                       impl_->pdfText.showLater(cr, placed, printableGlyphs(font, face));
    if (!later) {
        placed.join();
        std::vector<cairo_glyph_t> run(placed.glyphs.size());
        for (size_t i = 0; i < run.size(); ++i)
            run[i] = cairo_glyph_t{placed.glyphs[i].glyph, placed.x(placed.glyphs[i]), placed.y(placed.glyphs[i])};
        cairo_show_glyphs(cr, run.data(), int(run.size()));
    }
    cairo_restore(cr);
}

}  // namespace platform
