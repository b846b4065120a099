/*
 * Hands a test's data to an outside program through files in a scratch directory and turns what
 * comes back into values the test can check. Numbers and property lists go through Python, graphs
 * through an SVG that rsvg-convert turns into a PNG. The helpers build on each other: those for
 * property lists pass runPython the path of their data file, and the chart comparison renders
 * first and then hands its image to the pixel comparison. A failing step is recorded as a test
 * failure where it happens.
 */
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace command_test {

ambrel_test::CommandResult runPython(const std::string& script, const std::vector<std::filesystem::path>& arguments) {
    const auto dir = ambrel_test::freshDir("command-python");
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before Python opens it.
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
            // from_chars leaves the value alone when a line does not begin with a number, so
            // "None" still gives an entry, NaN, and the numbers after it keep their positions.
            double v = NAN;
            std::from_chars(line.data(), line.data() + line.size(), v);
            numbers.push_back(v);
        }
    return numbers;
}

std::string readByPython(const platform::PropertyList& stored, const std::string& script) {
    const auto dir = ambrel_test::freshDir("stored-form");
    std::ofstream(dir / "command.plist") << platform::PropertyListCodec::toXML(stored);
    // The script is pasted after the line that loads d, so its first line must not be indented.
    const auto result = runPython("import plistlib, sys\nd = plistlib.load(open(sys.argv[1], 'rb'))\n" + script,
                                  {dir / "command.plist"});
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

platform::PropertyList writtenByPython(const std::string& script) {
    const auto dir = ambrel_test::freshDir("older-form");
    // The dump call is joined directly to the script, so a script that is not empty must end with
    // a newline and leave its result in d.
    const auto result = runPython("import plistlib, sys\n"
                                  "red = {'Space': 'NSDeviceRGBColorSpace', 'Red': 1.0, 'Green': 0.0, 'Blue': 0.0}\n" +
                                      script +
                                      "plistlib.dump(d, open(sys.argv[1], 'wb'), fmt=plistlib.FMT_XML)\n",
                                  {dir / "old.plist"});
    EXPECT_EQ(result.status, 0) << result.output;
    std::ifstream in(dir / "old.plist");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto list = platform::PropertyListCodec::fromXML(text);
    EXPECT_TRUE(list);
    // After a recorded failure the caller still gets a dictionary and can go on without a null
    // check.
    return list ? *list : platform::PropertyList::dictionary();
}

std::string exact(double v) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the two ends of the text.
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
    // rsvg-convert gets no background colour here, so the PNG may have transparent pixels; they
    // are put on white before colours are compared.
    return image ? image->opaqueCopyOnWhite() : nullptr;
}

void compareWithReference(const platform::BitmapImage& image, const std::string& folder, const std::string& name,
                                 const char* writeVariable) {
    const auto path = ambrel_test::dataDir() / "app" / folder / name;
    auto png = platform::ImageIO::encodePNG(image);
    ASSERT_TRUE(png);
    // Only the presence of the variable counts, even with an empty value. The file just written is
    // read back below, so such a run compares the picture with itself.
    if (std::getenv(writeVariable)) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    }
    auto reference = platform::ImageIO::decodeFile(path);
    ASSERT_TRUE(reference) << path << " is missing";
    // The loop reads both pictures at the same coordinates, so unequal sizes must end the function
    // here.
    ASSERT_EQ(reference->pixelsWide(), image.pixelsWide());
    ASSERT_EQ(reference->pixelsHigh(), image.pixelsHigh());
    int differing = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t a[4], b[4];
            image.rgbaAt(x, y, a);
            reference->rgbaAt(x, y, b);
            // A pixel counts once, at the first channel that is off by more than 24: 100 against
            // 124 passes, 100 against 125 counts.
            for (int c = 0; c < 4; ++c)
                if (std::abs(a[c] - b[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    // Anti-aliasing and text may differ by a shade between library versions; shapes may not.
    EXPECT_LE(differing, image.pixelsWide() * image.pixelsHigh() / 200);
    // One pixel in 200 may differ, so 300 x 200 allows 60000 / 200 = 300. Beyond that the current
    // picture is saved for a look beside the reference.
    if (differing > image.pixelsWide() * image.pixelsHigh() / 200) {
        auto out = ambrel_test::freshDir(folder) / name;
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
        ADD_FAILURE() << "current picture: " << out;
    }
}

void compareChartWithReference(DataDocumentDrawingGraph& graph, const std::string& folder, const std::string& name,
                                      const char* writeVariable) {
    // The size in points equals the size in pixels given to rsvg-convert below, so one point
    // becomes one pixel.
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(&graph, KRSize{300, 200}));
    const auto svg = exporter.svgData();
    ASSERT_TRUE(svg);
    const auto dir = ambrel_test::freshDir(folder + "-svg");
    views_test::save(dir / "graph.svg", *svg);
    const auto result = ambrel_test::run("/usr/bin/rsvg-convert -w 300 -h 200 -b white -o " + (dir / "graph.png").string() +
                                         " " + (dir / "graph.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "graph.png");
    ASSERT_TRUE(image);
    compareWithReference(*image, folder, name, writeVariable);
}

}  // namespace command_test
