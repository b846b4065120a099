/*
 * Holds a linear gradient as a matrix with one column per stop (position, colour components,
 * alpha) and paints it along a line from start to end inside a frame. setColors checks the matrix
 * against the named colour space; evaluate interpolates in that space, and the result is turned
 * into RGB with alpha afterwards for drawing. Moved and scaled forms are new nodes that take over
 * the checked colours, while the bitmap forms render a copy through the flattening helpers.
 */
#include "shared/Quartz/VQDrawingGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingFlattening.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {

// The rows a list of the space must have; 0 for a space gradients do not use.
long rowsForSpace(const std::string& name) {
    // The count covers position, components and alpha, so grey needs 3 rows, RGB 5 and CMYK 6. The
    // rest of the code tells the spaces apart by this count alone.
    if (name == "NSDeviceWhiteColorSpace") return 3;
    if (name == "NSDeviceRGBColorSpace" || name == "NSCalibratedRGBColorSpace") return 5;
    if (name == "NSDeviceCMYKColorSpace") return 6;
    return 0;
}

bool usable(const DoubleArray& colors, long rows) {
    // This line must stay ahead of the next one, which reads the last column. Only the last
    // position is checked: that the others ascend is up to the caller, and the search in evaluate
    // relies on it.
    if (rows == 0 || colors.IsEmpty() || colors.m() != rows || colors.o() != 1 || colors.n() < 2) return false;
    return colors(0, colors.n() - 1) == 1;
}

}  // namespace

VQDrawingGradient::Ptr VQDrawingGradient::createWithColors(const DoubleArray& colors, const std::string& name,
                                                           _Point2D start, _Point2D end, const VQRect& frame) {
    auto node = std::make_shared<VQDrawingGradient>(start, end, frame);
    if (!node->setColors(colors, name)) return nullptr;
    return node;
}

bool VQDrawingGradient::setColors(const DoubleArray& colors, const std::string& name) {
    spaceName_ = name;
    if (!usable(colors, rowsForSpace(name))) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    // Setting the list already held, recognised by its storage, posts a message but still
    // succeeds.
    if (colors.Pointer() == colors_.Pointer() && !colors_.IsEmpty()) VQMessageCenter::addMessage(std::nullopt);
    colors_ = colors;
    return true;
}

std::vector<double> VQDrawingGradient::evaluate(double t) const {
    const long n = numberOfStops(), m = colors_.IsEmpty() ? 0 : colors_.m();
    // With fewer than two stops there is nothing to interpolate, so zeros are returned, one per
    // row below the position; an empty list gives an empty vector.
    if (n < 2) return std::vector<double>(static_cast<size_t>(std::max(m - 1, 0L)), 0.0);
    // NaN is replaced first because std::clamp would hand it through unchanged.
    t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
    // k ends as the right-hand stop of the interval. Starting at 1 and stopping at n - 1 keeps
    // both k - 1 and k valid. With positions 0, 0.5 and 1, t = 0.75 stops at k = 2, so a = 0.5, b
    // = 1 and f = 0.5, an even mix of the last two stops.
    long k = 1;
    while (k < n - 1 && colors_(0, k) < t) ++k;
    const double a = colors_(0, k - 1), b = colors_(0, k);
    // Two stops at one position: the later one's colour (no division by zero).
    const double f = b == a ? 1 : (t - a) / (b - a);
    std::vector<double> out(static_cast<size_t>(m - 1));
    // Row 0 is the position, so row r lands in slot r - 1. The clamp also covers t ahead of the
    // first position, where f is negative and the mix could leave the range 0 to 1.
    for (long r = 1; r < m; ++r)
        out[static_cast<size_t>(r - 1)] = std::clamp((1 - f) * colors_(r, k - 1) + f * colors_(r, k), 0.0, 1.0);
    return out;
}

namespace {

// Colour components and alpha of the list's space in RGB with alpha.
std::vector<double> rgbaOf(const std::vector<double>& v) {
    // The length identifies the space: 2 is grey with alpha, 5 is CMYK with alpha and 4 is already
    // RGB with alpha. Any other length gives transparent black.
    if (v.size() == 2) return {v[0], v[0], v[0], v[1]};
    if (v.size() == 5) {
        double r, g, b, a;
        VQColor::cmyk(v[0], v[1], v[2], v[3], v[4]).getColorComponents(r, g, b, a);
        return {r, g, b, a};
    }
    if (v.size() == 4) return v;
    return {0, 0, 0, 0};
}

}  // namespace

std::vector<double> VQDrawingGradient::rgbaAt(double t) const { return rgbaOf(evaluate(t)); }

// Reads the stop's own column without interpolating or clamping. k must be a valid column, as it
// is not checked here.
std::vector<double> VQDrawingGradient::stopRGBA(long k) const {
    std::vector<double> v;
    for (long r = 1; r < colors_.m(); ++r) v.push_back(colors_(r, k));
    return rgbaOf(v);
}

VQDrawingBasic::Ptr VQDrawingGradient::copy() const {
    auto node = std::make_shared<VQDrawingGradient>(start_, end_, frame_);
    node->colors_ = colors_;
    node->spaceName_ = spaceName_;
    return node;
}

// The colours and space name are assigned directly, since they have already been accepted; going
// through setColors would repeat the check. The description is not carried over, so magnify and
// magnifyXY set it again themselves.
VQDrawingGradient::Ptr VQDrawingGradient::moved(_Point2D start, _Point2D end, const VQRect& frame) const {
    auto node = std::make_shared<VQDrawingGradient>(start, end, frame);
    node->colors_ = colors_;
    node->spaceName_ = spaceName_;
    return node;
}

bool VQDrawingGradient::hitTestForPointScale(_Point2D p, double) const {
    return VQDrawingRectContainsPoint(frame_, p);
}

std::string VQDrawingGradient::textDescription() const {
    return labelled("Between " + std::to_string(numberOfStops()) + " colors");
}

bool VQDrawingGradient::containsTransparency() const {
    const long n = numberOfStops();
    for (long k = 0; k < n; ++k)
        if (colors_(colors_.m() - 1, k) != 1) return true;
    return false;
}

std::shared_ptr<VQDrawingBitmap> VQDrawingGradient::bitmapVersion() const { return VQDrawingBitmapOf(copy(), frame_); }

// A gradient whose stops are all opaque is returned as the same node and stays a gradient;
// otherwise the result is a bitmap over white, which can be null.
VQDrawingBasic::Ptr VQDrawingGradient::nonTransparentVersion() const {
    return containsTransparency() ? VQDrawingOpaqueBitmapOf(copy(), frame_) : self();
}

VQDrawingBasic::Ptr VQDrawingGradient::magnify(double f) const {
    // A factor of 1 returns the receiver itself, so the result may be shared with the caller's
    // tree; magnifyXY has no such shortcut.
    if (f == 1) return self();
    auto node = moved({start_.x * f, start_.y * f}, {end_.x * f, end_.y * f},
                      VQRect{frame_.x * f, frame_.y * f, frame_.width * f, frame_.height * f});
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingGradient::magnifyXY(double fx, double fy) const {
    auto node = moved({start_.x * fx, start_.y * fy}, {end_.x * fx, end_.y * fy},
                      VQRect{frame_.x * fx, frame_.y * fy, frame_.width * fx, frame_.height * fy});
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingGradient::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    // Scales about p and places p at q: with s = 2, p = (10, 10) and q = (0, 0), the point (15,
    // 10) goes to (10, 0).
    auto map = [&](_Point2D a) { return _Point2D{(a.x - p.x) * s + q.x, (a.y - p.y) * s + q.y}; };
    const _Point2D origin = map({frame_.x, frame_.y});
    // Only the frame is cut to R. The start and end points keep their mapped places, so the
    // visible part shows the same colours as before the cut. No overlap leaves the zero rectangle.
    const VQRect frame = VQDrawingRectIntersection(VQRect{origin.x, origin.y, frame_.width * s, frame_.height * s}, R);
    return moved(map(start_), map(end_), frame);
}

void VQDrawingGradient::drawToCurrentContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port || numberOfStops() < 2) return;
    // The stops of the list; a CMYK list gets stops in between, because its
    // colours do not change linearly in RGB between two stops.
    std::vector<platform::GraphicsGradientStop> stops;
    auto add = [&](double t) {
        const std::vector<double> c = rgbaAt(t);
        stops.push_back({t, platform::GraphicsColor{c[0], c[1], c[2], c[3]}});
    };
    const long n = numberOfStops();
    // Eight steps put seven extra stops between two CMYK stops, for example at 0.125, 0.25 and so
    // on between 0 and 1. With one step the inner loop below adds none.
    const int between = colors_.m() == 6 ? 8 : 1;
    // A list that starts after 0 gets a stop there, so the stops passed on cover the axis from its
    // beginning.
    if (colors_(0, 0) > 0) add(0);
    for (long k = 0; k < n; ++k) {
        const double b = std::clamp(colors_(0, k), 0.0, 1.0);
        if (k > 0) {
            const double a = std::clamp(colors_(0, k - 1), 0.0, 1.0);
            for (int i = 1; i < between; ++i) add(a + (b - a) * i / between);
        }
        add(b);
    }
    // The clip confines the gradient to the frame and must be set before drawing. Saving and
    // restoring the state around it keeps the clip from affecting whatever is drawn next.
    port->saveGState();
    port->beginPath();
    port->addRect(platform::GraphicsRect{frame_.x, frame_.y, frame_.width, frame_.height});
    port->clip();
    port->drawLinearGradient({start_.x, start_.y}, {end_.x, end_.y}, stops);
    port->restoreGState();
}
