// How the floating cropping window looks: an opaque grey rounded background whose
// side on the axis line runs past the window, the white slider with the
// cropped part filled, the ticks and numbers of the whole data range beside
// it (made once per range and axis type) and two round-cornered buttons.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatterScientific.h"
#include "shared/Inputs/VQNumberFormatterThousands.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using platform::GraphicsColor;
using platform::GraphicsContext;

constexpr double kButtonWidth = 22, kButtonHeight = 18;

// An equal-parts grey: level 0 is black and 1 is white; alpha 1 hides what lies beneath.
GraphicsColor white(double level, double alpha = 1) { return {level, level, level, alpha}; }

// Replaces the context's current path with the rounded outline and paints nothing; the caller
// fills or strokes it afterwards. A path that was still being built is dropped.
void roundedRect(GraphicsContext& g, const VQRect& r, double radius) {
    platform::GraphicsPath path;
    path.addRoundedRect({r.x, r.y, r.width, r.height}, radius, radius);
    g.beginPath();
    g.addPath(path);
}

// "%g" with the Unicode minus sign, whatever the locale.
std::string label(double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    if (ec != std::errc()) return "nan";
    std::string text(buffer, end);
    // Only a leading sign is replaced. The sign of an exponent keeps its ASCII form, so -0.00001
    // gives a Unicode minus followed by "1e-05".
    if (!text.empty() && text[0] == '-') text.replace(0, 1, "\u2212");
    return text;
}

// The numbers beside the slider: exact for the ticks of a logarithmic axis
// (12 digits for decades), scientific for large values — set 2 points lower
// under an x slider — and grouped thousands otherwise.
std::shared_ptr<VQNumberFormatterBase> numberFormatter(const std::vector<double>& majors, const VQBoundingRange& R,
                                                       bool logarithmic, double& lower) {
    std::shared_ptr<VQNumberFormatterBase> f;
    if (logarithmic) {
        // The first two ticks decide: 10 and 100 have the ratio 10 and count as decades, 1 and 2
        // do not.
        if (majors.size() >= 2 && std::abs(majors[1] / majors[0] - 10) < 0.0001)
            f = VQNumberFormatter::initWithSignificantDigitsRemoveTrails(12, true);
        else
            f = VQNumberFormatter::formatterForListAfterScaleBy(majors, 1);
    } else if (std::max(std::abs(R.minR), std::abs(R.maxR)) >= 1e8) {
        // The choice rests on the ends of the data range and not on the ticks, so -2e8 to 5 is
        // scientific too. This is the one branch that writes `lower`; the caller has to start it
        // at 0.
        f = VQNumberFormatterScientific::formatterForList(majors);
        lower = 2;
    } else {
        f = VQNumberFormatterThousands::formatterForListType(majors, VQNumberFormatterThousands::kMeasured);
    }
    // With no formatter the caller falls back to label() for its numbers.
    if (f) {
        f->setFancyExponent(true);
        f->setUseUnicodeMinus(true);
        f->setZeroKeepsFixedDigits(true);
    }
    return f;
}

}  // namespace

void KRFloatingCroppingWindow::graphicChanged() {
    // Nothing is drawn here: the window only counts the request, and without a current window the
    // call does nothing.
    if (KRFloatingCroppingWindow* window = current()) ++window->redrawRequests_;
}

// ---- the buttons ----

VQRect KRFloatingCroppingWindow::buttonFrame(Button button) const {
    // The top edge is measured from the frame's height because y grows upward. In a window 50 high
    // both buttons span y 28 to 46, the first from x 6 to 28 and the second from 32 to 54, which
    // keeps them left of an x slider starting at 65.
    const double top = frame_.height - 4 - kButtonHeight;
    return {button == Button::DontCrop ? 6.0 : 6.0 + kButtonWidth + 4, top, kButtonWidth, kButtonHeight};
}

// Edges count as inside. The gap of 4 points between the buttons means that no point can belong to
// both.
std::optional<KRFloatingCroppingWindow::Button> KRFloatingCroppingWindow::buttonAt(_Point2D p) const {
    for (Button b : {Button::DontCrop, Button::Close}) {
        const VQRect r = buttonFrame(b);
        if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) return b;
    }
    return std::nullopt;
}

void KRFloatingCroppingWindow::pressButton(Button button) {
    if (closing_ || !graph_) return;
    // The crop has to be lifted before the window closes, since closing sets graph_ to null.
    if (button == Button::DontCrop) graph_->uncropAxis(x_, axis_);
    closeFloatingWindow();
}

// ---- the ticks and numbers ----

const std::shared_ptr<VQDrawingGroup>& KRFloatingCroppingWindow::axisGraphic() {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<VQDrawingGroup> none;
    if (!graph_) return none;
    const VQBoundingRange R = graph_->croppingDataRange(x_, axis_);
    // A range of zero length would make fractionOfValue divide by zero. The graphic made earlier
    // stays stored and is used again if its range comes back.
    if (!R.couldBeFound || R.minR == R.maxR) return none;
    const bool lg = graph_->croppingAxisLogarithmic(x_, axis_), rev = graph_->croppingAxisReversed(x_, axis_);
    // The slider's place is not compared, because frame_ and axisRect_ keep the values the
    // constructor gave them. If either ever becomes changeable, it has to join this test.
    if (axisGraphic_ && R.minR == rangeForAxis_.minR && R.maxR == rangeForAxis_.maxR && lg == axisLogarithmic_ &&
        rev == axisReversed_)
        return axisGraphic_;

    const VQRect s = sliderRect();
    const double start = x_ ? s.x : s.y, length = x_ ? s.width : s.height;
    auto group = VQDrawingGroup::create();
    rangeForAxis_ = R;
    axisLogarithmic_ = lg;
    axisReversed_ = rev;
    // Stored before the ticks are asked for: when the graph has none, the empty group stays cached
    // and the question is not repeated until the range or axis type changes.
    axisGraphic_ = group;
    const std::shared_ptr<VQAxis> ticks = graph_->croppingAxisTicks(x_, axis_, R, length);
    if (!ticks) return axisGraphic_;

    // Ticks on pixel centres, kept on the slider; one within half a pixel of the last is left out.
    auto place = [&](double value) {
        const double u = fractionOfValue(value, R.minR, R.maxR, lg, rev);
        // A line one point wide centred on a half covers one whole pixel instead of two halves.
        // With a slider from 65 to 265 and a range of 0 to 100, the value 50 lands on 165.5; 100
        // would land on 265.5, outside, and is clamped to 264.5.
        const double at = std::round(u * length + start - 0.5) + 0.5;
        return std::clamp(at, start + 0.5, start + length - 0.5);
    };
    std::vector<std::array<double, 4>> marks;
    // Minus infinity lets the first tick pass the distance test below.
    double last = -INFINITY;
    for (double t : ticks->majorTickMarks().value_or(VQAxis::List{})) {
        const double at = place(t);
        // Only the last kept tick is compared, so this relies on ticks that arrive in order along
        // the axis.
        if (!std::isfinite(at) || std::abs(at - last) <= 0.5) continue;
        last = at;
        if (x_) {
            // Ticks stick out 3 points from the slider's edge on the side where the numbers stand:
            // upward when flipped, downward otherwise.
            const double edge = flipped_ ? s.y + s.height : s.y, out = flipped_ ? 3 : -3;
            marks.push_back({at, edge, at, edge + out});
        } else {
            const double edge = flipped_ ? s.x + s.width : s.x, out = flipped_ ? 3 : -3;
            marks.push_back({edge, at, edge + out, at});
        }
    }

    const auto font = VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(9), VQColor::grey(1));
    // One label: the report in its place when the value is off the axis.
    auto addLabel = [&](double v, std::string text, const char* which, double lower) {
        // The fraction is tested and not the result of place(), whose clamp would turn an infinite
        // position into an end of the slider. On a logarithmic axis the value 0 has such a
        // fraction.
        if (!std::isfinite(fractionOfValue(v, R.minR, R.maxR, lg, rev))) {
            VQMessageCenter::addMessage(std::string(x_ ? "XCrop" : "YCrop") + " error (" + which + ") : " + label(v) +
                                        " in [" + label(R.minR) + ", " + label(R.maxR) + "]");
            return;
        }
        const double at = place(v);
        VQDrawingBasic::Ptr t;
        if (x_) {
            // Numbers start 5 points beyond the slider when flipped and 3 points before it
            // otherwise; `lower` moves them further away in the second case only.
            const _Point2D p{at, flipped_ ? s.y + s.height + 5 : s.y - 3 - lower};
            t = VQDrawingExpressionText::multiLineString(text, p, font, 2, 2, flipped_ ? 2 : 0);
        } else {
            const _Point2D p{flipped_ ? s.x + s.width + 5 : s.x - 3, at};
            const int align = flipped_ ? 0 : 1;
            t = VQDrawingExpressionText::multiLineString(text, p, font, align, align, 1);
        }
        if (t) group->addObject(t);
    };
    const auto& positions = ticks->labelPositions();
    const auto& texts = ticks->labelValues();
    // Dated labels win over the axis's own label positions. With neither, the ticks are drawn
    // without numbers.
    if (auto dated = graph_->croppingAxisDatedLabels(*ticks)) {
        for (const KRCroppingDatedLabel& d : *dated) addLabel(d.time, d.text, "1", 0);
    } else if (positions) {
        double lower = 0;
        std::shared_ptr<VQNumberFormatterBase> formatter;
        // A formatter is made only when the axis brings no texts of its own.
        if (!texts) formatter = numberFormatter(ticks->majorTickMarks().value_or(VQAxis::List{}), R, lg, lower);
        if (x_ && flipped_) lower = 0;
        for (size_t k = 0; k < positions->size(); ++k) {
            const double v = (*positions)[k];
            // Texts may be fewer than positions: with 3 texts and 5 positions the last two go
            // through label(), as there is no formatter in that case.
            addLabel(v, texts && k < texts->size() ? (*texts)[k] : formatter ? formatter->convertNumber(v) : label(v),
                     "2", lower);
        }
    }

    if (!marks.empty()) {
        // One column per tick, holding x and y of its start and then of its end, so that all ticks
        // become a single line collection.
        MutableDoubleArray segments(4, static_cast<long>(marks.size()), 1);
        for (size_t k = 0; k < marks.size(); ++k)
            for (long c = 0; c < 4; ++c) segments(c, static_cast<long>(k)) = marks[k][static_cast<size_t>(c)];
        if (auto lines = VQDrawingPathLineCollection::createLines(
                VQDoubleArrayContainer::createArrayWithMutableObject(segments), nullptr)) {
            lines->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(1), 1));
            group->addObject(lines);
        }
    }
    return axisGraphic_;
}

// ---- drawing ----

void KRFloatingCroppingWindow::drawIntoContentWindow(GraphicsContext& g) {
    // Paired with the restore at the end, so colours and line widths set here do not leak to the
    // caller. A return added in between would break the pair.
    g.saveGState();
    // The side on the axis line runs 20 points past the window: no rounded corners there.
    VQRect back{1, 1, frame_.width - 2, frame_.height - 2};
    if (x_) {
        // With a frame 50 high the background spans y 1 to 69, or -19 to 49 when flipped; the
        // rounded corners of the extended side fall outside the window.
        back.height += 20;
        if (flipped_) back.y -= 20;
    } else {
        back.width += 20;
        if (flipped_) back.x -= 20;
    }
    // Opaque (the grey half-black makes over a white canvas): the axis's own
    // numbers under the strip never show through among the strip's.
    roundedRect(g, back, 10);
    g.setFillColor(white(0.5));
    g.fillPath();
    // The outline is set again for the border, so nothing depends on whether filling leaves the
    // path in place.
    roundedRect(g, back, 10);
    g.setStrokeColor(white(0.1));
    g.setLineWidth(2);
    g.strokePath();

    // A closing window has no graph any more; it still draws its background and buttons.
    if (graph_) {
        const VQRect s = sliderRect();
        g.setStrokeColor(white(1));
        g.setFillColor(white(1));
        g.setLineWidth(1);
        g.beginPath();
        g.addRect({s.x, s.y, s.width, s.height});
        g.strokePath();
        const VQRect f = filledRect();
        // Without a valid crop filledRect() is empty, and the slider shows its frame alone.
        if (f.width > 0 && f.height > 0) g.fillRect({f.x, f.y, f.width, f.height});
        if (const auto& axis = axisGraphic())
            if (auto drawing = VQDrawingContext::createWithContext(&g)) {
                drawing->setFontSettings();
                axis->drawThisObject(*drawing);
            }
    }

    for (Button b : {Button::DontCrop, Button::Close}) {
        const VQRect r = buttonFrame(b);
        const VQRect inner{r.x + 1, r.y + 1, r.width - 2, r.height - 2};
        // Shared by both buttons: a half-transparent black face, then the cross, then the outline.
        // The white colour and the width of 2 set for the cross also serve the outline.
        roundedRect(g, inner, 3);
        g.setFillColor(white(0, 0.5));
        g.fillPath();
        g.setStrokeColor(white(1));
        g.setLineWidth(2);
        g.beginPath();
        g.moveTo(r.x + 4, r.y + 4);
        g.lineTo(r.x + r.width - 2, r.y + r.height - 2);
        g.moveTo(r.x + 4, r.y + r.height - 2);
        g.lineTo(r.x + r.width - 2, r.y + 4);
        g.strokePath();
        roundedRect(g, inner, 3);
        g.strokePath();
    }
    g.restoreGState();
}
