// The colour-map setting: the pop-up kept in step with the document's colour
// maps, choices as single undo steps, the add item, a chosen map that leaves
// the document, the stored tag and its limits, and the ramp asked of the
// installed maker.
#include "app/Settings/InputControllers/KRColorMapInputController.h"

#include <gtest/gtest.h>

#include "platform/UI/PopUpButton.h"
#include "tests/app/AppTestSupport.h"

namespace {

// A variable with a fixed type string and a name that can be changed. The type decides whether the
// pop-up lists it, so a test can add both colour maps and other variables.
class Map : public KRVariable {
public:
    Map(std::string name, std::string type) : type_(std::move(type)) { setName(std::move(name)); }
    std::string type() const override { return type_; }
    std::string returnType() const override { return type_; }

private:
    std::string type_;
};

// A document whose variables the test edits by hand. The list holds plain pointers: maps made by
// the document are owned by made, the others by the fixture. Changing the list tells nobody until
// variablesMightHaveChanged() is called.
class MapDocument : public app_test::TestDocument {
public:
    std::vector<KRVariableLink*> definedObjects() override { return {list.begin(), list.end()}; }
    KRVariableLink* addNewSchemeOfTypeToEnd(const std::string& type) override {
        askedFor.push_back(type);
        // The number is worked out before the new map is appended, so the first map made is "Map
        // 1".
        made.push_back(std::make_shared<Map>("Map " + std::to_string(made.size() + 1), type));
        made.back()->setDocument(this);
        list.push_back(made.back().get());
        return made.back().get();
    }
    void openParameterDrawer() override { ++drawerOpened; }
    void variablesMightHaveChanged() {
        // The listeners are copied first because one may add or remove itself while it is being
        // told, which would invalidate an iteration over the live list.
        auto copy = listeners[KRDocumentNotice::ParameterVariablesMightHaveChanged];
        for (auto* l : copy) l->parameterVariablesMightHaveChanged();
    }
    std::vector<KRVariable*> list;
    std::vector<std::shared_ptr<Map>> made;
    std::vector<std::string> askedFor;
    int drawerOpened = 0;
};

// Sets up one colour-map setting with a pop-up of four built-in ramps and the add item. The
// document is declared first and so is destroyed last, after the objects that point to it.
struct ColorMaps : ::testing::Test {
    ColorMaps() {
        app_test::clearMessages();
        owner->setDocument(&doc);
        owner->connectWithName(input, "Ramp");
        popUp->addItemWithTitle("Gray", 1);
        popUp->addItemWithTitle("Gray Reversed", 2);
        popUp->addItemWithTitle("Rainbow", 3);
        popUp->addItemWithTitle("Rainbow Reversed", 4);
        popUp->addItemWithTitle("New Color Map...", 99);
        // The menu is handed over only once it is filled, since the setting takes the items before
        // the add item as its fixed ones: four here.
        input->setMenu(popUp);
    }
    ~ColorMaps() override {
        // The maker is shared by all settings and may hold references to a finished test's local
        // variables, so it is removed before the next test runs.
        KRColorMapInputController::setRampMaker(nullptr);
        input->setDocument(nullptr);
        for (auto& m : maps) m->setDocument(nullptr);
        // These maps are members of the document and go away while it is being destroyed, so they
        // are detached from it first.
        for (auto& m : doc.made) m->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    // The returned pointer stays valid after the map is taken out of the document's list, because
    // the fixture owns the map until the test ends. The pop-up doesn't show it before the next
    // notice.
    KRVariable* add(const std::string& name, const std::string& type = KRColorMapInputController::kDiscreteMapType) {
        maps.push_back(std::make_shared<Map>(name, type));
        maps.back()->setDocument(&doc);
        doc.list.push_back(maps.back().get());
        return maps.back().get();
    }
    // Writes the pop-up as text, one "title:tag" per item and "-" for a separator, so that a
    // single comparison checks order, names and tags together.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < popUp->numberOfItems(); ++i) {
            auto item = popUp->itemAtIndex(i);
            out.push_back(item->isSeparator() ? "-" : item->title() + ":" + std::to_string(item->tag()));
        }
        return out;
    }
    int64_t stored() { return input->propertyList(platform::PropertyList()).asInteger(); }

    MapDocument doc;
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    std::shared_ptr<KRColorMapInputController> input = std::make_shared<KRColorMapInputController>();
    std::shared_ptr<platform::PopUpButton> popUp = std::make_shared<platform::PopUpButton>();
    std::vector<std::shared_ptr<Map>> maps;
};

using Titles = std::vector<std::string>;
const Titles kFixed{"Gray:1", "Gray Reversed:2", "Rainbow:3", "Rainbow Reversed:4"};

// The whole expected pop-up: the fixed items, the given middle part and the add item. The caller
// includes the separator in the middle part, because a pop-up that has never shown a map has none.
Titles with(std::initializer_list<std::string> middle) {
    Titles out = kFixed;
    out.insert(out.end(), middle);
    out.push_back("New Color Map...:99");
    return out;
}

}  // namespace

TEST_F(ColorMaps, ThePopUpFollowsTheColorMapsOfTheDocument) {
    EXPECT_EQ(input->howManyFixed(), 4);
    EXPECT_EQ(titles(), with({}));
    EXPECT_EQ(stored(), 1);

    add("heat");
    add("width", "Number");  // not a colour map
    KRVariable* depth = add("depth");
    doc.variablesMightHaveChanged();
    // Map tags count up from 100 in document order over the colour maps alone. The number variable
    // between them uses up no tag, so depth gets 101 and not 102.
    EXPECT_EQ(titles(), with({"heat:100", "depth:101", "-"}));

    input->setColorMap(depth);
    EXPECT_EQ(stored(), 101);
    EXPECT_EQ(popUp->selectedTag(), 101);
    // The rename and the removal reach the setting in one notice. Tag 101 no longer exists
    // afterwards, so the choice has to be held by the map itself and its tag worked out anew as
    // 100.
    depth->setName("sea");
    std::erase(doc.list, maps[0].get());
    doc.variablesMightHaveChanged();
    // The map before the chosen one went: the choice keeps its map at its new place.
    EXPECT_EQ(titles(), with({"sea:100", "-"}));
    EXPECT_EQ(input->colorRamp(), depth);
    EXPECT_EQ(stored(), 100);
    EXPECT_EQ(popUp->selectedTag(), 100);

    // The last map leaving keeps the separator before the add item.
    input->setColorMap(nullptr);
    EXPECT_EQ(stored(), 1);
    doc.list.clear();
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), with({"-"}));
}

TEST_F(ColorMaps, AChoiceIsOneUndoStepAndAChosenMapIsASupplier) {
    KRVariable* heat = add("heat");
    add("depth");
    doc.variablesMightHaveChanged();
    // The counts are taken after the set-up and compared as differences, because connecting and
    // filling the pop-up may already have changed them.
    int changes = owner->changes;
    const size_t steps = doc.undo.undoCount();

    // userSelects() takes a position in the menu, not a tag. Looking the position up by tag keeps
    // the test right when maps shift the items.
    popUp->userSelects(popUp->indexOfItemWithTag(100));
    EXPECT_EQ(input->colorRamp(), heat);
    EXPECT_EQ(stored(), 100);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Color Ramp Change");

    // The chosen item again records nothing.
    popUp->userSelects(popUp->indexOfItemWithTag(100));
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);

    changes = owner->changes;
    // A chosen map is a supplier of the setting, so a change inside the map is passed on to the
    // owner exactly once.
    heat->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes + 1);

    popUp->userSelects(popUp->indexOfItemWithTag(4));
    EXPECT_EQ(input->colorRamp(), nullptr);
    EXPECT_EQ(stored(), 4);
    changes = owner->changes;
    // Choosing a built-in ramp must cut the link to the old map, or the owner would go on being
    // told of changes it no longer depends on.
    heat->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes);

    // Steps back from tag 4 to heat and then to the original grey; the redo returns to heat. Both
    // the map and the ticked item have to follow each step.
    doc.undo.undo();
    EXPECT_EQ(input->colorRamp(), heat);
    EXPECT_EQ(popUp->selectedTag(), 100);
    doc.undo.undo();
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(popUp->selectedTag(), 1);
    doc.undo.redo();
    EXPECT_EQ(input->colorRamp(), heat);

    // A read-only document ignores a choice and shows the current one again.
    doc.readOnly = true;
    popUp->userSelects(popUp->indexOfItemWithTag(3));
    EXPECT_EQ(stored(), 100);
    EXPECT_EQ(popUp->selectedTag(), 100);
}

TEST_F(ColorMaps, AChosenMapThatLeavesTheDocumentTurnsToGreyUndoably) {
    add("heat");
    KRVariable* depth = add("depth");
    doc.variablesMightHaveChanged();
    input->setColorMap(depth);
    // Taken after the choice, so that the one expected change is the setting's own fall back to
    // grey.
    const int changes = owner->changes;

    // Only the document's list loses the map. The object lives on in the fixture, so the undo
    // below can link to it again.
    std::erase(doc.list, depth);
    doc.variablesMightHaveChanged();
    EXPECT_EQ(input->colorRamp(), nullptr);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(popUp->selectedTag(), 1);
    EXPECT_EQ(owner->changes, changes + 1);

    // The map comes back (its deletion undone): undo chooses it again.
    doc.list.push_back(depth);
    doc.variablesMightHaveChanged();
    // The map has to be listed and announced before this undo, so that the restored choice finds
    // it at its place and gets tag 101 again.
    doc.undo.undo();
    EXPECT_EQ(input->colorRamp(), depth);
    EXPECT_EQ(stored(), 101);
}

TEST_F(ColorMaps, TheAddItemMakesADiscreteMapAndChoosesItInOneStep) {
    add("heat");
    doc.variablesMightHaveChanged();
    const size_t steps = doc.undo.undoCount();

    popUp->userSelects(popUp->indexOfItemWithTag(99));
    // Comparing the whole list checks two things: that a discrete map was asked for, and that it
    // was asked for once.
    EXPECT_EQ(doc.askedFor, (std::vector<std::string>{KRColorMapInputController::kDiscreteMapType}));
    EXPECT_EQ(doc.drawerOpened, 1);
    ASSERT_EQ(doc.made.size(), 1u);
    EXPECT_EQ(input->colorRamp(), doc.made[0].get());
    EXPECT_EQ(stored(), 101);
    // No notice is sent after the click, so the setting itself has to bring the pop-up up to date
    // when it chooses the new map.
    EXPECT_EQ(titles(), with({"heat:100", "Map 1:101", "-"}));
    EXPECT_EQ(popUp->selectedTag(), 101);
    // Making the map and choosing it count as one step, so a single undo takes the choice back.
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Color Ramp Change");
}

TEST_F(ColorMaps, TheStoredTagAndItsLimits) {
    add("heat");
    add("depth");
    doc.variablesMightHaveChanged();
    struct Case {
        int64_t stored;
        int64_t tag;
        int map;  // index into maps, -1 for none
    };
    // 0 reads as grey; a tag beyond the maps (and the add item) picks the last map.
    for (const Case c : {Case{0, 1, -1}, Case{2, 2, -1}, Case{100, 100, 0}, Case{105, 101, 1}, Case{99, 101, 1}}) {
        // Tag 105 would mean the sixth map, but there are two, so the last one is taken and the
        // stored tag becomes 101. The setting, the map and the pop-up must agree after each value.
        input->setFromPropertyList(platform::PropertyList::integer(c.stored));
        EXPECT_EQ(stored(), c.tag) << c.stored;
        EXPECT_EQ(input->colorRamp(), c.map < 0 ? nullptr : maps[size_t(c.map)].get()) << c.stored;
        EXPECT_EQ(popUp->selectedTag(), c.tag) << c.stored;
    }
    // Anything but a number leaves the tag.
    input->setFromPropertyList(platform::PropertyList::string("3"));
    EXPECT_EQ(stored(), 101);

    // Without maps the add item's tag stays, with no map.
    doc.list.clear();
    doc.variablesMightHaveChanged();
    input->setFromPropertyList(platform::PropertyList::integer(104));
    EXPECT_EQ(stored(), 99);
    EXPECT_EQ(input->colorRamp(), nullptr);
}

TEST_F(ColorMaps, TheRampComesFromTheInstalledMakerForBuiltInTagsAndMaps) {
    KRVariable* heat = add("heat");
    doc.variablesMightHaveChanged();
    std::vector<std::pair<int32_t, KRVariableLink*>> asked;
    // The maker only notes what it is asked for and returns no ramp, which is enough to see which
    // tags reach it and that the range arrives unchanged.
    KRColorMapInputController::setRampMaker([&](int32_t tag, KRVariableLink* map, const VQBoundingRange& range) {
        asked.emplace_back(tag, map);
        EXPECT_EQ(range.minR, 2);
        EXPECT_EQ(range.maxR, 8);
        return std::shared_ptr<KRColorRamp>();
    });
    const VQBoundingRange range{2, 8, true, false};
    // One built-in tag, the add item's tag and a tag with no item: of these only 3 may reach the
    // maker.
    for (int64_t tag : {3, 99, 7}) {
        input->setWhichColorRampTag(tag);
        input->currentRamp(range);
    }
    input->setColorMap(heat);
    input->currentRamp(range);
    // The add item and unknown tags have no ramp and ask nothing.
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, KRVariableLink*>>{{3, nullptr}, {100, heat}}));
}

TEST_F(ColorMaps, MovingTheInterfaceTakesThePopUpAndItsFixedCount) {
    auto other = std::make_shared<KRColorMapInputController>();
    // The other setting has never been given a menu, so its pop-up and its fixed count can come
    // only from the move. The pop-up's target has to change as well, or clicks would still go to
    // the old setting.
    other->moveUIFrom(input.get());
    EXPECT_FALSE(input->hasConnectedUI());
    EXPECT_EQ(other->menu(), popUp);
    EXPECT_EQ(other->howManyFixed(), 4);
    EXPECT_EQ(popUp->target(), other.get());

    // A missing source or one of another class is reported by a message and not by a crash; the
    // owner serves as an object of the wrong class.
    other->moveUIFrom(nullptr);
    EXPECT_TRUE(app_test::received("Nil object"));
    app_test::clearMessages();
    other->moveUIFrom(owner.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRColorMapInputController"));
}
