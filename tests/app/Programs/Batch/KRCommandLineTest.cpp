#include "app/Programs/Batch/KRCommandLine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRBatchMessages.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Programs/Batch/KRCommandLineArguments.h"
#include "app/Programs/Batch/KRCommandLineHelp.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

KRCommandLineArguments readArgs(std::vector<std::string> rest, std::ostream* out = nullptr) {
    std::vector<std::string> args = {"ambrel", "-cmdline"};
    args.insert(args.end(), rest.begin(), rest.end());
    std::ostringstream sink;
    return KRCommandLineArguments::read(args, "/work", out ? *out : sink);
}

// The batch mode over real templates: "t.ambrl" holds four number columns
// c1 to c4, the number variables a and b and the graphs the test names
// (flagged, but for those in `unflagged`); "a.csv" and "b.csv" hold two
// columns of numbers each.
class BatchRun : public document_test::BatchFixture {
protected:
    BatchRun() {
        std::ofstream(folder / "a.csv") << "x,y\n1,2\n3,4\n";
        std::ofstream(folder / "b.csv") << "u,v\n5,6\n7,8\n";
        writeTemplate({"Sales"});
    }
    ~BatchRun() override { platform::Workspace::setOpenHandler(nullptr); }

    void writeTemplate(const std::vector<std::string>& graphs, const std::set<size_t>& unflagged = {}) {
        auto doc = AmbrelDocument::makeEmpty(false);
        for (const char* name : {"c1", "c2", "c3", "c4"}) numbers(*doc, name, {});
        for (const char* name : {"a", "b"}) {
            auto variable = KRParameterValue::createValueFor(doc.get());
            variable->setName(name);
            variable->setValue(std::string("1"));
            doc->addDefinition(variable);
        }
        while (doc->numberOfGraphs() < int64_t(graphs.size())) doc->addNewGraph(false, true);
        for (size_t i = 0; i < graphs.size(); ++i) {
            doc->setGraphName(int64_t(i), graphs[i]);
            doc->setGraphFlagged(int64_t(i), !unflagged.count(i));
        }
        std::filesystem::remove_all(folder / "t.ambrl");
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path("t.ambrl"), &error)) << error;
        doc->disconnectBeforeClosing();
    }
    int run(std::vector<std::string> rest) {
        std::vector<std::string> args = {"ambrel", "-cmdline"};
        args.insert(args.end(), rest.begin(), rest.end());
        out.str("");
        return KRCommandLine(args, folder.string(), folder.string(), out);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
    // The cells of the columns data are imported into (c1 to c4 of the
    // template), of a document the job saved, in the table's order.
    std::vector<std::vector<std::string>> savedColumns(const std::string& name) {
        std::string error;
        auto saved = AmbrelDocument::openDocument(path(name), &error);
        std::vector<std::vector<std::string>> columns;
        if (!saved) {
            ADD_FAILURE() << error;
            return columns;
        }
        const auto all = saved->dataTable().allColumns();
        for (int at : KRBatchImportableColumns(*saved)) columns.push_back(cells(all.at(size_t(at))));
        saved->disconnectBeforeClosing();
        return columns;
    }
    // The value of a number variable of a saved document.
    std::string savedVariable(const std::string& name, const std::string& variable) {
        std::string error;
        auto saved = AmbrelDocument::openDocument(path(name), &error);
        if (!saved) {
            ADD_FAILURE() << error;
            return "";
        }
        std::string value;
        for (const auto& definition : saved->definitions())
            if (auto* number = dynamic_cast<KRParameterValue*>(definition.get()); number && number->name() == variable)
                value = number->valueContent();
        saved->disconnectBeforeClosing();
        return value;
    }

    std::ostringstream out;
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
    for (const char* ending :
         {"pdf", "eps", "svg", "qxg", "tiff", "tif", "jpg", "jpeg", "mov", "png", "ambrl", "ambrls"})
        EXPECT_TRUE(KRIsAcceptedOutputEnding(ending)) << ending;
    for (const char* ending : {"jp2", "doc", "", "PDF"}) EXPECT_FALSE(KRIsAcceptedOutputEnding(ending)) << ending;
    // A bare name with an accepted ending is the output, even a movie; others are data.
    auto job = readArgs({"t.ambrl", "clip.MOV", "picture.jp2"});
    EXPECT_EQ(job.impliedOutput, "/work/clip.MOV");
    EXPECT_EQ(job.dataFiles, std::vector<std::string>{"/work/picture.jp2"});
    // A bare document in either form is the template, never data or the output.
    job = readArgs({"t.ambrls", "data.csv", "g.png"});
    EXPECT_EQ(job.templatePath, "/work/t.ambrls");
    EXPECT_EQ(job.dataFiles, std::vector<std::string>{"/work/data.csv"});
    EXPECT_EQ(job.impliedOutput, "/work/g.png");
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

    // A job that names nothing to read does nothing: it fails.
    EXPECT_EQ(run({"-output", "x.pdf"}), 1);
    EXPECT_EQ(out.str(), "Need to specify at least a Ambrel file or a data file.\nUse the flag -? to get more help.\n");
    EXPECT_EQ(run({}), 1);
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
    // A template that exists but cannot be opened is a failure, not a quiet
    // success; the reader's own message says why, once.
    std::ofstream(folder / "broken.ambrl") << "?";
    EXPECT_EQ(run({"-script", path("broken.ambrl"), path("x.pdf")}), 1);
    EXPECT_EQ(out.str(), "ambrl: The file \"" + path("broken.ambrl") + "\" has an invalid format.\n");
    EXPECT_FALSE(exists("x.pdf"));
}

// A data file that is a pipe is refused, not read, and a variable the
// template does not have is named; with data missing nothing is written.
TEST_F(BatchRun, AnUnknownVariableAndADataFileThatIsAPipeAreReported) {
    ASSERT_EQ(::mkfifo((folder / "pipe.csv").c_str(), 0666), 0);
    EXPECT_EQ(run({"pipe.csv", "a.csv", "-script", path("t.ambrl"), "-v", "nosuch=5", "-v", "a=1", path("out.pdf")}),
              1);
    EXPECT_EQ(out.str(), "ambrl: The file \"" + path("pipe.csv") + "\" could not be imported: it is not a regular file\n"
                         "ambrl: No variable is named \"nosuch\"; nosuch=5 was not used\n"
                         "ambrl: Nothing was written, since not all the data could be imported\n");
    EXPECT_FALSE(exists("out.pdf"));
    // A folder is no pipe: it is handed to the import like a file, and what
    // the import answers is said.
    std::filesystem::create_directory(folder / "stack");
    EXPECT_EQ(run({"stack", "-script", path("t.ambrl"), "-output", path("out.ambrl")}), 1);
    EXPECT_EQ(out.str().rfind("ambrl: The file \"" + path("stack") + "\" could not be imported: nothing could be read "
                              "from it",
                              0),
              0u)
        << out.str();
    EXPECT_FALSE(exists("out.ambrl"));
}

TEST_F(BatchRun, DataFilesFillTheOpenColumnsInTurnThenVariablesAndExport) {
    EXPECT_EQ(run({"a.csv", "b.csv", "-script", path("t.ambrl"), "-v", "b=2", "-v", "a=3", "-width", "300", "-height",
                   "150.5", "out.PNG", "-dpi", "144"}),
              0)
        << out.str();
    // 300 by 150.5 points at 144 dpi: twice as many pixels.
    const auto picture = platform::ImageIO::decodeFile(folder / "out.PNG");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelsWide(), 600);
    EXPECT_EQ(picture->pixelsHigh(), 301);
    // One side given: the other is the graph's own (the template read without
    // a view has none, and takes the size every export takes then).
    struct OneSide {
        const char* name;
        const char* value;
        int wide, high;
    };
    for (const OneSide& side : {OneSide{"-width", "300", 300, 200}, OneSide{"-height", "120", 400, 120}}) {
        EXPECT_EQ(run({"a.csv", "b.csv", "-script", path("t.ambrl"), side.name, side.value, "one.png"}), 0) << out.str();
        const auto one = platform::ImageIO::decodeFile(folder / "one.png");
        ASSERT_TRUE(one) << side.name;
        EXPECT_EQ(one->pixelsWide(), side.wide) << side.name;
        EXPECT_EQ(one->pixelsHigh(), side.high) << side.name;
    }

    EXPECT_EQ(run({"a.csv", "b.csv", "-script", path("t.ambrl"), "-v", "b=2", "-v", "a=3", "-output", path("doc.ambrl")}), 0)
        << out.str();
    const auto columns = savedColumns("doc.ambrl");
    ASSERT_GE(columns.size(), 4u);
    EXPECT_EQ(columns[0], (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(columns[1], (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(columns[2], (std::vector<std::string>{"5", "7"}));  // the columns a.csv left open
    EXPECT_EQ(columns[3], (std::vector<std::string>{"6", "8"}));
    EXPECT_EQ(savedVariable("doc.ambrl", "a"), "3");
    EXPECT_EQ(savedVariable("doc.ambrl", "b"), "2");

    // A missing data file is said and skipped, the other files are still
    // read, but no output is written and the run fails.
    EXPECT_EQ(run({"gone.csv", "a.csv", path("t.ambrl"), "-output", path("missing.ambrl")}), 1);
    EXPECT_EQ(out.str(), "ambrl: Could not find the file \"" + path("gone.csv") + "\"\n"
                         "ambrl: Nothing was written, since not all the data could be imported\n");
    EXPECT_FALSE(exists("missing.ambrl"));
}

// A canvas that fixes the graph's size would win over the drawing view's:
// -width and -height set it, the side not given staying the canvas's.
TEST_F(BatchRun, TheSizeAskedForWinsOverTheCanvassFixedSize) {
    {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "c1", {});
        KRCanvasSettings* canvas = doc->currentGraph() ? doc->currentGraph()->canvasSettingsCommand() : nullptr;
        ASSERT_TRUE(canvas && canvas->drawingSizeOption() && canvas->drawingSize());
        canvas->drawingSizeOption()->setTagRecordUndo(2, false);
        canvas->drawingSize()->setPointStringRecordUndo("250,160", false);
        std::filesystem::remove_all(folder / "t.ambrl");
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path("t.ambrl"), &error)) << error;
        doc->disconnectBeforeClosing();
    }
    struct Size {
        std::vector<std::string> switches;
        int wide, high;
    };
    const Size sizes[] = {{{}, 250, 160}, {{"-width", "300"}, 300, 160}, {{"-height", "120"}, 250, 120},
                          {{"-width", "300", "-height", "120"}, 300, 120}};
    for (const Size& size : sizes) {
        std::vector<std::string> args = {"a.csv", "-script", path("t.ambrl"), "-output", path("fixed.png")};
        args.insert(args.end(), size.switches.begin(), size.switches.end());
        EXPECT_EQ(run(args), 0) << out.str();
        const auto picture = platform::ImageIO::decodeFile(folder / "fixed.png");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelsWide(), size.wide) << size.switches.size();
        EXPECT_EQ(picture->pixelsHigh(), size.high) << size.switches.size();
    }
}

TEST_F(BatchRun, MessagesPostedDuringTheJobArePrintedAndSeriousOnesFailIt) {
    // The import's report of a ragged file, with its long version indented.
    std::ofstream(folder / "ragged.csv") << "x,y\n1,2\n3\n4,5\n";
    EXPECT_EQ(run({"ragged.csv", path("t.ambrl"), "-output", path("g.pdf")}), 0) << out.str();
    EXPECT_EQ(out.str().rfind("ambrl: Importing \"ragged.csv\": not everything was read as it was\n"
                              "ambrl:     1 row(s) do not have the 2 values",
                              0),
              0u)
        << out.str();
    // Messages from another thread, of several lines, and serious ones:
    // each printed once, a serious one without its call stack.
    std::ostringstream job;
    int64_t serious = 0;
    {
        KRBatchMessages messages(job);
        std::thread([] { VQMessageCenter::addMessage("First line\nSecond line"); }).join();
        VQMessageCenter::seriousErrorMessage("Should be double precision");
        serious = messages.seriousCount();
    }
    expectSeriousMessages(1);
    EXPECT_EQ(serious, 1);
    EXPECT_EQ(job.str(), "ambrl: First line\nambrl:     Second line\nambrl: Should be double precision\n");
    // Once the job is over nothing more is printed to its stream.
    VQMessageCenter::addMessage("after the job");
    EXPECT_EQ(job.str(), "ambrl: First line\nambrl:     Second line\nambrl: Should be double precision\n");
}

TEST_F(BatchRun, WithoutTheModeSwitchTheFirstArgumentIsNotDropped) {
    // "ambrel data.csv -script t.ambrl -output g.ambrl", as a new user types it.
    out.str("");
    EXPECT_EQ(KRCommandLine({"ambrel", "a.csv", "-script", path("t.ambrl"), "-output", path("g.ambrl")},
                            folder.string(), folder.string(), out),
              0)
        << out.str();
    EXPECT_EQ(savedColumns("g.ambrl").at(0), (std::vector<std::string>{"1", "3"}));
}

TEST_F(BatchRun, ASwitchThatSwallowedADataFileIsNamed) {
    // The document is still written, but the job did not import what it was given.
    EXPECT_EQ(run({"-alpha", "a.csv", path("t.ambrl"), "-format", "pdf", "-output", path("g.ambrl")}), 1);
    EXPECT_EQ(out.str(), "ambrl: The switch -alpha took \"a.csv\" as its value, so that file was not imported; "
                         "put data files before the switches\n");
    EXPECT_TRUE(savedColumns("g.ambrl").at(0).empty());  // nothing was imported
    // Values that name no file, and the switches whose value is a path, are no such case.
    EXPECT_EQ(run({"a.csv", "-alpha", "-dpi", "144", path("t.ambrl"), "-output", path("g.png")}), 0);
    EXPECT_EQ(out.str(), "");
}

// Every file and folder under `root`, relative to it, sorted.
std::vector<std::string> tree(const std::filesystem::path& root) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(entry.path().lexically_relative(root).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(BatchRun, FlaggedGraphsGoToTheirOwnFilesInFormatOrder) {
    writeTemplate({"Sales", "Hidden", "", "Sales", "a/b"}, {1});
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", "out", "-format", "PNG,pdf", "ignored.svg"}), 0) << out.str();
    EXPECT_EQ(tree(folder / "out"), (std::vector<std::string>{"Sales 2.pdf", "Sales 2.png", "Sales.pdf", "Sales.png",
                                                              "Untitled 3.pdf", "Untitled 3.png", "a_b.pdf",
                                                              "a_b.png"}));
    EXPECT_FALSE(exists("ignored.svg"));

    // A file that cannot be written is said and fails the job; the others are still written.
    std::filesystem::create_directories(folder / "elsewhere" / "Sales.pdf");
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", path("elsewhere")}), 1);
    EXPECT_NE(out.str().find("ambrl: Nothing was written to \"" + path("elsewhere") + "/Sales.pdf\": "),
              std::string::npos)
        << out.str();
    EXPECT_TRUE(exists("elsewhere/a_b.pdf"));
}

TEST_F(BatchRun, AFlaggedExportOfATemplateWithoutFlaggedGraphsFails) {
    writeTemplate({"Sales", "Costs"}, {0, 1});
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-flagged", "out", "-format", "png"}), 1);
    EXPECT_EQ(out.str(), "ambrl: No graph of \"t.ambrl\" is flagged, so -flagged wrote nothing; flag the graphs to "
                         "write in the application, or write the current graph with -output\n");
    EXPECT_TRUE(tree(folder / "out").empty());
}

TEST_F(BatchRun, AMissingFlaggedFolderIsMadeWithTheFoldersAboveIt) {
    writeTemplate({"Sales", "Costs"});
    // Relative to the job's directory, not the process's.
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-flagged", "out/deep/er", "-format", "png,svg"}), 0) << out.str();
    EXPECT_EQ(tree(folder / "out"), (std::vector<std::string>{"deep", "deep/er", "deep/er/Costs.png",
                                                              "deep/er/Costs.svg", "deep/er/Sales.png",
                                                              "deep/er/Sales.svg"}));
    // An existing folder is used as it is; a trailing slash changes nothing.
    EXPECT_EQ(run({path("t.ambrl"), "-flagged", path("out/deep/"), "-format", "pdf"}), 0) << out.str();
    EXPECT_TRUE(exists("out/deep/Sales.pdf"));
    EXPECT_TRUE(exists("out/deep/Costs.pdf"));
}

TEST_F(BatchRun, AFileWhereTheFlaggedFolderShouldBeStopsTheJobBeforeTheImport) {
    struct Case {
        std::string flagged;
        std::string inTheWay;
    } cases[] = {
        {"a.csv", path("a.csv")},                 // the folder's own name
        {"a.csv/sub/dir", path("a.csv")},         // a folder above it
        {path("b.csv") + "/", path("b.csv")},
    };
    // A data file that the import would report on were it read.
    std::ofstream(folder / "ragged.csv") << "x,y\n1,2\n3\n";
    for (const auto& c : cases) {
        const auto before = tree(folder);
        EXPECT_EQ(run({"ragged.csv", path("t.ambrl"), "-flagged", c.flagged, "-format", "png"}), 1) << c.flagged;
        EXPECT_EQ(out.str(), "ambrl: The folder \"" + (c.flagged.front() == '/' ? c.flagged : path(c.flagged)) +
                                 "\" for the flagged graphs could not be made: \"" + c.inTheWay +
                                 "\" is a file, not a folder\n")
            << "the data were read before the folder was checked";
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
    std::ofstream(folder / "ragged.csv") << "x,y\n1,2\n3\n";
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"ragged.csv", path("t.ambrl"), "-outptu", path("g.png")},
         "ambrl: Unknown switch -outptu. Use -? to see the switches\n"},
        {{"ragged.csv", path("t.ambrl"), "-output", path("g.png"), "-transparent"},
         "ambrl: Unknown switch -transparent. Use -? to see the switches\n"},
        {{"ragged.csv", "-Bogus", "-z", path("t.ambrl"), path("g.png")},
         "ambrl: Unknown switch -bogus. Use -? to see the switches\n"
         "ambrl: Unknown switch -z. Use -? to see the switches\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 1) << c.said;
        EXPECT_EQ(out.str(), c.said);  // nothing of the import
        EXPECT_FALSE(exists("g.png"));
    }
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-ALPHA", "-DPI", "144", "-NoSmoothing", "-quality", "0.5", "-width",
                   "10", "-height", "10", "-sheet", "S", "-TIMING", "-output", path("g.png")}),
              0)
        << out.str();
    EXPECT_TRUE(exists("g.png"));
}

// Colour-scheme lines and variables that cannot be set are each said once
// and fail the job; the graph is still written.
TEST_F(BatchRun, SettingsThatCannotBeAppliedFailTheJobWithOneMessageEach) {
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-cs", "none;title#1=x", "-output", path("g.png")}), 1);
    EXPECT_EQ(out.str(), "ambrl: Could not find the color scheme \"none\"\n");
    EXPECT_TRUE(exists("g.png"));
    std::filesystem::remove(folder / "g.png");
    EXPECT_EQ(run({"a.csv", path("t.ambrl"), "-v", "zz=1", "-output", path("g.png")}), 1);
    EXPECT_EQ(out.str(), "ambrl: No variable is named \"zz\"; zz=1 was not used\n");
    EXPECT_TRUE(exists("g.png"));
}

// "-" reads the data from the standard input, once; a second "-" is refused.
TEST_F(BatchRun, AMinusReadsTheDataFromTheStandardInput) {
    // Reads the job's standard input from `data`; answers its status.
    auto withInput = [this](const std::string& data, std::vector<std::string> args) {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        EXPECT_EQ(::write(pipeEnds[1], data.data(), data.size()), ssize_t(data.size()));
        ::close(pipeEnds[1]);
        const int saved = ::dup(0);
        ::dup2(pipeEnds[0], 0);
        ::close(pipeEnds[0]);
        const int status = run(std::move(args));
        ::dup2(saved, 0);
        ::close(saved);
        return status;
    };
    EXPECT_EQ(withInput("p,q\n9,8\n", {"a.csv", "-", "-", path("t.ambrl"), "-output", path("g.ambrl")}), 1);
    EXPECT_EQ(out.str(), "ambrl: The standard input is read only once; the second \"-\" was not used\n"
                         "ambrl: Nothing was written, since not all the data could be imported\n");
    EXPECT_FALSE(exists("g.ambrl"));
    EXPECT_EQ(withInput("p,q\n9,8\n", {"a.csv", "-", path("t.ambrl"), "-output", path("g.ambrl")}), 0) << out.str();
    const auto columns = savedColumns("g.ambrl");
    ASSERT_GE(columns.size(), 4u);
    EXPECT_EQ(columns[0], (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(columns[2], std::vector<std::string>{"9"});  // the columns after a.csv's
    EXPECT_EQ(columns[3], std::vector<std::string>{"8"});

    // Nothing to read is said, not imported.
    EXPECT_EQ(withInput("", {"-", path("t.ambrl"), "-output", path("empty.png")}), 1);
    EXPECT_NE(out.str().find("ambrl: The standard input could not be imported: it holds no data\n"), std::string::npos)
        << out.str();
    EXPECT_FALSE(exists("empty.png"));
    // After "--" a "-" is a file of that name.
    EXPECT_EQ(readArgs({"--", "-"}).dataFiles, std::vector<std::string>{"/work/-"});
}

TEST_F(BatchRun, ABankStatementFillsTheTemplatesNumberColumnsAsTexts) {
    // A statement as a finance program exports it: dates, amounts with
    // thousands groups, payees, and codes the table does not take.
    std::ofstream(folder / "bank.qif") << "!Type:Bank\nD01/15/2020\nT-12.50\nPCoffee Shop\nN1001\n^\n"
                                          "D01/31/2020\nT1,250.00\nPSalary\nMJanuary\n^\n";
    ASSERT_EQ(run({"bank.qif", "-script", path("t.ambrl"), "-output", path("bank.ambrl")}), 0) << out.str();
    std::string error;
    auto saved = AmbrelDocument::openDocument(path("bank.ambrl"), &error);
    ASSERT_TRUE(saved) << error;
    const auto all = saved->dataTable().allColumns();
    const std::vector<int> shown = KRBatchImportableColumns(*saved);
    ASSERT_GE(shown.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"01/15/2020", "01/31/2020"}, {"Coffee Shop", "Salary"}, {"-12.50", "1250.00"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        AmbrelColumn* column = all.at(size_t(shown[i]));
        EXPECT_EQ(column->type(), "String") << i;
        EXPECT_EQ(cells(column), expected[i]) << i;
    }
    saved->disconnectBeforeClosing();
}

namespace {

// One data file into the template's first number column.
struct DatedCase {
    std::string cells;  // the column's cells, one a line after its title; none: d.json
    bool date;          // the template's column became a date column
    int64_t values;     // the cells that have a value
};

}  // namespace

// Dates fill a template's number column as a date column, however far down
// they start and in each common form; numbers with a stray date, and
// eight-digit dates the template holds as numbers, keep the number column.
TEST_F(BatchRun, ATemplatesNumberColumnGivenDatesTakesTheirKind) {
    const std::string late(150, '\n');
    const std::vector<DatedCase> cases = {
        {"1949-01-01\n1949-02-01\n1949-03-01\n", true, 3},
        {"1949-01\n1949-02\n1949-03\n", true, 3},
        {"01/01/1949\n02/01/1949\n03/01/1949\n", true, 3},
        {late + "1949-01-01\n1949-02-01\n", true, 2},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n1949-01-01\n", false, 11},
        {"19580329\n19580330\n", false, 2},
        {"", true, 2},  // d.json
    };
    // JSON records name the dates as texts, as a text file writes them.
    std::ofstream(folder / "d.json") << R"([{"day": "1949-01-01"}, {"day": "1949-02-01"}])";
    for (const auto& c : cases) {
        const bool json = c.cells.empty();
        SCOPED_TRACE(json ? std::string("d.json") : c.cells.substr(c.cells.find_first_not_of('\n'), 10));
        if (!json) std::ofstream(folder / "d.csv") << "day\n" << c.cells;
        std::filesystem::remove_all(folder / "d.ambrl");
        run({json ? "d.json" : "d.csv", "-script", path("t.ambrl"), "-output", path("d.ambrl")});
        std::string error;
        auto saved = AmbrelDocument::openDocument(path("d.ambrl"), &error);
        ASSERT_TRUE(saved) << error << out.str();
        const std::vector<int> shown = KRBatchImportableColumns(*saved);
        ASSERT_FALSE(shown.empty());
        AmbrelColumn* column = saved->dataTable().allColumns().at(size_t(shown[0]));
        EXPECT_EQ(column->isDateColumn(), c.date) << out.str();
        EXPECT_EQ(column->name().value_or(""), "day");
        const auto mask = column->whichAreIncluded();
        EXPECT_EQ(std::count(krcol::chars(mask), krcol::chars(mask) + krcol::lengthOf(mask), 1), c.values);
        saved->disconnectBeforeClosing();
    }
}
