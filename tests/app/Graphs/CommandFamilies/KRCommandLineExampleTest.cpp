// The bundled example, run as the README's main job runs it: a template
// whose flagged graph is a scatter, filled from a CSV file and exported to
// PDF, SVG and PNG in one batch run. Outside tools judge each file, and the
// three rasterised pictures must agree.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;
using namespace views_test;

namespace {

struct BundledExample : document_test::BatchFixture {
    fs::path examples() {
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        return fs::path(source ? source : ".") / "examples";
    }
    // Runs the example's batch job on a data file into a folder of its own,
    // which the job makes.
    int exportFlagged(const fs::path& data, const fs::path& into, std::string* output,
                      const std::string& formats = "pdf,svg,png", const std::vector<std::string>& more = {}) {
        std::ostringstream out;
        std::vector<std::string> arguments = {"ambrel", "-cmdline", data.string(), "-script",
                                              (examples() / "signal.ambrls").string(), "-flagged", into.string(),
                                              "-format", formats};
        arguments.insert(arguments.end(), more.begin(), more.end());
        int status = KRCommandLine(arguments, folder.string(), folder.string(), out);
        *output = out.str();
        return status;
    }
    // The share of pixels that differ by more than half the range from every
    // pixel within one pixel of them in the other picture (both ways): a
    // picture shifted by a pixel or drawn with other line weights agrees, one
    // with other content does not.
    static double strongDifferences(const platform::BitmapImage& a, const platform::BitmapImage& b) {
        if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh()) return 1;
        auto fa = a.opaqueCopyOnWhite(), fb = b.opaqueCopyOnWhite();
        auto grey = [](const platform::BitmapImage& image, int x, int y) {
            uint8_t p[4];
            image.rgbaAt(x, y, p);
            return (p[0] + p[1] + p[2]) / 3;
        };
        auto unmatched = [&](const platform::BitmapImage& from, const platform::BitmapImage& to, int x, int y) {
            const int v = grey(from, x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int u = std::clamp(x + dx, 0, to.pixelsWide() - 1), w = std::clamp(y + dy, 0, to.pixelsHigh() - 1);
                    if (std::abs(v - grey(to, u, w)) <= 128) return false;
                }
            return true;
        };
        int strong = 0;
        for (int y = 0; y < a.pixelsHigh(); ++y)
            for (int x = 0; x < a.pixelsWide(); ++x) strong += unmatched(*fa, *fb, x, y) || unmatched(*fb, *fa, x, y);
        return double(strong) / (a.pixelsWide() * a.pixelsHigh());
    }
};

}  // namespace

TEST_F(BundledExample, ExportsItsScatterToPDFSVGAndPNGThatAgree) {
    for (auto tool : {"/usr/bin/pdfinfo", "/usr/bin/pdftoppm", "/usr/bin/rsvg-convert", "/usr/bin/pngcheck"})
        requireTool(tool);
    ASSERT_TRUE(fs::exists(examples() / "signal.ambrls")) << examples();
    std::string output;
    const fs::path dir = folder / "full" / "pictures";
    ASSERT_EQ(exportFlagged(examples() / "measurements.csv", dir, &output), 0) << output;

    auto info = run("/usr/bin/pdfinfo " + (dir / "signal.pdf").string());
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(contains(info.output, "400 x 200 pts")) << info.output;
    EXPECT_EQ(run("/usr/bin/pngcheck -q " + (dir / "signal.png").string()).status, 0);
    ASSERT_EQ(run("/usr/bin/pdftoppm -png -r 72 -singlefile " + (dir / "signal.pdf").string() + " " +
                  (dir / "pdf").string()).status, 0);
    ASSERT_EQ(run("/usr/bin/rsvg-convert -o " + (dir / "svg.png").string() + " " + (dir / "signal.svg").string()).status,
              0);
    auto png = platform::ImageIO::decodeFile(dir / "signal.png");
    auto pdf = platform::ImageIO::decodeFile(dir / "pdf.png");
    auto svg = platform::ImageIO::decodeFile(dir / "svg.png");
    ASSERT_TRUE(png && pdf && svg);
    // The SVG is drawn by the same rules as the PNG; the PDF is laid out
    // without pixel snapping, and its renderer widens thin lines.
    Difference d = compare(*png, *svg);
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.shareAbove32, 0.02);  // antialiased edges only
    EXPECT_LT(strongDifferences(*png, *pdf), 0.003);

    // The data reach the graph: three other points give another picture.
    const fs::path few = folder / "few.csv";
    std::ofstream(few) << "time,signal\n0,0\n5,1\n10,-1\n";
    ASSERT_EQ(exportFlagged(few, folder / "few", &output), 0) << output;
    auto sparse = platform::ImageIO::decodeFile(folder / "few" / "signal.png");
    ASSERT_TRUE(sparse);
    EXPECT_GT(strongDifferences(*png, *sparse), 0.005);
}

// A scatter of more points than are drawn one by one is embedded as a
// bitmap: a vector file gets it at no less than 300 pixels per inch, and at
// the resolution -dpi asks for when that is finer.
TEST_F(BundledExample, VectorFilesEmbedDensePointsAtTheResolutionAsked) {
    requireTool("/usr/bin/pdfimages");
    KRPointsMarkers::setMaximumPointNumber(40'000);  // the least limit, for a small file
    const fs::path dense = folder / "dense.csv";
    {
        std::ofstream out(dense);
        out << "time,signal\n";
        for (int i = 0; i < 45000; ++i) out << i * 0.0003 << "," << ((i * 7919) % 1000) / 500.0 - 1 << "\n";
    }
    // The width in pixels of the one image of the PDF.
    auto imageWidth = [&](const fs::path& pdf) {
        auto list = run("/usr/bin/pdfimages -list " + pdf.string());
        EXPECT_EQ(list.status, 0) << list.output;
        std::istringstream lines(list.output);
        std::string line;
        std::vector<int> widths;
        for (int n = 0; std::getline(lines, line); ++n) {
            if (n < 2) continue;  // the header and its rule
            std::istringstream fields(line);
            std::string page, number, type;
            int width = 0;
            fields >> page >> number >> type >> width;
            if (type == "image") widths.push_back(width);
        }
        EXPECT_EQ(widths.size(), 1u) << list.output;
        return widths.empty() ? 0 : widths.front();
    };
    std::string output;
    ASSERT_EQ(exportFlagged(dense, folder / "plain", &output, "pdf"), 0) << output;
    ASSERT_EQ(exportFlagged(dense, folder / "fine", &output, "pdf", {"-dpi", "600"}), 0) << output;
    ASSERT_EQ(exportFlagged(dense, folder / "coarse", &output, "pdf", {"-dpi", "100"}), 0) << output;
    const int plain = imageWidth(folder / "plain" / "signal.pdf");
    const int fine = imageWidth(folder / "fine" / "signal.pdf");
    const int coarse = imageWidth(folder / "coarse" / "signal.pdf");
    EXPECT_GT(plain, 400 * 300 / 72 / 2);  // the plot area is more than half the page wide
    EXPECT_NEAR(double(fine) / plain, 2.0, 0.02);
    EXPECT_EQ(coarse, plain);  // never below 300 per inch
    KRPointsMarkers::resetMaximumPointNumber();
}

// The same job run twice, a clock second apart, writes the same bytes in
// every vector format, so that outputs can be compared and cached.
TEST_F(BundledExample, RunsOfTheSameJobWriteTheSameVectorFiles) {
    std::string output;
    ASSERT_EQ(exportFlagged(examples() / "measurements.csv", folder / "first", &output, "eps,pdf,svg"), 0) << output;
    const std::time_t started = std::time(nullptr);
    while (std::time(nullptr) == started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(exportFlagged(examples() / "measurements.csv", folder / "second", &output, "eps,pdf,svg"), 0) << output;
    for (const char* name : {"signal.eps", "signal.pdf", "signal.svg"}) {
        const std::string first = readText(folder / "first" / name), second = readText(folder / "second" / name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == second) << name << " differs between the runs";
    }
    EXPECT_TRUE(readText(folder / "first" / "signal.eps").rfind("%!PS-Adobe-3.0 EPSF-3.0", 0) == 0);
}

// The tick labels of one axis share their decimals: the y axis of the
// bundled example reads 0.0 beside 0.5, its x axis whole numbers.
TEST_F(BundledExample, TickLabelsOfAnAxisShareTheirDecimals) {
    std::string output;
    ASSERT_EQ(exportFlagged(examples() / "measurements.csv", folder / "svg", &output, "svg"), 0) << output;
    const std::string svg = readText(folder / "svg" / "signal.svg");
    std::vector<std::string> texts;
    for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const size_t start = svg.find('>', at) + 1;
        texts.push_back(svg.substr(start, svg.find('<', start) - start));
    }
    const std::vector<std::string> expected = {"Signal (V)", "\u22120.5", "0.0", "0.5", "1.0", "Time (s)",
                                               "0", "2", "4", "6", "8", "10", "12", "14", "16", "Measured signal"};
    EXPECT_EQ(texts, expected);
}
