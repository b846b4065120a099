// Animating a slider: its value moves towards its maximum at 60 steps a
// second so that the whole range takes the duration, and each value is set
// as the shortest text that stays within a fiftieth of a step of the exact
// one, so that the slider's field does not show noise digits.
#include <charconv>
#include <cmath>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// Fewest significant digits (at least `digits`) whose text reads back within tolerance of v.
std::string shortestText(double v, int digits, double tolerance) {
    char buffer[64];
    for (int n = std::max(digits, 1);; ++n) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, n);
        if (ec != std::errc()) return std::to_string(v);
        double back = 0;
        std::from_chars(buffer, end, back);
        if (std::fabs(back - v) <= tolerance || n >= 17) return std::string(buffer, end);
    }
}

// A change the animation makes is an expected one: the dependency graph does
// not report it. A bracket already open stays open after it.
template <class Change>
void asExpectedChange(Change&& change) {
    const bool open = !KRDependencyBase::expectingChanges();
    if (open) KRDependencyBase::setShouldExpectChanges(true);
    change();
    if (open) KRDependencyBase::setShouldExpectChanges(false);
}

}  // namespace

void AmbrelDocument::makeAnimationSlider() {
    // Whole numbers off, the range 0 to 1, as every new document starts.
    ownAnimationSlider_ = KRParameterSlider::createSliderFor(this);
    ownAnimationSlider_->integerOption()->setSelectionRecordUndo(false, false);
    ownAnimationSlider_->setRangeStringRecordUndo("0,1", false);
    ownAnimationSlider_->finishConnections();
    ownAnimationSlider_->setReturnValue();
    // Its slider, value and range fields, beside the animation's controls.
    ownAnimationSlider_->containingView();
    animationSlider_ = ownAnimationSlider_.get();
    animationControls_ = std::make_unique<KRAnimationControls>(*this);
}

void AmbrelDocument::setAnimationController(KRParameterSlider* slider) {
    if (slider == animationSlider_) return;
    stopAnimation();
    animationSlider_ = slider;
}

// ---- duration ----

double AmbrelDocument::animationDurationValue() {
    const auto expression = VQExpression::createFromString(animationDurationText_);
    if (!expression) return 1;
    VQArgumentMap arguments;
    for (const std::string& name : expression->unknowns())
        if (auto value = valueForParameter(name)) arguments.emplace(name, VQExprValue(*value));
    const VQExprValue result =
        expression->hasUnknowns() ? expression->evaluateWithArguments(arguments) : expression->evaluate();
    if (!result.isNumber()) return 1;
    const double d = result.doubleValue();
    if (!std::isfinite(d) || d <= 0) return 1;
    return std::min(d, kLongestAnimation);
}

void AmbrelDocument::setAnimationDurationString(const std::optional<std::string>& text) {
    animationDurationText_ = text.value_or(std::string());
    if (animationControls_) animationControls_->refresh();
}

void AmbrelDocument::animationDurationChanged(const std::string& fieldText) {
    // A read-only document shows the stored text again (the controls refresh).
    if (isReadOnly() || fieldText == animationDurationText_) return;
    StreamScope stream(*this);
    registerDocumentUndo("setAnimationDurationText:", platform::PropertyList::string(animationDurationText_));
    animationDurationText_ = fieldText;
}

void AmbrelDocument::setAnimationDurationText(const std::string& text) {
    if (!commandLine())
        registerDocumentUndo("setAnimationDurationText:", platform::PropertyList::string(animationDurationText_));
    animationDurationText_ = text;
    if (animationControls_) animationControls_->refresh();
}

void AmbrelDocument::setAnimationRange(const std::optional<std::string>& range) {
    if (range && animationSlider_) animationSlider_->setRangeStringRecordUndo(*range, false);
}

// ---- looping ----

void AmbrelDocument::toggleAnimationLoop(bool newState) {
    if (isReadOnly()) return;  // the box goes back to the state it shows now
    if (newState == animationLoop_) return;
    StreamScope stream(*this);
    manuallyToggleAnimationLoop();
    setActionNameForUndo("Change Looping");
}

void AmbrelDocument::manuallyToggleAnimationLoop() {
    registerDocumentUndo("manuallyToggleAnimationLoop:", platform::PropertyList());
    animationLoop_ = !animationLoop_;
    if (animationControls_) animationControls_->refresh();
}

// ---- playing ----

void AmbrelDocument::togglePlayButton() {
    if (currentlyAnimating_)
        stopAnimating();
    else
        startAnimation();
}

void AmbrelDocument::startAnimation() {
    if (currentlyAnimating_ || !animationSlider_) return;
    KRParameterSlider& slider = *animationSlider_;
    if (!std::isfinite(slider.valueOfVariable()) || !slider.sliderIsValid()) return;
    const double d = animationDurationValue();
    if (!(d > 0) || !std::isfinite(d)) return;
    if (slider.valueOfVariable() == slider.maxValue()) {
        // From the end: it starts over from the minimum.
        asExpectedChange([&] { slider.setNumberRecordUndo(slider.minValue(), false); });
        if (!std::isfinite(slider.valueOfVariable())) return;
    }
    currentlyAnimating_ = true;
    if (animationControls_) animationControls_->refresh();
    animationStarted();
    platform::RunLoop& loop = platform::RunLoop::main();
    lastTimerFire_ = loop.now();
    animationTimer_ = loop.scheduleTimer(
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(kAnimationStepSeconds)),
        [this] { timerFired(); }, true);
}

void AmbrelDocument::stopAnimation() {
    if (!animationTimer_) return;
    platform::RunLoop::main().cancel(animationTimer_);
    animationTimer_ = 0;
    currentlyAnimating_ = false;
    if (animationControls_) animationControls_->refresh();
    animationStopped();
}

void AmbrelDocument::stopAnimating() {
    if (currentlyAnimating_) stopAnimation();
}

bool AmbrelDocument::timerFired() {
    platform::RunLoop& loop = platform::RunLoop::main();
    const auto now = loop.now();
    const double elapsed = std::chrono::duration<double>(now - lastTimerFire_).count();
    lastTimerFire_ = now;
    KRParameterSlider* slider = animationSlider_;
    const double d = animationDurationValue();
    if (!slider || !slider->sliderIsValid() || !(d > 0) || !std::isfinite(d)) {
        stopAnimation();
        return false;
    }
    slider->forceViewReset();
    const double minimum = slider->minValue(), maximum = slider->maxValue(), range = maximum - minimum;
    if (!(range > 0)) {
        stopAnimation();
        return false;
    }
    const double step = elapsed / d * range;
    double v = slider->rawValueOfVariable() + step;
    // Crossing zero lands on zero, not on a remainder of the steps.
    if (step > 0 && std::fabs(v) / step < 1e-5) v = 0;
    if (v > maximum) v = animationLoop_ ? minimum + std::fmod(v - minimum, range) : maximum;
    if (!std::isfinite(v)) {
        stopAnimation();
        return false;
    }
    const double frame = range / (d * 60);
    const int digits = std::max(3, int(std::ceil(-std::log10(frame / (frame + std::fabs(v))))));
    asExpectedChange([&] { slider->setValueStringRecordUndo(shortestText(v, digits, 0.02 * frame), false); });
    if (slider->rawValueOfVariable() >= maximum && !animationLoop_) stopAnimation();
    table_->performUpdateColumnExpressions();
    table_->performDataTableSync();
    updateAllOutOfDateMenus();
    updateNonGeometricCommands();
    forceViewReset();
    return true;
}

void AmbrelDocument::fireAnimationTimerIfNeeded(KRDependencyBase* caller) {
    if (currentlyAnimating_ && caller != static_cast<KRDependencyBase*>(animationSlider_)) timerFired();
}

KRVariableLink* AmbrelDocument::animationController() { return animationSlider_; }

// ---- for the movie export ----

double AmbrelDocument::animationDuration() {
    return animationSlider_ && animationSlider_->sliderIsValid() ? animationDurationValue() : 0;
}
double AmbrelDocument::animationStarts() const { return animationSlider_ ? animationSlider_->minValue() : 0; }
double AmbrelDocument::animationStops() const { return animationSlider_ ? animationSlider_->maxValue() : 0; }
double AmbrelDocument::animationStep() const {
    return animationSlider_ && animationSlider_->restrictedToInteger() ? 1 : 0;
}
void AmbrelDocument::setAnimationTime(double value) {
    if (animationSlider_) animationSlider_->setDoubleValue(value);
}
double AmbrelDocument::currentAnimationTime() const {
    if (!animationSlider_) return 0;
    const double v = animationSlider_->valueOfVariable();
    return std::isfinite(v) ? v : 0;
}
