#pragma once
// A document with a Cartesian graph for the function command tests: function
// commands made as the graph makes them, drawing information for a linear or
// logarithmic window onto a 400 x 300 region, and the independent references
// the numbers are checked against (numpy's Mersenne Twister, scipy's
// minimiser and root finder) run under the system's Python.
#include <gtest/gtest.h>

#include <array>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"
#include "tests/support/TestSupport.h"

namespace function_test {

struct FunctionFixture : ::testing::Test {
    FunctionFixture() { app_test::clearMessages(); }

    // A command of the graph with the function over the interval, its line 1 unit wide.
    std::shared_ptr<KRFunctionCommand> add(const std::string& function, const std::string& range = "0,1") {
        auto command = DataDrawingCommand::createNewFor<KRFunctionCommand>(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        command->functionInput().setStringValueRecordUndo(function, false);
        command->range().setRangeStringRecordUndo(range, false);
        return command;
    }

    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

// Data x in [x0, x1] and y in [y0, y1] onto a 400 x 300 region at the
// origin, each axis linear or logarithmic.
inline std::shared_ptr<VQ1DAdezDrawingInfo> windowInfo(double x0, double x1, double y0, double y1, bool xLinear = true,
                                                       bool yLinear = true) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const VQRect region{0, 0, 400, 300};
    info->setGraphRegion(region);
    info->setAxisRegion(region);
    info->setDrawRegion(region);
    info->setAxisRect(region);
    if (xLinear) info->setXLinearShiftScale(-x0, 400 / (x1 - x0));
    else info->setXLogarithmicShiftScale(-400 * std::log(x0) / std::log(x1 / x0), 400 / std::log(x1 / x0));
    if (yLinear) info->setYLinearShiftScale(-y0, 300 / (y1 - y0));
    else info->setYLogarithmicShiftScale(-300 * std::log(y0) / std::log(y1 / y0), 300 / std::log(y1 / y0));
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setDestinationIsResolutionIndependentResolutionScale(false, 1);
    info->setPrepareForScale(1);
    info->setDrawingToScreen(true);
    return info;
}

// The x and f values of a curve, headers left out.
struct Points {
    std::vector<double> x, f;
};
inline Points pointsOf(const VQContainerPlot1D& curve) {
    Points p;
    const DoubleArray X = curve.plotPointer()->X(), F = curve.plotPointer()->F();
    for (long i = 0; i < X.Length(); ++i) {
        p.x.push_back(X(i));
        p.f.push_back(F(i));
    }
    return p;
}

// A Python script run with the paths as its arguments: its status and output.
inline ambrel_test::CommandResult runPython(const std::string& script,
                                            const std::vector<std::filesystem::path>& arguments = {}) {
    const auto dir = ambrel_test::freshDir("function-python");
    std::ofstream(dir / "script.py") << script;
    std::string command = "/usr/bin/python3 " + (dir / "script.py").string();
    for (const auto& a : arguments) command += " " + a.string();
    return ambrel_test::run(command);
}

// What a Python script prints: one number per line. The test fails (it does
// not skip) when the interpreter or its modules are missing.
inline std::vector<double> pythonNumbers(const std::string& script) {
    const auto result = runPython(script);
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<double> numbers;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) {
            double v = NAN;
            std::from_chars(line.data(), line.data() + line.size(), v);
            numbers.push_back(v);
        }
    return numbers;
}

// A stored form written as XML and read back by plistlib as d; what the script prints.
inline std::string readByPython(const platform::PropertyList& stored, const std::string& script) {
    const auto dir = ambrel_test::freshDir("stored-form");
    std::ofstream(dir / "command.plist") << platform::PropertyListCodec::toXML(stored);
    const auto result = runPython("import plistlib, sys\nd = plistlib.load(open(sys.argv[1], 'rb'))\n" + script,
                                  {dir / "command.plist"});
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

// The stored form d that a Python script writes with plistlib.
inline platform::PropertyList writtenByPython(const std::string& script) {
    const auto dir = ambrel_test::freshDir("older-form");
    const auto result = runPython("import plistlib, sys\n" + script +
                                      "plistlib.dump(d, open(sys.argv[1], 'wb'), fmt=plistlib.FMT_XML)\n",
                                  {dir / "old.plist"});
    EXPECT_EQ(result.status, 0) << result.output;
    std::ifstream in(dir / "old.plist");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto list = platform::PropertyListCodec::fromXML(text);
    EXPECT_TRUE(list);
    return list ? *list : platform::PropertyList::dictionary();
}

// The RGB of a rendered graph at the data point (x, y), with the drawing
// information the graph was drawn with (drawing y grows upwards, pixels down).
template <class Info>
std::array<int, 3> pixelAtData(const platform::BitmapImage& png, const Info& drawn, double x, double y, int height) {
    uint8_t px[4];
    png.rgbaAt(static_cast<int>(drawn.transformX(x)), static_cast<int>(height - drawn.transformY(y)), px);
    return std::array<int, 3>{px[0], px[1], px[2]};
}

// A graph exported as SVG and rendered by rsvg-convert (which must be
// installed) at w x h pixels, on white; none when a step fails.
inline std::shared_ptr<platform::BitmapImage> renderedThroughSVG(DataDocumentDrawingGraph* graph, KRSize size, int w, int h) {
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph, size));
    const auto svg = exporter.svgData();
    EXPECT_TRUE(svg);
    if (!svg) return nullptr;
    const auto dir = ambrel_test::freshDir("graph-svg");
    std::ofstream(dir / "graph.svg", std::ios::binary).write(reinterpret_cast<const char*>(svg->data()),
                                                             static_cast<std::streamsize>(svg->size()));
    const auto result = ambrel_test::run("/usr/bin/rsvg-convert -w " + std::to_string(w) + " -h " + std::to_string(h) +
                                         " -o " + (dir / "graph.png").string() + " " + (dir / "graph.svg").string());
    EXPECT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "graph.png");
    EXPECT_TRUE(image);
    return image ? image->opaqueCopyOnWhite() : nullptr;
}

// The shortest text that reads back as the value (for scripts).
inline std::string exact(double v) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

}  // namespace function_test
