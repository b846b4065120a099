#pragma once
// The independent references the command tests check their numbers and
// pictures against: scripts run under the system's Python (numpy, scipy,
// plistlib), and a graph exported as SVG and rendered by rsvg-convert. A
// missing interpreter, module or renderer fails the test; it does not skip.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyList.h"
#include "tests/support/TestSupport.h"

class DataDocumentDrawingGraph;

namespace command_test {

// A Python script run with the paths as its arguments: its status and output.
ambrel_test::CommandResult runPython(const std::string& script, const std::vector<std::filesystem::path>& arguments = {});

// What a Python script prints: one number per line.
std::vector<double> pythonNumbers(const std::string& script);

// A stored form written as XML and read back by plistlib as d; what the script prints.
std::string readByPython(const platform::PropertyList& stored, const std::string& script);

// The stored form d that a Python script writes with plistlib ("red" is a colour it may use).
platform::PropertyList writtenByPython(const std::string& script);

// The shortest text that reads back as the value (for scripts).
std::string exact(double v);

// A graph exported as SVG and rendered at w x h pixels, on white; none when a step fails.
std::shared_ptr<platform::BitmapImage> renderedThroughSVG(DataDocumentDrawingGraph* graph, KRSize size, int w, int h);

// Compares a picture with tests/data/app/<folder>/<name> (a shade of
// difference allowed for anti-aliasing and text, shapes not); with the
// variable `writeVariable` set, writes the reference first.
void compareWithReference(const platform::BitmapImage& image, const std::string& folder, const std::string& name,
                          const char* writeVariable);

// The graph exported as SVG (300 x 200 points), rendered by rsvg-convert and
// compared with tests/data/app/<folder>/<name>.
void compareChartWithReference(DataDocumentDrawingGraph& graph, const std::string& folder, const std::string& name,
                               const char* writeVariable);

}  // namespace command_test
