/*
 * Draws shapes and paths through cairo onto a bitmap, a PDF, PostScript, EPS or SVG stream, or a
 * page the caller owns, in coordinates whose y axis points up. A factory builds the surface, flips
 * the axes and sets the line defaults; state and path calls then work on one cairo_t. Cairo keeps
 * the matrix, clip, path and line style, while Impl keeps colours, alpha and shadow along with
 * notes on the path's shape and size. Filling, stroking and clipping read those notes to try
 * quicker routes before plain cairo, then reset them because the path is used up. Stream output
 * gathers in Impl and is handed over once by finishDocument, which ends drawing; bitmaps are read
 * through drawnPixels, samePixelsAs or bitmapImage.
 */
#include "platform/GraphicsContext/GraphicsContext.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/GraphicsCrispFill.h"
#include "platform/GraphicsContext/GraphicsCrispStroke.h"
#include "platform/GraphicsContext/GraphicsLargePixels.h"
#include "platform/GraphicsContext/GraphicsPDFStreams.h"
#include "platform/GraphicsContext/GraphicsReusedBitmap.h"
#include "platform/GraphicsContext/GraphicsStrokeBands.h"
#include "platform/GraphicsContext/GraphicsTransposedStroke.h"
#include "platform/GraphicsContext/GraphicsTextShaping.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Threads/MemoryRoom.h"
#include "platform/Threads/ParallelParts.h"

namespace platform {

namespace {

// One pointer per thread, so a context made current on one thread is not current on another. It
// owns nothing and stays null until setCurrent runs on that thread.
thread_local GraphicsContext* currentContext = nullptr;

// The stream callback given to cairo, with the byte vector as its closure. An exception must not
// unwind through cairo's C frames, so a failed allocation becomes a write error, which the surface
// remembers and finishDocument turns into an empty result.
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool isFiniteValue(double v) { return std::isfinite(v); }

// Replaces the value of the first DSC comment "key" that starts a line.
void replaceComment(std::vector<uint8_t>& bytes, const std::string& key, const std::string& value) {
    // The leading newline ties the key to the start of a line: "%%BoundingBox:" then cannot match
    // inside "%%HiResBoundingBox:" or "%%PageBoundingBox:". A key on the very first line of the
    // data would not be found.
    const std::string needle = "\n" + key;
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    if (at == bytes.end()) return;
    auto start = at + static_cast<ptrdiff_t>(needle.size());
    // The newline itself stays outside the erased range, so the next comment keeps its own line.
    // Without a newline the value runs to the end of the data.
    auto end = std::find(start, bytes.end(), static_cast<uint8_t>('\n'));
    const std::string text = " " + value;
    // Erasing and inserting can invalidate iterators, so the place is carried over as an offset.
    const auto offset = start - bytes.begin();
    bytes.erase(start, end);
    bytes.insert(bytes.begin() + offset, text.begin(), text.end());
}

// cairo bounds an EPS by the ink it holds; the page is the figure here, so
// the bounding box is the whole page, as for PDF.
void boundEPSByPage(std::vector<uint8_t>& bytes, double w, double h) {
    auto number = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.6g", v);
        std::string text = buffer;
        std::replace(text.begin(), text.end(), ',', '.');  // whatever the locale
        return text;
    };
    // The plain bounding box holds whole numbers, so the size is rounded up to keep the page's
    // edge inside: 595.276 by 841.89 gives "0 0 596 842". The high-resolution comment below keeps
    // the fractions.
    const std::string whole = "0 0 " + std::to_string(static_cast<long>(std::ceil(w))) + " " +
                              std::to_string(static_cast<long>(std::ceil(h)));
    replaceComment(bytes, "%%BoundingBox:", whole);
    replaceComment(bytes, "%%HiResBoundingBox:", "0 0 " + number(w) + " " + number(h));
    replaceComment(bytes, "%%PageBoundingBox:", whole);
}

// cairo dates PostScript with the clock; the same drawing is to give the
// same file, so the optional creation date is left out.
void removeCreationDate(std::vector<uint8_t>& bytes) {
    const std::string needle = "\n%%CreationDate:";
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    if (at == bytes.end()) return;
    // The search starts one past the match because the match itself begins with a newline. Erasing
    // takes that newline and leaves the one after the date, so the neighbouring lines stay apart.
    auto end = std::find(at + 1, bytes.end(), static_cast<uint8_t>('\n'));
    bytes.erase(at, end);
}

// Sizes must be finite and above zero, since makeBitmap divides by them, and at most a million in
// each direction, which also keeps the rounded page size within a long.
bool usableDocumentSize(double w, double h) {
    return isFiniteValue(w) && isFiniteValue(h) && w > 0 && h > 0 && w <= 1e6 && h <= 1e6;
}

} // namespace

// Makes no cairo objects; the factory that calls this fills them in, and isValid is false until
// then. The text shaping call is paired with the one in the destructor, which also runs when a
// factory gives up halfway and drops its unique_ptr.
GraphicsContext::GraphicsContext(Output output, double width, double height)
    : impl_(std::make_unique<Impl>()), output_(output), width_(width), height_(height) {
    textshaping::contextCreated();
}

GraphicsContext::~GraphicsContext() {
    // Undoes the cairo_save made in createOnCairoPage, so the caller gets its own matrix and line
    // settings back. One restore matches one save, so saveGState calls on such a page have to be
    // balanced by then.
    if (output_ == Output::Print && impl_->cr) cairo_restore(impl_->cr);
    if (impl_->cr) cairo_destroy(impl_->cr);
    // Destroying a stream surface that was never finished may still write to the byte vector. That
    // works because Impl, which holds the vector, is destroyed after this body has run. The kept
    // images go after the surface that may refer to them.
    if (impl_->surface) cairo_surface_destroy(impl_->surface);
    impl_->releaseKeptImages();
    textshaping::contextDestroyed();
}

namespace {

// Gives the context its cairo objects and the y-up page coordinates.
bool attach(GraphicsContext::Impl& impl, cairo_surface_t* surface, double height) {
    // Stored before the status is looked at, so that the destructor releases the surface on the
    // failing paths too.
    impl.surface = surface;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    impl.cr = cairo_create(surface);
    if (cairo_status(impl.cr) != CAIRO_STATUS_SUCCESS) return false;
    // Together these two map a point to (x, height - y): on a page 100 high, (10, 30) lands at 70
    // from the top. The translation has to come first, as the later call acts on points before the
    // earlier one.
    cairo_translate(impl.cr, 0, height);
    cairo_scale(impl.cr, 1, -1);
    cairo_set_fill_rule(impl.cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(impl.cr, 1);
    cairo_set_miter_limit(impl.cr, 10);
    return true;
}

// Clears the pixels outside the covered rectangles (page points, y upward;
// a pixel counts as covered only when it lies wholly inside one).
void clearUncovered(uint32_t* pixels, int wide, int high, double sx, double sy, double pointHeight,
                    const std::vector<GraphicsRect>& covered) {
    // Pixel ranges with the end excluded, counted from the top left corner.
    struct Span { int x0, x1, y0, y1; };
    std::vector<Span> spans;
    // Starts are rounded up and ends down, so a partly covered pixel counts as uncovered and is
    // cleared. With 1.5 pixels to the point, a rectangle from x = 1 to 4 spans 1.5 to 6 and covers
    // pixels 2 to 5. The top edge comes from y + height, since rows run downward.
    for (const GraphicsRect& r : covered)
        spans.push_back({std::max(0, int(std::ceil(r.x * sx))), std::min(wide, int(std::floor((r.x + r.width) * sx))),
                         std::max(0, int(std::ceil((pointHeight - r.y - r.height) * sy))),
                         std::min(high, int(std::floor((pointHeight - r.y) * sy)))});
    std::vector<std::pair<int, int>> row;
    for (int y = 0; y < high; ++y) {
        row.clear();
        for (const Span& s : spans)
            if (y >= s.y0 && y < s.y1 && s.x0 < s.x1) row.emplace_back(s.x0, s.x1);
        // Sorted by start, the spans can be handled in one sweep in which x is the first pixel not
        // yet dealt with.
        std::sort(row.begin(), row.end());
        uint32_t* line = pixels + size_t(y) * size_t(wide);
        int x = 0;
        for (const auto& [x0, x1] : row) {
            if (x0 > x) std::fill(line + x, line + x0, 0u);
            // The maximum guards against a span that ends inside an earlier one. With a width of
            // 10 and spans 2-5, 3-4 and 7-9, x stays at 5 after the second, and pixels 0-1, 5-6
            // and 9 are cleared.
            x = std::max(x, x1);
        }
        if (x < wide) std::fill(line + x, line + wide, 0u);
    }
}

// A large picture that is not cleared first (a window painted frame after
// frame) on a block kept from the last such picture let go, else on fresh
// huge pages: the allocator would map its memory afresh, or grow its heap
// by it, a small page at a time (about a thousand faults for a window, in
// each of a process's first frames). Null when no block is to be had.
cairo_surface_t* keptBlockSurface(int wide, int high, double sx, double sy, double pointHeight,
                                  const std::vector<GraphicsRect>& covered) {
    // Remembers the size with the address, because both are needed to hand the block back.
    struct Block {
        unsigned char* at;
        size_t bytes;
    };
    size_t bytes = size_t(wide) * size_t(high) * 4;
    unsigned char* at = LargePixelBlocks::takeKept(bytes);
    // The caller takes null as a sign to fall back to ordinary memory, so this is no failure of
    // the drawing.
    if (!at) return nullptr;
    clearUncovered(reinterpret_cast<uint32_t*>(at), wide, high, sx, sy, pointHeight, covered);
    cairo_surface_t* s = cairo_image_surface_create_for_data(at, CAIRO_FORMAT_ARGB32, wide, high, wide * 4);
    // Cairo tells user data apart by the address of the key, not by its content, so the key has to
    // be static.
    static cairo_user_data_key_t keptPixels;
    auto* block = new Block{at, bytes};
    // Runs when cairo destroys the surface, which may be after the context is gone if something
    // else still holds a reference. The record is copied first because it is deleted before the
    // block is handed back.
    const auto giveBack = [](void* b) {
        const Block freed = *static_cast<Block*>(b);
        delete static_cast<Block*>(b);
        LargePixelBlocks::keep(freed.at, freed.bytes);
    };
    if (cairo_surface_set_user_data(s, &keptPixels, block, giveBack) != CAIRO_STATUS_SUCCESS) giveBack(block);
    return s;
}

// The bitmap's pixels: a reuse scope's memory, else fresh memory, cleared
// only outside `covered` when the drawing paints those opaque first (the
// surface then frees the memory); all cleared without `covered`.
cairo_surface_t* bitmapSurface(int wide, int high, double sx, double sy, double pointHeight,
                               const std::vector<GraphicsRect>* covered) {
    // Null when no reuse scope supplies memory. Memory that does come from a scope stays the
    // scope's, so no free function is attached to the surface for it.
    unsigned char* pixels = ReusedBitmapScope::claim(wide, high);
    // Cairo clears the pixels of a surface it allocates itself, so no clearing is needed here.
    // Past this line, null pixels mean that `covered` is set, which makes the dereference in the
    // large block case valid.
    if (!pixels && !covered) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide, high);
    const size_t bytes = size_t(wide) * size_t(high) * 4;
    if (!pixels && bytes >= LargePixelBlocks::kHugePage)
        if (cairo_surface_t* s = keptBlockSurface(wide, high, sx, sy, pointHeight, *covered)) return s;
    static cairo_user_data_key_t ownedPixels;
    // Taken before the allocation below fills `pixels` in; afterwards the two cases could not be
    // told apart.
    const bool owned = !pixels;
    if (owned && !(pixels = static_cast<unsigned char*>(std::malloc(bytes)))) return nullptr;
    if (covered) clearUncovered(reinterpret_cast<uint32_t*>(pixels), wide, high, sx, sy, pointHeight, *covered);
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, wide, high, wide * 4);
    if (owned && cairo_surface_set_user_data(s, &ownedPixels, pixels, std::free) != CAIRO_STATUS_SUCCESS)
        std::free(pixels);
    return s;
}

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::createBitmap(int pixelsWide, int pixelsHigh, double pointWidth,
                                                               double pointHeight) {
    return makeBitmap(pixelsWide, pixelsHigh, pointWidth, pointHeight, nullptr);
}

// The caller promises to paint the given rectangles opaque before anything else. Until then the
// pixels inside them hold whatever the memory held before, while those outside start transparent.
std::unique_ptr<GraphicsContext> GraphicsContext::createCoveredBitmap(int pixelsWide, int pixelsHigh,
                                                                      double pointWidth, double pointHeight,
                                                                      const std::vector<GraphicsRect>& covered) {
    return makeBitmap(pixelsWide, pixelsHigh, pointWidth, pointHeight, &covered);
}

std::unique_ptr<GraphicsContext> GraphicsContext::makeBitmap(int pixelsWide, int pixelsHigh, double pointWidth,
                                                             double pointHeight,
                                                             const std::vector<GraphicsRect>* covered) {
    // The product is widened to 64 bits first: 70000 by 70000 is 4.9 thousand million, more than
    // an int holds.
    if (pixelsWide < 1 || pixelsHigh < 1 || static_cast<int64_t>(pixelsWide) * pixelsHigh > BitmapImage::kMaxPixels)
        return nullptr;
    if (!usableDocumentSize(pointWidth, pointHeight)) return nullptr;
    // Under an address-space limit the pixels must leave room for the threads
    // the text layout starts while drawing: it ends the process when it cannot.
    if (!roomForLargeBlock(int64_t(pixelsWide) * pixelsHigh * 4)) return nullptr;
    std::unique_ptr<GraphicsContext> c(new GraphicsContext(Output::Bitmap, pointWidth, pointHeight));
    // Pixels per point, which may differ in the two directions: 200 pixels over 100 points give 2.
    const double sx = pixelsWide / pointWidth, sy = pixelsHigh / pointHeight;
    cairo_surface_t* s = bitmapSurface(pixelsWide, pixelsHigh, sx, sy, pointHeight, covered);
    if (!s) return nullptr;
    // The scale belongs to the surface rather than to the matrix, so the flip in attach and the
    // result of currentCTM stay in points whatever the resolution.
    cairo_surface_set_device_scale(s, sx, sy);
    if (!attach(*c->impl_, s, pointHeight)) return nullptr;
    return c;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createPDF(double width, double height) {
    if (!usableDocumentSize(width, height)) return nullptr;
    std::unique_ptr<GraphicsContext> c(new GraphicsContext(Output::PDF, width, height));
    // The content is deflated when the document is finished, in parts at once.
    pdfstreams::askCairoForPlainContent();
    // Cairo keeps the address of the byte vector. It stays valid when the returned pointer is
    // moved, because Impl lives on the heap and does not move with it.
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(appendToVector, &c->impl_->bytes, width, height);
    // No creation date from the clock: the same drawing gives the same file.
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "");
    if (!attach(*c->impl_, s, height)) return nullptr;
    return c;
}

// Draws on a cairo_t that somebody else made, so attach is not used: nothing is created, and
// errors already on the cairo_t are refused up front.
std::unique_ptr<GraphicsContext> GraphicsContext::createOnCairoPage(cairo_t* cr, double width, double height) {
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !usableDocumentSize(width, height)) return nullptr;
    std::unique_ptr<GraphicsContext> c(new GraphicsContext(Output::Print, width, height));
    Impl& impl = *c->impl_;
    // The context takes its own references, as cairo_get_target only lends the surface. The
    // destructor can then release both in the same way as for surfaces made here.
    impl.cr = cairo_reference(cr);
    impl.surface = cairo_surface_reference(cairo_get_target(cr));
    // Keeps the caller's matrix, clip and line settings for the destructor to bring back. It has
    // to come before the flip below.
    cairo_save(cr);
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 1);
    cairo_set_miter_limit(cr, 10);
    return c;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createPostScript(double width, double height, bool eps) {
    if (!usableDocumentSize(width, height)) return nullptr;
    std::unique_ptr<GraphicsContext> c(new GraphicsContext(eps ? Output::EPS : Output::PostScript, width, height));
    cairo_surface_t* s = cairo_ps_surface_create_for_stream(appendToVector, &c->impl_->bytes, width, height);
    // Cairo wants this set before anything is drawn on the page. The page-sized bounding box is
    // written later, in finishDocument.
    if (eps) cairo_ps_surface_set_eps(s, 1);
    if (!attach(*c->impl_, s, height)) return nullptr;
    return c;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createSVG(double width, double height) {
    if (!usableDocumentSize(width, height)) return nullptr;
    std::unique_ptr<GraphicsContext> c(new GraphicsContext(Output::SVG, width, height));
    cairo_surface_t* s = cairo_svg_surface_create_for_stream(appendToVector, &c->impl_->bytes, width, height);
    if (!attach(*c->impl_, s, height)) return nullptr;
    return c;
}

// Cairo errors stick to the cairo_t, so a failure at any earlier drawing call still shows here.
// After finishDocument the cairo_t is gone and the result is false, even when the document was
// good.
bool GraphicsContext::isValid() const {
    return impl_->cr && cairo_status(impl_->cr) == CAIRO_STATUS_SUCCESS && impl_->failure.empty();
}

std::string GraphicsContext::statusText() const {
    if (!impl_->cr) return "no context";
    // A cairo error takes precedence over the recorded failure text, which is used just when cairo
    // itself reports success.
    if (cairo_status(impl_->cr) == CAIRO_STATUS_SUCCESS && !impl_->failure.empty()) return impl_->failure;
    return cairo_status_to_string(cairo_status(impl_->cr));
}

// Lends the surface's own pixels without a copy, so the pointer is good only while the surface
// lives, and later drawing changes what it shows. The format is cairo's: 32 bits a pixel with
// colours multiplied by alpha.
std::optional<GraphicsContext::DrawnPixels> GraphicsContext::drawnPixels() {
    if (output_ != Output::Bitmap || !impl_->surface) return std::nullopt;
    // Drawing that cairo still holds back must reach the memory before it is read directly.
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    if (!data) return std::nullopt;
    return DrawnPixels{data, cairo_image_surface_get_width(impl_->surface),
                       cairo_image_surface_get_height(impl_->surface), cairo_image_surface_get_stride(impl_->surface)};
}

// An exact comparison of pixels, with no tolerance and without regard to the size in points.
// Contexts that are not bitmaps compare as different, even with themselves.
bool GraphicsContext::samePixelsAs(GraphicsContext& other) {
    cairo_surface_t* const a = output_ == Output::Bitmap ? impl_->surface : nullptr;
    cairo_surface_t* const b = other.output_ == Output::Bitmap ? other.impl_->surface : nullptr;
    if (!a || !b) return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    const unsigned char *pa = cairo_image_surface_get_data(a), *pb = cairo_image_surface_get_data(b);
    if (!pa || !pb) return false;
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    // Row by row, because the strides may differ and any padding at the end of a row says nothing
    // about the picture.
    for (int y = 0; y < h; ++y)
        if (std::memcmp(pa + ptrdiff_t(y) * sa, pb + ptrdiff_t(y) * sb, size_t(w) * 4) != 0) return false;
    return true;
}

// Returns a separate copy with bytes in the order red, green, blue, alpha and the multiplication
// by alpha undone, so it outlives the context and does not change with later drawing.
std::shared_ptr<BitmapImage> GraphicsContext::bitmapImage() {
    if (output_ != Output::Bitmap || !impl_->surface) return nullptr;
    cairo_surface_flush(impl_->surface);
    const int w = cairo_image_surface_get_width(impl_->surface);
    const int h = cairo_image_surface_get_height(impl_->surface);
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    auto image = BitmapImage::createRGBA(w, h);
    if (!image || !data) return nullptr;
    // Large bitmaps are converted in bands at once (about a million pixels
    // take several milliseconds, most of it the divisions of translucent fills).
    const int parts = partsFor(int64_t(w) * h, int64_t(1) << 18);
    runInParts(parts, [&](int part) {
        // Consecutive parts share their bounds, so each row belongs to exactly one part and no
        // locking is needed: 10 rows in 3 parts give 0-2, 3-5 and 6-9. The 64-bit product keeps
        // tall bitmaps from overflowing.
        const int end = static_cast<int>(int64_t(h) * (part + 1) / parts);
        for (int y = static_cast<int>(int64_t(h) * part / parts); y < end; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            uint8_t* out = image->mutableRow(y);
            // The inside of a translucent shape is one pixel over and over:
            // it is divided once.
            uint32_t last = 0;
            // Has to agree with the starting value of `last`: an empty pixel converts to four
            // zeros, so a row that begins with empty pixels is right without a conversion.
            uint8_t lastOut[4] = {0, 0, 0, 0};
            for (int x = 0; x < w; ++x) {
                const uint32_t p = in[x];
                if (p != last) {
                    last = p;
                    const uint32_t a = p >> 24;
                    // Still multiplied by alpha. The division below rounds to nearest: a stored 64
                    // at alpha 128 gives (64 * 255 + 64) / 128 = 128. Zero alpha skips it, as
                    // there is nothing to divide by, and the cap at 255 covers a colour stored
                    // larger than its alpha.
                    uint32_t rgb[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
                    // Most pixels of a drawing are opaque or empty: only the edges
                    // of translucent shapes need the division.
                    if (a != 255)
                        for (uint32_t& c : rgb) c = a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a);
                    for (int i = 0; i < 3; ++i) lastOut[i] = static_cast<uint8_t>(rgb[i]);
                    lastOut[3] = static_cast<uint8_t>(a);
                }
                std::memcpy(out + 4 * x, lastOut, 4);
            }
        }
    });
    // The size in points, so an image of 200 pixels made for 100 points keeps its resolution.
    image->setSize(width_, height_);
    return image;
}

// Works once. A second call, or a call on a bitmap, layer or print context, gives an empty vector,
// as does a document in which something failed.
std::vector<uint8_t> GraphicsContext::finishDocument() {
    if (output_ == Output::Bitmap || output_ == Output::Layer || output_ == Output::Print || impl_->finished ||
        !impl_->surface)
        return {};
    // Asked before the cairo_t is destroyed, since isValid is false without one.
    bool ok = isValid();
    if (impl_->cr) {
        cairo_destroy(impl_->cr);
        impl_->cr = nullptr;
    }
    // Finishing makes cairo write the rest of the document through appendToVector, so the bytes
    // are not complete before it has run.
    const auto finish = [&] { cairo_surface_finish(impl_->surface); };
    if (output_ == Output::PDF) impl_->pdfText.writeAheadWhile(finish);
    else finish();
    // Catches errors that arise while the rest is written, such as a failed append, which the
    // earlier check could not see.
    ok = ok && cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS;
    // The document lets go of its images before they go.
    cairo_surface_destroy(impl_->surface);
    impl_->surface = nullptr;
    impl_->releaseKeptImages();
    // Set even when the document failed, so a later call does not touch the released surface.
    impl_->finished = true;
    if (!ok) return {};
    // Both edits need the finished bytes. The page-sized bounding box is for EPS alone; plain
    // PostScript keeps the boxes cairo wrote.
    if (output_ == Output::EPS || output_ == Output::PostScript) removeCreationDate(impl_->bytes);
    if (output_ == Output::EPS) boundEPSByPage(impl_->bytes, width_, height_);
    // A layout it does not know is left plain, which readers read as well,
    // unless it holds strokes or text still to be written.
    if (output_ == Output::PDF &&
        !pdfstreams::deflatePlainStreams(impl_->bytes, &impl_->pdfPaths, &impl_->pdfText, &impl_->pdfImages) &&
        !(impl_->pdfPaths.empty() && impl_->pdfText.empty() && impl_->pdfImages.empty()))
        return {};
    return std::move(impl_->bytes);
}

void GraphicsContext::showPage() {
    // On a print context the page belongs to whoever supplied the cairo_t, so ending it is left to
    // them.
    if (output_ != Output::Print && impl_->usable()) cairo_show_page(impl_->cr);
}

// ---- graphics state ----

void GraphicsContext::saveGState() {
    if (!impl_->usable()) return;
    // Two stacks move together: cairo's holds the matrix, clip, width and dash pattern, and this
    // one holds what cairo is not told until painting, such as colours and alpha. The pushed copy
    // lets the current values carry on.
    cairo_save(impl_->cr);
    impl_->states.push_back(impl_->state());
}

void GraphicsContext::restoreGState() {
    // A restore without a matching save is ignored on both stacks. Letting it through to cairo
    // would put the cairo_t into an error state and end the drawing.
    if (!impl_->usable() || impl_->states.size() <= impl_->stateFloor()) return;
    cairo_restore(impl_->cr);
    impl_->states.pop_back();
}

void GraphicsContext::setAlpha(double alpha) {
    // A value that is not finite leaves the old alpha in place, while 1.5 becomes 1. The colour's
    // own alpha is multiplied in later, by paintSource.
    if (isFiniteValue(alpha)) impl_->state().alpha = std::clamp(alpha, 0.0, 1.0);
}
double GraphicsContext::alpha() const { return impl_->state().alpha; }
void GraphicsContext::setFillColor(const GraphicsColor& color) { impl_->state().fill = color; }
void GraphicsContext::setStrokeColor(const GraphicsColor& color) { impl_->state().stroke = color; }
GraphicsColor GraphicsContext::fillColor() const { return impl_->state().fill; }
GraphicsColor GraphicsContext::strokeColor() const { return impl_->state().stroke; }

void GraphicsContext::setLineWidth(double width) {
    // A negative width becomes 0, and one that is not finite is ignored.
    if (impl_->usable() && isFiniteValue(width)) cairo_set_line_width(impl_->cr, std::max(0.0, width));
}
double GraphicsContext::lineWidth() const { return impl_->cr ? cairo_get_line_width(impl_->cr) : 0; }

void GraphicsContext::setLineCap(int cap) {
    if (!impl_->usable()) return;
    // The number is kept as given, so lineCap returns it even when it is neither 1 nor 2 and cairo
    // draws butt ends. setLineJoin does the same, with mitred corners as its default.
    impl_->state().lineCap = cap;
    cairo_set_line_cap(impl_->cr, cap == 1 ? CAIRO_LINE_CAP_ROUND : cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                                                             : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(int join) {
    if (!impl_->usable()) return;
    impl_->state().lineJoin = join;
    cairo_set_line_join(impl_->cr, join == 1 ? CAIRO_LINE_JOIN_ROUND : join == 2 ? CAIRO_LINE_JOIN_BEVEL
                                                                                 : CAIRO_LINE_JOIN_MITER);
}
int GraphicsContext::lineCap() const { return impl_->state().lineCap; }
int GraphicsContext::lineJoin() const { return impl_->state().lineJoin; }

void GraphicsContext::setMiterLimit(double limit) {
    if (impl_->usable() && isFiniteValue(limit) && limit >= 1) cairo_set_miter_limit(impl_->cr, limit);
}

// Any bad input means a solid line: no lengths, a phase or length that is not finite, a negative
// length, or all lengths zero. Cairo would take a negative or all-zero pattern as an error that
// sticks and stops all later drawing.
void GraphicsContext::setLineDash(double phase, const double* lengths, size_t count) {
    if (!impl_->usable()) return;
    bool usable = count > 0 && lengths && isFiniteValue(phase);
    bool anyPositive = false;
    for (size_t i = 0; usable && i < count; ++i) {
        if (!isFiniteValue(lengths[i]) || lengths[i] < 0) usable = false;
        if (lengths[i] > 0) anyPositive = true;
    }
    if (!usable || !anyPositive) {
        cairo_set_dash(impl_->cr, nullptr, 0, 0);
        impl_->state().dashCount = 0;
        return;
    }
    cairo_set_dash(impl_->cr, lengths, static_cast<int>(count), phase);
    // Kept in step with the pattern cairo has, with 0 for a solid line, so lineDashCount need not
    // ask cairo.
    impl_->state().dashCount = count;
}
size_t GraphicsContext::lineDashCount() const { return impl_->state().dashCount; }

void GraphicsContext::setShouldAntialias(bool flag) { impl_->state().shouldAntialias = flag; }
// This switch belongs to the whole context, so restoreGState does not bring it back, unlike the
// flag set by setShouldAntialias. Smoothing needs both to be on.
void GraphicsContext::setAllowsAntialiasing(bool flag) { impl_->allowsAntialiasing = flag; }
bool GraphicsContext::antialiasing() const { return impl_->state().shouldAntialias && impl_->allowsAntialiasing; }
void GraphicsContext::setInterpolationQuality(int quality) { impl_->state().interpolation = quality; }
int GraphicsContext::interpolationQuality() const { return impl_->state().interpolation; }

void GraphicsContext::setShadow(GraphicsPoint offset, double blur, std::optional<GraphicsColor> color) {
    auto& s = impl_->state();
    s.shadow = true;
    s.shadowOffset = offset;
    s.shadowBlur = blur;
    // Without a colour the shadow is black at one third opacity.
    s.shadowColor = color.value_or(GraphicsColor{0, 0, 0, 1.0 / 3.0});
}
void GraphicsContext::clearShadow() { impl_->state().shadow = false; }
bool GraphicsContext::hasShadow() const { return impl_->state().shadow; }
void GraphicsContext::setTextDrawingMode(TextMode mode) { impl_->state().textMode = mode; }

// ---- transforms ----

void GraphicsContext::concatCTM(const GraphicsAffine& t) {
    if (!impl_->usable()) return;
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (!isFiniteValue(v)) return;
    const double det = t.a * t.d - t.b * t.c;
    // A matrix that cannot be inverted would put cairo into a lasting error, so it is ignored:
    // scaling by 2 and 0 has a determinant of 0 and changes nothing.
    if (!isFiniteValue(det) || det == 0) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The new matrix acts on points before the existing one. After a move by 10 and then a scaling
    // by 2, x = 1 ends up at 12.
    cairo_transform(impl_->cr, &m);
}

// Cairo's matrix includes the flip to downward rows, so a second flip is applied after it. On a
// context fresh from attach, y becomes height - y and then y again, which gives the identity.
GraphicsAffine GraphicsContext::currentCTM() const {
    if (!impl_->cr) return {};
    cairo_matrix_t m, flip, out;
    cairo_get_matrix(impl_->cr, &m);
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height_);
    cairo_matrix_multiply(&out, &m, &flip);
    return {out.xx, out.yx, out.xy, out.yy, out.x0, out.y0};
}

// ---- paths ----

void GraphicsContext::beginPath() {
    // The notes on the path are reset together with the path; old ones would misdescribe the next
    // shape to the fill, stroke and clip code.
    impl_->pathUsed();
    if (impl_->usable()) cairo_new_path(impl_->cr);
}
void GraphicsContext::moveTo(double x, double y) {
    if (!impl_->usable()) return;
    cairo_move_to(impl_->cr, x, y);
    impl_->addedPoints(1);
    // A path counts as a lone rectangle only if addRect was the one call that built it, so each
    // other way of adding to it has to set Other.
    impl_->pathShape = Impl::PathShape::Other;
}
void GraphicsContext::lineTo(double x, double y) {
    if (!impl_->usable()) return;
    cairo_line_to(impl_->cr, x, y);
    ++impl_->pathSegments;
    impl_->addedPoints(1);
    impl_->pathShape = Impl::PathShape::Other;
}
void GraphicsContext::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (!impl_->usable()) return;
    cairo_curve_to(impl_->cr, c1x, c1y, c2x, c2y, x, y);
    ++impl_->pathSegments;
    // Cairo cuts a curve into as many lines as its size on the device calls for, so no bound on
    // the points is known and the largest value stands for that.
    impl_->pathPointsAtMost = SIZE_MAX;
    impl_->pathShape = Impl::PathShape::Other;
}

void GraphicsContext::quadCurveTo(double cx, double cy, double x, double y) {
    if (!impl_->usable()) return;
    // Without a current point the control point serves as the start as well.
    double x0 = cx, y0 = cy;
    if (cairo_has_current_point(impl_->cr)) cairo_get_current_point(impl_->cr, &x0, &y0);
    impl_->pathShape = Impl::PathShape::Other;
    impl_->pathPointsAtMost = SIZE_MAX;
    // A quadratic curve equals the cubic whose control points lie two thirds of the way from each
    // end to the quadratic's control point. From (0,0) by (3,3) to (6,0) they are (2,2) and (4,2).
    cairo_curve_to(impl_->cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}

void GraphicsContext::closePath() {
    if (!impl_->usable()) return;
    cairo_close_path(impl_->cr);
    impl_->addedPoints(1);  // the move back to the start that cairo adds
    impl_->pathShape = Impl::PathShape::Other;
}
void GraphicsContext::addRect(const GraphicsRect& r) {
    if (!impl_->usable()) return;
    cairo_rectangle(impl_->cr, r.x, r.y, r.width, r.height);
    impl_->addedPoints(6);  // a move, three lines, the close and its move
    // Just the first rectangle on an empty path is remembered, for noteClip to record as a clip. A
    // second one makes the path Other.
    const bool alone = impl_->pathShape == Impl::PathShape::Empty;
    impl_->pathShape = alone ? Impl::PathShape::OneRect : Impl::PathShape::Other;
    if (alone) impl_->pathRect = r;
}

void GraphicsContext::addArc(double cx, double cy, double radius, double start, double end, bool clockwise) {
    if (!impl_->usable() || !isFiniteValue(radius) || !isFiniteValue(start) || !isFiniteValue(end)) return;
    // A negative radius is taken by its size.
    radius = std::fabs(radius);
    cairo_t* cr = impl_->cr;
    impl_->pathShape = Impl::PathShape::Other;
    impl_->pathPointsAtMost = SIZE_MAX;
    // Cairo divides an arc into more pieces the larger it is on the device,
    // without bound: a radius of 1e150 (from a damaged drawing) would take
    // it hours, and its points would not fit cairo's fixed-point coordinates
    // anyway. An arc larger than those reach is drawn at the largest radius
    // they hold, which looks the same wherever a drawing can be seen.
    constexpr double kLargestArcRadius = 1e7;
    // The two half axes are carried through the matrix and the longer result is the arc's size on
    // the device. With a scale of 10, a radius of 1e8 measures 1e9 there and is cut to 1e6, which
    // is 1e7 on the device.
    double ax = radius, ay = 0, bx = 0, by = radius;
    cairo_user_to_device_distance(cr, &ax, &ay);
    cairo_user_to_device_distance(cr, &bx, &by);
    const double onDevice = std::max(std::hypot(ax, ay), std::hypot(bx, by));
    if (onDevice > kLargestArcRadius) radius *= kLargestArcRadius / onDevice;
    // Angles grow counterclockwise with y pointing up, so cairo's negative direction is the
    // clockwise one here.
    if (clockwise)
        cairo_arc_negative(cr, cx, cy, radius, start, end);
    else
        cairo_arc(cr, cx, cy, radius, start, end);
}

void GraphicsContext::addEllipseInRect(const GraphicsRect& r) {
    GraphicsPath p;
    p.addEllipseInRect(r);
    addPath(p);
}

void GraphicsContext::addLines(const GraphicsPoint* points, size_t count) {
    // Starts a new subpath at the first point instead of joining on to the current one. No points
    // change nothing, and a single point is a bare move.
    if (!impl_->usable() || count == 0) return;
    impl_->pathShape = Impl::PathShape::Other;
    cairo_move_to(impl_->cr, points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i) cairo_line_to(impl_->cr, points[i].x, points[i].y);
    impl_->pathSegments += count - 1;
    impl_->addedPoints(count);
}

void GraphicsContext::addPath(const GraphicsPath& path) {
    if (!impl_->usable()) return;
    // Even a path that consists of one rectangle is noted as Other, so clipping to it is not
    // recorded as a rectangle clip.
    impl_->pathShape = Impl::PathShape::Other;
    for (const auto& e : path.elements()) {
        const auto* p = e.points;
        switch (e.type) {
        case GraphicsPath::ElementType::MoveTo: cairo_move_to(impl_->cr, p[0].x, p[0].y); break;
        case GraphicsPath::ElementType::LineTo: cairo_line_to(impl_->cr, p[0].x, p[0].y); break;
        case GraphicsPath::ElementType::QuadCurveTo: quadCurveTo(p[0].x, p[0].y, p[1].x, p[1].y); break;
        case GraphicsPath::ElementType::CurveTo:
            cairo_curve_to(impl_->cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            impl_->pathPointsAtMost = SIZE_MAX;
            break;
        case GraphicsPath::ElementType::Close: cairo_close_path(impl_->cr); break;
        }
    }
    // Counts moves and closes too, so it is a coarser figure than lineTo keeps. Quadratic curves
    // are not counted twice, because quadCurveTo leaves this number alone.
    impl_->pathSegments += path.elements().size();
    impl_->addedPoints(path.elements().size());
}

bool GraphicsContext::hasCurrentPoint() const { return impl_->cr && cairo_has_current_point(impl_->cr); }

// Cairo has one source for fills and strokes alike, so it is set again before each paint. A colour
// with alpha 0.5 under a context alpha of 0.5 paints at 0.25. The antialiasing setters do not
// touch cairo, so their choice is passed on here. Callers check usable() first.
void GraphicsContext::paintSource(const GraphicsColor& c) {
    cairo_set_source_rgba(impl_->cr, c.red, c.green, c.blue, std::clamp(c.alpha, 0.0, 1.0) * impl_->state().alpha);
    impl_->applyAntialias();
}

void GraphicsContext::fillPath(bool evenOdd) {
    if (!impl_->usable()) return;
    paintSource(impl_->state().fill);
    // Set on each call, as clip changes the same cairo setting.
    cairo_set_fill_rule(impl_->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    const bool banded = output_ == Output::Bitmap &&
                        strokebands::fillInBands(impl_->cr, impl_->pathSegments, impl_->state().knownClips());
    // The quicker route is for bitmaps alone and may decline, in which case the path is still
    // there for cairo to fill.
    if (!banded) cairo_fill(impl_->cr);
    impl_->pathUsed();
}

bool GraphicsContext::fillLoopSetsAtOnce(const LoopSet* sets, size_t count) {
    // Drops whatever path the caller had begun, even if this returns false later.
    beginPath();
    if (!impl_->usable()) return false;
    paintSource(impl_->state().fill);
    cairo_set_fill_rule(impl_->cr, CAIRO_FILL_RULE_WINDING);
    std::vector<bool> declined;
    // A false result is passed on without the fallback below, which is meant for the single sets
    // marked in `declined`.
    if (!crispfill::fillCrispLoopSets(impl_->cr, sets, count, impl_->state().knownClips(), declined)) return false;
    // What could not be filled past cairo is filled as ever, set by set.
    for (size_t k = 0; k < count; ++k) {
        if (!declined[k]) continue;
        uint32_t first = 0;
        // loopEnds holds the index just past each loop, and the step of the for statement makes it
        // the start of the next, after a `continue` as well. Ends of 4, 4 and 9 give points 0-3,
        // an empty loop that is skipped, and points 4-8.
        for (size_t l = 0; l < sets[k].loops; first = sets[k].loopEnds[l++]) {
            const uint32_t end = sets[k].loopEnds[l];
            if (end <= first) continue;
            addLines(sets[k].points + first, end - first);
            // Closed only when the last point repeats the first. Filling treats an open loop as
            // closed anyway, so the area is the same.
            if (end - first > 2 && sets[k].points[first] == sets[k].points[end - 1]) closePath();
        }
        // Filled one set at a time, so that loops of different sets do not cancel or join through
        // the winding rule and translucent sets blend over each other.
        cairo_fill(impl_->cr);
        impl_->pathUsed();
    }
    return true;
}

void GraphicsContext::strokePath() {
    if (!impl_->usable()) return;
    paintSource(impl_->state().stroke);
    // A group's strokes may be drawn into pixels (a layer's shadow): those stay cairo's.
    const bool pageStroke = output_ == Output::PDF && impl_->layers.empty() && !impl_->state().shadow;
    // When this succeeds the stroke is left for finishDocument to write out through pdfPaths, and
    // the routes below are skipped.
    const bool later = pageStroke && impl_->pdfPaths.strokeLater(impl_->cr, impl_->pathSegments);
    const strokebands::KnownClips clips = impl_->state().knownClips();
    // Strokes that a shadow is made from stay cairo's.
    const bool bitmap = output_ == Output::Bitmap;
    const bool crispSegments = bitmap && !impl_->state().shadow &&
                               crispstroke::strokeCrispSegments(impl_->cr, impl_->pathSegments, clips, impl_->pathPointsAtMost);
    // The routes are tried in order and the first to accept ends the chain; cairo strokes when all
    // have declined. strokeInBands is asked for each kind of output, the last two for bitmaps
    // alone.
    if (!later && !crispSegments &&
        !strokebands::strokeInBands(impl_->cr, impl_->pathSegments, clips, impl_->pathPointsAtMost) &&
        !(bitmap && strokebands::strokeTransposed(impl_->cr, impl_->pathSegments, clips, impl_->pathPointsAtMost)) &&
        !(bitmap && strokebands::strokeWholeInBands(impl_->cr, impl_->pathSegments, clips)))
        cairo_stroke(impl_->cr);
    impl_->pathUsed();
}

// Records a clip that is a single rectangle, so the quicker fill and stroke routes can be told the
// exact clip. It has to run before cairo_clip, which uses up the path it inspects.
void GraphicsContext::Impl::noteClip() {
    State& s = state();
    // Once one clip could not be described, the total stays unknown in this state; restoreGState
    // can return to a saved state where it was still known.
    if (!s.clipsKnown) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The path must still be the rectangle alone: moved to, three lines,
    // closed (and cairo's move back to its start), ...
    bool rectangle = pathShape == PathShape::OneRect && s.clipRectCount < s.clipRects.size();
    if (rectangle) {
        // Cairo returns the path in the present user coordinates. If the matrix changed after
        // addRect, the start point can differ from pathRect and the clip is refused. The tolerance
        // allows for cairo's fixed-point rounding: about 0.0001 at x = 100. Five elements are
        // enough, as the final move back may be absent.
        cairo_path_t* path = cairo_copy_path(cr);
        const cairo_path_data_type_t expected[] = {CAIRO_PATH_MOVE_TO, CAIRO_PATH_LINE_TO, CAIRO_PATH_LINE_TO,
                                                   CAIRO_PATH_LINE_TO, CAIRO_PATH_CLOSE_PATH, CAIRO_PATH_MOVE_TO};
        size_t element = 0;
        rectangle = path && path->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; rectangle && i < path->num_data; i += path->data[i].header.length, ++element)
            rectangle = path->data[i].header.length > 0 && element < std::size(expected) &&
                        path->data[i].header.type == expected[element];
        // and starts where the rectangle added does.
        rectangle = rectangle && element >= 5 &&
                    std::fabs(path->data[1].point.x - pathRect.x) <= 1e-6 * (1 + std::fabs(pathRect.x)) &&
                    std::fabs(path->data[1].point.y - pathRect.y) <= 1e-6 * (1 + std::fabs(pathRect.y));
        if (path) cairo_path_destroy(path);
    }
    if (!rectangle) {
        s.clipsKnown = false;
        return;
    }
    // The matrix is stored with the rectangle because later changes to it do not move the clip.
    // The antialiasing mode is stored as it is now, so clip applies it before calling this.
    s.clipRects[s.clipRectCount++] = {m, pathRect.x, pathRect.y, pathRect.width, pathRect.height, cairo_get_antialias(cr)};
}

void GraphicsContext::clip(bool evenOdd) {
    if (!impl_->usable()) return;
    impl_->applyAntialias();
    cairo_set_fill_rule(impl_->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    impl_->noteClip();
    // Narrows the present clip and never widens it; the way back is restoreGState.
    cairo_clip(impl_->cr);
    impl_->pathUsed();
}

void GraphicsContext::strokeLineSegments(const GraphicsPoint* points, size_t count) {
    if (!impl_->usable()) return;
    cairo_new_path(impl_->cr);
    // The points are taken in pairs and a leftover one is ignored: 5 points draw 2 lines.
    for (size_t i = 0; i + 1 < count; i += 2) {
        cairo_move_to(impl_->cr, points[i].x, points[i].y);
        cairo_line_to(impl_->cr, points[i + 1].x, points[i + 1].y);
    }
    // Assigned rather than added to, because the path was started afresh above without beginPath
    // and the old notes have to go.
    impl_->pathSegments = count / 2;
    impl_->pathPointsAtMost = count;
    impl_->pathShape = Impl::PathShape::Other;
    strokePath();
}

void GraphicsContext::fillRect(const GraphicsRect& rect) {
    // Any path the caller was building is lost. Starting empty also keeps the rectangle alone on
    // the path.
    beginPath();
    addRect(rect);
    fillPath();
}

void GraphicsContext::clearRect(const GraphicsRect& rect) {
    if (!impl_->usable()) return;
    cairo_t* cr = impl_->cr;
    // Confines the clearing operator to this call. The path is not part of what cairo saves, so
    // the caller's path is gone afterwards and its notes are reset at the end.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    // Makes the pixels transparent whatever the fill colour or alpha; the current clip still
    // limits the area.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    impl_->pathUsed();
}

// ---- the current context ----

GraphicsContext* GraphicsContext::current() { return currentContext; }
// The former context is not remembered, so a caller that wants it back has to read current()
// first. Null means that there is none.
void GraphicsContext::setCurrent(GraphicsContext* context) { currentContext = context; }

}  // namespace platform
