// Templates that store only the keys they need (older documents, templates
// written by hand or by another program): every command kind stored as its
// "Type" and its columns, the graph's own settings as their "Type" alone,
// opens without a message with every other setting at its default and is
// drawn by the batch mode with status 0, in the test's process and as the
// program run from the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

struct SparseTemplates : document_test::BatchFixture {
    // A table of four number columns and one of texts, and the default graph.
    static std::unique_ptr<AmbrelDocument> tableDocument() { return command_kinds::tableDocument(); }
    // The kind's column settings by position, as a hand-written template names them.
    static PL columnsOf(const std::string& kind, AmbrelDocument& doc) {
        auto command = KRCommandRegistry::shared().create(kind, example_templates::graphAt(doc, 0));
        if (!command) return PL::dictionary();
        PL columns = command_kinds::chooseColumns(*command, doc);
        command->setDocument(nullptr);
        return columns;
    }
    // The graph's commands replaced by `commands`, each as written here.
    static void storeCommands(const fs::path& package, const PL& commands) {
        const fs::path graphPlist = package / graphFile(package, 0);
        auto stored = platform::PropertyListCodec::readFile(graphPlist);
        ASSERT_TRUE(stored && stored->isDictionary()) << graphPlist;
        PL graph = *stored;
        graph.set("Commands", commands);
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(graphPlist, graph));
    }
    static PL typeOnly(const std::string& type) { return PL::dictionary({{"Type", PL::string(type)}}); }
    // The graph's own settings, stored as their type alone, then `entries`.
    static PL topCommandsAnd(const std::vector<PL>& entries) {
        PL commands = PL::array();
        for (const char* type : {"Style Settings", "Canvas Settings", "Main Axis"}) commands.push(typeOnly(type));
        for (const PL& e : entries) commands.push(e);
        return commands;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A template of the kind stored as its type and columns (and an opener's
    // close marker), opened and drawn; what went wrong, empty when nothing
    // did. A picture equal to `emptyPNG` (when given) is a fault.
    std::string faultsOfKind(const std::string& kind, const std::string& emptyPNG);
    // What the document read from `package` holds otherwise than `entries` at their defaults.
    std::string faultsOfReading(const fs::path& package, const std::vector<PL>& entries);
};

// A value in one line: texts and numbers as they are, anything else as its XML body.
std::string shown(const PL* value) {
    if (!value) return "(absent)";
    if (value->isString()) return "\"" + value->asString() + "\"";
    std::string xml = platform::PropertyListCodec::toXML(*value);
    const size_t start = xml.find("<plist version=\"1.0\">");
    if (start != std::string::npos) xml = xml.substr(start + 22);
    std::string line;
    for (char c : xml)
        if (c != '\n' && c != '\t') line += c;
    return line.substr(0, line.rfind("</plist>"));
}

// Settings that an older list without them meant otherwise than their
// default, and that reading derives for such a list, by the command's type:
// minor ticks came later (none before), so did the box's middle-point
// choice (the mean), the extra axis's conversion kind (a ratio), the line
// command's extent (between its ends) and the contour options of the field
// (no smoothing, values as in the older form); an error column named without
// an error type is the older form of error bars from that column.
const std::map<std::string, std::set<std::string>>& derivedForOlderLists() {
    static const std::map<std::string, std::set<std::string>> derived = {
        {"Main Axis", {"X Minor Ticks Values", "Y Minor Ticks Values"}},
        {"X Axis", {"X Minor Ticks Values"}},
        {"Y Axis", {"Y Minor Ticks Values"}},
        {"Box", {"intervalPoint Option"}},
        {"Extra Axis", {"Unit Conversion"}},
        {"Lines", {"Extent"}},
        {"Scalar Field", {"Contour Value Option", "Cubic Before Contouring"}},
        {"Plot", {"X Error Type", "Y Error Type"}},
        {"Scatter", {"X Error Type", "Y Error Type"}},
        {"Bars", {"Error Type"}},
    };
    return derived;
}

// What a command read from a sparse list holds that a command of its kind
// made with its defaults does not (the stored keys and the settings derived
// for older lists set aside), one key a line.
std::string differencesFromDefaults(DataDrawingCommand& read, const std::string& kind, DataDocumentDrawingGraph& graph,
                                    const PL& stored) {
    static const std::set<std::string> none;
    auto it = derivedForOlderLists().find(read.type());
    const std::set<std::string>& derived = it == derivedForOlderLists().end() ? none : it->second;
    auto fresh = KRCommandRegistry::shared().create(kind, &graph);
    if (!fresh) return "no fresh command of its kind\n";
    const PL context = PL::dictionary({{"For a Dictionary", PL::boolean(true)}});
    const PL got = read.propertyList(context);
    const PL wanted = fresh->propertyList(context);
    fresh->setDocument(nullptr);
    std::string out;
    std::set<std::string> keys;
    for (const std::string& k : got.keys()) keys.insert(k);
    for (const std::string& k : wanted.keys()) keys.insert(k);
    for (const std::string& k : keys) {
        if (stored.contains(k) || derived.count(k)) continue;
        const PL* a = got.get(k);
        const PL* b = wanted.get(k);
        if (a && b && *a == *b) continue;
        out += "  \"" + k + "\": read " + shown(a) + ", default " + shown(b) + "\n";
    }
    return out;
}

std::string SparseTemplates::faultsOfReading(const fs::path& package, const std::vector<PL>& entries) {
    app_test::clearMessages();
    std::string error;
    auto read = AmbrelDocument::openDocument(package.string(), &error);
    if (!read) return "not opened: " + error + "\n";
    std::string faults;
    for (const std::string& m : app_test::messages()) faults += "message \"" + m + "\"\n";
    DataDocumentDrawingGraph* graph = example_templates::graphAt(*read, 0);
    const auto& list = graph->commandList();
    if (list.size() != 3 + entries.size()) {
        faults += std::to_string(list.size()) + " commands read\n";
    } else {
        for (size_t i = 0; i < list.size(); ++i) {
            const PL stored = i < 3 ? typeOnly(list[i]->type()) : entries[i - 3];
            const std::string diff = differencesFromDefaults(*list[i], stored.get("Type")->asString(), *graph, stored);
            if (!diff.empty()) faults += list[i]->type() + " not at its defaults:\n" + diff;
        }
        const PL& stored = entries.front();
        for (const std::string& key : stored.keys()) {
            auto* selector = dynamic_cast<KRColumnSelectorController*>(list[3]->objectWithName(key));
            const int64_t place = stored.get(key)->asInteger(-1);
            if (selector && selector->selectedColumn() != read->dataTable().columnNumber(place))
                faults += "\"" + key + "\" is not column " + std::to_string(place) + "\n";
        }
    }
    read->disconnectBeforeClosing();
    return faults;
}

std::string SparseTemplates::faultsOfKind(const std::string& kind, const std::string& emptyPNG) {
    auto doc = tableDocument();
    PL entry = columnsOf(kind, *doc);
    entry.set("Type", PL::string(kind));
    // The table's rows are scattered points: the field takes them by the layout for those.
    if (kind == "Scalar Field") entry.set("Layout", PL::integer(KRScalarFieldCommand::kLayoutScattered));
    std::string name = kind;
    for (char& c : name)
        if (c == ' ') c = '_';
    const fs::path package = saveTemplateAndClose(*doc, name + ".ambrl");
    std::vector<PL> entries{entry};
    if (kind == "Open") entries.push_back(typeOnly("Close"));
    storeCommands(package, topCommandsAnd(entries));

    std::string faults = faultsOfReading(package, entries);
    const fs::path output = folder / (name + ".png");
    std::string printed;
    const int status = runBatchJob({"-script", package.string(), "-output", output.string()}, &printed);
    if (status != 0 || !printed.empty()) faults += "batch status " + std::to_string(status) + ", printed:\n" + printed;
    const std::string picture = bytesOf(output);
    if (picture.empty()) faults += "no picture\n";
    if (!emptyPNG.empty() && picture == emptyPNG) faults += "the empty graph's picture\n";
    return faults.empty() ? faults : kind + ":\n" + faults;
}

}  // namespace

TEST_F(SparseTemplates, EveryKindStoredAsItsTypeAndColumnsOpensAtItsDefaultsAndDraws) {
    // The empty graph's picture, which a kind that draws must not give.
    auto empty = tableDocument();
    const fs::path emptyPackage = saveTemplateAndClose(*empty, "empty.ambrl");
    storeCommands(emptyPackage, topCommandsAnd({}));
    std::string printed;
    ASSERT_EQ(runBatchJob({"-script", emptyPackage.string(), "-output", (folder / "empty.png").string()}, &printed), 0)
        << printed;
    ASSERT_EQ(printed, "");
    const std::string emptyPNG = bytesOf(folder / "empty.png");
    ASSERT_FALSE(emptyPNG.empty());

    // The graph's own settings are read in every case, a group's close marker with its opener.
    const std::set<std::string> readWithOthers = {"Style Settings", "Canvas Settings", "Main Axis", "Close"};
    // Kinds whose defaults draw nothing until given more than columns (see KRCommandLineCommandKindsTest).
    const std::set<std::string> drawsNothing = {"Zoom",  "Anchored Image", "Freehand", "Function", "Legend",
                                                "Plots", "Text Block",     "X Axis",   "Y Axis",   "Open"};
    std::string faults;
    int checked = 0;
    for (const std::string& kind : KRCommandRegistry::shared().kinds()) {
        if (readWithOthers.count(kind)) continue;
        ++checked;
        faults += faultsOfKind(kind, drawsNothing.count(kind) ? std::string() : emptyPNG);
    }
    EXPECT_GT(checked, 30);
    EXPECT_EQ(faults, "");
}

// A sparse template that also stores a menu choice putting typed settings to
// use (markers, error bars, patterns, a typed room or place) leaves those
// settings at their defaults, which read, and is drawn whole.
TEST_F(SparseTemplates, ChoicesThatUseTypedSettingsAtTheirDefaultsDrawWhole) {
    const std::vector<std::pair<std::string, std::map<std::string, int64_t>>> cases = {
        {"Plot", {{"Point Style", 2}, {"Error Style", 3}}},
        {"Bars", {{"Error Style", 3}}},
        {"Simple Bars", {{"Style", 20}, {"Pattern Size", 10}}},
        {"Analysis", {{"Style", 20}, {"Pattern Size", 10}}},
        {"Analysis", {{"Value Type", 13}}},
        {"Stock", {{"Marker Width Type", 2}}},
        {"Box", {{"Box Type", 3}}},
        {"Box", {{"Box Type", 4}}},
        {"Box", {{"Box Type", 6}}},
        {"Extra Axis", {{"Axis Location", 4}, {"Ticks Choice", 3}}},
        {"Extra Axis", {{"X Label Height", 20}}},
        {"Custom Legend", {{"Graph Position", 2}, {"Line Spacing", 4}}},
        {"Color Ramp Legend", {{"Tick space", 10}}},
        {"Anchored Image", {{"Graphic Type", 3}, {"QR Background", 3}}},
        {"Anchored Image", {{"Graphic Type", 3}, {"Position", 7}}},
    };
    std::string faults;
    int n = 0;
    for (const auto& [kind, choices] : cases) {
        auto doc = tableDocument();
        PL entry = columnsOf(kind, *doc);
        entry.set("Type", PL::string(kind));
        for (const auto& [key, tag] : choices) entry.set(key, PL::integer(tag));
        const fs::path package = saveTemplateAndClose(*doc, "choice" + std::to_string(++n) + ".ambrl");
        storeCommands(package, topCommandsAnd({entry}));
        std::string printed;
        const int status = runBatchJob({"-script", package.string(), "-output", (folder / "c.png").string()}, &printed);
        if (status != 0 || !printed.empty())
            faults += kind + " " + std::to_string(n) + ": status " + std::to_string(status) + ", printed:\n" + printed;
    }
    EXPECT_EQ(faults, "");
}

// Templates written by hand with only the keys each command needs, a
// Cartesian and a polar graph, run by the program as a user runs them: each
// job ends with status 0, says nothing and writes the graph, which is not
// the empty one.
TEST_F(SparseTemplates, AHandWrittenTemplateOfFewKeysIsDrawnByTheProgram) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program) << "run through ctest, which names the program";
    const auto column = [](const char* name, int64_t place) {
        return std::pair{std::string(name), PL::integer(place)};
    };
    const auto command = [](const char* type, PL::Dictionary columns) {
        PL entry = PL::dictionary(std::move(columns));
        entry.set("Type", PL::string(type));
        return entry;
    };
    auto doc = tableDocument();
    const fs::path empty = saveTemplateAndClose(*doc, "empty.ambrl");
    storeCommands(empty, topCommandsAnd({}));
    doc = tableDocument();
    const fs::path few = saveTemplateAndClose(*doc, "few.ambrl");
    storeCommands(few, topCommandsAnd({command("Plot", {column("X", 1), column("Y", 2)}),
                                       command("Scatter", {column("X", 1), column("Y", 3)}),
                                       command("Bars", {column("Values", 4)}),
                                       command("Fit", {column("X", 1), column("Y", 2)}), command("Label", {})}));
    // A polar graph of the same few keys: the mark of the style sheet, the plot's columns, a group and a text.
    doc = tableDocument();
    const fs::path polar = saveTemplateAndClose(*doc, "polar.ambrl");
    PL polarCommands = PL::array();
    polarCommands.push(PL::dictionary({{"Type", PL::string("Style Settings")}, {"Graph Type", PL::string("Polar")}}));
    for (const PL& entry :
         {typeOnly("Canvas Settings"), typeOnly("Main Axis"), typeOnly("Open"),
          command("Plot", {column("X", 1), column("Y", 2)}), typeOnly("Close"), typeOnly("Text Block")})
        polarCommands.push(entry);
    storeCommands(polar, polarCommands);
    const auto draw = [&](const fs::path& package, const std::string& picture) {
        const auto result = ambrel_test::run("'" + std::string(program) + "' -cmdline -script '" + package.string() +
                                             "' -output '" + (folder / picture).string() + "' 2>&1");
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << package << ":\n" << result.output;
        EXPECT_EQ(result.output, "") << package;
        return bytesOf(folder / picture);
    };
    const std::string emptyPicture = draw(empty, "empty.png");
    const std::string picture = draw(few, "few.png");
    EXPECT_FALSE(emptyPicture.empty());
    EXPECT_FALSE(picture.empty());
    EXPECT_NE(picture, emptyPicture);
    const std::string polarPicture = draw(polar, "polar.png");
    EXPECT_FALSE(polarPicture.empty());
    EXPECT_NE(polarPicture, emptyPicture);
}

// The computed columns and the variables of a template, each stored as its
// "Type" and name alone (a date with its seconds): the document opens
// without a message with all of them, and the batch mode draws it with
// status 0.
TEST_F(SparseTemplates, ColumnsAndVariablesStoredAsTheirTypeAndNameOpenWithoutAMessage) {
    KRDerivedVariableKinds::registerBuiltIn();
    const auto named = [](const std::string& type, const std::string& name) {
        return PL::dictionary({{"Type", PL::string(type)}, {"Name", PL::string(name)}});
    };
    const std::vector<std::string> columnKinds = {"Expression",    "String Expression", "Number from String",
                                                  "From Command",  "Plot Action",       "Map Text",
                                                  "Masked Column", "Redirected Column"};
    const std::vector<std::string> parameterKinds = {"Value",
                                                     "String",
                                                     "Slider",
                                                     "Date",
                                                     "Value from Command",
                                                     "Current Time",
                                                     "Number Expression",
                                                     "String from Menu",
                                                     "Value from Column",
                                                     "Text from Column",
                                                     "Paired t-Test",
                                                     "Two sample t-Test",
                                                     "One sample t-Test",
                                                     "Number From DataFile",
                                                     "Text From DataFile"};
    auto doc = tableDocument();
    const fs::path package = saveTemplateAndClose(*doc, "definitions.ambrl");
    auto content = platform::PropertyListCodec::readFile(package / "Content.plist");
    ASSERT_TRUE(content && content->get("Columns") && content->get("Parameters"));
    PL columns = *content->get("Columns");
    for (size_t i = 0; i < columnKinds.size(); ++i) columns.push(named(columnKinds[i], "c" + std::to_string(i)));
    content->set("Columns", columns);
    PL variables = PL::array();
    for (size_t i = 0; i < parameterKinds.size(); ++i) {
        PL variable = named(parameterKinds[i], "v" + std::to_string(i));
        // A date reads nothing, its name included, without its seconds.
        if (parameterKinds[i] == "Date") variable.set("Seconds", PL::real(0));
        variables.push(std::move(variable));
    }
    variables.push(named("Text Set from Column", "set"));
    variables.push(typeOnly("Text Block"));
    variables.push(typeOnly("Open Collapser"));
    variables.push(typeOnly("Close Collapser"));
    PL parameters = *content->get("Parameters");
    parameters.set("List", variables);
    content->set("Parameters", parameters);
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(package / "Content.plist", *content));

    app_test::clearMessages();
    std::string error;
    auto read = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{});
    for (size_t i = 0; i < columnKinds.size(); ++i)
        EXPECT_TRUE(read->dataTable().columnWithName("c" + std::to_string(i))) << columnKinds[i];
    for (size_t i = 0; i < parameterKinds.size(); ++i)
        EXPECT_TRUE(read->variableWithName("v" + std::to_string(i))) << parameterKinds[i];
    EXPECT_EQ(read->definedObjects().size(), variables.size());
    read->disconnectBeforeClosing();

    std::string printed;
    EXPECT_EQ(runBatchJob({"-script", package.string(), "-output", (folder / "definitions.png").string()}, &printed), 0)
        << printed;
    EXPECT_EQ(printed, "");
}
