/*
 * Converts QIF text held in memory and compares the rows, headers and notes that come out. No
 * fixture folder is needed, as each input is a string passed to KRConvertQIFBytes. Transactions
 * fill three text columns in a fixed order: 0 is the date, 1 the description and 2 the amount.
 * List sections such as accounts, categories and securities add no rows and are reported in the
 * notes instead.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"
#include "tests/app/Model/DataTable/OtherDocuments/OtherDocumentsTestSupport.h"

using other_documents_test::texts;

// Amounts stay texts but are normalized. With both separators present the last one is the decimal
// mark: "-1.234,50" gives "-1234.50". A lone comma before three digits marks thousands, so "1,234"
// gives "1234", unless the whole part is 0, as in "0,125", which gives "0.125". For repeated codes
// the first value in the record wins, and T is preferred to U.
TEST(QIF, RecordsBecomeRowsOfDateDescriptionAndAmount) {
    // The three lists run in parallel, one entry per expected row. An empty string stands for a
    // field the record lacks, so a record without a payee still needs its "" here.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> dates, payees, amounts;
    } cases[] = {
        {"codes in any order, commas dropped from amounts", "!Type:Bank\nD1/2/24\nT-1,234.50\nPShop\n^\n",
         {"1/2/24"}, {"Shop"}, {"-1234.50"}},
        {"no payee", "!Type:Bank\r\nD3/4/24\r\nT5\r\n^\r\n", {"3/4/24"}, {""}, {"5"}},
        {"a last record without its end is read", "!Type:Bank\nD1\nT2\n^\nD3\nPlast", {"1", "3"}, {"", "last"},
         {"2", ""}},
        {"a repeated code keeps one value per record", "!Type:Bank\nD1\nD9\nPa\nPb\nT1\nT2\n^\nD2\nT3\n^\n",
         {"1", "2"}, {"a", ""}, {"1", "3"}},
        {"two ends in a row give an empty row", "!Type:Bank\nD1\n^\n^\n", {"1", ""}, {"", ""}, {"", ""}},
        {"other codes and empty lines are passed over", "!Type:Bank\nMmemo\n\nD7\nN12\n^\n\n", {"7"}, {""}, {""}},
        {"a line that is no code still makes a row", "!Type:Bank\nXnothing\n", {""}, {""}, {""}},
        {"decimal commas become points, thousands commas go",
         "!Type:Bank\nT-1.234,50\n^\nT12,50\n^\nT0,125\n^\nT1,234\n^\nT 1,234,567.5 \n^\nT-7\n^\n",
         {"", "", "", "", "", ""}, {"", "", "", "", "", ""},
         {"-1234.50", "12.50", "0.125", "1234", "1234567.5", "-7"}},
        {"without T the U amount counts", "!Type:Bank\nU-3,000.25\n^\nT1\nU2\n^\n", {"", ""}, {"", ""},
         {"-3000.25", "1"}},
        {"a list's D and T lines are no date and amount",
         "!Option:AutoSwitch\n!Account\nNChecking\nDMy account\nTBank\n^\n!Clear:AutoSwitch\n"
         "!Type:Cat\nNFood\nDGroceries\nE\n^\n!Type: bank \nD5/6/07\nPShop\nT-9\n^\n",
         {"5/6/07"}, {"Shop"}, {"-9"}},
        {"an investment is described by its action and security",
         "!Type:Invst\nD1/10/06\nNShrsIn\nYIntuit\nQ50\n^\nD1/11/06\nNBuy\nPBroker\nT1,000\n^\n",
         {"1/10/06", "1/11/06"}, {"ShrsIn Intuit", "Broker"}, {"", "1000"}},
        {"without a type line the first line is a record's", "D1/2/24\nT5\n^\n", {"1/2/24"}, {""}, {"5"}},
        {"a record cut by the next header ends there", "!Type:Bank\nD1\nT2\n!Type:Cash\nD3\n^\n", {"1", "3"},
         {"", ""}, {"2", ""}},
    };
    // The case name goes with each check because all cases share this loop, and a failure would
    // not otherwise tell which input caused it.
    for (const Case& c : cases) {
        auto r = KRConvertQIFBytes(c.file);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->headers, (std::vector<std::string>{"Date", "Description", "Amount"})) << c.name;
        EXPECT_EQ(texts(*r, 0), c.dates) << c.name;
        EXPECT_EQ(texts(*r, 1), c.payees) << c.name;
        EXPECT_EQ(texts(*r, 2), c.amounts) << c.name;
        EXPECT_TRUE(r->binary) << c.name;  // texts that stay texts wherever they go
    }
}

TEST(QIF, TheTypeLineAloneGivesNoColumnTitlesAndEncodingsAreFound) {
    auto alone = KRConvertQIFBytes("!Type:Bank\n");
    ASSERT_TRUE(alone);
    // Titles come only with rows. The columns themselves still exist here: texts() reads with at()
    // and would throw if column 0 were absent.
    EXPECT_TRUE(alone->headers.empty());
    EXPECT_TRUE(texts(*alone, 0).empty());
    // Latin-1 text (not UTF-8) and UTF-16 with its mark.
    auto latin = KRConvertQIFBytes("!Type:Bank\nPCaf\xE9\n^\n");
    ASSERT_TRUE(latin);
    // The single byte E9 is not valid UTF-8 before a newline, so it is read as Latin-1 and comes
    // out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(texts(*latin, 1), std::vector<std::string>{"Caf\xC3\xA9"});
    // The length is given because the text holds zero bytes; without it the string would end after
    // "!", at 3 bytes. FF FE marks little-endian order, and 7 characters of 2 bytes follow, 16
    // bytes in all.
    const std::string utf16("\xFF\xFE!\0\n\0P\0x\0\n\0^\0\n\0", 16);
    auto wide = KRConvertQIFBytes(utf16);
    ASSERT_TRUE(wide);
    EXPECT_EQ(texts(*wide, 1), std::vector<std::string>{"x"});
}

// What is left out or read in a way of its own is said, naming its line.
TEST(QIF, NotesSayWhatWasLeftOutAndWhere) {
    auto r = KRConvertQIFBytes(
        "\n!Option:AutoSwitch\n!Account\nNA\nTBank\n^\n!Clear:AutoSwitch\n!Type:Security\nNX\n^\n"
        "!Account\nNA\n^\n!Type:Bank\nD1\n^\n^\n!Type:Bill\nD2\nT3\n^\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(texts(*r, 0), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(texts(*r, 2), (std::vector<std::string>{"", "", "3"}));
    EXPECT_EQ(r->notes,
              (std::vector<std::string>{
                  "The lists of the file (accounts from line 3, securities from line 8) hold no transactions and were "
                  "not imported.",
                  "The records after \"!Type:Bill\" on line 18 are of a kind not known here; they were read as "
                  "transactions.",
                  "1 record(s) hold no date, payee or amount (the first on line 17); their rows are empty."}));
    // A file of lists alone holds no column to import, and says why.
    auto lists = KRConvertQIFBytes("!Type:Cat\nNFood\nDGroceries\nE\n^\n");
    ASSERT_TRUE(lists);
    // Unlike the lone "!Type:Bank" line, which leaves empty columns, a file of lists gives no
    // columns at all, with one note to explain it.
    EXPECT_TRUE(lists->columns.empty());
    EXPECT_EQ(lists->notes.size(), 1u);
    // A file of transactions alone has nothing to say.
    auto plain = KRConvertQIFBytes("!Type:Bank\nD1\nT2\n^\n");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->notes.empty());
}
