#pragma once
// A document with a data table and a Cartesian graph for the fit command
// tests: number columns filled from values, fit commands made as the graph
// makes them and pointed at the columns, the settings by their keys, and a
// drawing information for a linear or logarithmic window onto a 400 × 300
// region. References that outside tools computed (R, numpy) are read from
// fixture files or from /usr/bin/python3.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/Support/DataTableFixture.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fit_test {

using command_test::exact;
using command_test::pointsOf;
using command_test::windowInfo;

// The points command tests' document: a data table and graphs.
using FitDocument = command_test::DataTableTestDocument;

// The value of a published number of a result (NaN when it is missing or a text).
inline double value(const KRFitResult& fit, const std::string& name) {
    return fit.number(name).value_or(NAN);
}
inline std::string text(const KRFitResult& fit, const std::string& name) {
    auto it = fit.parameterValues.find(name);
    if (it == fit.parameterValues.end()) return "(missing)";
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return exact(std::get<double>(it->second));
}

inline std::vector<double> valuesOf(const std::shared_ptr<VQDoubleArrayContainer>& a) {
    if (!a) return {};
    return std::vector<double>(a->constDoublePointer(), a->constDoublePointer() + a->length());
}
inline std::vector<int> valuesOf(const std::shared_ptr<VQIntArrayContainer>& a) {
    if (!a) return {};
    return std::vector<int>(a->constIntPointer(), a->constIntPointer() + a->length());
}

// A points container of 2 rows (x, y) or 3 rows (x, y, w).
inline KRFitCommand::ArrayPtr points(const std::vector<double>& x, const std::vector<double>& y,
                                     const std::vector<double>& w = {}) {
    const int64_t rows = w.empty() ? 2 : 3;
    auto c = VQDoubleArrayContainer::createArrayOfSizeMN(rows, static_cast<int64_t>(x.size()));
    double* p = c->mutableDoublePointer();
    for (size_t j = 0; j < x.size(); ++j) {
        p[j * rows] = x[j], p[j * rows + 1] = y[j];
        if (!w.empty()) p[j * rows + 2] = w[j];
    }
    return c;
}

inline KRFitCommand::ArrayPtr container(const std::vector<double>& v) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(v.size());
    std::copy(v.begin(), v.end(), c->mutableDoublePointer());
    return c;
}

// A fixture of tests/data/fits: lines "name: v1 v2 ..." ("#" lines skipped).
inline std::map<std::string, std::vector<double>> fixture(const std::string& file) {
    std::ifstream in(ambrel_test::dataDir() / "fits" / file);
    EXPECT_TRUE(in.good()) << file;
    std::map<std::string, std::vector<double>> entries;
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
        std::vector<double>& values = entries[line.substr(0, colon)];
        std::istringstream numbers(line.substr(colon + 2));
        for (std::string word; numbers >> word;) {
            double v = NAN;
            std::from_chars(word.data(), word.data() + word.size(), v);
            values.push_back(v);
        }
    }
    return entries;
}

struct FitFixture : ::testing::Test {
    FitFixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        KRDependencyBase::setShouldExpectChanges(true);
        platform::RunLoop::main().drain();
        graph = doc.addGraph();
    }
    ~FitFixture() override { platform::RunLoop::main().drain(); }

    // A number column at the end of the table; answers its position.
    int64_t numbers(const std::string& name, const std::vector<double>& values) {
        std::vector<std::string> cells;
        for (double v : values) cells.push_back(std::isnan(v) ? std::string() : exact(v));
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, &doc);
        c->setName(name);
        const int64_t position = doc.dataTable.numberOfColumns();
        doc.dataTable.addDataColumnAtLocation(c, position);
        return position;
    }
    // A fit command of the graph on columns x and y (and a weight column).
    std::shared_ptr<KRFitCommand> add(int64_t x, int64_t y, int32_t model = KRFitCommand::kLinear,
                                      int64_t weight = -1) {
        auto command = DataDrawingCommand::createNewFor<KRFitCommand>(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->xColumn().setSelectionRecordUndo(x, false);
        command->yColumn().setSelectionRecordUndo(y, false);
        if (weight >= 0) command->weightColumn().setSelectionRecordUndo(weight, false);
        command->functionType().setTagRecordUndo(model, false);
        return command;
    }
    // A fit of the values, brought up to date for linear axes.
    std::shared_ptr<KRFitCommand> fit(const std::vector<double>& x, const std::vector<double>& y,
                                      int32_t model = KRFitCommand::kLinear, const std::vector<double>& w = {}) {
        const int64_t cx = numbers("x", x), cy = numbers("y", y);
        const int64_t cw = w.empty() ? -1 : numbers("w", w);
        auto command = add(cx, cy, model, cw);
        command->updateEverythingXLinearYLinear(true, true);
        return command;
    }

    FitDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph;
};

inline std::vector<double> range(double from, double to, double step = 1) {
    std::vector<double> v;
    for (double x = from; x <= to + 1e-12; x += step) v.push_back(x);
    return v;
}

// A fit read from a graph's stored form: the form a Python script writes with
// plistlib and the fit's own stored form read back by one.
struct StoredFormFixture : FitFixture {
    std::string readByPython(KRFitCommand& c, const std::string& script) {
        return command_test::readByPython(c.propertyList(), script);
    }
    // The commands of a graph read from the list a Python script writes with
    // plistlib (the head commands first, then `d`).
    platform::PropertyList writtenByPython(const std::string& script) {
        return command_test::writtenByPython(
            script + "head = [{'Type': 'Style Settings'}, {'Type': 'Canvas Settings'}, {'Type': 'Main Axis'}]\n"
                     "d = {'Command': head + [d]}\n");
    }
    KRFitCommand* readGraph(const platform::PropertyList& list) {
        graph->fillFromPropertyList(list, std::nullopt);
        for (const auto& c : graph->commandList())
            if (auto* fit = dynamic_cast<KRFitCommand*>(c.get())) return fit;
        return nullptr;
    }
};

}  // namespace fit_test
