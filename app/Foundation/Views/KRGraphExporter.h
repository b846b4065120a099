#pragma once
// The one exporter of graphs: turns a graph (or any drawing) into PDF, EPS,
// SVG, the qxg drawing description and bitmaps encoded as PNG, JPEG,
// JPEG 2000 and TIFF, in colour or grey, with or without background, at any
// scale and with or without antialiasing. The graph view, the small graphic
// view, the document's export, the command-line mode and the embedding
// interface are its clients; which writer a format uses is in the table of
// formats (KRExportFormats).
//
// Vector outputs ask the delegate for a fresh drawing laid out for the
// output ({"Destination": "PDF" | "EPS" | "SVG" | "QXG"}) at the drawing size
// and scale 1; bitmaps ask for "Image" at the requested scale. The drawing
// is then adapted to what the format can hold and rendered. An exporter asks
// for each destination and scale once and keeps the finished drawing, which
// the writers only read: an export lays the graph out once per destination.
//
// Bitmaps are 8-bit RGBA, not premultiplied (grey: grey and alpha) of
// (round(width·scale), round(height·scale)) pixels. Files are written
// atomically: a failed write leaves an earlier file whole. Failures answer
// none or false; only a bitmap that cannot be made is reported ("Could not
// create context").
//
// An exporter works on a copy of the view's state (or of a graph that no
// view shows) and runs on the thread that calls it; the drawings it keeps
// are its only state, so one exporter serves one thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingGroup.h"

// What the exporter needs of a graph view, or of a graph without one.
struct KRGraphExportSource {
    KRSize drawingSize;                 // the output size in points
    double drawingScale = 1;            // the on-screen magnification
    bool hideBackground = false;        // no white behind the drawing
    VQDrawingGroup::Ptr graphic;        // the drawing on the screen, may be none
    KRDrawingViewDelegate* delegate = nullptr;  // not owned, may be none
    // No view shows the graph: the drawing on the screen is the delegate's
    // drawing without destination at scale 1, laid out only when a writer
    // uses it (qxg; bitmaps of graphs that are not Cartesian).
    bool screenFromDelegate = false;
    // The pixels per point the caller asks of the bitmaps that vector
    // outputs embed (points drawn as a bitmap): passed to the layout as
    // "Bitmap Scale" with the PDF, EPS and SVG destinations; none leaves the
    // layout's own (no less than 300 per inch).
    std::optional<double> bitmapScale;

    // A graph that no view shows, drawn at its size; with screenDrawing its
    // drawing on the screen is laid out when a writer needs it, without it
    // there is none (as on a view that shows nothing yet).
    static KRGraphExportSource ofGraph(KRDrawingViewDelegate* graph, KRSize size, bool screenDrawing = true);
};

class KRGraphExporter {
public:
    using Bytes = std::vector<uint8_t>;
    using Path = std::filesystem::path;

    explicit KRGraphExporter(KRGraphExportSource source) : source_(std::move(source)) {}

    // ---- vector outputs ----
    // A PDF page of the drawing size; gradients that use transparency become
    // bitmaps. Without a delegate the page is empty.
    std::optional<Bytes> pdfData() const;
    bool savePDF(const Path& path, bool allowTransparency) const;
    // EPS without transparency or gradients, repeated stamps expanded.
    std::optional<Bytes> epsData() const;
    bool saveEPS(const Path& path) const;
    // The binary EPS layout: a 32-byte little-endian header, the PostScript,
    // a grey TIFF preview of the drawing at scale 1 (LZW). Without a preview
    // the PostScript alone is written; a file that cannot be written is
    // reported ("Could not open the file ...").
    bool saveEPSWithPreview(const Path& path) const;
    // UTF-8 SVG; none unless the delegate is a Cartesian graph.
    std::optional<Bytes> svgData() const;
    std::optional<std::string> svgText() const;
    bool saveSVG(const Path& path) const;
    // The qxg file {"Size", "Graphic"} of the drawing on the screen (laid
    // out again for "QXG" for a Cartesian graph magnified on its view); false
    // without a drawing on the screen.
    bool saveQXG(const Path& path) const;
    // What saveQXG writes; none without a drawing on the screen.
    std::optional<platform::PropertyList> qxgFileForm() const;

    // ---- bitmaps ----
    // The renderer; the image's size in points is its size in pixels.
    std::shared_ptr<platform::BitmapImage> bitmap(double scale, bool alias, bool grayScale) const;
    // The same, sized (pixels ÷ scale) points when the scale is not 1, so
    // that encoders record 72·scale pixels per inch.
    std::shared_ptr<platform::BitmapImage> bitmapImageRep(double scale, bool alias, bool grayScale) const;
    // Draws the bitmap as bitmap() does and lets its pixels go without
    // converting them: for callers that keep the pixels through
    // platform::ReusedBitmapScope. False (failure() says why) when it
    // could not be drawn.
    bool drawBitmap(double scale, bool alias) const;
    // The colour bitmap sized as the drawing.
    std::shared_ptr<platform::BitmapImage> image(double scale, bool alias) const;
    // The colour bitmap, the background hidden when alpha is set, sized as
    // the drawing when the scale is not 1.
    std::shared_ptr<platform::BitmapImage> bitmapWithAlpha(double scale, bool alpha, bool alias) const;
    // One 8-bit grey sample without alpha, (whole points of the drawing)
    // pixels: the colour image at the scale put on white and shrunk (or
    // stretched) to that size.
    std::shared_ptr<platform::BitmapImage> grayscaleImage(double scale, bool alias) const;

    // ---- encoded bitmaps ----
    // transparent: the background is hidden for this rendering; otherwise
    // the view's own setting applies.
    std::optional<Bytes> jpegData(double quality, double scale, bool alias, bool grayScale) const;
    // None when there is no drawing on the screen.
    std::optional<Bytes> jpeg2000Data(double quality, double scale, bool alpha, bool alias, bool grayScale) const;
    std::optional<Bytes> pngData(double scale, bool alias, bool grayScale, bool transparent) const;
    // The file exports use LZW when opaque and no compression when transparent.
    std::optional<Bytes> tiffData(double scale, bool alias, bool grayScale, bool transparent, bool lzw) const;

    // The information dictionary {"Destination": destination}, with
    // "Bitmap Scale" for a vector destination when one is given.
    static platform::PropertyList destinationInfo(const std::string& destination,
                                                  std::optional<double> bitmapScale = std::nullopt);
    // The delegate's drawing for the destination at the drawing size and
    // scale, laid out on the first request and kept for the exporter's life;
    // none without a delegate that computes drawings. What the delegate
    // throws is reported and counts as no drawing.
    VQDrawingGroup::Ptr graphFor(const std::string& destination, double scale) const;
    // A drawing rendered untransformed on one PDF or EPS page of the size,
    // through an off-screen graphic view; a blank page without a drawing.
    static std::optional<Bytes> pageData(const VQDrawingGroup::Ptr& drawing, KRSize size, bool eps);
    // The "QXGraphicPboardType" payload: a sequential archive of
    // {"Size": size text, "Graphic": the drawing's description (left out
    // when it has none)}.
    static std::optional<Bytes> graphicPasteboardData(const VQDrawingGroup& drawing, KRSize size);
    // Writes bytes atomically; false when there are none or the write fails
    // (*error then says why, with the system's reason).
    static bool writeFile(const Path& path, const std::optional<Bytes>& bytes, std::string* error = nullptr);
    // The same for this exporter's outputs: why a write failed is kept.
    bool save(const Path& path, const std::optional<Bytes>& bytes) const;
    // As save, from n bytes at data.
    bool saveWhole(const Path& path, const void* data, size_t n) const;
    // Why the last output was not written: the system's reason (a full disk,
    // a missing folder), a bitmap over the pixel limit, memory that ran out
    // (also while the graph was laid out, when a command or the whole drawing
    // was left out: then no output is made at all); empty when nothing failed
    // or no reason is known.
    const std::string& failure() const { return failure_; }

    const KRGraphExportSource& source() const { return source_; }

private:
    // False, with the reason kept unless one is kept already: the output could not be made.
    bool notMade() const;
    // A drawing the delegate made for one destination and scale.
    struct LaidOut {
        std::string destination;  // empty: none (the drawing on the screen)
        double scale;
        VQDrawingGroup::Ptr drawing;
    };
    VQDrawingGroup::Ptr laidOut(const std::string& destination, double scale) const;
    bool isCartesian() const { return source_.delegate && source_.delegate->laysOutForEveryOutput(); }
    // The drawing on the screen: the view's graphic, or the graph's own when
    // no view shows it; hasScreenDrawing() lays nothing out.
    bool hasScreenDrawing() const;
    VQDrawingGroup::Ptr screenDrawing() const;

    std::unique_ptr<platform::GraphicsContext> drawnBitmapContext(double scale, bool alias, bool hideBackground) const;
    std::shared_ptr<platform::BitmapImage> render(double scale, bool alias, bool hideBackground) const;
    std::shared_ptr<platform::BitmapImage> bitmapOn(double scale, bool alias, bool grayScale, bool hideBackground) const;
    std::shared_ptr<platform::BitmapImage> repOn(double scale, bool alias, bool grayScale, bool hideBackground) const;
    std::optional<Bytes> page(const VQDrawingGroup::Ptr& drawing, bool eps) const {
        return pageData(drawing, source_.drawingSize, eps);
    }

    KRGraphExportSource source_;
    mutable std::vector<LaidOut> laidOut_;
    mutable std::string failure_;
    // Memory ran out while a drawing was laid out: no output is made.
    mutable bool memoryRanOut_ = false;
};
