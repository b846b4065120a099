#pragma once
// A 2D drawing surface over cairo: paths, fills, strokes, clips, transforms,
// transparency layers, offscreen layers, images and text, on a bitmap or
// into a PDF, PostScript, EPS or SVG document.
//
// The coordinate system is the one the drawing code uses: points, y axis
// up, (0, 0) at the lower-left corner of the page or bitmap. Colours are
// RGB with alpha, each 0 to 1; the context's global alpha multiplies every
// paint. Arguments that would put cairo into an error state (non-finite
// transforms, negative or all-zero dashes) are ignored.
//
// A context belongs to one thread at a time. Each thread has a current
// context (none at first), which GraphicsContextScope sets for a while.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "platform/GraphicsContext/GraphicsPath.h"

typedef struct _cairo cairo_t;

namespace platform {

class BitmapImage;
class GraphicsFont;
class GraphicsPDFDocument;

struct GraphicsColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const GraphicsColor&) const = default;
};

// A colour stop of a linear gradient: its offset along the gradient line (0 to 1).
struct GraphicsGradientStop {
    double offset = 0;
    GraphicsColor color;
};

struct GraphicsTextExtent {
    double width = 0;   // advance of the text
    double ascent = 0;  // above the baseline (positive)
    double descent = 0; // below the baseline (positive)
    // The box of the glyphs' ink, relative to the baseline's start (y up).
    GraphicsRect ink;
};

class GraphicsContext {
public:
    // Print: a page of another's cairo context (a print job's).
    enum class Output { Bitmap, PDF, PostScript, EPS, SVG, Layer, Print };
    enum class TextMode { Fill, Stroke, FillStroke };

    // pixelsWide x pixelsHigh pixels showing pointWidth x pointHeight points,
    // transparent at first. None for sizes below 1 pixel or above the
    // bitmap pixel limit.
    static std::unique_ptr<GraphicsContext> createBitmap(int pixelsWide, int pixelsHigh, double pointWidth,
                                                         double pointHeight);
    // The same for a drawing whose first fills paint every pixel of the
    // `covered` rectangles opaque (a window's grid on its background; page
    // points, y upward): only the pixels outside them start cleared, the rest
    // as the memory was left, so a pixel the fills miss would show old memory.
    static std::unique_ptr<GraphicsContext> createCoveredBitmap(int pixelsWide, int pixelsHigh, double pointWidth,
                                                                double pointHeight,
                                                                const std::vector<GraphicsRect>& covered);
    // Documents of one page of the size in points (more with showPage()).
    static std::unique_ptr<GraphicsContext> createPDF(double width, double height);
    static std::unique_ptr<GraphicsContext> createPostScript(double width, double height, bool eps);
    static std::unique_ptr<GraphicsContext> createSVG(double width, double height);
    // Drawing into a page of width x height points of a cairo context that
    // another keeps (a printer's page): y up from the page's lower-left
    // corner over the context's own transform, which is given back as it
    // was when this context goes. None for an unusable size or context.
    static std::unique_ptr<GraphicsContext> createOnCairoPage(cairo_t* cr, double width, double height);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    Output output() const { return output_; }
    bool isPostScript() const { return output_ == Output::PostScript || output_ == Output::EPS; }
    // Set by whoever draws a view; false for every surface made here.
    bool isDrawingToScreen() const { return toScreen_; }
    void setDrawingToScreen(bool flag) { toScreen_ = flag; }
    double pointWidth() const { return width_; }
    double pointHeight() const { return height_; }
    // False once cairo reported a failure or a part (an image) could not be
    // drawn; the text says which.
    bool isValid() const;
    std::string statusText() const;

    // Bitmap: the pixels so far as 8-bit RGBA (not premultiplied) whose size
    // in points is the context's. None for other outputs.
    std::shared_ptr<BitmapImage> bitmapImage();
    // Bitmap: the pixels so far as drawn, without a copy: 32-bit words in
    // the machine's byte order, alpha in the top byte, colours premultiplied,
    // the top row first, `stride` bytes a row. Valid until the next drawing
    // or the context's end; none for other outputs.
    struct DrawnPixels {
        const unsigned char* data = nullptr;
        int width = 0, height = 0, stride = 0;
    };
    std::optional<DrawnPixels> drawnPixels();
    // Bitmaps: whether this one's pixels so far are byte for byte those of
    // `other`, premultiplied as drawn (stricter than comparing their
    // bitmapImage(), and without making either); false for other outputs
    // and for bitmaps of other sizes.
    bool samePixelsAs(GraphicsContext& other);
    // Documents: ends the page and the document and answers its bytes
    // (empty on failure or for a bitmap); drawing afterwards does nothing.
    std::vector<uint8_t> finishDocument();
    void showPage();

    // ---- graphics state ----
    void saveGState();
    void restoreGState();
    void setAlpha(double alpha);
    double alpha() const;
    void setFillColor(const GraphicsColor& color);
    void setStrokeColor(const GraphicsColor& color);
    GraphicsColor fillColor() const;
    GraphicsColor strokeColor() const;
    void setLineWidth(double width);
    double lineWidth() const;
    void setLineCap(int cap);    // 0 butt, 1 round, 2 square
    void setLineJoin(int join);  // 0 miter, 1 round, 2 bevel
    int lineCap() const;
    int lineJoin() const;
    void setMiterLimit(double limit);
    // No dash for count 0.
    void setLineDash(double phase, const double* lengths, size_t count);
    size_t lineDashCount() const;
    // Antialiasing is on when both the state's flag and the context's
    // permission are on.
    void setShouldAntialias(bool flag);
    void setAllowsAntialiasing(bool flag);
    bool antialiasing() const;
    // 0 default, 1 none, 2 low, 3 high, 4 medium.
    void setInterpolationQuality(int quality);
    int interpolationQuality() const;
    // Applied to what a transparency layer draws, as it is composited.
    void setShadow(GraphicsPoint offset, double blur, std::optional<GraphicsColor> color);
    void clearShadow();
    bool hasShadow() const;
    void setTextDrawingMode(TextMode mode);

    // ---- transforms ----
    void concatCTM(const GraphicsAffine& transform);
    void translateCTM(double x, double y) { concatCTM(GraphicsAffine::translation(x, y)); }
    void scaleCTM(double sx, double sy) { concatCTM(GraphicsAffine::scaling(sx, sy)); }
    void rotateCTM(double angle) { concatCTM(GraphicsAffine::rotation(angle)); }
    // User space to page points (y up).
    GraphicsAffine currentCTM() const;

    // ---- paths ----
    void beginPath();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void quadCurveTo(double cx, double cy, double x, double y);
    void closePath();
    void addRect(const GraphicsRect& rect);
    // Counter-clockwise from start to end unless clockwise is set.
    void addArc(double cx, double cy, double radius, double start, double end, bool clockwise);
    void addEllipseInRect(const GraphicsRect& rect);
    // A polyline through the points (moving to the first).
    void addLines(const GraphicsPoint* points, size_t count);
    void addPath(const GraphicsPath& path);
    bool hasCurrentPoint() const;
    // Painting consumes the path.
    void fillPath(bool evenOdd = false);
    // Closed polylines filled as one path: loop i ends before loopEnds[i]
    // points.
    struct LoopSet {
        const GraphicsPoint* points = nullptr;
        const uint32_t* loopEnds = nullptr;
        size_t loops = 0;
    };
    // Fills each set in the fill colour as adding it alone and fillPath
    // would, when a crisp bitmap allows a faster way that paints the same
    // pixels (the sets then in any order, which crisp fills of one opaque
    // colour do not show); false, and nothing drawn, otherwise. Either way
    // the current path is cleared.
    bool fillLoopSetsAtOnce(const LoopSet* sets, size_t count);
    void strokePath();
    void clip(bool evenOdd = false);
    // Strokes count/2 separate segments (p0-p1, p2-p3, ...).
    void strokeLineSegments(const GraphicsPoint* points, size_t count);
    void fillRect(const GraphicsRect& rect);
    // Makes the rectangle transparent within the clip; like fillRect, it
    // takes the place of the current path.
    void clearRect(const GraphicsRect& rect);
    // Paints the clip with the colours interpolated along the line from
    // start to end, nothing beyond either end (vector in document outputs).
    void drawLinearGradient(GraphicsPoint start, GraphicsPoint end, const std::vector<GraphicsGradientStop>& stops);

    // ---- images and layers ----
    // The image stretched into the rectangle, its first row at the top.
    void drawImage(const BitmapImage& image, const GraphicsRect& rect);
    // A page of the document scaled into the rectangle, as vector graphics.
    void drawPDFPage(const GraphicsPDFDocument& document, int page, const GraphicsRect& rect);
    // An offscreen layer of the size in points, at this context's resolution.
    std::unique_ptr<GraphicsContext> createLayer(double width, double height);
    // With snapToPixels, a layer painted at its own size on a bitmap is moved
    // by less than half a pixel to a whole pixel: it is then copied, not
    // resampled.
    void drawLayer(GraphicsContext& layer, const GraphicsRect& rect, bool snapToPixels = false);
    // Everything drawn up to the matching end is composited as one image
    // with the alpha and shadow in force at the begin (inside, alpha is 1
    // and no shadow is set).
    void beginTransparencyLayer();
    void endTransparencyLayer();
    // Copies of one small picture at many places, each composited over what
    // is there before it in order, as drawing it at each place in turn
    // would: `draw` draws the picture into the context it is handed, whose
    // user space is the picture's box of width × height points (y up, the
    // origin at the box's lower-left corner); copy i has that corner at
    // corners[i]. On an upright bitmap the picture is drawn once for each
    // sixteenth of a pixel a corner falls on and composited from there (a
    // corner moves by at most a thirty-second of a pixel); in a PDF it is
    // one form object placed at each corner; elsewhere it is drawn at each.
    // With a key, the bitmap's pictures are kept for later copies of the
    // same key: while the key's owner lives it must draw the same picture
    // for the same settings (what else its drawing reads), and a drawing of
    // the same size in a frame of the same scales and antialiasing takes the
    // pictures drawn before instead of drawing them again.
    using PictureDrawer = void (*)(GraphicsContext& into, const void* picture);
    struct CopiesKey {
        std::shared_ptr<const void> owner;
        double settings[2] = {0, 0};
    };
    void drawCopies(double width, double height, PictureDrawer draw, const void* picture,
                    const GraphicsPoint* corners, size_t count, const CopiesKey* key = nullptr);
    // How many pictures were drawn for the copies on bitmaps, in the whole process (tests).
    static uint64_t copyPicturesDrawn();

    // ---- text ----
    // The text with its baseline starting at the point, in the fill colour
    // (outlines in the stroke colour for the stroke modes).
    void showText(const std::string& utf8, const GraphicsFont& font, GraphicsPoint baselineOrigin);
    static GraphicsTextExtent measureText(const std::string& utf8, const GraphicsFont& font);
    // A table cell's text: from `inset` past the box's left edge, its
    // capitals centred in the box's height, clipped to the box, in the
    // colour. `flipped`: the box is in a view whose y grows downward, and
    // the text is set upright in it.
    void showTextInBox(const std::string& utf8, const GraphicsFont& font, const GraphicsRect& box,
                       const GraphicsColor& color, double inset, bool flipped = false);
    // Many one-line texts in one font, each a piece of `bytes` with its
    // baseline starting at its point, in the fill colour: what showText
    // draws for each, at once. Plain texts (printable ASCII the font's first
    // face holds, mostly placed from glyphs shaped once per character and
    // pair) are stamped from glyph images made once per font and scale on an
    // upright bitmap, and go as one glyph run to documents; other texts, and
    // outlined or turned text on a bitmap, are drawn one by one.
    struct TextRunItem {
        size_t offset = 0, length = 0;
        GraphicsPoint baselineOrigin;
    };
    void showTextRun(std::string_view bytes, const std::vector<TextRunItem>& items, const GraphicsFont& font);
    // Starts putting a long run together on other threads, where it goes
    // to a bitmap, in the fill colour given and the context's state as it
    // stands, while the context draws what comes before it: showTextRun of
    // the same run in the same state then takes what was made (else it
    // makes it again). One run at a time.
    void prepareTextRun(std::string_view bytes, const std::vector<TextRunItem>& items, const GraphicsFont& font,
                        const GraphicsColor& fill);
    // Whether a run prepared is still to be drawn.
    bool preparesTextRun() const;
    // Whether a long run would be prepared now (none is pending, it would
    // go to a bitmap in parts): asked before the run is gathered for it.
    bool takesPreparedTextRun() const;
    // How many prepared runs were drawn from what was prepared, in the whole process (tests).
    static uint64_t preparedTextRunsTaken();
    // How many of those were composited from their mask stamped while they were prepared (tests).
    static uint64_t preparedTextRunsStampedAhead();
    // The advance of a plain text, as measureText gives it, mostly from its
    // characters' glyphs; none for a text that is not plain.
    static std::optional<double> plainTextAdvance(std::string_view text, const GraphicsFont& font);
    // The height of the text broken into lines no wider than `width` (at
    // words, else between characters); 0 for an empty text or width.
    static double measureWrappedTextHeight(const std::string& utf8, const GraphicsFont& font, double width);
    // The text broken as measureWrappedTextHeight breaks it, its first line
    // at the top of the rectangle (y up), in the fill colour.
    void showWrappedText(const std::string& utf8, const GraphicsFont& font, const GraphicsRect& box);

    // ---- the current context of the calling thread ----
    static GraphicsContext* current();
    static void setCurrent(GraphicsContext* context);

    struct Impl;

private:
    friend struct CopyPictureMaker;
    GraphicsContext(Output output, double width, double height);
    static std::unique_ptr<GraphicsContext> makeBitmap(int pixelsWide, int pixelsHigh, double pointWidth,
                                                       double pointHeight, const std::vector<GraphicsRect>* covered);
    void paintSource(const GraphicsColor& color);

    std::unique_ptr<Impl> impl_;
    Output output_;
    double width_, height_;
    bool toScreen_ = false;
};

// Makes a context current for the calling thread while it lives.
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(GraphicsContext* context) : previous_(GraphicsContext::current()) {
        GraphicsContext::setCurrent(context);
    }
    ~GraphicsContextScope() { GraphicsContext::setCurrent(previous_); }
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;

private:
    GraphicsContext* previous_;
};

}  // namespace platform
