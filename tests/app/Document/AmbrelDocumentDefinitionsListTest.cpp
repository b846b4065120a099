// The definitions list: entries inserted after the one the user looks at,
// groups around a selection, deletions and moves, each with its undo.
#include "app/Model/Variables/Kinds/KRVariableCollapserOpen.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;
using document_test::Fixture;

namespace {

// Builds definitions lists from short texts such as "a [g b ] c", changes them through the
// document's actions, and turns the result back into such a text for comparison. Since both
// directions use one notation, an undo is checked by comparing with the text the list was built
// from. Selections are given as places in the list, counted from 0 with group starts and ends
// included. The last test damages a saved list by hand and reads it back.
struct DefinitionsFixture : Fixture {
    DefinitionsFixture() { VQDraggableViewsController::resetForTesting(); }
    // Names in list order; group starts as "[name", ends as "]".
    static std::string shape(AmbrelDocument& doc) {
        std::string out;
        for (KRVariable* v : doc.definedVariables()) {
            // The space goes before an entry, so an unnamed entry still shows: after "a b c" it
            // leaves a trailing space, and between a and b a double one. An unnamed entry at the
            // very front would leave no trace.
            if (!out.empty()) out += " ";
            // Collapser type 1 is a group start and 2 a group end; other entries show their bare
            // name.
            out += v->collapserType() == 1 ? "[" + v->nameOfVariable() : v->collapserType() == 2 ? "]" : v->nameOfVariable();
        }
        return out;
    }
    static std::shared_ptr<KRVariable> value(AmbrelDocument& doc, const std::string& name) {
        auto v = KRParameterValue::createValueFor(&doc);
        v->setVariableName(name);
        return v;
    }
    // "a [g b ] c": values, group starts and ends, appended without undo.
    static std::unique_ptr<AmbrelDocument> withList(const std::string& words) {
        auto doc = AmbrelDocument::makeEmpty(false);
        size_t at = 0;
        while (at < words.size()) {
            // Cuts at single spaces. The last word has no space after it, so npos means the rest
            // of the text and ends the loop.
            size_t end = words.find(' ', at);
            const std::string w = words.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? words.size() : end + 1;
            if (w[0] == '[') {
                auto start = KRVariableCollapserOpen::createEmptyFor(doc.get());
                start->setVariableName(w.substr(1));
                // Groups start open because a new entry goes inside an open group but behind a
                // closed one.
                start->setOpen(true);
                doc->addDefinition(start);
            } else if (w == "]") {
                doc->addDefinition(KRVariableCollapserClose::createEmptyFor(doc.get()));
            } else {
                doc->addDefinition(value(*doc, w));
            }
        }
        // Told once after the whole list is in place, not after each entry.
        doc->parameterListChanged();
        return doc;
    }
    static void select(AmbrelDocument& doc, const std::vector<int64_t>& places) {
        doc.definedObjectsController().deselectAll();
        // Places are not checked here, so they must lie within the list.
        for (int64_t p : places) doc.definedObjectsController().selectEntry(doc.definedObjectsController().controllers()[size_t(p)]);
    }
};

}  // namespace

TEST_F(DefinitionsFixture, NewEntriesGoAfterTheEntryLookedAtAndUndoTakesExactlyThemOut) {
    struct Case {
        const char* list;
        std::vector<int64_t> selected;
        bool closeGroup;
        const char* expected;  // the new entry shows as an empty name
    };
    const Case cases[] = {
        {"a b c", {}, false, "a b c "},
        {"a b c", {0}, false, "a  b c"},
        {"a b c", {0, 1}, false, "a b  c"},
        {"a [g b ] c", {1}, false, "a [g  b ] c"},  // an open group: its first member
        {"a [g b ] c", {1}, true, "a [g b ]  c"},   // a closed group: after its end
    };
    for (const Case& c : cases) {
        auto doc = withList(c.list);
        // Place 1 is the group start in the one list that asks for this.
        if (c.closeGroup) doc->variableNumber(1)->setOpen(false);
        // Selecting comes last before the action, because the action reads the selection to find
        // its place. With places 0 and 1 selected the new entry follows b, the later of the two.
        select(*doc, c.selected);
        KRVariable* made = doc->performDefinitionAction("addParameterField:");
        ASSERT_NE(made, nullptr) << c.list;
        EXPECT_EQ(shape(*doc), c.expected) << c.list;
        EXPECT_EQ(made->document(), doc.get());
        EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Numerical Parameter");
        doc->undo();
        EXPECT_EQ(shape(*doc), c.list) << c.list;
        doc->redo();
        // Redo must put the entry back at its first place, not at the end of the list.
        EXPECT_EQ(shape(*doc), c.expected) << c.list;
    }
}

TEST_F(DefinitionsFixture, AnEntryAddedInsideAGroupIsFoundByItsFullName) {
    auto doc = withList("[g a ]");
    auto b = value(*doc, "b");
    // Place 0 is the start of the open group, so b becomes its first member, ahead of a.
    doc->addVariableAfterSelectionPutAfter(b, doc->variableNumber(0));
    EXPECT_EQ(shape(*doc), "[g b a ]");
    // The group's name is part of the full name, joined by a colon; the lookup below takes the
    // same form.
    EXPECT_EQ(doc->fullNameOfVariable(b.get()), "g:b");
    EXPECT_NE(doc->parameterWithNameRelativeTo("g:b", nullptr), nullptr);
    // Without the group rule, an `after` that is not in the list adds nothing.
    auto stray = value(*doc, "stray");
    doc->addVariableAfter(value(*doc, "c"), stray.get());
    EXPECT_EQ(shape(*doc), "[g b a ]");
}

TEST_F(DefinitionsFixture, DeletingIsUndoneByAnEqualEntryAtTheSamePlace) {
    auto doc = withList("a b c");
    KRVariable* b = doc->variableNumber(1);
    // From here on the entry is looked up by place or name instead of through b, because undo
    // brings back an equal entry and not necessarily this object.
    doc->deleteParameter(b);
    EXPECT_EQ(shape(*doc), "a c");
    // The lookup by name has to follow the list: gone after the deletion, back after the undo.
    EXPECT_EQ(doc->parameterWithNameRelativeTo("b", nullptr), nullptr);
    doc->undo();
    EXPECT_EQ(shape(*doc), "a b c");
    EXPECT_NE(doc->parameterWithNameRelativeTo("b", nullptr), nullptr);
    // The entry brought back must belong to the document again, not just stand in its list.
    EXPECT_EQ(doc->variableNumber(1)->document(), doc.get());
    doc->redo();
    EXPECT_EQ(shape(*doc), "a c");
    // Places outside the list do nothing.
    doc->deleteParameterNumber(5);
    // Neither a place past the end nor a null entry may change the list.
    doc->deleteParameter(nullptr);
    EXPECT_EQ(shape(*doc), "a c");
}

TEST_F(DefinitionsFixture, AGroupAroundASelectionWidensItToWholeGroups) {
    auto doc = withList("a [g b ] c");
    // Wrapping just places 2 to 4 would put the new start inside g and its end outside. The range
    // is therefore widened to begin at g's own start, place 1.
    select(*doc, {2, 4});  // b (inside g) and c
    KRVariable* start = doc->performDefinitionAction("addParameterGroup:");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(shape(*doc), "a [ [g b ] c ]");
    EXPECT_TRUE(start->toggleIsOpen());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Group");
    // One undo takes out both the start and the end of the new group; removing one alone would
    // unbalance the list.
    doc->undo();
    EXPECT_EQ(shape(*doc), "a [g b ] c");
    // Without a selection the group is appended empty.
    doc->definedObjectsController().deselectAll();
    doc->addParameterGroup();
    EXPECT_EQ(shape(*doc), "a [g b ] c [ ]");
}

TEST_F(DefinitionsFixture, MovesAreUndoableAndAReadOnlyDocumentChangesNothing) {
    auto doc = withList("a b c");
    // The new place counts in the finished list: a moved from 0 to 2 ends up last, behind c.
    doc->moveVariableOldPlaceNewPlace(0, 2);
    EXPECT_EQ(shape(*doc), "b c a");
    doc->undo();
    EXPECT_EQ(shape(*doc), "a b c");
    // After this, adding answers null and moving is silently ignored.
    doc->banChanges();
    EXPECT_EQ(doc->performDefinitionAction("addParameterSlider:"), nullptr);
    EXPECT_EQ(doc->addParameterGroup(), nullptr);
    doc->moveVariableOldPlaceNewPlace(0, 2);
    EXPECT_EQ(shape(*doc), "a b c");
}

TEST_F(DefinitionsFixture, AKindThisProgramDoesNotHoldIsSaidAndNothingIsAdded) {
    // Other tests of this program register the derived kinds; this one runs
    // without them whatever ran before, and leaves the registry as it was.
    struct KindsSetAside {
        // The copy is made before the constructor body empties the registry. The destructor puts
        // it back even when an ASSERT leaves the test early.
        KRVariableRegistry kept = KRVariableRegistry::shared();
        KindsSetAside() { KRVariableRegistry::shared().resetForTesting(); }
        ~KindsSetAside() { KRVariableRegistry::shared() = kept; }
    } aside;
    auto doc = withList("a");
    // Drops earlier messages so that the check below can be met just by this action.
    app_test::clearMessages();
    EXPECT_EQ(doc->performDefinitionAction("addParameterPairedTTest:"), nullptr);
    EXPECT_TRUE(app_test::received("This kind of variable is not available in this program (addParameterPairedTTest:)"));
    // An action name that is not known at all also answers null.
    EXPECT_EQ(doc->performDefinitionAction("noSuchAction:"), nullptr);
    EXPECT_EQ(shape(*doc), "a");
    EXPECT_EQ(doc->createCurrentTimeVariable("now", nullptr), nullptr);
    // The slider can still be made with the derived kinds set aside, which shows that the refusals
    // above concern the missing kinds and not adding as such.
    KRVariable* slider = doc->createNumberSlider("s", doc->variableNumber(0));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(shape(*doc), "a s");
}

TEST_F(DefinitionsFixture, ADamagedDefinitionsListIsReadWithMessagesAndBalancedGroups) {
    auto doc = withList("a");
    // The package form is used because its Content.plist can be read and rewritten on its own.
    const fs::path package = folder / "damaged.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    auto content = platform::PropertyListCodec::readFile(package / "Content.plist");
    ASSERT_TRUE(content && content->isDictionary());
    platform::PropertyList parameters = *content->get("Parameters");
    platform::PropertyList list = platform::PropertyList::array();
    auto marker = [](const char* type) {
        platform::PropertyList m = platform::PropertyList::dictionary();
        m.set("Type", platform::PropertyList::string(type));
        m.set("Name", platform::PropertyList::string("g"));
        return m;
    };
    // The rewritten list reads: a group end, the number 7, the saved entry a, a group start. Just
    // a is usable.
    list.push(marker("Close Collapser"));  // closes nothing
    list.push(platform::PropertyList::integer(7));  // no entry at all
    list.push(*parameters.get("List")->at(0));
    list.push(marker("Open Collapser"));  // never closed
    // The dictionaries here are copies, so the change has to be put back level by level: list into
    // parameters, parameters into the content, content into the file.
    parameters.set("List", list);
    platform::PropertyList changed = *content;
    changed.set("Parameters", parameters);
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(package / "Content.plist", changed));
    app_test::clearMessages();
    auto back = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(back) << error;
    // Both unmatched group markers are gone, which leaves no group half open.
    EXPECT_EQ(shape(*back), "a");
    EXPECT_TRUE(app_test::received("An entry of the definitions list is damaged (not a dictionary); it was left out."));
    EXPECT_TRUE(app_test::received("Invalid group nesting, input file was corrupt."));
    EXPECT_TRUE(app_test::received("The input file was slightly corrupt.  Had to remove a group."));
    // The good entry between the damaged ones must still work as a parameter, not merely appear in
    // the list.
    EXPECT_EQ(back->valueForParameter("a").has_value(), true);
}
