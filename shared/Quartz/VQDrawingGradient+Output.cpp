// The gradient leaf's drawing-description entry and its SVG group.
#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

// The colour space a list of that many rows was written in.
const char* spaceForRows(long rows) {
    // A list has one row for the position, one per colour component and one for alpha, hence 3, 5
    // and 6. The empty name matches no space in setColors, which then refuses the list.
    switch (rows) {
    case 3: return "NSDeviceWhiteColorSpace";
    case 5: return "NSCalibratedRGBColorSpace";
    case 6: return "NSDeviceCMYKColorSpace";
    default: return "";
    }
}

// Whole numbers for the SVG attributes; a gradient of an empty frame gives
// no finite percentage, and a huge one none that a long holds.
long rounded(double v) { return std::isfinite(v) ? std::lround(std::clamp(v, -1e9, 1e9)) : 0; }

}  // namespace

std::optional<platform::PropertyList> VQDrawingGradient::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Color Gradient")}});
    // "Colors" is written only when the list converts to a dictionary, while createFromQXG
    // requires the key, so an entry without it cannot be read back as a gradient.
    if (auto list = VQDoubleArrayContainer::createArrayWithConstObject(colors_)) {
        platform::PropertyList raw = list->convertToRawFormat();
        if (raw.isDictionary()) d.set("Colors", std::move(raw));
    }
    d.set("Start", platform::PropertyList::string(VQDrawingPointText(start_)));
    d.set("End", platform::PropertyList::string(VQDrawingPointText(end_)));
    d.set("Frame", platform::PropertyList::string(VQDrawingRectText(frame_)));
    if (descriptionString()) d.set("Description", platform::PropertyList::string(*descriptionString()));
    return d;
}

VQDrawingBasic::Ptr VQDrawingGradient::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    if (!entry.isDictionary()) return nullptr;
    const platform::PropertyList* start = entry.get("Start");
    const platform::PropertyList* end = entry.get("End");
    const platform::PropertyList* frame = entry.get("Frame");
    const platform::PropertyList* colors = entry.get("Colors");
    if (!start || !start->isString() || !end || !end->isString() || !frame || !frame->isString() || !colors)
        return nullptr;
    auto list = VQDoubleArrayContainer::convertFromRawFormat(*colors);
    if (!list) return nullptr;
    const DoubleArray c = list->doubleArray();
    // The emptiness test has to come first, as the later ones read the size and the last column. A
    // list needs at least two stops, the last at exactly 1; checking that here turns such lists
    // away before setColors would post its message.
    if (c.IsEmpty() || c.o() != 1 || c.n() < 2 || c(0, c.n() - 1) != 1) return nullptr;
    auto s = VQDrawingPointFromText(start->asString());
    auto e = VQDrawingPointFromText(end->asString());
    auto f = VQDrawingRectFromText(frame->asString());
    if (!s || !e || !f) return nullptr;
    // The text reader accepts "inf" and "nan", so the numbers are checked before a node is built
    // from them.
    for (double v : {s->x, s->y, e->x, e->y, f->x, f->y, f->width, f->height})
        if (!std::isfinite(v)) return nullptr;
    // Every layout the writer writes is read back: the row count names the space.
    auto node = std::make_shared<VQDrawingGradient>(*s, *e, *f);
    // With the shape checked above, what can still fail here is a row count other than 3, 5 or 6.
    if (!node->setColors(c, spaceForRows(c.m()))) return nullptr;
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString())
        node->setDescriptionString(d->asString());
    return node;
}

void VQDrawingGradient::addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                       VQSVGInfo& info) const {
    std::string id = "Gradient";
    // SVG ids must be unique within a document. The names used so far live in info, which has to
    // be the same object for the leaves of one output: the first gets "Gradient", the next
    // "Gradient2", then "Gradient3".
    for (int k = 2; info.gradientNames.count(id); ++k) id = "Gradient" + std::to_string(k);
    info.gradientNames.insert(id);
    // The axis is given in percent of the painted rectangle, which is the frame itself, and 100
    // minus the value flips y. For a frame with y 50 and height 200, a start at y 100 lies at 25%
    // from below and is written as 75%. A zero width or height divides to infinity or NaN, which
    // rounded turns into 0.
    auto percent = [](double v, double origin, double size) { return rounded(100 * (v - origin) / size); };
    const long x1 = percent(start_.x, frame_.x, frame_.width), y1 = 100 - percent(start_.y, frame_.y, frame_.height);
    const long x2 = percent(end_.x, frame_.x, frame_.width), y2 = 100 - percent(end_.y, frame_.y, frame_.height);
    stream += indent + "<g>\n" + indent + "  <defs>\n";
    stream += indent + "    <linearGradient id=\"" + id + "\" x1=\"" + std::to_string(x1) + "%\" y1=\"" +
              std::to_string(y1) + "%\" x2=\"" + std::to_string(x2) + "%\" y2=\"" + std::to_string(y2) + "%\">\n";
    for (long k = 0; k < numberOfStops(); ++k) {
        // Row 0 holds the stop's position between 0 and 1, a form SVG accepts for an offset
        // without conversion.
        const double position = colors_(0, k);
        // Grey and CMYK stops are written by their RGB reading, as SVG knows only RGB.
        const std::vector<double> c = stopRGBA(k);
        // Components are scaled from 0–1 to 0–255 and rounded halves away from zero, so 0.5 gives
        // 127.5 and is written as 128.
        stream += indent + "      <stop offset=\"" + VQDrawingNumber(position) + "\" stop-color=\"rgb(" +
                  std::to_string(rounded(255 * c[0])) + "," + std::to_string(rounded(255 * c[1])) + "," +
                  std::to_string(rounded(255 * c[2])) + ")\"";
        // Alpha is the last row whatever the colour space. SVG takes a missing stop-opacity as 1,
        // so the attribute is written just for other values.
        const double alpha = colors_(colors_.m() - 1, k);
        stream += alpha != 1 ? " stop-opacity=\"" + VQDrawingNumber(alpha) + "\"/>\n" : "/>\n";
    }
    stream += indent + "    </linearGradient>\n" + indent + "  </defs>\n";
    // The rectangle refers to the gradient by the id chosen above, so both must use the same
    // string. Its y is the flipped upper edge of the frame.
    stream += indent + "  <rect fill=\"url(#" + id + ")\" stroke=\"none\" x=\"" + VQDrawingNumber(frame_.x) + "\" y=\"" +
              VQDrawingNumber(shiftYBy - (frame_.y + frame_.height)) + "\" width=\"" + VQDrawingNumber(frame_.width) +
              "\" height=\"" + VQDrawingNumber(frame_.height) + "\"/>\n";
    stream += indent + "</g>\n";
}
