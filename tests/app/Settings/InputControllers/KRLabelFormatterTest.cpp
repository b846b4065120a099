// Label formats of a label column's values: number tags, patterns, texts
// before and after, date tags in two languages, text columns, separators
// from the graph's style, snapshots and older documents.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;
using app_test::received;

namespace {

// Checks how a label formatter turns a column's cell into label text, for number, date and text
// columns and for no column. The fixture ties a column selector and the formatter to one command,
// so the selected column decides which kind of format applies. Tests select a column, change a
// setting, usually through set(), and read the result, mostly through row(). The text comes from a
// snapshot that the formatter hands out, and row() asks for the current one at every call.
// Separators and language belong to the graph's style, which the tests change beside the
// formatter's own settings.
struct Labels : GraphFixture {
    Labels() {
        points = command("Points", "Points");
        setList({points});
        selector = std::make_shared<KRColumnSelectorController>();
        selector->setAllowDates(true);
        selector->setAllowStrings(true);
        points->connectWithName(selector, "Label Column");
        formatter = KRLabelFormatter::initForCommandLineWithColumn(selector.get());
        points->connectWithName(formatter, "Label Formatter");
        numbers = doc.columns.add("Mass", 12);
        // The nullopt row is a cell without a value. "typed" and "pi" differ from every formatted
        // number, so a test can tell the cell's own text from a formatted value.
        numbers->values = {1234.5678, std::nullopt, 3.14159, 2.25, 1000.5};
        numbers->texts = {"1234.5678 typed", "", "pi", "2.25", "1000.5"};
        days = doc.columns.add("Day", 13, TestColumn::Kind::Date);
        // Dates count seconds from the start of 1970: 1175432709.25 is 13604 days, which lead to 1
        // April 2007, plus 47109.25 seconds, which make 13:05:09.25. NaN is a value that is
        // present but names no day, unlike the nullopt row.
        days->values = {0.0, std::nullopt, std::nan(""), 1175432709.25};
        days->texts = {"1 Jan 70", "", "not a day", "1 Apr 07"};
        names = doc.columns.add("Name", 11, TestColumn::Kind::Text);
        names->texts = {"snake_case_name"};
    }
    // The dictionary holds a single key, and settings it does not name stay as they were: the
    // texts around a number survive a later change of tag.
    void set(const char* name, platform::PropertyList value) {
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set(name, std::move(value));
        formatter->setFromPropertyList(list);
    }
    // Dereferences the selected column, so one must be selected first.
    std::string row(int64_t r) { return formatter->formatter()->stringForColumnRow(*selector->selectedColumn(), r); }

    std::shared_ptr<TestCommand> points;
    std::shared_ptr<KRColumnSelectorController> selector;
    std::shared_ptr<KRLabelFormatter> formatter;
    std::shared_ptr<TestColumn> numbers, days, names;
};

}  // namespace

TEST_F(Labels, NumberTagsWithEitherDecimalSeparator) {
    selector->setSelectedColumn(numbers.get());
    // Row 0 holds 1234.5678. Tag 102 keeps two digits of 1.2345678 and writes the power of ten;
    // tag 402 divides by 1000 and keeps three digits. A comma style swaps the grouping mark too,
    // so 1,234.57 becomes 1.234,57. Tag 1 returns the typed text, whose point therefore stays.
    struct Case {
        int tag;
        const char* point;
        const char* comma;
    } cases[] = {
        {1, "1234.5678 typed", "1234.5678 typed"},
        {12, "1235", "1235"},  // whole digits are kept
        {14, "1235", "1235"},
        {52, "1234.57", "1234,57"},
        {56, "1234.567800", "1234,567800"},
        {102, "1.2\u00D710^{3}", "1,2\u00D710^{3}"},
        {201, "1,235", "1.235"},
        {202, "1,234.57", "1.234,57"},
        {204, "1,234.57", "1.234,57"},  // an older code of 202
        {402, "1.23k", "1,23k"},
        {1000, "1234.6", "1234,6"},
        {7, "", ""},  // an unknown tag: no formatter, no text
    };
    for (bool comma : {false, true}) {
        // The separator is chosen before set(), so every text read in the inner loop is made under
        // it.
        style->setDecimalTag(comma ? 2 : 1);
        for (const auto& c : cases) {
            set("Number", platform::PropertyList::integer(c.tag));
            EXPECT_EQ(row(0), comma ? c.comma : c.point) << "tag " << c.tag << (comma ? " comma" : " point");
            EXPECT_EQ(row(1), "") << "a row without a value";
        }
    }
    // The unknown tag stays selected although it gives no text, whereas 204 is replaced by 202
    // while it is read.
    EXPECT_EQ(formatter->numberFormatter()->whichTagSelected(), 7);
    set("Number", platform::PropertyList::integer(204));
    EXPECT_EQ(formatter->numberFormatter()->whichTagSelected(), 202);
}

TEST_F(Labels, TextsAroundNumbersButNotAroundPatterns) {
    selector->setSelectedColumn(numbers.get());
    style->setDecimalTag(2);
    formatter->prepend()->setStringValueNoNotification("\u2248");
    formatter->append()->setStringValueNoNotification(" m");
    set("Number", platform::PropertyList::integer(52));
    EXPECT_EQ(row(2), "\u22483,14 m");
    // A bare number has no cell behind it. Its minus is U+2212, not a hyphen, and comes after the
    // text before the number.
    EXPECT_EQ(formatter->formatter()->stringForNumber(-0.5), "\u2248\u22120,50 m");
    set("Number", platform::PropertyList::integer(1000));
    // 2.25 is exact in binary, so one decimal is a true tie, and it goes to the even digit: 2,2
    // and not 2,3.
    EXPECT_EQ(row(3), "2,2");  // "0.#": at most one decimal; no texts around a pattern
    formatter->formatString()->setStringValue("#,##0.00");
    EXPECT_EQ(row(0), "1.234,57");
    set("Number", platform::PropertyList::integer(1));
    // Without a cell there is no typed text to return, so tag 1 falls back to a default that keeps
    // its point even under the comma style.
    EXPECT_EQ(formatter->formatter()->stringForNumber(2.5), "\u22482.5 m");  // the default number text
    set("Number", platform::PropertyList::integer(7));
    // Tag 7 gives an empty text for a cell, but a bare number still gets the default text and both
    // texts around it.
    EXPECT_EQ(formatter->formatter()->stringForNumber(0.125), "\u22480.125 m");
}

TEST_F(Labels, GroupedDigitsFollowTheStyleAndTheMenuTitles) {
    selector->setSelectedColumn(numbers.get());
    auto popUp = std::make_shared<platform::PopUpButton>();
    for (auto [title, tag] : std::initializer_list<std::pair<const char*, int>>{
             {"Text", 1}, {"#,###", 201}, {"#,###.##", 202}, {"#.#", 51}, {"#.##", 52}})
        popUp->addItemWithTitle(title, tag);
    auto holder = std::make_shared<KRMenuInputController>();
    holder->setPopUpMenu(popUp);
    // Hands the pop-up from the holder to the formatter's own tag controller; the test keeps its
    // pointer and can watch the titles change.
    formatter->numberFormatter()->moveUIFrom(holder.get());
    set("Number", platform::PropertyList::integer(202));
    EXPECT_EQ(row(4), "1,000.50");
    auto before = formatter->formatter();

    // Counted before the style changes, so the single step expected below covers both the new
    // separator and the notice.
    int changes = points->changes;
    style->setDecimalTag(2);
    KRVisitedSet visited;
    doc.send(KRDocumentNotice::CommaSeparatorMightHaveChanged,
             [&](KRDocumentListener& l) { l.commaSeparatorMightHaveChanged(visited); });
    EXPECT_EQ(points->changes, changes + 1);
    EXPECT_EQ(row(4), "1.000,50");
    // Menu titles are samples of the formats, so they must follow the separator as the labels do:
    // "#,###.##" turns into "#.###,##".
    EXPECT_EQ(popUp->itemAtIndex(popUp->indexOfItemWithTag(202))->title(), "#.###,##");
    EXPECT_EQ(popUp->itemAtIndex(popUp->indexOfItemWithTag(52))->title(), "#,##");
    // A snapshot keeps the formats it was made with.
    EXPECT_EQ(before->stringForColumnRow(*numbers, 4), "1,000.50");
    // Nothing changed: nothing is passed on.
    KRVisitedSet again;
    // A fresh visited set keeps this pass independent of the first one; the separator is the same
    // as before, so the count must stand still.
    formatter->commaSeparatorMightHaveChanged(again);
    EXPECT_EQ(points->changes, changes + 1);
}

TEST_F(Labels, DateTagsInTwoLanguages) {
    selector->setSelectedColumn(days.get());
    // "April" is spelled alike in both languages, so this table shows that the language leaves the
    // layouts alone; the January label further down tells the languages apart. The quarter second
    // of the value does not appear in any text.
    struct Case {
        int tag;
        const char* english;
        const char* german;
    } cases[] = {
        {2, "2007/4/1", "2007/4/1"},       {3, "2007/4", "2007/4"},
        {4, "4/1", "4/1"},                 {5, "1/4", "1/4"},
        {6, "2007/4/1 13:05", "2007/4/1 13:05"}, {7, "2007/4/1 13:05:09", "2007/4/1 13:05:09"},
        {8, "4/1 13:05:09", "4/1 13:05:09"}, {9, "1/4 13:05:09", "1/4 13:05:09"},
        {10, "1 April '07", "1 April '07"}, {11, "April 1 '07", "April 1 '07"},
        {12, "1 April", "1 April"},        {13, "April 1", "April 1"},
        {14, "13:05", "13:05"},            {15, "1:05 PM", "1:05 PM"},
        {16, "13:05:09", "13:05:09"},
        {1, "1 Apr 07", "1 Apr 07"},       {17, "1 Apr 07", "1 Apr 07"},  // the column's own text
    };
    for (int language : {1, 2}) {
        style->setLanguage(language);
        for (const auto& c : cases) {
            set("Date", platform::PropertyList::integer(c.tag));
            EXPECT_EQ(row(3), language == 1 ? c.english : c.german) << "tag " << c.tag << " language " << language;
        }
    }
    // A change of the style's language reaches the date labels at once.
    style->setLanguage(1);
    set("Date", platform::PropertyList::integer(10));
    EXPECT_EQ(row(0), "1 January '70");
    style->setLanguage(2);
    int changes = points->changes;
    KRVisitedSet visited;
    // A new language travels through the same call as a new separator, whatever its name says, and
    // counts as one change.
    formatter->commaSeparatorMightHaveChanged(visited);
    EXPECT_EQ(row(0), "1 Januar '70");
    EXPECT_EQ(points->changes, changes + 1);

    set("Date", platform::PropertyList::integer(40));
    // Tag 40 takes its layout from this pattern. The style is still set to language 2, hence the
    // German weekday.
    formatter->icuOutputFormat()->setStringValue("EEEE, d. MMMM yyyy");
    EXPECT_EQ(row(3), "Sonntag, 1. April 2007");

    set("Date", platform::PropertyList::integer(2));
    EXPECT_EQ(row(0), "1970/1/1");
    EXPECT_EQ(row(1), "");
    // Three cases differ: a missing value gives an empty text, NaN in a cell falls back to the
    // cell's text, and a bare NaN, having no cell, gives a fixed message.
    EXPECT_EQ(row(2), "not a day");
    EXPECT_EQ(formatter->formatter()->stringForNumber(std::nan("")), "Not a date");
    EXPECT_EQ(formatter->formatter()->stringForNumber(86400), "1970/1/2");
}

TEST_F(Labels, TextColumnsAndNoColumn) {
    selector->setSelectedColumn(names.get());
    auto snapshot = formatter->formatter();
    EXPECT_EQ(snapshot->currentType(), KRLabelFormatterInstance::kTextColumn);
    EXPECT_EQ(row(0), "snake_case_name");
    // A new label draws the cells as typed; "Text Format" 1 has them typeset.
    EXPECT_FALSE(snapshot->useFormat());
    // A text column has no number format, so a bare number gives an empty text.
    EXPECT_EQ(snapshot->stringForNumber(3), "");
    set("Text Format", platform::PropertyList::integer(1));
    auto formatted = formatter->formatter();
    EXPECT_TRUE(formatted->useFormat());
    // The flag only tells whether the text is to be typeset; the string itself comes back
    // unchanged, underscores included.
    EXPECT_EQ(row(0), "snake_case_name");

    selector->setSelectedColumn(nullptr);
    auto none = formatter->formatter();
    EXPECT_EQ(none->currentType(), KRLabelFormatterInstance::kNoColumn);
    // Asks the snapshot directly, because row() would dereference the null selection. The cell's
    // text is still returned.
    EXPECT_EQ(none->stringForColumnRow(*numbers, 0), "1234.5678 typed");
    EXPECT_EQ(none->stringForNumber(1), "");
}

TEST_F(Labels, SettingsAndOlderDocuments) {
    // Nothing has been set yet, so these are the values a new label starts with.
    platform::PropertyList saved = formatter->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.get("Number")->asInteger(), 1);
    EXPECT_EQ(saved.get("Number Format")->asString(), "0.#");
    EXPECT_EQ(saved.get("ICU Output")->asString(), "H:mm:ss");
    EXPECT_EQ(saved.get("Text Format")->asInteger(), 2);
    EXPECT_FALSE(saved.contains("Localization"));

    platform::PropertyList older = platform::PropertyList::dictionary();
    older.set("Number", platform::PropertyList::integer(203));
    // An older document's language goes to the graph's style instead of staying with the label,
    // which fits its absence from the saved form above.
    older.set("Localization", platform::PropertyList::integer(2));
    formatter->setFromPropertyList(older);
    EXPECT_EQ(formatter->numberFormatter()->whichTagSelected(), 201);
    EXPECT_EQ(style->language(), 2);

    formatter->setFromPropertyList(platform::PropertyList::string("Number"));  // not a dictionary: ignored
    EXPECT_EQ(formatter->numberFormatter()->whichTagSelected(), 201);

    auto plain = KRLabelFormatter::initWithFormatterTag(14);
    // A formatter made from a tag alone has neither of these controls, so callers must expect
    // null.
    EXPECT_EQ(plain->textFormattingOption(), nullptr);
    EXPECT_EQ(plain->displayFormatSelector(), nullptr);
}

TEST_F(Labels, AWeekYearInTheDatePatternIsWarnedAbout) {
    auto field = std::make_shared<platform::TextField>();
    formatter->icuOutputFormat()->setField(field);
    // In date patterns Y is the year of the week, which can differ from the calendar year around
    // New Year: 31 December 2007 falls in a week of 2008. The warning does not reject the entry.
    field->enter("YYYY-MM-dd");
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRLabelFormatter::kYWarning);
    EXPECT_EQ(formatter->icuOutputFormat()->stringValue(), "YYYY-MM-dd");
    // The alert is shared state, so it must be removed before the next entry can show that "yyyy"
    // raises none.
    KRFloatingAlert::removeAlert();
    field->enter("yyyy");
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

TEST_F(Labels, AskingTheFormatterItselfIsReportedButAnswered) {
    selector->setSelectedColumn(numbers.get());
    // The call is answered with the cell's text and leaves a message, which the next line looks
    // for.
    EXPECT_EQ(formatter->stringForColumnRow(*numbers, 2), "pi");
    EXPECT_TRUE(received("Should not be called (label formatter)"));
}

TEST_F(Labels, TheOptionsViewShowsTheKindOfColumn) {
    auto tabs = std::make_shared<platform::TabView>();
    // The order matters: the indices expected below are positions in this list.
    for (const char* id : {"Empty", "Number", "String", "Date"}) tabs->addTab(std::string(id));
    formatter->setViewOptions(tabs);
    formatter->updateView();
    EXPECT_EQ(tabs->indexOfSelectedTab(), 0);
    selector->setSelectedColumn(days.get());
    // No updateView() comes between, so selecting a column must switch the tab by itself.
    EXPECT_EQ(tabs->indexOfSelectedTab(), 3);
    selector->setSelectedColumn(names.get());
    EXPECT_EQ(tabs->indexOfSelectedTab(), 2);
    int switches = tabs->selectionChangeCount();
    formatter->updateView();
    // Updating a view that already shows the right tab must not select it again.
    EXPECT_EQ(tabs->selectionChangeCount(), switches);
}
