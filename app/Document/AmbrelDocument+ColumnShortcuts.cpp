// What the column menus ask of the document: category axes of the current
// graph, and number-from-column parameters.
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The axis settings of that number of the current graph: the main axes'
// settings or a split axis command; none (reported by the graph) otherwise.
DataDrawingCommand* axisController(DataDocumentDrawing* drawing, KRColumnShortcutsLink::Axis axis, int64_t number) {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing);
    if (!graph) return nullptr;
    return axis == KRColumnShortcutsLink::Axis::X ? graph->xAxisController(number) : graph->yAxisController(number);
}

}  // namespace

bool AmbrelDocument::selectCategoryColumnForAxis(Axis axis, int64_t axisNumber, KRColumnLink& column) {
    DataDrawingCommand* controller = axisController(currentGraph(), axis, axisNumber);
    if (auto* main = dynamic_cast<KRAxisSettings*>(controller)) {
        axis == Axis::X ? main->selectXCategoryColumn(&column) : main->selectYCategoryColumn(&column);
        return true;
    }
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(controller)) {
        axis == Axis::X ? split->selectXCategoryColumn(&column) : split->selectYCategoryColumn(&column);
        return true;
    }
    return false;
}

bool AmbrelDocument::selectAutomaticAxis(Axis axis, int64_t axisNumber) {
    DataDrawingCommand* controller = axisController(currentGraph(), axis, axisNumber);
    if (auto* main = dynamic_cast<KRAxisSettings*>(controller)) {
        axis == Axis::X ? main->selectAutomaticXAxis() : main->selectAutomaticYAxis();
        return true;
    }
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(controller)) {
        axis == Axis::X ? split->selectAutomaticXAxis() : split->selectAutomaticYAxis();
        return true;
    }
    return false;
}

bool AmbrelDocument::createNumberFromColumnParameter(const std::string& name, KRColumnLink& column, int code) {
    // A program built without the kind (a test, an embedding host) says so
    // instead of making a parameter that reads nothing.
    KRVariable* parameter = createNumberFromColumnVariable(name, nullptr);
    if (!parameter) {
        VQMessageCenter::addMessage("Number from column parameters are not available");
        return false;
    }
    parameter->selectColumn(&column, code);
    if (const auto& field = parameter->nameField()) field->selectText();
    return true;
}
