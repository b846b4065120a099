// The examples a user starts from: each template is built through the
// document API (the committed files in examples/ are what the builder
// makes; scripts/make-examples writes them), then filled and exported by the
// batch mode as the user guide shows, and the exported files are judged by
// outside tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/Document/KRExportAccessory.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;
using namespace views_test;

namespace {

// Checks the example templates from two sides. One test compares the committed files with freshly
// built ones; the others run the batch mode on the examples' data, write into the fixture's own
// folder and inspect the results, largely with command line tools. A batch run has to return 0,
// and in the main runs its output must also be free of "ambrl:". The last test additionally opens
// its template as a document and exports through the graph group.
struct Examples : document_test::BatchFixture {
    static fs::path examples() { return document_test::examplesFolder(); }
    int batch(const std::vector<std::string>& arguments, std::string* output) {
        return example_templates::runBatch(folder, arguments, output);
    }
    // The final dash makes pdftotext write to standard output, where run collects it.
    static std::string pdfText(const fs::path& pdf) {
        return run("/usr/bin/pdftotext " + pdf.string() + " -").output;
    }
    static std::string shapeOf(AmbrelDocument& doc) { return example_templates::shapeOf(doc); }
};

}  // namespace

TEST_F(Examples, TheCommittedTemplatesAreTheOnesTheBuilderMakes) {
    // When this names a folder, the test also writes the templates there; unset, it only compares.
    const char* writeInto = std::getenv("AMBREL_WRITE_EXAMPLES");
    for (const auto& t : example_templates::all()) {
        auto built = t.build();
        std::string error;
        ASSERT_TRUE(built->writeToPath((folder / t.file).string(), &error)) << t.file << ": " << error;
        // Writing comes before the committed file is opened, so if the variable names the examples
        // folder itself, the comparison already reads the new files.
        if (writeInto) {
            ASSERT_TRUE(built->writeToPath((fs::path(writeInto) / t.file).string(), &error)) << error;
        }
        auto committed = AmbrelDocument::openDocument((examples() / t.file).string(), &error);
        ASSERT_TRUE(committed) << t.file << ": " << error << " (run scripts/make-examples)";
        // The built document is compared after its own save and reopening, so both shapes come
        // from documents that were read from a file.
        auto again = AmbrelDocument::openDocument((folder / t.file).string(), &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(shapeOf(*committed), shapeOf(*again)) << t.file;
        EXPECT_TRUE(fs::exists(examples() / t.data)) << t.data;
    }
}

TEST_F(Examples, AxisTitlesBoundToVariablesAreSetFromTheCommandLine) {
    requireTool("/usr/bin/pdftotext");
    for (const char* file : {"scatter.ambrls", "lines.ambrls"}) {
        std::string output;
        const fs::path pdf = folder / (std::string(file) + ".pdf");
        // Each variable has its own -v, and "ytitle=Signal (V)" is one element of the list, so its
        // space and parentheses need no quoting.
        ASSERT_EQ(batch({(examples() / "xy.csv").string(), "-script", (examples() / file).string(), "-v",
                         "xtitle=Seconds", "-v", "ytitle=Signal (V)", "-output", pdf.string()},
                        &output),
                  0)
            << output;
        // A run can return 0 and still have printed something under this prefix, so the output is
        // checked separately.
        EXPECT_EQ(output.find("ambrl:"), std::string::npos) << output;
        const std::string text = pdfText(pdf);
        EXPECT_TRUE(contains(text, "Seconds")) << file << ":\n" << text;
        EXPECT_TRUE(contains(text, "Signal (V)")) << file << ":\n" << text;
        // Without -v the template's own titles show.
        ASSERT_EQ(batch({(examples() / "xy.csv").string(), "-script", (examples() / file).string(), "-output", pdf.string()},
                        &output),
                  0)
            << output;
        // The second run writes to the same path, so this reads the new export; a PDF left over
        // from the first run would still contain "Seconds".
        EXPECT_FALSE(contains(pdfText(pdf), "Seconds"));
    }
}

TEST_F(Examples, DatesInTheDataMakeADateAxis) {
    requireTool("/usr/bin/pdftotext");
    std::string output;
    const fs::path pdf = folder / "dates.pdf";
    ASSERT_EQ(batch({(examples() / "dates.csv").string(), "-script", (examples() / "dates.ambrls").string(), "-output",
                     pdf.string()},
                    &output),
              0)
        << output;
    EXPECT_EQ(output.find("ambrl:"), std::string::npos) << output;
    const std::string text = pdfText(pdf);
    // Month ticks, not the seconds the dates are counted in.
    EXPECT_TRUE(contains(text, "Feb") || contains(text, "2/")) << text;
    // Tick labels with this exponent would mean that the axis treats the dates as plain large
    // numbers.
    EXPECT_FALSE(contains(text, "e+09")) << text;
}

TEST_F(Examples, TwoFlaggedGraphsOfAGroupAreWrittenInEveryBatchFormat) {
    for (auto tool : {"/usr/bin/pdfinfo", "/usr/bin/pngcheck", "/usr/bin/rsvg-convert"}) requireTool(tool);
    std::string output;
    const fs::path out = folder / "pictures";
    const std::vector<std::string> formats = {"pdf", "eps", "svg", "qxg", "png", "jpg", "tiff"};
    std::string list;
    // The comma goes before each format but the first, giving "pdf,eps,svg,qxg,png,jpg,tiff".
    for (const auto& f : formats) list += (list.empty() ? "" : ",") + f;
    ASSERT_EQ(batch({(examples() / "xy.csv").string(), "-script", (examples() / "two-graphs.ambrls").string(),
                     "-flagged", out.string(), "-format", list},
                    &output),
              0)
        << output;
    EXPECT_EQ(output.find("ambrl:"), std::string::npos) << output;
    // The files are named after the graphs, and the floor of 100 bytes catches empty or barely
    // started ones.
    for (const char* name : {"Points", "Lines"})
        for (const auto& f : formats) EXPECT_GT(fs::file_size(out / (std::string(name) + "." + f)), 100u) << name << f;
    // Two graphs in seven formats make 14 files; the exact count shows that nothing else was
    // written to the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 14);
    EXPECT_EQ(run("/usr/bin/pdfinfo " + (out / "Lines.pdf").string()).status, 0);
    EXPECT_EQ(run("/usr/bin/pngcheck -q " + (out / "Points.png").string()).status, 0);
    EXPECT_EQ(run("/usr/bin/rsvg-convert -o " + (folder / "svg.png").string() + " " + (out / "Points.svg").string()).status,
              0);
    // The group of the two graphs exports them as well, in the document's own form.
    auto doc = AmbrelDocument::openDocument((examples() / "two-graphs.ambrls").string(), &output);
    ASSERT_TRUE(doc) << output;
    // The first entry of the document's list has to be the group itself; the cast gives null for
    // another kind of entry.
    auto* group = dynamic_cast<KRGraphGroupOpen*>(doc->graphNumber(0));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->nameEntered(), "Both");
    const fs::path byGroup = folder / "group";
    fs::create_directories(byGroup);
    // The callback answers in place of a folder dialog. It refers to byGroup without copying it,
    // so it must only be called while this test is running.
    doc->setFolderPanel([&] { return std::optional<std::string>(byGroup.string()); });
    // The last export choice is a user setting that other tests change.
    doc->exportSettings().selectFormat(*KRExportAccessory::tagForExtension("pdf"));
    // The result counts the graphs exported, Points and Lines, in the single format selected
    // above.
    EXPECT_EQ(group->exportFlaggedGraphs(), 2);
    EXPECT_TRUE(fs::exists(byGroup / "Points.pdf"));
    EXPECT_TRUE(fs::exists(byGroup / "Lines.pdf"));
}
