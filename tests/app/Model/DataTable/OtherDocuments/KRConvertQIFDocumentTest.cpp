#include <gtest/gtest.h>

#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"
#include "tests/app/Model/DataTable/OtherDocuments/OtherDocumentsTestSupport.h"

using other_documents_test::texts;

TEST(QIF, RecordsBecomeRowsOfDateDescriptionAndAmount) {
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
    };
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
    EXPECT_TRUE(alone->headers.empty());
    EXPECT_TRUE(texts(*alone, 0).empty());
    // Latin-1 text (not UTF-8) and UTF-16 with its mark.
    auto latin = KRConvertQIFBytes("!Type:Bank\nPCaf\xE9\n^\n");
    ASSERT_TRUE(latin);
    EXPECT_EQ(texts(*latin, 1), std::vector<std::string>{"Caf\xC3\xA9"});
    const std::string utf16("\xFF\xFE!\0\n\0P\0x\0\n\0^\0\n\0", 16);
    auto wide = KRConvertQIFBytes(utf16);
    ASSERT_TRUE(wide);
    EXPECT_EQ(texts(*wide, 1), std::vector<std::string>{"x"});
}
