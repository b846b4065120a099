// The package and single-file forms: round trips, outside readers of the
// package, safe saves, hard links of unchanged files, placeholders for
// unknown column kinds, names that would leave the package, damaged files.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/Digest/Digest.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Supplies the sample document, a way to alter its stored content, and the check that a document
// read back equals the sample. What sample() builds and what checkSample() expects must be changed
// together.
struct FilesTest : document_test::Fixture {
    // Gives six columns: the row numbers at index 0, then x, an opening collapser, label, a
    // closing collapser and y. The graph list ends up with four entries: "First", the opener of
    // "Group A", the second graph and the group's close.
    std::unique_ptr<AmbrelDocument> sample() {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", {"1", "2.5", "-3"});
        doc->dataTable().appendColumnRecordUndo(KRDataColumnCollapserOpen::createEmptyFor(doc.get()), false);
        texts(*doc, "label", {"a", "b b", "ä"});
        doc->dataTable().appendColumnRecordUndo(KRDataColumnCollapserClose::createEmptyFor(doc.get()), false);
        numbers(*doc, "y", {"10", "", "30"});
        auto a = KRParameterValue::createValueFor(doc.get());
        a->setName("a");
        // The value is set as text and read back as the number 4.5 by checkSample.
        a->setValue(std::string("4.5"));
        doc->addDefinition(a);
        doc->setGraphName(0, "First");
        doc->addNewGraph();
        doc->setGraphFlagged(1, true);
        // Groups the single entry at index 1. The opener takes that index, so the flagged graph
        // moves to 2 and the close comes at 3. The selection below uses the new index.
        doc->groupGraphs(1, 1, "Group A");
        doc->selectGraphNumber(2);
        return doc;
    }

    // The sample written as a package whose stored content `change` then
    // edits, as another program or a damaged copy might leave it.
    fs::path sampleWithContent(const std::function<void(platform::PropertyList&)>& change) {
        const fs::path path = folder / "t.ambrl";
        std::string error;
        EXPECT_TRUE(sample()->writeToPath(path.string(), &error)) << error;
        auto content = platform::PropertyListCodec::readFile(path / "Content.plist");
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the path returned before the missing content would be used.
        EXPECT_TRUE(content);
        if (!content) return path;
        change(*content);
        auto bytes = platform::PropertyListCodec::toBinary(*content);
        // Replaces Content.plist alone; the package's other files stay as the save wrote them. The
        // stream is a temporary that closes at the end of the statement, so the bytes are in the
        // file before a test opens it.
        std::ofstream(path / "Content.plist", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // The stored column entries with `added` after the first column.
    static void addAfterFirstColumn(platform::PropertyList& content, const std::vector<platform::PropertyList>& added) {
        // Builds a new list and puts it in place of the stored one. Entry 0 is the row numbers and
        // entry 1 is x, so the added entries start at index 2 and the opening collapser and all
        // after it move back.
        platform::PropertyList columns = platform::PropertyList::array();
        for (size_t i = 0; i < content.get("Columns")->size(); ++i) {
            columns.push(content.get("Columns")->asArray()[i]);
            if (i == 1)
                for (const platform::PropertyList& entry : added) columns.push(entry);
        }
        content.set("Columns", columns);
    }

    // Meant for a document just read or reverted, since it expects nothing to undo. A fatal
    // failure in here ends this function but not the test that called it.
    void checkSample(AmbrelDocument& doc) {
        // Five names for six columns: the row numbers are not among the names, and the two
        // collapsers have empty ones. The indexes below count the row numbers, so x is at 1 and y
        // at 5.
        EXPECT_EQ(columnNames(doc), (std::vector<std::string>{"x", "", "label", "", "y"}));
        auto columns = doc.dataTable().allColumns();
        ASSERT_EQ(columns.size(), 6u);
        EXPECT_EQ(cells(columns[1]), (std::vector<std::string>{"1", "2.5", "-3"}));
        EXPECT_EQ(cells(columns[3]), (std::vector<std::string>{"a", "b b", "ä"}));
        // Type 1 opens a collapsed range and type 2 closes it, so the two surround label at index
        // 3.
        EXPECT_EQ(columns[2]->collapserType(), 1);
        EXPECT_EQ(columns[4]->collapserType(), 2);
        EXPECT_EQ(cells(columns[5])[2], "30");
        ASSERT_EQ(doc.numberOfGraphs(), 4);
        EXPECT_EQ(doc.listOfAllGraphs()[1]->entryType(), "Group Open");
        EXPECT_EQ(static_cast<KRGraphGroupOpen*>(doc.graphNumber(1))->name(), "Group A");
        EXPECT_EQ(static_cast<KRGraphEntry*>(doc.graphNumber(0))->name(), "First");
        EXPECT_TRUE(doc.graphNumber(2)->flagged());
        EXPECT_EQ(doc.locationOfGraphOrGroup(doc.currentEntry()), 2);
        // A parameter that was lost gives 0 here, which differs from 4.5 and so fails the check.
        EXPECT_EQ(doc.valueForParameter("a").value_or(0), 4.5);
        EXPECT_FALSE(doc.canUndo());
    }

    // Returns what the command printed to its standard output. The exit status is dropped, and a
    // command that could not be started gives an empty string, so callers must check the text
    // itself.
    static std::string run(const std::string& command) {
        std::string out;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return out;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ::pclose(p);
        return out;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Two names with the same number are one file on disk, which tells a hard link from a copy of
    // equal content. A path that cannot be looked up gives 0.
    static ino_t inode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

}  // namespace

TEST_F(FilesTest, PackageRoundTripKeepsColumnsGroupsGraphsAndParameters) {
    auto doc = sample();
    const std::string path = (folder / "t.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    for (const std::string& name : {std::string("Contents/PkgInfo"), std::string("Content.plist"),
                                    std::string("Columns.plist"), std::string("Checksums.plist"),
                                    std::string("FileInfo.plist"), std::string("ColumnData.qxbin"),
                                    graphFile(path, 0), graphFile(path, 1)})
        EXPECT_TRUE(!name.empty() && fs::exists(fs::path(path) / name)) << name;
    // Each graph's file is named by its own identifier.
    EXPECT_EQ(graphFile(path, 0),
              "Graphs/" + static_cast<KRGraphEntry*>(doc->graphNumber(0))->drawing()->uuid() + ".plist");
    // Two graphs sharing one file would lose one of them, so the names have to differ.
    EXPECT_NE(graphFile(path, 0), graphFile(path, 1));
    EXPECT_EQ(bytesOf(fs::path(path) / "Contents/PkgInfo"), "MBDcQxPl");
    // The package fuzz target's seeds are made from this package (fuzz/make_members_seeds.py).
    if (const char* seeds = std::getenv("AMBREL_PACKAGE_SEED_DIR"))
        fs::copy(path, fs::path(seeds) / "sample.ambrl",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    auto back = AmbrelDocument::openDocument(path, &error);
    ASSERT_TRUE(back) << error;
    checkSample(*back);
    EXPECT_EQ(back->uuid(), doc->uuid());
    // No file of the temporary version is left beside the package.
    for (auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path().filename(), "t.ambrl");
}

TEST_F(FilesTest, SingleFileRoundTripKeepsTheSameContent) {
    auto doc = sample();
    // The ending of the name chooses the form: "ambrls" is written as one regular file, "ambrl" as
    // a package folder, both by the same call.
    const std::string path = (folder / "t.ambrls").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    EXPECT_TRUE(fs::is_regular_file(path));
    // The fuzz target's seed corpus is this file (fuzz/README.md).
    if (const char* seeds = std::getenv("AMBREL_DOCUMENT_SEED_DIR"))
        fs::copy_file(path, fs::path(seeds) / "sample.ambrls", fs::copy_options::overwrite_existing);
    auto back = AmbrelDocument::openDocument(path, &error);
    ASSERT_TRUE(back) << error;
    checkSample(*back);
}

TEST_F(FilesTest, OutsideReadersAgreeWithThePackage) {
    auto doc = sample();
    const fs::path path = folder / "t.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    // Prints two lines. The first has the type of the first column, the column counts of both
    // lists, the current graph, the kinds of the graph entries and the document's identifier; the
    // second has the stored checksum of Columns.plist. Content.plist lists all six columns, while
    // Columns.plist has three elements, for x, label and y.
    const std::string script =
        "import plistlib,sys\n"
        "p=sys.argv[1]\n"
        "c=plistlib.load(open(p+'/Content.plist','rb'))\n"
        "cols=plistlib.load(open(p+'/Columns.plist','rb'))\n"
        "s=plistlib.load(open(p+'/Checksums.plist','rb'))\n"
        "i=plistlib.load(open(p+'/FileInfo.plist','rb'))\n"
        "print(c['Columns'][0]['Type'], len(c['Columns']), len(cols), c['Current Graph'],"
        " [v.get('Type', 'Graph') for v in c['Drawing Views']],"
        " all(len(v['File Name'])==36 for v in c['Drawing Views'] if 'Type' not in v), i['UUID'])\n"
        "print(s['Columns.plist'])\n";
    // The unnamed stream is closed at the end of this statement, so the script is complete before
    // Python reads it.
    std::ofstream(folder / "check.py") << script;
    std::string out = run("/usr/bin/python3 " + (folder / "check.py").string() + " " + path.string());
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "Line Number 6 3 2 ['Graph', 'Group Open', 'Graph', 'Group Close'] True " + doc->uuid());
    // A SHA-256 sum is 64 hexadecimal digits. Taking that many after the first line break leaves
    // out the line end printed after the sum.
    const std::string stored = out.substr(out.find('\n') + 1, 64);
    const std::string sum = run("sha256sum " + (path / "Columns.plist").string()).substr(0, 64);
    EXPECT_EQ(stored, sum);
    // Two empty strings would also be equal, so the length shows that a sum was really computed.
    EXPECT_EQ(sum.size(), 64u);
}

TEST_F(FilesTest, UnchangedFilesAreLinkedAndNoLinkedFileIsEverWritten) {
    auto doc = sample();
    const fs::path path = folder / "t.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    // Someone else holds a link to the first version's files.
    fs::create_hard_link(path / "Columns.plist", folder / "kept-columns");
    // Remembered because the name in the package changes once the graph does, while the link made
    // below goes on holding the first version.
    const std::string firstGraph = graphFile(path, 0);
    fs::create_hard_link(path / firstGraph, folder / "kept-graph");
    const std::string keptColumns = bytesOf(folder / "kept-columns");
    const ino_t columnsInode = inode(path / "Columns.plist");
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    // Equal content would not be enough here, as a fresh copy has it too; the same inode shows
    // that the second save linked the file.
    EXPECT_EQ(inode(path / "Columns.plist"), columnsInode);
    EXPECT_EQ(graphFile(path, 0), firstGraph);
    EXPECT_EQ(inode(path / firstGraph), inode(folder / "kept-graph"));

    // Changed data: a new file, and the linked one is left as it was.
    auto* x = doc->dataTable().columnWithName("x");
    ASSERT_NE(x, nullptr);
    // One cell of x and the name of the first graph change, so the next save needs new files for
    // the column data and for that graph.
    doc->dataTable().changeFromDataTableStringColumnRow("99", x, 0);
    doc->setGraphName(0, "Renamed");
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    // The kept link still holds the old inode, so its number cannot have been given to the new
    // file and the comparison is reliable.
    EXPECT_NE(inode(path / "Columns.plist"), columnsInode);
    // Writing into the linked file in place would have changed it under this other name as well.
    EXPECT_EQ(bytesOf(folder / "kept-columns"), keptColumns);
    // A changed graph is stored under a new file name, and the file of the old name is gone from
    // the package.
    EXPECT_NE(graphFile(path, 0), firstGraph);
    EXPECT_FALSE(fs::exists(path / firstGraph));
    EXPECT_NE(inode(path / graphFile(path, 0)), inode(folder / "kept-graph"));
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(cells(back->dataTable().columnWithName("x"))[0], "99");
}

// A folder that refuses writes; for the superuser, whom permissions do not
// bind, a file-size limit makes the writes fail half way instead.
TEST_F(FilesTest, ASaveIntoAReadOnlyFolderFailsAndLeavesTheOldDocument) {
    auto doc = sample();
    const fs::path path = folder / "t.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error));
    const std::string before = bytesOf(path / "Content.plist");
    int saved = 0;
    // Registered after the first, successful save, so the count is of the refused ones. The block
    // refers to the local counter, so the observer has to be removed before this function ends.
    platform::NotificationCenter::defaultCenter().addObserver(this, "KRDocumentSaved", nullptr,
                                                             [&](const platform::Notification&) { ++saved; });
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write goes past the size limit. Ignored, it
    // leaves the write to fail with an error that the save can report.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (::geteuid() == 0) {
        // Only the soft limit is lowered, so the old value can be set again afterwards. Files of
        // up to 64 bytes can still be written, which is why the save fails part of the way through
        // and not at its start.
        struct rlimit small = old;
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    doc->setGraphName(0, "Changed");
    // These two checks must not be fatal ones: returning here would leave the size limit, the
    // ignored signal and the folder's permissions in place for the tests that follow.
    EXPECT_FALSE(doc->writeToPath(path.string(), &error));
    EXPECT_FALSE(doc->writeToPath((folder / "t.ambrls").string(), &error));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Comes after the old limit is back. The other way round, a write past 64 bytes in between
    // could end the test process.
    std::signal(SIGXFSZ, oldSignal);
    fs::permissions(folder, fs::perms::owner_all);
    // Neither the refused single file nor a temporary version of either save may be left in the
    // folder.
    EXPECT_FALSE(fs::exists(folder / "t.ambrls"));
    for (auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path().filename(), "t.ambrl");
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(saved, 0);
    // Both the stored bytes and the name read back belong to the first save, so the change to
    // "Changed" reached no part of the old package.
    EXPECT_EQ(bytesOf(path / "Content.plist"), before);
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<KRGraphEntry*>(back->graphNumber(0))->name(), "First");
}

// A package is a folder: a plain file at its path is never replaced, and the
// refusal is reported.
TEST_F(FilesTest, APackageSaveOverAPlainFileIsRefusedWithAMessage) {
    auto doc = sample();
    const fs::path path = folder / "t.ambrl";
    std::ofstream(path) << "not a package";
    // Messages from earlier are dropped, so the one found below must come from this save.
    app_test::clearMessages();
    std::string error;
    EXPECT_FALSE(doc->writeToPath(path.string(), &error));
    EXPECT_EQ(error, "Could not save \"" + path.string() + "\": a file of another kind is in the way.");
    EXPECT_TRUE(app_test::received("Could not save \"" + path.string() + "\": a file of another kind is in the way."));
    EXPECT_EQ(bytesOf(path), "not a package");
    for (auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path().filename(), "t.ambrl");
}

TEST_F(FilesTest, UnknownColumnKindsAreKeptAndWrittenBackUnchanged) {
    platform::PropertyList future = platform::PropertyList::dictionary();
    future.set("Type", platform::PropertyList::string("Future Column"));
    future.set("Setting", platform::PropertyList::integer(7));
    const fs::path path = sampleWithContent([&](platform::PropertyList& content) { addAfterFirstColumn(content, {future}); });

    std::string error;
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    // Every known column after the unknown one is still read with its data.
    EXPECT_EQ(cells(back->dataTable().columnWithName("y"))[2], "30");
    // The entry is taken from the package to a single file and on to a new package, so both forms
    // have to read it and write it.
    const fs::path again = folder / "again.ambrls";
    ASSERT_TRUE(back->writeToPath(again.string(), &error)) << error;
    auto single = AmbrelDocument::openDocument(again.string(), &error);
    ASSERT_TRUE(single);
    const fs::path last = folder / "last.ambrl";
    ASSERT_TRUE(single->writeToPath(last.string(), &error));
    auto written = platform::PropertyListCodec::readFile(last / "Content.plist");
    ASSERT_TRUE(written);
    // The entry has to keep its place as well as its values: index 2, right after the row numbers
    // and x, where it was put in.
    const platform::PropertyList& kept = written->get("Columns")->asArray()[2];
    EXPECT_EQ(kept.get("Type")->asString(), "Future Column");
    EXPECT_EQ(kept.get("Setting")->asInteger(), 7);
    EXPECT_EQ(cells(single->dataTable().columnWithName("label"))[1], "b b");
}

// An entry that names no kind is left out with a message;
// the columns after it are read as usual.
TEST_F(FilesTest, AColumnEntryWithoutATypeIsLeftOut) {
    platform::PropertyList untyped = platform::PropertyList::dictionary();
    // The key is there but holds a number and not a text, which counts as having no type. The text
    // added next to it is not even a dictionary.
    untyped.set("Type", platform::PropertyList::integer(3));
    const fs::path path = sampleWithContent([&](platform::PropertyList& content) {
        addAfterFirstColumn(content, {untyped, platform::PropertyList::string("not an entry")});
    });

    std::string error;
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(app_test::received("A column of the document has no type; it was left out."));
    // The sample's check expects exactly six columns, so it also shows that neither of the two
    // entries left a column behind.
    checkSample(*back);
}

TEST_F(FilesTest, NamesThatLeaveThePackageAreRefusedAndGroupsAreBalanced) {
    std::ofstream(folder / "secret.plist") << "outside";
    const fs::path path = sampleWithContent([](platform::PropertyList& content) {
        platform::PropertyList views = platform::PropertyList::array();
        platform::PropertyList escape = platform::PropertyList::dictionary();
        // Graph files are looked for as "Graphs/" plus the name plus ".plist", so this name leads
        // to secret.plist beside the package. That file exists, so the refusal cannot come from a
        // file that was not found.
        escape.set("File Name", platform::PropertyList::string("../../secret"));
        views.push(escape);
        // A good graph follows the refused one, to show that reading goes on after it. It is the
        // single entry left in the list.
        views.push(content.get("Drawing Views")->asArray()[0]);
        content.set("Drawing Views", views);
        // An opener without its close, and a close before any opener.
        platform::PropertyList columns = platform::PropertyList::array();
        // The stored list becomes the row numbers, a close and an opener. The reader drops the
        // close, which has nothing to close, and adds one for the opener, so three columns remain:
        // the row numbers, type 1 and type 2.
        columns.push(content.get("Columns")->asArray()[0]);
        platform::PropertyList close = platform::PropertyList::dictionary();
        close.set("Type", platform::PropertyList::string("Close Collapser"));
        columns.push(close);
        columns.push(content.get("Columns")->asArray()[2]);
        content.set("Columns", columns);
    });

    std::string error;
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(app_test::received("A graph of the document names a file outside it; the graph was left out."));
    EXPECT_EQ(back->numberOfGraphs(), 1);
    EXPECT_EQ(static_cast<KRGraphEntry*>(back->graphNumber(0))->name(), "First");
    auto all = back->dataTable().allColumns();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->collapserType(), 1);
    EXPECT_EQ(all[2]->collapserType(), 2);
    EXPECT_TRUE(app_test::received(
        "Unbalanced column list in file (unexpected close), if this file was saved by the most recent beta please "
        "report.  Save the file to fix the problem."));
    // A message of its own for the opener without a close; the stray close before it was reported
    // separately, so one file can bring both.
    EXPECT_TRUE(app_test::received(
        "Unbalanced column list in file (missing a close), if this file was saved by the most recent beta please "
        "report."));
}

TEST_F(FilesTest, AColumnFileOutsideThePackageIsNotReadAndSaysSo) {
    auto doc = sample();
    const fs::path path = folder / "t.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error));
    // A list of texts beside the package, and one of the same name inside it:
    // neither may be taken for the column's data.
    platform::PropertyList stolen = platform::PropertyList::array();
    for (const char* t : {"7", "8"}) stolen.push(platform::PropertyList::string(t));
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(folder / "secret.plist", stolen));
    fs::create_directories(path / "Columns");
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path / "Columns" / "secret.plist", stolen));
    auto list = platform::PropertyListCodec::readFile(path / "Columns.plist");
    ASSERT_TRUE(list && list->isArray() && list->asArray().size() >= 2);
    platform::PropertyList::Array elements = list->asArray();
    // Elements 0 and 1 hold the data of x and label. The two changes cover both keys under which
    // an element can name a file, once with a relative path that climbs out and once with an
    // absolute one.
    elements[0] = platform::PropertyList::dictionary({{"File", platform::PropertyList::string("../secret.plist")}});
    elements[1] = platform::PropertyList::dictionary({{"Data file", platform::PropertyList::string("/tmp/label")}});
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path / "Columns.plist", platform::PropertyList::array(elements)));

    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(app_test::received(
        "The column \"x\" names a file outside the document (\"../secret.plist\"); it was not read and the column is "
        "empty."));
    EXPECT_TRUE(app_test::received(
        "The column \"label\" names a file outside the document (\"/tmp/label\"); it was not read and the column is "
        "empty."));
    auto columns = back->dataTable().allColumns();
    // A column whose data is refused stays in its place with its name and has no entries, so the
    // columns after it keep their indexes.
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[1]->name(), "x");
    EXPECT_EQ(columns[1]->howManyEntries(), 0);
    EXPECT_EQ(columns[3]->name(), "label");
    EXPECT_EQ(columns[3]->howManyEntries(), 0);
    EXPECT_EQ(cells(columns[5]), (std::vector<std::string>{"10", "", "30"}));  // the others as they were
}

TEST_F(FilesTest, ASingleFileCutShortOpensWithAMessageOrNotAtAll) {
    auto doc = sample();
    const fs::path path = folder / "t.ambrls";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error));
    const std::string whole = bytesOf(path);
    const fs::path cut = folder / "cut.ambrls";
    // Makes about 120 cuts whatever the size: a file of 12000 bytes is cut at every 100th. The
    // lower bound of 1 matters for a file under 120 bytes, where a step of 0 would keep the loop
    // from ending.
    const size_t step = std::max<size_t>(1, whole.size() / 120);
    // Starts with an empty file and stops short of the whole one, so each file tried here lacks at
    // least one byte.
    for (size_t n = 0; n < whole.size(); n += step) {
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(whole.data(), std::streamsize(n));
        std::string why;
        auto back = AmbrelDocument::openDocument(cut.string(), &why);
        // A document that does open is not looked at further. What is required is that a refusal
        // gives its reason and that no cut brings the reader down.
        if (!back) {
            EXPECT_FALSE(why.empty()) << n;
        }
    }
}

#include "app/Programs/Batch/KRCommandLine.h"

namespace {

TEST_F(FilesTest, TheBatchModeFillsATemplateFromACsvFileAndSetsVariables) {
    auto doc = sample();
    // This local folder hides the fixture's one of the same name. The process number keeps test
    // runs at the same time apart, and what an earlier run with that number left is removed first.
    const fs::path folder = fs::path(::testing::TempDir()) / ("ambrel-batch-doc-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string error;
    ASSERT_TRUE(doc->writeToPath((folder / "t.ambrls").string(), &error)) << error;
    std::ofstream(folder / "data.csv") << "p,q\n5,6\n7,8\n";

    std::ostringstream out;
    // The data file is given by its bare name and has to be found through the folder passed along,
    // while the template and the output have full paths. The template is a single file and the
    // output a package, so the run also changes the form.
    int status = KRCommandLine({"ambrel", "-cmdline", "data.csv", "-script", (folder / "t.ambrls").string(),
                                "-v", "a=9", "-output", (folder / "filled.ambrl").string()},
                               folder.string(), folder.string(), out);
    EXPECT_EQ(status, 0) << out.str();
    auto filled = AmbrelDocument::openDocument((folder / "filled.ambrl").string(), &error);
    ASSERT_TRUE(filled) << error << "\n" << out.str();
    auto columns = filled->dataTable().allColumns();
    // The file's two columns overwrite the first two shown columns.
    ASSERT_GE(columns.size(), 4u);
    // The first line of the file holds names, so the cells start with 5. The column x had three
    // rows and now has the file's two.
    EXPECT_EQ(cells(columns[1]), (std::vector<std::string>{"5", "7"}));
    // The value from the command line takes the place of the 4.5 stored in the template.
    EXPECT_EQ(filled->valueForParameter("a").value_or(0), 9);
    fs::remove_all(folder);
}

}  // namespace

#include "app/Foundation/Shell/KRWorkTicket.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace {

TEST_F(FilesTest, AWorkTicketFillsItsTemplateFileAfterFile) {
    auto doc = sample();
    std::string error;
    const fs::path package = folder / "template.ambrl";
    ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    std::ofstream(folder / "first.csv") << "p\n5\n7\n";
    std::ofstream(folder / "second.csv") << "q\n8\n9\n";
    const std::string missing = (folder / "missing.csv").string();
    // The missing file stands between the two good ones, so the second can be filled in only if
    // the reader goes on after the failure.
    platform::PropertyList ticket = KRWorkTicket::content(
        package.string(), {}, {(folder / "first.csv").string(), missing, (folder / "second.csv").string()},
        {{"a", "11"}}, {}, folder.string());
    const fs::path ticketPath = folder / "job.ambrlticket";
    std::ofstream(ticketPath) << platform::PropertyListCodec::toXML(ticket);

    app_test::clearMessages();
    // A ticket is opened by the same call as a document; what comes back is the template already
    // filled.
    auto filled = AmbrelDocument::openDocument(ticketPath.string(), &error);
    ASSERT_TRUE(filled) << error;
    auto columns = filled->dataTable().allColumns();
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(cells(columns[1]), (std::vector<std::string>{"5", "7"})) << "the first file from the first shown column";
    // The first file filled x, so the second goes on to y at index 5. The label column at index 3,
    // inside the collapser pair, is passed over and keeps its texts.
    EXPECT_EQ(cells(columns[5]), (std::vector<std::string>{"8", "9"})) << "the second after what the first wrote";
    EXPECT_EQ(cells(columns[3]), (std::vector<std::string>{"a", "b b", "ä"}));
    EXPECT_EQ(filled->valueForParameter("a").value_or(0), 11);
    EXPECT_TRUE(app_test::received("Could not open the file " + missing));
    EXPECT_FALSE(filled->fullPathName()) << "a filled template has no file of its own";
    EXPECT_EQ(filled->workTicketName(), ticketPath.string());

    std::ofstream(folder / "broken.ambrlticket") << "not a property list";
    // A ticket that cannot be read gives no document at all, unlike a missing data file, and the
    // reason names the ticket.
    EXPECT_FALSE(AmbrelDocument::openDocument((folder / "broken.ambrlticket").string(), &error));
    EXPECT_NE(error.find("broken.ambrlticket"), std::string::npos) << error;
}

TEST_F(FilesTest, RevertRestoresTheStoredDocumentAndLeavesNothingToUndo) {
    for (const char* name : {"revert.ambrl", "revert.ambrls"}) {
        auto doc = sample();
        std::string error;
        const fs::path path = folder / name;
        ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        // Three kinds of change, to a graph, the columns and the parameters, so that a revert that
        // restores just one part of the document is noticed.
        doc->setGraphName(0, "Changed");
        numbers(*doc, "extra", {"1"});
        doc->addDefinition(KRParameterValue::createValueFor(doc.get()));

        // The failed revert comes before the good one, while the changes are still there to be
        // lost. The stored file has to be read before the open document is given up.
        EXPECT_FALSE(doc->revertToContentsOfPath((folder / "gone.ambrl").string(), &error));
        EXPECT_EQ(columnNames(*doc).back(), "extra") << "a file that cannot be read changes nothing";

        ASSERT_TRUE(doc->revertToContentsOfPath(path.string(), &error)) << error;
        // The check expects six columns and the name "First", so the added column and the new name
        // must both be gone.
        checkSample(*doc);
        EXPECT_FALSE(doc->undoManager()->canUndo()) << name;
    }
}

}  // namespace

TEST_F(FilesTest, AGraphKeepsItsCommandsThroughBothFileForms) {
    for (const char* name : {"g.ambrl", "g.ambrls"}) {
        auto doc = AmbrelDocument::makeEmpty(false);
        auto* entry = static_cast<KRGraphEntry*>(doc->graphNumber(0));
        DataDocumentDrawing* graph = entry->drawing();
        ASSERT_EQ(graph->commandList().size(), 3u) << "style sheet, canvas and main axis";
        // A command of a kind the program does not know, as in the test of the unknown column. It
        // still has to become a command that keeps all its settings.
        platform::PropertyList stored = platform::PropertyList::dictionary();
        stored.set("Type", platform::PropertyList::string("Some Later Kind"));
        stored.set("Setting", platform::PropertyList::integer(7));
        auto command = graph->controllerForPropertyList(stored, nullptr);
        ASSERT_TRUE(command);
        graph->appendCommand(command);
        const std::string path = (folder / name).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        auto back = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(back) << error;
        DataDocumentDrawing* read = static_cast<KRGraphEntry*>(back->graphNumber(0))->drawing();
        // The three commands of a new graph and the added one, which stays last at index 3.
        ASSERT_EQ(read->commandList().size(), 4u) << name;
        platform::PropertyList again = read->commandList()[3]->propertyList(platform::PropertyList());
        // Both keys are looked for before their values are read, because a key that is not there
        // gives a null pointer.
        ASSERT_TRUE(again.get("Type") && again.get("Setting")) << name;
        EXPECT_EQ(again.get("Type")->asString(), "Some Later Kind");
        EXPECT_EQ(again.get("Setting")->asInteger(), 7);
    }
}

namespace {
TEST_F(FilesTest, TheColumnMergesRememberedChoicesAreSavedInBothForms) {
    using PL = platform::PropertyList;
    // One remembered merge: its input has the column m, its output x and y, and the connection
    // joins 0 to 1. The key is the text "0" because the keys of a property list's dictionary are
    // strings.
    const PL cached = PL::array({PL::dictionary({{"Input", PL::array({PL::string("m")})},
                                                 {"Output", PL::array({PL::string("x"), PL::string("y")})},
                                                 {"Connections", PL::dictionary({{"0", PL::integer(1)}})}})});
    for (const char* name : {"t.ambrl", "t.ambrls"}) {
        SCOPED_TRACE(name);
        auto doc = sample();
        // The choices are put straight into the document's controller without a merge being made,
        // so the columns stay those of the sample.
        KRColumnMergeController::mergeControllerOf(doc->dataTable()).setFromPropertyList(cached);
        const std::string path = (folder / name).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        auto back = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(back) << error;
        // This call gives a pointer that may be null, so the test can tell a document read without
        // any merge choices from one that has them.
        const auto* merge = KRColumnMergeController::existingMergeControllerOf(back->dataTable());
        ASSERT_TRUE(merge);
        // Compares the whole nested list, so a lost connection or a changed order of the names
        // fails as well.
        EXPECT_TRUE(merge->cachedLists() == cached);
    }
}
}  // namespace
