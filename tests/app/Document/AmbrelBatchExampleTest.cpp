// The bundled example, run as the README's main job runs it: a template
// whose flagged graph is a scatter, filled from a CSV file and exported to
// PDF, SVG and PNG in one batch run. Outside tools judge each file, and the
// three rasterised pictures must agree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Document/AmbrelBatchDocument.h"
#include "app/KRBatchDocument.h"
#include "app/KRCommandLine.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;
using namespace views_test;

namespace {

struct BundledExample : document_test::Fixture {
    fs::path examples() {
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        return fs::path(source ? source : ".") / "examples";
    }
    // Runs the example's batch job on a data file into a folder of its own.
    int exportFlagged(const fs::path& data, const fs::path& into, std::string* output) {
        fs::create_directories(into);
        AmbrelBatchDocument::registerOpener();
        std::ostringstream out;
        int status = KRCommandLine({"ambrel", "-cmdline", data.string(), "-script", (examples() / "signal.ambrls").string(),
                                    "-flagged", into.string(), "-format", "pdf,svg,png"},
                                   into.string(), into.string(), out);
        KRBatchDocument::setOpener(nullptr);
        *output = out.str();
        return status;
    }
    // Dark pixels (on white): how much the graph draws.
    static int ink(const BitmapImage& image) {
        auto white = image.opaqueCopyOnWhite();
        int n = 0;
        for (int y = 0; y < image.pixelsHigh(); ++y)
            for (int x = 0; x < image.pixelsWide(); ++x) {
                uint8_t p[4];
                white->rgbaAt(x, y, p);
                n += p[0] < 128 && p[1] < 128 && p[2] < 128;
            }
        return n;
    }
};

}  // namespace

TEST_F(BundledExample, ExportsItsScatterToPDFSVGAndPNGThatAgree) {
    for (auto tool : {"/usr/bin/pdfinfo", "/usr/bin/pdftoppm", "/usr/bin/rsvg-convert", "/usr/bin/pngcheck"})
        requireTool(tool);
    ASSERT_TRUE(fs::exists(examples() / "signal.ambrls")) << examples();
    std::string output;
    const fs::path dir = folder / "full";
    ASSERT_EQ(exportFlagged(examples() / "measurements.csv", dir, &output), 0) << output;

    auto info = run("/usr/bin/pdfinfo " + (dir / "signal.pdf").string());
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(contains(info.output, "400 x 200 pts")) << info.output;
    EXPECT_EQ(run("/usr/bin/pngcheck -q " + (dir / "signal.png").string()).status, 0);
    ASSERT_EQ(run("/usr/bin/pdftoppm -png -r 72 -singlefile " + (dir / "signal.pdf").string() + " " +
                  (dir / "pdf").string()).status, 0);
    ASSERT_EQ(run("/usr/bin/rsvg-convert -o " + (dir / "svg.png").string() + " " + (dir / "signal.svg").string()).status,
              0);
    auto png = ImageIO::decodeFile(dir / "signal.png");
    auto pdf = ImageIO::decodeFile(dir / "pdf.png");
    auto svg = ImageIO::decodeFile(dir / "svg.png");
    ASSERT_TRUE(png && pdf && svg);
    for (const auto* other : {pdf.get(), svg.get()}) {
        Difference d = compare(*png, *other);
        EXPECT_LT(d.mean, 3.0);
        EXPECT_LT(d.shareAbove32, 0.02);  // antialiased edges only
    }

    // The data reach the graph: sixty markers draw far more than three.
    const fs::path few = folder / "few.csv";
    std::ofstream(few) << "time,signal\n0,0\n5,1\n10,-1\n";
    ASSERT_EQ(exportFlagged(few, folder / "few", &output), 0) << output;
    auto sparse = ImageIO::decodeFile(folder / "few" / "signal.png");
    ASSERT_TRUE(sparse);
    EXPECT_GT(ink(*png), ink(*sparse) + 1000);
}
