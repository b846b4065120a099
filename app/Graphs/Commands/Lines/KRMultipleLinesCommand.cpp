// The settings of the text command: their defaults, keys and menus, the
// stored form (older background and font-colour keys), what a change drops,
// the slider ranges, the one-line preview and the settings panel model.
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"

#include <cmath>

#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Shared/KRRowListLine.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

// The menu functions below use this when they first run. They must not be called while another
// file's globals are being set up, since this object may not be built by then.
const KRMenuEntry kSeparator = KRMenuEntry::separator();

// The number beside a title identifies the choice, not its place in the menu. createForCommandLine
// starts this setting at 2, which is "Middle"; renumbering entries would change what such defaults
// mean.
const KRMenuDescription& coordinateAlignmentMenu() {
    static const auto m = KRMenuOf({{"Left Edge", 1}, {"Middle", 2}, {"Right Edge", 3}});
    return m;
}
const KRMenuDescription& leftRightMenu() {
    static const auto m = KRMenuOf({{"Left", 1}, {"Center", 2}, {"Right", 3}, kSeparator, {"At X Value", 4},
                                    {"Center of Axis Region", 5}});
    return m;
}
const KRMenuDescription& topBottomMenu() {
    static const auto m = KRMenuOf({{"Bottom", 1}, {"Middle", 2}, {"Top", 3}, kSeparator, {"At Y Value", 4},
                                    {"Middle of Axis Region", 5}});
    return m;
}
const KRMenuDescription& boxWidthMenu() {
    static const auto m = KRMenuOf({{"Fit the Text", 1}, {"Exactly", 2}});
    return m;
}
const KRMenuDescription& lineSpacingMenu() {
    static const auto m = KRMenuOf({{"Font", 1}, {"Tight", 2}, {"Loose", 3}, {"Exactly", 4}});
    return m;
}

// A template, so that the point input and the number inputs can share it. The names "pen" and
// "point" are tied to the style's own inputs; without a style only the fixed length constants are
// offered.
template <class Input>
void lengthParameters(Input& input, KRStyleSettings* style) {
    if (style) {
        input.setParameterUsingInput("pen", style->mainLineWidth());
        input.setParameterUsingInput("point", style->markerSize());
    }
    input.setParameters(KRCanvasSettings::knownLengthConstants());
}

}  // namespace

KRMultipleLinesCommand::KRMultipleLinesCommand() = default;

KRMultipleLinesCommand::~KRMultipleLinesCommand() {
    // The button is shared and may outlive the command, which would leave it with a target that is
    // gone. The comparison spares a target that now belongs to another object.
    if (placementButton_ && placementButton_->target() == this) placementButton_->setTarget(nullptr);
}

KRMenuDescription KRMultipleLinesCommand::positionMenu() {
    // The numbers do not follow the order on screen: 22 and 23 stand beside 1, and 24 and 25 come
    // after 21. Entries may be moved, but each must keep its number.
    static const auto m = KRMenuOf({{"Inside", 1}, {"Inside (CCW)", 22}, {"Inside (CW)", 23}, kSeparator,
                                    {"Coordinate", 30}, kSeparator, {"X title", 3}, {"Y title", 4}, {"Y title (CCW)", 5},
                                    {"Y title (CW)", 6}, kSeparator, {"Title", 10}, {"Above", 11}, {"Below", 12},
                                    {"Left", 13}, {"Left (CCW)", 14}, {"Left (CW)", 15}, {"Right", 16},
                                    {"Right (CCW)", 17}, {"Right (CW)", 18}, kSeparator, {"Figure", 21},
                                    {"Figure (CCW)", 24}, {"Figure (CW)", 25}});
    return m;
}

KRMenuDescription KRMultipleLinesCommand::alignmentMenu() {
    static const auto m = KRMenuOf({{"Left", 1}, {"Center", 2}, {"Right", 3}, kSeparator, {"= sign", 4},
                                    {". (period)", 5}, {", (comma)", 6}, {": (colon)", 7}, {"- (minus)", 8}});
    return m;
}

KRMenuDescription KRMultipleLinesCommand::insideAnchorMenu() {
    // The starting value 2 is "Upper Left" here, while 2 is "Middle" or "Center" in the other
    // anchor menus; the numbers have a meaning only within their own menu.
    static const auto m = KRMenuOf({{"Upper Right", 1}, {"Upper Left", 2}, {"Lower Left", 3}, {"Lower Right", 4},
                                    kSeparator, {"Center Left", 5}, {"Center Right", 6}, {"Upper Center", 7},
                                    {"Lower Center", 8}, kSeparator, {"Center", 9}});
    return m;
}

KRMenuDescription KRMultipleLinesCommand::backgroundMenu() {
    // The 100 of "Outline" is also the tag under which moveUIFrom gives outlineView_ to the fill
    // style, so the two must stay equal.
    static const auto m = KRMenuOf({{"Nothing", 1}, kSeparator, {"Outline", 100}, kSeparator, {"Solid color", 2},
                                    {"Pattern", 3}, {"Gradient", 5}, {"Noise", 6}});
    return m;
}

// Makes the setting objects with their defaults. It has to run before finishConnections, which
// uses them without checking for null; containingView keeps to the same order for its twin.
void KRMultipleLinesCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    position_ = std::make_shared<KRMenuInputController>(1);
    alignment_ = std::make_shared<KRMenuInputController>(1);
    // The 4 is the default tag that finishConnections passes along with the font menu; change both
    // together.
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    insideAnchor_ = std::make_shared<KRMenuInputController>(2);
    insideOffset_ = std::make_shared<KRPointInputController>("0,0");
    insideCoordinate_ = std::make_shared<KRPointInputController>("0,0");
    insideCoordinateAlignment_ = std::make_shared<KRMenuInputController>(2);
    leftRightAnchor_ = std::make_shared<KRMenuInputController>(2);
    leftRightXOffset_ = std::make_shared<KRNumberInputController>("0");
    leftRightYOffset_ = std::make_shared<KRNumberInputController>("0");
    topBottomAnchor_ = std::make_shared<KRMenuInputController>(2);
    topBottomXOffset_ = std::make_shared<KRNumberInputController>("0");
    topBottomYOffset_ = std::make_shared<KRNumberInputController>("0");
    xValue_ = std::make_shared<KRNumberInputController>("0");
    yValue_ = std::make_shared<KRNumberInputController>("0");
    boxWidth_ = std::make_shared<KRMenuInputController>(1);
    boxWidthExactly_ = std::make_shared<KRNumberInputController>("200");
    lineSpacing_ = std::make_shared<KRMenuInputController>(1);
    lineSpacingPixels_ = std::make_shared<KRNumberInputController>("20");
    allowDragging_ = std::make_shared<KRButtonInputController>(true);
    offsetColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    offsetColor_->setInitialColorType(KRColorSelectorController::kDefaultBackground);
    offsetWidth_ = std::make_shared<KRNumberInputController>("2");
    background_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing, VQColor::grey(1));
    borderStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kNoLine);
}

// Gives the settings their menus and length names, connects each under its key, and makes the row
// list with its first row. The base class finishes last, when the settings and the first row
// exist.
void KRMultipleLinesCommand::finishConnections() {
    // Style stays null when the command is in no drawing, and lengthParameters allows for that.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    position_->setSharedMenuDescription(positionMenu());
    alignment_->setSharedMenuDescription(alignmentMenu());
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    background_->setSharedMenuDescription(backgroundMenu());
    background_->setInitialFillColorType(KRColorSelectorController::kDefaultBackground);
    background_->setDefaultFillColor(VQColor::grey(1));
    insideAnchor_->setSharedMenuDescription(insideAnchorMenu());
    insideCoordinateAlignment_->setSharedMenuDescription(coordinateAlignmentMenu());
    leftRightAnchor_->setSharedMenuDescription(leftRightMenu());
    topBottomAnchor_->setSharedMenuDescription(topBottomMenu());
    boxWidth_->setSharedMenuDescription(boxWidthMenu());
    lineSpacing_->setSharedMenuDescription(lineSpacingMenu());
    borderStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    lengthParameters(*insideOffset_, style);
    for (KRNumberInputController* offset : {leftRightXOffset_.get(), leftRightYOffset_.get(), topBottomXOffset_.get(),
                                            topBottomYOffset_.get()})
        lengthParameters(*offset, style);
    // Line spacing takes the fixed constants only; unlike the offsets, it does not know "pen" and
    // "point".
    lineSpacingPixels_->setParameters(KRCanvasSettings::knownLengthConstants());

    // These names are keys used elsewhere in the code: convertOldKeys stores its result under
    // "Background" so that it reaches background_, and "Inside Offset" is reported by name when it
    // is reset. A name changed here must be changed there too.
    connectWithName(position_, "Position");
    connectWithName(alignment_, "Alignment");
    connectWithName(fontStyle_, "Font Style");
    connectWithName(insideAnchor_, "Inside Anchor");
    connectWithName(insideOffset_, "Inside Offset");
    connectWithName(insideCoordinate_, "Inside Coordinate");
    connectWithName(insideCoordinateAlignment_, "Inside Coordinate Alignment");
    connectWithName(leftRightAnchor_, "Left/Right Anchor");
    connectWithName(leftRightXOffset_, "Left/Right X Offset");
    connectWithName(leftRightYOffset_, "Left/Right Y Offset");
    connectWithName(topBottomAnchor_, "Top/Bottom Anchor");
    connectWithName(topBottomXOffset_, "Top/Bottom X Offset");
    connectWithName(topBottomYOffset_, "Top/Bottom Y Offset");
    connectWithName(xValue_, "X Value");
    connectWithName(yValue_, "Y Value");
    connectWithName(boxWidth_, "Box Width");
    connectWithName(boxWidthExactly_, "Box Width Exactly");
    connectWithName(lineSpacing_, "Line Spacing");
    connectWithName(lineSpacingPixels_, "Line Spacing Pixels");
    connectWithName(allowDragging_, "Allow Dragging");
    connectWithName(offsetColor_, "Offset Color");
    connectWithName(offsetWidth_, "Offset Width");
    connectWithName(background_, "Background");
    connectWithName(borderStyle_, "Border Style");

    // A second call must not build the list again, or the user's rows would give way to a single
    // "Text".
    if (!hasLineList()) {
        makeLineList();
        lineList().setAcceptableDraggedTypes({kDragType});
        auto first = std::static_pointer_cast<KRMultipleLinesSingleLine>(addFirstLine(panelExists()));
        first->text().setStringValue("Text");
    }
    KRDrawingCommand::finishConnections();
}

void KRMultipleLinesCommand::setDocument(KRDocumentLink* document) {
    documentNotices_.follow(document);
    // The rows live in their own list beside the named settings, so they are given the document in
    // a step of their own.
    setLinesDocument(document);
    KRDrawingCommand::setDocument(document);
}

void KRMultipleLinesCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    establishLinesConnections();
    // Only marked here; the preview field is rewritten when updateViewIfNeeded next runs.
    previewStale_ = true;
}

void KRMultipleLinesCommand::drawingCommandsWereReordered() {
    KRDrawingCommand::drawingCommandsWereReordered();
    for (const RowPtr& row : rows()) row->text().drawingCommandsWereReordered();
}

void KRMultipleLinesCommand::changeFontName(const std::string& family) { fontStyle_->changeFontName(family); }

// ---- stored form ----

platform::PropertyList KRMultipleLinesCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    // A result that is not a dictionary has no place for the rows and is passed on as it came.
    if (list.isDictionary()) list.set("Lines", linesPropertyList(saveInformation));
    return list;
}

// Works on a copy and leaves the caller's list alone. The fill is rebuilt only when "Background
// Color" is present, and then replaces a "Background" stored beside it.
platform::PropertyList KRMultipleLinesCommand::convertOldKeys(const platform::PropertyList& list) const {
    platform::PropertyList converted = list;
    if (const platform::PropertyList* color = list.get("Background Color")) {
        const platform::PropertyList* draw = list.get("Draw Background");
        // Only the number 1 counts as drawn: 1 gives a solid fill, while 0, a missing key or a
        // value of another kind gives no fill. The colour is carried over in both cases.
        const bool solid = draw && draw->isNumber() && draw->asInteger() == 1;
        platform::PropertyList fill = platform::PropertyList::dictionary();
        fill.set("Color", *color);
        fill.set("Type", platform::PropertyList::integer(solid ? KRFillStyleInputController::kSolid
                                                               : KRFillStyleInputController::kNothing));
        converted.set("Background", std::move(fill));
    }
    KRConvertOldFontColor(list, converted);
    return converted;
}

// The order matters: old keys are converted first, values of the wrong kind are taken out next,
// and only then does the base class read the settings. The rows come last, from their own key.
void KRMultipleLinesCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored text block is not a dictionary; it keeps its defaults."));
        return;
    }
    platform::PropertyList converted = convertOldKeys(list);
    // Run on the converted list, so that a damaged colour carried over from an old key can be
    // caught as well. The names it returns go into the message below.
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, converted);
    KRDrawingCommand::fillFromPropertyListDataFile(converted, file);
    std::vector<std::string> reset = damaged;
    // A value of the right kind can still hold a point that is not finite. An offset that uses a
    // parameter is left alone, since its numbers are not known without that parameter.
    if (const auto p = insideOffset_->usesAParameter() ? nullptr : insideOffset_->pointWithoutParameters();
        p && !(std::isfinite(p->x()) && std::isfinite(p->y()))) {
        insideOffset_->setPointStringRecordUndo("0,0", false);
        reset.push_back("Inside Offset");
    }
    // All the names go into one message, so a block with several bad settings reports them once.
    if (!reset.empty())
        VQMessageCenter::addMessage("A stored text block has settings that cannot be read (" +
                                    KRQuotedNames(reset) + "); their defaults are used.");
    // Read from the list as stored, not from the converted copy. A missing key gives null and no
    // message; a value that is not an array is reported, and restoreLines is still called in both
    // cases.
    const platform::PropertyList* lines = list.get("Lines");
    if (lines && !lines->isArray())
        VQMessageCenter::addMessage(std::string("The lines of a stored text block are not a list; the text is kept."));
    restoreLines(lines);
    if (placementButton_) placementButton_->setHidden(true);
    previewStale_ = true;
}

// ---- changes ----

void KRMultipleLinesCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Whether the text may be dragged does not alter how it looks, so this change stops here and
    // the layout is kept. The first test keeps a null supplier from matching a setting that has
    // not been made yet.
    if (supplier && supplier == allowDragging_.get()) return;
    // The cached layout goes before the change is passed on; code that asks for it during the
    // announcement must not find the old one.
    layout_.reset();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    if (placementButton_) placementButton_->setHidden(true);
    // The preview shows nothing but the rows' text, so changes from other suppliers leave it
    // alone. The cast gives null for a null supplier.
    if (dynamic_cast<KRMultipleLinesSingleLine*>(supplier)) updatePreview();
}

void KRMultipleLinesCommand::entryChanged(KRDependencyBase* sender) {
    layout_.reset();
    KRDrawingCommand::entryChanged(sender);
    updatePreview();
}

// For a change with no single sender. It takes the same steps as entryChanged: drop the layout,
// tell the base class, refresh the preview.
void KRMultipleLinesCommand::announceChange() {
    layout_.reset();
    KRDrawingCommand::entryChanged(nullptr);
    updatePreview();
}

// ---- sliders ----

VQBoundingRange KRMultipleLinesCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == lineSpacingPixels_.get()) return VQBoundingRangeCreate(10, 40);
    if (&input == offsetWidth_.get()) return VQBoundingRangeCreate(0.5, 5);
    if (&input == boxWidthExactly_.get()) return VQBoundingRangeCreate(10, 400);
    // An input with no value becomes NaN and so takes the same way out as an infinite one.
    const double v = input.number().value_or(std::nan(""));
    if (!std::isfinite(v)) return VQBoundingRangeCreate(-20, 20);
    return VQBoundingRangeCreate(std::max(-200.0, std::min(-20.0, 2 * v - 20)), std::min(200.0, std::max(20.0, 2 * v + 20)));
}

double KRMultipleLinesCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                   const VQBoundingRange&, double proposed) {
    // Steps of a quarter: 1.3 becomes 5.2, is rounded to 5 and gives 1.25. Other inputs move in
    // whole numbers, with halves going away from zero, so 2.5 gives 3.
    if (&input == offsetWidth_.get()) return std::round(4 * proposed) / 4;
    return std::round(proposed);
}

// ---- preview ----

std::string KRMultipleLinesCommand::previewText() {
    std::string joined;
    for (const RowPtr& row : rows()) {
        const std::string text = row->textValue();
        const auto broken = VQDrawingExpressionText::breakIntoLines(text);
        // Where the text cannot be broken into lines, it is taken whole as a single piece.
        for (const std::string& line : broken ? *broken : std::vector<std::string>{text}) {
            // Empty pieces are left out, so no two separators stand side by side.
            if (line.empty()) continue;
            joined += (joined.empty() ? "" : " / ") + line;
        }
    }
    return joined;
}

void KRMultipleLinesCommand::updateViewIfNeeded() {
    // Without a field the mark stays set, so the update is still due when a panel comes.
    if (!previewField_ || !previewStale_) return;
    // Cleared before the work starts, so a change that arrives during the update sets it again and
    // is not lost.
    previewStale_ = false;
    const std::string text = previewText();
    // An equal text is not written again, which spares the field a needless change.
    if (previewField_->stringValue() != text) previewField_->setStringValue(text);
    // The panel's preview line, where it is laid out.
    panelResultsChanged();
}

void KRMultipleLinesCommand::updatePreview() {
    previewStale_ = true;
    // Handed over to run after the change and not done here, where rows may still be changing.
    // With no panel the mark alone is enough, since moveUIFrom refreshes the field.
    if (panelExists()) performOnceTheChangeIsDone(previewPending_, [this] { updateViewIfNeeded(); });
}

std::string KRMultipleLinesCommand::panelLineText(const std::string& name) const {
    if (name != kPreviewLine) return KRDrawingCommand::panelLineText(name);
    // The cast is needed because previewText is not const; it only reads the rows.
    return const_cast<KRMultipleLinesCommand*>(this)->previewText();
}

bool KRMultipleLinesCommand::validateMenuItem(const std::string& action) const {
    return action == "copyTextFromLines:" || KRDrawingCommand::validateMenuItem(action);
}

// The text comes from the last layout, not from the rows. Each change that drops the layout
// therefore makes this an empty string, though never a missing one, until the block is laid out
// again.
std::optional<std::string> KRMultipleLinesCommand::stringForSpotLight() const {
    std::string text;
    if (!layout_) return text;
    // The break goes before each line but the first, so unlike the copied text this one does not
    // end with a break.
    for (size_t k = 0; k < layout_->lines.size(); ++k) text += (k ? "\n" : "") + layout_->lines[k].string;
    return text;
}

// ---- the settings panel ----

void KRMultipleLinesCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRMultipleLinesCommand>();
    twin->createForCommandLine();
    // The twin needs its settings made and connected before moveUIFrom takes their panel parts
    // over.
    twin->finishConnections();
    twin->panelView_ = std::make_shared<platform::View>();
    twin->outlineView_ = std::make_shared<platform::View>();
    twin->viewList_ = std::make_shared<VQViewList>();
    twin->placementButton_ = std::make_shared<platform::Button>();
    twin->previewField_ = std::make_shared<platform::TextField>();
    moveUIFrom(twin.get());
}

// Takes over the panel of another command of the same kind; for other objects nothing happens. The
// views change owner first, then settings and rows are connected to them, and the preview is
// filled at the end.
void KRMultipleLinesCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin) return;
    if (twin == this) return;
    viewList_ = std::move(twin->viewList_);
    // Moving leaves the twin's pointer empty, so its destructor finds no button and cannot clear
    // the target set below.
    placementButton_ = std::move(twin->placementButton_);
    previewField_ = std::move(twin->previewField_);
    outlineView_ = std::move(twin->outlineView_);
    panelView_ = std::move(twin->panelView_);
    if (placementButton_) placementButton_->setTarget(this);
    movePanelSettingsFrom(*twin);
    background_->fillStyle().setViewForTag(outlineView_, 100);
    // The view holds one row; the others make it taller.
    resetLinesInView();
    // Starts one row below zero because lineCountChanged adds a height for each row, the first
    // included. Three rows counted from zero end at two row heights, the extra beyond the one the
    // view already holds. It must be set before the rows are counted.
    toggleViewHeight_ = -kRowHeight;
    if (viewList_) lineList().connectViewList(viewList_);
    adjustView();
    // Set by hand because the mark may be clear from earlier, and updateViewIfNeeded would then
    // leave the new field empty.
    previewStale_ = true;
    if (placementButton_) placementButton_->setHidden(true);
    updateViewIfNeeded();
    // The last row may not be removed, so a lone row must not offer its minus button.
    if (numberOfLines() == 1)
        for (const RowPtr& row : rows()) row->disableMinusButton();
}

// The list and the settings let go of their views first, while those still exist; only then are
// the pointers released.
void KRMultipleLinesCommand::disconnectUI() {
    lineList().disconnectViewList();
    disconnectPanelSettings();
    // Someone else may still hold the button, which must not go on calling a command that has
    // given up its panel.
    if (placementButton_ && placementButton_->target() == this) placementButton_->setTarget(nullptr);
    viewList_.reset();
    placementButton_.reset();
    previewField_.reset();
    outlineView_.reset();
    panelView_.reset();
    // The next panel starts its own count in moveUIFrom, so nothing is carried over.
    toggleViewHeight_ = 0;
}

void KRMultipleLinesCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRMultipleLinesCommand::lineCountChanged(int64_t before, int64_t count) {
    // The difference may be negative: going from two rows to five adds three row heights, going
    // back takes three away. Without a panel there is no height to keep, but the page is still
    // told.
    if (panelExists()) toggleViewHeight_ += kRowHeight * static_cast<double>(count - before);
    // The page holding the rows' list lays its lines out around its new height.
    wholeLineChangedHeight();
}

double KRMultipleLinesCommand::rowsWidth() const { return KRRowListLine::rowWidth(viewList_.get()); }

// The height is read from the finished control, so asking for it builds the panel if there is none
// yet. That is why the const has to be cast away here. A missing control counts as 0.
std::optional<double> KRMultipleLinesCommand::wholeLineHeight(const std::string& name) const {
    if (name != kTextLinesLine) return KRDrawingCommand::wholeLineHeight(name);
    auto* self = const_cast<KRMultipleLinesCommand*>(this);
    const std::shared_ptr<platform::View> list = self->buttonLineControl(KRPanelEntry(kTextLinesLine));
    return list ? list->height() : 0.0;
}

std::shared_ptr<platform::View> KRMultipleLinesCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.name != kTextLinesLine) return KRDrawingCommand::buttonLineControl(line);
    // Has to come first: viewList_ is empty until the panel has been built.
    containingView();
    return KRRowListLine::fitted(*this, viewList_, lineList(), kTextLinesLine, rows());
}

std::shared_ptr<platform::View> KRMultipleLinesCommand::settingsPanel() {
    // The panel is built on the first request; later calls return the same view until disconnectUI
    // releases it.
    containingView();
    return panelView();
}
