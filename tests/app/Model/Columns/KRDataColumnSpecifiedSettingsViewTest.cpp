// A number column's settings view (and a binary column's): the triangle opens the display line
// under the header (the panel and the list under it following, the screen
// told of each), the controls there reach the column, the "Units" box adds
// the units line, and the panel takes the width of the list it is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using C = KRDataColumnSpecified;

namespace {

// What the screen hears of the views.
struct Screen : platform::Presenter {
    // The pointers serve for identity checks and are not dereferenced.
    std::vector<const platform::View*> framed, hidden, redrawn;
    void viewFrameChanged(platform::View& view) override { framed.push_back(&view); }
    void viewHiddenChanged(platform::View& view) override { hidden.push_back(&view); }
    void viewNeedsDisplay(platform::View& view, const platform::GraphicsRect&) override { redrawn.push_back(&view); }
    bool heard(const std::vector<const platform::View*>& list, const platform::View* view) const {
        return std::find(list.begin(), list.end(), view) != list.end();
    }
};

// Builds number columns in the fixture's document and resets the two static settings that tests
// here change: the current presenter and the decimal separator. Either would otherwise carry over
// into later tests.
struct NumberPanel : Fixture {
    ~NumberPanel() override {
        platform::Presenter::setCurrent(nullptr);
        C::setDecimalSeparatorForTesting(0);
    }
    std::shared_ptr<C> make(const AmbrelColumn::Strings& texts) { return doc.add(C::createFromListForDocument(texts, &doc)); }
    // Dereferences the pop-up, so the column's views must have been built with
    // containingListView() before this is called.
    static platform::PopUpButton& popUp(KRMenuInputController& input) { return *input.popUpMenu(); }
    static double boxHeight(AmbrelColumn& c) { return c.settingsPanel()->rectForBox().height; }
};

TEST_F(NumberPanel, TheTriangleOpensTheDisplayLineUnderTheHeaderAndClosesIt) {
    auto c = make({"3.14159"});
    VQViewList list;
    // Asking for the containing list view builds the panel and its controls; the checks below rely
    // on it.
    list.addSubview(c->containingListView());
    auto below = make({"1"});
    list.addSubview(below->containingListView());
    // Taken while the panel is closed, since the later checks measure the change from these two
    // values.
    const double closed = boxHeight(*c), belowAt = below->settingsPanel()->frameOrigin().y;
    ASSERT_NE(c->viewForDisplay(), nullptr);
    EXPECT_EQ(c->viewForDisplay()->superview(), c->toggleView().get());
    // The display line is in place from the start with its height of 25, but hidden, so opening
    // has to show it and enlarge the panel.
    EXPECT_TRUE(c->toggleView()->isHidden());
    EXPECT_EQ(c->toggleView()->height(), 25);

    Screen screen;
    // Installed after the layout is done, so that the lists hold what the click causes and not the
    // first arrangement.
    platform::Presenter::setCurrent(&screen);
    c->disclosureButton()->click();
    EXPECT_TRUE(c->isOpen());
    EXPECT_FALSE(c->toggleView()->isHidden());
    EXPECT_EQ(boxHeight(*c), closed + 25);
    EXPECT_EQ(below->settingsPanel()->frameOrigin().y, belowAt + 25) << "the next row moves down";
    // The display line lies inside the panel, under its header.
    const platform::GraphicsRect line = c->viewForDisplay()->convertRectToView(c->viewForDisplay()->bounds(), c->settingsPanel().get());
    // Positions in the panel count from its bottom edge, so the top of the line must meet the
    // bottom of the header, 25 up.
    EXPECT_EQ(line.y + line.height, boxHeight(*c) - closed);
    EXPECT_TRUE(screen.heard(screen.framed, c->settingsPanel().get()));
    EXPECT_TRUE(screen.heard(screen.hidden, c->toggleView().get()));
    EXPECT_TRUE(screen.heard(screen.framed, below->settingsPanel().get()));
    // The list itself must be redrawn too, because the rows in it have moved.
    EXPECT_TRUE(screen.heard(screen.redrawn, &list));

    c->disclosureButton()->click();
    EXPECT_FALSE(c->isOpen());
    EXPECT_TRUE(c->toggleView()->isHidden());
    // Closing must give back the exact earlier height and position, or repeated clicks would let
    // the layout drift.
    EXPECT_EQ(boxHeight(*c), closed);
    EXPECT_EQ(below->settingsPanel()->frameOrigin().y, belowAt);
}

TEST_F(NumberPanel, TheControlsReachTheColumnAndTheCurrencyShowsForACurrencyOnly) {
    // Fixes the separator so that "$1,234.50" does not depend on the machine's locale.
    C::setDecimalSeparatorForTesting('.');
    auto c = make({"3.14159", "1234.5"});
    c->containingListView();
    c->setOpen(true);
    platform::PopUpButton& format = popUp(*c->formatSelector());
    platform::PopUpButton& currency = popUp(*c->currencySelector());
    EXPECT_TRUE(currency.isHidden());
    // A tag that the menu lacks would give a negative index.
    for (int tag : {1, 12, 13, 14, 18, 50, 51, 52, 53, 102, 104, 108, 115, 2, 201})
        EXPECT_GE(format.indexOfItemWithTag(tag), 0) << "the format menu offers " << tag;
    // userSelects takes an item's index, so the tag is looked up first; it acts as a click would,
    // through to the column.
    format.userSelects(format.indexOfItemWithTag(52));
    EXPECT_EQ(c->formatSelector()->whichTagSelected(), 52);
    EXPECT_EQ(c->stringVersionForRow(0), "3.14");
    EXPECT_TRUE(currency.isHidden());

    format.userSelects(format.indexOfItemWithTag(2));
    // The currency menu appears as soon as the format is the currency one, tag 2.
    EXPECT_FALSE(currency.isHidden());
    currency.userSelects(currency.indexOfItemWithTag(1));
    EXPECT_EQ(c->stringVersionForRow(1), "$1,234.50");
    doc.undo.undo();  // the currency
    doc.undo.undo();  // the currency format
    // Undo has to restore the controller, the pop-up on the screen and the visibility of the
    // currency menu together.
    EXPECT_EQ(c->formatSelector()->whichTagSelected(), 52);
    EXPECT_EQ(format.selectedItem()->tag(), 52);
    EXPECT_TRUE(currency.isHidden());
}

TEST_F(NumberPanel, TheUnitsBoxAddsTheUnitsLineAndItsFieldsScaleTheNumbers) {
    auto c = make({"2", "3"});
    c->containingListView();
    c->setOpen(true);
    const double open = boxHeight(*c);
    // Until the box is ticked the units line has no parent view at all, unlike the display line,
    // which is merely hidden.
    EXPECT_EQ(c->viewForUnits()->superview(), nullptr);
    // The box is found by its place as the last control of the display line, so a control added
    // after it would break this lookup.
    auto* units = dynamic_cast<platform::Button*>(c->viewForDisplay()->subviews().back().get());
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->imageName(), "Check Box") << "a box that shows whether units are converted";
    units->click();
    EXPECT_TRUE(c->useUnitConversion()->selected());
    EXPECT_EQ(c->viewForUnits()->superview(), c->toggleView().get());
    // The units line adds 24 to the height of the open panel.
    EXPECT_EQ(boxHeight(*c), open + 24);
    std::vector<platform::TextField*> fields;
    // Labels are text fields too, so just the editable ones are kept: first the input unit, then
    // the output unit.
    for (const auto& v : c->viewForUnits()->subviews())
        if (auto* f = dynamic_cast<platform::TextField*>(v.get()); f && f->isEditable()) fields.push_back(f);
    ASSERT_EQ(fields.size(), 2u);
    fields[0]->enter("km");
    fields[1]->enter("m");
    // 2 km are 2000 m and 3 km are 3000 m.
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{2000, 3000}));
    units->click();
    EXPECT_EQ(c->viewForUnits()->superview(), nullptr);
    EXPECT_EQ(boxHeight(*c), open);
    // The conversion is applied to what is read, not to the cells, so unticking the box brings the
    // typed numbers back.
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{2, 3}));
}

TEST_F(NumberPanel, APanelTakesTheWidthOfAListThatFillsItsWidthWithNothingCutOff) {
    auto c = make({"1"});
    platform::ScrollView scroll;
    scroll.setContentSize(248, 300);
    auto list = std::make_shared<VQViewList>();
    scroll.setDocumentView(list);
    // Both settings are made before the panel is added, so it is laid out to the width at once.
    list->setSpaceToTheRight(2);
    list->setViewsFillWidth(true);
    list->addSubview(c->containingListView());
    const VQDragView& panel = *c->settingsPanel();
    // Measured from the content view, because the visible width is what the list has to fit.
    const double shown = scroll.contentView()->bounds().width;
    EXPECT_EQ(panel.width(), shown - 2);
    EXPECT_LE(list->width(), shown) << "the list needs no sideways scrolling";
    c->setOpen(true);
    // Every control of the header and the open line ends inside the panel.
    const platform::View* parts[] = {c->disclosureButton().get(), c->gearButton().get(), c->helpButton().get(),
                                     c->gotoColumnButton().get(), c->listNameField().get(),
                                     c->viewForDisplay()->subviews().back().get()};
    for (const platform::View* part : parts) {
        // The controls sit in different parent views, so their frames are first brought into the
        // panel's coordinates.
        const platform::GraphicsRect r = part->convertRectToView(part->bounds(), &panel);
        EXPECT_GE(r.x, 0) << "cut off at the left";
        EXPECT_LE(r.x + r.width, panel.width()) << "cut off at the right";
    }
    EXPECT_LE(c->toggleView()->frame().width, panel.width());
    EXPECT_EQ(c->disclosureButton()->frame().x, 4) << "the triangle keeps its place";
}

TEST_F(NumberPanel, ABinaryColumnOpensALineForEachSettingAndItsChoicesReachTheColumn) {
    // Two numbers without a mask; the 0 serves the date check further down.
    auto c = doc.add(KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({3.14159265, 0}), nullptr, 2, &doc));
    c->containingListView();
    const double closed = boxHeight(*c);
    c->disclosureButton()->click();
    EXPECT_EQ(boxHeight(*c), closed + c->toggleView()->height());
    // Five lines of more than 20 each come to more than 100.
    EXPECT_GT(c->toggleView()->height(), 5 * 20) << "five lines";
    for (KRMenuInputController* menu : {c->formatSelector(), c->typeSelector(), c->dateFormatSelector()})
        ASSERT_NE(menu->popUpMenu(), nullptr);
    ASSERT_TRUE(c->icuOutputFormat()->field());
    platform::PopUpButton& digits = *c->formatSelector()->popUpMenu();
    EXPECT_EQ(digits.selectedItem()->tag(), 5);
    digits.userSelects(digits.indexOfItemWithTag(3));
    // The digits menu changes the shown text of 3.14159265 to "3.14".
    EXPECT_EQ(c->stringVersionForRow(0), "3.14");
    platform::PopUpButton& type = *c->typeSelector()->popUpMenu();
    type.userSelects(type.indexOfItemWithTag(2));
    platform::PopUpButton& dates = *c->dateFormatSelector()->popUpMenu();
    dates.userSelects(dates.indexOfItemWithTag(2));
    // Type 2 reads the number as seconds since 1970, so 0 becomes the first day of that year.
    EXPECT_EQ(c->stringVersionForRow(1), "1970/1/1");
    c->disclosureButton()->click();
    EXPECT_EQ(boxHeight(*c), closed);
}

}  // namespace
