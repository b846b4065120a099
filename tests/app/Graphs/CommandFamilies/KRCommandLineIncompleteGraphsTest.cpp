// Graphs that a batch job cannot draw whole from their template: a graph
// file that is damaged, a stored setting the reader had to change, a column
// reference that finds no column, a region without finite ranges. Each job
// says why on its output, naming the graph and the command where it can,
// and ends with status 1, while the picture is still written.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// Saves a small template, runs it through the batch mode, alters the stored files on disk and runs
// it again. The first run must end with status 0, so that the failure of the second can come from
// the alteration alone. The fixture builds and edits the package, and the tests supply the change
// and the words the output must contain. The alteration goes through the property lists because it
// has to reach the reader as stored data, past the setters of a live document.
struct IncompleteGraphs : document_test::BatchFixture {
    // A template whose graph "Sales" draws y against x with the given command
    // kinds (menu names), saved as a package.
    fs::path saveTemplate(const std::vector<std::string>& kinds) {
        auto doc = AmbrelDocument::makeEmpty(false);
        // Two columns of four rows: x at position 1, y at position 2. The expected messages that
        // end in "the table has 2" count these, so another column here changes those texts.
        numbers(*doc, "x", {"1", "2", "3", "4"});
        numbers(*doc, "y", {"3", "1", "4", "1"});
        DataDocumentDrawingGraph* graph = example_templates::graphAt(*doc, 0);
        // Points and plots need their columns chosen, here 1 for x and 2 for y; other kinds are
        // added with the settings they start with.
        for (const auto& kind : kinds)
            if (kind == "points" || kind == "plot")
                example_templates::draw(*graph, *doc, kind, 1, 2);
            else
                EXPECT_TRUE(graph->addCommandWithType(kind)) << kind;
        // The expected output quotes this name, so the two must change together.
        doc->changeNameFor(doc->graphNumber(0), "Sales");
        return saveTemplateAndClose(*doc, "t.ambrl");
    }
    // Changes the stored command of that "Type" in the package's graph file.
    void editCommand(const fs::path& package, const std::string& type, const std::function<void(PL&)>& edit) {
        // The assertions below leave this function only, not the test that called it; the caller
        // goes on to its second run.
        const fs::path graph = package / graphFile(package, 0);
        auto stored = platform::PropertyListCodec::readFile(graph);
        ASSERT_TRUE(stored);
        // This points into `stored`, so an edit made through it is part of what is written back at
        // the end.
        PL* commands = stored->get("Commands");
        ASSERT_TRUE(commands && commands->mutableArray());
        bool found = false;
        for (PL& command : *commands->mutableArray())
            if (const PL* t = command.get("Type"); t && t->isString() && t->asString() == type) edit(command), found = true;
        // A type that matches no entry would leave the file as it was, and the second run would
        // then end with status 0 for no visible reason.
        ASSERT_TRUE(found) << type;
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(graph, *stored));
    }
    // The picture goes to the same g.png on each run, so a caller that tests for it must first
    // remove the one from the run before.
    int batch(const fs::path& templatePath, std::string* printed) {
        return runBatchJob({"-script", templatePath.string(), "-output", (folder / "g.png").string()}, printed);
    }
};

// Line ends count in the search, so a part that ends in "\n" also pins where the message stops.
bool says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(IncompleteGraphs, EachReasonIsSaidAndFailsTheJobWhileThePictureIsWritten) {
    struct Case {
        std::string what;
        std::vector<std::string> kinds;
        std::function<void(IncompleteGraphs&, const fs::path&)> damage;
        // Each part is looked for by itself; their order in the output is not checked.
        std::vector<std::string> said;
    } cases[] = {
        {"a damaged graph file",
         {"points"},
         [](IncompleteGraphs& t, const fs::path& p) { std::ofstream(p / t.graphFile(p, 0)) << "not a list"; },
         {"is missing or damaged; the graph was read empty", "was not read as it was saved"}},
        {"a legend's layout of no columns",
         {"points", "legend"},
         [](IncompleteGraphs& t, const fs::path& p) {
             t.editCommand(p, "Legend", [](PL& c) { c.set("Layout", PL::integer(0)); });
         },
         {"The legend's \"Layout\" needs at least one column", "was not read as it was saved"}},
        {"a mask stored as a text",
         {"points"},
         [](IncompleteGraphs& t, const fs::path& p) {
             // The stored type differs from the menu name: "points" in `kinds` is found here as
             // "Scatter", and the messages call it the Points command.
             t.editCommand(p, "Scatter", [](PL& c) { c.set("Mask", PL::string("x>2")); });
         },
         {"The stored mask is not a list of mask lines and was not read; the command masks no rows",
          "was not read as it was saved"}},
        {"a column position past the table",
         {"points"},
         [](IncompleteGraphs& t, const fs::path& p) {
             t.editCommand(p, "Scatter", [](PL& c) { c.set("X", PL::integer(42)); });
         },
         {"ambrl: The graph \"Sales\" was not drawn whole:\n",
          "ambrl:     the Points command: its setting \"X\" names column 42, and the table has 2\n"}},
        {"a column reference whose name no column has",
         {"points"},
         [](IncompleteGraphs& t, const fs::path& p) {
             t.editCommand(p, "Scatter", [](PL& c) {
                 // Position 2 does exist, as y, but no column is called "od600". The job must fail
                 // over the name and not quietly draw y in its place.
                 c.set("Y", PL::dictionary({{"Number", PL::integer(2)}, {"Column Name", PL::string("od600")}}));
             });
         },
         {"ambrl:     the Points command: its setting \"Y\" names the column \"od600\" (column 2), which is "
          "not in the table\n"}},
        {"a command reference that finds no command",
         {"points", "region"},
         [](IncompleteGraphs& t, const fs::path& p) {
             // Place 9 lies past the end of this graph's short command list, and the message
             // repeats the number as stored.
             t.editCommand(p, "Region", [](PL& c) { c.set("Crop With", PL::dictionary({{"Command", PL::integer(9)}})); });
         },
         {"ambrl:     the Region command: its setting \"Crop With\" names the command at place 9 of its graph, "
          "which has none there\n"}},
        {"a region whose range has no finite end",
         {"points", "region"},
         [](IncompleteGraphs& t, const fs::path& p) {
             // Neither end is finite, one being not a number and the other infinite. The y range
             // stays as saved, yet the message speaks of both.
             t.editCommand(p, "Region", [](PL& c) { c.set("X Range", PL::string("nan,inf")); });
         },
         {"ambrl: The graph \"Sales\" was not drawn whole:\n",
          "ambrl:     the Region command: The x and the y range each need two finite ends\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path templatePath = saveTemplate(c.kinds);
        std::string printed;
        // The template is saved anew under the same name for each case, so this run also shows
        // that no damage is left from the case before.
        ASSERT_EQ(batch(templatePath, &printed), 0) << printed;  // whole as saved
        ASSERT_EQ(printed, "");
        c.damage(*this, templatePath);
        // Without this the picture of the first run would satisfy the last check even if the
        // second run wrote none.
        fs::remove(folder / "g.png");
        // A failure from here on is recorded and the loop goes on, while one in the first run ends
        // the whole test.
        EXPECT_EQ(batch(templatePath, &printed), 1) << printed;
        for (const auto& part : c.said) EXPECT_TRUE(says(printed, part)) << printed;
        EXPECT_TRUE(fs::exists(folder / "g.png"));
    }
}

// A variable whose stored column is not in the table is computed without it:
// the job names the variable and the setting and fails.
TEST_F(IncompleteGraphs, AVariableWhoseColumnIsNotThereFailsTheJob) {
    // The variable kinds are registered before one is made here and before the job reads it back
    // from the package.
    KRDerivedVariableKinds::registerBuiltIn();
    auto doc = AmbrelDocument::makeEmpty(false);
    auto x = numbers(*doc, "x", {"1", "2", "3", "4"});
    numbers(*doc, "y", {"3", "1", "4", "1"});
    // The graph draws from columns 1 and 2, which stay valid, so the variable is the one thing
    // that can fail the job.
    example_templates::draw(*example_templates::graphAt(*doc, 0), *doc, "points", 1, 2);
    auto largest = KRParameterNumberFromColumn::createValueFor(doc.get());
    largest->setVariableName("largest");
    doc->addDefinition(largest);
    // The cast is not checked at run time: "Column" has to be the key of a column selector.
    static_cast<KRColumnSelectorController*>(largest->objectWithName("Column"))->setSelectedColumnWithoutUndo(x.get());
    const fs::path templatePath = saveTemplateAndClose(*doc, "t.ambrl");
    std::string printed;
    ASSERT_EQ(batch(templatePath, &printed), 0) << printed;

    // Variables are stored in the document's own list, under "Parameters" and then "List", and not
    // in a graph file as the commands are.
    auto content = platform::PropertyListCodec::readFile(templatePath / "Content.plist");
    ASSERT_TRUE(content);
    bool edited = false;
    PL* parameters = content->get("Parameters");
    PL* list = parameters ? parameters->get("List") : nullptr;
    ASSERT_TRUE(list && list->mutableArray());
    for (PL& v : *list->mutableArray())
        if (v.contains("Column")) v.set("Column", PL::integer(42)), edited = true;
    // Tells a stored key that has changed its name apart from a job that fails to report the
    // missing column.
    ASSERT_TRUE(edited) << "the stored variable has no \"Column\"";
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(templatePath / "Content.plist", *content));
    EXPECT_EQ(batch(templatePath, &printed), 1) << printed;
    // The variable is named where a graph's message names the command; the rest has the same form,
    // 42 being the stored position and 2 the size of the table.
    EXPECT_TRUE(says(printed, "The variable \"largest\": its setting \"Column\" names column 42, and the table has 2"))
        << printed;
}

