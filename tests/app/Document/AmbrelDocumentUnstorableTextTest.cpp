// Texts the stored forms cannot hold (a NUL character, bytes that are not
// UTF-8): titles from a data file are kept encoded, and a save that meets one
// anyway fails with a message and leaves the earlier document whole, never
// writing a part it could not encode.
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Document/KRGraphListEntry.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

struct UnstorableTextTest : document_test::Fixture {
    std::unique_ptr<AmbrelDocument> sample() {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", {"1", "2"});
        auto a = KRParameterValue::createValueFor(doc.get());
        a->setName("a");
        a->setValue(std::string("4.5"));
        doc->addDefinition(a);
        doc->setGraphName(0, "First");
        return doc;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file of a package (or the single file) by its path inside it.
    static std::map<std::string, std::string> snapshot(const fs::path& path) {
        std::map<std::string, std::string> files;
        if (fs::is_regular_file(path)) {
            files[""] = bytesOf(path);
            return files;
        }
        for (auto& e : fs::recursive_directory_iterator(path))
            if (e.is_regular_file()) files[fs::relative(e.path(), path).string()] = bytesOf(e.path());
        return files;
    }
};

}  // namespace

TEST_F(UnstorableTextTest, ColumnTitlesThatTheFormCannotHoldAreKeptEncoded) {
    auto doc = sample();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("a\0b", 3), "a" + kReplacement + "b"},
        {"t\xFF", "t" + kReplacement},
        {"\xC3(", kReplacement + "("},             // a lead byte without its follower
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
        {"plain \xC3\xA4", "plain \xC3\xA4"},
    };
    for (auto& [given, kept] : cases) numbers(*doc, given, {"1"});
    std::vector<std::string> expected = {"x"};
    for (auto& c : cases) expected.push_back(c.second);
    EXPECT_EQ(columnNames(*doc), expected);

    for (const char* name : {"t.ambrl", "t.ambrls"}) {
        std::string error;
        ASSERT_TRUE(doc->writeToPath((folder / name).string(), &error)) << name << ": " << error;
        auto back = AmbrelDocument::openDocument((folder / name).string(), &error);
        ASSERT_TRUE(back) << name << ": " << error;
        EXPECT_EQ(columnNames(*back), expected) << name;
    }
}

// A text that reaches a save all the same (here a graph's name, which goes to
// its own graph file, and a variable's value, which goes to the contents) is
// refused: the save fails, says which part, and the earlier document stays.
TEST_F(UnstorableTextTest, ASaveThatCannotEncodeAPartFailsAndKeepsTheEarlierDocument) {
    struct Case {
        const char* what;
        std::function<void(AmbrelDocument&)> spoil;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"graph name", [](AmbrelDocument& d) { d.setGraphName(0, std::string("Fi\0rst", 6)); }, "\"Graphs\" (graph 1)"},
        {"variable value",
         [](AmbrelDocument& d) { d.changeParameterWithValue("a", std::string("4\0", 2) + "\xFF"); },
         "Content.plist"},
    };
    for (const Case& c : cases) {
        for (const char* name : {"t.ambrl", "t.ambrls"}) {
            SCOPED_TRACE(std::string(c.what) + " in " + name);
            const fs::path path = folder / name;
            fs::remove_all(path);
            auto doc = sample();
            std::string error;
            ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
            const auto before = snapshot(path);
            c.spoil(*doc);
            app_test::clearMessages();
            error.clear();
            EXPECT_FALSE(doc->writeToPath(path.string(), &error));
            EXPECT_NE(error.find("Could not save"), std::string::npos) << error;
            EXPECT_NE(error.find("NUL character"), std::string::npos) << error;
            if (fs::path(name).extension() == ".ambrl") {
                EXPECT_NE(error.find(c.part), std::string::npos) << error;
            }
            EXPECT_EQ(snapshot(path), before);
            for (auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
            auto back = AmbrelDocument::openDocument(path.string(), &error);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(static_cast<KRGraphEntry*>(back->graphNumber(0))->name(), "First");
            EXPECT_EQ(back->valueForParameter("a").value_or(0), 4.5);
        }
    }
}

// The batch job end to end: a data file holding a NUL byte (here in its
// title) is binary data, never text: the job says so, fails and writes
// nothing, where it once made a table of it.
TEST_F(UnstorableTextTest, TheBatchModeRefusesADataFileWithANulAndWritesNothing) {
    auto doc = sample();
    std::string error;
    ASSERT_TRUE(doc->writeToPath((folder / "t.ambrls").string(), &error)) << error;
    std::ofstream(folder / "data.csv", std::ios::binary) << std::string("a\0b,c\n1,2\n3,4\n", 15);
    std::ostringstream out;
    const int status = KRCommandLine({"ambrel", "-cmdline", "data.csv", "-script", (folder / "t.ambrls").string(),
                                      "-output", (folder / "filled.ambrl").string()},
                                     folder.string(), folder.string(), out);
    EXPECT_EQ(status, 1) << out.str();
    EXPECT_NE(out.str().find("The file \"data.csv\" is not a text file: nothing was imported from it."),
              std::string::npos)
        << out.str();
    EXPECT_FALSE(fs::exists(folder / "filled.ambrl"));
}

// Cells of a number or text column that are not UTF-8 (from a damaged data
// file) no longer stop every save of a package: columns small enough for its
// contents keep them encoded, as titles are. (The single file holds cells as
// bytes; those that are not UTF-8 read back encoded the same way.)
TEST_F(UnstorableTextTest, CellsThatAreNotUTF8AreKeptEncodedAndTheSaveSucceeds) {
    auto doc = AmbrelDocument::makeEmpty(false);
    const std::vector<std::string> cells = {"0", "\xFF" "7", "2"};
    numbers(*doc, "n", cells);
    texts(*doc, "t", cells);
    std::string error;
    ASSERT_TRUE(doc->writeToPath((folder / "cells.ambrl").string(), &error)) << error;
    auto back = AmbrelDocument::openDocument((folder / "cells.ambrl").string(), &error);
    ASSERT_TRUE(back) << error;
    for (const char* column : {"n", "t"}) {
        AmbrelColumn* c = back->dataTable().columnWithName(column);
        ASSERT_TRUE(c) << column;
        EXPECT_EQ(c->stringVersionForRows(), (std::vector<std::string>{"0", kReplacement + "7", "2"})) << column;
    }
}

// A single file damaged so that cells of its number and text columns are not
// UTF-8 (its streams hold the cells as bytes): the document opens with the
// bad bytes replaced, and a save into a package and into a single file gives
// back the same cells, none of them emptied.
TEST_F(UnstorableTextTest, CellsOfADamagedSingleFileSurviveASaveIntoAPackage) {
    auto doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "n", {"1", "Zn5", "3"});
    texts(*doc, "t", {"a", "Zt", "a"});
    const fs::path single = folder / "damaged.ambrls";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(single.string(), &error)) << error;
    std::string bytes = bytesOf(single);
    for (const std::string& cell : {std::string("Zn5\0", 4), std::string("Zt\0", 3)}) {
        const size_t at = bytes.find(cell);
        ASSERT_NE(at, std::string::npos) << cell;
        ASSERT_EQ(bytes.find(cell, at + 1), std::string::npos) << cell;
        bytes[at] = '\xFF';
    }
    std::ofstream(single, std::ios::binary | std::ios::trunc) << bytes;

    const std::map<std::string, std::vector<std::string>> expected = {{"n", {"1", kReplacement + "n5", "3"}},
                                                                      {"t", {"a", kReplacement + "t", "a"}}};
    auto opened = AmbrelDocument::openDocument(single.string(), &error);
    ASSERT_TRUE(opened) << error;
    auto cellsOf = [](AmbrelDocument& d) {
        std::map<std::string, std::vector<std::string>> out;
        for (const char* name : {"n", "t"})
            if (AmbrelColumn* c = d.dataTable().columnWithName(name)) out[name] = cells(c);
        return out;
    };
    EXPECT_EQ(cellsOf(*opened), expected);
    for (const char* name : {"again.ambrl", "again.ambrls"}) {
        ASSERT_TRUE(opened->writeToPath((folder / name).string(), &error)) << name << ": " << error;
        auto back = AmbrelDocument::openDocument((folder / name).string(), &error);
        ASSERT_TRUE(back) << name << ": " << error;
        EXPECT_EQ(cellsOf(*back), expected) << name;
        back->disconnectBeforeClosing();
    }
    opened->disconnectBeforeClosing();
}
