// The pasteboard forms of a graph's commands: the head settings, the split
// axes and the other commands each under a type of their own, written as
// self-contained binary property lists, and pasted back in their order.
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Copying sorts the selected commands into six kinds, builds one property list per kind and
// encodes each under its own type string. Pasting looks the same type strings up again: style,
// canvas and main axis overwrite the graph's existing settings, while split axes and other
// commands become new entries in the command list. The kind's number ties both directions
// together, as it indexes the type strings, the failure words, the collected values and, for the
// first three, the target commands. Pasting handles the split axes before the other commands,
// whose position is worked out from the list as it then stands.
enum Kind { kStyle, kCanvas, kMainAxis, kXAxis, kYAxis, kCommand, kKinds };
// Indexed by Kind, as is kFailures, so a new or moved enumerator needs the same change in both
// tables. Copy and paste both match on these strings, so changing one makes data copied earlier
// unrecognisable.
const char* const kTypes[kKinds] = {"MBCommandClipboard-Style",  "MBCommandClipboard-Canvas",
                                    "MBCommandClipboard-Main Axis", "MBCommandClipboard-X Axis",
                                    "MBCommandClipboard-Y Axis",  "MBCommandClipboard-Command"};
const char* const kFailures[kKinds] = {"style", "canvas", "axis", "x axis", "y axis", "commands"};

// The tests run in order and the first match wins, so a command that is both a KRAxisSettings and
// a KRLayoutAxis counts as the main axis. Whatever matches none of them, group markers included,
// is kCommand.
Kind kindOf(const DataDrawingCommand* command) {
    if (dynamic_cast<const KRStyleSettings*>(command)) return kStyle;
    if (dynamic_cast<const KRCanvasSettings*>(command)) return kCanvas;
    if (dynamic_cast<const KRAxisSettings*>(command)) return kMainAxis;
    if (const auto* axis = dynamic_cast<const KRLayoutAxis*>(command)) return axis->isXAxis() ? kXAxis : kYAxis;
    return kCommand;
}

// A group start without its end (or an end without its start).
bool danglingGroup(const std::vector<DataDrawingCommand*>& selection) {
    int depth = 0;
    for (const DataDrawingCommand* c : selection) {
        if (c->collapserType() == 1) ++depth;
        // Testing at each end catches a wrong order that the total would hide: types 2, 1 sum to
        // zero, but depth reaches -1 at the first command.
        if (c->collapserType() == 2 && --depth < 0) return true;
    }
    return depth != 0;
}

// The result points into holder, so it is good only until the next call that decodes into the same
// holder. The first entry of the type decides: if its bytes don't decode, later entries of that
// type are not tried.
const platform::PropertyList* findType(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& clipboard,
                             Kind kind, std::optional<platform::PropertyList>& holder) {
    for (const auto& [type, bytes] : clipboard) {
        if (type != kTypes[kind]) continue;
        holder = platform::PropertyListCodec::fromBinary(bytes);
        return holder ? &*holder : nullptr;
    }
    return nullptr;
}
}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> DataDocumentDrawingGraph::clipboardForSelection(
    const std::vector<DataDrawingCommand*>& selection) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> result;
    if (danglingGroup(selection)) return result;
    std::optional<platform::PropertyList> values[kKinds];
    // These three kinds start as empty arrays so that the loop can push without a check; the ones
    // still empty are left out when encoding.
    values[kXAxis] = values[kYAxis] = values[kCommand] = platform::PropertyList::array();
    const platform::PropertyList options = platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}});
    for (DataDrawingCommand* command : selection) {
        platform::PropertyList list = command->propertyList(options);
        if (list.isNone()) continue;
        const Kind kind = kindOf(command);
        if (kind == kXAxis || kind == kYAxis || kind == kCommand)
            values[kind]->push(std::move(list));
        else
            values[kind] = std::move(list);  // of a single kind the last one counts
    }
    // Forms come out in Kind order, whatever the order of the selection; only the entries within
    // an array keep the selection's order.
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::optional<platform::PropertyList>& value = values[kind];
        if (!value || (value->isArray() && value->size() == 0)) continue;
        std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(*value);
        if (bytes.empty())
            VQMessageCenter::addMessage(std::string("Could not copy the selection (") + kFailures[kind] +
                                        ").  Please report");
        result.emplace_back(kTypes[kind], std::move(bytes));
    }
    return result;
}

std::vector<std::shared_ptr<DataDrawingCommand>> DataDocumentDrawingGraph::pasteCommands(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& clipboard,
    const std::vector<DataDrawingCommand*>& selection) {
    // Shared by all lookups below, so each list must be used up before the next findType call
    // replaces its contents.
    std::optional<platform::PropertyList> holder;
    // The head settings are replaced.
    DataDrawingCommand* heads[3] = {styleSettingsCommandForGraph(), canvasSettingsCommandForGraph(),
                                    mainAxisCommand()};
    for (int kind = kStyle; kind <= kMainAxis; ++kind)
        if (const platform::PropertyList* list = findType(clipboard, static_cast<Kind>(kind), holder); list && heads[kind])
            heads[kind]->setFromPropertyListRecordUndo(*list);
    // Split axes go after the last one of their kind.
    for (Kind kind : {kXAxis, kYAxis}) {
        const platform::PropertyList* list = findType(clipboard, kind, holder);
        if (!list || !list->isArray()) continue;
        for (const platform::PropertyList& entry : list->asArray()) {
            auto axis = KRCommandRegistry::shared().create(kind == kXAxis ? "X Axis" : "Y Axis", this);
            if (!axis) continue;
            axis->fillFromPropertyListDataFile(entry, nullptr);
            insertSplitAxis(axis, kind == kXAxis);
        }
    }
    // The other commands go after the anchor, keeping their order.
    const int64_t start = whereDrawingCommandsStart().value_or(static_cast<int64_t>(commandList().size()));
    const DataDrawingCommand* anchor = selection.empty() ? nullptr : selection.back();
    if (selection.size() == 1 && anchor->collapserType() == 1 && anchor->isOpen()) anchor = selection.front();
    if (anchor) {
        const auto at = numberOfCommand(anchor);
        // An anchor that is unknown or too far up is moved to the last entry before the drawing
        // commands. With start 4, an anchor at 1 becomes entry 3, while one at 3 or later stays.
        if ((!at || *at < start - 1) && start >= 1) anchor = commandList()[static_cast<size_t>(start - 1)].get();
    }
    std::vector<std::shared_ptr<DataDrawingCommand>> pasted;
    if (const platform::PropertyList* list = findType(clipboard, kCommand, holder); list && list->isArray()) {
        for (const platform::PropertyList& entry : list->asArray()) {
            std::shared_ptr<DataDrawingCommand> command = controllerForPropertyList(entry, nullptr);
            if (!command) {
                anchor = nullptr;  // the rest go to the end of the list
                continue;
            }
            finishCommandAndPutAfterCommandWithCounts(command, anchor);
            // Each pasted command anchors the next, so A, B, C land in that order; a fixed anchor
            // would reverse them. After an entry that fails, the next goes to the end and later
            // ones follow it.
            anchor = command.get();
            pasted.push_back(command);
        }
        // Runs once the whole batch is in the list, so no command is reset while its neighbours
        // are still to be inserted.
        for (const auto& command : pasted) command->resetViewsAndValidity();
    }
    updateGraphicWhenPossible();
    if (KRDocumentLink* doc = document()) doc->recalculateKeyViewLoop();
    return pasted;
}

void DataDocumentDrawingGraph::putSelectedControllersOntoClipboard() {
    const auto forms = clipboardForSelection(selectedCommandsInListOrder());
    // Leaving before declareTypes keeps the pasteboard untouched when the selection is empty or
    // has an unbalanced group.
    if (forms.empty()) return;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    std::vector<std::string> types;
    for (const auto& form : forms) types.push_back(form.first);
    pasteboard->declareTypes(types);
    for (const auto& [type, bytes] : forms) pasteboard->setDataForType(bytes, type);
}
