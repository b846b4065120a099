// Cut, copy, paste and delete of the document window: they act on the
// commands selected in the current graph, else on the selected definitions,
// else on the table. Definitions go between documents as
// "MBParameterClipboard", a copied graph as kGraphClipboardType. What another
// running copy of the program copied is read as another process's lists.
#include <algorithm>
#include <optional>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A type name is this prefix plus the name of one part, so "MBCommandClipboard-X Axis" carries the
// part "X Axis". paste() gathers the forms by the prefix and damagedCommandForm() cuts it off
// again.
constexpr const char* kCommandTypePrefix = "MBCommandClipboard-";

// No graph and no selection both give an empty list. The callers take that as the sign to go on to
// the definitions or the table.
std::vector<DataDrawingCommand*> selectedCommands(DataDocumentDrawing* graph) {
    return graph ? graph->selectedCommandsInListOrder() : std::vector<DataDrawingCommand*>();
}

// The selected commands of the graph on the general pasteboard, in every form the graph gives.
void putCommandsOnClipboard(DataDocumentDrawing* graph) {
    if (graph) graph->putSelectedControllersOntoClipboard();
}

using ClipboardForms = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The first form of copied commands that cannot be read, told as the user
// reads it; none when every form reads: the head settings each a stored
// command, the split axes and the other commands lists of them.
std::optional<std::string> damagedCommandForm(const ClipboardForms& forms) {
    for (const auto& [type, bytes] : forms) {
        // Each type must start with the prefix, which paste() sees to when it gathers the forms. A
        // name shorter than the prefix would make substr throw.
        const std::string kind = type.substr(std::string(kCommandTypePrefix).size());
        const bool listed = kind == "X Axis" || kind == "Y Axis" || kind == "Command";
        const std::optional<platform::PropertyList> list = platform::PropertyListCodec::fromBinary(bytes);
        // Bytes that do not decode fail here whatever their kind. An empty array passes, since the
        // loop below then finds no entry to reject.
        bool readable = list && (listed ? list->isArray() : list->isDictionary());
        if (readable && listed)
            for (const platform::PropertyList& entry : list->asArray()) readable = readable && entry.isDictionary();
        if (!readable)
            return "The clipboard holds commands of Ambrel whose part \"" + kind +
                   "\" is damaged; nothing was pasted.";
    }
    return std::nullopt;
}

// A paste of one of our own kinds whose data is damaged changes nothing: it says why and beeps.
void refusePaste(const std::string& what, const std::string& why) {
    VQMessageCenter::addMessageLongVersion(what + " could not be read", why);
    platform::Application::beep();
}

}  // namespace

// None means that the data as a whole is not a list. An empty vector means a list without a usable
// entry, which pasteDefinitions() treats differently: it refuses the first outright and counts the
// skipped entries of the second.
std::optional<std::vector<platform::PropertyList>> AmbrelDocument::parameterClipboardEntries(
    const std::vector<uint8_t>& data, size_t* skipped) {
    // Set before the early return, so the caller reads a valid count even when the data is no
    // list.
    if (skipped) *skipped = 0;
    auto list = platform::PropertyListCodec::fromData(data);
    if (!list || !list->isArray()) return std::nullopt;
    std::vector<platform::PropertyList> entries;
    for (const auto& element : list->asArray()) {
        // A bad entry costs only itself: a dictionary, a string and a dictionary give two entries
        // and a skipped count of 1.
        if (element.isDictionary())
            entries.push_back(element);
        else if (skipped)
            ++*skipped;
    }
    return entries;
}

void AmbrelDocument::putSelectedParametersOnClipboard() {
    platform::PropertyList context = platform::PropertyList::dictionary();
    context.set("For a Dictionary", platform::PropertyList::boolean(true));
    platform::PropertyList list = platform::PropertyList::array();
    // Selected entries that are not variables, or that have no stored form, are left out without a
    // message. With nothing to store, an empty list still goes onto the clipboard.
    if (auto selected = definedObjects_->selectedControllersInIncreasingOrderWith(nullptr, false))
        for (const auto& entry : *selected)
            if (auto* variable = dynamic_cast<KRVariable*>(entry.get()))
                if (platform::PropertyList stored = variable->propertyList(context); !stored.isNone())
                    list.push(std::move(stored));
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({kParameterClipboardType});
    std::vector<uint8_t> bytes;
    // A failed encoding is reported rather than thrown out of the copy, and empty data is then set
    // for the type declared above.
    try {
        bytes = platform::PropertyListCodec::toBinary(list);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageLongVersion("Could not copy the selection (parameters).  Please report", e.what());
        bytes.clear();
    }
    pasteboard->setDataForType(std::move(bytes), kParameterClipboardType);
}

// Only one kind is copied: with two commands and three definitions selected, the commands go and
// the definitions stay behind. Copying changes nothing in the document, so unlike cut there is no
// read-only test.
void AmbrelDocument::copySelection() {
    DataDocumentDrawing* graph = currentGraph();
    if (auto commands = selectedCommands(graph); !commands.empty())
        putCommandsOnClipboard(graph);
    else if (definedObjects_->howManySelected() > 0)
        putSelectedParametersOnClipboard();
    else
        table_->copyAndDelete(false);
}

namespace {

// The selected definitions may all go; a locked one beeps (once each) and stops the action.
bool noLockedDefinition(VQDraggableViewsController& list) {
    // All or nothing: one locked variable among five selected keeps the other four too. Entries
    // that are not variables never count as locked.
    int locked = 0;
    for (const auto& entry : list.selectedControllers())
        if (auto* variable = dynamic_cast<KRVariable*>(entry.get()); variable && variable->isLocked()) ++locked;
    for (int i = 0; i < locked; ++i) platform::Application::beep();
    return locked == 0;
}

}  // namespace

void AmbrelDocument::deleteSelectedEntries() {
    if (isReadOnly()) return;
    DataDocumentDrawing* graph = currentGraph();
    // A copy taken before anything is deleted. The later tests must see the selection as it was:
    // asking the graph again after its commands are gone could find none and delete the selected
    // definitions as well.
    const auto commands = selectedCommands(graph);
    const bool definitions = definedObjects_->howManySelected() > 0;
    if (commands.empty() && !definitions) return;  // the table handles its own deletion
    // Locks matter only when the definitions are what will go. The test comes before the stream
    // scope opens, so a refused delete has changed nothing.
    if (commands.empty() && !noLockedDefinition(*definedObjects_)) return;
    StreamScope stream(*this);
    if (graph && !commands.empty()) graph->deleteSelection(commands);
    if (commands.empty()) {
        // Looked up one by one, so that earlier deletions do not shift later ones.
        std::vector<KRVariable*> victims;
        // The variables are collected first and deleted in a second loop, so the selection is not
        // walked while deletions change it. The pointers do not own the variables.
        if (auto selected = definedObjects_->selectedControllersInIncreasingOrderWith(nullptr, false))
            for (const auto& entry : *selected)
                if (auto* v = dynamic_cast<KRVariable*>(entry.get())) victims.push_back(v);
        for (KRVariable* v : victims) deleteParameter(v);
    }
    setActionNameForUndo("Delete");
}

void AmbrelDocument::cutSelection() {
    // Tested before the copy, so that a cut refused in a read-only document leaves the clipboard
    // as it was.
    if (isReadOnly()) return;
    DataDocumentDrawing* graph = currentGraph();
    const auto commands = selectedCommands(graph);
    if (commands.empty() && definedObjects_->howManySelected() == 0) {
        table_->copyAndDelete(true);
        return;
    }
    // deleteSelectedEntries() makes the same test, but only after the copy. Made here first, a
    // locked definition stops the cut before the clipboard is overwritten, and the second test
    // then passes without beeping again.
    if (commands.empty() && !noLockedDefinition(*definedObjects_)) return;
    if (!commands.empty())
        putCommandsOnClipboard(graph);
    else
        putSelectedParametersOnClipboard();
    StreamScope stream(*this);
    deleteSelectedEntries();
    // Must follow the deletion, which has just set the name "Delete".
    setActionNameForUndo("Cut");
}

namespace {
// The two keys are the format shared by addCurrentGraphToClipboard() and pasteGraph(). Changing
// one means that a graph copied by a running copy with the old key no longer pastes.
constexpr const char* kCopiedGraph = "Graph";
constexpr const char* kCopiedAdditional = "Additional";
}  // namespace

// False when there is no current entry, when the entry does not draw in the canvas, or when the
// pasteboard does not take the list.
bool AmbrelDocument::addCurrentGraphToClipboard() {
    DataDocumentDrawingProtocol* graph = currentEntry();
    if (!graph || !graph->drawsInCanvas()) return false;
    const platform::PropertyList copied = platform::PropertyList::dictionary(
        {{kCopiedGraph, graph->propertyList(false)}, {kCopiedAdditional, graph->additionalProperties()}});
    return platform::Pasteboard::generalPasteboard()->setPropertyListForType(copied, kGraphClipboardType);
}

// Every check comes before the stream scope, so false means that the document is unchanged and
// paste() can say that nothing was pasted.
bool AmbrelDocument::pasteGraph(const std::vector<uint8_t>& data) {
    const std::optional<platform::PropertyList> copied = platform::PropertyListCodec::fromData(data);
    // Points into the decoded list, so that list has to live until the graph is inserted.
    const platform::PropertyList* stored = copied && copied->isDictionary() ? copied->get(kCopiedGraph) : nullptr;
    if (!stored || !stored->isDictionary()) return false;
    const platform::PropertyList* additional = copied->get(kCopiedAdditional);
    // The new graph goes right after the current entry: a current location of 2 gives 3. Without a
    // location it goes to the end, so with four graphs it gets 4.
    const std::optional<int64_t> current = locationOfGraphOrGroup(currentEntry());
    StreamScope stream(*this);
    // Missing or malformed additional properties do not refuse the paste: the stored graph itself
    // then serves for both arguments.
    insertGraphFromStored(current ? *current + 1 : numberOfGraphs(), *stored,
                          additional && additional->isDictionary() ? *additional : *stored);
    setActionNameForUndo("Paste Graph");
    return true;
}

// A clipboard can hold several kinds at once, so the order of the tests below decides what is
// pasted. The first kind that matches ends the method, even when its paste fails.
void AmbrelDocument::paste(bool intoGraphList) {
    if (isReadOnly()) return;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    const auto types = pasteboard->types();
    const auto holds = [&](const std::string& type) { return std::find(types.begin(), types.end(), type) != types.end(); };
    // The serial numbers in another process's lists name nothing here.
    std::optional<KRForeignListScope> foreign;
    // The scope is declared outside this test so that it lasts for the whole paste, whichever
    // branch reads the lists.
    if (pasteboard->writtenByAnotherProcess()) foreign.emplace();
    if (intoGraphList && holds(kGraphClipboardType)) {
        const auto data = pasteboard->dataForType(kGraphClipboardType);
        if (!data || !pasteGraph(*data))
            refusePaste("The copied graph",
                        "The clipboard holds a graph of Ambrel whose data is damaged; nothing was pasted.");
        return;
    }
    if (holds(kCommandClipboardType)) {
        // Commands need a graph of this class. Any other current graph, or none, beeps and ends
        // here instead of trying the later kinds.
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(currentGraph());
        if (!graph) return platform::Application::beep();
        ClipboardForms forms;
        // A type that is announced but yields no data is left out, so it is not reported as
        // damaged.
        for (const auto& type : types)
            if (type.rfind(kCommandTypePrefix, 0) == 0)
                if (auto bytes = pasteboard->dataForType(type)) forms.emplace_back(type, std::move(*bytes));
        // Checked before the stream scope opens, so one damaged part refuses all the commands and
        // leaves the graph untouched.
        if (const std::optional<std::string> damaged = damagedCommandForm(forms))
            return refusePaste("The copied commands", *damaged);
        StreamScope stream(*this);
        graph->pasteCommands(forms, selectedCommands(graph));
        setActionNameForUndo("Paste");
        return;
    }
    if (holds(kParameterClipboardType)) return pasteDefinitions(pasteboard->dataForType(kParameterClipboardType));
    const auto tablePaste = [&] {
        if (!table_->paste()) platform::Application::beep();
    };
    // Comes before the text test, so a clipboard with both columns and text is pasted as columns.
    if (holds(DataDocumentTable::kColumnDataType) || holds("QXDataColumns")) return tablePaste();
    DataDocumentDrawing* graph = currentGraph();
    // Without a current graph, copied files are not refused here: the tests for text below still
    // get their turn.
    if (holds(KRDrawingView::kFileNamesType) && graph) {
        // The graph adds the files as one undo step of its own.
        if (graph->pasteFile().empty()) return platform::Application::beep();
        setActionNameForUndo("Paste");
        return;
    }
    // A graph copied here comes with its SVG source as text: the graph takes it.
    if (graph && holds(KRDrawingView::kGraphicType)) return graph->pasteGraphic();
    // Text wins over a plain picture: a clipboard with both text and TIFF goes to the table.
    if (holds(DataDocumentTable::kTabularTextType) || holds(platform::Pasteboard::kStringType)) return tablePaste();
    if (graph && (holds(KRDrawingView::kGraphicType) || holds(KRDrawingView::kTIFFType) ||
                  holds(KRImageView::kPNGType) || holds(KRDrawingView::kPDFType)))
        return graph->pasteGraphic();
    platform::Application::beep();
}

void AmbrelDocument::pasteDefinitions(const std::optional<std::vector<uint8_t>>& data) {
    size_t skipped = 0;
    // Missing data is read as empty bytes, so it takes the same path as unreadable data.
    const auto entries = parameterClipboardEntries(data.value_or(std::vector<uint8_t>{}), &skipped);
    if (!entries)
        return refusePaste("The copied definitions",
                           "The clipboard holds definitions of Ambrel whose data is damaged; nothing was pasted.");
    // References between the pasted entries follow their new serial numbers.
    KRPropertyListGroup::startGlobal();
    std::vector<std::shared_ptr<KRVariable>> made;
    for (const auto& stored : *entries) {
        // The registry is asked first, so a form of an unknown kind is counted as skipped and no
        // variable is made from it.
        std::shared_ptr<KRVariable> entry = KRVariableRegistry::shared().knowsStoredForm(stored)
                                                ? KRVariableRegistry::controllerForPropertyList(this, stored)
                                                : nullptr;
        if (entry)
            made.push_back(std::move(entry));
        else
            ++skipped;
    }
    if (!made.empty()) {
        StreamScope stream(*this);
        // No place is given, so each definition is appended and the pasted ones keep their order
        // on the clipboard.
        for (const auto& entry : made) insertDefinitionAfter(entry, std::nullopt);
        KRPropertyListGroup::stopUsingGlobal();
        // A second loop, because an entry may refer to one that comes later in the list: all of
        // them must be in the document before connections are made.
        for (const auto& entry : made) entry->establishDependencyConnections();
        parameterListChanged();
        setActionNameForUndo("Paste");
    } else {
        // The global group was started before the entries were made, so it has to be stopped on
        // this path too.
        KRPropertyListGroup::stopUsingGlobal();
    }
    // An empty but valid list also ends here, with no message and no change.
    if (skipped == 0) return;
    // The total is rebuilt from both counts: of five entries, one no dictionary and one of an
    // unknown kind, three are made and the text reads "2 of the 5".
    const std::string count = std::to_string(skipped) + " of the " + std::to_string(skipped + made.size());
    refusePaste(made.empty() ? "The copied definitions" : "Some of the copied definitions",
                count + " definitions on the clipboard are damaged or of a kind Ambrel does not know; " +
                    (made.empty() ? "nothing was pasted." : "the others were pasted."));
}

void AmbrelDocument::copyCoordinate(const std::string& itemTitle) {
    DataDocumentDrawingGraph::copyCoordinateOfMenuTitle(itemTitle);
}

void AmbrelDocument::group(bool tableVisible, bool definitionsVisible) {
    // Selected columns take the action alone: commands and definitions are not grouped in the same
    // call.
    if (tableVisible && !table_->selectedColumnIndexes().empty()) {
        table_->addDataColumnCollapser();
        return;
    }
    DataDocumentDrawing* graph = currentGraph();
    if (auto commands = selectedCommands(graph); !commands.empty())
        if (auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph)) cartesian->addCollapserAround(commands);
    // Not an alternative to the commands above: when both are selected and the definitions are
    // visible, one call groups both.
    if (definitionsVisible && definedObjects_->howManySelected() > 0) addParameterGroup();
}
