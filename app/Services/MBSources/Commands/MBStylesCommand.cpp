/*
 * Changes the common font, colours and selected style set of a graph's style settings, and lists
 * the sets by name. Font and style set changes go through performOrRecord and find their inputs
 * when they run, while the colour setters work on the inputs directly. Font and colour changes
 * pass through inChangeEventUnlessStreaming, which groups them into one change event. The two name
 * queries must answer at once and are refused off the main thread.
 */
#include "app/Services/MBSources/Commands/MBStylesCommand.h"

#include <algorithm>
#include <map>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

constexpr int32_t kStandardFontStyle = 30;

// Names match exactly, case included: "Courier" gives 2, "courier" gives nothing. The numbers are
// set as tags on the "Standard Font" menu, so they must agree with that menu and not with the
// order of this table.
std::optional<int32_t> standardFontNumber(const std::string& name) {
    static const std::map<std::string, int32_t> fonts = {
        {"Helvetica", 1}, {"Courier", 2}, {"Lucida Grande", 3}, {"Palatino", 4},
        {"Times", 5},     {"Gill Sans", 6}, {"Gill Sans Light", 7}, {"Arial", 8},
    };
    auto it = fonts.find(name);
    if (it == fonts.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void MBStylesCommand::inChangeEventUnlessStreaming(const std::function<void()>& change) {
    auto styles = command();
    KRDocumentLink* document = styles ? styles->document() : nullptr;
    // Inside an open undo stream, or without a document, the change runs bare; otherwise the start
    // and end calls bracket it, so that several inputs set by one change share one event.
    if (!document || document->hasStartedAnUndoStream()) return change();
    document->startingAChangeEvent();
    change();
    document->endingAChangeEvent();
}

void MBStylesCommand::setCommonFontSize(const std::string& font, double size) {
    if (isDisconnected()) return;
    performOrRecord(std::static_pointer_cast<MBStylesCommand>(shared_from_this()), [font, size](MBStylesCommand& self) {
        const std::optional<int32_t> number = standardFontNumber(font);
        auto* style = dynamic_cast<KRFontInputController*>(self.entry("Main Font Style"));
        // An unknown font name leaves before any input is touched, so the size stays as it was
        // too.
        if (!number || !style) return;
        auto* kind = dynamic_cast<KRMenuInputController*>(style->subInput("Font"));
        auto* standard = dynamic_cast<KRMenuInputController*>(style->subInput("Standard Font"));
        auto* points = dynamic_cast<KRNumberInputController*>(style->subInput("Standard Size"));
        self.inChangeEventUnlessStreaming([&] {
            // The "Font" menu is switched to the standard style along with the other two inputs,
            // as the name and size below belong to that style. Each input is tested by itself, so
            // a missing one does not hold back the others.
            if (kind) kind->setTagRecordUndo(kStandardFontStyle, false);
            if (standard) standard->setTagRecordUndo(*number, false);
            if (points) points->setNumberStringRecordUndo(VQAsciiFormat::formatG(size, 12), false);
        });
    });
}

void MBStylesCommand::setColorOfInput(const VQColor& color, const std::string& name) {
    auto* selector = dynamic_cast<KRColorSelectorController*>(entry(name));
    if (selector) inChangeEventUnlessStreaming([&] { selector->setColorRecordUndo(color, false); });
}

void MBStylesCommand::setFontColor(const VQColor& color) {
    auto* style = dynamic_cast<KRFontInputController*>(entry("Main Font Style"));
    auto* selector = style ? dynamic_cast<KRColorSelectorController*>(style->subInput("Standard Color")) : nullptr;
    if (selector) inChangeEventUnlessStreaming([&] { selector->setColorRecordUndo(color, false); });
}

std::optional<std::string> MBStylesCommand::currentStyleSetName() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call currentStyleSetName: from a second thread.");
        return std::nullopt;
    }
    auto* styles = dynamic_cast<KRStyleSettings*>(command().get());
    // An empty string covers both a missing style command and no selected set; nullopt is kept for
    // the refused call.
    if (!styles) return std::string();
    for (const auto& set : styles->styleLines())
        if (set->isSelected()) return set->name();
    return std::string();
}

std::optional<std::vector<std::string>> MBStylesCommand::styleSetNames() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call styleSetNames from a second thread.");
        return std::nullopt;
    }
    std::vector<std::string> names;
    auto* styles = dynamic_cast<KRStyleSettings*>(command().get());
    if (!styles) return names;
    for (const auto& set : styles->styleLines()) {
        const std::string name = set->name();
        // The linear search keeps the order of the list: sets named A, B, A and one without a name
        // give A, B.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

void MBStylesCommand::selectStyleSet(const std::string& name) {
    if (isDisconnected()) return;
    performOrRecord(std::static_pointer_cast<MBStylesCommand>(shared_from_this()), [name](MBStylesCommand& self) {
        auto* styles = dynamic_cast<KRStyleSettings*>(self.command().get());
        if (!styles || name.empty()) return;
        // The search stops at the first match, so of two sets sharing a name the later one can't
        // be reached by name. An unknown name changes nothing.
        for (const auto& set : styles->styleLines())
            if (set->name() == name) return set->makeThisSelected();
    });
}
