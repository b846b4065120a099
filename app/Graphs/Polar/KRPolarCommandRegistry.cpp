// The fixed table of the polar kinds.
#include "app/Graphs/Polar/KRPolarCommandRegistry.h"

#include <functional>
#include <map>

#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRCanvasSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"

namespace {
using Factory = std::function<std::shared_ptr<DataDrawingCommand>(DataDocumentDrawing*)>;

// Turns a command class into a factory. The graph arrives with each call, so the shared table
// holds no pointer to a particular graph.
template <class T>
Factory make() {
    return [](DataDocumentDrawing* graph) { return DataDrawingCommand::createNewFor<T>(graph); };
}

// Built on the first call and reused afterwards. The keys are the stored "Type" strings, so
// changing one stops documents that carry the old spelling from being recognised.
const std::map<std::string, Factory>& kinds() {
    static const std::map<std::string, Factory> table{
        {"Main Axis", make<KRAxisSettingsPolar>()},       {"Style Settings", make<KRStyleSettingsPolar>()},
        {"Canvas Settings", make<KRCanvasSettingsPolar>()}, {"Open", make<KRCollapserCommandOpen>()},
        {"Close", make<KRCollapserCommandClose>()},       {"Text Block", make<KRTextBlockController>()},
        {"Plot", make<KRPlotCommandPolar>()},
    };
    return table;
}
}  // namespace

bool KRPolarCommandRegistry::knows(const std::string& type) { return kinds().count(type) > 0; }

// The match is exact: "Plot" builds a plot command, while "plot" finds no entry and gives none
// without constructing anything.
std::shared_ptr<DataDrawingCommand> KRPolarCommandRegistry::create(const std::string& type, DataDocumentDrawing* graph) {
    auto it = kinds().find(type);
    return it == kinds().end() ? nullptr : it->second(graph);
}
