#include "app/Foundation/Shell/KRCommandLine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/Foundation/Shell/KRBatchDocument.h"
#include "app/Foundation/Shell/KRBatchExport.h"
#include "app/Foundation/Shell/KRBatchMessages.h"
#include "app/Foundation/Shell/KRCommandLineArguments.h"
#include "app/Foundation/Shell/KRCommandLineHelp.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

KRCommandLineArguments readArgs(std::vector<std::string> rest, std::ostream* out = nullptr) {
    std::vector<std::string> args = {"ambrel", "-cmdline"};
    args.insert(args.end(), rest.begin(), rest.end());
    std::ostringstream sink;
    return KRCommandLineArguments::read(args, "/work", out ? *out : sink);
}

// A document that records what the batch mode asks of it.
struct FakeDocument : KRBatchDocument {
    struct Log {
        std::vector<std::string> calls;
        std::vector<std::string> exported;
        std::pair<double, double> size{0, 0};
        std::vector<KRBatchExportOptions> options;
    };
    Log* log;
    std::vector<std::pair<int, std::string>> graphs;  // flagged number, name
    int current = 0;
    bool exportFails = false;

    explicit FakeDocument(Log* l) : log(l) {}
    std::vector<int> displayedColumnIndexesExceptRowNumber() override { return {1, 2, 3, 4}; }
    std::optional<std::vector<int>> importFile(const std::string& path, const std::vector<int>& columns,
                                               const std::optional<std::string>& sheet, std::string*) override {
        const std::string file = std::filesystem::path(path).filename().string();
        // Files named for it report as the table importer does, from another thread too.
        if (file == "ragged.csv")
            std::thread([] {
                VQMessageCenter::addMessageLongVersion("Importing \"ragged.csv\": not everything was read as it was",
                                                       "2 line(s) skipped (first on line 4).\n");
            }).join();
        if (file == "fault.csv") VQMessageCenter::seriousErrorMessage("Should be double precision");
        if (file == "two.csv") VQMessageCenter::addMessage("First line\nSecond line");
        std::string text = "import " + file + " into";
        if (file == "standard input") {
            std::ifstream in(path);
            text = "import " + file + " (" + std::string(std::istreambuf_iterator<char>(in), {}) + ") into";
        }
        for (int c : columns) text += " " + std::to_string(c);
        if (sheet) text += " sheet " + *sheet;
        log->calls.push_back(text);
        return std::vector<int>(columns.begin(), columns.begin() + std::min<size_t>(2, columns.size()));
    }
    void recomputeNumberOfRows() override { log->calls.push_back("rows"); }
    std::pair<double, double> drawingViewSize() override { return log->size; }
    void setDrawingViewSize(double w, double h) override { log->size = {w, h}; }
    // The template's variables are "a" and "b".
    bool changeParameter(const std::string& n, const std::string& v) override {
        log->calls.push_back("set " + n + "=" + v);
        return n == "a" || n == "b";
    }
    // A scheme named "none" is missing.
    std::string overwriteColorSchemesFromCommandLine(const std::vector<std::string>& list) override {
        log->calls.push_back("schemes " + std::to_string(list.size()));
        std::string faults;
        for (const auto& text : list)
            if (text.rfind("none;", 0) == 0) faults += "ambrl: Could not find the color scheme \"none\"\n";
        return faults;
    }
    std::vector<int> flaggedGraphNumbers() override {
        std::vector<int> numbers;
        for (auto& g : graphs) numbers.push_back(g.first);
        return numbers;
    }
    void selectGraphNumber(int n) override { current = n; }
    std::string nameOfGraph() override {
        for (auto& g : graphs)
            if (g.first == current) return g.second;
        return "";
    }
    bool exportCurrentGraph(const std::string& path, const std::string& ending, const KRBatchExportOptions& o,
                            std::string* error) override {
        if (exportFails) {
            *error = "no drawing";
            return false;
        }
        // Written like a real export, so that a folder that is missing fails.
        if (!std::ofstream(path)) {
            *error = "cannot write";
            return false;
        }
        log->exported.push_back(path + " as " + ending);
        log->options.push_back(o);
        return true;
    }
    bool writeDocument(const std::string& path, std::string*) override {
        log->exported.push_back(path + " as document");
        return true;
    }
    // A graph named "Broken" says why it is not whole.
    std::vector<std::string> problemsOfCurrentGraph() override {
        if (nameOfGraph() != "Broken") return {};
        return {"the lines command \"L\": Too many lines", "the pivot command: Too many bins"};
    }
    void disconnectBeforeClosing() override { log->calls.push_back("disconnect"); }
};

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("ambrel-batch-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        seriousAtStart = KRBatchMessages::seriousMessagesPrintedByAllJobs();
        for (const char* name : {"t.ambrl", "a.csv", "b.csv"}) std::ofstream(folder / name) << "x\n";
        KRBatchDocument::setOpener([this](const std::string& path, std::string* error) -> std::unique_ptr<KRBatchDocument> {
            if (path.find("broken") != std::string::npos) {
                *error = "not a document";
                return nullptr;
            }
            auto doc = std::make_unique<FakeDocument>(&log);
            doc->graphs = graphs;
            doc->exportFails = exportFails;
            return doc;
        });
    }
    void TearDown() override {
        // No job printed a serious message the test did not expect.
        EXPECT_EQ(KRBatchMessages::seriousMessagesPrintedByAllJobs() - seriousAtStart, expectedSerious);
        KRBatchDocument::setOpener(nullptr);
        platform::Workspace::setOpenHandler(nullptr);
        std::filesystem::remove_all(folder);
    }
    int run(std::vector<std::string> rest) {
        std::vector<std::string> args = {"ambrel", "-cmdline"};
        args.insert(args.end(), rest.begin(), rest.end());
        out.str("");
        return KRCommandLine(args, folder.string(), folder.string(), out);
    }
    std::string path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    std::ostringstream out;
    FakeDocument::Log log;
    std::vector<std::pair<int, std::string>> graphs;
    bool exportFails = false;
    int64_t seriousAtStart = 0, expectedSerious = 0;
};

}  // namespace

TEST(CommandLineMode, ChosenByCmdlineFirstOrAScriptOptionAnywhere) {
    struct Case {
        std::vector<std::string> args;
        bool batch, timing;
    } cases[] = {
        {{"ambrel", "-cmdline", "x"}, true, false},
        {{"ambrel", "-CMDLINE", "x"}, false, false},        // exact case only
        {{"ambrel", "x", "-cmdline"}, false, false},        // first argument only
        {{"ambrel", "data", "-SCRIPT", "t.ambrl"}, true, false},
        {{"-script"}, true, false},                          // even as the program name
        {{"ambrel", "-File", "t.ambrl", "-TIMING"}, true, true},
        {{"ambrel", "-timing"}, false, true},
    };
    for (const auto& c : cases) {
        KRProgramMode mode = KRChooseProgramMode(c.args);
        EXPECT_EQ(mode.batch, c.batch) << c.args.back();
        EXPECT_EQ(mode.printTiming, c.timing) << c.args.back();
    }
}

TEST(CommandLineArguments, TemplatesDataOutputsAndSwitches) {
    auto job = readArgs({"a.txt", "first.ambrl", "second.ambrl", "out.PDF", "/abs/b.txt", "-Width", "300", ""});
    EXPECT_EQ(job.templatePath, "/work/first.ambrl");  // a later bare template does not replace it
    EXPECT_EQ(job.dataFiles, (std::vector<std::string>{"/work/a.txt", "/abs/b.txt"}));
    EXPECT_EQ(job.impliedOutput, "/work/out.PDF");
    EXPECT_EQ(KRLoweredEnding(*job.output()), "pdf");
    EXPECT_EQ(job.switchValue("width"), "300");

    // -script after a bare template replaces it; -output wins over the implied output.
    job = readArgs({"first.ambrl", "-s", "other.ambrl", "g.png", "-output", "x.svg"});
    EXPECT_EQ(job.templatePath, "other.ambrl");
    EXPECT_EQ(job.output(), "x.svg");

    // Generic switches take a value only when it is no option; an empty one
    // counts. A switch of a number takes a negative number as its value.
    job = readArgs({"-timing", "data.txt", "-alpha", "-dpi", "-5", "-width", "-x", "-quality", "-nosmoothing", "", "-help"});
    EXPECT_EQ(job.switchValue("timing"), "data.txt");  // taken as the value, not imported
    EXPECT_TRUE(job.dataFiles.empty());
    EXPECT_EQ(job.switchValue("alpha"), "");
    EXPECT_EQ(job.switchValue("dpi"), "-5");
    EXPECT_EQ(job.switchValue("width"), "");
    EXPECT_TRUE(job.hasSwitch("x"));  // no number: a switch of its own
    EXPECT_EQ(job.switchValue("quality"), "");
    EXPECT_EQ(job.switchValue("nosmoothing"), "");
    EXPECT_EQ(job.switchValue("help"), "");
    EXPECT_FALSE(job.hasSwitch("5"));
}

TEST(CommandLineArguments, OutputEndingsAreTheTableOfFormatsAndTheDocument) {
    for (const char* ending : {"pdf", "eps", "svg", "qxg", "tiff", "tif", "jpg", "jpeg", "mov", "png", "ambrl"})
        EXPECT_TRUE(KRIsAcceptedOutputEnding(ending)) << ending;
    for (const char* ending : {"jp2", "doc", "", "PDF", "ambrls"}) EXPECT_FALSE(KRIsAcceptedOutputEnding(ending)) << ending;
    // A bare name with an accepted ending is the output, even a movie; others are data.
    auto job = readArgs({"t.ambrl", "clip.MOV", "picture.jp2"});
    EXPECT_EQ(job.impliedOutput, "/work/clip.MOV");
    EXPECT_EQ(job.dataFiles, std::vector<std::string>{"/work/picture.jp2"});
}

TEST(CommandLineArguments, VariablesAndColourSchemes) {
    auto job = readArgs({"-v", "a=", "-variable", "=3", "-p", "title=My = title", "-V", "noequals", "-cs",
                         "col;value#1=1", "-colorscheme", "-odd", "-v"});
    EXPECT_EQ(job.variables, (std::map<std::string, std::string>{{"a", ""}, {"title", "My = title"}}));
    // Consumed options take the next argument whatever it begins with.
    EXPECT_EQ(job.colourSchemes, (std::vector<std::string>{"col;value#1=1", "-odd"}));
    EXPECT_TRUE(readArgs({"x"}).dataFiles.size() == 1);
    EXPECT_TRUE(KRCommandLineArguments::read({"ambrel", "-cmdline"}, "/w", std::cout).dataFiles.empty());
}

// "--" ends the options: a data file may be named like one.
TEST(CommandLineArguments, TwoDashesEndTheOptions) {
    auto job = readArgs({"-script", "t.ambrl", "-output", "x.pdf", "--", "-flagged", "-v", "--", "-g.png"});
    EXPECT_EQ(job.templatePath, "t.ambrl");
    EXPECT_EQ(job.dataFiles, (std::vector<std::string>{"/work/-flagged", "/work/-v", "/work/--"}));
    EXPECT_FALSE(job.hasSwitch("flagged"));
    EXPECT_TRUE(job.variables.empty());
    EXPECT_EQ(job.output(), "x.pdf");
    EXPECT_EQ(job.impliedOutput, "/work/-g.png");
    // Nor do names after it choose the mode or the timing.
    KRProgramMode mode = KRChooseProgramMode({"ambrel", "data.csv", "--", "-script", "-timing"});
    EXPECT_FALSE(mode.batch);
    EXPECT_FALSE(mode.printTiming);
    std::ostringstream help;
    KRPrintCommandLineHelp("", help);
    EXPECT_NE(help.str().find("--            : Ends the flags."), std::string::npos) << help.str();
}

TEST(BatchExportOptions, ScaleQualityTransparencyAndSize) {
    struct Case {
        std::map<std::string, std::string> switches;
        double scale;
    } scales[] = {{{}, 1},           {{{"dpi", "144"}}, 2},    {{{"dpi", "0"}}, 1},    {{{"dpi", ""}}, 1},
                  {{{"dpi", "36"}}, 0.5}, {{{"dpi", "72000"}}, 500}, {{{"dpi", "abc"}}, 1}, {{{"dpi", "2*72"}}, 2}};
    for (const auto& c : scales)
        EXPECT_DOUBLE_EQ(KRBatchExportOptionsFromSwitches(c.switches, {10, 10}).scale, c.scale);

    auto o = KRBatchExportOptionsFromSwitches({}, {0, -3});
    EXPECT_EQ(o.width, 400);
    EXPECT_EQ(o.height, 200);
    EXPECT_FALSE(o.transparency);
    EXPECT_TRUE(o.smoothing);
    EXPECT_DOUBLE_EQ(o.quality, 0.8);

    o = KRBatchExportOptionsFromSwitches({{"alpha", "YES"}, {"nosmoothing", "no"}, {"quality", ""}}, {5, 6});
    EXPECT_TRUE(o.transparency);
    EXPECT_FALSE(o.smoothing);  // present whatever its value
    EXPECT_EQ(o.quality, 0);    // given without a value
    EXPECT_FALSE(KRBatchExportOptionsFromSwitches({{"alpha", "/w/data.txt"}}, {5, 6}).transparency);
    EXPECT_FLOAT_EQ(KRBatchExportOptionsFromSwitches({{"quality", "0.25x"}}, {5, 6}).quality, 0.25f);
}

TEST_F(BatchRun, HelpAndNothingToDo) {
    EXPECT_EQ(run({"-help", "output"}), 0);
    EXPECT_EQ(out.str().rfind("File endings for -output file.end :\n", 0), 0u);
    EXPECT_EQ(run({"--?"}), 0);
    EXPECT_EQ(out.str().rfind("Command line interface to Ambrel:\n\nUsage:\n", 0), 0u);
    EXPECT_NE(out.str().find("do:\n    ambrl -help examples\n"), std::string::npos);
    EXPECT_EQ(run({"-help", "nonsense"}), 0);
    EXPECT_EQ(out.str().rfind("Command line interface", 0), 0u);
    EXPECT_EQ(run({"-help", "colorscheme"}), 0);
    EXPECT_NE(out.str().find("-cs col;value#1=1;range#2=1,2;color#1=0.4,1/2,30/255"), std::string::npos);

    EXPECT_EQ(run({"-output", "x.pdf"}), 0);
    EXPECT_EQ(out.str(), "Need to specify at least a Ambrel file or a data file.\nUse the flag -? to get more help.\n");
}

TEST_F(BatchRun, RefusalsGiveTheirMessagesAndStatus) {
    EXPECT_EQ(run({"a.csv", "-output", "x.pdf"}), 1);
    EXPECT_EQ(out.str(), "ambrl: Need to specify a Ambrel file -script pathname. -? for more help\n");
    EXPECT_EQ(run({"-script", path("none.ambrl"), "x.pdf"}), 1);
    EXPECT_EQ(out.str(), "ambrl: The Ambrel file \"" + path("none.ambrl") + "\" could not be found\n");
    for (const char* output : {"x.doc", "x.mov"}) {
        EXPECT_EQ(run({"-script", path("t.ambrl"), "-output", output}), 1);
        EXPECT_EQ(out.str(), std::string("ambrl: Unsupported file extension for \"") + output +
                                 "\".  Use -? to see full list\n");
    }
    // A template that exists but cannot be opened is a failure, not a quiet success.
    std::ofstream(folder / "broken.ambrl") << "?";
    EXPECT_EQ(run({"-script", path("broken.ambrl"), "x.pdf"}), 1);
    EXPECT_NE(out.str().find("could not be opened: not a document"), std::string::npos);
    EXPECT_TRUE(log.exported.empty());
}

// A data file that is a pipe is refused, not read, and a variable the
// template does not have is named; with data missing nothing is written.
TEST_F(BatchRun, AnUnknownVariableAndADataFileThatIsAPipeAreReported) {
    ASSERT_EQ(::mkfifo((folder / "pipe.csv").c_str(), 0666), 0);
    EXPECT_EQ(run({"pipe.csv", "a.csv", "-script", path("t.ambrl"), "-v", "nosuch=5", "-v", "a=1", "out.pdf"}), 1);
    EXPECT_EQ(out.str(), "ambrl: The file \"" + path("pipe.csv") + "\" could not be imported: it is not a regular file\n"
                         "ambrl: No variable is named \"nosuch\"; nosuch=5 was not used\n"
                         "ambrl: Nothing was written, since not all the data could be imported\n");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"import a.csv into 1 2 3 4", "rows", "set a=1", "set nosuch=5",
                                                   "schemes 0", "disconnect"}));
    EXPECT_TRUE(log.exported.empty());
    // A folder is no pipe: it is handed to the import like a file.
    std::filesystem::create_directory(folder / "stack");
    log.calls.clear();
    EXPECT_EQ(run({"stack", "-script", path("t.ambrl"), "out.pdf"}), 0) << out.str();
    EXPECT_EQ(log.calls.front(), "import stack into 1 2 3 4");
}

TEST_F(BatchRun, DataFilesFillTheOpenColumnsInTurnThenVariablesAndExport) {
    log.size = {300, 0};
    EXPECT_EQ(run({"a.csv", "b.csv", "-script", path("t.ambrl"), "-v", "b=2", "-v", "a=1", "-cs", "s;x", "-sheet",
                   "S1", "-height", "150.5", "out.PNG", "-dpi", "144"}),
              0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"import a.csv into 1 2 3 4 sheet S1", "import b.csv into 3 4 sheet S1",
                                                   "rows", "set a=1", "set b=2", "schemes 1", "disconnect"}));
    EXPECT_EQ(log.size, (std::pair<double, double>{300, 150.5}));
    ASSERT_EQ(log.exported, std::vector<std::string>{path("out.PNG") + " as png"});
    EXPECT_EQ(log.options[0].scale, 2);
    EXPECT_EQ(log.options[0].width, 300);

    // A missing data file is said and skipped, the other files are still
    // read, but no output is written and the run fails.
    log = {};
    EXPECT_EQ(run({"gone.csv", "a.csv", path("t.ambrl"), "-output", path("doc.ambrl")}), 1);
    EXPECT_NE(out.str().find("ambrl: Could not find the file \"" + path("gone.csv") + "\"\n"), std::string::npos);
    EXPECT_EQ(log.calls.front(), "import a.csv into 1 2 3 4");
    EXPECT_TRUE(log.exported.empty());
}

TEST_F(BatchRun, MessagesPostedDuringTheJobArePrintedAndSeriousOnesFailIt) {
    for (const char* name : {"ragged.csv", "fault.csv", "two.csv"}) std::ofstream(folder / name) << "x\n";
    EXPECT_EQ(run({"ragged.csv", path("t.ambrl"), "-output", "g.pdf"}), 0);
    EXPECT_EQ(out.str(), "ambrl: Importing \"ragged.csv\": not everything was read as it was\n"
                         "ambrl:     2 line(s) skipped (first on line 4).\n");
    expectedSerious = 1;
    EXPECT_EQ(run({"fault.csv", path("t.ambrl"), "-output", "g.pdf"}), 1);
    EXPECT_EQ(out.str(), "ambrl: Should be double precision\n");  // once, without its call stack
    EXPECT_EQ(log.exported.size(), 2u);  // the run still did what it could
    EXPECT_EQ(run({"two.csv", path("t.ambrl"), "-output", "g.pdf"}), 0);
    EXPECT_EQ(out.str(), "ambrl: First line\nambrl:     Second line\n");
    // Once the job is over nothing more is printed to its stream.
    out.str("");
    VQMessageCenter::addMessage("after the job");
    EXPECT_EQ(out.str(), "");
}

TEST_F(BatchRun, WithoutTheModeSwitchTheFirstArgumentIsNotDropped) {
    // "ambrel data.csv -script t.ambrl -output g.png", as a new user types it.
    out.str("");
    EXPECT_EQ(KRCommandLine({"ambrel", "a.csv", "-script", path("t.ambrl"), "-output", path("g.png")}, folder.string(),
                            folder.string(), out),
              0)
        << out.str();
    EXPECT_EQ(log.calls.front(), "import a.csv into 1 2 3 4");
    EXPECT_EQ(log.exported, std::vector<std::string>{path("g.png") + " as png"});
}

TEST_F(BatchRun, ASwitchThatSwallowedADataFileIsNamed) {
    // The graph is still written, but the job did not import what it was given.
    EXPECT_EQ(run({"-alpha", "a.csv", path("t.ambrl"), "-format", "pdf", "-output", path("g.png")}), 1);
    EXPECT_EQ(out.str(), "ambrl: The switch -alpha took \"a.csv\" as its value, so that file was not imported; "
                         "put data files before the switches\n");
    EXPECT_EQ(log.calls.front(), "rows");  // nothing was imported
    // Values that name no file, and the switches whose value is a path, are no such case.
    log = {};
    EXPECT_EQ(run({"a.csv", "-alpha", "-dpi", "144", path("t.ambrl"), "-output", path("g.png")}), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(BatchRun, FlaggedGraphsGoToTheirOwnFilesInFormatOrder) {
    graphs = {{0, "Sales"}, {2, ""}, {3, "Sales"}, {4, "a/b"}};
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", "-format", "PNG,pdf", "ignored.svg"}), 0);
    const std::string f = folder.string() + "/";
    EXPECT_EQ(log.exported, (std::vector<std::string>{
                                f + "Sales.png as png", f + "Sales.pdf as pdf", f + "Untitled 3.png as png",
                                f + "Untitled 3.pdf as pdf", f + "Sales 2.png as png", f + "Sales 2.pdf as pdf",
                                f + "a_b.png as png", f + "a_b.pdf as pdf"}));

    log = {};
    exportFails = true;
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", path("elsewhere")}), 1);
    EXPECT_NE(out.str().find("Nothing was written to \"" + path("elsewhere") + "/Sales.pdf\": no drawing"),
              std::string::npos);
    EXPECT_EQ(log.calls.back(), "disconnect");
}

// Every file and folder under `root`, relative to it, sorted.
std::vector<std::string> tree(const std::filesystem::path& root) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(entry.path().lexically_relative(root).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(BatchRun, AMissingFlaggedFolderIsMadeWithTheFoldersAboveIt) {
    graphs = {{0, "Sales"}, {1, "Costs"}};
    // Relative to the job's directory, not the process's.
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-flagged", "out/deep/er", "-format", "png,svg"}), 0) << out.str();
    EXPECT_EQ(tree(folder), (std::vector<std::string>{"a.csv", "b.csv", "out", "out/deep", "out/deep/er",
                                                      "out/deep/er/Costs.png", "out/deep/er/Costs.svg",
                                                      "out/deep/er/Sales.png", "out/deep/er/Sales.svg", "t.ambrl"}));
    // An existing folder is used as it is; a trailing slash changes nothing.
    log = {};
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", path("out/deep/") , "-format", "pdf"}), 0) << out.str();
    EXPECT_EQ(log.exported, (std::vector<std::string>{path("out/deep/Sales.pdf") + " as pdf",
                                                      path("out/deep/Costs.pdf") + " as pdf"}));
}

TEST_F(BatchRun, AFileWhereTheFlaggedFolderShouldBeStopsTheJobBeforeTheImport) {
    graphs = {{0, "Sales"}};
    struct Case {
        std::string flagged;
        std::string inTheWay;
    } cases[] = {
        {"t.ambrl", path("t.ambrl")},             // the folder's own name
        {"a.csv/sub/dir", path("a.csv")},         // a folder above it
        {path("b.csv") + "/", path("b.csv")},
    };
    for (const auto& c : cases) {
        log = {};
        const auto before = tree(folder);
        EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-flagged", c.flagged, "-format", "png"}), 1) << c.flagged;
        EXPECT_NE(out.str().find("for the flagged graphs could not be made: \"" + c.inTheWay +
                                 "\" is a file, not a folder\n"),
                  std::string::npos)
            << out.str();
        EXPECT_TRUE(log.calls.empty()) << "the data were read before the folder was checked";
        EXPECT_TRUE(log.exported.empty());
        EXPECT_EQ(tree(folder), before);
    }
}

TEST_F(BatchRun, AJobWithoutOutputIsHandedOverAsATicket) {
    // Without an application to take it, the hand-off fails and says so.
    EXPECT_EQ(run({"a.csv", "-v", "x=1"}), -1);
    EXPECT_NE(out.str().find("could not be handed to Ambrel"), std::string::npos);

    std::optional<platform::PropertyList> ticket;
    std::string ticketPath;
    platform::Workspace::setOpenHandler([&](const std::string& p, const std::string& app) {
        EXPECT_EQ(app, "Ambrel");
        ticketPath = p;
        ticket = platform::PropertyListCodec::readFile(p);
        return true;
    });
    EXPECT_EQ(run({"a.csv", "t.ambrl", "-v", "x=1", "-cs", "c;v#1=2", "-alpha"}), 1);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(std::filesystem::path(ticketPath).parent_path(), folder);  // the process's own area
    EXPECT_NE(ticketPath.find(".ambrl."), std::string::npos);
    EXPECT_EQ(KRLoweredEnding(ticketPath), "ambrlticket");
    EXPECT_EQ(ticket->keys(), (std::vector<std::string>{"Switches", "Script", "File Names", "Work Directory",
                                                        "Parameters", "Color Schemes"}));
    EXPECT_EQ(ticket->get("Script")->asString(), path("t.ambrl"));
    EXPECT_EQ(ticket->get("File Names")->at(0)->asString(), path("a.csv"));
    EXPECT_EQ(ticket->get("Parameters")->get("x")->asString(), "1");
    EXPECT_EQ(ticket->get("Switches")->get("alpha")->asString(), "");

    // Only data files: a ticket without "Script".
    EXPECT_EQ(run({"a.csv"}), 1);
    EXPECT_FALSE(ticket->contains("Script"));
}

// Every switch the batch mode does not know is named and refused before
// anything is read; the known ones, in any case, pass.
TEST_F(BatchRun, UnknownSwitchesAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"a.csv", path("t.ambrl"), "-outptu", "g.png"}, "ambrl: Unknown switch -outptu. Use -? to see the switches\n"},
        {{"a.csv", path("t.ambrl"), "-output", "g.png", "-transparent"},
         "ambrl: Unknown switch -transparent. Use -? to see the switches\n"},
        {{"a.csv", "-Bogus", "-z", path("t.ambrl"), "g.png"},
         "ambrl: Unknown switch -bogus. Use -? to see the switches\n"
         "ambrl: Unknown switch -z. Use -? to see the switches\n"},
    };
    for (const auto& c : cases) {
        log = {};
        EXPECT_EQ(run(c.args), 1) << c.said;
        EXPECT_EQ(out.str(), c.said);
        EXPECT_TRUE(log.calls.empty());
        EXPECT_TRUE(log.exported.empty());
    }
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-ALPHA", "-DPI", "144", "-NoSmoothing", "-quality", "0.5", "-width",
                   "10", "-height", "10", "-sheet", "S", "-TIMING", "-output", path("g.png")}),
              0)
        << out.str();
}

// Colour-scheme lines and variables that cannot be set are each said once
// and fail the job; the graph is still written.
TEST_F(BatchRun, SettingsThatCannotBeAppliedFailTheJobWithOneMessageEach) {
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-cs", "none;title#1=x", "-cs", "s;title#1=y", "-output", path("g.png")}), 1);
    EXPECT_EQ(out.str(), "ambrl: Could not find the color scheme \"none\"\n");
    EXPECT_EQ(log.exported, std::vector<std::string>{path("g.png") + " as png"});
    log = {};
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-v", "zz=1", "-output", path("g.png")}), 1);
    EXPECT_EQ(out.str(), "ambrl: No variable is named \"zz\"; zz=1 was not used\n");
    EXPECT_EQ(log.exported, std::vector<std::string>{path("g.png") + " as png"});
}

// A graph that came out empty or not whole says so, naming the graph and
// its commands, once per graph whatever the formats; the job fails.
TEST_F(BatchRun, GraphsNotDrawnWholeAreNamedWithTheirCommands) {
    graphs = {{0, "Fine"}, {1, "Broken"}};
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", path("out"), "-format", "png,svg"}), 1);
    EXPECT_EQ(out.str(), "ambrl: The graph \"Broken\" was not drawn whole:\n"
                         "ambrl:     the lines command \"L\": Too many lines\n"
                         "ambrl:     the pivot command: Too many bins\n");
    EXPECT_EQ(log.exported.size(), 4u);  // every file is still written
    graphs = {{0, "Fine"}};
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", path("out")}), 0) << out.str();
}

// "-" reads the data from the standard input, once; a second "-" is refused.
TEST_F(BatchRun, AMinusReadsTheDataFromTheStandardInput) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string data = "x,y\n1,2\n";
    ASSERT_EQ(::write(pipeEnds[1], data.data(), data.size()), ssize_t(data.size()));
    ::close(pipeEnds[1]);
    const int saved = ::dup(0);
    ::dup2(pipeEnds[0], 0);
    ::close(pipeEnds[0]);
    const int status = run({"a.csv", "-", "-", path("t.ambrl"), "-output", path("g.png")});
    ::dup2(saved, 0);
    ::close(saved);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "ambrl: The standard input is read only once; the second \"-\" was not used\n"
                         "ambrl: Nothing was written, since not all the data could be imported\n");
    ASSERT_GE(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], "import a.csv into 1 2 3 4");
    EXPECT_EQ(log.calls[1], "import standard input (" + data + ") into 3 4");  // the columns after a.csv's

    // Nothing to read is said, not imported.
    log = {};
    int empty[2];
    ASSERT_EQ(::pipe(empty), 0);
    ::close(empty[1]);
    const int kept = ::dup(0);
    ::dup2(empty[0], 0);
    ::close(empty[0]);
    const int none = run({"-", path("t.ambrl"), "-output", path("g.png")});
    ::dup2(kept, 0);
    ::close(kept);
    EXPECT_EQ(none, 1);
    EXPECT_NE(out.str().find("ambrl: The standard input could not be imported: it holds no data\n"), std::string::npos)
        << out.str();
    EXPECT_TRUE(log.exported.empty());
    // After "--" a "-" is a file of that name.
    EXPECT_EQ(readArgs({"--", "-"}).dataFiles, std::vector<std::string>{"/work/-"});
}
