#include "app/Graphs/Graph/KRCommandRegistry.h"

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/KRAxisSettings.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Graphs/Commands/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"

KRCommandRegistry& KRCommandRegistry::shared() {
    static KRCommandRegistry registry;
    return registry;
}

KRCommandRegistry::KRCommandRegistry() {
    kinds_["Main Axis"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRAxisSettings>(g); };
    kinds_["X Axis"] = [](DataDocumentDrawing* g) { return KRSingleAxisCommand::createNewXFor(g); };
    kinds_["Y Axis"] = [](DataDocumentDrawing* g) { return KRSingleAxisCommand::createNewYFor(g); };
    kinds_["Scatter"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRPointsCommand>(g); };
    kinds_["Open"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(g); };
    kinds_["Close"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRCollapserCommandClose>(g);
    };
    kinds_["Plot"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRPlotCommand>(g); };
    kinds_["Plots"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRPlotsCommand>(g); };
    kinds_["Lines"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRLinesCommand>(g); };
    kinds_["Connection"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRConnectionCommand>(g);
    };
    kinds_["Function"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRFunctionCommand>(g);
    };
    kinds_["Region"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRRegionCommand>(g); };
    kinds_["Scalar Field"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRScalarFieldCommand>(g);
    };
    kinds_["Color Ramp Legend"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRColorRampLegendCommand>(g);
    };
    kinds_["Range"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRRangeCommand>(g); };
    kinds_["Zoom"] = [](DataDocumentDrawing* g) { return KRZoomCommand::createNewFor(g); };
    kinds_["Freehand"] = [](DataDocumentDrawing* g) { return KRFreehandCommand::createNewFor(g); };
    kinds_["Anchored Image"] = [](DataDocumentDrawing* g) { return KRAnchoredImageCommand::createNewFor(g); };
    kinds_["Pivot"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRPivotCommand>(g); };
    kinds_["Bars"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRBarsCommand>(g); };
    kinds_["Legend"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRLegendCommand>(g); };
    kinds_["Custom Legend"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRCustomLegendCommand>(g);
    };
    kinds_["Pie"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRPieCommand>(g); };
    kinds_["Simple Bars"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(g);
    };
    kinds_["Box"] = [](DataDocumentDrawing* g) { return KRBoxCommand::createNewFor(g); };
    kinds_["Fit"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRFitCommand>(g); };
    kinds_["Histogram"] = [](DataDocumentDrawing* g) { return KRHistogramCommand::createNewFor(g); };
    kinds_["ND Fit"] = [](DataDocumentDrawing* g) { return KRMultidimensionalFitCommand::createNewFor(g); };
    kinds_["Extra Axis"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRExtraAxisCommand>(g);
    };
    kinds_["Label"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRLabelCommand>(g); };
    kinds_["Bracket"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRBracketCommand>(g); };
    kinds_["Stock"] = [](DataDocumentDrawing* g) { return DataDrawingCommand::createNewFor<KRStockCommand>(g); };
    kinds_["Multiple Lines"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRMultipleLinesCommand>(g);
    };
    kinds_["Text Block"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRTextBlockController>(g);
    };
    kinds_["Style Settings"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRStyleSettingsGraph>(g);
    };
    kinds_["Canvas Settings"] = [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<KRCanvasSettingsGraph>(g);
    };
}

void KRCommandRegistry::registerKind(const std::string& type, Factory factory) {
    std::lock_guard<std::mutex> guard(lock_);
    kinds_[type] = std::move(factory);
}

KRCommandRegistry::Factory KRCommandRegistry::replaceKind(const std::string& type, Factory factory) {
    std::lock_guard<std::mutex> guard(lock_);
    Factory old;
    auto it = kinds_.find(type);
    if (it != kinds_.end()) old = std::move(it->second);
    if (factory)
        kinds_[type] = std::move(factory);
    else if (it != kinds_.end())
        kinds_.erase(it);
    return old;
}

bool KRCommandRegistry::knows(const std::string& type) const {
    std::lock_guard<std::mutex> guard(lock_);
    return kinds_.count(type) > 0;
}

std::vector<std::string> KRCommandRegistry::kinds() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> types;
    for (const auto& entry : kinds_) types.push_back(entry.first);
    return types;
}

std::shared_ptr<DataDrawingCommand> KRCommandRegistry::create(const std::string& type,
                                                              DataDocumentDrawing* graph) const {
    Factory factory;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = kinds_.find(type);
        if (it == kinds_.end()) return nullptr;
        factory = it->second;
    }
    return factory(graph);
}
