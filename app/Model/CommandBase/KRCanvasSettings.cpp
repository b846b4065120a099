/*
 * Creates the input controllers of a graph's canvas, connects them under their setting names, and
 * turns their values into the numbers that layout needs. createForCommandLine makes the
 * controllers and has to run before finishConnections, which uses them without null tests. The
 * layout queries then read the controllers afresh at each call: the drawing size and
 * magnification, the room and anchor of the title, and the margins. Menu tags tie the parts
 * together, since the numbers given in the menu functions at the top are the cases that the
 * queries switch on.
 */
#include "app/Model/CommandBase/KRCanvasSettings.h"

#include <algorithm>
#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

// The title follows a font of the style sheet ("Local" is its user font) or a font of its own.
KRMenuDescription titleFontMenu() {
    static const KRMenuDescription m =
        KRMenuOf({{"Main", 1}, {"X/Y Title", 2}, {"Local", 5}, KRMenuEntry::separator(), {"Specify...", 10}});
    return m;
}

// The backgrounds may hold a picture; the foreground, laid over the graph, may not.
KRMenuDescription backgroundMenu() {
    static const KRMenuDescription m = KRMenuOf({{"Nothing", KRFillStyleInputController::kNothing},
                                                 KRMenuEntry::separator(),
                                                 {"Color", KRFillStyleInputController::kSolid},
                                                 {"Gradient \u21D5", KRFillStyleInputController::kGradientUp},
                                                 {"Gradient \u21D4", KRFillStyleInputController::kGradientAcross},
                                                 {"Graphic", KRFillStyleInputController::kGraphic},
                                                 {"Noise", KRFillStyleInputController::kNoise}});
    return m;
}

// Matches backgroundMenu entry for entry except for "Graphic", so a fill kind added to one usually
// needs a decision for the other.
KRMenuDescription foregroundMenu() {
    static const KRMenuDescription m = KRMenuOf({{"Nothing", KRFillStyleInputController::kNothing},
                                                 KRMenuEntry::separator(),
                                                 {"Color", KRFillStyleInputController::kSolid},
                                                 {"Gradient \u21D5", KRFillStyleInputController::kGradientUp},
                                                 {"Gradient \u21D4", KRFillStyleInputController::kGradientAcross},
                                                 {"Noise", KRFillStyleInputController::kNoise}});
    return m;
}

// The tags are the cases of titleAnchor; tag 1 has no case there and is handled by its default.
KRMenuDescription titleAlignmentMenu() {
    static const KRMenuDescription m = KRMenuOf({{"Centered on the Graph", 1},
                                                 {"Left Edge of the Graph", 2},
                                                 {"Right Edge of the Graph", 3},
                                                 {"Centered on the Drawing", 4}});
    return m;
}

// The space above or below the title, in heights of its line; 10 below
// takes "Below Title Exactly".
KRMenuDescription titleSpaceMenu(bool exactly) {
    // Both menus share tags 1 to 3, which spaceAbovePlotTitle and spaceBelowPlotTitle turn into
    // factors of the line height. Tag 10 appears only in the lower menu because only
    // spaceBelowPlotTitle handles it.
    static const KRMenuDescription above = KRMenuOf({{"None", 1}, {"0.2 Lines", 2}, {"0.5 Lines", 3}});
    static const KRMenuDescription below =
        KRMenuOf({{"None", 1}, {"0.2 Lines", 2}, {"0.5 Lines", 3}, KRMenuEntry::separator(), {"Exactly...", 10}});
    return exactly ? below : above;
}

// Tag 1 makes overwriteSizeWith return (0, 0) without reading the typed size.
KRMenuDescription drawingSizeMethodMenu() {
    static const KRMenuDescription m = KRMenuOf({{"Size of the View", 1}, {"Specified Size", 2}});
    return m;
}

// The tags are percentages that drawingMagnification multiplies by 0.01. "Actual" has a tag far
// above the others so that it can be told apart after that step; a new percentage must stay at
// 10000 or below.
KRMenuDescription magnificationMenu() {
    static const KRMenuDescription m = KRMenuOf({{"10%", 10},
                                                 {"15%", 15},
                                                 {"25%", 25},
                                                 {"50%", 50},
                                                 {"60%", 60},
                                                 {"75%", 75},
                                                 {"100%", 100},
                                                 KRMenuEntry::separator(),
                                                 {"Actual", 100000},
                                                 KRMenuEntry::separator(),
                                                 {"150%", 150},
                                                 {"200%", 200},
                                                 {"300%", 300},
                                                 {"400%", 400},
                                                 {"600%", 600},
                                                 {"800%", 800},
                                                 {"1000%", 1000}});
    return m;
}
}  // namespace

KRCanvasSettings::KRCanvasSettings() = default;
// StoredSizesGear is still an incomplete type here. A shared_ptr member allows that because its
// deleter is fixed where the object is made; a unique_ptr with the default deleter would not
// compile.
KRCanvasSettings::~KRCanvasSettings() = default;

const std::map<std::string, double>& KRCanvasSettings::knownLengthConstants() {
    static const std::map<std::string, double> units{
        {"Inch", 72},        {"in", 72},         {"inch", 72}, {"inches", 72}, {"cm", 72 / 2.54},
        {"mm", 72 / 25.4},   {"px", 1},          {"pts", 1},   {"points", 1},
    };
    return units;
}

// Gives every controller its starting value. Most other methods dereference these pointers without
// a test, so a controller added to the class has to be created here as well.
void KRCanvasSettings::createForCommandLine() {
    const VQColor white = VQColor::rgb(1, 1, 1);
    fullBackground_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing, white);
    axisBackground_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing, white);
    foreground_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing,
                                                               VQColor::rgb(1, 1, 1, 0.36));
    titleFontStyle_ = std::make_shared<KRFontInputController>(1);
    includeBackgroundWhenExporting_ = std::make_shared<KRButtonInputController>(true);
    // This is 360 by 216 points, but it has no effect at first: the method chosen below is tag 1,
    // the size of the view.
    drawingSize_ = std::make_shared<KRPointInputController>("5in,3in");
    drawingSizeMagnification_ = std::make_shared<KRMenuInputController>(100);
    drawingSizeOption_ = std::make_shared<KRMenuInputController>(1);
    stackChoice_ = std::make_shared<KRMenuInputController>(1);
    // An empty text means no override, so modifySpace returns the graph's own margin. A "0" here
    // would force the margin to zero instead.
    for (auto* margin : {&above_, &below_, &left_, &right_}) *margin = std::make_shared<KRNumberInputController>("");
    plotTitle_ = KRTokenInputController::initWithStringUsedInside("", this);
    titleAlignment_ = std::make_shared<KRMenuInputController>(1);
    spaceAboveTitle_ = std::make_shared<KRMenuInputController>(1);
    spaceBelowTitle_ = std::make_shared<KRMenuInputController>(1);
    spaceBelowTitleExactly_ = std::make_shared<KRNumberInputController>("10");
}

// Menus and parameters are set before a controller is connected. The names are also used elsewhere
// in the class: "Drawing Size" in settingControl, "Below Title Exactly" in stepperStepsFor, and
// the three fill names as keys in fillFromPropertyListDataFile. Renaming one means changing it
// there too.
void KRCanvasSettings::finishConnections() {
    const auto& units = knownLengthConstants();
    titleFontStyle_->setDefaultTagMenuDescription(2, titleFontMenu());
    connectWithName(titleFontStyle_, "Title Font Style");
    connectWithName(plotTitle_, "Title");
    titleAlignment_->setSharedMenuDescription(titleAlignmentMenu());
    spaceAboveTitle_->setSharedMenuDescription(titleSpaceMenu(false));
    spaceBelowTitle_->setSharedMenuDescription(titleSpaceMenu(true));
    connectWithName(titleAlignment_, "Title Alignment");
    connectWithName(spaceAboveTitle_, "Above Title");
    connectWithName(spaceBelowTitle_, "Below Title");
    connectWithName(spaceBelowTitleExactly_, "Below Title Exactly");
    // The backgrounds follow the style sheet's default background (the entry
    // after its "Color 14") and are white of their own.
    for (KRFillStyleInputController* fill : {fullBackground_.get(), axisBackground_.get()}) {
        fill->setSharedMenuDescription(backgroundMenu());
        fill->setInitialFillColorType(KRColorSelectorController::kDefaultBackground);
        fill->setDefaultFillColor(VQColor::rgb(1, 1, 1));
    }
    foreground_->setSharedMenuDescription(foregroundMenu());
    foreground_->setDefaultFillColor(VQColor::grey(1, 0));
    connectWithName(fullBackground_, "Background");
    connectWithName(includeBackgroundWhenExporting_, "Export Background");
    connectWithName(axisBackground_, "Axis Background");
    connectWithName(foreground_, "FG");
    drawingSizeOption_->setSharedMenuDescription(drawingSizeMethodMenu());
    connectWithName(drawingSizeOption_, "Drawing Size Method");
    drawingSize_->setParameters(units);
    // The canvas may be outside a drawing, or the drawing may have no style settings. The names
    // "pen" and "point" are then not set, and a size formula can count only on the length units.
    if (KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr) {
        drawingSize_->setParameterUsingInput("pen", style->mainLineWidth());
        drawingSize_->setParameterUsingInput("point", style->markerSize());
    }
    connectWithName(drawingSize_, "Drawing Size");
    drawingSizeMagnification_->setSharedMenuDescription(magnificationMenu());
    connectWithName(drawingSizeMagnification_, "Drawing Magnification");
    // A copy, so that "Width" and "Height" do not get into the unit table shared by all callers of
    // knownLengthConstants.
    std::map<std::string, double> marginUnits = units;
    // The zeros only make the names known to the margin formulas; modifySpace supplies the real
    // drawing size at each evaluation under the same two names.
    marginUnits["Width"] = 0;
    marginUnits["Height"] = 0;
    const char* names[4] = {"Above", "Below", "Left", "Right"};
    // The order must match the names above, since the loop pairs them by index.
    std::shared_ptr<KRNumberInputController> margins[4] = {above_, below_, left_, right_};
    for (int i = 0; i < 4; ++i) {
        margins[i]->setParameters(marginUnits);
        connectWithName(margins[i], names[i]);
    }
    DataDrawingCommand::finishConnections();
}

void KRCanvasSettings::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    // The old gradient kind 5 is read as kind 7.
    platform::PropertyList list = stored;
    // Only a numeric "Type" equal to 5 is changed. A fill that is absent, or has another type,
    // goes through untouched.
    for (const char* key : {"Background", "Axis Background", "FG"}) {
        const platform::PropertyList* fill = stored.get(key);
        const platform::PropertyList* kind = fill ? fill->get("Type") : nullptr;
        if (kind && kind->isNumber() && kind->asReal() == 5) {
            // The stored list is const, so the fill is copied, altered and put into the copy of
            // the list; its other keys are kept.
            platform::PropertyList changed = *fill;
            changed.set("Type", platform::PropertyList::integer(7));
            list.set(key, std::move(changed));
        }
    }
    // The base class reads the amended copy, so the replacement has to be finished before this
    // call.
    DataDrawingCommand::fillFromPropertyListDataFile(list, file);
}

void KRCanvasSettings::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A canvas already in the visited set does nothing, so a ring of dependencies that leads back
    // here comes to an end.
    if (visited.contains(this)) return;
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
    entryChanged(this);
}

// ---- size and magnification ----

std::pair<double, double> KRCanvasSettings::overwriteSizeWith() {
    // The explanation is cleared here too, otherwise a complaint about a typed size would remain
    // after the user goes back to the size of the view.
    if (!drawingSizeOption_ || drawingSizeOption_->whichTagSelected() == 1) {
        setErrorExplanation(std::nullopt);
        return {0, 0};
    }
    // An empty result means the text gave no point. Whether an expression exists then decides
    // between the two explanations: one for a formula that was read but has no value, one for text
    // that could not be read.
    auto point = drawingSize_->point();
    const std::string said = "The drawing size \"" + drawingSize_->currentString() + "\" ";
    if (!point) {
        // The size of the view stands in, and the drawing is not the size it asks for.
        setErrorExplanation(said + "cannot be used: " +
                            (drawingSize_->expression() ? "it names a variable that has no value, or refers to itself"
                                                        : "it is not a formula of two numbers that can be read"));
        return {0, 0};
    }
    const double w = point->x(), h = point->y();
    // Signs are ignored, so "-200,100" is accepted as 200 by 100. Every comparison with NaN is
    // false, so a NaN side counts as unsound.
    const bool sound = std::fabs(w) >= kSmallestSide && std::fabs(h) >= kSmallestSide && std::fabs(w) <= kLargestSide &&
                       std::fabs(h) <= kLargestSide;
    // A sound size clears any earlier explanation. An unsound one is explained but still used
    // after being held to the limits: "2,200" gives the message and a drawing of 3 by 200.
    setErrorExplanation(sound ? std::nullopt
                              : std::optional<std::string>(said + "is not a size a drawing can have: each side must lie "
                                                                  "between 3 and 100000 points"));
    // NaN needs its own test because std::clamp would hand it back unchanged. An infinite side
    // becomes 100000.
    auto hold = [](double v) { return std::isnan(v) ? kSmallestSide : std::clamp(std::fabs(v), kSmallestSide, kLargestSide); };
    return {hold(w), hold(h)};
}

bool KRCanvasSettings::sizeDependsOnAnimationParameter() {
    // The typed size may well mention the animated variable, but it does not count while the
    // drawing follows its view.
    if (!drawingSizeOption_ || drawingSizeOption_->whichTagSelected() == 1) return false;
    KRDocumentLink* doc = document();
    KRVariableLink* animated = doc ? doc->animationController() : nullptr;
    if (!animated) return false;
    KRVisitedSet known(10);
    // The search starts at the drawing size and follows its suppliers, so a variable computed from
    // the animated one is found as well.
    return drawingSize_->doesObjectExistAsSupplierKnownResponsesFrom(animated, known);
}

// At 72 pixels to the inch the screen would be pixelsWide / 72 * 25.4 millimetres across; the
// result is that width over the real one. With 1440 pixels on 254 millimetres this is 508 / 254 =
// 2. The width in millimetres must not be zero, which drawingMagnification checks before calling.
double KRCanvasSettings::actualSizeMagnification(double pixelsWide, double millimetresWide) {
    return pixelsWide / 72 * 25.4 / millimetresWide;
}

double KRCanvasSettings::drawingMagnification(std::optional<std::pair<double, double>> screen) {
    const double m = drawingSizeMagnification_->whichTagSelected() * 0.01;
    // The largest percentage, 1000, gives 10, while "Actual" gives 1000, so this test separates
    // the two.
    if (m <= 100) return m;
    // Written as a negated comparison so that a NaN width is turned away along with zero and
    // negative ones.
    if (!screen || !(screen->second > 0)) return 1;
    return actualSizeMagnification(screen->first, screen->second);
}

// ---- title ----

double KRCanvasSettings::spaceAbovePlotTitle(double lineHeight) const {
    // For a line height of 20, tag 2 gives 4 and tag 3 gives 10. Tag 1 and unknown tags give no
    // space.
    switch (spaceAboveTitle_->whichTagSelected()) {
        case 2:
            return 0.2 * lineHeight;
        case 3:
            return 0.5 * lineHeight;
        default:
            return 0;
    }
}

double KRCanvasSettings::spaceBelowPlotTitle(double lineHeight) const {
    switch (spaceBelowTitle_->whichTagSelected()) {
        // The typed number is used as it stands, not scaled by the line height. It may be
        // negative, which moves the title down towards the graph; a missing or non-finite number
        // counts as 0.
        case 10: {
            auto v = spaceBelowTitleExactly_->number();
            return v && std::isfinite(*v) ? std::clamp(*v, -1000.0, 1000.0) : 0;
        }
        case 3:
            return 0.5 * lineHeight;
        case 2:
            return 0.2 * lineHeight;
        default:
            return 0;
    }
}

// Tolerates a title controller that has not been created yet; hasTitle relies on this.
std::string KRCanvasSettings::titleString() { return plotTitle_ ? plotTitle_->stringValue() : std::string(); }
bool KRCanvasSettings::hasTitle() { return !titleString().empty(); }

int64_t KRCanvasSettings::howManyLinesInTitle() {
    // Counted as the typeset text breaks it, so the room kept is that of
    // the lines drawn.
    return VQDrawingExpressionText::howManyLines(titleString());
}

// The first line needs only its cap height, and each further line a full line height. For two
// lines with font spaces 2 and 4, cap height 10, line height 16, no space above and "0.5 Lines"
// below: 2 + 0 + 10 + 16 + 8 + 4 = 40. The last two terms are also what plotTitleForGraphRegion
// adds to y, so a change to them must be made in both places.
double KRCanvasSettings::spaceForPlotTitle(double fontSpaceAbove, double capHeight, double lineHeight,
                                           double fontSpaceBelow) {
    // Without a title the chosen spacings take no room either.
    if (!hasTitle()) return 0;
    return fontSpaceAbove + spaceAbovePlotTitle(lineHeight) + capHeight +
           static_cast<double>(howManyLinesInTitle() - 1) * lineHeight + spaceBelowPlotTitle(lineHeight) +
           fontSpaceBelow;
}

double KRCanvasSettings::spaceForPlotTitle() {
    if (!hasTitle()) return 0;
    auto font = titleFontStyle_->drawingStyle();
    if (!font) return 0;
    return spaceForPlotTitle(font->spaceAbove(), font->capHeight(), font->lineHeight(), font->spaceBelow());
}

// Only "Centered on the Drawing" uses the drawing's extent. The two centred choices differ when
// the side margins do: a graph from 60 to 360 in a drawing from 0 to 400 puts the title at 210 or
// at 200.
std::pair<double, int> KRCanvasSettings::titleAnchor(double graphX, double graphWidth, double drawX,
                                                     double drawWidth) const {
    switch (titleAlignment_->whichTagSelected()) {
        case 4:
            return {drawX + drawWidth / 2, 2};
        case 3:
            return {graphX + graphWidth, 1};
        case 2:
            return {graphX, 0};
        default:
            return {graphX + graphWidth / 2, 2};
    }
}

void KRCanvasSettings::addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) {
    if (hitType != kTitleHitType) return;
    KRDocumentLink* doc = document();
    // The document can refuse interactive changes to this canvas, and the font entry is then left
    // out. Without a document it is offered.
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList())) return;
    if (KRMenuInputController* choice = titleFontStyle_ ? titleFontStyle_->fontStyle() : nullptr)
        choice->addToContextMenuWithTitle(menu, "Title font");
}

// ---- margins ----

double KRCanvasSettings::modifySpace(KRNumberInputController& input, double m, std::pair<double, double> size) {
    // An empty setting is tested apart from its value, because a typed 0 is a real override.
    if (input.isEmpty()) return m;
    // For a drawing of 400 by 300, "0.1*Width" gives a margin of 40. The size is the same pair for
    // all four margins, so a left margin may depend on the height.
    const std::map<std::string, double> values{{"Width", size.first}, {"Height", size.second}};
    auto v = input.numberOverwriteParameters(&values);
    // A formula that gives no finite number falls back to the graph's own margin, just like an
    // empty one.
    if (!v || !std::isfinite(*v)) return m;
    return std::clamp(*v, -10000.0, 10000.0);
}

double KRCanvasSettings::modifySpaceOnLeft(double m, std::pair<double, double> size) {
    return modifySpace(*left_, m, size);
}
double KRCanvasSettings::modifySpaceOnRight(double m, std::pair<double, double> size) {
    return modifySpace(*right_, m, size);
}
double KRCanvasSettings::modifySpaceAbove(double m, std::pair<double, double> size) {
    return modifySpace(*above_, m, size);
}
double KRCanvasSettings::modifySpaceBelow(double m, std::pair<double, double> size) {
    return modifySpace(*below_, m, size);
}

bool KRCanvasSettings::shouldExportBackground() const { return includeBackgroundWhenExporting_->selected(); }

// The input is recognised by identity, not by name. The limits 0 and 50 are repeated in
// stepperStepsFor and should be changed together; they bound the slider only, since a typed space
// may reach 1000 either way.
VQBoundingRange KRCanvasSettings::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == spaceBelowTitleExactly_.get()) return VQBoundingRangeCreate(0, 50);
    VQMessageCenter::addMessage(std::nullopt);
    return VQBoundingRangeCreateInvalid();
}

std::optional<DataDrawingCommand::StepperSteps> KRCanvasSettings::stepperStepsFor(const std::string& name) const {
    if (name == "Below Title Exactly") return StepperSteps{0, 50, 1};
    return std::nullopt;
}

// Sliding gives whole numbers: 12.4 becomes 12 and 12.5 becomes 13. The range is not consulted; as
// the limits 0 and 50 are whole, rounding a value between them cannot leave them.
double KRCanvasSettings::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                             double proposed) {
    return std::round(proposed);
}

// The result always holds a string: a missing title gives an empty one, not nullopt.
std::optional<std::string> KRCanvasSettings::stringForSpotLight() const {
    return plotTitle_ ? plotTitle_->stringValue() : std::string();
}
