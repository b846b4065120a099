/*
 * Gives a row-making entry of the custom legend its storage, its card and its drag form, on top of
 * a set of named inputs that the kinds of entry supply. An entry is first tied to its legend,
 * which gives it a document and hears its changes. Stored values pass a check of their kind before
 * the inputs read them. The card's views are made on a scratch entry and handed over when the card
 * is first asked for, so an entry can exist and be stored without views. The icon is drawn from
 * the same image the kind gives the legend.
 */
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntry.h"

#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendEntryView.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRCardList.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRListLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/MBGraphicHostView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using PL = platform::PropertyList;

KRCustomLegendCommandEntry::KRCustomLegendCommandEntry() = default;

// The button and the icon view are shared and can outlive the entry, so their raw pointers back to
// it are cleared. The comparison leaves alone a view that meanwhile points at another object.
KRCustomLegendCommandEntry::~KRCustomLegendCommandEntry() {
    if (minusButton_ && minusButton_->target() == this) minusButton_->setTarget(nullptr);
    if (iconView_ && iconView_->delegate() == this) iconView_->setDelegate(nullptr);
}

// With a null legend just the parent is cleared; the document and the connections stay as they
// were.
void KRCustomLegendCommandEntry::initWithParent(KRCustomLegendCommand* legend) {
    parent_ = legend;
    if (!legend) return;
    setUsedInside(legend);
    setDocument(legend->document());
    legend->connectAsSupplier(this);
}

// ---- stored form ----

PL KRCustomLegendCommandEntry::propertyList(const PL& context) {
    PL list = KRInputController::propertyList(context);
    // KRCustomLegendCommand::createEntryForType chooses the class to create by this value when the
    // entry is read back.
    list.set("Type", PL::string(entryType()));
    return list;
}

namespace {
// A stored value a setting can read: a menu or check box needs a number or
// a boolean; a text takes a number too; a list or dictionary may also be an
// older bare number or text, but not the other kind of container.
bool readable(const PL& stored, const PL& own) {
    // The setting's present stored form, own, serves as the sample of the kind expected. For a
    // numeric setting 3 or true passes and the text "3" does not; for a text setting both "3" and
    // 3 pass; for a dictionary setting an array fails.
    const auto numeric = [](const PL& v) { return v.isNumber() || v.isBoolean(); };
    if (numeric(own)) return numeric(stored);
    if (own.isString()) return stored.isString() || numeric(stored);
    if (own.isArray() || own.isDictionary())
        return stored.kind() == own.kind() || stored.isString() || numeric(stored);
    return true;
}
}  // namespace

// Works in two passes: the first drops and collects the values of the wrong kind, the second hands
// the rest to the inputs. One damaged setting therefore costs its own value and not the whole
// entry.
void KRCustomLegendCommandEntry::setFromPropertyList(const PL& value) {
    if (!value.isDictionary()) {
        VQMessageCenter::addMessage("A stored custom legend entry is not a dictionary; it keeps its defaults.");
        return;
    }
    // Damaged keys are removed from a copy, since the caller's list is const and is still being
    // looked up in the loop.
    PL checked = value;
    std::vector<std::string> damaged;
    for (const std::string& name : objectNames()) {
        const PL* stored = value.get(name);
        KRInputController* input = objectWithName(name);
        if (!stored || !input || readable(*stored, input->propertyList(PL()))) continue;
        checked.remove(name);
        damaged.push_back(name);
    }
    if (!damaged.empty())
        VQMessageCenter::addMessage("A stored custom legend entry has settings that cannot be read (" +
                                    KRQuotedNames(damaged) + "); their defaults are used.");
    // Missing keys keep the defaults: only what is stored is read.
    for (const std::string& name : objectNames())
        if (const PL* stored = checked.get(name))
            if (KRInputController* input = objectWithName(name)) input->setFromPropertyList(*stored);
}

std::shared_ptr<VQDrawingGroup> KRCustomLegendCommandEntry::markerFromInputs(
    int64_t type, const VQRect& frame, KRColorSelectorController& lineColor, KRNumberInputController& lineWidth,
    KRColorSelectorController& fillColor, KRNumberInputController& pointSize, double scale) {
    // An empty, infinite or NaN number is drawn as 0, so no such value reaches the marker's
    // geometry.
    const auto finite = [](const std::optional<double>& v) { return v && std::isfinite(*v) ? *v : 0; };
    // "No color" is passed on as an absent fill, which is distinct from any color the selector may
    // still hold.
    const std::optional<VQColor> fill = fillColor.noColorSelected() ? std::nullopt : fillColor.color();
    return KRLegendTiles::singleMarkerWithType(type, frame, lineColor.color(), finite(lineWidth.number()), fill,
                                finite(pointSize.number()), scale);
}

// Because setFromPropertyList keeps the default for a missing key, an absent "Border" has to be
// written as 0 before the list is read there. A "Border" that is present is left as it is,
// whatever its value.
PL KRCustomLegendCommandEntry::withoutBorderWhenMissing(const PL& value) {
    if (!value.isDictionary() || value.get("Border")) return value;
    PL list = value;
    list.set("Border", PL::integer(0));
    return list;
}

// ---- as an entry of the list ----

bool KRCustomLegendCommandEntry::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::WillRemoveFromController || operation == VQEntryOperation::Image ||
           KRListLineAnswersEntryOperation(operation);
}

std::string KRCustomLegendCommandEntry::dragTypeFor(KRDocumentLink* document) {
    return KRDocumentDragType(document, "KRCustomLegendEntry-");
}

std::vector<std::string> KRCustomLegendCommandEntry::draggingTypes() { return {dragTypeFor(document())}; }

std::shared_ptr<platform::BitmapImage> KRCustomLegendCommandEntry::entryImage() {
    // An entry whose card was never shown has an icon view of its own for this.
    if (!iconView_) {
        iconView_ = std::make_shared<MBGraphicView>(20, 12);
        // The delegate comes first, as the view gets its graphic from updateMBGraphicView.
        iconView_->setDelegate(this);
        iconView_->graphicChanged();
    }
    return KRCardList::dragImage(iconView_->image());
}

// The text of the entry's first row, index 0, names the drag; an entry with an empty text goes by
// its type.
std::optional<std::string> KRCustomLegendCommandEntry::nameToDrag() {
    const std::string text = nameForLegend(0, nullptr);
    return text.empty() ? entryType() : text;
}

// ---- the settings view ----

std::vector<std::string> KRCustomLegendCommandEntry::shownSettings() const {
    std::vector<std::string> keys;
    for (const KRInputController::Ptr& input : allObjects())
        if (std::string key = nameForObject(*input); !key.empty()) keys.push_back(std::move(key));
    return keys;
}

// Makes a full set of views without a target or delegate; containingView sets those on the entry
// that takes the views over.
void KRCustomLegendCommandEntry::giveInputsControls() {
    view_ = std::make_shared<KRCustomLegendEntryView>();
    minusButton_ = std::make_shared<platform::Button>();
    iconView_ = std::make_shared<MBGraphicView>(20, 12);
    for (const KRInputController::Ptr& input : allObjects()) KRGiveInputViews(*input);
}

// The card is made once and then returned from view_. The scratch entry must live until
// settingsViewLoaded has run, as the inputs and that call still take from it.
std::shared_ptr<platform::View> KRCustomLegendCommandEntry::containingView() {
    if (view_) return view_;
    const Ptr scratch = makeScratchEntry();
    if (!scratch) return nullptr;
    // Moving leaves the scratch entry's pointers null, so its destructor does not touch the views
    // handed over here.
    view_ = std::move(scratch->view_);
    minusButton_ = std::move(scratch->minusButton_);
    if (minusButton_) {
        minusButton_->setTarget(this);
        minusButton_->setAction("clickedMinus:");
    }
    iconView_ = std::move(scratch->iconView_);
    if (iconView_) {
        iconView_->setDelegate(this);
        iconView_->graphicChanged();
    }
    // Inputs are paired by name, not by position; one without a counterpart in the scratch entry
    // gets no views.
    for (const KRInputController::Ptr& input : allObjects())
        if (KRInputController* theirs = scratch->objectWithName(nameForObject(*input))) input->moveUIFrom(theirs);
    settingsViewLoaded(*scratch);
    // The legend lays the card out: its heading and the lines of the settings.
    if (parent_) parent_->layOutEntryView(*this);
    return view_;
}

// The card itself stays in view_. The back pointers are cleared before the reset, because another
// holder may keep the views alive.
void KRCustomLegendCommandEntry::disconnectUI() {
    for (const KRInputController::Ptr& input : allObjects()) input->disconnectUI();
    if (minusButton_ && minusButton_->target() == this) minusButton_->setTarget(nullptr);
    if (iconView_ && iconView_->delegate() == this) iconView_->setDelegate(nullptr);
    minusButton_.reset();
    iconView_.reset();
}

// Dropping view_ is what makes the next containingView build a new card.
void KRCustomLegendCommandEntry::clearView() {
    disconnectUI();
    view_.reset();
}

void KRCustomLegendCommandEntry::updateMBGraphicView(MBGraphicView& view) {
    const VQRect bounds{0, 0, view.frameSize().width, view.frameSize().height};
    // Leaves a margin of 1 on each side: a 20 by 12 view gives the icon 18 by 10, starting at 1,
    // 1.
    const VQRect inset{1, 1, bounds.width - 2, bounds.height - 2};
    std::shared_ptr<VQDrawingBasic> icon = imageForLegend(0, inset, 1, nullptr);
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (icon) group->addObject(icon);
    // Set even when there is no icon, so that an empty group replaces the earlier graphic.
    view.setGraphicRect(group, bounds);
}

void KRCustomLegendCommandEntry::clickedMinus() {
    KRDocumentLink* doc = document();
    // An entry without a document passes this test; one without a legend has no list to be removed
    // from.
    if (!parent_ || (doc && doc->isReadOnly())) return;
    // Must stay the last step, since the removal may release the list's hold on this entry.
    parent_->removeLine(*this);
}

void KRCustomLegendCommandEntry::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "clickedMinus:") clickedMinus();
    else KRInputController::performAction(action, sender);
}

// The views are refreshed if they exist, and the change goes on to the base class in either case.
void KRCustomLegendCommandEntry::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (iconView_) iconView_->graphicChanged();
    if (auto* card = dynamic_cast<KRCustomLegendEntryView*>(view_.get()); card && card->iconHost())
        card->iconHost()->setNeedsDisplay();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

// ---- for the kinds ----

KRStyleSettings* KRCustomLegendCommandEntry::styleSettings() const {
    DataDocumentDrawing* graph = parent_ ? parent_->insideDrawing() : nullptr;
    return graph ? graph->styleSettingsCommand() : nullptr;
}

// Gives null unless the style has a finite width above 0: a width of 0 means no outline, 0.5 a
// curve 0.5 wide in the pen color.
std::shared_ptr<VQDrawingStyleCurve> KRCustomLegendCommandEntry::styleOutline() const {
    KRStyleSettings* style = styleSettings();
    if (!style || !style->mainLineWidth() || !style->penColor()) return nullptr;
    const std::optional<double> width = style->mainLineWidth()->number();
    if (!width || !std::isfinite(*width) || !(*width > 0)) return nullptr;
    return VQDrawingStyleCurve::createWithColor(style->penColor()->color(), *width);
}

// The inputs themselves are bound to "point" and "pen", not their present numbers. Without a
// legend or a graph there are no style settings, and just the canvas constants are known.
void KRCustomLegendCommandEntry::bindLengthNames(KRNumberInputController& input) const {
    input.setParameters(KRCanvasSettings::knownLengthConstants());
    if (KRStyleSettings* style = styleSettings()) {
        input.setParameterUsingInput("point", style->markerSize());
        input.setParameterUsingInput("pen", style->mainLineWidth());
    }
}
