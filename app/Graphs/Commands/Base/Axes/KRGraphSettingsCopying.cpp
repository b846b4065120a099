/*
 * Serves the copying of settings between Cartesian graphs. A command's stored form is taken, cut
 * down to chosen keys if wanted, and then either put on the pasteboard or applied to the matching
 * command of the other graphs. The functions keep no state of their own.
 */
#include "app/Graphs/Commands/Base/Axes/KRGraphSettingsCopying.h"

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Menu.h"

namespace KRGraphSettingsCopying {

platform::PropertyList selfContainedList(DataDrawingCommand& command) {
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    return command.propertyList(options);
}

std::shared_ptr<platform::MenuItem> gearItem(const std::string& title, const std::string& action,
                                             platform::ControlTarget* target) {
    auto item = platform::MenuItem::create(title);
    item->setAction(action);
    item->setTarget(target);
    return item;
}

platform::PropertyList pick(const platform::PropertyList& list, const std::set<std::string>& keys) {
    platform::PropertyList picked = platform::PropertyList::dictionary();
    // Goes through the wanted keys, not the list, so the result is a dictionary even when nothing
    // matches: keys B and C picked from a list of A and B give just B.
    for (const auto& key : keys)
        if (const platform::PropertyList* value = list.get(key)) picked.set(key, *value);
    return picked;
}

bool putOnPasteboard(const platform::PropertyList& list, const std::string& type) {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    // The type is declared before the list is stored under the same name.
    pasteboard->declareTypes({type});
    return pasteboard->setPropertyListForType(list, type);
}

void applyToOtherGraphs(DataDrawingCommand& source, const platform::PropertyList& list,
                        const std::function<DataDrawingCommand*(DataDocumentDrawing&)>& target) {
    KRDocumentLink* document = source.document();
    // Leaves before the undo stream is opened; past this point nothing returns early, so its start
    // and end stay paired.
    if (!document) return;
    document->startingAnUndoStream();
    const int64_t count = document->numberOfGraphs();
    for (int64_t i = 0; i < count; ++i) {
        auto* graph = dynamic_cast<DataDocumentDrawing*>(document->graphAtLocation(i));
        // The cast gives null for a graph of another kind, so the link lookup has to answer null
        // for null; the callback then gets a real Cartesian graph. The source's own graph is
        // passed over.
        if (!KRCartesianGraphLink::of(graph) || graph == source.insideDrawing()) continue;
        // The callback may answer null for a graph without a matching command, which is then left
        // unchanged.
        if (DataDrawingCommand* command = target(*graph)) command->setFromPropertyListRecordUndo(list);
    }
    document->endingAnUndoStream();
}

bool documentHasSeveralGraphs(DataDrawingCommand& command) {
    KRDocumentLink* document = command.document();
    // No document gives false, and so does a single graph, which has no other to copy to.
    return document && document->numberOfGraphsWithCanvas() > 1;
}

}  // namespace KRGraphSettingsCopying
