/*
 * Turns filter lines into the arguments of a column request and checks them against a table list
 * made by hand. The list supplies what a line itself lacks: the column's type and, for a joined
 * table, its primary key. Lines that cannot be used are left out, the others are numbered from 0,
 * and the request puts the resulting mask behind its own arguments. No server is asked.
 */
#include "app/Model/Columns/Database/KRDatabaseRowFilter.h"

#include <gtest/gtest.h>

#include "app/Model/Columns/Database/KRDatabaseColumnRequest.h"
#include "platform/PropertyList/PropertyListCodec.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_database_row_filter_test_file {

namespace {

using platform::PropertyList;

// The key flag comes second, after "not_null", so it has to be found among several flags.
PropertyList column(const std::string& name, const std::string& type, bool key = false) {
    auto c = PropertyList::dictionary();
    c.set("Name", PropertyList::string(name));
    c.set("Type", PropertyList::string(type));
    c.set("Flags", PropertyList::array(key ? PropertyList::Array{PropertyList::string("not_null"),
                                                                 PropertyList::string("primary_key")}
                                           : PropertyList::Array{}));
    return c;
}

// samples and sites share the column site_id, which is the key of sites, so they can be joined.
// notes has no key at all, for the cases where no order can be sent.
KRDatabaseTableList tables() {
    auto information = PropertyList::dictionary();
    information.set("samples", PropertyList::array({column("id", "LONG", true), column("site_id", "LONG"),
                                                    column("value", "DOUBLE"), column("label", "VAR_STRING"),
                                                    column("taken", "DATETIME")}));
    information.set("sites", PropertyList::array({column("site_id", "LONG", true), column("name", "VAR_STRING")}));
    information.set("notes", PropertyList::array({column("txt", "BLOB")}));
    auto reply = PropertyList::dictionary();
    reply.set("Table Names", PropertyList::array({PropertyList::string("samples"), PropertyList::string("sites"),
                                                  PropertyList::string("notes")}));
    reply.set("Table Information", std::move(information));
    return KRDatabaseTableList(std::move(reply));
}

// The text parts keep their defaults, so only the number side of the line is filled.
KRDatabaseFilterLine numberLine(const std::string& columnName, int option, const std::string& value,
                                const std::string& range = {}) {
    KRDatabaseFilterLine line;
    line.column = columnName;
    line.numberOption = option;
    line.numberValue = value;
    line.numberRange = range;
    return line;
}

KRDatabaseFilterLine textLine(const std::string& columnName, int option, const std::string& text) {
    KRDatabaseFilterLine line;
    line.column = columnName;
    line.textOption = option;
    line.textMatch = text;
    return line;
}

TEST(KRDatabaseRowFilter, EachKindOfLineWritesItsArguments) {
    using A = KRDatabaseLinkArguments;
    // Each line gives an operator m0, a column m0c and a value m0a, or m0a1 and m0a2 for a range.
    // Operators carry S for equal texts and D for dates. Values are evaluated first: "1/3" is sent
    // with 15 digits, and 86400.25 seconds become a quarter second past midnight on 1970-01-02.
    const struct {
        const char* name;
        KRDatabaseFilterLine line;
        A arguments;
    } cases[] = {
        {"at most", numberLine("value", 5, "1/3"), A{{"m0", "<="}, {"m0c", "value"}, {"m0a", "0.333333333333333"}}},
        {"number range", numberLine("value", 8, "", "1, 2e20"),
         A{{"m0", "notin"}, {"m0c", "value"}, {"m0a1", "1"}, {"m0a2", "2e20"}}},
        {"text with & and =", textLine("label", 1, "a&b=c"), A{{"m0", "=S"}, {"m0c", "label"}, {"m0a", "a&b=c"}}},
        {"not like", textLine("label", 4, "x%"), A{{"m0", "NotLike"}, {"m0c", "label"}, {"m0a", "x%"}}},
        {"date", numberLine("taken", 6, "86400.25"),
         A{{"m0", ">=D"}, {"m0c", "taken"}, {"m0a", "1970-01-02 00:00:00.250"}}},
        {"date range", numberLine("taken", 7, "", "{0, 60}"),
         A{{"m0", "inD"}, {"m0c", "taken"}, {"m0a1", "1970-01-01 00:00:00.000"}, {"m0a2", "1970-01-01 00:01:00.000"}}},
        {"joined column", textLine("sites.name", 3, "S%"), A{{"m0", "Like"}, {"m0c", "sites.name"}, {"m0a", "S%"}}},
    };
    for (const auto& c : cases) {
        // Fresh for each case, because appendLine adds to what it is given; the index 0 passed
        // below gives the "m0" in the names.
        A arguments;
        std::set<std::string> joins;
        EXPECT_TRUE(KRDatabaseRowFilter::appendLine(c.line, tables(), "samples", 0, arguments, joins)) << c.name;
        EXPECT_EQ(arguments, c.arguments) << c.name;
    }
}

TEST(KRDatabaseRowFilter, LinesThatCannotBeWrittenTakeNoNumber) {
    const std::vector<KRDatabaseFilterLine> lines = {
        KRDatabaseFilterLine{},                 // no column
        numberLine("nothere", 1, "1"),          // not in the table
        textLine("label", 1, ""),               // empty text
        numberLine("value", 1, "1+"),           // does not evaluate
        numberLine("value", 7, "", "1,2,3"),    // not two parts
        numberLine("value", 9, "1"),            // no such option
        numberLine("value", 3, "10"),           // the one that counts
    };
    // Six of seven lines drop out, and the last is still written as m0 with a count of 1: numbers
    // go to written lines, not to places in the list, so the script finds no gaps.
    auto mask = KRDatabaseRowFilter::maskInformation(lines, tables(), "samples");
    EXPECT_EQ(mask.arguments, (KRDatabaseLinkArguments{{"m0", "<"}, {"m0c", "value"}, {"m0a", "10"}, {"mcount", "1"}}));
}

TEST(KRDatabaseRowFilter, JoinedTablesAreNamedWithTheirPrimaryKeys) {
    // Only the first line needs another table. It adds one join, mJ0 with the key mJp0, counted by
    // Jc apart from the two conditions in mcount.
    auto mask = KRDatabaseRowFilter::maskInformation({textLine("sites.name", 1, "North"), numberLine("value", 4, "0")},
                                                     tables(), "samples");
    KRDatabaseColumnRequest request{"samples", {"id"}, "id", "", "s", mask};
    // "=S" is sent as %3DS, since a bare equals sign would be confused with the one between name
    // and value. An empty user becomes "admin", and the secret does not appear among the
    // arguments.
    EXPECT_EQ(request.query().query(),
              "?cmd=getcolumns&table=samples&columns=samples.id&order=id&user=admin&m0=%3DS&m0c=sites.name&m0a=North"
              "&m1=%3E&m1c=value&m1a=0&mcount=2&mJ0=sites&mJp0=site_id&Jc=1");
}

TEST(KRDatabaseColumnRequest, OrderIsSentOnlyWithAPrimaryKey) {
    // Even without conditions the count is sent, as mcount=0. The column names get the table as
    // prefix and are joined by an encoded comma.
    KRDatabaseColumnRequest request{"samples", {"id", "label"}, "id", "", "s", {{{"mcount", "0"}}}};
    EXPECT_EQ(request.query().query(),
              "?cmd=getcolumns&table=samples&columns=samples.id%2Csamples.label&order=id&user=admin&mcount=0");
    // The empty key drops the order argument altogether. The "&" in the user name is encoded, so
    // it cannot begin a new argument.
    KRDatabaseColumnRequest notes{"notes", {"txt"}, "", "Ann & Bob", "s", {{{"mcount", "0"}}}};
    EXPECT_EQ(notes.query().query(), "?cmd=getcolumns&table=notes&columns=notes.txt&user=Ann%20%26%20Bob&mcount=0");
}

TEST(KRDatabaseTableList, FindsPrimaryKeysAndTypesAlsoOfJoinedColumns) {
    auto list = tables();
    EXPECT_EQ(list.primaryKeyForTable("samples"), "id");
    EXPECT_EQ(list.primaryKeyForTable("notes"), std::nullopt);
    // The part before the dot picks the table, whatever table was asked about. A bare "name" is
    // looked up in samples alone and not found, although sites has one.
    EXPECT_EQ(list.columnType("samples", "sites.name"), "VAR_STRING");
    EXPECT_EQ(list.columnType("samples", "name"), std::nullopt);
    EXPECT_EQ(list.columnNames("sites"), (std::vector<std::string>{"site_id", "name"}));
    // An unknown table gives a null pointer, which callers must test before use.
    EXPECT_EQ(list.columnsFor("nothere"), nullptr);
}

}  // namespace

}  // namespace kr_database_row_filter_test_file
