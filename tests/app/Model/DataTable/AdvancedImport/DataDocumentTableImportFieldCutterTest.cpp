// The record loop's cutter against the separated-values parsers it stands
// in for: the same fields, the same cursor, the same missing fields, and no
// answer where a field opens a quote. The parsers read the stream one field
// after the other as the record loop does.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportFieldCutter.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportParserTestSupport.h"

namespace {

using Parsers = std::vector<std::shared_ptr<DataDocumentTable_Parser>>;

Parsers automatics(const std::vector<int>& tags) {
    Parsers out;
    for (int tag : tags) out.push_back(DataDocumentTable_Parser_Automatic::createWithTag(tag));
    return out;
}

struct Record {
    int read = 0;  // fields read before one was missing
    std::vector<std::string> fields;
    int32_t line = 0, position = 0;
};

// What the parsers read of the line from `position` on.
Record viaParsers(const Parsers& parsers, const std::string& line, int32_t position) {
    const std::string text = line + "\n";
    auto stream = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(text.data(), int64_t(text.size())));
    DataDocumentTable_StreamLines lines(*stream);
    Record r;
    r.position = position;
    for (const auto& p : parsers) {
        if (!p->read(lines, r.line, r.position, nullptr, nullptr)) break;
        r.fields.emplace_back(p->lastParsedString());
        ++r.read;
    }
    return r;
}

}  // namespace

TEST(ImportFieldCutter, CutsEveryRecordAsTheSeparatedValueParsersReadIt) {
    const std::vector<std::string> lines = {
        "",           "1,2,3",        "1\t2\t3",     "  1 , 2 ,3  ", "1,,3",     ",,",      "\t\t",      "1,2",
        "1,2,3,4,5",  "a b  c",       " \tx",        "x\t",         "x,",       "   ",     "1, \t2",    "é,ü\tß",
        "1,\"2\",3",  "\"q\",1",      "1, \"2\"",    "1,2\"3,4",    "1 2\t3,4", "  ,  ,  ", "-1.5,2e3,x",
        // Fields longer than eight bytes.
        "123456789012,abcdefgh\tijklmnopq rstu", "1234567,12345678,123456789", "abcdefghijklmnop",
        "       a       ,        b", "0123456\t01234567\t012345678\t", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9,\xC3\xA9"};
    // Each separator at every place of the words the cutter reads at once.
    std::vector<std::string> all = lines;
    for (const char* separator : {",", "\t", " "})
        for (size_t k = 0; k <= 17; ++k) all.push_back(std::string(k, 'x') + separator + std::string(17 - k, '9') + separator);
    const std::vector<std::vector<int>> tagSets = {{1, 1, 1}, {4, 4, 4}, {5, 5, 5}, {1, 4, 5}, {5, 1}, {4}};
    for (const auto& tags : tagSets) {
        const Parsers parsers = automatics(tags);
        auto cutter = DataDocumentTable_ImportFieldCutter::forParsers(parsers);
        ASSERT_TRUE(cutter);
        for (const auto& line : all)
            for (int32_t from : {0, 1, 2}) {
                SCOPED_TRACE("line \"" + line + "\" from " + std::to_string(from) + ", first tag " +
                             std::to_string(tags[0]));
                const Record expected = viaParsers(parsers, line, from);
                int32_t position = from;
                const int cut = cutter->cut(line, position);
                // Left to the parsers: only where a comma field may open a quote.
                if (cut < 0) {
                    EXPECT_EQ(position, from);
                    EXPECT_NE(line.find('"'), std::string::npos);
                    EXPECT_NE(std::find(tags.begin(), tags.end(), 1), tags.end());
                    continue;
                }
                EXPECT_EQ(expected.line, 0);
                EXPECT_EQ(cut, expected.read);
                EXPECT_EQ(position, expected.position);
                for (int i = 0; i < cut && i < expected.read; ++i) EXPECT_EQ(cutter->field(size_t(i)), expected.fields[size_t(i)]);
            }
    }
}

TEST(ImportFieldCutter, LeavesToTheParsersOnlyAFieldThatOpensAQuote) {
    auto cutter = DataDocumentTable_ImportFieldCutter::forParsers(automatics({1, 1, 1}));
    ASSERT_TRUE(cutter);
    int32_t position = 0;
    EXPECT_EQ(cutter->cut("1,2\"3,4", position), 3);
    EXPECT_EQ(cutter->field(1), "2\"3");
    position = 0;
    EXPECT_EQ(cutter->cut("1, \"2\",3", position), -1);
    EXPECT_EQ(position, 0);
    // A tab field takes a quote as it stands.
    auto tabs = DataDocumentTable_ImportFieldCutter::forParsers(automatics({4, 4}));
    position = 0;
    EXPECT_EQ(tabs->cut("\"a\"\tb", position), 2);
    EXPECT_EQ(tabs->field(0), "\"a\"");
}

TEST(ImportFieldCutter, TakesOnlyParsersThatKeepTheirFieldsAsCutOnTheirLine) {
    EXPECT_FALSE(DataDocumentTable_ImportFieldCutter::forParsers({}));
    auto crossing = DataDocumentTable_Parser_Automatic::createWithTag(1);
    crossing->setAllowToCrossBoundary(true);
    EXPECT_FALSE(DataDocumentTable_ImportFieldCutter::forParsers({crossing}));
    auto processed = DataDocumentTable_Parser_Automatic::createWithTag(1);
    processed->setProcessor(DataDocumentTable_PostProcess_Number::createWithDecimalIsPeriod(true));
    EXPECT_FALSE(DataDocumentTable_ImportFieldCutter::forParsers({processed}));
    auto carried = DataDocumentTable_Parser_Automatic::createWithTag(1);
    carried->setEmptySettingString(3, "");
    EXPECT_FALSE(DataDocumentTable_ImportFieldCutter::forParsers({carried}));
    EXPECT_FALSE(DataDocumentTable_ImportFieldCutter::forParsers({DataDocumentTable_Parser_FixedWidth::createWithWidth(2)}));
    // A replacement for empty fields is kept by the parser itself (appendCutField).
    auto replaced = DataDocumentTable_Parser_Automatic::createWithTag(1);
    replaced->setEmptySettingString(2, "n/a");
    EXPECT_TRUE(DataDocumentTable_ImportFieldCutter::forParsers({replaced}));
    replaced->appendCutField("");
    replaced->appendCutField("7");
    ASSERT_TRUE(replaced->accumulatedStringList());
    EXPECT_EQ(replaced->accumulatedStringList()->strings(), (std::vector<std::string>{"n/a", "7"}));
}
