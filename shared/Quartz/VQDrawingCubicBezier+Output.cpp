// The spline leaf's SVG path element and its drawing-description entry.
#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

void VQDrawingCubicBezier::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                      const std::optional<std::string>& style) const {
    (void)coarseControlPoints();  // built here as for drawing, but SVG always gets the full curve
    auto n = [](double v) { return VQDrawingNumber(v); };
    const std::string continuation = indent + "         ";
    // Lines are broken past this length. It exceeds the continuation indent by at least 40
    // characters, so a fresh line takes at least one segment before it can break: an indent of 4
    // gives a limit of 70.
    const size_t limit = std::max<size_t>(continuation.size(), 30) + 40;
    std::string buffer = indent + "<path d=\"";
    if (!columns_.IsEmpty()) {
        const double* v = columns_.Pointer();
        const long count = columns_.n();
        // SVG's y axis points down, so y is subtracted from the drawing height h.
        auto xy = [&](long k) { return n(v[2 * k]) + " " + n(h - v[2 * k + 1]); };
        for (long hd = 0; hd < count;) {
            const long c = static_cast<long>(v[2 * hd + 1]);
            buffer += "M " + xy(hd + 1) + " ";
            if (c == 2) {
                buffer += "L " + xy(hd + 2) + " ";
            } else {
                for (long k = hd + 2; k + 2 <= hd + c; k += 3) {
                    buffer += "C " + xy(k) + " " + xy(k + 1) + " " + xy(k + 2) + " ";
                    // Breaks only when another segment of the same piece follows, so no line is
                    // started for nothing.
                    if (k + 5 <= hd + c && buffer.size() > limit) {
                        buffer += "\n";
                        stream += buffer;
                        buffer = continuation;
                    }
                }
            }
            // The subpath is closed only if the last point equals the first exactly; nearly equal
            // ends stay open.
            if (v[2 * (hd + c)] == v[2 * (hd + 1)] && v[2 * (hd + c) + 1] == v[2 * (hd + 1) + 1]) buffer += "z ";
            hd += c + 1;
        }
    }
    buffer += "\"";
    stream += buffer;
    // The style text goes on its own line inside the tag, so it has to consist of attributes.
    stream += style ? "\n" + indent + "  " + *style + "/>\n" : "/>\n";
}

std::optional<platform::PropertyList> VQDrawingCubicBezier::qxgDescription() const {
    auto container = VQDoubleArrayContainer::createArrayWithConstObject(columns_);
    if (!container) return std::nullopt;
    platform::PropertyList points = container->convertToRawFormat();
    if (!points.isDictionary()) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Cubic Bezier")}});
    d.set("Points", std::move(points));
    addCommonQXG(d);
    // Written only when set. createFromQXG leaves the flag off when the key is missing, so both
    // directions agree.
    if (fillCurve_) d.set(kFillCurveKey, platform::PropertyList::boolean(true));
    return d;
}

// Returns null for an entry of the wrong shape instead of building a partial node; the storage
// argument is not used.
VQDrawingBasic::Ptr VQDrawingCubicBezier::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    if (!entry.isDictionary()) return nullptr;
    const platform::PropertyList* raw = entry.get("Points");
    if (!raw) return nullptr;
    auto container = VQDoubleArrayContainer::convertFromRawFormat(*raw);
    if (!container) return nullptr;
    const DoubleArray columns = container->doubleArray();
    if (columns.IsEmpty() || columns.m() != 2 || columns.o() != 1) return nullptr;
    const double* v = columns.Pointer();
    const long n = columns.n();
    for (long h = 0; h < n;) {
        const double c = v[2 * h + 1];
        // Later walks jump from header to header by these counts, so each must be a whole number
        // that fits the columns left. With 5 columns a count of 4 passes and 5 fails. The negated
        // comparison also turns away NaN. A count of 1 is refused here, though validArray accepts
        // it.
        if (!(c >= 2) || c != std::round(c) || c >= static_cast<double>(n - h)) return nullptr;
        h += static_cast<long>(c) + 1;
    }
    auto node = std::make_shared<VQDrawingCubicBezier>(columns);
    node->readCommonQXG(entry);
    // An entry of another type under this key is ignored, not treated as an error.
    if (const platform::PropertyList* fill = entry.get(kFillCurveKey); fill && fill->isBoolean() && fill->asBool())
        node->shouldFillCurve();
    return node;
}
