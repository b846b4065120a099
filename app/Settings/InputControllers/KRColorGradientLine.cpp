/*
 * Shows a gradient setting as a strip with colour wells and writes drags of the middle stop back
 * to it. The setting holds the truth: refresh reads the kind, colours and location from it and
 * rebuilds the stops, the wells' visibility and the layout. In the other direction the strip's
 * action reaches moveMiddle, which sets the location's text. A line made by create is also
 * refreshed through the setting's change observer. The setting is held by reference, so it must
 * outlive the line.
 */
#include "app/Settings/InputControllers/KRColorGradientLine.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQColorAdditions.h"

namespace {

using Gradient = KRColorGradientSelectorController;

// The colour inputs of the kind's stops, left to right; none for a preset.
std::vector<KRColorSelectorController*> stopColors(Gradient& gradient, int kind) {
    if (kind == Gradient::kTwoColors) return {&gradient.firstColor(), &gradient.secondColor()};
    if (kind == Gradient::kThreeColors)
        return {&gradient.firstOfThreeColor(), &gradient.secondOfThreeColor(), &gradient.thirdOfThreeColor()};
    return {};
}

// The positions of the five wells in the setting's order.
constexpr int kFirstOfThree = 2;

// An input without a colour is drawn fully transparent.
platform::GraphicsColor shown(const std::optional<VQColor>& color) {
    return color ? VQColorGraphics(*color) : platform::GraphicsColor{0, 0, 0, 0};
}

// The stops the gradient made from its colours holds (a preset's too).
std::vector<platform::GradientStops::Stop> presetStops(int kind) {
    std::vector<platform::GradientStops::Stop> stops;
    KRColorGradient::Ptr preset = Gradient::gradientNumber(kind);
    if (!preset || !preset->gradientArray()) return stops;
    // m rows by n columns, column-major: element (i, j) at j * m + i; a preset is RGB with alpha.
    const VQDoubleArrayContainer& list = *preset->gradientArray();
    const int64_t m = list.m(), n = list.n();
    if (m != 5) return stops;
    const double* values = list.constDoublePointer();
    for (int64_t j = 0; j < n; ++j) {
        auto at = [&](int64_t row) { return values[j * m + row]; };
        // For the dark preset the second column 1, 1, 1, 1, 0 becomes a stop at 1 in white with
        // alpha 0.
        stops.push_back({at(0), {at(1), at(2), at(3), at(4)}, false});
    }
    return stops;
}

}  // namespace

KRColorGradientLine::KRColorGradientLine(KRColorGradientSelectorController& gradient,
                                         std::shared_ptr<platform::View> kind)
    : gradient_(gradient), kind_(std::move(kind)) {
    if (kind_) addSubview(kind_);
    addSubview(strip_);
    strip_->setStep(0.02);
    strip_->setTarget(this);
    strip_->setAction("stopChosen:");
    KRColorSelectorController* colors[] = {&gradient.firstColor(), &gradient.secondColor(),
                                           &gradient.firstOfThreeColor(), &gradient.secondOfThreeColor(),
                                           &gradient.thirdOfThreeColor()};
    // The order of the wells is a rule: the two-colour pair first, then the three, as refresh
    // tells them apart by index. A colour that already has a well keeps it, and the well is taken
    // out of its former parent before it joins this line.
    for (size_t i = 0; i < wells_.size(); ++i) {
        std::shared_ptr<KRColorWell> well = colors[i]->colorWell();
        if (well) {
            if (well->superview()) well->removeFromSuperview();
        } else {
            well = std::make_shared<KRColorWell>();
            colors[i]->connectColorWell(well);
        }
        wells_[i] = well;
        addSubview(well);
    }
    refresh();
}

std::shared_ptr<KRColorGradientLine> KRColorGradientLine::create(KRColorGradientSelectorController& gradient,
                                                                 std::shared_ptr<platform::View> kind) {
    auto line = std::make_shared<KRColorGradientLine>(gradient, std::move(kind));
    // The observer holds the line weakly, so it does not keep it alive and does nothing once it is
    // gone. This cannot be done in the constructor, where no shared pointer to the line exists
    // yet.
    std::weak_ptr<KRColorGradientLine> weak = line;
    gradient.setChangeObserver([weak] {
        if (auto shownLine = weak.lock()) shownLine->refresh();
    });
    return line;
}

// The strip is shared through strip() and may outlive the line, so its pointer back to the line is
// cleared.
KRColorGradientLine::~KRColorGradientLine() { strip_->setTarget(nullptr); }

std::vector<std::shared_ptr<KRColorWell>> KRColorGradientLine::shownWells() const {
    std::vector<std::shared_ptr<KRColorWell>> shownOnes;
    for (const auto& well : wells_)
        if (!well->isHidden()) shownOnes.push_back(well);
    return shownOnes;
}

void KRColorGradientLine::refresh() {
    const int kind = gradient_.gradientType().whichTagSelected();
    std::vector<platform::GradientStops::Stop> stops;
    const std::vector<KRColorSelectorController*> colors = stopColors(gradient_, kind);
    if (colors.size() == 2) {
        stops = {{0, shown(colors[0]->color()), false}, {1, shown(colors[1]->color()), false}};
    } else if (colors.size() == 3) {
        // Where the middle colour sits: none reads as 0, not a number as the middle.
        double at = gradient_.locationOfMiddleColor().number().value_or(0);
        // Tested before the clamp, which would let a NaN through.
        if (std::isnan(at)) at = 0.5;
        stops = {{0, shown(colors[0]->color()), false},
                 {std::clamp(at, 0.0, 1.0), shown(colors[1]->color()), true},
                 {1, shown(colors[2]->color()), false}};
    } else {
        stops = presetStops(kind);
    }
    // During a drag the strip keeps its own stops, since the location set by moveMiddle can lead
    // back here through the observer.
    if (!strip_->isTracking()) strip_->setStops(std::move(stops));
    for (size_t i = 0; i < wells_.size(); ++i) {
        const bool two = i < kFirstOfThree;
        wells_[i]->setHidden(two ? kind != Gradient::kTwoColors : kind != Gradient::kThreeColors);
    }
    // Comes after the wells are shown or hidden, because the layout gives room to the visible
    // ones.
    layOut();
    setNeedsDisplay();
}

double KRColorGradientLine::widthForTitles() const {
    const auto* popUp = dynamic_cast<const platform::PopUpButton*>(kind_.get());
    const double kind = popUp ? std::max(kKindWidth, popUp->widthForTitles()) : 0;
    // Room for three wells is counted whatever the kind. Titles that need 80 give 80 + 2 + 60 + 3
    // * 16 = 190.
    return kind + kGap + kRoomyStrip + 3 * (kGap + kWell);
}

void KRColorGradientLine::layOut() {
    const double h = height();
    const std::vector<std::shared_ptr<KRColorWell>> wells = shownWells();
    const double wellsWidth = wells.size() * (kWell + kGap);
    double x = 0;
    if (kind_) {
        // As wide as the kinds' titles need where the strip keeps room enough to drag a stop along.
        double kindWidth = kKindWidth;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. With a width of 200, three wells and titles that want 120, the bound is 200 -
        // 48 - 4 - 40 = 108; the strip then starts at 110 and is 40 wide.
        if (const auto* popUp = dynamic_cast<const platform::PopUpButton*>(kind_.get()))
            kindWidth = std::clamp(popUp->widthForTitles(), kKindWidth,
                                   std::max(kKindWidth, width() - wellsWidth - 2 * kGap - kNarrowStrip));
        kind_->setFrame({0, 0, kindWidth, h});
        x = kindWidth + kGap;
    }
    strip_->setFrame({x, 0, std::max(20.0, width() - x - wellsWidth - kGap), h});
    x = strip_->frame().x + strip_->width() + kGap;
    for (const auto& well : wells) {
        well->setFrame({x, 0, kWell, h});
        x += kWell + kGap;
    }
}

void KRColorGradientLine::performAction(const std::string&, platform::ActionSender&) {
    using Change = platform::GradientStops::Change;
    // A selection changes no value; it marks the next move as the first of a new drag.
    if (strip_->lastChange() == Change::Selected) {
        firstMove_ = true;
        return;
    }
    if (strip_->lastChange() == Change::Moved && strip_->selectedStop() >= 0)
        moveMiddle(strip_->stops()[static_cast<size_t>(strip_->selectedStop())].offset);
}

// The middle stop moved: the location's text, the first move of a drag one undo step.
void KRColorGradientLine::moveMiddle(double offset) {
    KRNumberInputController& location = gradient_.locationOfMiddleColor();
    const double value =
        gradient_.valueForSliderForRangeProposedValue(location, VQBoundingRange{0, 1, false, true}, offset);
    const std::string text = location.formatValue(value);
    KRDocumentLink* doc = gradient_.document();
    // The first move records the undo state inside an undo stream, and the later ones record none,
    // so one undo returns to the location before the drag. Without a document the text is still
    // set, with no bracketing calls.
    if (firstMove_) {
        firstMove_ = false;
        if (doc) doc->startingAnUndoStream();
        location.setNumberStringRecordUndo(text, true);
        if (doc) doc->endingAnUndoStream();
    } else {
        if (doc) doc->startingAChangeEvent();
        location.setNumberStringRecordUndo(text, false);
        if (doc) doc->endingAChangeEvent();
    }
}
