// The data-store text column: its texts read as numbers, text or dates, the
// date formats it finds for them, and what its copies and conversions make.
#include <cmath>

#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

namespace {

using namespace column_test;
using Strings = AmbrelColumn::Strings;
using PL = platform::PropertyList;

constexpr double kMarch14of2008 = 1205452800;
constexpr double kJanuary1of2000 = 946684800;

struct DataObjectText : Fixture {
    std::shared_ptr<KRDataColumnDataObjectString> column(const Strings& texts, const PL& settings = PL::dictionary()) {
        auto c = doc.add(KRDataColumnDataObjectString::createFromListForDocument(texts, &doc));
        c->setFromPropertyList(settings);
        return c;
    }
    static PL settings(std::initializer_list<std::pair<const char*, PL>> entries) {
        PL p = PL::dictionary();
        for (const auto& [k, v] : entries) p.set(k, v);
        return p;
    }
};

TEST_F(DataObjectText, TextsReadAsNumbersByNumberThenFormula) {
    const std::string longFormula = "1" + std::string(300, ' ') + "+1";
    struct Case {
        std::string text;
        double value;  // NaN: no number
        bool valid;
    } cases[] = {
        {"12.5", 12.5, true},       {"12.5   ", 12.5, true}, {"2*3", 6, true},
        {"", NAN, true},             {"12.5 apples", NAN, false}, {longFormula, 2, true},
        {"-inf", -INFINITY, true},   {"1,5", NAN, false},
    };
    Strings texts;
    for (const Case& c : cases) texts.push_back(c.text);
    auto c = column(texts);
    ASSERT_TRUE(c->isNumberColumn());
    const auto values = valuesOf(*c);
    const auto mask = maskOf(*c);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("text \"" + cases[i].text.substr(0, 20) + "\"");
        if (std::isnan(cases[i].value)) {
            EXPECT_TRUE(std::isnan(values[i]));
            EXPECT_EQ(mask[i], 0);
            EXPECT_FALSE(c->valueAtRow(int64_t(i)).has_value());
        } else {
            EXPECT_EQ(values[i], cases[i].value);
            EXPECT_EQ(mask[i], 1);
        }
        EXPECT_EQ(c->validEntryAtIndex(int64_t(i)), cases[i].valid);
        // The cell shows the text itself.
        EXPECT_EQ(c->stringVersionForRow(int64_t(i)), cases[i].text);
    }
    EXPECT_EQ(c->stringVersionForRow(-1), "out of bounds");
    EXPECT_FALSE(c->stringVersionForRow(int64_t(std::size(cases))).has_value());
}

TEST_F(DataObjectText, ColumnTypeDecidesWhatTheTextsStandFor) {
    auto c = column({"3/14", "x"}, settings({{"Column Type", PL::integer(2)}}));
    EXPECT_TRUE(c->isStringColumn());
    EXPECT_FALSE(c->isNumberColumn());
    EXPECT_FALSE(c->valueAtRow(0).has_value());
    EXPECT_TRUE(c->validEntryAtIndex(1));
    EXPECT_EQ(c->numberVersion()->length(), 0);

    // Switching to dates reads the texts again, and tells the document.
    const int changes = doc.dataChanges;
    c->setFromPropertyList(settings({{"Column Type", PL::integer(3)}, {"Date Type", PL::integer(3)},
                                     {"Fixed Year", PL::string("2008")}}));
    c->columnTypeInput()->setTagRecordUndo(3, false);
    EXPECT_TRUE(c->isDateColumn());
    EXPECT_EQ(c->valueAtRow(0), kMarch14of2008);
    EXPECT_FALSE(c->validEntryAtIndex(1));
    c->columnTypeInput()->setTagRecordUndo(1, false);
    EXPECT_GT(doc.dataChanges, changes);
    EXPECT_DOUBLE_EQ(c->valueAtRow(0).value_or(0), 3.0 / 14);  // a formula as a number
}

// Each way of reading dates, on a text it reads, one it does not and an
// empty one: the value (seconds since 1970, GMT), the mask, the red cell,
// and the line of the settings that says how many texts do not read.
TEST_F(DataObjectText, DatesReadWithEachKindOfSetting) {
    struct Case {
        const char* what;
        PL settings;
        std::string text;
        double seconds;
        std::string unreadable;
    } cases[] = {
        {"full date, month first", settings({{"Date Type", PL::integer(1)}, {"Full Format Date", PL::integer(1)}}),
         "3/14/08", kMarch14of2008, "14/3/08"},
        {"fixed year", settings({{"Date Type", PL::integer(3)}, {"Fixed Year", PL::string("2008")},
                                 {"Fixed Year Date", PL::integer(1)}, {"Fixed Year Time", PL::integer(1)}}),
         "3/14", kMarch14of2008, "14/3"},
        {"fixed year, day first", settings({{"Date Type", PL::integer(3)}, {"Fixed Year", PL::string("2008")},
                                            {"Fixed Year Date", PL::integer(10)}}),
         "14/3", kMarch14of2008, "3/14"},
        {"pattern and fixed year", settings({{"Date Type", PL::integer(4)}, {"Fixed Year ICU String", PL::string("dd.MM")},
                                             {"Fixed Year for ICU", PL::string("2008")}}),
         "14.03", kMarch14of2008, "March 14"},
        {"fixed day", settings({{"Date Type", PL::integer(5)}, {"No Date Time", PL::integer(3)},
                                {"No Date Day", settings({{"Seconds", PL::real(kJanuary1of2000)}})}}),
         "13:45", kJanuary1of2000 + 13 * 3600 + 45 * 60, "noon"},
        {"days since", settings({{"Date Type", PL::integer(6)}, {"Time Since Unit", PL::integer(86400)}}), "1", 86400,
         "one"},
        {"hours since a day", settings({{"Date Type", PL::integer(6)}, {"Time Since Unit", PL::integer(3600)},
                                        {"Time Since Day", settings({{"Seconds", PL::real(kJanuary1of2000)}})}}),
         "1.5", kJanuary1of2000 + 5400, "1.5 h"},
        {"pattern", settings({{"Date Type", PL::integer(2)}, {"Full Format ICU", PL::string("yyyy-MM-dd")}}),
         "2008-03-14", kMarch14of2008, "2008/03/14"},
        {"pattern in German", settings({{"Date Type", PL::integer(2)}, {"Full Format ICU", PL::string("d MMMM yyyy")},
                                        {"Localization", PL::integer(2)}}),
         "14 M\u00e4rz 2008", kMarch14of2008, "14 March 2008"},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.settings.set("Column Type", PL::integer(3));
        // (An empty text at the end would be dropped as no row.)
        auto c = column({k.text, "", k.unreadable}, k.settings);
        EXPECT_EQ(c->timeInSecondsFromString(k.text), k.seconds);
        EXPECT_TRUE(std::isnan(c->timeInSecondsFromString(k.unreadable)));
        EXPECT_EQ(valuesOf(*c)[0], k.seconds);
        EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 0}));
        EXPECT_FALSE(c->redColorForRowIndex(0));
        EXPECT_FALSE(c->redColorForRowIndex(1));  // an empty text is no fault
        EXPECT_TRUE(c->redColorForRowIndex(2));
        EXPECT_EQ(c->unreadSummary(), "1 of 3 texts does not read as dates");
    }
}

TEST_F(DataObjectText, FoundFormatsAreCountedAndTheChosenOneReadsTheTexts) {
    auto none = column({});
    EXPECT_TRUE(none->searchDateFormats().noEntries);

    // Not read as dates: no candidates are gathered.
    auto c = column({"3/14/08", "12/1/09", "1/1/70", "7/4/10"});
    EXPECT_TRUE(c->searchDateFormats().titles.empty());

    c->columnTypeInput()->setTagRecordUndo(3, false);
    c->setFromPropertyList(settings({{"Date Type", PL::integer(2)}, {"Full Format ICU", PL::string("QQQ")}}));
    const auto found = c->searchDateFormats();
    ASSERT_EQ(found.titles.size(), c->menuEntries().size());
    ASSERT_FALSE(found.titles.empty());
    // The first candidate is the month-first full format; the text that reads
    // as exactly 1970-01-01 00:00 counts as not read.
    EXPECT_EQ(c->menuEntries()[0].type, "Full");
    EXPECT_EQ(found.titles[0], "M/d/yy   : 3/4");
    for (const auto& e : c->menuEntries()) EXPECT_GT(e.info.worked, 0);

    doc.documentUndoManager()->removeAllActions();
    ASSERT_TRUE(c->selectFormatThatWasFound(0));
    EXPECT_EQ(c->menu("Date Type")->whichTagSelected(), 1);
    EXPECT_EQ(c->valueAtRow(0), kMarch14of2008);
    EXPECT_FALSE(c->selectFormatThatWasFound(int64_t(found.titles.size())));
    // One undo step takes the old settings back.
    doc.documentUndoManager()->undo();
    EXPECT_EQ(c->menu("Date Type")->whichTagSelected(), 2);
    EXPECT_FALSE(c->valueAtRow(0).has_value());
}

TEST_F(DataObjectText, LongColumnsAreCountedOnTheirFirstThousandTexts) {
    for (int64_t rows : {1100, 1101}) {
        SCOPED_TRACE(rows);
        Strings texts(size_t(rows), "3/14/08");
        auto c = column(texts, settings({{"Column Type", PL::integer(3)}}));
        const auto found = c->searchDateFormats();
        ASSERT_FALSE(found.titles.empty());
        EXPECT_EQ(found.titles[0], rows == 1100 ? "M/d/yy   : 1100/1100" : "M/d/yy   : 1000/(first 1000 of 1101)");
    }
}

TEST_F(DataObjectText, FixedYearCandidatesCarryTheirDayTag) {
    auto c = column({"14/3", "1/12"}, settings({{"Column Type", PL::integer(3)}, {"Fixed Year", PL::string("2008")}}));
    c->searchDateFormats();
    const auto& entries = c->menuEntries();
    auto at = std::find_if(entries.begin(), entries.end(),
                           [](const auto& e) { return e.type == "Fixed Year" && e.date == 10 && e.time == 1; });
    ASSERT_NE(at, entries.end());
    EXPECT_EQ(at->description, "d/M 2008");
    ASSERT_TRUE(c->selectFormatThatWasFound(at - entries.begin()));
    EXPECT_EQ(c->menu("Date Type")->whichTagSelected(), 3);
    EXPECT_EQ(c->menu("Fixed Year Date")->whichTagSelected(), 10);
    EXPECT_EQ(c->valueAtRow(0), kMarch14of2008);
}

TEST_F(DataObjectText, CopiesAndConversionsMakeTheKindTheTextsAreReadAs) {
    auto c = column({"3/14/08", "x"}, settings({{"Name", PL::string("when")}, {"Column Type", PL::integer(3)},
                                                 {"Full Format Date", PL::integer(1)}}));
    const PL copy = c->versionForCopyForRows({1, 5});
    EXPECT_EQ(copy.get("Properties")->get("Type")->asString(), "Date");
    EXPECT_EQ(copy.get("Properties")->get("Full Format Date")->asInteger(), 1);
    EXPECT_EQ(KRStringsFromCopyValue(*copy.get("Strings")), (Strings{"x"}));
    c->columnTypeInput()->setTagRecordUndo(1, false);
    EXPECT_EQ(c->versionForCopyForRows({0}).get("Properties")->get("Type")->asString(), "Ascii");
    EXPECT_EQ(c->versionForCopyForRows({0}).get("Properties")->get("Date Type"), nullptr);

    c->columnTypeInput()->setTagRecordUndo(3, false);
    auto date = c->convertToDateColumn();
    EXPECT_EQ(date->type(), "Date");
    EXPECT_EQ(date->valueAtRow(0), kMarch14of2008);
    EXPECT_EQ(c->convertToStringColumn()->stringList(), (Strings{"3/14/08", "x"}));
    EXPECT_EQ(c->convertToSpecifiedColumn()->type(), "Ascii");

    // Rows of a store column are never deleted.
    c->removeRowNumbers({0});
    EXPECT_EQ(c->howManyEntries(), 2);
    EXPECT_TRUE(app_test::received("Can not delete rows from a data object column"));
}

}  // namespace

namespace {

// The settings view as its pop-ups and fields change it: the name and
// "Column Type" menus always, a red line while texts do not read, and while
// the texts are dates the lines that the chosen "Date Type" reads (never the
// date column's time zone: these dates are read in GMT); the icon follows the reading.
TEST_F(DataObjectText, TheSettingsShowTheLinesOfTheReadingChosen) {
    using Keys = std::vector<std::string>;
    auto c = column({"2008-03-14", "x", "14/3"});
    ASSERT_TRUE(c->containingView());
    ASSERT_TRUE(c->settingsView());
    c->openToggle();
    auto choose = [&](const char* key, int32_t tag) {
        auto* p = dynamic_cast<platform::PopUpButton*>(c->settingControl(key).get());
        ASSERT_TRUE(p) << key;
        ASSERT_GE(p->indexOfItemWithTag(tag), 0) << key << " offers " << tag;
        p->userSelects(p->indexOfItemWithTag(tag));
    };
    auto shown = [&] {
        Keys keys;
        for (const char* key : {"State", "Column Name", "Column Type", "Unread", "Date Type", "Full Format Date",
                                "Full Format Time", "Full Format ICU", "Full Format ICU Time Zone", "Fixed Year Date",
                                "Fixed Year Time", "Fixed Year", "Fixed Year ICU String", "Fixed Year for ICU",
                                "No Date Time", "No Date Day", "Time Since Unit", "Time Since Day", "Localization",
                                "Display Format", "ICU Output"})
            if (c->settingShown(key)) keys.emplace_back(key);
        return keys;
    };
    // Made with texts of its own, the column says it is not connected above its lines.
    // As numbers the date is a formula (2008-3-14) and 14/3 a quotient; x reads as none.
    EXPECT_EQ(shown(), (Keys{"State", "Column Name", "Column Type", "Unread"}));
    EXPECT_EQ(c->unreadLine()->stringValue(), "1 of 3 texts does not read as numbers");
    EXPECT_EQ(c->unreadLine()->textColor(), platform::TextColor::systemRed());
    const auto numberIcon = c->imageForColumn();
    choose("Column Type", KRDataColumnDataObjectString::Text);
    EXPECT_EQ(shown(), (Keys{"State", "Column Name", "Column Type"}));
    EXPECT_FALSE(c->showsDateDetails());
    const double textHigh = c->settingsView()->height();
    const auto textIcon = c->imageForColumn();
    EXPECT_NE(textIcon, numberIcon);

    choose("Column Type", KRDataColumnDataObjectString::Date);
    EXPECT_TRUE(c->showsDateDetails());
    EXPECT_NE(c->imageForColumn(), textIcon);
    EXPECT_EQ(c->unreadLine()->stringValue(), "3 of 3 texts do not read as dates");  // month first, two-digit year
    const Keys main{"State", "Column Name", "Column Type", "Unread"};
    struct Step {
        const char* key;
        int32_t tag;
        Keys dateLines;
        const char* unread;  // "": every text reads
    } steps[] = {
        {"Date Type", 2, {"Date Type", "Full Format ICU", "Localization", "Display Format"},
         "3 of 3 texts do not read as dates"},
        {"Date Type", 3, {"Date Type", "Fixed Year Date", "Fixed Year Time", "Fixed Year", "Localization", "Display Format"},
         "3 of 3 texts do not read as dates"},
        {"Fixed Year Date", 10, {"Date Type", "Fixed Year Date", "Fixed Year Time", "Fixed Year", "Localization", "Display Format"},
         "2 of 3 texts do not read as dates"},
        {"Date Type", 4, {"Date Type", "Fixed Year ICU String", "Fixed Year for ICU", "Localization", "Display Format"},
         "3 of 3 texts do not read as dates"},
        {"Date Type", 5, {"Date Type", "No Date Time", "No Date Day", "Localization", "Display Format"},
         "3 of 3 texts do not read as dates"},
        // Units since a day read numbers, so the formula and the quotient read.
        {"Date Type", 6, {"Date Type", "Time Since Unit", "Time Since Day", "Display Format"},
         "1 of 3 texts does not read as dates"},
        {"Display Format", 40, {"Date Type", "Time Since Unit", "Time Since Day", "Localization", "Display Format", "ICU Output"},
         "1 of 3 texts does not read as dates"},
        {"Date Type", 1, {"Date Type", "Full Format Date", "Full Format Time", "Localization", "Display Format", "ICU Output"},
         "3 of 3 texts do not read as dates"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.key) + " " + std::to_string(step.tag));
        choose(step.key, step.tag);
        Keys lines = main;
        lines.insert(lines.end(), step.dateLines.begin(), step.dateLines.end());
        EXPECT_EQ(shown(), lines);
        EXPECT_EQ(c->unreadLine()->stringValue(), step.unread);
        EXPECT_EQ(c->settingsView()->height(), textHigh + 24 * double(lines.size() - 3));
        EXPECT_EQ(c->toggleView()->height(), c->settingsView()->height());
    }
    // A pattern typed into its field reads the date; the other two still do not read.
    choose("Date Type", 2);
    dynamic_cast<platform::TextField&>(*c->settingControl("Full Format ICU")).enter("yyyy-MM-dd");
    EXPECT_EQ(c->valueAtRow(0), kMarch14of2008);
    EXPECT_EQ(c->unreadLine()->stringValue(), "2 of 3 texts do not read as dates");

    // Reopened as dates with a fixed year, the view shows those lines at once.
    auto reopened = column({"14/3"}, settings({{"Column Type", PL::integer(KRDataColumnDataObjectString::Date)},
                                               {"Date Type", PL::integer(3)}, {"Fixed Year Date", PL::integer(10)}}));
    reopened->containingView();
    EXPECT_TRUE(reopened->settingShown("Fixed Year"));
    EXPECT_FALSE(reopened->settingShown("Full Format Date"));
    EXPECT_FALSE(reopened->settingShown("Unread"));  // every text reads
    // The settings view's controls go with it.
    c->disconnectUI();
    EXPECT_FALSE(c->columnTypeInput()->popUpMenu());
}

TEST_F(DataObjectText, CellsOfUnreadableTextsAreRedAndDatesAlignRightWithADisplayPattern) {
    auto c = column({"2008-03-14", "not a date", ""},
                    settings({{"Column Type", PL::integer(KRDataColumnDataObjectString::Date)},
                              {"Date Type", PL::integer(2)},
                              {"Full Format ICU", PL::string("yyyy-MM-dd")}}));
    EXPECT_EQ(c->colorForRowIndex(0), AmbrelColumn::mainTextColorForTable());
    EXPECT_EQ(c->colorForRowIndex(1), KRDataColumnDataObjectString::errorTextColorForTable());
    EXPECT_EQ(c->colorForRowIndex(2), AmbrelColumn::mainTextColorForTable());  // empty: valid
    EXPECT_FALSE(c->modifyCellForIndex(0).alignRight);                       // no display pattern
    c->menu("Display Format")->setTagRecordUndo(2, false);
    EXPECT_TRUE(c->modifyCellForIndex(0).alignRight);
    EXPECT_FALSE(c->modifyCellForIndex(1).alignRight);
    EXPECT_EQ(c->modifyCellForIndex(1).textColor, KRDataColumnDataObjectString::errorTextColorForTable());
    // Every cell is in the table's font, which the table gives.
    const auto font = platform::GraphicsFont::userFont(11);
    EXPECT_EQ(c->modifyCellForIndex(1, font).font, font);
    EXPECT_EQ(c->cellFont(0, font), font);
    // The cells show the texts themselves whatever the display pattern.
    EXPECT_EQ(c->stringVersionForRow(0), "2008-03-14");
    c->columnTypeInput()->setTagRecordUndo(KRDataColumnDataObjectString::Text, false);
    EXPECT_FALSE(c->modifyCellForIndex(0).alignRight);
    EXPECT_EQ(c->colorForRowIndex(1), AmbrelColumn::mainTextColorForTable());
}

}  // namespace
