// A row mask and its variable settings damaged in a saved document: the
// document opens, each damaged entry takes its default, and each is named
// in a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;
using PL = platform::PropertyList;

namespace {

// The stored form with `change` applied to every mask in it (a dictionary
// that holds "And Or" and "List"); `found` counts them.
PL withMasksChanged(const PL& value, const std::function<void(PL&)>& change, int& found) {
    // An array is rebuilt item by item, so masks nested at any depth inside it are reached and the
    // caller's value stays unchanged.
    if (value.isArray()) {
        PL out = PL::array();
        for (const PL& item : value.asArray()) out.push(withMasksChanged(item, change, found));
        return out;
    }
    if (!value.isDictionary()) return value;
    PL out = value;
    // The children are rewritten first, so the change is applied to a dictionary whose contents
    // are already final. The keys come from the untouched input while the copy is modified.
    for (const std::string& key : value.keys()) out.set(key, withMasksChanged(*value.get(key), change, found));
    // A mask is recognised by its two keys and not by its path, so the helper needs no knowledge
    // of where a graph's plist keeps it. The caller checks the count to be sure the damage landed.
    if (out.contains("And Or") && out.contains("List")) {
        change(out);
        ++found;
    }
    return out;
}

// A line of the stored "List" with some of its entries replaced.
void replaceInLine(PL& mask, size_t line, PL::Dictionary entries) {
    // The mask must hold a "List" and the line must exist in it, as both are dereferenced
    // unchecked. withMasksChanged only passes on dictionaries that have a "List".
    PL list = *mask.get("List");
    PL changed = *list.at(line);
    // Only the given keys are replaced; the line keeps its other entries, so a case damages one
    // setting at a time.
    for (auto& [key, value] : entries) changed.set(key, value);
    PL out = PL::array();
    for (size_t i = 0; i < list.size(); ++i) out.push(i == line ? changed : *list.at(i));
    mask.set("List", out);
}

// A damage that stores the second line's text variable as this type and position.
std::function<void(PL&)> textVariableStoredAs(PL type, PL location) {
    // The type and position are captured by value because the returned function runs long after
    // these parameters are gone.
    return [type, location](PL& mask) {
        replaceInLine(mask, 1, {{"Text Variable", PL::dictionary({{"Type", type}, {"Location", location}})}});
    };
}

KRPointsCommand* pointsOf(AmbrelDocument& doc) {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
    if (!graph) return nullptr;
    for (const auto& c : graph->commandList())
        if (auto* points = dynamic_cast<KRPointsCommand*>(c.get())) return points;
    return nullptr;
}

}  // namespace

TEST_F(Fixture, DamagedMaskEntriesOpenWithTheirDefaultsAndAMessageEach) {
    KRDerivedVariableKinds::registerBuiltIn();
    auto doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "n", {"1", "2", "3"});
    texts(*doc, "t", {"a", "b", "c"});
    ASSERT_TRUE(doc->createTextFromColumnVariable("word", nullptr));
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_TRUE(graph);
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandWithType("points"));
    ASSERT_TRUE(points && points->mask());
    KRMaskInputController& mask = *points->mask();
    KRMaskInputControllerSingleEntry* first = mask.lines().front().get();
    // The choices here differ from the defaults the cases expect: type tag 2 against 1, range
    // "1,2" against "0,1", and "or" against "and". A default found after opening therefore shows
    // that the damaged entry was dropped.
    first->maskColumn().setSelectionRecordUndo(1, false);
    first->maskType().setTagRecordUndo(2, false);
    first->maskRange().setRangeStringRecordUndo("1,2", false);
    // The second line has to be added before lines().at(1) can be taken; it carries the text
    // variable that the later cases damage.
    mask.addLineAfter(first);
    mask.andOrSelector().setTagRecordUndo(2, false);
    KRMaskInputControllerSingleEntry* second = mask.lines().at(1).get();
    second->maskColumn().setSelectionRecordUndo(2, false);
    second->textVariable().setVariableRecordUndo(doc->variableWithName("word"), false);
    // Without this check the cases that expect no selected variable could pass merely because none
    // was ever chosen.
    ASSERT_TRUE(second->textVariable().somethingSelected());

    const std::filesystem::path package = folder / "damaged.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    // The package form is used because the graph's plist is a file of its own there, which can be
    // rewritten without touching the rest of the document.
    const std::filesystem::path graphPlist = package / graphFile(package, 0);
    // This copy stays as saved. Each case starts from it, so damages do not add up from one case
    // to the next.
    auto stored = platform::PropertyListCodec::readFile(graphPlist);
    ASSERT_TRUE(stored);

    auto noTextVariable = [](KRMaskInputController& m) {
        EXPECT_FALSE(m.lines()[1]->textVariable().somethingSelected());
    };
    // Each damage, the message it gives, and what the opened mask holds instead.
    const struct {
        const char* what;
        std::function<void(PL&)> damage;
        // Null means that opening must give no message at all, as for the damaged column, whose
        // complaint appears in the command's explanation instead.
        const char* message;
        std::function<void(KRMaskInputController&)> check;
    } cases[] = {
        {"an operator that is a text", [](PL& m) { m.set("And Or", PL::string("or")); },
         "Mask lines: the stored \"And Or\" is neither and nor or; the lines are joined by and",
         [](KRMaskInputController& m) { EXPECT_TRUE(m.isAnd()); }},
        {"an operator out of range", [](PL& m) { m.set("And Or", PL::integer(9)); },
         "Mask lines: the stored \"And Or\" is neither and nor or; the lines are joined by and",
         [](KRMaskInputController& m) { EXPECT_TRUE(m.isAnd()); }},
        {"a test type that is a text", [](PL& m) { replaceInLine(m, 0, {{"Type", PL::string("between")}}); },
         "Mask line: the stored \"Type\" is not a number; the line uses the default",
         [](KRMaskInputController& m) { EXPECT_EQ(m.lines()[0]->maskType().whichTagSelected(), 1); }},
        {"a range that is a number", [](PL& m) { replaceInLine(m, 0, {{"Range", PL::integer(5)}}); },
         "Mask line: the stored \"Range\" is not a text; the line uses the default",
         [](KRMaskInputController& m) { EXPECT_EQ(m.lines()[0]->maskRange().currentString(), "0,1"); }},
        // Said by the command, as every column setting it cannot read.
        {"a column that is a text", [](PL& m) { replaceInLine(m, 1, {{"Column", PL::string("t")}}); }, nullptr,
         [](KRMaskInputController& m) {
             EXPECT_FALSE(m.lines()[1]->maskColumn().somethingSelected());
             // The way from the mask to its command is usedInside(); the explanation is read there
             // because the message list stays empty in this case.
             auto* command = dynamic_cast<DataDrawingCommand*>(m.usedInside());
             ASSERT_TRUE(command && command->explanationShown());
             EXPECT_NE(command->explanationShown()->find(
                           "its setting \"Mask\" is stored as \"t\", which is not a reference to a column"),
                       std::string::npos)
                 << *command->explanationShown();
         }},
        {"a variable past the document's", textVariableStoredAs(PL::string("String"), PL::integer(4)),
         "A variable setting names \"String\" variable 5, and the document has 1 of that type; nothing is selected",
         noTextVariable},
        {"a negative variable position", textVariableStoredAs(PL::string("String"), PL::integer(-3)),
         "A variable setting was stored with the position -3; nothing is selected", noTextVariable},
        {"a variable type that is a number", textVariableStoredAs(PL::integer(3), PL::integer(0)),
         "A variable setting was stored with no type of variable; nothing is selected", noTextVariable},
        {"a variable position that is a text", textVariableStoredAs(PL::string("String"), PL::string("first")),
         "A variable setting was stored with no position; nothing is selected", noTextVariable},
    };
    // Each pass overwrites the same plist in the package and opens the whole document again. For
    // the variable position 4 the message says 5, as stored positions count from zero and the text
    // counts from one; the document has only "word" of that type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int found = 0;
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(graphPlist, withMasksChanged(*stored, c.damage, found)));
        // The graph holds a single mask. A count of 0 would mean that nothing was damaged, and the
        // checks below would then judge an intact file.
        ASSERT_EQ(found, 1);
        // Clearing just before opening makes the count below cover this open alone.
        app_test::clearMessages();
        auto back = AmbrelDocument::openDocument(package.string(), &error);
        ASSERT_TRUE(back) << error;
        if (c.message) {
            EXPECT_TRUE(app_test::received(c.message));
        }
        // The exact count also catches a second message about the same entry or one about an
        // undamaged entry.
        EXPECT_EQ(app_test::messages().size(), c.message ? 1u : 0u);
        KRPointsCommand* read = pointsOf(*back);
        ASSERT_TRUE(read && read->mask());
        ASSERT_EQ(read->mask()->lines().size(), 2u);
        c.check(*read->mask());
    }

    // The form as saved opens without a message, with every choice in place.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(graphPlist, *stored));
    app_test::clearMessages();
    auto intact = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(intact) << error;
    EXPECT_TRUE(app_test::messages().empty());
    KRPointsCommand* read = pointsOf(*intact);
    ASSERT_TRUE(read && read->mask());
    EXPECT_FALSE(read->mask()->isAnd());
    EXPECT_EQ(read->mask()->lines()[0]->maskRange().currentString(), "1,2");
    EXPECT_TRUE(read->mask()->lines()[1]->textVariable().somethingSelected());
}
