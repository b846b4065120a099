// Graph files of a package: each graph's file named by its identifier and
// reused while the graph is unchanged, wherever the graph moves in the list;
// the files of older packages ("GraphN") still read; missing, damaged or
// doubly named graph files.
#include <sys/stat.h>

#include <fstream>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Saves a package of three graphs, disturbs the list, the files or Content.plist, then saves or
// opens again and compares what is on disk. File names show which file an entry points to, and
// inode numbers show whether that file was linked or written anew. Places in the list shift with
// each move, so the tests record names and inodes before the move and look graphs up by their new
// place after it.
struct GraphFilesTest : document_test::Fixture {
    // The empty document already holds one graph, which becomes A; the two added ones follow it at
    // places 1 and 2. The column x gives the package some data besides the graphs.
    std::unique_ptr<AmbrelDocument> threeGraphs() {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", {"1", "2"});
        doc->setGraphName(0, "A");
        doc->addNewGraph();
        doc->setGraphName(1, "B");
        doc->addNewGraph();
        doc->setGraphName(2, "C");
        return doc;
    }
    // Hard links to one file share an inode number, so an equal number under two packages means
    // the file was linked. A path that stat can't read gives 0.
    static ino_t inode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // An entry that is null or not a KRGraphEntry gives "(none)", so a wrong place fails the
    // comparison instead of crashing the test.
    static std::string nameOf(AmbrelDocument& doc, int64_t i) {
        auto* g = dynamic_cast<KRGraphEntry*>(doc.graphNumber(i));
        return g ? g->name() : std::string("(none)");
    }
    // Changes the package's list behind the document's back: decode, let the callback edit, encode
    // again. It returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper
    // but not the test that called it.
    static void rewriteContent(const fs::path& package, const std::function<void(platform::PropertyList&)>& change) {
        auto content = platform::PropertyListCodec::readFile(package / "Content.plist");
        ASSERT_TRUE(content);
        change(*content);
        auto bytes = platform::PropertyListCodec::toBinary(*content);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the package.
        std::ofstream(package / "Content.plist", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

}  // namespace

TEST_F(GraphFilesTest, AMovedGraphKeepsItsFileAndOnlyAChangedGraphIsWrittenAgain) {
    auto doc = threeGraphs();
    const fs::path path = folder / "t.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    // The names are relative to the package, with the "Graphs/" folder in front, so they can be
    // appended to any package path.
    const std::string a = graphFile(path, 0), b = graphFile(path, 1), c = graphFile(path, 2);
    const ino_t ia = inode(path / a), ib = inode(path / b), ic = inode(path / c);

    // C goes first and B changes: A and C come from their earlier files under
    // their names, B gets a new file.
    doc->moveGraph(2, 0);
    // The move turned A B C into C A B, so B is now at place 2.
    doc->setGraphName(2, "B changed");
    ASSERT_EQ(nameOf(*doc, 0), "C");
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    EXPECT_EQ(graphFile(path, 0), c);
    EXPECT_EQ(graphFile(path, 1), a);
    // The name alone would also match a file written again in place; the equal inode shows that
    // the earlier file itself was carried over.
    EXPECT_EQ(inode(path / c), ic);
    EXPECT_EQ(inode(path / a), ia);
    const std::string b2 = graphFile(path, 2);
    EXPECT_NE(b2, b);
    // The save replaces the package's contents, so the file B had before its change must not stay
    // behind.
    EXPECT_FALSE(fs::exists(path / b));
    EXPECT_NE(inode(path / b2), ib);
    // Counting the folder finds leftovers under names the list no longer mentions.
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(path / "Graphs")) files.push_back(e.path().filename().string());
    EXPECT_EQ(files.size(), 3u);

    // Saved elsewhere, the unchanged files are still linked, not written.
    ASSERT_TRUE(doc->writeToPath((folder / "copy.ambrl").string(), &error)) << error;
    // The name stays the same across packages too, so the path taken from the first package is
    // valid in the copy.
    EXPECT_EQ(inode(folder / "copy.ambrl" / a), ia);

    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(nameOf(*back, 0), "C");
    EXPECT_EQ(nameOf(*back, 1), "A");
    EXPECT_EQ(nameOf(*back, 2), "B changed");
    // The opened document writes its unchanged graphs from what it read.
    const fs::path again = folder / "again.ambrl";
    ASSERT_TRUE(back->writeToPath(again.string(), &error)) << error;
    for (size_t i = 0; i < 3; ++i) {
        // Here "B changed" counts as unchanged as well, since nothing was edited after opening; so
        // all three files are linked.
        EXPECT_EQ(graphFile(again, i), graphFile(path, i));
        EXPECT_EQ(inode(again / graphFile(again, i)), inode(path / graphFile(path, i))) << i;
    }
    back->disconnectBeforeClosing();
}

// A package written by an earlier version named its graph files by position.
TEST_F(GraphFilesTest, OlderPackagesWithNumberedGraphFilesStillOpen) {
    auto doc = threeGraphs();
    const fs::path path = folder / "old.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    std::vector<std::string> names;
    for (size_t i = 0; i < 3; ++i) names.push_back(graphFile(path, i));
    // The older numbering starts at 1: the graph at place 0 gets Graphs/Graph1.plist. The list
    // below must be renamed in step, or the entries would point at files that are gone.
    for (size_t i = 0; i < 3; ++i) fs::rename(path / names[i], path / ("Graphs/Graph" + std::to_string(i + 1) + ".plist"));
    rewriteContent(path, [](platform::PropertyList& content) {
        platform::PropertyList views = platform::PropertyList::array();
        int n = 0;
        for (const platform::PropertyList& v : content.get("Drawing Views")->asArray()) {
            // The entry is copied so that its other keys survive and only the file name is
            // replaced.
            platform::PropertyList entry = v;
            // The list stores the name without folder or extension: "Graph1" stands for
            // Graphs/Graph1.plist.
            entry.set("File Name", platform::PropertyList::string("Graph" + std::to_string(++n)));
            views.push(entry);
        }
        content.set("Drawing Views", views);
    });
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->numberOfGraphs(), 3);
    EXPECT_EQ(nameOf(*back, 0), "A");
    EXPECT_EQ(nameOf(*back, 2), "C");
    // Taken before the move and the save, as the number to compare with afterwards.
    const ino_t first = inode(path / "Graphs/Graph1.plist");
    back->moveGraph(0, 2);
    // A B C became B C A, so place 0 is B and A now sits at place 2.
    back->setGraphName(0, "B changed");
    ASSERT_TRUE(back->writeToPath(path.string(), &error)) << error;
    // The unchanged graph keeps its older file; the changed one gets a new name.
    EXPECT_EQ(graphFile(path, 2), "Graphs/Graph1.plist");
    EXPECT_EQ(inode(path / "Graphs/Graph1.plist"), first);
    // The older name is not kept for changed contents, although B was read from Graph2.
    EXPECT_NE(graphFile(path, 0), "Graphs/Graph2.plist");
    // The package now mixes an older numbered name with newer ones, and both kinds must open.
    auto again = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(nameOf(*again, 0), "B changed");
    EXPECT_EQ(nameOf(*again, 2), "A");
    back->disconnectBeforeClosing();
    again->disconnectBeforeClosing();
}

// The middle graph is the one spoilt, so a graph dropped from the list would show as a wrong count
// and as C at the wrong place.
TEST_F(GraphFilesTest, AMissingOrDamagedGraphFileIsReportedAndTheGraphKeepsItsPlace) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    // The cases fail at different points: no file, a plausible start with unreadable contents, no
    // bytes, a list that breaks off, and a readable list of the wrong kind.
    const std::vector<Case> cases = {
        {"missing", [](const fs::path& file) { fs::remove(file); }},
        {"damaged", [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "bplist00 not a list"; }},
        {"empty", [](const fs::path& file) { std::ofstream(file, std::ios::trunc); }},
        {"cut in half", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"not a dictionary",
         [](const fs::path& file) {
             // An array encodes and decodes without error, so only a look at the type of the root
             // tells this case from a good file.
             auto bytes = platform::PropertyListCodec::toBinary(platform::PropertyList::array());
             std::ofstream(file, std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = threeGraphs();
        const fs::path path = folder / (std::string(c.what) + ".ambrl");
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        const std::string spoilt = graphFile(path, 1);
        c.spoil(path / spoilt);
        // Drops messages from the save and from earlier cases, so the one found below comes from
        // this opening.
        app_test::clearMessages();
        auto back = AmbrelDocument::openDocument(path.string(), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(app_test::received("The graph file \"" + spoilt + "\" of the document \"" + path.string() +
                                       "\" is missing or damaged; the graph was read empty."))
            << ::testing::PrintToString(app_test::messages());
        ASSERT_EQ(back->numberOfGraphs(), 3);
        EXPECT_EQ(nameOf(*back, 0), "A");
        EXPECT_EQ(nameOf(*back, 2), "C");
        // The graph read empty is still a full entry with a drawing, not a null place.
        auto* empty = dynamic_cast<KRGraphEntry*>(back->graphNumber(1));
        ASSERT_TRUE(empty && empty->drawing());
        EXPECT_EQ(empty->drawing()->commandList().size(), 3u);  // the head commands
        // The document saves again: the empty graph gets a file of its own.
        const std::string first = graphFile(path, 0);
        // Saving over the damaged package must not link the spoilt file again, while A's good file
        // is still reused.
        ASSERT_TRUE(back->writeToPath(path.string(), &error)) << error;
        EXPECT_EQ(graphFile(path, 0), first);
        EXPECT_NE(graphFile(path, 1), spoilt);
        EXPECT_TRUE(fs::is_regular_file(path / graphFile(path, 1)));
        back->disconnectBeforeClosing();
    }
}

// A copied or crafted list that names one file for two graphs: each graph
// gets a file of its own, so the save does not fail and neither is lost.
TEST_F(GraphFilesTest, TwoGraphsNamingOneFileAreSavedApart) {
    auto doc = threeGraphs();
    const fs::path path = folder / "twice.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    rewriteContent(path, [](platform::PropertyList& content) {
        // Takes a copy of A's entry before the key is replaced. Listed twice below, it drops B and
        // C from the list and leaves two graphs that name A's file.
        platform::PropertyList views = content.get("Drawing Views")->asArray()[0];
        content.set("Drawing Views", platform::PropertyList::array({views, views}));
    });
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->numberOfGraphs(), 2);
    ASSERT_TRUE(back->writeToPath(path.string(), &error)) << error;
    EXPECT_NE(graphFile(path, 0), graphFile(path, 1));
    auto again = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(again) << error;
    // Both graphs were read from the same file, so both are called A, also after the save has
    // given them separate files.
    EXPECT_EQ(nameOf(*again, 0), "A");
    EXPECT_EQ(nameOf(*again, 1), "A");
    back->disconnectBeforeClosing();
    again->disconnectBeforeClosing();
}
