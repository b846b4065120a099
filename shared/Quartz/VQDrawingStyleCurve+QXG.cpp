// The curve style's drawing-description entry and its SVG attributes.
#include <cmath>

#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A word's position is the cap or join number it stands for, in writing and in reading, so the
// order must match the numbers handed to the graphics port.
const char* const kCaps[] = {"Butt", "Round", "Square"};
const char* const kJoins[] = {"Miter", "Round", "Bevel"};

int indexOf(const char* const (&names)[3], const std::string& word) {
    for (int i = 0; i < 3; ++i)
        if (word == names[i]) return i;
    return -1;
}

} // namespace

// Leaves out what is not set, and a cap or join number that has no word, so that reading the entry
// back leaves them unset too. The width is written even when 0, because the reader takes 0.5 for a
// missing one.
std::optional<platform::PropertyList> VQDrawingStyleCurve::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary();
    if (color_) d.set("Color", VQColorQXGDescription(*color_));
    if (fillCurve_) d.set("Fill", platform::PropertyList::boolean(true));
    if (lineCapSet_ && lineCap_ >= 0 && lineCap_ <= 2) d.set("Line Cap", platform::PropertyList::string(kCaps[lineCap_]));
    if (lineJoinSet_ && lineJoin_ >= 0 && lineJoin_ <= 2) d.set("Line Join", platform::PropertyList::string(kJoins[lineJoin_]));
    d.set("Line Width", platform::PropertyList::real(lineWidth_));
    if (patternSet_) {
        platform::PropertyList lengths = platform::PropertyList::array();
        for (int i = 0; i < patSize_; ++i) lengths.push(platform::PropertyList::real(pattern_[static_cast<size_t>(i)]));
        d.set("Pattern", std::move(lengths));
        d.set("Pattern Offset", platform::PropertyList::real(patOffset_));
    }
    return d;
}

// Only an entry that is not a dictionary gives null. An unknown cap or join word is ignored, and
// an unusable pattern leaves the line solid.
VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::createFromQXG(const platform::PropertyList* entry) {
    if (!entry || !entry->isDictionary()) return nullptr;
    auto color = VQColorCreateFromQXG(entry->get("Color"));
    auto fill = entry->get("Fill");
    auto style = VQDrawingStyleCurve::color(color, fill && fill->isBoolean() && fill->asBool());
    if (const platform::PropertyList* cap = entry->get("Line Cap"); cap && cap->isString()) {
        int i = indexOf(kCaps, cap->asString());
        if (i >= 0) style->setLineCap(i);
    }
    if (const platform::PropertyList* join = entry->get("Line Join"); join && join->isString()) {
        int i = indexOf(kJoins, join->asString());
        if (i >= 0) style->setLineJoin(i);
    }
    const platform::PropertyList* width = entry->get("Line Width");
    style->setLineWidth(width && width->isNumber() ? width->asReal() : 0.5);
    if (const platform::PropertyList* pattern = entry->get("Pattern")) {
        if (pattern->isString()) {
            // In the text form the offset comes first: the numbers 1, 4, 2 mean offset 1 and
            // lengths 4 and 2. Two to six numbers are accepted, so at most five lengths.
            auto numbers = VQNumbersFromExpressionText(pattern->asString());
            if (numbers && numbers->size() >= 2 && numbers->size() <= 6)
                style->setDashPattern(numbers->data() + 1, static_cast<int>(numbers->size() - 1), (*numbers)[0]);
        } else if (pattern->isArray()) {
            std::vector<double> lengths;
            bool usable = true;
            // Entries past the twentieth are not read. A non-number among those read, or a missing
            // offset, drops the whole pattern.
            for (size_t i = 0; i < pattern->size() && i < static_cast<size_t>(kMaxPattern); ++i) {
                const platform::PropertyList* v = pattern->at(i);
                if (!v->isNumber()) usable = false;
                lengths.push_back(v->asReal());
            }
            const platform::PropertyList* offset = entry->get("Pattern Offset");
            if (usable && !lengths.empty() && offset && offset->isNumber())
                style->setDashPattern(lengths.data(), static_cast<int>(lengths.size()), offset->asReal());
        }
    }
    return style;
}

// The text carries its own quotes, so svgString appends it straight after the equals sign.
std::string VQDrawingStyleCurve::svgColorString() const {
    return color_ ? VQColorSVGString(*color_) : "\"black\"";
}

std::string VQDrawingStyleCurve::svgString() const {
    double alpha = color_ ? color_->alpha() : 1.0;
    std::string s;
    // A filling style ends here, since width, caps and dashes mean nothing on a path whose stroke
    // is none.
    if (fillCurve_) {
        s += "fill=" + svgColorString();
        if (alpha != 1) s += " opacity=\"" + VQDrawingNumber(alpha) + "\"";
        s += " stroke=\"none\"";
        return s;
    }
    s += "stroke=" + svgColorString();
    if (patternSet_) {
        s += " stroke-dasharray=\"";
        for (int i = 0; i < patSize_; ++i) {
            s += VQDrawingNumber(pattern_[static_cast<size_t>(i)]);
            if (i + 1 < patSize_) s += ",";
        }
        s += "\"";
        if (patOffset_ != 0) s += " stroke-dashoffset=\"" + VQDrawingNumber(patOffset_) + "\"";
    }
    if (lineCapSet_) {
        static const char* const svgCaps[] = {"butt", "round", "square"};
        // A cap number other than 1 or 2 is written as butt, which keeps the index inside the
        // table.
        s += std::string(" stroke-linecap=\"") + svgCaps[lineCap_ == 1 ? 1 : lineCap_ == 2 ? 2 : 0] + "\"";
    }
    if (alpha != 1) s += " opacity=\"" + VQDrawingNumber(alpha) + "\"";
    s += " fill=\"none\"";
    // SVG paints nothing for a stroke width of 0, so 0 is written as 1.
    s += " stroke-width=\"" + VQDrawingNumber(lineWidth_ == 0 ? 1 : lineWidth_) + "\"";
    return s;
}
