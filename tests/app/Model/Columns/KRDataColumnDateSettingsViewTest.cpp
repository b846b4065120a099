// A date column's settings view: loaded on a template and taken over, one
// line per setting of which only those of the chosen Date Type show (the
// panel following the height), the menus offering the tags of their tables,
// edits in the controls reaching the converter, and the note on "Y".
#include <gtest/gtest.h>

#include <optional>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using Keys = std::vector<std::string>;

namespace {

struct DatePanel : Fixture {
    DatePanel() { KRFloatingAlert::resetForTesting(); }
    ~DatePanel() override { KRFloatingAlert::resetForTesting(); }
    std::shared_ptr<KRDataColumnDate> make(const AmbrelColumn::Strings& texts) {
        return doc.add(KRDataColumnDate::createFromListForDocument(texts, &doc));
    }
    static platform::PopUpButton& popUp(KRDataColumnDate& c, const std::string& key) {
        return dynamic_cast<platform::PopUpButton&>(*c.formatControl(key));
    }
    static platform::TextField& field(KRDataColumnDate& c, const std::string& key) {
        return dynamic_cast<platform::TextField&>(*c.formatControl(key));
    }
    static void choose(KRDataColumnDate& c, const std::string& key, int tag) {
        auto& p = popUp(c, key);
        ASSERT_GE(p.indexOfItemWithTag(tag), 0) << key << " offers " << tag;
        p.userSelects(p.indexOfItemWithTag(tag));
    }
    static Keys shown(KRDataColumnDate& c) {
        Keys out;
        for (const auto& key : c.settingsShown())
            if (c.formatSettingShown(key)) out.push_back(key);
        return out;
    }
};

TEST_F(DatePanel, EachDateTypeShowsTheSettingsItReads) {
    const struct {
        int32_t type, zone, display;
        Keys keys;
    } cases[] = {
        {1, 1, 1, {"Date Type", "Full Format Date", "Full Format Time", "Localization", "Display Format"}},
        {2, 1, 1, {"Date Type", "Full Format ICU", "Full Format ICU Time Zone", "Localization", "Display Format"}},
        {2, 100, 1,
         {"Date Type", "Full Format ICU", "Full Format ICU Time Zone", "Full Format ICU Time Zone Value", "Localization",
          "Display Format"}},
        {3, 1, 1, {"Date Type", "Fixed Year Date", "Fixed Year Time", "Fixed Year", "Localization", "Display Format"}},
        {4, 1, 1, {"Date Type", "Fixed Year ICU String", "Fixed Year for ICU", "Localization", "Display Format"}},
        {5, 1, 1, {"Date Type", "No Date Time", "No Date Day", "Localization", "Display Format"}},
        // Numbers and expressions read no names: the locale matters only for showing the dates.
        {6, 1, 1, {"Date Type", "Time Since Unit", "Time Since Day", "Display Format"}},
        {6, 100, 2, {"Date Type", "Time Since Unit", "Time Since Day", "Localization", "Display Format"}},
        {7, 1, 1, {"Date Type", "Display Format"}},
        {7, 1, 40, {"Date Type", "Localization", "Display Format", "ICU Output"}},
        {9, 1, 1, {"Date Type", "Display Format"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KRDataColumnDate::settingsShownFor(c.type, c.zone, c.display), c.keys)
            << "type " << c.type << ", zone " << c.zone << ", display " << c.display;
}

TEST_F(DatePanel, TheViewIsLoadedOnATemplateShowsTheColumnsSettingsAndFollowsTheType) {
    auto c = make({"3/15/08", "x"});
    c->menu("Full Format Date")->setTagRecordUndo(10, false);
    c->text("Fixed Year")->setStringValue("1999");
    EXPECT_FALSE(c->formatViewExists());
    const auto panel = c->containingView();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(c->formatViewExists());
    EXPECT_EQ(c->containingView(), panel);  // made once
    EXPECT_EQ(c->formatView()->superview(), c->toggleView().get());
    EXPECT_EQ(popUp(*c, "Full Format Date").selectedTag(), 10);
    EXPECT_EQ(field(*c, "Fixed Year").stringValue(), "1999");
    EXPECT_EQ(shown(*c), KRDataColumnDate::settingsShownFor(1, 1, 1));
    for (const std::string key : {"Fixed Year", "Full Format ICU", "Time Since Day", "ICU Output"})
        EXPECT_FALSE(c->formatSettingShown(key)) << key;
    const double fullDate = c->formatView()->height();

    // The lines stack from the top without gaps, in the order of the settings.
    double above = c->formatView()->height() + 1;
    for (const auto& key : shown(*c)) {
        const double y = c->formatControl(key)->superview()->frameOrigin().y;
        EXPECT_LT(y, above) << key;
        above = y;
    }
    EXPECT_EQ(above, 0);

    // Choosing another type shows its settings and the view and the toggle view take its height.
    choose(*c, "Date Type", 3);
    EXPECT_EQ(c->menu("Date Type")->whichTagSelected(), 3);
    EXPECT_EQ(shown(*c), KRDataColumnDate::settingsShownFor(3, 1, 1));
    EXPECT_EQ(c->formatView()->height(), fullDate + 24);
    EXPECT_EQ(c->toggleView()->height(), c->formatView()->height());
    choose(*c, "Date Type", 7);
    choose(*c, "Display Format", 40);
    EXPECT_EQ(shown(*c), KRDataColumnDate::settingsShownFor(7, 1, 40));
    // Read settings are shown too.
    auto list = c->propertyListDescription(nullptr);
    list.set("Date Type", platform::PropertyList::integer(2));
    list.set("Full Format ICU Time Zone", platform::PropertyList::integer(100));
    c->setFromPropertyList(list);
    EXPECT_EQ(popUp(*c, "Date Type").selectedTag(), 2);
    EXPECT_EQ(shown(*c), KRDataColumnDate::settingsShownFor(2, 100, 40));
    EXPECT_TRUE(app_test::messages().empty());
}

TEST_F(DatePanel, TheMenusOfferTheTagsOfTheirTables) {
    auto c = make({});
    c->formatView();
    const struct {
        const char* key;
        std::vector<int> tags;
    } cases[] = {
        {"Date Type", {1, 2, 3, 4, 5, 6, 7}},
        {"Full Format Date", {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24}},
        {"Full Format Time", {1, 2, 3, 4, 5, 6}},
        {"Full Format ICU Time Zone", {1, 2, 3, 4, 5, 100}},
        {"Fixed Year Date", {1, 2, 3, 4, 10, 11, 12, 13}},
        {"No Date Time", {1, 2, 3, 4, 5, 6}},
        {"Time Since Unit", {1, 60, 3600, 86400, 604800}},
        {"Display Format", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 40}},
        {"Localization", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const auto& [key, tags] : cases)
        for (int tag : tags) EXPECT_GE(popUp(*c, key).indexOfItemWithTag(tag), 0) << key << " " << tag;
    EXPECT_LT(popUp(*c, "Full Format Date").indexOfItemWithTag(8), 0);  // not a valid day tag
    EXPECT_EQ(popUp(*c, "Full Format Date").selectedItem()->title(), "M/d/yy");
    EXPECT_TRUE(app_test::messages().empty());
}

TEST_F(DatePanel, EditsInTheControlsReachTheConverterAndTheDisplay) {
    auto c = make({"2", "1+1", "12/31"});
    c->containingView();
    // Units since a date: minutes from one day on.
    choose(*c, "Date Type", 6);
    choose(*c, "Time Since Unit", 60);
    dynamic_cast<platform::DatePicker&>(*c->formatControl("Time Since Day")).pick(86400);
    EXPECT_EQ(c->valueAtRow(0), 86400 + 120);
    EXPECT_EQ(c->valueAtRow(1), 86400 + 120);
    // A date with a fixed year typed into its field.
    choose(*c, "Date Type", 3);
    field(*c, "Fixed Year").enter("1999");
    EXPECT_EQ(c->text("Fixed Year")->stringValue(), "1999");
    EXPECT_EQ(c->valueAtRow(2), 946598400);  // 1999-12-31 GMT
    choose(*c, "Display Format", 2);
    EXPECT_EQ(c->stringVersionForRow(2), "1999/12/31");
    EXPECT_EQ(c->editStringVersionForRow(2), "12/31");
    // Hours from GMT, typed as a zone's name.
    choose(*c, "Date Type", 2);
    field(*c, "Full Format ICU").enter("M/d/yyyy");
    choose(*c, "Full Format ICU Time Zone", 100);
    ASSERT_TRUE(c->formatSettingShown("Full Format ICU Time Zone Value"));
    field(*c, "Full Format ICU Time Zone Value").enter("EST");
    const AmbrelColumn::Strings newYear{"1/1/2000"};
    c->replaceData(&newYear);
    EXPECT_EQ(c->valueAtRow(0), 946684800 - 5 * 3600);
}

TEST_F(DatePanel, APatternWithYGetsTheNoteAndIsStillUsed) {
    auto c = make({"2024-05-06"});
    c->containingView();
    choose(*c, "Date Type", 2);
    auto& pattern = field(*c, "Full Format ICU");
    pattern.enter("yyyy-MM-dd");
    EXPECT_FALSE(KRFloatingAlert::isShown());
    pattern.enter("YYYY-MM-dd");
    ASSERT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::anchor(), &pattern);
    EXPECT_NE(KRFloatingAlert::text().find("Y instead of y"), std::string::npos);
    EXPECT_EQ(c->text("Full Format ICU")->stringValue(), "YYYY-MM-dd");
    choose(*c, "Display Format", 40);
    field(*c, "ICU Output").enter("H:mm");
    EXPECT_FALSE(KRFloatingAlert::isShown());  // a pattern without Y takes the note away
    field(*c, "ICU Output").enter("Y");
    EXPECT_TRUE(KRFloatingAlert::isShown());
    field(*c, "Fixed Year").enter("Y2K");  // not a pattern
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

TEST_F(DatePanel, ViewsMoveOnlyBetweenDateColumnsAndGoWithDisconnect) {
    auto a = make({"1"});
    auto b = make({"2"});
    a->menu("Date Type")->setTagRecordUndo(6, false);
    const auto view = a->formatView();
    ASSERT_TRUE(view);
    EXPECT_FALSE(a->settingsPanel());  // the format view alone, without the panel
    EXPECT_EQ(popUp(*a, "Date Type").selectedTag(), 6);
    b->moveUIFrom(a.get());
    EXPECT_FALSE(a->formatViewExists());
    EXPECT_EQ(b->formatView(), view);
    EXPECT_EQ(popUp(*b, "Date Type").selectedTag(), 1);  // b's own type
    EXPECT_EQ(shown(*b), KRDataColumnDate::settingsShownFor(1, 1, 1));
    choose(*b, "Date Type", 5);
    EXPECT_EQ(b->menu("Date Type")->whichTagSelected(), 5);
    EXPECT_EQ(a->menu("Date Type")->whichTagSelected(), 6);
    b->disconnectUI();
    EXPECT_FALSE(b->formatViewExists());
    EXPECT_FALSE(b->menu("Date Type")->popUpMenu());

    auto text = doc.add(KRDataColumnString::createFromListForDocument({"a"}, &doc));
    text->containingView();
    b->moveUIFrom(text.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRDataColumnDate"));
    EXPECT_FALSE(b->formatViewExists());
}

}  // namespace

// Each type's lines: the controls shown start in one column and end in
// one, and a pop-up whose label leaves it the room shows its choice whole
// ("Units since a date", not cut at the controls' usual width); where a
// longer label needs the room, the choice is cut rather than the label.
TEST_F(DatePanel, TheShownPopUpsShowTheirChoicesWholeInOneColumn) {
    auto c = make({"1", "2"});
    ASSERT_TRUE(c->containingView());
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        choose(*c, "Date Type", type);
        std::optional<double> left, right;
        for (const auto& key : shown(*c)) {
            const platform::View& control = *c->formatControl(key);
            if (!left) left = control.frame().x, right = control.frame().x + control.width();
            EXPECT_DOUBLE_EQ(control.frame().x, *left) << key;
            EXPECT_DOUBLE_EQ(control.frame().x + control.width(), *right) << key;
        }
        // Type 4's labels ("Fixed Year ICU String") take the room the longer title would need.
        if (type != 4)
            EXPECT_EQ(popUp(*c, "Date Type").displayedTitle().find("…"), std::string::npos)
                << popUp(*c, "Date Type").displayedTitle();
    }
    choose(*c, "Date Type", 6);
    EXPECT_EQ(popUp(*c, "Date Type").displayedTitle(), "Units since a date");
}
