/*
 * Checks the setting that chooses one of a document's variables, from its stored form to the
 * pop-up and the preview. The test documents keep their variables in a plain vector, so a test
 * lets a variable appear or go by editing that vector, and then tells the selector or watches it
 * notice by itself. The first tests talk to the selector directly: choose, write, read back, then
 * resolve in a second step. The later ones act through the pop-up as a user does, and compare the
 * selector's choice, the undo steps and the counters kept by the owner.
 */
#include "app/Settings/InputControllers/KRVariableSelectorController.h"

#include <gtest/gtest.h>

#include <map>

#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/AppTestSupport.h"

namespace kr_variable_selector_controller_test_file {

namespace {

// A variable of a given result type.
class TypedVariable : public KRVariable {
public:
    // type() and returnType() give the same string, so a variable is accepted or refused alike
    // whichever of the two is asked.
    explicit TypedVariable(std::string type) : type_(std::move(type)) {}
    std::string type() const override { return type_; }
    std::string returnType() const override { return type_; }

private:
    std::string type_;
};

// The list holds bare pointers and owns nothing. A test has to keep the variables alive while they
// are listed, and take them off the list before letting go of them.
class ListDocument : public app_test::TestDocument {
public:
    std::vector<KRVariableLink*> definedObjects() override { return {list.begin(), list.end()}; }
    std::vector<KRVariable*> list;
};

// The Color Schemes are at 0 and 2, with a Number between them and a Color Ramp last. That way a
// position in the document, among the accepted variables and within one type can differ. The
// document is the first member and so is destroyed last, after the owner and the selector that
// refer to it.
struct Selectors : ::testing::Test {
    Selectors() {
        for (auto* type : {"Color Scheme", "Number", "Color Scheme", "Color Ramp"}) {
            variables.push_back(std::make_shared<TypedVariable>(type));
            doc.list.push_back(variables.back().get());
        }
        owner->setDocument(&doc);
        selector->setAcceptableTypes({"Color Scheme", "Color Ramp"});
        owner->connectWithName(selector, "Method");
    }
    ListDocument doc;
    std::vector<std::shared_ptr<TypedVariable>> variables;
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    std::shared_ptr<KRVariableSelectorController> selector = std::make_shared<KRVariableSelectorController>();
};

}  // namespace

TEST_F(Selectors, StoredByTypeAndPositionAmongThatType) {
    // An empty choice has a stored form of its own, so it can be told from a setting that was
    // never written.
    EXPECT_EQ(selector->propertyList(platform::PropertyList()).get("Selected")->asString(), "Nothing");
    selector->setVariableRecordUndo(variables[1].get(), false);  // a number is not accepted
    EXPECT_FALSE(selector->somethingSelected());
    selector->setVariableRecordUndo(variables[2].get(), false);
    const platform::PropertyList stored = selector->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.get("Type")->asString(), "Color Scheme");
    // variables[2] is the second of the Color Schemes, so its location is 1, although it is at 2
    // in the document. The Number before it is not counted.
    EXPECT_EQ(stored.get("Location")->asInteger(), 1);

    auto other = std::make_shared<KRVariableSelectorController>();
    other->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    owner->connectWithName(other, "Other");
    // Reading keeps only the type and the location. Nothing is looked up until the next call, when
    // the document's list is complete.
    other->setFromPropertyList(stored);
    EXPECT_FALSE(other->somethingSelected());  // resolved once every variable exists
    other->establishDependencyConnections();
    EXPECT_EQ(other->variable(), variables[2].get());

    // The oldest form: a position among the accepted variables, cut to the last.
    other->setFromPropertyList(platform::PropertyList::integer(7));
    // The accepted variables are those at 0, 2 and 3, so the last position among them is 2. The
    // stored 7 is cut to that, which selects the Color Ramp, variables[3].
    other->establishDependencyConnections();
    EXPECT_EQ(other->variable(), variables[3].get());

    // A variable that goes away is no longer selected.
    doc.list.pop_back();
    // The pointer leaves the document's list first and the variable is released second, so the
    // list never holds a pointer to something gone.
    variables.pop_back();
    // No notice was sent to the selector. It checks its choice against the document's list when
    // asked.
    EXPECT_FALSE(other->somethingSelected());
}

TEST_F(Selectors, TheStoredFormOfNothingClearsTheChoice) {
    // A choice is made first, so the stored "Nothing" has something to clear. Otherwise a read
    // that did nothing would pass as well.
    selector->setVariableRecordUndo(variables[0].get(), false);
    ASSERT_TRUE(selector->somethingSelected());
    selector->setFromPropertyList(platform::PropertyList::dictionary({{"Selected", platform::PropertyList::string("Nothing")}}));
    selector->establishDependencyConnections();
    EXPECT_FALSE(selector->somethingSelected());
    EXPECT_EQ(selector->propertyList(platform::PropertyList()).get("Selected")->asString(), "Nothing");
}

// The oldest form below -1 names no variable: nothing, and a message; a
// choice held before the read goes.
TEST_F(Selectors, AnOldestFormBelowTheFirstPositionSelectsNothingAndSaysSo) {
    // Messages are collected across tests, and the comparison below wants exactly one, so older
    // ones have to go first.
    app_test::clearMessages();
    selector->setVariableRecordUndo(variables[0].get(), false);
    // A position too far up is cut to the last variable, but one this far down is not cut to the
    // first.
    selector->setFromPropertyList(platform::PropertyList::integer(-5));
    selector->establishDependencyConnections();
    EXPECT_EQ(app_test::messages(),
              (std::vector<std::string>{"A variable setting holds the position -5, which names no variable; nothing is selected"}));
    EXPECT_FALSE(selector->somethingSelected());
}

// ---- the pop-up, creating variables, drops ----

namespace {

// A document whose variable list the tests fill and which makes variables
// of the kinds a selector offers, after the last one.
class MakingDocument : public ListDocument {
public:
    // This number becomes part of the drag type that the pop-up registers, "KRVariable-77", which
    // ties a drag to one document.
    int64_t documentSerialNumber() const override { return 77; }
    // Notes the request before anything else, even in a read-only document. A test can therefore
    // tell a selector that never asked from one that asked and got nothing back. The result is
    // null for a read-only document and for a kind the map does not know. The kind asked for and
    // the type made may differ, as "Text Set from Column" gives a "Text Set".
    KRVariableLink* addNewSchemeOfTypeToEnd(const std::string& kind) override {
        asked.push_back(kind);
        if (isReadOnly()) return nullptr;
        const std::map<std::string, std::string> types{{"Color Scheme", "Color Scheme"}, {"Text Set from Column", "Text Set"}};
        auto it = types.find(kind);
        if (it == types.end()) return nullptr;
        auto made = std::make_shared<TypedVariable>(it->second);
        // Numbers from 100 upwards stay clear of the fixture's own, which start at 11. The number
        // and the name are both taken before the variable is stored, so the first one is 100 and
        // "new 0".
        made->setSerialNumber(100 + int64_t(made_.size()));
        made->setVariableName("new " + std::to_string(made_.size()));
        made->setDocument(this);
        // made_ keeps the variable alive after an undo has taken it out of the list, so pointers a
        // test still holds to it, such as those in the owner's created list, stay valid.
        made_.push_back(made);
        list.push_back(made.get());
        // Undoing the creation takes the variable out of the list again.
        undo.registerUndo([this, v = made.get()] { std::erase(list, v); });
        return made.get();
    }
    std::vector<std::string> asked;
    std::vector<std::shared_ptr<TypedVariable>> made_;
};

// An owner that answers the variable settings' questions.
class VariableOwner : public app_test::TestOwner, public KRVariableSelectorOwner {
public:
    // -1 means no objection. Any variable with the refused name gets 0 and a reason text.
    int32_t variableSelectorAllowVariableReason(KRVariableSelectorController&, KRVariableLink& v,
                                                std::string& reason) override {
        if (v.name() != refused) return -1;
        reason = "Not this one";
        return 0;
    }
    // Keeps the selector's choice as it is at the moment of the call, which lets a test check that
    // the owner hears of the new variable before it is selected.
    void variableSelectorCreated(KRVariableSelectorController& s, KRVariableLink* v) override {
        created.push_back(v);
        selectedWhenTold = s.variable();
    }
    void userSelectedANewVariable(KRVariableSelectorController&) override { ++userChoices; }
    std::string refused;
    std::vector<KRVariableLink*> created;
    KRVariableLink* selectedWhenTold = nullptr;
    int userChoices = 0;
};

// Sets up a selector with its pop-up connected. The document accepts changes, offers one type to
// create, and lists one Number that the selector must leave out.
struct VariableMenus : ::testing::Test {
    VariableMenus() {
        app_test::clearMessages();
        int64_t serial = 11;
        for (auto* type : {"Number", "Color Ramp", "Color Scheme", "Color Scheme"}) {
            variables.push_back(std::make_shared<TypedVariable>(type));
            // The serial number is counted up here, before the name is built from it. So the names
            // run one ahead: serial 11 is "v12" and serial 14 is "v15".
            variables.back()->setSerialNumber(serial++);
            variables.back()->setVariableName(std::string("v") + std::to_string(serial));
            variables.back()->setDocument(&doc);
            doc.list.push_back(variables.back().get());
        }
        owner->setDocument(&doc);
        selector->setAcceptableTypes({"Color Scheme", "Color Ramp"});
        selector->setCanCreate({"Color Scheme"});
        owner->connectWithName(selector, "Scheme");
        // The entry for no choice. It is in the pop-up before the selector takes it over and stays
        // at the top when the menu is filled.
        popUp->addItemWithTitle("Choose", -2);
        // The template is a temporary that lives only to the end of this statement. The pop-up
        // moves from it to the selector, so nothing may depend on the template later.
        selector->moveUIFrom(templateWith(popUp).get());
    }
    // Takes the selector, the variables, those made during a test and the owner off the document
    // while all of them still exist. The selector goes first, since it is the one that refers to
    // the others.
    ~VariableMenus() override {
        selector->setDocument(nullptr);
        for (auto& v : variables) v->setDocument(nullptr);
        for (auto& v : doc.made_) v->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    static std::shared_ptr<KRVariableSelectorController> templateWith(const std::shared_ptr<KRVariableSelectorMenu>& p) {
        auto t = std::make_shared<KRVariableSelectorController>();
        t->connectSelectionMenu(p);
        return t;
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (auto& item : popUp->menu()->items()) out.push_back(item->isSeparator() ? "-" : item->title());
        return out;
    }
    int indexOf(const std::string& title) { return popUp->menu()->indexOfItemWithTitle(title); }
    // Goes through the steps of a user: open, pick, close. The click fills the menu, so the title
    // can only be looked up after it. A failed ASSERT here leaves this helper but not the calling
    // test, which runs on without a choice made.
    void choose(const std::string& title) {
        popUp->click(platform::Event());
        ASSERT_GE(indexOf(title), 0) << title;
        popUp->userSelects(indexOf(title));
        popUp->menuClosed();
    }

    MakingDocument doc;
    std::vector<std::shared_ptr<TypedVariable>> variables;
    std::shared_ptr<VariableOwner> owner = std::make_shared<VariableOwner>();
    std::shared_ptr<KRVariableSelectorController> selector = std::make_shared<KRVariableSelectorController>();
    std::shared_ptr<KRVariableSelectorMenu> popUp = std::make_shared<KRVariableSelectorMenu>();
};

}  // namespace

TEST_F(VariableMenus, TheMenuListsTheAcceptedVariablesAndTheKindsToCreate) {
    ASSERT_EQ(popUp->target(), selector.get());  // taken from the template
    EXPECT_EQ(popUp->registeredDraggedTypes(), std::vector<std::string>{"KRVariable-77"});
    popUp->click(platform::Event());
    // v12 is missing because it is the Number. The separators count as items, so the variables are
    // at 2 to 4 and the entry for creating is at 6.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Choose", "-", "v13", "v14", "v15", "-", "Create Color Scheme"}));
    EXPECT_EQ(popUp->itemAtIndex(0)->action(), "menuEntryChanged:");
    EXPECT_EQ(popUp->itemAtIndex(2)->tag(), 12);  // the variable's serial number
    EXPECT_EQ(popUp->itemAtIndex(6)->action(), "createVariable:");
    EXPECT_EQ(popUp->itemAtIndex(6)->tag(), 0);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    // A refusal of the owner disables the item; a variable reading the owner is circular.
    owner->refused = "v14";
    // The owner now supplies v15. Choosing v15 for the owner would close a loop, with the two
    // depending on each other.
    variables[3]->connectAsSupplier(owner.get());
    // The menu has to be opened again, because the states of its items are worked out when it is
    // filled.
    popUp->click(platform::Event());
    // A variable the owner refuses is only disabled. The circular one below also gets a marked
    // title and a tool tip that gives the reason.
    EXPECT_FALSE(popUp->itemAtIndex(3)->isEnabled());
    EXPECT_FALSE(popUp->itemAtIndex(3)->attributedTitle());
    std::shared_ptr<platform::MenuItem> circular = popUp->itemAtIndex(4);
    EXPECT_FALSE(circular->isEnabled());
    ASSERT_TRUE(circular->attributedTitle());
    EXPECT_EQ(circular->attributedTitle()->text, "v15 (Circular)");
    EXPECT_EQ(circular->toolTip(), "Can not be selected because it would cause a circular reference.");
    // The circular variable is refused as a drop too, so dragging is no way around the disabled
    // item.
    EXPECT_FALSE(popUp->draggingEntered(variables[3].get()));
    EXPECT_FALSE(popUp->drawDragBorder());
    variables[3]->disconnectAsSupplier(owner.get());

    // Nothing accepted and nothing to create: the none entry alone.
    selector->setAcceptableTypes({"Font"});
    // Without accepted variables and without kinds to create, both separators go as well.
    selector->setCanCreate({});
    popUp->click(platform::Event());
    EXPECT_EQ(titles(), std::vector<std::string>{"Choose"});
}

TEST_F(VariableMenus, ChoosingRecordsOneStepAndSameChoicesRecordNothing) {
    choose("v15");
    EXPECT_EQ(selector->variable(), variables[3].get());
    EXPECT_EQ(owner->userChoices, 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Variable Change");
    EXPECT_EQ(popUp->titleOfSelectedItem(), "v15");
    // Both counters are read after the first choice, so picking the same item again must leave
    // them exactly as they are.
    const int recorded = owner->recorded;
    const int changes = owner->changes;
    choose("v15");  // already chosen
    EXPECT_EQ(owner->recorded, recorded);
    EXPECT_EQ(owner->changes, changes);

    doc.undo.undo();
    EXPECT_FALSE(selector->somethingSelected());
    // Undoing records the way back through the same owner, so the count has to be read afresh
    // before the next comparison.
    const int afterUndo = owner->recorded;  // the redo step
    choose("Choose");  // the none entry while nothing is chosen
    EXPECT_EQ(owner->recorded, afterUndo);

    // The closed pop-up shows the choice and follows a new name.
    selector->setVariable(variables[1].get());
    // The new name reaches the closed pop-up with the call on the next line, without the menu
    // being opened again.
    variables[1]->setVariableName(std::string("renamed"));
    selector->parameterVariablesMightHaveChanged();
    EXPECT_EQ(selector->variable(), variables[1].get());
    EXPECT_EQ(popUp->titleOfSelectedItem(), "renamed");

    // A read-only document keeps the choice.
    doc.readOnly = true;
    // The user picks the none entry and the selector refuses. The pop-up then has to be set back
    // to "renamed", or it would show a choice that was not made.
    choose("Choose");
    EXPECT_EQ(selector->variable(), variables[1].get());
    EXPECT_EQ(popUp->titleOfSelectedItem(), "renamed");
}

TEST_F(VariableMenus, CreatingMakesTellsTheOwnerAndSelectsInOneStep) {
    // A view to be seen only while nothing is chosen, for instance a hint. It starts visible, is
    // hidden by the choice and comes back with the undo.
    auto notSelected = std::make_shared<platform::View>();
    selector->setViewWhenVariableIsNotSelected(notSelected);
    EXPECT_FALSE(notSelected->isHidden());
    const int undoSteps = int(doc.undo.undoCount());
    // Two undo actions come out of this, the document's for the new variable and the selector's
    // for the choice. They have to be grouped, as the count below allows for one step.
    choose("Create Color Scheme");
    EXPECT_EQ(doc.asked, std::vector<std::string>{"Color Scheme"});
    ASSERT_EQ(owner->created.size(), 1u);
    EXPECT_EQ(owner->selectedWhenTold, nullptr);  // told before the choice
    EXPECT_EQ(selector->variable(), owner->created[0]);
    EXPECT_TRUE(notSelected->isHidden());
    EXPECT_EQ(popUp->titleOfSelectedItem(), "new 0");
    EXPECT_EQ(int(doc.undo.undoCount()), undoSteps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Variable Change");
    // The new variable is added at the end of the list, behind the Color Schemes v14 and v15 at
    // locations 0 and 1, so its own location is 2.
    EXPECT_EQ(selector->propertyList(platform::PropertyList()).get("Location")->asInteger(), 2);

    doc.undo.undo();  // one step: the variable and the choice go
    EXPECT_FALSE(selector->somethingSelected());
    // The variable is out of the document's list again, while made_ still owns it.
    EXPECT_EQ(doc.list.size(), variables.size());
    EXPECT_FALSE(notSelected->isHidden());

    // A read-only document makes nothing; a kind the document does not make leaves the choice.
    doc.readOnly = true;
    choose("Create Color Scheme");
    // Still the one request from before. The document notes requests ahead of its own read-only
    // test, so the selector must have stopped without asking.
    EXPECT_EQ(doc.asked.size(), 1u);
    doc.readOnly = false;
    // A kind that the document's map does not hold, so the request returns null. The owner is then
    // not told of a new variable and the choice stays empty.
    selector->setCanCreate({"Marker Table"});
    choose("Create Marker Table");
    EXPECT_FALSE(selector->somethingSelected());
    EXPECT_EQ(owner->created.size(), 1u);
}

TEST_F(VariableMenus, DropsOfVariableRows) {
    // Entering only shows the border as a sign that the drop would be taken. The choice changes
    // with the drop itself.
    EXPECT_TRUE(popUp->draggingEntered(variables[2].get()));
    EXPECT_TRUE(popUp->drawDragBorder());
    popUp->draggingExited();
    EXPECT_FALSE(popUp->drawDragBorder());
    EXPECT_FALSE(popUp->draggingEntered(variables[0].get()));  // a number is not accepted

    EXPECT_TRUE(popUp->performDragOperation(variables[2].get()));
    EXPECT_EQ(selector->variable(), variables[2].get());
    EXPECT_EQ(doc.undo.undoActionName(), "Variable Change");
    const int recorded = owner->recorded;
    // A drop of the variable already chosen counts as accepted and returns true, but it leaves no
    // undo step.
    EXPECT_TRUE(popUp->performDragOperation(variables[2].get()));  // already chosen: no step
    EXPECT_EQ(owner->recorded, recorded);

    // A variable of another document, and drops into a read-only document, are refused.
    MakingDocument other;
    // Its type is one the selector accepts, so only the other document can be the reason for
    // refusing it.
    auto foreign = std::make_shared<TypedVariable>("Color Scheme");
    foreign->setDocument(&other);
    EXPECT_FALSE(popUp->draggingEntered(foreign.get()));
    EXPECT_FALSE(popUp->performDragOperation(foreign.get()));
    foreign->setDocument(nullptr);
    doc.readOnly = true;
    // v15 would be accepted in a document that can be changed. The earlier choice, v14, must
    // remain.
    EXPECT_FALSE(popUp->performDragOperation(variables[3].get()));
    EXPECT_EQ(selector->variable(), variables[2].get());
}

TEST_F(VariableMenus, AVariableThatLeavesTheListIsNoLongerChosenUntilUndone) {
    selector->setVariableRecordUndo(variables[3].get(), false);
    doc.list.pop_back();
    // Tells the selector that the list has changed. It drops the choice in a way that can be
    // undone, and the pop-up goes back to its first entry.
    selector->parameterVariablesMightHaveChanged();
    EXPECT_FALSE(selector->somethingSelected());
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    // The variable is listed again before the undo, because a choice counts only while its
    // variable is in the document's list.
    doc.list.push_back(variables[3].get());
    doc.undo.undo();
    EXPECT_EQ(selector->variable(), variables[3].get());

    // Another class's template is refused.
    auto other = std::make_shared<app_test::TestOwner>();
    // An object of another class can't hand over an interface. The selector reports it and keeps
    // the pop-up it has, until disconnectUI() lets go of it and clears its target.
    selector->moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRVariableSelectorController"));
    selector->disconnectUI();
    EXPECT_FALSE(selector->hasConnectedUI());
    EXPECT_EQ(popUp->target(), nullptr);
}

// The preview view of a panel: the setting takes it from the template as
// its delegate and it draws the chosen variable's preview at its own size,
// anew after every change of the choice or of the variable.
TEST_F(VariableMenus, ThePreviewViewDrawsTheChosenVariableAtItsSize) {
    std::vector<VQRect> asked;
    // The drawer is registered for the whole class and not for one selector, and it holds a
    // reference to the local vector above. It must be taken out before this test ends. It draws a
    // red bar over the left half of the frame it is given.
    KRVariableSelectorController::setPreviewDrawerForType("Preview Kind", [&asked](KRVariableLink&, const VQRect& f) {
        asked.push_back(f);
        auto bar = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, f.width / 2, f.height});
        bar->setCurveStyle(VQDrawingStyleCurve::color(VQColor::rgb(1, 0, 0), true));
        return VQDrawingGroup::createWithDrawingObject(bar);
    });
    // This variable belongs to the test and not to the fixture's list of variables, so the fixture
    // does not take it off the document. The last lines of the test do that.
    auto shown = std::make_shared<TypedVariable>("Preview Kind");
    shown->setSerialNumber(40);
    shown->setVariableName(std::string("shown"));
    shown->setDocument(&doc);
    doc.list.push_back(shown.get());
    selector->setAcceptableTypes({"Color Scheme", "Preview Kind"});

    auto view = std::make_shared<MBGraphicView>(40, 12);
    auto panelTemplate = std::make_shared<KRVariableSelectorController>();
    panelTemplate->setPreview(view);
    selector->moveUIFrom(panelTemplate.get());
    EXPECT_EQ(panelTemplate->preview(), nullptr);
    // The cast picks the delegate part of the selector, so that both sides of the comparison have
    // the same pointer type.
    EXPECT_EQ(view->delegate(), static_cast<MBGraphicViewDelegate*>(selector.get()));
    EXPECT_TRUE(view->drawAtOrigin());

    // Draws the view into a bitmap of 40 by 12 pixels, one pixel to a unit, so positions in the
    // image are positions in the view.
    auto draw = [&] {
        auto context = platform::GraphicsContext::createBitmap(40, 12, 40, 12);
        view->drawRect(*context, VQRect{0, 0, 40, 12});
        return context->bitmapImage();
    };
    // Looks at one pixel in row 6, halfway up, and wants it opaque, strongly red and hardly green.
    auto red = [](const platform::BitmapImage& image, int x) {
        uint8_t p[4];
        image.rgbaAt(x, 6, p);
        return p[3] > 200 && p[0] > 200 && p[1] < 50;
    };
    draw();  // nothing chosen: nothing drawn
    EXPECT_EQ(view->graphic(), nullptr);
    EXPECT_TRUE(asked.empty());

    choose("shown");
    // Choosing only marks the picture as out of date. The drawer runs at the next drawing, so
    // exactly one request is counted after it.
    EXPECT_TRUE(view->graphicOutOfDate());
    std::shared_ptr<platform::BitmapImage> image = draw();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].width, 40);
    EXPECT_EQ(asked[0].height, 12);
    // The bar is 20 wide in a view of 40, so x = 5 is inside it and x = 35 is outside.
    EXPECT_TRUE(red(*image, 5));
    EXPECT_FALSE(red(*image, 35));

    // A change of the chosen variable redraws it; a change of another does not.
    KRVisitedSet visited;
    // variables[1] is of no interest to the preview, as it is not the chosen one.
    selector->entryChangedAlreadySentFor(variables[1].get(), visited);
    EXPECT_FALSE(view->graphicOutOfDate());
    selector->entryChangedAlreadySentFor(shown.get(), visited);
    EXPECT_TRUE(view->graphicOutOfDate());
    // The next request must carry the new width of 60, so the size is taken from the view at
    // drawing time and not remembered from the first picture.
    view->setFrameSize({60, 12});
    draw();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].width, 60);

    // Undoing the choice clears the picture; letting go of the interface frees the view.
    doc.undo.undo();
    EXPECT_FALSE(selector->somethingSelected());
    // The picture is cleared when the view draws again, not by the undo alone.
    draw();
    EXPECT_EQ(view->graphic(), nullptr);
    selector->disconnectUI();
    EXPECT_EQ(view->delegate(), nullptr);
    EXPECT_EQ(selector->preview(), nullptr);
    // Passing null removes the drawer, which would otherwise keep its reference to the vector
    // after this test has ended.
    KRVariableSelectorController::setPreviewDrawerForType("Preview Kind", nullptr);
    // The variable leaves the document and then its list, while the shared pointer above still
    // keeps it alive.
    shown->setDocument(nullptr);
    std::erase(doc.list, shown.get());
}

}  // namespace kr_variable_selector_controller_test_file
