// JSON path runs: paths to extracters, nested-array row expansion, the value
// parsers, the type guess and the entries' name errors.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Utilities/VQUTF8StringList.h"

using platform::PropertyList;

namespace {
// "{}", "[name]", "x" and "[]" written as a path: a leading "{" or "[" gives
// a dictionary or array step, anything else a value step; the text between
// the brackets (or the whole word) is the name.
PropertyList path(std::initializer_list<std::string> words) {
    // The words must not be empty, because front() is read from each one. Their order is the order
    // of the steps from the root of the document inward.
    PropertyList steps = PropertyList::array();
    for (const std::string& w : words) {
        PropertyList step = PropertyList::dictionary();
        std::string name = w;
        if (w.front() == '{' || w.front() == '[') {
            step.set("Type", PropertyList::string(w.front() == '{' ? "Dictionary" : "Array"));
            // Cuts off the first and last character: "[list]" has six characters, so substr(1, 4)
            // gives "list", while "{}" gives substr(1, 0), an empty name.
            name = w.substr(1, w.size() - 2);
        } else {
            // "-" stands for a value step without a name, as needed for the plain numbers in "[1,
            // 2, 3]", which have no key to look up.
            step.set("Type", PropertyList::string("Value"));
            if (w == "-") name.clear();
        }
        // A nameless step carries no "Name" key at all rather than one holding an empty text.
        if (!name.empty()) step.set("Name", PropertyList::string(name));
        steps.push(step);
    }
    return steps;
}

// A text that does not parse marks the test as failed but does not stop it; the caller goes on
// with a default PropertyList.
PropertyList json(const char* text) {
    auto parsed = platform::PropertyListJSON::fromJSON(std::string_view(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(PropertyList());
}

// What one run gives. The columns stand in the order of the paths and stay empty when there is no
// tree, so a test that indexes them relies on a tree having been built.
struct Gathered {
    int64_t rows = -1;  // -1: no tree
    std::vector<std::vector<std::string>> columns;
};

// Runs text entries for the paths over the document and gives each column's texts.
Gathered runTexts(const PropertyList& document, const std::vector<PropertyList>& paths, int64_t cap = 1000) {
    // The entries are held here for the whole run, since the tree is built from the bare pointers
    // in raw and the parsers are read back from the entries afterwards.
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> entries;
    std::vector<KRDataColumnGroupFromJSON_Entry*> raw;
    for (const PropertyList& p : paths) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(p);
        // The text parser is set by hand, without a type guess, so every value is gathered as
        // text. The static_cast in the reading loop below depends on this exact class.
        e->setStoredParser(std::make_unique<KRDataColumnGroupFromJSON_ParserString>());
        raw.push_back(e.get());
        entries.push_back(e);
    }
    Gathered run;
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(raw);
    // Leaves rows at -1, which tells "no tree could be built" apart from a tree that ran and found
    // 0 rows.
    if (!tree) return run;
    run.rows = tree->runParserCap(&document, cap);
    for (auto& e : entries) {
        auto* p = static_cast<KRDataColumnGroupFromJSON_ParserString*>(e->storedParser());
        // Every parser must have taken in as many rows as the tree counted, including rows where
        // its path found nothing; otherwise the columns would slip against each other.
        EXPECT_EQ(p->howManyRows(), run.rows) << e->description();
        run.columns.push_back(p->stringList()->listOfStrings());
    }
    return run;
}
}  // namespace

// Each innermost array element makes one row, and values found further out are repeated for it.
// With run A holding points 1 and 2 and run B holding point 3, the ids read A, A, B beside 1, 2,
// 3.
TEST(KRJSONPathExtractionTest, NestedArraysBecomeRowsWithOuterValuesRepeated) {
    using Cols = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        const char* document;
        std::vector<PropertyList> paths;
        int64_t rows;
        // One list per path. A path that matches nothing still has its list, so "nothing matches"
        // expects {{}}, one column without rows, and not an empty set of columns.
        Cols columns;
    };
    const Case cases[] = {
        {"root array of numbers", "[1, 2, 3]", {path({"[]", "-"})}, 3, {{"1", "2", "3"}}},
        {"outer value beside an array",
         R"({"a": 5, "list": [{"x": 1}, {"x": 2}, {"x": 3}]})",
         {path({"{}", "a"}), path({"{}", "[list]", "{}", "x"})},
         3,
         {{"5", "5", "5"}, {"1", "2", "3"}}},
        {"two levels of arrays",
         R"({"runs": [{"id": "A", "pts": [{"v": 1}, {"v": 2}]}, {"id": "B", "pts": [{"v": 3}]}]})",
         {path({"{}", "[runs]", "{}", "id"}), path({"{}", "[runs]", "{}", "[pts]", "{}", "v"})},
         3,
         {{"A", "A", "B"}, {"1", "2", "3"}}},
        // A record whose nested array is empty or missing stays, its nested values missing.
        {"empty and missing nested arrays",
         R"({"runs": [{"id": "A", "pts": []}, {"id": "B"}, {"id": "C", "pts": [{"v": 4}]}]})",
         {path({"{}", "[runs]", "{}", "id"}), path({"{}", "[runs]", "{}", "[pts]", "{}", "v"})},
         3,
         {{"A", "B", "C"}, {"", "", "4"}}},
        {"nothing matches", R"({"other": 1})", {path({"{}", "[list]", "{}", "x"})}, 0, {{}}},
        // Missing texts at the end are rows too, so the columns stay aligned.
        {"missing texts last",
         R"({"a": 5, "list": [{"x": 1}, {"x": null}, {}]})",
         {path({"{}", "a"}), path({"{}", "[list]", "{}", "x"})},
         3,
         {{"5", "5", "5"}, {"1", "", ""}}},
        {"true, false, null and containers",
         R"([{"x": true}, {"x": false}, {"x": null}, {"x": [1]}, {"x": 0.1}, {"x": 123456789.123456789}])",
         {path({"[]", "{}", "x"})},
         6,
         {{"1", "0", "", "", "0.1", "1.23456789123457e8"}}},  // the table's number text form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gathered run = runTexts(json(c.document), c.paths);
        EXPECT_EQ(run.rows, c.rows);
        EXPECT_EQ(run.columns, c.columns);
    }
}

// Both paths share the root dictionary but then enter different arrays, so no single run of rows
// fits both. initWithEntries gives no tree, and runTexts returns its -1.
TEST(KRJSONPathExtractionTest, EntriesInTwoArraysOfOneRecordGiveNoTree) {
    Gathered run = runTexts(json(R"({"a": [1], "b": [2]})"), {path({"{}", "[a]", "-"}), path({"{}", "[b]", "-"})});
    EXPECT_EQ(run.rows, -1);
}

// With a cap of 2, the elements 1 and 2 are read and 3 to 5 are left. The row that reaches the cap
// is kept, so the count equals the cap here.
TEST(KRJSONPathExtractionTest, CapStopsAtTheElementThatReachesIt) {
    Gathered run = runTexts(json("[1, 2, 3, 4, 5]"), {path({"[]", "-"})}, 2);
    EXPECT_EQ(run.rows, 2);
    EXPECT_EQ(run.columns[0], (std::vector<std::string>{"1", "2"}));
}

// Numbers are read from the start of a text and the rest is ignored: "  -3e2xyz" gives -300. A
// text with no number at its start, such as " abc", gives 0 and still counts as present; null is
// the one value here that becomes NaN with a mask of 0.
TEST(KRJSONPathExtractionTest, NumberAndDateParsersMaskWhatTheyCannotRead) {
    const PropertyList doc = json(R"([{"x": "7"}, {"x": " abc"}, {"x": null}, {"x": 12.5}, {"x": "  -3e2xyz"}])");
    auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
    e->setReference(path({"[]", "{}", "x"}));
    e->setStoredParser(std::make_unique<KRDataColumnGroupFromJSON_Number>());
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries({e.get()});
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->runParserCap(&doc, 100), 5);
    auto* numbers = static_cast<KRDataColumnGroupFromJSON_Number*>(e->storedParser());
    ASSERT_EQ(numbers->values().size(), 5u);
    EXPECT_EQ(numbers->values()[0], 7);
    EXPECT_EQ(numbers->values()[1], 0);
    EXPECT_TRUE(std::isnan(numbers->values()[2]));
    EXPECT_EQ(numbers->values()[3], 12.5);
    EXPECT_EQ(numbers->values()[4], -300);
    // One mark per record, 1 for present and 0 for missing. The null in the third record keeps its
    // place, so later values stay at their own rows.
    EXPECT_EQ(numbers->mask(), (std::vector<char>{1, 1, 0, 1, 1}));

    // Dates read texts only: a number is missing.
    e->setEntryType(KRDataColumnGroupFromJSON_Entry::kDate);
    // This gives the entry a new parser to match its type, so the tree is built again and the
    // earlier numbers pointer is not used from here on.
    e->setStoredParserBasedOnType();
    tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries({e.get()});
    const PropertyList dates = json(R"([{"x": 1000}, {"x": "no date"}])");
    tree->runParserCap(&dates, 100);
    auto* d = static_cast<KRDataColumnGroupFromJSON_Number*>(e->storedParser());
    // Both rows are missing for different reasons: 1000 is not a text, and "no date" is a text
    // that cannot be read as a date. Unlike " abc" in the number parser, an unreadable date does
    // not turn into 0.
    EXPECT_EQ(d->mask(), (std::vector<char>{0, 0}));
}

// The date types that read texts without a year of their own, or as a count
// of a unit after a day (expected seconds from Python's calendar.timegm, GMT).
TEST(KRJSONPathExtractionTest, FixedYearAndTimeSinceDatesConvert) {
    struct Case {
        int32_t dateType;
        // Tags for menu settings by name. Each name must be a menu the entry has, because the
        // lookup gives null for anything else and the loop below uses the result directly. The
        // names in texts need text settings in the same way.
        std::vector<std::pair<const char*, int32_t>> tags;
        std::vector<std::pair<const char*, const char*>> texts;
        // Seconds since 1 January 1970, so 86400 is 2 January. With a unit of 60, the input "90"
        // gives 86400 + 90 * 60 = 91800.
        double day;  // "Time Since Day"
        const char* input;
        // Seconds since 1970 in GMT. For 15 March 2021 that is 1609459200 for New Year plus 73
        // days of 86400, or 1615766400. In 2008 the leap day makes it 74 days.
        double expected;
    };
    const Case cases[] = {
        // "M-d H:m" with the default year 2008: 2008-03-15 06:30.
        {3, {{"Fixed Year Date", 2}, {"Fixed Year Time", 3}}, {}, 0, "3-15 6:30", 1205562600},
        {3, {{"Fixed Year Date", 2}, {"Fixed Year Time", 3}}, {{"Fixed Year", "2021"}}, 0, "3-15 0:00", 1615766400},
        {4, {}, {{"Fixed Year ICU String", "MM.dd"}, {"Fixed Year for ICU", "2021"}}, 0, "03.15", 1615766400},
        // 90 minutes after 2 January 1970.
        {6, {{"Time Since Unit", 60}}, {}, 86400, "90", 91800},
        {6, {{"Time Since Unit", 1}}, {}, 0, "-2.5", -2.5},
    };
    for (const Case& c : cases) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setEntryType(KRDataColumnGroupFromJSON_Entry::kDate);
        // The date settings must exist before dateSetting can find them by name, so this comes
        // ahead of all the lookups below.
        e->createDateEntries();
        auto menu = [&e](const char* name) { return dynamic_cast<KRMenuInputController*>(e->dateSetting(name)); };
        ASSERT_TRUE(menu("Date Type"));
        menu("Date Type")->setTagRecordUndo(c.dateType, false);
        for (const auto& [name, tag] : c.tags) menu(name)->setTagRecordUndo(tag, false);
        for (const auto& [name, text] : c.texts)
            dynamic_cast<KRTextInputController*>(e->dateSetting(name))->setStringValueRecordUndo(text, false);
        dynamic_cast<KRDateInputController*>(e->dateSetting("Time Since Day"))->setTimeInSecondsNoNotification(c.day);
        // Asked for after all settings are in place, so that it reflects the whole case.
        auto converter = e->converter();
        ASSERT_TRUE(converter) << "date type " << c.dateType;
        EXPECT_DOUBLE_EQ(converter->convertFromPointer(c.input), c.expected) << c.input;
    }
    // A type no converter reads.
    auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
    e->setEntryType(KRDataColumnGroupFromJSON_Entry::kDate);
    e->createDateEntries();
    dynamic_cast<KRMenuInputController*>(e->dateSetting("Date Type"))->setTagRecordUndo(9, false);
    EXPECT_FALSE(e->converter());
}

TEST(KRJSONPathExtractionTest, NumberTestReadsTheWholeTextInEveryLocale) {
    // The whole text has to be a number, apart from spaces around it. This is stricter than the
    // number parser, which reads the leading part of a text: "12a" is refused here, and so is a
    // decimal comma.
    const std::pair<const char*, bool> cases[] = {{"12", true}, {" 3.5 ", true}, {"1e3", true}, {"+4", true},
                                                  {"", false},  {"12a", false}, {"1,5", false}, {"  ", false}};
    for (auto [text, passes] : cases) EXPECT_EQ(json_values::stringIsANumber(text), passes) << '"' << text << '"';
}

// The path text joins the steps with " : " and keeps the brackets of dictionaries and arrays. The
// default column name is the name of the last step, so a path ending in a nameless value has an
// empty one.
TEST(KRJSONPathExtractionTest, PathTextAndDefaultName) {
    auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
    e->setReference(path({"{}", "[data]", "{}", "t"}));
    EXPECT_EQ(e->description(), "{} : [data] : {} : t");
    EXPECT_EQ(e->columnName(), "t");
    e->setReference(path({"[]", "-"}));
    EXPECT_EQ(e->columnName(), "");
}

TEST(KRJSONPathExtractionTest, TypeGuessReadsAtMostAHundredRows) {
    struct Case {
        const char* document;
        int32_t type;
    };
    // Holds 100 texts "x" followed by 151 ones. Over all 251 elements the numbers would be the
    // majority, so a guess of text shows that reading stopped at row 100.
    std::string long_ = "[";
    for (int i = 0; i < 100; ++i) long_ += "\"x\",";
    for (int i = 0; i < 150; ++i) long_ += "1,";
    // The last element is added without a comma, which keeps the array valid JSON.
    long_ += "1]";
    // Numbers win with two of three readable texts in the first case. The last case points into
    // long_, which must stay unchanged while the cases are in use.
    const Case cases[] = {
        {R"(["1", "2", "x"])", KRDataColumnGroupFromJSON_Entry::kNumber},
        {R"(["abc", "x"])", KRDataColumnGroupFromJSON_Entry::kText},
        {R"({"nothing": 1})", KRDataColumnGroupFromJSON_Entry::kText},
        // Only the first hundred rows (all "x") are read.
        {long_.c_str(), KRDataColumnGroupFromJSON_Entry::kText},
    };
    // One of two is no majority: not a number (a date format may still read "1").
    auto half = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
    half->setReference(path({"[]", "-"}));
    half->guessType(json(R"(["1", "x"])"));
    EXPECT_NE(half->entryType(), KRDataColumnGroupFromJSON_Entry::kNumber);
    for (const Case& c : cases) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(path({"[]", "-"}));
        e->guessType(json(c.document));
        EXPECT_EQ(e->entryType(), c.type) << c.document;
        // The guess sets the type and leaves no parser behind on the entry.
        EXPECT_EQ(e->storedParser(), nullptr);
    }
}

// The entry added first keeps the name, and a later one with the same name is flagged, so the
// order of the calls matters here.
TEST(KRJSONPathExtractionTest, RepeatedAndEmptyNamesAreFlaggedAndLeftOut) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(R"([{"a": 1, "b": 2}])");
    auto a = editor->addEntryForPath(path({"[]", "{}", "a"}));
    auto again = editor->addEntryForPath(path({"[]", "{}", "a"}));
    auto nameless = editor->addEntryForPath(path({"[]", "-"}));
    EXPECT_FALSE(a->errorString());
    EXPECT_EQ(again->errorString(), "This name is already used, this column will not be imported");
    EXPECT_EQ(nameless->errorString(), "Name is empty");
    EXPECT_EQ(editor->parserEntries(), (std::vector<KRDataColumnGroupFromJSON_Entry::Ptr>{a}));
    again->setColumnNameRecordUndo("b", false);
    // Works the errors out again after the rename. With "a" and "b" now distinct, both are
    // imported, while the nameless entry is still left out, hence the count of 2.
    editor->updateNameValidity();
    EXPECT_FALSE(again->errorString());
    EXPECT_EQ(editor->parserEntries().size(), 2u);
}

TEST(KRJSONPathExtractionTest, SavedEntriesComeBackWithPathTypeAndDateSettings) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(R"([{"a": 1, "b": "x"}])");
    editor->addEntryForPath(path({"[]", "{}", "a"}));
    editor->addEntryForPath(path({"[]", "{}", "b"}))->setEntryType(KRDataColumnGroupFromJSON_Entry::kDate);
    const PropertyList saved = editor->propertyList(PropertyList());
    ASSERT_TRUE(saved.isArray());
    ASSERT_EQ(saved.asArray().size(), 2u);
    // The saved list holds the type as a plain number, 2 for kDate, so renumbering the types would
    // change what existing lists mean.
    EXPECT_EQ(saved.asArray()[1].get("Entry Type")->asInteger(), 2);
    EXPECT_TRUE(saved.asArray()[1].contains("Date Type"));
    // Date settings are written beside the entry's other keys, and just for the date entry of the
    // two.
    EXPECT_FALSE(saved.asArray()[0].contains("Date Type"));

    auto back = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    // No JSON text is set on this editor: paths, names, types and date settings all come back from
    // the list alone.
    back->setFromPropertyList(saved);
    ASSERT_EQ(back->entries().size(), 2u);
    EXPECT_EQ(back->entries()[0]->description(), "[] : {} : a");
    EXPECT_EQ(back->entries()[0]->columnName(), "a");
    EXPECT_EQ(back->entries()[1]->entryType(), KRDataColumnGroupFromJSON_Entry::kDate);
    EXPECT_NE(back->entries()[1]->dateSetting("Localization"), nullptr);
    // Saving the restored entries gives an equal list, so nothing is lost or added on the way
    // through.
    EXPECT_EQ(back->propertyList(PropertyList()), saved);

    // Without a path: a placeholder that shows as nothing and reads nothing.
    PropertyList noPath = PropertyList::dictionary();
    noPath.set("Name", PropertyList::string("lost"));
    // The new list takes the place of the entries held before: the first one read "[] : {} : a"
    // until now.
    back->setFromPropertyList(PropertyList::array({noPath}));
    EXPECT_EQ(back->entries()[0]->description(), "");
    back->setJSONString("[1, 2]");
    back->updatePreview();
    EXPECT_EQ(back->entries()[0]->entryAtRow(0), "");
}

TEST(KRJSONPathExtractionTest, PreviewHoldsTheTextsOfEveryEntry) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(R"({"a": "u", "list": [{"x": 1}, {"x": "n/a"}]})");
    auto a = editor->addEntryForPath(path({"{}", "a"}));
    auto x = editor->addEntryForPath(path({"{}", "[list]", "{}", "x"}));
    // The count is in rows: two list elements give 2, and the single "a" is repeated, so its row 1
    // also holds "u". Asking for row 2, past the end, gives an empty text.
    EXPECT_EQ(editor->updatePreview(), 2);
    EXPECT_EQ(a->entryAtRow(1), "u");
    EXPECT_EQ(x->entryAtRow(1), "n/a");
    EXPECT_EQ(x->entryAtRow(2), "");
    x->setEntryType(KRDataColumnGroupFromJSON_Entry::kNumber);
    // The preview is not run again after the type change; each row's text is checked against the
    // new type, where "1" passes as a number and "n/a" does not.
    EXPECT_FALSE(x->previewRowFailsType(0));
    EXPECT_TRUE(x->previewRowFailsType(1));
}
