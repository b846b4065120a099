// The settings of the label command: their defaults, keys and menus, the
// values the drawing and the mouse share, and what a change reaches.
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"

#include <charconv>
#include <cmath>
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/VQDrawingBasic.h"

namespace {

// Turns the degrees of the rotation setting into radians in rotateBy.
constexpr double kPi = 3.141592653589793;

const KRMenuEntry kSeparator = KRMenuEntry::separator();

// Like the menus below, it is built on the first call and then kept, so the returned reference
// stays valid and the labels share one description. The numbers are the tags other code compares,
// so a title may change freely but a tag may not. Tag 10 takes the head length from the "Arrowhead
// Size" setting instead of a fixed rule.
const KRMenuDescription& arrowTypeMenu() {
    static const auto m = KRMenuOf({{"Small", 1}, {"Medium", 2}, {"Large", 3}, {"Extra Large", 4}, {"No Head", 5},
                                    kSeparator, {"Specify Size", 10}});
    return m;
}
// These tags must agree with kEndAtTip to kEndCoordinate and kTopRight to kBottomRight in the
// header. The corners run counterclockwise from the top right, 10 to 13.
const KRMenuDescription& endTypeMenu() {
    static const auto m = KRMenuOf({{"At the Point", 1}, {"Offset", 2}, {"Coordinate", 3}, kSeparator,
                                    {"Top Right Corner", 10}, {"Top Left Corner", 11}, {"Bottom Left Corner", 12},
                                    {"Bottom Right Corner", 13}});
    return m;
}
// Tag 10 has to stay equal to kNoLine.
const KRMenuDescription& lineStyleMenu() {
    static const auto m = KRMenuOf({{"Straight", 1}, {"Horizontal, Vertical", 2}, {"Vertical, Horizontal", 3},
                                    {"Curve Arriving Vertically", 4}, {"Curve Arriving Horizontally", 5},
                                    {"Horizontal Step", 6}, {"Vertical Step", 7}, {"S-Curve", 8}, kSeparator,
                                    {"No Line", 10}});
    return m;
}
// "No Head" is tag 6 here but tag 5 in the arrow type menu, so the tags of the two menus cannot be
// swapped for one another.
const KRMenuDescription& arrowStyleMenu() {
    static const auto m = KRMenuOf({{"Filled", 1}, {"Notched", 2}, {"Open", 3}, {"Circle", 4}, {"Target", 5},
                                    kSeparator, {"No Head", 6}});
    return m;
}
const KRMenuDescription& backgroundMenu() {
    static const auto m = KRMenuOf({{"Nothing", 1}, {"Background Color", 2}, {"Outline", 3}});
    return m;
}
// The tags are positions in the list, not angles: tag 7 stands for -45 degrees. rotateBy holds the
// matching table, so a new angle has to be added in both places.
const KRMenuDescription& rotationMenu() {
    static const auto m = KRMenuOf({{"0\u00B0", 1}, {"30\u00B0", 2}, {"45\u00B0", 3}, {"60\u00B0", 4}, {"90\u00B0", 5},
                                    {"-30\u00B0", 6}, {"-45\u00B0", 7}, {"-60\u00B0", 8}, {"-90\u00B0", 9}, kSeparator,
                                    {"Specified Rotation", 10}});
    return m;
}
const KRMenuDescription& alignmentMenu() {
    static const auto m = KRMenuOf({{"Automatic", 1}, {"Left or Right", 2}, {"Above or Below", 3}});
    return m;
}
// The tags jump from 1 to 3; no entry uses 2. Tag 1 must stay equal to kAtAnchor, the starting
// choice.
const KRMenuDescription& locationMenu() {
    static const auto m = KRMenuOf({{"Anchor", 1}, kSeparator, {"X on the x axis", 3}, {"X below the graph", 4},
                                    {"X above the graph", 5}, kSeparator, {"Y on the y axis", 6},
                                    {"Y at the left edge", 7}, {"Y at the right edge", 8}});
    return m;
}

// "pen" and "point" follow the style sheet; the canvas's length units are known.
template <class Input>
void allowLengths(Input& input, KRStyleSettings* style, bool pen, bool point) {
    // A null style skips both names but still leaves the input the length constants set below.
    if (style && pen) input.setParameterUsingInput("pen", style->mainLineWidth());
    if (style && point) input.setParameterUsingInput("point", style->markerSize());
    input.setParameters(KRCanvasSettings::knownLengthConstants());
}

}  // namespace

// Leaves the controllers of this class null. createForCommandLine makes them, and the accessors
// that return references must not be called before that. labelText tests for the null pointer, so
// rowTitle already works and gives "Empty".
KRLabelCommand::KRLabelCommand() = default;
KRLabelCommand::~KRLabelCommand() = default;

// Makes one controller for each setting with its starting value. It has to run before
// finishConnections, which dereferences them all. The integers given to the menu controllers are
// tags of the menus above, not positions.
void KRLabelCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    // This member is inherited, so it is set after the base class has had its turn.
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    label_ = KRTokenInputController::initWithStringUsedInside("Here", this);
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    anchor_ = std::make_shared<KRPointInputController>("0,0");
    // The next three start with the same text but measure different things: an offset from the tip
    // in points, a point in data coordinates, and a distance inward from a corner of the plot.
    offset_ = std::make_shared<KRPointInputController>("25,15");
    endPoint_ = std::make_shared<KRPointInputController>("25,15");
    endOffset_ = std::make_shared<KRPointInputController>("25,15");
    arrowType_ = std::make_shared<KRMenuInputController>(3);
    // With this tag a new label takes its text position from offset_; endPoint_ and endOffset_
    // wait until another end type is chosen.
    endType_ = std::make_shared<KRMenuInputController>(kEndOffset);
    arrowColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(0));
    arrowColor_->setInitialColorType(KRColorSelectorController::kPen);
    // "pen" here and "point" below are names, not numbers. finishConnections ties them to the
    // style sheet's inputs, so an untouched label follows the style sheet.
    arrowSize_ = std::make_shared<KRNumberInputController>("pen");
    arrowHeadSize_ = std::make_shared<KRNumberInputController>("point");
    lineStyle_ = std::make_shared<KRMenuInputController>(1);
    arrowStyle_ = std::make_shared<KRMenuInputController>(2);
    backgroundOptions_ = std::make_shared<KRMenuInputController>(1);
    backgroundColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    backgroundColor_->setInitialColorType(KRColorSelectorController::kPoint);
    outlineColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    outlineColor_->setInitialColorType(KRColorSelectorController::kPoint);
    outlineWidth_ = std::make_shared<KRNumberInputController>("pen");
    allowDragging_ = std::make_shared<KRButtonInputController>(true);
    allowSnapping_ = std::make_shared<KRButtonInputController>(true);
    rotation_ = std::make_shared<KRMenuInputController>(1);
    rotationSpecified_ = std::make_shared<KRNumberInputController>("0");
    labelAlignment_ = std::make_shared<KRMenuInputController>(1);
    arrowLocationType_ = std::make_shared<KRMenuInputController>(kAtAnchor);
    arrowX_Xpos_ = std::make_shared<KRNumberInputController>("0");
    arrowX_Ypos_ = std::make_shared<KRNumberInputController>("0");
    // A tip placed by its x position starts with a purely vertical offset to the text; its
    // counterpart for y positions, "25,0", is purely horizontal.
    arrowX_Offset_ = std::make_shared<KRPointInputController>("0,25");
    arrowY_Xpos_ = std::make_shared<KRNumberInputController>("0");
    arrowY_Ypos_ = std::make_shared<KRNumberInputController>("0");
    arrowY_Offset_ = std::make_shared<KRPointInputController>("25,0");
}

// Gives the inputs their menus and parameters, then registers them under the names by which the
// settings are known. Menus and parameters are set before the input is connected, and the base
// class finishes last, when all inputs of the label are registered.
void KRLabelCommand::finishConnections() {
    // Null when the label is in no drawing; the uses of style below test for that.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    connectWithName(label_, "Label");
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(fontStyle_, "Font Style");
    connectWithName(anchor_, "Anchor");
    // Offsets are lengths, so they accept "pen", "point" and the length constants. The anchor and
    // the end point are data coordinates and get none of these.
    allowLengths(*offset_, style, true, true);
    connectWithName(offset_, "Offset");
    connectWithName(endPoint_, "End Point");
    allowLengths(*endOffset_, style, true, true);
    connectWithName(endOffset_, "Corner Offset");
    arrowType_->setSharedMenuDescription(arrowTypeMenu());
    connectWithName(arrowType_, "Arrow Type");
    endType_->setSharedMenuDescription(endTypeMenu());
    connectWithName(endType_, "End Type");
    connectWithName(arrowColor_, "Arrow Color");
    // The arrow size knows "pen" alone, while the head size and the outline width below also know
    // "point".
    if (style) arrowSize_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(arrowSize_, "Arrow Size");
    if (style) arrowHeadSize_->setParameterUsingInput("pen", style->mainLineWidth());
    if (style) arrowHeadSize_->setParameterUsingInput("point", style->markerSize());
    connectWithName(arrowHeadSize_, "Arrowhead Size");
    lineStyle_->setSharedMenuDescription(lineStyleMenu());
    connectWithName(lineStyle_, "Line Style");
    // Works on the items of the pop-up, so it comes after the menu description has been set. The
    // same holds for the arrow styles below.
    updateLineStyleMenu(lineStyle_->popUpMenu().get());
    arrowStyle_->setSharedMenuDescription(arrowStyleMenu());
    connectWithName(arrowStyle_, "Arrow Style");
    updateArrowStyleMenu(arrowStyle_->popUpMenu().get());
    backgroundOptions_->setSharedMenuDescription(backgroundMenu());
    connectWithName(backgroundOptions_, "Background Options");
    connectWithName(backgroundColor_, "Background Color");
    connectWithName(outlineColor_, "Outline Color");
    if (style) outlineWidth_->setParameterUsingInput("pen", style->mainLineWidth());
    if (style) outlineWidth_->setParameterUsingInput("point", style->markerSize());
    connectWithName(outlineWidth_, "Outline Width");
    connectWithName(allowDragging_, "Allow dragging");
    connectWithName(allowSnapping_, "Allow snapping");
    rotation_->setSharedMenuDescription(rotationMenu());
    connectWithName(rotation_, "Rotation");
    connectWithName(rotationSpecified_, "Specified Rotation");
    labelAlignment_->setSharedMenuDescription(alignmentMenu());
    connectWithName(labelAlignment_, "Label Alignment");
    arrowLocationType_->setSharedMenuDescription(locationMenu());
    connectWithName(arrowLocationType_, "Arrow Location");
    connectWithName(arrowX_Xpos_, "Arrow X - X pos");
    // For a tip placed by its x position, the y setting is a length and accepts length constants,
    // while the x setting is a data value and does not. The pair for y positions below is the
    // mirror image.
    allowLengths(*arrowX_Ypos_, style, false, false);
    connectWithName(arrowX_Ypos_, "Arrow X - Y pos");
    allowLengths(*arrowX_Offset_, style, false, false);
    connectWithName(arrowX_Offset_, "Arrow X - Offset");
    allowLengths(*arrowY_Xpos_, style, false, false);
    connectWithName(arrowY_Xpos_, "Arrow Y - X pos");
    connectWithName(arrowY_Ypos_, "Arrow Y - Y pos");
    allowLengths(*arrowY_Offset_, style, false, false);
    connectWithName(arrowY_Offset_, "Arrow Y - Offset");
    KRDrawingCommand::finishConnections();
}

void KRLabelCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Returning before the base class call is what stops the change here. The null test matters
    // because both controllers are null before createForCommandLine, and a null supplier would
    // then match them and be swallowed.
    if (supplier && (supplier == allowDragging_.get() || supplier == allowSnapping_.get())) return;
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// ---- simple answers ----

std::string KRLabelCommand::labelText() const { return label_ ? label_->stringValue() : std::string(); }

std::string KRLabelCommand::rowTitle() const {
    const std::string text = labelText();
    return text.empty() ? std::string("Empty") : text;
}

// Always holds a value, which is an empty string for an empty label; the "Empty" of rowTitle is
// not used here.
std::optional<std::string> KRLabelCommand::stringForSpotLight() const { return labelText(); }

void KRLabelCommand::selectText() { label_->selectText(); }

// Writes the clicked position into the anchor as coordinate text, with undo, then updates and
// selects the text so that typing can replace it.
bool KRLabelCommand::placeAtMenuPoint(_Point2D pixel, const VQ1DAdezDrawingInfo& info, int64_t xAxis, int64_t yAxis) {
    anchor().setPointStringRecordUndo(stringFromPixelPoint(pixel, info), false);
    // Zero for both axes means no move. One nonzero value is enough to pass both on, so 0 and 2
    // moves the label with exactly those two. The pixel has already been converted with the given
    // info by then.
    if (xAxis != 0 || yAxis != 0) moveToXAxisYAxis(xAxis, yAxis);
    updateIfNeeded();
    selectText();
    return true;
}

void KRLabelCommand::setLineWidthTo(double width) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, width);
    // to_chars writes no terminating null, so the string is cut at end. If the conversion fails,
    // the setting keeps its text.
    if (ec == std::errc()) setLineWidthToText(std::string(buffer, end));
}

// Replaces the whole text. A setting of "pen" that receives "1.5" becomes a fixed width and no
// longer follows the style sheet.
void KRLabelCommand::setLineWidthToText(const std::string& width) { arrowSize_->setNumberStringRecordUndo(width, true); }

void KRLabelCommand::changeFontName(const std::string& family) { fontStyle_->changeFontName(family); }

// ---- shared values ----

double KRLabelCommand::lineWidth() const {
    // No number gives 2, while infinity or NaN gives 1. Zero and negative numbers pass through
    // unchanged, so callers must be ready for them.
    const std::optional<double> w = arrowSize_->number();
    if (!w) return 2;
    return std::isfinite(*w) ? *w : 1;
}

double KRLabelCommand::arrowHeadSizeValue() const {
    // Here a missing and a non-finite number share the fallback 2; zero and negative numbers again
    // pass through.
    const std::optional<double> h = arrowHeadSize_->number();
    return h && std::isfinite(*h) ? *h : 2;
}

// Maps the menu tag to degrees and converts once at the end: tag 3 gives 45, and 45 * kPi / 180 is
// about 0.785.
double KRLabelCommand::rotateBy() const {
    double degrees = 0;
    switch (rotation_->whichTagSelected()) {
        case 2: degrees = 30; break;
        case 3: degrees = 45; break;
        case 4: degrees = 60; break;
        case 5: degrees = 90; break;
        case 6: degrees = -30; break;
        case 7: degrees = -45; break;
        case 8: degrees = -60; break;
        case 9: degrees = -90; break;
        case 10: {
            // An unreadable or non-finite angle counts as 0, which keeps NaN out of the drawing
            // and the hit tests. The angle is not reduced to one turn: 450 degrees gives about
            // 7.854 radians.
            const std::optional<double> v = rotationSpecified_->number();
            degrees = v && std::isfinite(*v) ? *v : 0;
            break;
        }
        // Tag 1 ends up here, as does a tag the menu lacks; both leave the text unturned.
        default: break;
    }
    return degrees * kPi / 180;
}
