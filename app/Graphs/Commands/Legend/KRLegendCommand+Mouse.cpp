// Moving and widening the legend's frame with the mouse, and the ranges and
// snapping of its sliders.
#include <algorithm>
#include <cmath>
#include <charconv>

#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

using Layout = KRLegendFrameLayout::Size;

namespace {

using PL = platform::PropertyList;

// The shortest text that reads back as the number, whatever the user's locale.
std::string format(double v) {
    // The shortest form of a double needs far fewer than 64 characters.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string formatPoint(double x, double y) { return format(x) + "," + format(y); }

// An entry that is missing or is not a number reads as 0.
double number(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isNumber() ? v->asReal() : 0;
}

// Within 5 points of the frame's side at x, along its height.
bool nearSide(const VQRect& f, _Point2D p, double x) {
    // The limit is exclusive: for a side at 100, a press at 96 counts and one at 95 does not.
    return std::fabs(p.x - x) < 5 && f.y <= p.y && p.y <= f.y + f.height;
}

bool insideFrame(const VQRect& f, _Point2D p) {
    // The left and lower sides belong to the frame, the right and upper ones do not.
    return f.x <= p.x && p.x < f.x + f.width && f.y <= p.y && p.y < f.y + f.height;
}

}  // namespace

// Computes the frame anew from the current settings and the information of the last drawing, so it
// follows an offset or width changed since then. There is no frame before the first drawing.
std::optional<VQRect> KRLegendCommand::frameForLastInfo() const {
    const InfoPtr& info = lastInfo();
    if (!info) return std::nullopt;
    const Layout frame = frameWithin(*info, sizeOfFrame(info->prepareForScale() > 0 ? info->prepareForScale() : 1));
    if (frame.width == 0) return std::nullopt;
    const std::optional<_Point2D> origin = frameOrigin(*info, frame);
    if (!origin) return std::nullopt;
    return VQRect{origin->x, origin->y, frame.width, frame.height};
}

// Decides whether a press starts a drag and, if so, fills the record that mouseMovedFirstEvent
// reads and updates. When it returns false the record is left untouched.
bool KRLegendCommand::respondToMouseDownAt(_Point2D p, PL& d) {
    const std::shared_ptr<VQContainerPoint2D> offset = offset_->point();
    if (!offset || !std::isfinite(offset->point2d().x) || !std::isfinite(offset->point2d().y)) return false;
    const std::optional<VQRect> frame = frameForLastInfo();
    if (!frame) return false;
    const double x = frame->x, fw = frame->width, fh = frame->height;
    const bool widthShown = width_->hasConnectedUI() && offset_->hasConnectedUI();
    std::string place;
    // Both sides are tested and the later match wins. In a frame from 100 to 108, a press at 104
    // is near both and becomes "Right".
    for (const auto& [side, at] : {std::pair<const char*, double>{"Left", x}, {"Right", x + fw}}) {
        if (!nearSide(*frame, p, at)) continue;
        // A side that may not be dragged is passed over, so a press on it inside the frame can
        // still move the legend as "Middle". A general ban just below ends the press at once.
        if (!widthShown && !interactiveChangeAllowed(side)) continue;
        if (!interactiveChangeAllowed()) return false;
        place = side;
    }
    if (place.empty()) {
        if (!insideFrame(*frame, p)) return false;
        const bool positionShown = position_->hasConnectedUI() && offset_->hasConnectedUI();
        if (!positionShown && !interactiveChangeAllowed("Position")) return false;
        place = "Middle";
        if (!interactiveChangeAllowed()) return false;
    }
    if (!d.isDictionary()) d = PL::dictionary();
    d.set("Place", PL::string(place));
    d.set("X", PL::real(p.x));
    d.set("Y", PL::real(p.y));
    // A given width before rounding, from which a drag widens the columns;
    // a legend sized to its entries starts from the frame as drawn.
    const std::optional<double> W = width_->number();
    const double k = static_cast<double>(controllersByColumn().size());
    // The record holds the width of all columns together: two columns typed at 80 give 160, and
    // typed at 2 they give 8.
    d.set("Width", PL::real(width_->isEmpty() || !W ? fw : k * std::max(4.0, *W)));
    d.set("Height", PL::real(fh));
    return true;
}

std::optional<platform::Cursor> KRLegendCommand::cursorForPressAt(_Point2D p, double) const {
    const std::shared_ptr<VQContainerPoint2D> offset = offset_->point();
    if (!offset || !std::isfinite(offset->point2d().x) || !std::isfinite(offset->point2d().y)) return std::nullopt;
    const std::optional<VQRect> frame = frameForLastInfo();
    if (!frame) return std::nullopt;
    // The sides are tested before the inside, in the same order as for a press, because the strips
    // along them reach 5 points into the frame.
    if (nearSide(*frame, p, frame->x) || nearSide(*frame, p, frame->x + frame->width))
        return platform::Cursor::ResizeLeftRight;
    if (insideFrame(*frame, p)) return platform::Cursor::OpenHand;
    return std::nullopt;
}

// Each event applies the distance moved since the one before, as X and Y are replaced at the end.
void KRLegendCommand::mouseMovedFirstEvent(_Point2D p, bool firstEvent, PL& d) {
    const double dx = p.x - number(d, "X"), dy = p.y - number(d, "Y");
    double Wd = number(d, "Width");
    const InfoPtr& info = lastInfo();
    const double s = info && info->prepareForScale() > 0 ? info->prepareForScale() : 1;
    auto px = [s](double v) { return KRLegendFrameLayout::onPixels(v, s); };
    switch (graphPosition_->whichTagSelected()) {
        case 1: {
            const std::shared_ptr<VQContainerPoint2D> offset = offset_->point();
            if (!offset) return;
            const _Point2D o = offset->point2d();
            const int32_t corner = position_->whichTagSelected();
            // Tags 1 and 4 are the right corners, 1 and 2 the top ones. There the offset grows
            // toward the plot's inside, against the axis, so the sign of the movement turns. At
            // tag 1, an offset of 10,10 dragged 3 right and 2 up becomes 7,8.
            const bool right = corner == 1 || corner == 4, top = corner == 1 || corner == 2;
            const PL* placeEntry = d.get("Place");
            const std::string place = placeEntry && placeEntry->isString() ? placeEntry->asString() : "";
            if (place == "Middle") {
                if (corner < 1 || corner > 4) VQMessageCenter::addMessage("Unexpected case");
                const double ox = right ? o.x - dx : o.x + dx, oy = top ? o.y - dy : o.y + dy;
                offset_->setPointStringRecordUndo(formatPoint(px(ox), px(oy)), firstEvent);
            } else if (place == "Left" || place == "Right") {
                const int64_t k = std::max<int64_t>(1, static_cast<int64_t>(controllersByColumn().size()));
                // Moving the left side to the left gives a negative dx and so a wider legend.
                Wd = place == "Left" ? Wd - dx : Wd + dx;
                // The setting is per column: a total of 160 in two columns, dragged 10 wider,
                // gives 85 each.
                width_->setNumberStringRecordUndo(format(px(std::max(4.0, Wd / static_cast<double>(k)))), firstEvent);
                // Dragging the anchored side moves the frame so that the other side stays.
                if ((right && place == "Right") || (!right && place == "Left"))
                    offset_->setPointStringRecordUndo(formatPoint(px(right ? o.x - dx : o.x + dx), px(o.y)), firstEvent);
                // The total is kept without rounding or the minimum of 4, so rounding does not add
                // up over many events, and a side dragged past the minimum stays there until the
                // pointer comes back.
                d.set("Width", PL::real(Wd));
            }
            break;
        }
        case 2:
        case 3: {
            // Above and below the plot, only the x offset follows the mouse, wherever the frame
            // was pressed. Tag 3 is aligned at the right, so a drag of 4 to the right turns 10
            // into 6.
            const double hx = finiteOr0(horizontalXOffset_->number());
            const double moved = horizontalPosition_->whichTagSelected() == 3 ? hx - std::round(dx) : hx + std::round(dx);
            horizontalXOffset_->setNumberStringRecordUndo(format(std::round(moved)), firstEvent);
            break;
        }
        case 4: {
            const double vy = finiteOr0(verticalYOffset_->number());
            const int32_t tag = verticalPosition_->whichTagSelected();
            // The signs are those of frameOrigin: the top position counts downward, the others
            // upward. Another tag leaves the offset as it is.
            const double moved = tag == 1 ? vy - std::round(dy) : (tag == 2 || tag == 3 || tag == 5) ? vy + std::round(dy) : vy;
            verticalYOffset_->setNumberStringRecordUndo(format(std::round(moved)), firstEvent);
            break;
        }
        default: break;
    }
    // Must come after dx and dy have been used, since the next event measures from here.
    d.set("X", PL::real(p.x));
    d.set("Y", PL::real(p.y));
    if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
}

// ---- sliders ----

bool KRLegendCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRDrawingCommand::answers(question);
}

VQBoundingRange KRLegendCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == horizontalYOffset_.get() || &input == verticalXOffset_.get()) {
        const double v = finiteOr0(input.number());
        // The range grows with the value, up to 200 either way: 0 gives -10 to 20, 50 gives -10 to
        // 120, and -60 gives -130 to 20.
        return VQBoundingRangeCreate(std::max(-200.0, std::min(2 * v - 10, -10.0)),
                                     std::min(200.0, std::max(20.0, 2 * v + 20)));
    }
    if (&input == lineSpacingPixels_.get()) return VQBoundingRangeCreate(10, 40);
    auto centred = [](int32_t tag) { return tag == 2 || tag == 5; };
    // A centred legend can move both ways from its place, while one aligned to a side only moves
    // inward from it.
    if (&input == verticalYOffset_.get())
        return centred(verticalPosition_->whichTagSelected()) ? VQBoundingRangeCreate(-100, 100)
                                                               : VQBoundingRangeCreate(0, 100);
    if (&input == horizontalXOffset_.get())
        return centred(horizontalPosition_->whichTagSelected()) ? VQBoundingRangeCreate(-100, 100)
                                                                 : VQBoundingRangeCreate(0, 100);
    // Any other input gets the range of a column's width. It shrinks as columns are added, for
    // example to 133 at the top for three, and counting at least one column avoids a division by
    // zero.
    const int64_t k = std::max<int64_t>(1, static_cast<int64_t>(controllersByColumn().size()));
    return VQBoundingRangeCreate(40, static_cast<double>(400 / k));
}

double KRLegendCommand::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                            double proposed) {
    // Values close to zero snap to it: 2.9 gives 0, 3 stays 3 and -3.4 gives -3.
    return std::fabs(proposed) < 3 ? 0 : std::round(proposed);
}
