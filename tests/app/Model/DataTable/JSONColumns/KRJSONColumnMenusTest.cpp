// The gear menus of JSON columns in a real data table: changing a column's
// kind in place with undo, the date formats offered for its texts, copying
// its unique texts.
#include "app/Model/DataTable/JSONColumns/KRJSONColumnMenus.h"

#include <gtest/gtest.h>

#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct JSONColumnMenus : table_test::Fixture {
    // Application-wide state outlives a test, so it is reset before the table is filled.
    JSONColumnMenus() { platform::Application::resetForTesting(); }

    // The texts are packed into one UTF-8 stream and given to the column before it enters the
    // table as its last column. An empty list gives a column without rows. The shared pointer
    // returned keeps the column alive after a conversion has replaced it in the table.
    template <class Kind>
    std::shared_ptr<Kind> add(const std::string& source, const Strings& texts) {
        auto c = Kind::createEmptyFor(&doc);
        c->setColumnName(source);
        c->setName(source);
        c->replaceUTF8Bytes(VQUTF8StringList::utf8BytesFromStringList(texts));
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        return c;
    }
    // A menu with fewer than n items gives a shorter list, so the comparison fails instead of
    // reading past the end.
    static Strings top(const platform::Menu& menu, size_t n) {
        Strings all = app_test::menuTitles(menu);
        return Strings(all.begin(), all.begin() + std::ptrdiff_t(std::min(n, all.size())));
    }
};

TEST_F(JSONColumnMenus, EachKindOffersTheOtherTwoFirst) {
    auto number = add<KRDataColumnJSONNumber>("n", {"1", "2"});
    auto text = add<KRDataColumnJSONText>("t", {"a", "b", "a"});
    auto date = add<KRDataColumnJSONDate>("d", {});
    EXPECT_EQ(top(*KRJSONColumnMenus(table(), *number).gearMenuFor(true), 3),
              (Strings{"Interpret as Date column", "Interpret as Text column", "-"}));
    auto textMenu = KRJSONColumnMenus(table(), *text).gearMenuFor(true);
    // The two other kinds come first and the column's own kind is left out; "-" is the title of
    // the separator.
    EXPECT_EQ(top(*textMenu, 3), (Strings{"Interpret as Date column", "Interpret as Number column", "-"}));
    EXPECT_EQ(app_test::menuTitles(*textMenu).back(), "Copy unique entries");
    // A number column with a name gets the mapping shortcuts; a date column without rows says so.
    EXPECT_TRUE(table_test::findItem(*KRJSONColumnMenus(table(), *number).gearMenuFor(true), "Expression shortcuts"));
    EXPECT_EQ(top(*KRJSONColumnMenus(table(), *date).gearMenuFor(true), 4),
              (Strings{"Interpret as Number column", "Interpret as Text column", "-", "No entries in column"}));
    // An empty text column has nothing to copy.
    auto empty = add<KRDataColumnJSONText>("e", {});
    EXPECT_FALSE(table_test::findItem(*KRJSONColumnMenus(table(), *empty).gearMenuFor(true), "Copy unique entries"));
}

// Follows one conversion from the menu item to the new column and back: the Date column has to
// stand at the same index, and undo has to bring back the very same text column.
TEST_F(JSONColumnMenus, ADateInterpretationFindsTheFormatAndUndoGivesTheTextColumnBack) {
    // Another column stands in front, so the index checked below is not just the first one a data
    // column can have.
    add<KRDataColumnJSONNumber>("before", {"1"});
    auto text = add<KRDataColumnJSONText>("when", {"2021-03-04", "2021-03-05", "2021-03-06"});
    // The name shown now differs from the source name "when", which lets the checks below tell
    // which of the two the new column takes.
    text->setName("my own name");
    text->setColumnImageForType(std::string("JSON"));
    // Taken before the conversion, because the text column is no longer in the table afterwards.
    const int64_t position = table().indexOfColumn(text.get());
    KRJSONColumnMenus menus(table(), *text);
    auto item = table_test::findItem(*menus.gearMenuFor(true), "Interpret as Date column");
    ASSERT_TRUE(item && item->isEnabled());
    ASSERT_TRUE(item->sendAction());

    // The entry at the old index must now be of the other class, which shows that the column was
    // replaced in place and not appended.
    auto* date = dynamic_cast<KRDataColumnJSONDate*>(table().entryAt(position));
    ASSERT_TRUE(date);
    // The source column's name names it; the texts and the icon's content type come along.
    EXPECT_EQ(date->columnName(), "when");
    EXPECT_EQ(date->name(), "when");
    EXPECT_EQ(date->currentImage(), "Column Date JSON");
    // 2021-03-04 is day 18690 since 1970, and 18690 * 86400 = 1614816000. Row 2 is two days later,
    // 172800 seconds more.
    EXPECT_EQ(date->valueAtRow(0), 1614816000);  // 2021-03-04 GMT
    EXPECT_EQ(date->valueAtRow(2), 1614988800);
    EXPECT_EQ(doc.undo.undoActionName(), "Change Column Type");

    doc.undo.undo();
    // The pointer is compared, not the content: undo returns the original object, and with it the
    // name the conversion had not carried over.
    EXPECT_EQ(table().entryAt(position), text.get());
    EXPECT_EQ(text->name(), "my own name");
    EXPECT_EQ(text->stringVersionForRow(1), "2021-03-05");

    // A read-only document changes nothing; the column's own kind is no change.
    EXPECT_FALSE(menus.convertTo("JSON Text"));
    doc.readOnly = true;
    EXPECT_FALSE(menus.convertTo("JSON Number"));
    // The item stays in the menu of a read-only document but is disabled; convertTo refuses by
    // itself as well.
    EXPECT_FALSE(table_test::findItem(*menus.gearMenuFor(true), "Interpret as Number column")->isEnabled());
}

TEST_F(JSONColumnMenus, TheNumberKindReadsTheSameTexts) {
    // Blanks around a number are dropped and "4e2" is read as 400. "3x" is not cut down to 3: like
    // the empty text it counts as no number, which the cells show as "?".
    auto text = add<KRDataColumnJSONText>("x", {" 1 ", "2", "3x", "", "4e2"});
    auto made = KRJSONColumnMenus(table(), *text).convertTo("JSON Number");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type(), "JSON Number");
    EXPECT_EQ(cells(*made), (std::vector<std::string>{"1", "2", "?", "?", "400"}));
}

TEST_F(JSONColumnMenus, TheDateFormatsThatWorkCountTheirTextsAndOneIsChosenWithUndo) {
    // 1,200 rows: the formats are tried on the first 1,000 texts.
    Strings texts;
    // Rows 7, 107, ... 1107 are bad, twelve in all. Ten of them (7 to 907) lie in the first 1,000
    // rows, hence 1000 - 10 = 990 below.
    for (int i = 0; i < 1200; ++i) texts.push_back(i % 100 == 7 ? "not a date" : "2021-03-04 10:11:12");
    auto date = add<KRDataColumnJSONDate>("d", texts);
    KRJSONColumnMenus menus(table(), *date);
    auto menu = menus.gearMenuFor(true);
    auto heading = table_test::findItem(*menu, "Date formats that work (select to pick that format)");
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->isEnabled());
    ASSERT_FALSE(menus.menuEntries().empty());
    // The item's title is put together from this entry's description and count, so the entries are
    // taken from the same object that built the menu.
    const auto& first = menus.menuEntries().front();
    EXPECT_EQ(first.info.worked, 990);  // ten of the first 1,000 texts are not dates
    auto item = table_test::findItem(*menu, first.description + "   : 990/(first 1000 of 1200)");
    ASSERT_TRUE(item) << app_test::menuTitles(*menu).size();

    ASSERT_EQ(first.type, "Full");
    // Sets a tag other than the 1 the choice will set, so that both the change and the undo back
    // to 6 can be seen.
    date->menu("Date Type")->setTagNoNotification(6);
    ASSERT_TRUE(item->sendAction());
    // One choice sets three menus: the kind of date, its date format and its time format.
    EXPECT_EQ(date->menu("Date Type")->whichTagSelected(), 1);
    EXPECT_EQ(date->menu("Full Format Date")->whichTagSelected(), first.date);
    EXPECT_EQ(date->menu("Full Format Time")->whichTagSelected(), first.time);
    // A row without a value becomes NaN here and fails the check.
    EXPECT_TRUE(std::isfinite(date->valueAtRow(0).value_or(NAN)));
    doc.undo.undo();
    EXPECT_EQ(date->menu("Date Type")->whichTagSelected(), 6);

    // Short columns count all their rows; texts no format reads say so.
    auto few = add<KRDataColumnJSONDate>("f", {"2021-03-04", "2021-03-05"});
    KRJSONColumnMenus fewMenus(table(), *few);
    auto fewMenu = fewMenus.gearMenuFor(true);
    ASSERT_FALSE(fewMenus.menuEntries().empty());
    // With fewer than 1,000 rows the title gives plain counts, without the "first 1000 of" part.
    EXPECT_TRUE(table_test::findItem(*fewMenu, fewMenus.menuEntries().front().description + "   : 2/2"));
    auto words = add<KRDataColumnJSONDate>("w", {"apple", "pear"});
    EXPECT_TRUE(table_test::findItem(*KRJSONColumnMenus(table(), *words).gearMenuFor(true), "No format works"));
}

TEST_F(JSONColumnMenus, TheDateColumnsPanelSetsHowItReadsAndShowsItsTexts) {
    auto date = add<KRDataColumnJSONDate>("d", {"2021-03-04 10:11:12"});
    // Reads the settings off sample texts like the column's own. If no format is found, value()
    // throws and the test ends here.
    date->selectAFormatWithoutUndo(KRDataColumnDate::suggestedDateFormat(
        Strings(8, "2021-03-04 10:11:12"), false).value());
    ASSERT_TRUE(date->containingView());
    ASSERT_TRUE(date->columnNameField());
    EXPECT_EQ(date->columnNameField()->stringValue(), "d");
    auto display = std::dynamic_pointer_cast<platform::PopUpButton>(date->settingControl("Display Format"));
    ASSERT_TRUE(display);
    EXPECT_EQ(date->stringVersionForRow(0), "2021-03-04 10:11:12");  // as read
    // The item is looked up by its tag, since a tag need not equal the position in the menu, and
    // is then chosen the way a user would.
    display->userSelects(display->indexOfItemWithTag(2));
    EXPECT_EQ(date->menu("Display Format")->whichTagSelected(), 2);
    EXPECT_EQ(date->stringVersionForRow(0), "2021/3/4");
    auto output = std::dynamic_pointer_cast<platform::TextField>(date->settingControl("ICU Output"));
    ASSERT_TRUE(output);
    // The pattern is entered before the display format that uses it is chosen; with "HH:mm" the
    // time 10:11:12 then shows as 10:11.
    output->enter("HH:mm");
    display->userSelects(display->indexOfItemWithTag(40));
    EXPECT_EQ(date->stringVersionForRow(0), "10:11");
    EXPECT_TRUE(date->settingControl("Date Type"));
    // An unknown name gives null, so callers can ask for a control without knowing whether it
    // exists.
    EXPECT_FALSE(date->settingControl("Nothing of that name"));
}

TEST_F(JSONColumnMenus, UniqueEntriesGoToThePasteboardAsTextAndAsATextColumn) {
    auto text = add<KRDataColumnJSONText>("city", {"Oslo", "Bergen", "Oslo"});
    KRJSONColumnMenus menus(table(), *text);
    ASSERT_TRUE(table_test::findItem(*menus.gearMenuFor(true), "Copy unique entries")->sendAction());
    auto board = platform::Pasteboard::generalPasteboard();
    const std::string plain = board->stringForType(platform::Pasteboard::kStringType).value_or("");
    // "Oslo" occurs twice and is copied once. Either order of the two texts is accepted.
    EXPECT_TRUE(plain == "Oslo\nBergen" || plain == "Bergen\nOslo") << plain;
    // The same copy also carries a column for pasting into a table: a list with one entry, whose
    // type is the plain "String" and not the JSON kind it came from.
    auto bytes = board->dataForType(DataDocumentTable::kColumnDataType);
    ASSERT_TRUE(bytes);
    auto copies = platform::PropertyListCodec::fromData(*bytes);
    ASSERT_TRUE(copies && copies->isArray() && copies->size() == 1);
    EXPECT_EQ(copies->asArray()[0].get("Properties")->get("Type")->asString(), "String");
    EXPECT_EQ(copies->asArray()[0].get("Properties")->get("Name")->asString(), "city");
}

}  // namespace
