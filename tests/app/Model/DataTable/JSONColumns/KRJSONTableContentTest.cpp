/*
 * Feeds short JSON and CSV texts to KRJSONTableContent and compares the columns that come out. The
 * start of a text decides whether it is read as JSON or CSV; from JSON the list of rows is picked
 * out and nested objects are flattened by one level into names such as "a.x". Cells are held as
 * texts, and a column may be shorter than the table. Further tests write the content to a file and
 * read it back, and check the flattening against a short Python script.
 */
#include "app/Model/DataTable/JSONColumns/KRJSONTableContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/TestSupport.h"

namespace {

using Table = std::map<std::string, std::vector<std::string>>;

// The map sorts by name, so the order of the columns is lost here; namesOf is there for tests
// about order.
Table tableOf(const KRJSONTableContent& content) {
    Table t;
    for (const auto& c : content.columns()) t[c.name] = c.texts;
    return t;
}

std::vector<std::string> namesOf(const KRJSONTableContent& content) {
    std::vector<std::string> names;
    for (const auto& c : content.columns()) names.push_back(c.name);
    return names;
}

TEST(KRJSONTableContent, FindsTheRowsAndFlattensOneLevel) {
    // A value missing before a column's first text is filled with "", as for "b" in the first
    // case, but nothing is added after its last one, so "a" keeps a single text. Nulls, lists and
    // objects on the second level give no column. 2.0 is written "2", true is "1", and the big
    // integer keeps its digits.
    const struct {
        const char* text;
        Table expected;
    } cases[] = {
        {R"([{"a":1},{"b":2}])", {{"a", {"1"}}, {"b", {"", "2"}}}},
        {R"([{"a":{"x":1.5,"y":[1,2],"z":null,"w":{"deep":1}}}])", {{"a.x", {"1.5"}}}},
        {R"([{"a":1}, 5, {"a":2}])", {{"a", {"1"}}}},
        {R"([{"count":2}, [{"t":1},{"t":2}]])", {{"t", {"1", "2"}}}},
        {R"([[{"t":1},{"t":2}], {"count":2}])", {{"t", {"1", "2"}}}},
        {R"({"meta":{"n":1},"rows":[{"t":1}],"more":[{"u":1}]})", {{"t", {"1"}}}},
        {R"([{"n":2.0,"f":0.1,"b":true,"c":false,"s":"text","big":12345678901234567890}])",
         {{"n", {"2"}}, {"f", {"0.1"}}, {"b", {"1"}}, {"c", {"0"}}, {"s", {"text"}},
          {"big", {"12345678901234567890"}}}},
        {R"([{"a":"x"}])", {{"a", {"x"}}}},
        {R"([[{"a":"x"},{"a":"y"}]])", {{"a", {"x", "y"}}}},
    };
    for (const auto& c : cases) {
        auto content = KRJSONTableContent::fromText(c.text);
        ASSERT_TRUE(content) << c.text;
        EXPECT_EQ(content->contentType(), "JSON");
        EXPECT_EQ(tableOf(*content), c.expected) << c.text;
    }
}

TEST(KRJSONTableContent, DocumentsWithoutRowsOrThatDoNotReadGiveNothing) {
    // No rows, a broken end, and a byte that is not UTF-8 all give an empty result.
    for (const char* text : {"{}", R"({"a":1})", "[5]", "[1,2", "{\"a\":[1]", "[\"\xff\"]"})
        EXPECT_FALSE(KRJSONTableContent::fromText(text)) << text;
    // Rows that are not objects: content, but no columns.
    auto numbers = KRJSONTableContent::fromText("[1,2,3]");
    ASSERT_TRUE(numbers);
    // Having content does not mean having columns, so a caller has to look at both.
    EXPECT_TRUE(numbers->columns().empty());
}

TEST(KRJSONTableContent, LeadingBlanksMeanJSONButATabMeansCSV) {
    auto json = KRJSONTableContent::fromText("   \n[{\"a\":1}]");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->contentType(), "JSON");
    // Spaces and line ends before the bracket are skipped, but a leading tab makes it a table with
    // tabs, even if JSON follows. The empty text counts as CSV too.
    auto csv = KRJSONTableContent::fromText("\t[{\"a\":1}]");
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->contentType(), "CSV");
    auto empty = KRJSONTableContent::fromText("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->contentType(), "CSV");
    EXPECT_TRUE(empty->columns().empty());
}

TEST(KRJSONTableContent, ColumnNamesAreInNaturalOrder) {
    auto content = KRJSONTableContent::fromText(R"([{"run10":1,"Run2":2,"run1":3,"b":4}])");
    ASSERT_TRUE(content);
    // Digits compare as numbers and case is ignored: "run10" comes after "Run2", although "1"
    // sorts before "2".
    EXPECT_EQ(namesOf(*content), (std::vector<std::string>{"b", "run1", "Run2", "run10"}));
}

TEST(KRJSONTableContent, CSVNeedsATitleLine) {
    auto titled = KRJSONTableContent::fromCSV("a,b\n1,2\n3,4\n");
    EXPECT_EQ(namesOf(titled), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tableOf(titled), (Table{{"a", {"1", "3"}}, {"b", {"2", "4"}}}));
    // A first line made of numbers is not taken as titles, and without titles there are no
    // columns.
    EXPECT_TRUE(KRJSONTableContent::fromCSV("1,2\n3,4\n").columns().empty());
    // The separator here is a semicolon. Inside quotes it belongs to the text, and a doubled quote
    // stands for one.
    auto quoted = KRJSONTableContent::fromCSV("name;note\n\"x;y\";\"say \"\"hi\"\"\"\n");
    EXPECT_EQ(tableOf(quoted), (Table{{"name", {"x;y"}}, {"note", {"say \"hi\""}}}));
}

// Python's json module is the judge of what a document holds.
TEST(KRJSONTableContent, AgreesWithPythonsJsonOnAFixture) {
    auto dir = ambrel_test::freshDir("json-python");
    // Covers a letter outside ASCII, a row without "name", an escaped quote and a small number.
    const std::string text =
        R"({"info":{"v":1},"rows":[{"id":1,"name":"Zoë","pos":{"x":0.25,"y":-3}},{"id":2,"pos":{"x":1e-7}},{"id":3,"name":"a,\"b\""}]})";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Python opens it.
    std::ofstream(dir / "doc.json") << text;
    // Follows the same rules independently: the first list found holds the rows, gaps are filled
    // up to the current row, and whole numbers lose their ".0". The pattern strips zeros from
    // exponents, turning Python's 1e-07 into 1e-7.
    const std::string script =
        "import json,re,sys\n"
        "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
        "rows=next(v for v in d.values() if isinstance(v,list))\n"
        "cols={}\n"
        "def t(v):\n"
        "  if isinstance(v,bool): return '1' if v else '0'\n"
        "  if isinstance(v,(int,float)) and float(v).is_integer(): return str(int(v))\n"
        "  if isinstance(v,float): return re.sub(r'e\\+?(-?)0*(\\d)', r'e\\1\\2', '%.15g'%v)\n"
        "  return v\n"
        "def feed(k,r,v):\n"
        "  l=cols.setdefault(k,[])\n"
        "  l.extend(['']*(r-len(l))); l.append(t(v))\n"
        "for r,row in enumerate(rows):\n"
        "  for k,v in row.items():\n"
        "    if isinstance(v,(str,int,float)): feed(k,r,v)\n"
        "    elif isinstance(v,dict):\n"
        "      for ik,iv in v.items():\n"
        "        if isinstance(iv,(str,int,float)): feed(k+'.'+ik,r,iv)\n"
        "for k in sorted(cols): print(k+'='+'|'.join(cols[k]))\n";
    std::ofstream(dir / "flatten.py") << script;
    auto python = ambrel_test::run("/usr/bin/python3 " + (dir / "flatten.py").string() + " " + (dir / "doc.json").string());
    ASSERT_EQ(python.status, 0) << python.output;
    auto content = KRJSONTableContent::fromText(text);
    ASSERT_TRUE(content);
    std::string ours;
    // The map runs through the names in byte order, which for UTF-8 is the order of Python's
    // sorted(), so the lines of both outputs match up.
    for (const auto& [name, texts] : tableOf(*content)) {
        ours += name + "=";
        for (size_t i = 0; i < texts.size(); ++i) ours += (i ? "|" : "") + texts[i];
        ours += "\n";
    }
    EXPECT_EQ(ours, python.output);
}

// Found by the CSV fuzz target: a byte that is not UTF-8 emptied its text
// once the content file was read back.
TEST(KRJSONTableContent, CSVBytesThatAreNotUTF8SurviveTheContentFile) {
    auto dir = ambrel_test::freshDir("json-content-latin");
    // The length is given because the text holds a zero byte, at which a plain C string would end;
    // 7 + 13 + 12 bytes make 32.
    const std::string text("name;n\nbad \xd9 byte;1\nzero\0byte;2\n", 32);
    auto content = KRJSONTableContent::fromCSV(text);
    ASSERT_EQ(content.columns().size(), 2u);
    const std::string path = (dir / "c.qxbin").string();
    ASSERT_TRUE(content.writeContentFile(path));
    auto back = KRJSONTableContent::readContentFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->columns().size(), 2u);
    EXPECT_EQ(back->columns()[0].texts, content.columns()[0].texts);
    // The stray byte and the zero byte have each become U+FFFD. The second literal is split
    // because the "b" of "byte" would otherwise be read as part of the hex escape.
    EXPECT_EQ(back->columns()[0].texts,
              (std::vector<std::string>{"bad \xef\xbf\xbd byte", "zero\xef\xbf\xbd" "byte"}));
}

TEST(KRJSONTableContent, ContentFileReadsBack) {
    auto dir = ambrel_test::freshDir("json-content-file");
    // "a" has one text and "b" two, so the file has to keep columns of different lengths.
    auto content = KRJSONTableContent::fromText(R"([{"a":"x","b":1},{"b":2}])");
    ASSERT_TRUE(content);
    const std::string path = (dir / "content.qxbin").string();
    ASSERT_TRUE(content->writeContentFile(path));
    auto back = KRJSONTableContent::readContentFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->contentType(), "JSON");
    EXPECT_EQ(namesOf(*back), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tableOf(*back), tableOf(*content));
    EXPECT_FALSE(KRJSONTableContent::readContentFile((dir / "missing.qxbin").string()));
}

}  // namespace
