// Every kind the Commands menu adds, saved with a column in each column
// setting, then each stored reference setting (a column, a command, a
// variable or scheme, a graph, a y axis, and the column of the mask's first
// line) edited by hand to a value that cannot be read as a reference: a
// text, a negative or broken position, a yes, a dictionary that names
// nothing, a list. The batch job names the graph, the command and the
// setting, and fails; the command's row shows the same as its problem. A
// key that is missing is the setting's default, read exactly as a stored
// "nothing".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntry.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// A stored value of a reference setting, and the end of what the job says of it.
struct Form {
    std::string what;
    PL stored;
    std::string said;
};

std::vector<Form> unreadableForms(const std::string& referent) {
    const std::string notOne = ", which is not a reference to a " + referent;
    return {
        {"a text", PL::string("abc"), "is stored as \"abc\"" + notOne},
        {"a negative position", PL::integer(-7), "is stored as -7" + notOne},
        {"a position that is not whole", PL::real(2.5), "is stored as 2.5" + notOne},
        {"a yes", PL::boolean(true), "is stored as true" + notOne},
        {"a reference without a position or a name", PL::dictionary({{"Serial", PL::integer(3)}}),
         "is stored as {\"Serial\":3}" + notOne},
        {"an empty dictionary", PL::dictionary(), "is stored as {}" + notOne},
        {"a reference whose position is a text", PL::dictionary({{"Number", PL::string("2")}}),
         "is stored as {\"Number\":\"2\"}" + notOne},
        {"a list", PL::array({PL::integer(1)}), "is stored as [1]" + notOne},
    };
}

// Where a reference setting is stored in its command's list: at its own
// key, or, for the mask's first line, inside the mask; what it refers to,
// and its stored form of "nothing" (none: the form the kind saves).
struct Place {
    std::string setting;  // as the job names it
    std::function<PL*(PL& command)> holder;
    std::string key;
    std::string referent = "column";
    std::optional<PL> nothing = PL::integer(KRColumnSelectorController::kNothing);
};

// What a setting refers to, with its stored "nothing"; none for a setting
// that is not a reference.
std::optional<std::pair<std::string, std::optional<PL>>> referenceKind(KRInputController* setting) {
    if (dynamic_cast<KRColumnSelectorController*>(setting))
        return std::pair{"column", PL::integer(KRColumnSelectorController::kNothing)};
    if (dynamic_cast<KRDrawingCommandSelector*>(setting))
        return std::pair{"command", PL::dictionary({{"Command", PL::integer(-1)}})};
    if (dynamic_cast<KRVariableSelectorController*>(setting))
        return std::pair{"variable", PL::dictionary({{"Selected", PL::string("Nothing")}})};
    if (dynamic_cast<KRGraphSelectorController*>(setting))
        return std::pair{"graph", PL::dictionary({{"Selected", PL::integer(-1)}})};
    if (dynamic_cast<KRYAxisSelectorController*>(setting)) return std::pair{"y axis", std::optional<PL>()};
    return std::nullopt;
}

// The places of the command's reference settings in its stored list.
std::vector<Place> placesOf(DataDrawingCommand& command) {
    std::vector<Place> places;
    for (const std::string& name : command.objectNames())
        if (auto kind = referenceKind(command.objectWithName(name)))
            places.push_back({name, [](PL& stored) { return &stored; }, name, kind->first, kind->second});
    if (command.objectWithName("Mask"))
        places.push_back({"Mask",
                          [](PL& stored) -> PL* {
                              PL* mask = stored.get("Mask");
                              PL* lines = mask ? mask->get("List") : nullptr;
                              return lines ? lines->at(0) : nullptr;
                          },
                          "Column"});
    return places;
}

struct UnreadableReferences : document_test::BatchFixture {
    // The kind as the menu adds it to the graph "g" of the kinds' table, its
    // columns chosen, saved as a package: the package, the command's stored
    // "Type", how messages name it, and the names of its column settings.
    struct Saved {
        fs::path package;
        std::string type, which;
        std::vector<Place> places;
    };
    std::optional<Saved> save(const std::string& action) {
        auto doc = command_kinds::tableDocument();
        std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(action);
        if (!command) return std::nullopt;
        command_kinds::chooseColumns(*command, *doc);
        Saved saved{folder / (action.substr(0, action.size() - 1) + ".ambrl"), command->type(),
                    command->describedForMessages(), {}};
        saved.places = placesOf(*command);
        doc->changeNameFor(doc->graphNumber(0), "g");
        saved.package = saveTemplateAndClose(*doc, saved.package.filename().string());
        return saved;
    }

    // A copy of the package whose stored command has the value at the
    // place (none: the key removed).
    fs::path edited(const Saved& saved, const Place& place, const PL& value) {
        return editedAt(saved.package, std::nullopt, saved.type, place, value);
    }
    // The same for the stored command at that place of the graph's list
    // (none: every command of the type).
    fs::path editedAt(const fs::path& package, std::optional<size_t> at, const std::string& type, const Place& place,
                      const PL& value) {
        const fs::path copy = folder / "edited.ambrl";
        fs::remove_all(copy);
        fs::copy(package, copy, fs::copy_options::recursive);
        const fs::path graph = copy / graphFile(copy, 0);
        auto stored = platform::PropertyListCodec::readFile(graph);
        PL* commands = stored ? stored->get("Commands") : nullptr;
        bool found = false;
        PL::Array& list = commands && commands->mutableArray() ? *commands->mutableArray() : empty_;
        for (size_t i = 0; i < list.size(); ++i)
            if (const PL* t = list[i].get("Type"); t && t->asString() == type && (!at || *at == i))
                if (PL* holder = place.holder(list[i]); holder && holder->contains(place.key)) {
                    found = true;
                    if (value.isNone())
                        holder->remove(place.key);
                    else
                        holder->set(place.key, value);
                }
        EXPECT_TRUE(found) << type << " stores no " << place.setting;
        EXPECT_TRUE(stored && platform::PropertyListCodec::writeFile(graph, *stored));
        return copy;
    }

    // The job's status and what it printed.
    std::pair<int, std::string> job(const fs::path& package) {
        std::string printed;
        const int status = runBatchJob({"-script", package.string(), "-output", (folder / "g.png").string()}, &printed);
        return {status, printed};
    }

    // What the command's row shows as its problem when the package is opened.
    std::string rowProblem(const fs::path& package, const std::string& type) {
        std::string error;
        auto doc = KRBatchOpenTemplate(package.string(), &error);
        if (!doc) return "not opened: " + error;
        std::string shown;
        if (DataDocumentDrawing* graph = doc->currentGraph())
            for (const auto& command : graph->commandList())
                if (command && command->type() == type && command->explanationShown())
                    shown = *command->explanationShown();
        doc->disconnectBeforeClosing();
        return shown;
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    // A copy of the package whose content's list (found by `list`) has `key`
    // set to the value in each entry `pick` takes; answers how many it took.
    int editedContent(const fs::path& package, const std::function<PL*(PL& content)>& list,
                      const std::function<bool(const PL& entry)>& pick, const std::string& key, const PL& value) {
        const fs::path copy = folder / "edited.ambrl";
        fs::remove_all(copy);
        fs::copy(package, copy, fs::copy_options::recursive);
        auto content = platform::PropertyListCodec::readFile(copy / "Content.plist");
        PL* entries = content ? list(*content) : nullptr;
        if (!entries || !entries->mutableArray()) return 0;
        int edited = 0;
        for (PL& entry : *entries->mutableArray())
            if (pick(entry)) entry.set(key, value), ++edited;
        EXPECT_TRUE(platform::PropertyListCodec::writeFile(copy / "Content.plist", *content));
        return edited;
    }

    PL::Array empty_;
};

}  // namespace

TEST_F(UnreadableReferences, EveryReferenceOfEveryKindIsNamedWhenItCannotBeRead) {
    std::string faults;
    int named = 0;
    std::map<std::string, int> namedOf;
    for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(true)) {
        const std::optional<Saved> saved = save(item.action);
        if (!saved) {
            faults += item.action + ": not added\n";
            continue;
        }
        for (const Place& place : saved->places) {
            for (const Form& form : unreadableForms(place.referent)) {
                const fs::path package = edited(*saved, place, form.stored);
                const auto [status, printed] = job(package);
                const std::string line =
                    "ambrl:     " + saved->which + ": its setting \"" + place.setting + "\" " + form.said + "\n";
                const bool ok = status == 1 &&
                                printed.find("ambrl: The graph \"g\" was not drawn whole:\n") != std::string::npos &&
                                count(printed, line) == 1 &&
                                count(printed, "its setting \"" + place.setting + "\"") == 1;
                const std::string shown = rowProblem(package, saved->type);
                const bool dot = shown.find("its setting \"" + place.setting + "\" " + form.said) != std::string::npos;
                named += ok && dot;
                namedOf[place.referent] += ok && dot;
                if (!ok || !dot)
                    faults += item.action + " " + place.setting + ", " + form.what + ": " + std::to_string(status) +
                              " " + printed + " / row: " + shown + "\n";
            }
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_GE(named, 400) << "fewer references were tried than the kinds store";
    // Every kind of reference a command stores was among them.
    for (const char* referent : {"column", "command", "variable", "graph", "y axis"})
        EXPECT_GT(namedOf[referent], 0) << referent;
}

TEST_F(UnreadableReferences, APositionPastTheTableIsNamedAsMissing) {
    // As large as a stored integer goes, and a real beyond it.
    const std::optional<Saved> saved = save("addScatter:");
    ASSERT_TRUE(saved);
    const std::vector<Place> all = saved->places;
    const auto x = std::find_if(all.begin(), all.end(), [](const Place& p) { return p.setting == "X"; });
    ASSERT_NE(x, all.end());
    for (const PL& huge : {PL::integer(std::numeric_limits<int64_t>::max()), PL::real(1e300)}) {
        const auto [status, printed] = job(edited(*saved, *x, huge));
        EXPECT_EQ(status, 1);
        EXPECT_NE(printed.find("its setting \"X\" names column 9223372036854775807, and the table has 5"),
                  std::string::npos)
            << printed;
    }
}

TEST_F(UnreadableReferences, AMissingKeyReadsAsItsDefaultAsAStoredNothingDoes) {
    std::string faults;
    int whole = 0;
    for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(true)) {
        const std::optional<Saved> saved = save(item.action);
        if (!saved) continue;
        for (const Place& place : saved->places) {
            const auto nothing = job(place.nothing ? edited(*saved, place, *place.nothing) : saved->package);
            const auto missing = job(edited(*saved, place, PL()));
            whole += missing.first == 0 && missing.second.empty();
            if (missing != nothing || missing.second.find("its setting \"" + place.setting + "\"") != std::string::npos)
                faults += item.action + " " + place.setting + ": missing " + std::to_string(missing.first) + " " +
                          missing.second + " / nothing " + std::to_string(nothing.first) + " " + nothing.second + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    // Most settings left out leave a command that draws whole without them.
    EXPECT_GE(whole, 40);
}

// The starter templates as they are shipped: every reference setting of
// every command of each, stored unreadable, is named by the job and the row.
TEST_F(UnreadableReferences, EveryReferenceOfTheGalleryTemplatesIsNamedWhenItCannotBeRead) {
    std::string faults;
    int named = 0;
    for (const gallery_templates::Template& t : gallery_templates::all()) {
        auto built = gallery_templates::build(t);
        const fs::path package = saveTemplateAndClose(*built, t.name + ".ambrl");
        const auto whole = job(package);
        // Each command of the saved graph: its place in the stored list, its
        // type, how messages name it, its reference settings.
        struct Stored {
            size_t at;
            std::string type, which;
            std::vector<Place> places;
        };
        std::vector<Stored> commands;
        std::string error;
        auto doc = KRBatchOpenTemplate(package.string(), &error);
        ASSERT_TRUE(doc && doc->currentGraph()) << t.name << ": " << error;
        const auto& list = doc->currentGraph()->commandList();
        for (size_t i = 0; i < list.size(); ++i)
            if (DataDrawingCommand* command = list[i].get())
                commands.push_back({i, command->type(), command->describedForMessages(), placesOf(*command)});
        doc->disconnectBeforeClosing();
        for (const Stored& command : commands) {
            for (const Place& place : command.places) {
                for (const Form& form : {unreadableForms(place.referent).front(), unreadableForms(place.referent)[4]}) {
                    const fs::path edited = editedAt(package, command.at, command.type, place, form.stored);
                    const auto [status, printed] = job(edited);
                    const std::string line =
                        "ambrl:     " + command.which + ": its setting \"" + place.setting + "\" " + form.said + "\n";
                    const std::string shown = rowProblem(edited, command.type);
                    const bool ok = status == 1 && count(printed, line) == 1 &&
                                    printed.find("ambrl: The graph \"" + t.name + "\" was not drawn whole:\n") !=
                                        std::string::npos &&
                                    shown.find(place.setting + "\" " + form.said) != std::string::npos;
                    named += ok;
                    if (!ok)
                        faults += t.name + " " + command.which + " " + place.setting + ", " + form.what + ": " +
                                  std::to_string(status) + " " + printed + " / row: " + shown + "\n";
                }
            }
        }
        if (whole != std::pair(0, std::string())) faults += t.name + " as built: " + whole.second + "\n";
    }
    EXPECT_EQ(faults, "");
    EXPECT_GE(named, 60);
}

// A variable read from a column, its stored column in each unreadable form:
// the job names the variable and the setting and fails.
TEST_F(UnreadableReferences, AVariableNamesTheColumnSettingItCannotRead) {
    KRDerivedVariableKinds::registerBuiltIn();
    auto doc = command_kinds::tableDocument();
    doc->performAddCommandAction("addScatter:");
    auto largest = KRParameterNumberFromColumn::createValueFor(doc.get());
    largest->setVariableName("largest");
    doc->addDefinition(largest);
    static_cast<KRColumnSelectorController*>(largest->objectWithName("Column"))
        ->setSelectedColumnWithoutUndo(doc->dataTable().columnNumber(1));
    const fs::path package = saveTemplateAndClose(*doc, "variable.ambrl");
    ASSERT_EQ(job(package), std::pair(0, std::string()));
    for (const Form& form : unreadableForms("column")) {
        SCOPED_TRACE(form.what);
        const auto variables = [](PL& content) {
            PL* parameters = content.get("Parameters");
            return parameters ? parameters->get("List") : nullptr;
        };
        ASSERT_EQ(editedContent(package, variables, [](const PL& v) { return v.contains("Column"); }, "Column",
                                form.stored),
                  1);
        const auto [status, printed] = job(folder / "edited.ambrl");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(count(printed, "The variable \"largest\": its setting \"Column\" " + form.said + "\n"), 1u) << printed;
    }
}

// A custom legend keeps its entries outside its list of settings: the
// command an entry names, stored unreadable, is named as the entry's and
// fails the job as any setting's does.
TEST_F(UnreadableReferences, ACustomLegendsEntryNamesTheCommandItCannotRead) {
    auto doc = command_kinds::tableDocument();
    std::shared_ptr<DataDrawingCommand> points = doc->performAddCommandAction("addScatter:");
    ASSERT_TRUE(points);
    command_kinds::chooseColumns(*points, *doc);
    auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(doc->performAddCommandAction("addCustomLegend:"));
    ASSERT_TRUE(legend);
    auto entry = legend->addCommmandEntry();
    ASSERT_TRUE(entry);
    auto* selector = dynamic_cast<KRDrawingCommandSelector*>(entry->objectWithName("Command"));
    ASSERT_TRUE(selector);
    selector->selectThisCommandRecordUndo(points.get(), false);
    doc->changeNameFor(doc->graphNumber(0), "g");
    const fs::path package = saveTemplateAndClose(*doc, "legend.ambrl");
    ASSERT_EQ(job(package), std::pair(0, std::string()));
    const Place place{"Command",
                      [](PL& legendCommand) -> PL* {
                          PL* entries = legendCommand.get("Entries");
                          return entries && entries->size() > 0 ? entries->at(0) : nullptr;
                      },
                      "Command"};
    for (const Form& form : unreadableForms("command")) {
        SCOPED_TRACE(form.what);
        const fs::path copy = editedAt(package, std::nullopt, "Custom Legend", place, form.stored);
        const auto [status, printed] = job(copy);
        EXPECT_EQ(status, 1);
        // A form the entry cannot read at all (a list) is said as it is read.
        const bool saidAsRead =
            printed.find("A stored custom legend entry has settings that cannot be read (\"Command\")") !=
            std::string::npos;
        EXPECT_TRUE(count(printed, "its entry 1 " + form.said + "\n") == 1 || saidAsRead) << printed;
    }
}

// A column taken from a command keeps its command outside the graphs: the
// command it names, stored unreadable, is said with the column's name and
// fails the job, as a command's setting does.
TEST_F(UnreadableReferences, AColumnFromACommandNamesTheCommandItCannotRead) {
    auto doc = command_kinds::tableDocument();
    std::shared_ptr<DataDrawingCommand> histogram = doc->performAddCommandAction("addHistogram:");
    ASSERT_TRUE(histogram);
    command_kinds::chooseColumns(*histogram, *doc);
    AmbrelColumn* extracted = histogram->contextMenuExtractColumn(0);
    ASSERT_TRUE(extracted);
    extracted->setName("bins");
    doc->changeNameFor(doc->graphNumber(0), "g");
    const fs::path package = saveTemplateAndClose(*doc, "extracted.ambrl");
    ASSERT_EQ(job(package), std::pair(0, std::string()));
    for (const Form& form : unreadableForms("command")) {
        SCOPED_TRACE(form.what);
        const auto fromCommand = [](const PL& c) {
            const PL* type = c.get("Type");
            return type && type->isString() && type->asString() == "From Command";
        };
        ASSERT_EQ(editedContent(package, [](PL& content) { return content.get("Columns"); }, fromCommand, "Command",
                                form.stored),
                  1);
        const auto [status, printed] = job(folder / "edited.ambrl");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(count(printed, "The column \"bins\": its setting \"Command\" " + form.said + "\n"), 1u) << printed;
    }
}
