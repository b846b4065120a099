// The histogram's stored form (older forms converted, unknown menu tags read
// as the defaults, an old text block turned into a companion command), what
// a changed setting drops of what was computed, and the editing hints.
#include "app/Graphs/Commands/Shared/KRGraphicFillTakeOver.h"
#include "app/Graphs/Commands/Shared/KROldPlotKeys.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/View.h"

namespace {

// The menus whose stored tag must be one of their entries, with the default
// an unknown tag reads as ("Date Step" takes any tag: seconds).
struct KnownTags {
    const char* key;
    int32_t fallback;
};
constexpr KnownTags kKnownTags[] = {{"Bar Type", 2}, {"Orientation", 1}, {"Spacing", 1},
                                    {"Units", 1},    {"CDF", 1},         {"Width Option", 1}};

void copyIfPresent(const platform::PropertyList& from, const char* key, platform::PropertyList& to, const char* as) {
    if (const platform::PropertyList* v = from.get(key)) to.set(as, *v);
}

}  // namespace

// ---- stored form ----

platform::PropertyList KRHistogramCommand::convertOlderKeys(const platform::PropertyList& stored) {
    // Line and fill styles (and a graphic fill) were stored as the line plot stored them.
    platform::PropertyList list = KROldPlotKeys::convertOldPropertyList(stored);
    const platform::PropertyList* mask = list.get("Mask");
    if (mask && mask->isNumber()) {
        platform::PropertyList converted = platform::PropertyList::dictionary();
        converted.set("Column", *mask);
        copyIfPresent(list, "Mask Value", converted, "Value");
        copyIfPresent(list, "Mask Range", converted, "Range");
        copyIfPresent(list, "Mask Type", converted, "Type");
        copyIfPresent(list, "Mask Match", converted, "Match");
        list.set("Mask", std::move(converted));
    }
    return list;
}

void KRHistogramCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) return;
    platform::PropertyList stored = list;
    if (stored.contains("Description") || stored.contains("Graphic")) {
        // The image fill of the older form is no fill of the command any more.
        const platform::PropertyList* fillStyle = stored.get("Fill Style");
        if (fillStyle && fillStyle->isNumber() && fillStyle->asReal() == 4)
            stored.set("Fill Style", platform::PropertyList::integer(1));
        storedForUpdate_ = stored;
    }
    KRDrawingCommand::fillFromPropertyListDataFile(convertOlderKeys(stored), file);
    readAsDefaultsWhatIsUnknown();
    updateLineView();
    updateMiniTab();
    iconChangedFlag_ = true;
}

void KRHistogramCommand::readAsDefaultsWhatIsUnknown() {
    for (const KnownTags& known : kKnownTags) {
        auto* menu = dynamic_cast<KRMenuInputController*>(objectWithName(known.key));
        if (menu && !menu->containsTag(menu->whichTagSelected())) menu->setTagNoNotification(known.fallback);
    }
}

platform::PropertyList KRHistogramCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    // An old graphic fill waits for a command that shows anchored images;
    // until one takes it over it is written back as it was read.
    if (list.isDictionary())
        if (const platform::PropertyList* graphic = storedForUpdate_.get("Graphic")) list.set("Graphic", *graphic);
    return list;
}

void KRHistogramCommand::updateIfNeeded() {
    KRDrawingCommand::updateIfNeeded();
    if (!storedForUpdate_.isDictionary()) return;
    const platform::PropertyList old = std::move(storedForUpdate_);
    storedForUpdate_ = platform::PropertyList();
    // An old graphic fill that names a file becomes an anchored image before
    // this command; any other is written back as it was read.
    if (const platform::PropertyList* graphic = old.get("Graphic");
        graphic && !KRGraphicFillTakeOver::extractGraphicFillForCommand(old, *this)) {
        storedForUpdate_ = platform::PropertyList::dictionary();
        storedForUpdate_.set("Graphic", *graphic);
    }
    const platform::PropertyList* description = old.get("Description");
    if (description && description->isArray() && description->size() > 0) convertDescriptionIntoCommand(old);
}

// An old text block described inside the command becomes a "Multiple Lines"
// command right after it; its entries that name values refer to this command.
void KRHistogramCommand::convertDescriptionIntoCommand(const platform::PropertyList& old) {
    DataDocumentDrawing* graph = insideDrawing();
    const std::optional<int64_t> position = graph ? graph->locationOfDrawingCommand(this) : std::nullopt;
    platform::PropertyList entries = platform::PropertyList::array();
    for (const platform::PropertyList& entry : old.get("Description")->asArray()) {
        platform::PropertyList copy = entry;
        if (copy.isDictionary() && !copy.contains("Parameter") && position)
            copy.set("Command Number", platform::PropertyList::integer(*position));
        entries.push(std::move(copy));
    }
    platform::PropertyList lines = platform::PropertyList::array();
    lines.push(std::move(entries));

    platform::PropertyList text = platform::PropertyList::dictionary();
    text.set("Type", platform::PropertyList::string("Multiple Lines"));
    text.set("Lines", std::move(lines));
    const platform::PropertyList* alignment = old.get("Description Alignment");
    const bool right = alignment && alignment->isNumber() && (alignment->asReal() == 1 || alignment->asReal() == 4);
    text.set("Alignment", platform::PropertyList::integer(right ? 3 : 1));
    copyIfPresent(old, "Description Alignment", text, "Inside Anchor");
    copyIfPresent(old, "Description Font Color", text, "Font Color");
    copyIfPresent(old, "Description Font", text, "Font Style");
    copyIfPresent(old, "Description Offset", text, "Inside Offset");
    for (const char* key : {"Hide", "Exclude", "Which X Axis", "Which Y Axis"}) copyIfPresent(old, key, text, key);

    std::shared_ptr<DataDrawingCommand> command = insertCommandAfterThisOne("Multiple Lines");
    if (!command) return;
    command->fillFromPropertyListDataFile(text, nullptr);
    command->establishDependencyConnections();
}

// ---- changes ----

void KRHistogramCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (visited.contains(this)) return;
    auto is = [supplier](const auto& input) { return supplier && supplier == input.get(); };
    const int32_t bar = barType_->whichTagSelected();
    const bool geometry = is(barType_) || is(orientation_) || is(spacing_) || is(stepSize_) || is(cropValues_) ||
                          is(units_) || is(cdf_) || is(widthSlider_) || is(dateStep_) || is(widthOption_) ||
                          (is(smoothPerBin_) && bar == kSmooth) ||
                          (is(widthField_) && bar == kSmooth && widthOption_->whichTagSelected() == 2) ||
                          (is(spacedBarWidth_) && bar == kSpaced);
    const bool binning = is(orientation_) || is(spacing_) || is(stepSize_) || is(cropValues_) || is(widthSlider_) ||
                         is(dateStep_);
    const bool values = is(orientation_) || is(cropValues_);
    if (geometry || is(mask_)) dropPlots();
    if (binning || is(mask_)) dropBins();
    if (values || is(mask_)) {
        cache_ = Cache();
        cachedLocationOfValues_.clear();
        serialColumn_ = 0;
    }
    if (is(mask_)) serialM_ = 0;
    if (is(orientation_) || is(lineStyle_) || is(fill_) || is(barType_) || is(cdf_)) iconChangedFlag_ = true;
    if (is(lineStyle_)) updateLineView();
    if (is(barType_) || is(widthOption_) || is(spacing_)) updateMiniTab();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    DataDrawingCommand::entryChanged(this);
}

void KRHistogramCommand::emptyEverything() {
    cache_ = Cache();
    cachedLocationOfValues_.clear();
    dropBins();
    dropPlots();
    binRectangles_.reset();
    binRectangleNumber_.reset();
    totalCount_ = 0;
    parameterList_.clear();
    needToReloadTable();
}

// ---- editing hints ----

void KRHistogramCommand::validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                                            int32_t) {
    const auto* view = dynamic_cast<const platform::View*>(sender);
    if (&input == barType_.get() || &input == units_.get()) {
        const int32_t u = units_->whichTagSelected();
        if (barType_->whichTagSelected() == kSmooth && (u == 1 || u == 4))
            KRFloatingAlert::createAlertWithStringForView(kSmoothUnitsHint, view);
        else
            KRFloatingAlert::removeAlert();
    } else if (&input == spacing_.get()) {
        const std::optional<double> step = stepSize_->number();
        if (spacing_->whichTagSelected() == 4 && step && *step <= 1)
            KRFloatingAlert::createAlertWithStringForView(kLogarithmicStepHint, view);
    } else {
        KRFloatingAlert::removeAlert();
    }
}
