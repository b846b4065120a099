// The scheme settings (marker and colour schemes): the pop-up kept in line
// with the document's schemes, choices as single undo steps, the new-scheme
// item, a chosen scheme that leaves the list, the stored index and its
// limits, the preview, and the column the owner matches against the scheme.
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"

#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "tests/app/AppTestSupport.h"

namespace {

class Scheme : public KRVariable {
public:
    Scheme(std::string name, std::string type) : type_(std::move(type)) { setName(std::move(name)); }
    std::string type() const override { return type_; }
    std::string returnType() const override { return type_; }
    // Its row in the variables list and the name field in it, when shown.
    platform::View* trackedRowView() override { return row; }
    platform::View* trackedPointView() override { return nameView; }
    platform::View* row = nullptr;
    platform::View* nameView = nullptr;

private:
    std::string type_;
};

class ListDocument : public app_test::TestDocument {
public:
    std::vector<KRVariableLink*> definedObjects() override { return {list.begin(), list.end()}; }
    // A new scheme of the type at the end of the list, as the document makes it.
    KRVariableLink* addNewSchemeOfTypeToEnd(const std::string& type) override {
        if (!makesSchemes) return nullptr;
        made.push_back(std::make_shared<Scheme>("Scheme " + std::to_string(made.size() + 1), type));
        made.back()->setDocument(this);
        made.back()->row = newRow;
        made.back()->nameView = newName;
        list.push_back(made.back().get());
        return made.back().get();
    }
    void openParameterDrawer() override { ++drawerOpened; }
    bool makesSchemes = false;
    int drawerOpened = 0;
    platform::View* newRow = nullptr;
    platform::View* newName = nullptr;
    std::vector<std::shared_ptr<Scheme>> made;
    void variablesMightHaveChanged() {
        auto copy = listeners[KRDocumentNotice::ParameterVariablesMightHaveChanged];
        for (auto* l : copy) l->parameterVariablesMightHaveChanged();
    }
    std::vector<KRVariable*> list;
};

// An owner that says which column it matches against the scheme.
class PointsOwner : public app_test::TestOwner {
public:
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override {
        askedBy = &input;
        return column;
    }
    KRColumnLink* column = nullptr;
    KRInputController* askedBy = nullptr;
};

struct MarkerSchemes : ::testing::Test {
    MarkerSchemes() {
        app_test::clearMessages();
        owner->setDocument(&doc);
        owner->connectWithName(input, "Point Marker Scheme");
        popUp = std::make_shared<platform::PopUpButton>();
        input->setMenu(popUp);
    }
    ~MarkerSchemes() override {
        input->setDocument(nullptr);
        for (auto& s : schemes) s->setDocument(nullptr);
        for (auto& s : doc.made) s->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    // Adds a variable at the end of the list (schemes and other kinds alike).
    KRVariable* add(const std::string& name, const std::string& type = "Marker Scheme") {
        schemes.push_back(std::make_shared<Scheme>(name, type));
        schemes.back()->setDocument(&doc);
        doc.list.push_back(schemes.back().get());
        return schemes.back().get();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < popUp->numberOfItems(); ++i) {
            auto item = popUp->itemAtIndex(i);
            out.push_back(item->isSeparator() ? "-" : item->title());
        }
        return out;
    }

    ListDocument doc;
    std::shared_ptr<PointsOwner> owner = std::make_shared<PointsOwner>();
    std::shared_ptr<KRMarkerSchemeInputController> input = std::make_shared<KRMarkerSchemeInputController>();
    std::shared_ptr<platform::PopUpButton> popUp;
    std::vector<std::shared_ptr<Scheme>> schemes;
};

using Titles = std::vector<std::string>;

}  // namespace

TEST_F(MarkerSchemes, TheMenuFollowsTheSchemesOfTheDocument) {
    EXPECT_EQ(titles(), (Titles{"None", "-", "New Marker Scheme..."}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(-1));

    add("circles");
    add("width", "Number");  // not a scheme
    KRVariable* squares = add("squares");
    add("stars");
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "circles", "squares", "stars", "-", "New Marker Scheme..."}));

    input->setMarkerScheme(squares);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
    squares->setName("boxes");
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "circles", "boxes", "stars", "-", "New Marker Scheme..."}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);

    // A scheme before the chosen one goes: the choice keeps its scheme at its new place.
    std::erase(doc.list, schemes[0].get());
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "boxes", "stars", "-", "New Marker Scheme..."}));
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(input->whichMarkerSchemeSelected(), 0);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);

    // No scheme left: back to the three fixed items.
    input->setMarkerScheme(nullptr);
    std::erase_if(doc.list, [](KRVariable* v) { return v->type() == "Marker Scheme"; });
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "New Marker Scheme..."}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
}

TEST_F(MarkerSchemes, AChoiceInTheMenuIsOneUndoStepAndReachesTheOwner) {
    KRVariable* circles = add("circles");
    KRVariable* squares = add("squares");
    doc.variablesMightHaveChanged();
    int changes = owner->changes;
    const size_t steps = doc.undo.undoCount();

    popUp->userSelects(3);
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(1));
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Marker Scheme Change");

    // The chosen item again: nothing changes, nothing is recorded.
    popUp->userSelects(3);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    // The separators and the new-scheme item leave the choice alone.
    for (int item : {1, 4, 5}) {
        popUp->userSelects(item);
        EXPECT_EQ(input->markerScheme(), squares) << item;
        EXPECT_EQ(popUp->indexOfSelectedItem(), 3) << item;
    }
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);

    // An edit of the chosen scheme reaches the owner; one of another does not.
    changes = owner->changes;
    squares->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes + 1);
    circles->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes + 1);

    popUp->userSelects(0);
    EXPECT_EQ(input->markerScheme(), nullptr);
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), nullptr);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    doc.undo.redo();
    EXPECT_EQ(input->markerScheme(), squares);

    // A read-only document takes no choice.
    doc.readOnly = true;
    popUp->userSelects(2);
    EXPECT_EQ(input->markerScheme(), squares);
}

TEST_F(MarkerSchemes, AChosenSchemeThatLeavesTheListTurnsToNoneUndoably) {
    add("circles");
    KRVariable* squares = add("squares");
    doc.variablesMightHaveChanged();
    input->setMarkerScheme(squares);
    const int changes = owner->changes;

    std::erase(doc.list, squares);
    doc.variablesMightHaveChanged();
    EXPECT_EQ(input->markerScheme(), nullptr);
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(-1));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(titles(), (Titles{"None", "-", "circles", "-", "New Marker Scheme..."}));

    // The scheme comes back (the document undoes its removal), then the choice.
    doc.list.push_back(squares);
    doc.variablesMightHaveChanged();
    EXPECT_EQ(input->markerScheme(), nullptr);
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
}

TEST_F(MarkerSchemes, TheStoredIndexAndItsLimits) {
    add("circles");
    add("text", "String");
    add("squares");
    add("stars");
    struct Case {
        platform::PropertyList stored;
        int32_t index;
    } cases[] = {
        {platform::PropertyList::integer(1), 1},
        {platform::PropertyList::integer(5), 2},   // beyond the list: the last scheme
        {platform::PropertyList::real(2.0), 2},    // a whole number written as a real
        {platform::PropertyList::integer(-1), -1},
        // The form earlier builds wrote: result type and place among that type.
        {platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Marker Scheme")}, {"Location", platform::PropertyList::integer(2)}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.isDictionary() ? "dictionary" : std::to_string(c.stored.asReal()));
        input->setMarkerScheme(schemes[0].get());
        input->setFromPropertyList(c.stored);
        input->establishDependencyConnections();
        EXPECT_EQ(input->whichMarkerSchemeSelected(), c.index);
        EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(c.index));
        EXPECT_EQ(popUp->indexOfSelectedItem(), c.index < 0 ? 0 : c.index + 2);
        EXPECT_EQ(input->storedReferenceProblem(), std::nullopt);
    }
    // What is no index chooses no scheme, and the setting says so for its owner.
    const struct {
        platform::PropertyList stored;
        const char* said;
    } unreadable[] = {
        {platform::PropertyList::real(0.9), "is stored as 0.9, which is not a reference to a variable"},
        {platform::PropertyList::integer(-7), "is stored as -7, which is not a reference to a variable"},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.said);
        input->setMarkerScheme(schemes[0].get());
        input->setFromPropertyList(c.stored);
        input->establishDependencyConnections();
        EXPECT_EQ(input->whichMarkerSchemeSelected(), -1);
        EXPECT_EQ(input->storedReferenceProblem(), std::optional<std::string>(c.said));
    }
    // A choice takes the problem away.
    input->setMarkerScheme(schemes[1].get());
    EXPECT_EQ(input->storedReferenceProblem(), std::nullopt);
    // Another kind of value is said, the choice left as it was.
    input->setMarkerScheme(schemes[0].get());
    input->setFromPropertyList(platform::PropertyList::string("squares"));
    EXPECT_EQ(input->whichMarkerSchemeSelected(), 0);
    EXPECT_EQ(input->storedReferenceProblem(),
              std::optional<std::string>("is stored as \"squares\", which is not a reference to a variable"));

    // While a document is read, the index waits for every variable to exist.
    auto later = std::make_shared<KRMarkerSchemeInputController>();
    doc.reading = true;
    owner->connectWithName(later, "Later");
    later->setFromPropertyList(platform::PropertyList::integer(2));
    EXPECT_EQ(later->propertyList(platform::PropertyList()), platform::PropertyList::integer(2));
    doc.reading = false;
    later->establishDependencyConnections();
    EXPECT_EQ(later->markerScheme(), schemes[3].get());
    later->setDocument(nullptr);

    // setEntryNumber beyond the list chooses none.
    input->setEntryNumber(3);
    EXPECT_EQ(input->markerScheme(), nullptr);
    EXPECT_EQ(input->whichMarkerSchemeSelected(), -1);
}

TEST_F(MarkerSchemes, TheColumnUsedIsTheOwners) {
    EXPECT_EQ(input->columnThatWillBeUsed(), nullptr);  // the owner does not answer
    EXPECT_EQ(owner->askedBy, nullptr);
    auto column = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, &doc);
    owner->column = column.get();
    owner->extraAnswers.insert(KROwnerQuestion::ColumnUsedWithScheme);
    EXPECT_EQ(input->columnThatWillBeUsed(), column.get());
    EXPECT_EQ(owner->askedBy, input.get());
}

TEST_F(MarkerSchemes, TheNewSchemeItemMakesAndChoosesAScheme) {
    doc.makesSchemes = true;
    const size_t steps = doc.undo.undoCount();
    const int changes = owner->changes;
    popUp->userSelects(2);  // "New Marker Scheme..." of the three-item menu
    ASSERT_EQ(doc.made.size(), 1u);
    EXPECT_EQ(doc.made[0]->returnType(), "Marker Scheme");
    EXPECT_EQ(input->markerScheme(), doc.made[0].get());
    EXPECT_EQ(input->whichMarkerSchemeSelected(), 0);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(titles(), (Titles{"None", "-", "Scheme 1", "-", "New Marker Scheme..."}));
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Marker Scheme Change");
    EXPECT_EQ(doc.drawerOpened, 1);
    // Only a new colour scheme gets the arrow at its name.
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), nullptr);
}

TEST_F(MarkerSchemes, ANewColourSchemeGetsAnArrowAtItsNameInTheVariablesPanel) {
    KRFloatingArrow::resetForTesting();
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 200, 600, 400});
    auto content = std::make_shared<platform::View>();
    window->setContentView(content);
    auto row = std::make_shared<platform::View>();
    row->setFrame({0, 40, 300, 30});
    auto name = std::make_shared<platform::View>();
    name->setFrame({20, 5, 120, 20});
    content->addSubview(row);
    row->addSubview(name);
    doc.makesSchemes = true;
    doc.newRow = row.get();
    doc.newName = name.get();

    auto colours = std::make_shared<KRColorSchemeInputController>();
    owner->connectWithName(colours, "Color Scheme");
    auto colourPopUp = std::make_shared<platform::PopUpButton>();
    colours->setMenu(colourPopUp);
    colourPopUp->userSelects(2);  // "New Color Scheme..."
    ASSERT_EQ(doc.made.size(), 1u);
    EXPECT_EQ(colours->colorScheme(), doc.made[0].get());
    EXPECT_EQ(doc.drawerOpened, 1);
    ASSERT_TRUE(KRFloatingArrow::arrowDisplayed());
    EXPECT_EQ(KRFloatingArrow::pointsAt(), name.get());
    EXPECT_TRUE(KRFloatingArrow::arrowWindow()->hasAClosingTimer());
    KRFloatingArrow::resetForTesting();

    // A scheme without a row in the list gets no arrow.
    doc.newRow = nullptr;
    colourPopUp->userSelects(colourPopUp->numberOfItems() - 1);
    EXPECT_EQ(doc.made.size(), 2u);
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
    colours->setDocument(nullptr);
}

TEST_F(MarkerSchemes, ColourSchemesAreChosenTheSameWay) {
    auto colours = std::make_shared<KRColorSchemeInputController>();
    owner->connectWithName(colours, "Color Scheme");
    auto colourPopUp = std::make_shared<platform::PopUpButton>();
    colours->setMenu(colourPopUp);
    add("markers");
    KRVariable* warm = add("warm", "Color Scheme");
    add("cold", "Color Scheme");
    doc.variablesMightHaveChanged();
    ASSERT_EQ(colourPopUp->numberOfItems(), 6);
    EXPECT_EQ(colourPopUp->itemAtIndex(2)->title(), "warm");
    EXPECT_EQ(colourPopUp->itemAtIndex(5)->title(), "New Color Scheme...");
    // A field of the same window is being edited: the choice ends that first.
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setContentView(content);
    auto field = std::make_shared<platform::View>();
    content->addSubview(colourPopUp);
    content->addSubview(field);
    window->makeFirstResponder(field.get());
    ASSERT_EQ(window->firstResponder(), field.get());
    colourPopUp->userSelects(2);
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(colours->colorScheme(), warm);
    EXPECT_EQ(doc.undo.undoActionName(), "Color Scheme Change");
    EXPECT_EQ(colours->propertyList(platform::PropertyList()), platform::PropertyList::integer(0));
    // Read-only: the pop-up goes back to the current item.
    doc.readOnly = true;
    colourPopUp->userSelects(3);
    EXPECT_EQ(colours->colorScheme(), warm);
    EXPECT_EQ(colourPopUp->indexOfSelectedItem(), 2);
    colours->setDocument(nullptr);
}

TEST_F(MarkerSchemes, ThePreviewDrawsTheChosenSchemeThroughTheInstalledDrawer) {
    KRVariable* circles = add("circles");
    doc.variablesMightHaveChanged();
    // Nothing chosen: an empty group.
    auto empty = input->previewDrawing(VQRect{0, 0, 40, 12});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0u);
    KRVariableLink* drawn = nullptr;
    KRSchemeInputController::setPreviewDrawer("Marker Scheme", [&](KRVariableLink& scheme, const VQRect& frame) {
        drawn = &scheme;
        auto group = VQDrawingGroup::create();
        group->setGroupFrame(frame);
        group->addObject(VQDrawingGroup::create());
        return group;
    });
    const uint64_t before = input->previewChangeNumber();
    input->setMarkerScheme(circles);
    EXPECT_GT(input->previewChangeNumber(), before);
    auto preview = input->previewDrawing(VQRect{0, 0, 40, 12});
    EXPECT_EQ(drawn, circles);
    EXPECT_EQ(preview->count(), 1u);
    // An edit of the scheme asks for a new preview.
    const uint64_t chosen = input->previewChangeNumber();
    circles->thisControllerChanged();
    EXPECT_GT(input->previewChangeNumber(), chosen);
    KRSchemeInputController::setPreviewDrawer("Marker Scheme", nullptr);
    EXPECT_EQ(input->previewDrawing(VQRect{0, 0, 40, 12})->count(), 0u);
}
