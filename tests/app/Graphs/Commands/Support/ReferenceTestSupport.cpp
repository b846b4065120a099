#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace command_test {

ambrel_test::CommandResult runPython(const std::string& script, const std::vector<std::filesystem::path>& arguments) {
    const auto dir = ambrel_test::freshDir("command-python");
    std::ofstream(dir / "script.py") << script;
    std::string command = "/usr/bin/python3 " + (dir / "script.py").string();
    for (const auto& a : arguments) command += " " + a.string();
    return ambrel_test::run(command);
}

std::vector<double> pythonNumbers(const std::string& script) {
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

std::string readByPython(const platform::PropertyList& stored, const std::string& script) {
    const auto dir = ambrel_test::freshDir("stored-form");
    std::ofstream(dir / "command.plist") << platform::PropertyListCodec::toXML(stored);
    const auto result = runPython("import plistlib, sys\nd = plistlib.load(open(sys.argv[1], 'rb'))\n" + script,
                                  {dir / "command.plist"});
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

platform::PropertyList writtenByPython(const std::string& script) {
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

std::string exact(double v) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

std::shared_ptr<platform::BitmapImage> renderedThroughSVG(DataDocumentDrawingGraph* graph, KRSize size, int w, int h) {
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

}  // namespace command_test
