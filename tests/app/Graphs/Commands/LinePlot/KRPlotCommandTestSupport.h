#pragma once
// A document with a table of columns (row numbers first) and a Cartesian
// graph holding one line plot, for the plot command tests.
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingTextRun.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace plot_test {

class PlotDocument : public graph_test::GraphDocument {
public:
    PlotDocument() : columns(log) { columns.columns.push_back(KRDataColumnNumber::createEmptyFor(this)); }
    ~PlotDocument() override {
        for (auto& c : columns.columns) c->setDocument(nullptr);
    }
    KRDataTableLink* table() override { return &columns; }

    // A number column of the texts (an empty text is an empty cell); its position.
    int64_t addNumbers(const std::vector<std::string>& texts) {
        columns.columns.push_back(KRDataColumnSpecified::createFromListForDocument(texts, this));
        return int64_t(columns.columns.size()) - 1;
    }
    int64_t addNumbers(const std::vector<double>& values) {
        std::vector<std::string> texts;
        for (double v : values) {
            char s[64];
            auto end = std::to_chars(s, s + sizeof s, v, std::chars_format::general, 17).ptr;
            texts.emplace_back(s, end);
        }
        return addNumbers(texts);
    }
    int64_t addTexts(const std::vector<std::string>& texts) {
        columns.columns.push_back(KRDataColumnString::createFromListForDocument(texts, this));
        return int64_t(columns.columns.size()) - 1;
    }

    column_test::ColumnTable columns;
};

// A plot as a document makes one, its line 1 unit wide (the tests draw
// without binding "pen" to a style sheet).
inline std::shared_ptr<KRPlotCommand> newPlot(DataDocumentDrawing* graph) {
    auto p = DataDrawingCommand::createNewFor<KRPlotCommand>(graph);
    p->establishDependencyConnections();
    p->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    return p;
}

struct PlotFixture : ::testing::Test {
    PlotFixture() { app_test::clearMessages(); }
    std::shared_ptr<KRPlotCommand> plot() {
        if (!command) command = newPlot(graph.get());
        return command;
    }
    std::shared_ptr<KRPlotCommand> plotOf(int64_t x, int64_t y) {
        plot()->setXColumnYColumn(x, y);
        return command;
    }

    PlotDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRPlotCommand> command;
};

// Every node of the tree of type T, depth first.
template <class T>
std::vector<std::shared_ptr<T>> nodesOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<T>> out;
    std::function<void(const VQDrawingBasic::Ptr&)> walk = [&](const VQDrawingBasic::Ptr& n) {
        if (auto t = std::dynamic_pointer_cast<T>(n)) out.push_back(t);
        // A run of labels stands for its text nodes.
        if (auto run = std::dynamic_pointer_cast<VQDrawingTextRun>(n)) walk(run->expanded());
        if (auto g = std::dynamic_pointer_cast<VQDrawingGroup>(n))
            for (const auto& c : g->children()) walk(c);
    };
    walk(node);
    return out;
}

// Data x in [x0, x1] and y in [y0, y1] drawn linearly onto a 400 × 300 region at the origin.
inline std::shared_ptr<VQ1DAdezDrawingInfo> linearInfo(double x0, double x1, double y0, double y1,
                                                       bool screen = true) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const VQRect region = VQRectMake(0, 0, 400, 300);
    info->setGraphRegion(region);
    info->setAxisRegion(region);
    info->setDrawRegion(region);
    info->setAxisRect(region);
    info->setXLinearShiftScale(-x0, 400 / (x1 - x0));
    info->setYLinearShiftScale(-y0, 300 / (y1 - y0));
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setDestinationIsResolutionIndependentResolutionScale(!screen, 1);
    info->setPrepareForScale(1);
    return info;
}

}  // namespace plot_test
