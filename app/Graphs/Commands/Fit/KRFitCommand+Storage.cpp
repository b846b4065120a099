// The stored form of the fit command: older line, guess and mask keys
// converted when read, the constant rows and their memory, and an old
// description block turned into a "Multiple Lines" command after the fit.
#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"

#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"

namespace {

// The keys of an old description block, written back while it waits.
const char* const kDescriptionKeys[] = {"Description", "Description Alignment", "Description Font Color",
                                        "Description Font", "Description Offset"};

// An absent key is not written at all, so the reader of the target list sees it as missing rather
// than as an empty value.
void copyIfPresent(const platform::PropertyList& from, const char* fromKey, platform::PropertyList& to,
                   const char* toKey) {
    if (const platform::PropertyList* v = from.get(fromKey)) to.set(toKey, *v);
}

}  // namespace

platform::PropertyList KRFitCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    if (!list.isDictionary()) return list;
    // The constant rows and the remembered settings are written together here;
    // fillFromPropertyListDataFile reads them back from the same list.
    KRConstantRows::writeRows(list, specifiedFunctionController_.get(), memoryOfPreviousSettings_, saveInformation);
    list.set("Residual Visible", platform::PropertyList::boolean(residualVisible_));
    // A description that could not become a text command yet is kept as it was read.
    for (const char* key : kDescriptionKeys) copyIfPresent(storedForUpdate_, key, list, key);
    return list;
}

// The order matters: older keys are converted on a copy first, then the base class reads that
// copy, then the rows and flags it does not cover are restored, and the refit comes last so that
// it sees them.
void KRFitCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    platform::PropertyList list = stored;
    KRLineStyleInputController::convertOlderEntry(list, "Line Style", "Line Color", "Line Width");
    KRLineStyleInputController::convertOlderEntry(list, "Guess Style", "Guess Color", "Guess Width");
    KRMaskInputController::convertOlderEntry(list);
    // The whole list is kept, not just the description, because updateIfNeeded also takes Hide,
    // Exclude and the axis choices from it.
    if (list.contains("Description")) storedForUpdate_ = list;
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);

    const platform::PropertyList* rows = list.get("Constants");
    if (rows && rows->isArray() && specifiedFunctionController_) {
        // The present rows are detached from the document before the controller is filled with the
        // stored ones.
        for (const ConstantPtr& row : constants()) row->setDocument(nullptr);
        specifiedFunctionController_->fillFromPropertyList(*rows);
        specifiedFunctionController_->forceViewReset();
    }
    memoryOfPreviousSettings_ = KRConstantRows::readMemory(list);
    const platform::PropertyList* visible = list.get("Residual Visible");
    // A missing key or a value of another type reads as hidden.
    residualVisible_ = visible && (visible->isBoolean() || visible->isNumber()) && visible->asBool();
    constantsKnown_ = false;
    iconChangedFlag_ = true;
    refit();
    updateSpecifiedView();
}

void KRFitCommand::updateIfNeeded() {
    KRDrawingCommand::updateIfNeeded();
    const platform::PropertyList* description = storedForUpdate_.get("Description");
    if (!description || convertingDescription_ || !insideDrawing()) return;
    // Without a place in the drawing's list there is no command number to refer to, so the
    // description waits for a later update.
    const std::optional<int64_t> position = insideDrawing()->locationOfDrawingCommand(this);
    if (!position) return;
    // Adding the command tells the list's commands again; the guard keeps
    // this from adding a second one meanwhile.
    convertingDescription_ = true;
    const std::shared_ptr<DataDrawingCommand> text = insertCommandAfterThisOne("Multiple Lines");
    convertingDescription_ = false;
    // If no command could be inserted, the description stays stored: propertyList still writes it
    // and the next update tries again.
    if (!text) return;

    const platform::PropertyList& old = storedForUpdate_;
    platform::PropertyList converted = platform::PropertyList::dictionary();
    converted.set("Type", platform::PropertyList::string("Multiple Lines"));
    platform::PropertyList lines = platform::PropertyList::array();
    if (description->isArray())
        for (const platform::PropertyList& entry : description->asArray()) {
            // A copy, since the stored entry must stay unchanged. An entry without a Parameter of
            // its own is pointed at this fit by its position in the list.
            platform::PropertyList line = entry;
            if (line.isDictionary() && !line.contains("Parameter"))
                line.set("Command Number", platform::PropertyList::integer(*position));
            lines.push(std::move(line));
        }
    // The lines are wrapped in a second array, so the stored form is a list of line lists with one
    // member.
    platform::PropertyList allLines = platform::PropertyList::array();
    allLines.push(std::move(lines));
    converted.set("Lines", std::move(allLines));
    if (const platform::PropertyList* alignment = old.get("Description Alignment")) {
        const int64_t a = alignment->isNumber() ? alignment->asInteger() : 0;
        // Alignments 1 and 4 become 3 and every other value becomes 1, including one that is not a
        // number, which counts as 0. The anchor below keeps the old value as it was.
        converted.set("Alignment", platform::PropertyList::integer(a == 1 || a == 4 ? 3 : 1));
        converted.set("Inside Anchor", *alignment);
    }
    copyIfPresent(old, "Description Font Color", converted, "Font Color");
    copyIfPresent(old, "Description Font", converted, "Font Style");
    copyIfPresent(old, "Description Offset", converted, "Inside Offset");
    for (const char* key : {"Hide", "Exclude", "Which X Axis", "Which Y Axis"}) copyIfPresent(old, key, converted, key);
    // Cleared after the last copy, because old and description both refer into it, and before the
    // text command is filled, so that an update raised by the filling finds no description to
    // convert again.
    storedForUpdate_ = platform::PropertyList();
    text->fillFromPropertyListDataFile(converted, nullptr);
    text->establishDependencyConnections();
}
