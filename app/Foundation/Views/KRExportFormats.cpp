/*
 * Holds one table of export formats and the lookups that pick a row by tag, file ending or
 * command-line ending. Each row but the movie's carries a small writer function that passes the
 * settings it needs to the exporter. The lookups scan in table order and return pointers into the
 * static table, which stay valid while the program runs and are not the caller's to free.
 */
#include "app/Foundation/Views/KRExportFormats.h"

#include <algorithm>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/Text/AsciiCase.h"

namespace {

using Path = std::filesystem::path;
using S = KRExportSettings;
using E = KRGraphExporter;

bool pdf(const E& e, const Path& p, const S& s) { return e.savePDF(p, s.pdfTransparency); }
bool eps(const E& e, const Path& p, const S&) { return e.saveEPS(p); }
bool epsWithPreview(const E& e, const Path& p, const S&) { return e.saveEPSWithPreview(p); }
bool svg(const E& e, const Path& p, const S&) { return e.saveSVG(p); }
bool qxg(const E& e, const Path& p, const S&) { return e.saveQXG(p); }
// Bitmap writers work in two steps: the exporter encodes the data, then `save` writes it to the
// path. Opaque and transparent variants differ in a fixed flag, not in a setting.
bool png(const E& e, const Path& p, const S& s) {
    return e.save(p, e.pngData(s.scale, s.antialias, s.grey, false));
}
bool pngTransparent(const E& e, const Path& p, const S& s) {
    return e.save(p, e.pngData(s.scale, s.antialias, s.grey, true));
}
// Opaque TIFF files are LZW-compressed, transparent ones are not.
bool tiff(const E& e, const Path& p, const S& s) {
    return e.save(p, e.tiffData(s.scale, s.antialias, s.grey, false, true));
}
bool tiffTransparent(const E& e, const Path& p, const S& s) {
    return e.save(p, e.tiffData(s.scale, s.antialias, s.grey, true, false));
}
bool jpeg(const E& e, const Path& p, const S& s) {
    return e.save(p, e.jpegData(s.quality, s.scale, s.antialias, s.grey));
}
// The transparency flag comes third here, ahead of antialias and grey, unlike in the PNG and TIFF
// calls; swapped booleans would still compile.
bool jpeg2000(const E& e, const Path& p, const S& s) {
    return e.save(p, e.jpeg2000Data(s.quality, s.scale, false, s.antialias, s.grey));
}
bool jpeg2000Transparent(const E& e, const Path& p, const S& s) {
    return e.save(p, e.jpeg2000Data(s.quality, s.scale, true, s.antialias, s.grey));
}

using K = KRExportKind;

}  // namespace

// Unused slots of the array are null, hence the test before comparing. A row with no typed
// endings, such as JPEG 2000, matches nothing.
bool KRExportFormat::takenOnCommandLine(const std::string& loweredEnding) const {
    return std::any_of(std::begin(typedEndings), std::end(typedEndings),
                       [&](const char* e) { return e && loweredEnding == e; });
}

const std::vector<KRExportFormat>& KRExportFormats::all() {
    // tag, name, ending, command-line endings, kind, transparent, quality, chosen by name, writer
    static const std::vector<KRExportFormat> formats{
        {1, "PDF", "pdf", {"pdf"}, K::Vector, false, false, true, pdf},
        {2, "EPS", "eps", {"eps"}, K::Vector, false, false, true, eps},
        {3, "Drawing description", "qxg", {"qxg"}, K::Description, false, false, true, qxg},
        {4, "PNG", "png", {"png"}, K::Bitmap, false, false, false, png},
        {5, "TIFF", "tiff", {"tiff", "tif"}, K::Bitmap, false, false, false, tiff},
        {6, "TIFF with transparency", "tiff", {"tiff", "tif"}, K::Bitmap, true, false, true, tiffTransparent},
        {7, "JPEG", "jpg", {"jpg", "jpeg"}, K::Bitmap, false, true, true, jpeg},
        {8, "SVG", "svg", {"svg"}, K::Vector, false, false, true, svg},
        {9, "PNG with transparency", "png", {"png"}, K::Bitmap, true, false, true, pngTransparent},
        {10, "EPS with a TIFF preview", "eps", {}, K::Vector, false, false, false, epsWithPreview},
        {11, "JPEG 2000", "jp2", {}, K::Bitmap, false, true, true, jpeg2000},
        {12, "JPEG 2000 with transparency", "jp2", {}, K::Bitmap, true, true, false, jpeg2000Transparent},
        {0, "Movie", "mov", {"mov"}, K::Movie, false, false, false, nullptr},
    };
    return formats;
}

// Tag 0 belongs to the movie row, which has no writer, so it is turned away before the scan.
const KRExportFormat* KRExportFormats::withTag(int tag) {
    if (tag == 0) return nullptr;
    for (const auto& f : all())
        if (f.tag == tag) return &f;
    return nullptr;
}

// The fallback is dereferenced unchecked, so the table must keep a row with tag 1. Tags 0 and 99
// both give PDF.
const KRExportFormat& KRExportFormats::withTagOrPDF(int tag) {
    const KRExportFormat* f = withTag(tag);
    return f ? *f : *withTag(1);
}

// Compares the row's main ending only: "PNG" gives tag 9, the PNG row marked as chosen by name,
// but "tif" and "jpeg" give null.
const KRExportFormat* KRExportFormats::chosenByEnding(const std::string& ending) {
    const std::string lowered = platform::asciiLowercase(ending);
    for (const auto& f : all())
        if (f.chosenByName && lowered == f.ending) return &f;
    return nullptr;
}

// An exact transparency match wins, otherwise the first row with that ending. "png" with
// transparency passes over tag 4 and returns tag 9; "pdf" with transparency falls back to tag 1.
// "mov" returns the movie row, so a caller must check for a null writer.
const KRExportFormat* KRExportFormats::forCommandLine(const std::string& loweredEnding, bool transparent) {
    const KRExportFormat* first = nullptr;
    for (const auto& f : all()) {
        if (!f.takenOnCommandLine(loweredEnding)) continue;
        if (f.transparent == transparent) return &f;
        if (!first) first = &f;
    }
    return first;
}
