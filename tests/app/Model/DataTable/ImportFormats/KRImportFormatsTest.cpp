// The table of import formats: one row per format, a file found by its
// ending or its content, and the desktop's MIME types in step with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path desktopFolder() {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    EXPECT_TRUE(source) << "AMBREL_SOURCE_DIR is not set (run through ctest)";
    return fs::path(source ? source : ".") / "app" / "desktop";
}

const KRImportFormat* claiming(const std::string& type) {
    for (const auto& f : KRImportFormats::all())
        for (const char* t : f.mimeTypes)
            if (t && type == t) return &f;
    return nullptr;
}

struct Files : ::testing::Test {
    Files() {
        dir = fs::temp_directory_path() / ("ambrel-import-formats-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Files() override { fs::remove_all(dir); }
    std::string file(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    fs::path dir;
};

}  // namespace

TEST(ImportFormats, EachEndingNamesOneFormatAndEachReaderHasWhatItNeeds) {
    std::map<std::string, std::string> owner;
    for (const auto& f : KRImportFormats::all()) {
        SCOPED_TRACE(f.name);
        for (const char* e : f.endings) {
            if (!e) continue;
            EXPECT_EQ(std::string(e), KRImportFormats::loweredEnding(std::string("x.") + e)) << "not lower case";
            EXPECT_TRUE(owner.emplace(e, f.name).second) << e << " is named by " << owner[e] << " too";
        }
        // A converter is what reads another program's documents, and nothing else has one.
        EXPECT_EQ(f.reader == KRImportReader::OtherDocument, f.converter != nullptr);
        // Whatever opens as data is read by the import, so Open and Import Data take the same files.
        if (f.opening == KRImportOpening::Import || f.opening == KRImportOpening::Columns) {
            EXPECT_NE(f.reader, KRImportReader::None);
        }
        if (f.reader == KRImportReader::None) {
            EXPECT_FALSE(f.text);
        }
    }
    const KRImportFormat& text = KRImportFormats::delimitedText();
    EXPECT_EQ(&text, &KRImportFormats::all().back());
    EXPECT_EQ(text.reader, KRImportReader::DelimitedText);
    EXPECT_EQ(text.opening, KRImportOpening::Import);
    EXPECT_TRUE(text.text);
}

TEST(ImportFormats, AFileNameGivesItsFormatByItsEndingInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/Sheet.XLSX", "Workbook"},     {"/d/old.xls", "Workbook"},        {"/d/t.xltm", "Workbook"},
        {"/d/m4.Mat", "MATLAB file"},      {"/d/nc3.nc", "netCDF file"},      {"/d/bank.qif", "QIF file"},
        {"/d/run.csv", "Delimited text"},  {"/d/run.csv.gz", "Delimited text"}, {"/d/README", "Delimited text"},
        {"/d/.hidden", "Delimited text"},  {"/d/a.b/noending", "Delimited text"}, {"/d/p.PNG", "Picture"},
        {"/d/g.ambrl", "Ambrel document"}, {"/d/g.vesk", "Ambrel document"},  {"/d/r.rtfd", "RTF text"},
        {"/d/j.ambrlticket", "Work ticket"}, {"/d/o.dobject", "Data object"}, {"/d/t.qxtable", "Table file"},
    };
    for (const auto& [path, name] : cases) EXPECT_STREQ(KRImportFormats::byName(path).name, name) << path;
    EXPECT_EQ(KRImportFormats::endingsOf(KRImportReader::Workbook),
              (std::vector<std::string>{"xlsx", "xls", "xltx", "xltm"}));
}

// A signature is looked for where the name says plain text or nothing; the
// ending of a format of its own decides without the content.
TEST_F(Files, TheContentDecidesWhereTheNameSaysPlainTextOrNothing) {
    std::string cricket = "*\rx\ty\r1\t2\r";
    cricket.resize(40, '\r');
    const std::string inText = file("graph.csv", cricket);
    const std::string bare = file("graph", cricket);
    const std::string asQIF = file("graph.qif", cricket);
    fs::create_directories(dir / "store.thing");
    file("store.thing/DataObject.plist", "<plist/>");
    fs::create_directories(dir / "plain.thing");
    const std::pair<std::string, const char*> cases[] = {
        {inText, "Cricket Graph document"},
        {bare, "Cricket Graph document"},
        {asQIF, "QIF file"},
        {(dir / "store.thing").string(), "Data object"},
        {(dir / "plain.thing").string(), "Delimited text"},
        {file("plain.csv", "x,y\n1,2\n"), "Delimited text"},
        {(dir / "missing.txt").string(), "Delimited text"},
    };
    for (const auto& [path, name] : cases) EXPECT_STREQ(KRImportFormats::of(path).name, name) << path;
    // The name alone never reads the file.
    EXPECT_STREQ(KRImportFormats::byName(inText).name, "Delimited text");
    // A pipe is never opened: nobody writes to this one, and an open would wait for good.
    const fs::path pipe = dir / "fifo.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_STREQ(KRImportFormats::of(pipe.string()).name, "Delimited text");
}

// The desktop entry claims exactly the MIME types the table gives, each of a
// format that opens; the types the package defines name the endings of
// their format.
TEST(ImportFormats, TheDesktopsMIMETypesAreThoseOfTheTable) {
    const std::string entry = readAll(desktopFolder() / "org.ambrel.Ambrel.desktop");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(entry, line, std::regex("(^|\n)MimeType=([^\n]*)")));
    std::set<std::string> claimed;
    std::stringstream list(line[2].str());
    for (std::string type; std::getline(list, type, ';');)
        if (!type.empty()) claimed.insert(type);
    std::set<std::string> inTable;
    for (const auto& f : KRImportFormats::all())
        for (const char* t : f.mimeTypes)
            if (t) inTable.insert(t);
    EXPECT_EQ(claimed, inTable);
    for (const std::string& type : claimed) {
        const KRImportFormat* format = claiming(type);
        ASSERT_TRUE(format) << type;
        EXPECT_NE(format->opening, KRImportOpening::Refused) << type;
    }

    const std::string types = readAll(desktopFolder() / "org.ambrel.Ambrel.xml");
    const std::regex definition("<mime-type type=\"([^\"]+)\">([\\s\\S]*?)</mime-type>");
    const std::regex glob("<glob pattern=\"\\*\\.([^\"]+)\"");
    int defined = 0;
    for (auto d = std::sregex_iterator(types.begin(), types.end(), definition); d != std::sregex_iterator(); ++d) {
        ++defined;
        const std::string type = (*d)[1].str(), body = (*d)[2].str();
        SCOPED_TRACE(type);
        EXPECT_TRUE(claimed.contains(type)) << "the entry does not open the type the package defines";
        const KRImportFormat* format = claiming(type);
        ASSERT_TRUE(format);
        int globs = 0;
        for (auto g = std::sregex_iterator(body.begin(), body.end(), glob); g != std::sregex_iterator(); ++g, ++globs)
            EXPECT_TRUE(format->namedBy((*g)[1].str())) << (*g)[1].str();
        EXPECT_GT(globs, 0);
    }
    EXPECT_EQ(defined, 2);
}
