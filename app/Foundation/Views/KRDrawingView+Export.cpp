// The writers of the graph view, as its clients name them; the exporter
// does the work.
#include "app/Foundation/Views/KRDrawingView.h"

using Bytes = KRDrawingView::Bytes;
using Path = KRDrawingView::Path;

// The exporter is built anew for each call from the view's size, scale, background flag, graphic
// and delegate, so a setting changed between two calls counts in the second. Nothing is kept here
// from one export to the next.
std::shared_ptr<platform::BitmapImage> KRDrawingView::bitmapWithScaleAliasGrayScale(double s, bool alias, bool grey) const {
    return exporter().bitmap(s, alias, grey);
}
// The short forms without a grey flag pass false, so their result is in colour.
std::shared_ptr<platform::BitmapImage> KRDrawingView::bitmapWithScaleAlias(double s, bool alias) const {
    return exporter().bitmap(s, alias, false);
}
// This asks for bitmapImageRep where the method above asks for bitmap. The arguments are the same,
// so only the exporter's entry point tells the two apart.
std::shared_ptr<platform::BitmapImage> KRDrawingView::bitmapImageRepWithScaleAliasGrayScale(double s, bool alias,
                                                                                  bool grey) const {
    return exporter().bitmapImageRep(s, alias, grey);
}
std::shared_ptr<platform::BitmapImage> KRDrawingView::bitmapImageRepWithScaleAlias(double s, bool alias) const {
    return exporter().bitmapImageRep(s, alias, false);
}
// No grey flag can be given on this path; a grey picture comes from grayscaleImageAlias or from a
// method with a grey argument.
std::shared_ptr<platform::BitmapImage> KRDrawingView::imageWithScaleAlias(double s, bool alias) const {
    return exporter().image(s, alias);
}
// Here alpha stands before alias, while in the methods above alias follows the scale directly.
// Both are bool, so a call with the two exchanged still compiles.
std::shared_ptr<platform::BitmapImage> KRDrawingView::bitmapWithScaleAlphaAlias(double s, bool alpha, bool alias) const {
    return exporter().bitmapWithAlpha(s, alpha, alias);
}
std::shared_ptr<platform::BitmapImage> KRDrawingView::grayscaleImageAlias(double s, bool alias) const {
    return exporter().grayscaleImage(s, alias);
}

// ---- JPEG ----
std::optional<Bytes> KRDrawingView::dataForJPGQualityScaleAliasGrayScale(double q, double s, bool alias,
                                                                         bool grey) const {
    // Quality comes first and scale second, both as double, so the compiler does not notice an
    // exchange: (0.8, 2) means quality 0.8 at scale 2.
    return exporter().jpegData(q, s, alias, grey);
}
std::optional<Bytes> KRDrawingView::dataForJPGQualityScaleAlias(double q, double s, bool alias) const {
    return exporter().jpegData(q, s, alias, false);
}
bool KRDrawingView::saveJPGIntoQualityScaleAliasGrayScale(const Path& path, double q, double s, bool alias,
                                                          bool grey) const {
    // The data is encoded completely before writeFile is entered. An empty optional is passed on
    // as it is, so the answer for a failed encoding is also writeFile's.
    return KRGraphExporter::writeFile(path, dataForJPGQualityScaleAliasGrayScale(q, s, alias, grey));
}
bool KRDrawingView::saveJPGIntoQualityScaleAlias(const Path& path, double q, double s, bool alias) const {
    return saveJPGIntoQualityScaleAliasGrayScale(path, q, s, alias, false);
}

// ---- JPEG 2000 ----
std::optional<Bytes> KRDrawingView::dataForJPG2000QualityScaleAlphaAliasGrayScale(double q, double s, bool alpha,
                                                                                  bool alias, bool grey) const {
    // Three bools follow the two numbers, in the order alpha, alias, grey; the JPEG call has no
    // alpha, so its alias stands one place earlier.
    return exporter().jpeg2000Data(q, s, alpha, alias, grey);
}
std::optional<Bytes> KRDrawingView::dataForJPG2000QualityScaleAlphaAlias(double q, double s, bool alpha,
                                                                         bool alias) const {
    return exporter().jpeg2000Data(q, s, alpha, alias, false);
}
bool KRDrawingView::saveJPG2000IntoQualityScaleAlphaAliasGrayScale(const Path& path, double q, double s, bool alpha,
                                                                   bool alias, bool grey) const {
    return KRGraphExporter::writeFile(path, dataForJPG2000QualityScaleAlphaAliasGrayScale(q, s, alpha, alias, grey));
}
bool KRDrawingView::saveJPG2000IntoQualityScaleAlphaAlias(const Path& path, double q, double s, bool alpha,
                                                          bool alias) const {
    // The file forms without grey go through the full file form, so each format has one place that
    // pairs its data with writeFile.
    return saveJPG2000IntoQualityScaleAlphaAliasGrayScale(path, q, s, alpha, alias, false);
}

// ---- PNG ----
std::optional<Bytes> KRDrawingView::dataForPNGWithAlphaScaleAliasGrayScale(double s, bool alias, bool grey) const {
    // The last flag decides about the background: false leaves it as the view has it, true (in the
    // dataForPNGScale pair) hides it.
    return exporter().pngData(s, alias, grey, false);
}
std::optional<Bytes> KRDrawingView::dataForPNGWithAlphaScaleAlias(double s, bool alias) const {
    return exporter().pngData(s, alias, false, false);
}
bool KRDrawingView::savePNGIntoScaleAliasGrayScale(const Path& path, double s, bool alias, bool grey) const {
    // For example, savePNGIntoScaleAlias(path, 2, true) arrives here with grey false and ends in
    // pngData(2, true, false, false), a file that keeps its background.
    return KRGraphExporter::writeFile(path, dataForPNGWithAlphaScaleAliasGrayScale(s, alias, grey));
}
bool KRDrawingView::savePNGIntoScaleAlias(const Path& path, double s, bool alias) const {
    return savePNGIntoScaleAliasGrayScale(path, s, alias, false);
}
std::optional<Bytes> KRDrawingView::dataForPNGScaleAliasGrayScale(double s, bool alias, bool grey) const {
    return exporter().pngData(s, alias, grey, true);
}
std::optional<Bytes> KRDrawingView::dataForPNGScaleAlias(double s, bool alias) const {
    return exporter().pngData(s, alias, false, true);
}
bool KRDrawingView::savePNGWithAlphaIntoScaleAliasGrayScale(const Path& path, double s, bool alias,
                                                            bool grey) const {
    // The crosswise pairing is needed: the data method without "WithAlpha" is the one that passes
    // true to pngData. Pairing file and data methods by their names would exchange the transparent
    // and the opaque files.
    return KRGraphExporter::writeFile(path, dataForPNGScaleAliasGrayScale(s, alias, grey));
}
bool KRDrawingView::savePNGWithAlphaIntoScaleAlias(const Path& path, double s, bool alias) const {
    return savePNGWithAlphaIntoScaleAliasGrayScale(path, s, alias, false);
}

// ---- TIFF ----
std::optional<Bytes> KRDrawingView::dataForTIFFOpaqueScaleAliasGrayScale(double s, bool alias, bool grey) const {
    // The last two flags are transparency and LZW compression. The TIFF methods set exactly one of
    // them: here LZW, in the alpha methods transparency.
    return exporter().tiffData(s, alias, grey, false, true);
}
std::optional<Bytes> KRDrawingView::dataForTIFFOpaqueScaleAlias(double s, bool alias) const {
    return exporter().tiffData(s, alias, false, false, true);
}
bool KRDrawingView::saveTIFFOpaqueIntoScaleAliasGrayScale(const Path& path, double s, bool alias, bool grey) const {
    // Unlike the PNG methods, file and data methods of the same name belong together here.
    return KRGraphExporter::writeFile(path, dataForTIFFOpaqueScaleAliasGrayScale(s, alias, grey));
}
bool KRDrawingView::saveTIFFOpaqueIntoScaleAlias(const Path& path, double s, bool alias) const {
    return saveTIFFOpaqueIntoScaleAliasGrayScale(path, s, alias, false);
}
std::optional<Bytes> KRDrawingView::dataForTIFFAlphaScaleAliasGrayScale(double s, bool alias, bool grey) const {
    // Transparent data goes out uncompressed, so both flags change against the opaque form;
    // changing only one would give a combination that no method here offers.
    return exporter().tiffData(s, alias, grey, true, false);
}
std::optional<Bytes> KRDrawingView::dataForTIFFAlphaScaleAlias(double s, bool alias) const {
    return exporter().tiffData(s, alias, false, true, false);
}
bool KRDrawingView::saveTIFFAlphaIntoScaleAliasGrayScale(const Path& path, double s, bool alias, bool grey) const {
    return KRGraphExporter::writeFile(path, dataForTIFFAlphaScaleAliasGrayScale(s, alias, grey));
}
bool KRDrawingView::saveTIFFAlphaIntoScaleAlias(const Path& path, double s, bool alias) const {
    // With scale 2 and alias true this ends in tiffData(2, true, false, true, false).
    return saveTIFFAlphaIntoScaleAliasGrayScale(path, s, alias, false);
}
