// A drawing tree as an SVG 1.1 document: the document frame and the group
// element; the leaves write their own elements.
#include <cmath>

#include "platform/GraphicsContext/ShadowBlur.h"
#include "platform/Settings/Settings.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// An empty or unset value under this key makes document() fall back to its built-in address.
constexpr const char* kWebPageSetting = "ProductWebPage";

std::string n(double v) { return VQDrawingNumber(v); }

// Writes the frame and lets the root write itself between the svg tags. The page height h goes in
// as H, against which the nodes turn their upward y into SVG's downward y.
std::string document(const VQDrawingGroup& root, double w, double h, bool compact) {
    std::string s;
    s.reserve(3000);
    s += "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n";
    std::string page = platform::Settings::string(kWebPageSetting);
    if (page.empty()) page = "https://www.ambrel.app";
    s += "<!-- Generator: Ambrel - " + xmlEscapeString(page) + "  -->";
    s += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    s += "<svg width=\"" + n(w) + "\" height=\"" + n(h) +
         "\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";
    // One info serves the whole tree: it holds the ids, filter names and clip path names given out
    // so far, so names are unique within a document and start afresh with the next one.
    VQSVGInfo info;
    info.compact = compact;
    root.addToSVGStream(s, "", h, info);
    s += "</svg>\n";
    return s;
}

// The first of base, base2, base3 ... (or base_2, ... with the separator) not in the set, added to it.
std::string unique(std::set<std::string>& used, const std::string& base, const std::string& separator) {
    std::string id = base;
    // Counting starts at 2 because the bare base stands for the first: "shadow", "shadow2",
    // "shadow3".
    for (int k = 2; used.count(id); ++k) id = base + separator + std::to_string(k);
    used.insert(id);
    return id;
}

} // namespace

std::string VQDrawingGroup::svgForm(double width, double height) const { return document(*this, width, height, false); }

std::string VQDrawingGroup::svgFormCompact(double width, double height) const {
    return document(*this, width, height, true);
}

// Turns a label into an id of ASCII letters, digits and single underscores: "Flow (L/min)" becomes
// "Flow__L_min_", then "Flow_L_min_", then "Flow_L_min". It works on bytes, so a multi-byte UTF-8
// letter gives several underscores that shrink to one. A label without ASCII letters or digits
// gives "", and the caller then writes no id.
std::string VQDrawingGroup::groupIDString(const std::string& label) {
    std::string id;
    for (char c : label) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        id += alnum ? c : '_';
    }
    // Each pass shortens the string by one and searches from the start again, so longer runs
    // shrink too: "___", "__", "_".
    for (size_t at; (at = id.find("__")) != std::string::npos;) id.replace(at, 2, "_");
    const auto first = id.find_first_not_of("_ "), last = id.find_last_not_of("_ ");
    if (first == std::string::npos) return "";
    return id.substr(first, last - first + 1);
}

// The drop shadow as a filter around the group's element: the element's
// alpha, blurred (σ = radius / 2, as the other outputs draw it) and moved
// by the offset, in the shadow colour, under the element. Offset and radius
// are in page units, whatever the scale of the enclosing groups.
void VQDrawingGroup::addShadowFilterToSVGStream(std::string& stream, const std::string& indent, double H,
                                                VQSVGInfo& info, const std::string& id) const {
    // Dividing by k cancels the scale of the enclosing groups: with k = 2 a sigma of 3 page units
    // is written as 1.5 and comes out as 3 again. A factor that is not positive counts as 1, which
    // avoids dividing by zero.
    const double k = info.pageUnitsPerUserUnit > 0 ? info.pageUnitsPerUserUnit : 1;
    const double sigma = platform::ShadowBlur::sigmaForRadius(shadowBlur_) / k;
    // The offset points up in drawing coordinates and SVG's y points down, hence the changed sign.
    const double dx = shadowOffset_.x / k, dy = -shadowOffset_.y / k;
    const VQRect r = boundingRectangle();
    // Three sigmas hold practically all of a Gaussian blur; the extra unit leaves room at the
    // edge.
    const double pad = 3 * std::max(sigma, 0.0) + 1;
    // The region must hold both the element and its moved shadow, or the renderer cuts them off.
    // For bounds {10, 20, 100, 50}, H = 200, sigma 2 and an offset written as (3, 4), pad is 7 and
    // the region is x 3, y 123, width 117, height 68.
    const double x = r.x - pad + std::min(0.0, dx), y = H - (r.y + r.height) - pad + std::min(0.0, dy);
    const double w = r.width + 2 * pad + std::fabs(dx), h = r.height + 2 * pad + std::fabs(dy);
    // Without a shadow colour the shadow is black at one third opacity. Of the components read
    // here alpha alone is used; the colour text comes from VQColorSVGString with its quotes, as in
    // the "black" literal.
    double red = 0, green = 0, blue = 0, alpha = 1.0 / 3.0;
    if (shadowColor_) shadowColor_->getColorComponents(red, green, blue, alpha);
    stream += indent + "<defs>\n";
    stream += indent + "  <filter id=\"" + id + "\" filterUnits=\"userSpaceOnUse\" x=\"" + n(x) + "\" y=\"" + n(y) +
              "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" color-interpolation-filters=\"sRGB\">\n";
    // Without a positive, finite sigma the blur step is left out and feOffset reads SourceAlpha
    // itself, since no result named "blur" exists then.
    const bool blurred = sigma > 0 && std::isfinite(sigma);
    if (blurred) stream += indent + "    <feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"" + n(sigma) + "\" result=\"blur\"/>\n";
    stream += indent + "    <feOffset in=\"" + std::string(blurred ? "blur" : "SourceAlpha") + "\" dx=\"" + n(dx) +
              "\" dy=\"" + n(dy) + "\" result=\"moved\"/>\n";
    stream += indent + "    <feFlood flood-color=" +
              (shadowColor_ ? VQColorSVGString(*shadowColor_) : std::string("\"black\"")) + " flood-opacity=\"" +
              n(alpha) + "\"/>\n";
    // With no "in" given, the input is the result just before, the flood; it is kept where the
    // moved alpha covers it.
    stream += indent + "    <feComposite in2=\"moved\" operator=\"in\" result=\"shadow\"/>\n";
    stream += indent + "    <feMerge><feMergeNode in=\"shadow\"/><feMergeNode in=\"SourceGraphic\"/></feMerge>\n";
    stream += indent + "  </filter>\n";
    stream += indent + "</defs>\n";
}

// Chooses between three forms: a shadowed group inside a filter element, a lone child written in
// place of a group that adds nothing, or the group's own element.
void VQDrawingGroup::addToSVGStream(std::string& stream, const std::string& indent, double H, VQSVGInfo& info) const {
    const bool shifts = shift_.x != 0 || shift_.y != 0;
    const bool scales = scaleX_ != 1 || scaleY_ != 1;
    // A group that draws nothing casts no shadow, so it gets no filter.
    if (useShadow_ && !children_.empty() && !(crop_ && crop_->isEmpty())) {
        // The filter goes on an element of its own, in the parent's units.
        const std::string id = unique(info.filters, "shadow", "");
        addShadowFilterToSVGStream(stream, indent, H, info, id);
        stream += indent + "<g filter=\"url(#" + id + ")\">\n";
        // SVG filters an element before it clips and fades it. With crop, opacity and transform on
        // the inner element, the filter on the outer one sees the finished group, and the shadow
        // follows the cropped shape.
        addGroupToSVGStream(stream, info.compact ? indent : indent + "  ", H, info);
        stream += indent + "</g>\n";
        return;
    }
    // A description rules out this shortcut, because the group's element carries the id made from
    // it.
    if (!crop_ && !descriptionString() && !shifts && !scales && rotation_ == 0 && alpha_ == 1 && children_.size() == 1)
        return children_.front()->addToSVGStream(stream, indent, H, info);
    addGroupToSVGStream(stream, indent, H, info);
}

void VQDrawingGroup::addGroupToSVGStream(std::string& stream, const std::string& indent, double H, VQSVGInfo& info) const {
    const bool shifts = shift_.x != 0 || shift_.y != 0;
    const bool scales = scaleX_ != 1 || scaleY_ != 1;

    // The transform; the children (and the clip path, which the element's
    // transform moves too) then write their y coordinates with innerH.
    std::string transform;
    double innerH = H;
    if (shifts && !scales && rotation_ == 0) {
        // A child at y = 10 writes innerH - 10 = -10; with H = 100 and a shift of 30 the
        // translation adds 70, giving 60, which is 100 - (10 + 30).
        transform = "translate(" + n(shift_.x) + "," + n(H - shift_.y) + ")";
        innerH = 0;
    } else if (rotation_ != 0 && !shifts && !scales) {
        // The centre is given in flipped coordinates, so the children can go on using H. The flip
        // also reverses the sense of turning, hence the minus, and SVG wants degrees.
        transform = "rotate(" + n(-rotation_ * 180 / kPi) + "," + n(rotateAround_.x) + "," + n(H - rotateAround_.y) + ")";
    } else if (shifts || scales || rotation_ != 0) {
        const double c = std::cos(rotation_), s = std::sin(rotation_);
        // Scale first, then rotation, as one matrix; (e, f) is where the inner origin lands, the
        // shift turned about the centre. Children write -y, so b and cc change sign while d keeps
        // its own. Scale 2, shift (10, 20) and H = 100 take y = 5 to 2 · (-5) + 80 = 70, which is
        // 100 - (2 · 5 + 20).
        const double a = c * scaleX_, b = s * scaleX_, cc = -s * scaleY_, d = c * scaleY_;
        const double dx = shift_.x - rotateAround_.x, dy = shift_.y - rotateAround_.y;
        const double e = rotateAround_.x + c * dx - s * dy, f = rotateAround_.y + s * dx + c * dy;
        transform = "matrix(" + n(a) + "," + n(-b) + "," + n(-cc) + "," + n(d) + "," + n(e) + "," + n(H - f) + ")";
        innerH = 0;
    }

    std::string clipID;
    if (crop_) {
        stream += indent + "<defs>\n";
        clipID = unique(info.clipPaths, "clipPath", "");
        stream += indent + "  <clipPath id=\"" + clipID + "\">\n";
        crop_->addPathToSVGStream(stream, indent + "    ", innerH);
        stream += indent + "  </clipPath>\n";
        stream += indent + "</defs>\n";
    }
    std::string id;
    if (descriptionString()) {
        if (!info.compact) {
            // "--" may not appear inside a comment.
            std::string comment = xmlEscapeString(*descriptionString());
            // Repeated because a replacement can leave another pair behind: "---" becomes "- --",
            // then "- - -".
            for (size_t at; (at = comment.find("--")) != std::string::npos;) comment.replace(at, 2, "- -");
            stream += indent + "<!-- " + comment + " -->\n";
        }
        id = groupIDString(*descriptionString());
        // Two groups labelled "Axis" get the ids "Axis" and "Axis_2".
        if (!id.empty()) id = unique(info.idsSoFar, id, "_");
    }
    stream += id.empty() ? indent + "<g" : indent + "<g id=\"" + xmlEscapeString(id) + "\"";
    if (!clipID.empty()) stream += " clip-path=\"url(#" + clipID + ")\"";
    if (!transform.empty()) stream += " transform=\"" + transform + "\"";
    if (alpha_ != 1) stream += " opacity=\"" + n(alpha_) + "\"";
    stream += ">\n";
    const std::string childIndent = info.compact ? indent : indent + "  ";
    const double outerUnits = info.pageUnitsPerUserUnit;
    // Shadows further down divide by this factor. Unequal scales count by their geometric mean, so
    // 4 and 1 give 2, and a mirroring sign is dropped. The old value is put back after the
    // children, since the siblings share the same info.
    if (scales) info.pageUnitsPerUserUnit = outerUnits * std::sqrt(std::fabs(scaleX_ * scaleY_));
    for (const auto& child : children_) child->addToSVGStream(stream, childIndent, innerH, info);
    info.pageUnitsPerUserUnit = outerUnits;
    stream += indent + "</g>\n";
}
