// The document search over a home folder of small documents made here.
#include "app/Document/Search/KRDocument_SearchAllFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/TestSupport.h"

namespace {

using ambrel_test::pumpUntil;

using platform::PropertyList;
namespace fs = std::filesystem;
using Search = KRDocument_SearchAllFiles;

// Builds small documents on disk, has the search index them, and compares its lists, cells and
// cache with texts known beforehand. writePackage and writeNoted make the documents out of
// property lists, which S, D and A keep short, and the fixture gives each test its own home folder
// and cache path. Indexing and the answers to save notifications finish on the run loop, so a test
// waits with pumpUntil before it reads them, while a filter's result is read straight after
// updateSearch. Workspace handlers and the document opener are shared by the whole process and are
// cleared after use.
PropertyList S(const std::string& s) { return PropertyList::string(s); }
PropertyList D(PropertyList::Dictionary d) { return PropertyList::dictionary(std::move(d)); }
PropertyList A(PropertyList::Array a) { return PropertyList::array(std::move(a)); }

// The package folder comes into being together with its Graphs folder, so that call has to precede
// the writing of Content.plist. The assertions are fatal for this helper alone: after a failed
// write it returns, and the calling test goes on with an incomplete package.
void writePackage(const fs::path& path, const PropertyList& content,
                  const std::vector<std::pair<std::string, PropertyList>>& graphs = {},
                  const std::vector<std::pair<std::string, std::string>>& files = {}) {
    fs::create_directories(path / "Graphs");
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path / "Content.plist", content));
    for (const auto& [name, graph] : graphs)
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(path / "Graphs" / (name + ".plist"), graph));
    for (const auto& [name, text] : files) {
        // A name may hold folders of its own, as Text/Text 1.rtfd/TXT.rtf does, and a stream does
        // not create them. The stream is a temporary, so the text is flushed and the file closed
        // at the end of its statement.
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name) << text;
    }
}

// A package with one comment, found by its words.
void writeNoted(const fs::path& path, const std::string& note) {
    // Called again on the same path, this rewrites Content.plist in place, which is how the tests
    // below imitate a save.
    writePackage(path, D({{"Columns", A({D({{"Type", S("Ascii")}, {"Comment Note", S(note)}})})}}));
}

class SearchTest : public ::testing::Test {
protected:
    // The cache file lies beside the home folder, not inside it, so the walk through the home
    // folder does not come across it.
    void SetUp() override {
        root = ambrel_test::freshDir("document-search");
        home = root / "home";
        fs::create_directories(home);
        search = Search::create();
        search->setHomeFolder(home.string());
        search->setCacheFile((root / "support/CachedFileInformation.plist").string());
    }
    void TearDown() override {
        // The handlers are static, and the lambdas a test installs refer to its local variables;
        // left in place, they would let a later test call into variables that no longer exist.
        platform::Workspace::setTrashHandler(nullptr);
        platform::Workspace::setRevealHandler(nullptr);
    }
    // The list need not be complete when findAllFilesOnDisk returns, so the run loop is turned
    // until the search says it is ready.
    void index(const std::shared_ptr<Search>& s) {
        s->findAllFilesOnDisk();
        ASSERT_TRUE(pumpUntil([&] { return s->ready(); }));
    }
    std::vector<std::string> names(const Search& s) {
        std::vector<std::string> out;
        for (const auto& e : s.everyFileAvailable()) out.push_back(fs::path(e.fullFileName()).filename().string());
        return out;
    }
    // Stems of the rows the filter lets through, in table order; names() above gives the whole
    // list instead, with extensions.
    std::vector<std::string> shown(const Search& s) {
        std::vector<std::string> out;
        for (const auto& p : s.entriesInResultTable()) out.push_back(fs::path(p).stem().string());
        return out;
    }
    // The pointer goes into the search's own list and is good until that list changes, so the
    // tests look an entry up anew after each wait. Folders are not compared: the first entry with
    // this file name is taken.
    const KRDocument_SearchAllFiles_Entry* entry(const std::string& file) {
        for (const auto& e : search->everyFileAvailable())
            if (fs::path(e.fullFileName()).filename() == file) return &e;
        return nullptr;
    }
    fs::path root, home;
    std::shared_ptr<Search> search;
};

TEST_F(SearchTest, IndexesTextsOfBothKindsInPathOrderAndCachesThem) {
    // The texts sit in different places: columns, a graph's name and commands, an RTF file and the
    // parameters. Some pieces add nothing to the notes expected below: the empty comment, "junk",
    // which is no dictionary, and ../x, a graph name that leads out of the Graphs folder.
    writePackage(home / "docs/Sales 2019.ambrl",
                 D({{"Columns", A({D({{"Type", S("Text Block")}, {"Text String", S("Quarterly SALES")}}),
                                   D({{"Type", S("Ascii")}, {"Comment Note", S("Checked")}}),
                                   D({{"Type", S("Ascii")}, {"Comment Note", S("")}})})},
                    {"Drawing Views", A({S("junk"), D({{"File Name", S("Graph 1")}}), D({{"File Name", S("../x")}})})},
                    {"Parameters", D({{"List", A({D({{"Type", S("Text Block")}, {"Text String", S("Param Text")}})})}})}}),
                 {{"Graph 1",
                   D({{"Name", S("Revenue")},
                      {"Commands",
                       A({D({{"Type", S("Canvas Settings")},
                             {"Title", A({S("Big"), D({{"Column", S("x")}}), S("Title")})}}),
                          D({{"Type", S("Text Block")}, {"File", S("Text 1.rtfd")}}),
                          D({{"Type", S("Plot")}, {"Comment Note", S("plot note")}})})}})}},
                 {{"Text/Text 1.rtfd/TXT.rtf", "{\\rtf1\\ansi Hello {\\b rich} world}"}});
    // Ten is written before two, against the expected order. Digits compare by value and case is
    // ignored, so data 2 precedes Data 10; plain byte order would put the capital D first.
    writeNoted(home / "docs/Data 10.ambrl", "ten");
    writeNoted(home / "docs/data 2.ambrl", "two");
    writeNoted(home / "Library/Hidden.ambrl", "hidden");
    fs::create_directories(home / "docs/Broken.ambrl");  // no Content.plist
    {
        auto file = VQDataFile::openNewFileWithName((home / "docs/Single.ambrls").string());
        ASSERT_TRUE(file);
        // A single-file document keeps its lists in the block named plist and its longer texts in
        // blocks of their own, referred to by name. TextBlock_1 is a plain string and TextBlock_2
        // holds RTF; both come out as bare words.
        const std::string plist = platform::PropertyListCodec::toXML(
            D({{"Columns", A({D({{"Type", S("Text Block")}, {"Content", S("TextBlock_1")}})})},
               {"Graphs", A({D({{"Name", S("Single Graph")},
                                {"Commands", A({D({{"Type", S("Text Block")}, {"textData", S("TextBlock_2")}})})}})})}}));
        ASSERT_TRUE(file->writeDataBlock(VQData(plist.data(), plist.size()), "plist"));
        ASSERT_TRUE(file->writeString("Single Block", "TextBlock_1"));
        const std::string rtf = "{\\rtf1 Graph Words}";
        ASSERT_TRUE(file->writeDataBlock(VQData(rtf.data(), rtf.size()), "TextBlock_2"));
        file->closeFile();
    }
    index(search);
    // Hidden.ambrl is missing because it lies in Library, and Broken.ambrl because it has no
    // Content.plist.
    EXPECT_EQ(names(*search),
              (std::vector<std::string>{"data 2.ambrl", "Data 10.ambrl", "Sales 2019.ambrl", "Single.ambrls"}));
    EXPECT_EQ(search->documentsReadByLastIndex(), 4);
    ASSERT_TRUE(entry("Sales 2019.ambrl"));
    // One lower-case line for each text: the columns first, then the graph's name and its
    // commands, and the parameters last. Of the three title pieces the dictionary is dropped and
    // the two strings are joined by a space, giving "big title".
    EXPECT_EQ(entry("Sales 2019.ambrl")->combinedNotes(),
              "quarterly sales\nchecked\nrevenue\nbig title\nhello rich world\nplot note\nparam text");
    EXPECT_EQ(entry("Single.ambrls")->combinedNotes(), "single block\nsingle graph\ngraph words");
    EXPECT_EQ(entry("Sales 2019.ambrl")->fileName(), "sales 2019");
    // The identity key is the same whatever the locale (the tests run under a decimal comma).
    EXPECT_TRUE(std::regex_match(entry("Single.ambrls")->uniqueIdentifier(), std::regex("[0-9]+:[0-9]+:[0-9]+\\.[0-9]{5}")))
        << entry("Single.ambrls")->uniqueIdentifier();
    EXPECT_EQ(search->firstColumnTitle(), "All Files (4)");

    // The cache file as plistlib reads it.
    const std::string cache = search->cacheFile();
    // A second, independent reader judges the file, so a mistake shared by the codec's own writer
    // and reader would still show. Four documents and the version entry make the 5 it prints; a
    // failed assert ends Python with a nonzero status and leaves its message in the output.
    auto judged = ambrel_test::run(
        "/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb'), fmt=plistlib.FMT_BINARY); "
        "assert d[''] == '1/25/2026 - 1'; r=[v for k,v in d.items() if k.endswith('Single.ambrls')][0]; "
        "assert r['Text'] == 'single block\\nsingle graph\\ngraph words', r; print(len(d))\" " + cache);
    EXPECT_EQ(judged.status, 0) << judged.output;
    EXPECT_EQ(judged.output, "5\n");

    // Unchanged documents come from the cache; a saved one is read anew.
    auto again = Search::create();
    // A new search object holds nothing in memory, so the right notes with no document read can
    // come from the cache file alone.
    again->setHomeFolder(home.string());
    again->setCacheFile(cache);
    index(again);
    EXPECT_EQ(again->documentsReadByLastIndex(), 0);
    EXPECT_EQ(again->everyFileAvailable()[2].combinedNotes(), entry("Sales 2019.ambrl")->combinedNotes());
    // Without the pause the rewritten file could get a modification time too close to the cached
    // one to count as changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeNoted(home / "docs/Data 10.ambrl", "ten again");
    auto third = Search::create();
    third->setHomeFolder(home.string());
    third->setCacheFile(cache);
    index(third);
    EXPECT_EQ(third->documentsReadByLastIndex(), 1);
    EXPECT_EQ(third->everyFileAvailable()[1].combinedNotes(), "ten again");

    // Another cache version: everything is read anew.
    auto stored = platform::PropertyListCodec::readFile(cache);
    // The cache stays a readable property list with its four document entries intact, so four
    // reads show that the version alone makes the search discard them.
    stored->set("", S("0"));
    platform::PropertyListCodec::writeFile(cache, *stored, platform::PropertyListCodec::Format::Binary);
    auto fourth = Search::create();
    fourth->setHomeFolder(home.string());
    fourth->setCacheFile(cache);
    index(fourth);
    EXPECT_EQ(fourth->documentsReadByLastIndex(), 4);
}

TEST_F(SearchTest, FilterByWordsFolderNameAndDates) {
    writeNoted(home / "a/Sales.ambrl", "Sales in 2019");
    writeNoted(home / "a/Other.ambrl", "sales only");
    writePackage(home / "b/Empty.ambrl", D({}));
    index(search);
    auto& f = search->filter();
    // Each word has to be found, in any order and any case: "2019 SALES" leaves out Other, whose
    // note has no 2019. Blanks alone count as no words, and then a document without texts is
    // listed too. The folder text is trimmed and compared without case, and part of a file name is
    // enough, as "oth" for Other.
    const struct {
        std::string words, folder, file;
        std::vector<std::string> found;
    } cases[] = {
        {"2019 SALES", "", "", {"Sales"}},
        {"sales", "", "", {"Other", "Sales"}},
        {"   ", "", "", {"Other", "Sales", "Empty"}},
        {"", "", "", {"Other", "Sales", "Empty"}},
        {"", " /B ", "", {"Empty"}},
        {"", "", "oth", {"Other"}},
        {"nothing", "", "", {}},
    };
    // f refers to the search's own filter, and the table follows it when updateSearch runs. All
    // three fields are set each round, so no condition carries over to the next.
    for (const auto& c : cases) {
        f.words = c.words;
        f.folder = c.folder;
        f.fileName = c.file;
        search->updateSearch();
        EXPECT_EQ(shown(*search), c.found) << "'" << c.words << "' '" << c.folder << "' '" << c.file << "'";
    }
    // Reads the state the last case left, in which no document had the word looked for.
    EXPECT_EQ(search->firstColumnTitle(), "No file found");
    f = {};
    // The entry's own time becomes the limit, which puts Sales exactly on the boundary.
    const double modified = entry("Sales.ambrl")->modified();
    f.findAfter = true;
    f.after = modified;
    search->timeInformationChanged(true);
    // The other two documents were written after Sales and can pass the same limit, so its
    // presence is checked and not the whole list.
    auto found = shown(*search);
    EXPECT_NE(std::find(found.begin(), found.end(), "Sales"), found.end());  // inclusive
    f.after = modified + 1e6;
    // The argument says which date changed: true for after, false for before. As no search runs
    // here, the table still shows the result of the earlier limit although f.after has already
    // moved on.
    search->timeInformationChanged(false);  // the before box is off: nothing runs
    EXPECT_EQ(shown(*search), found);
    search->timeInformationChanged(true);
    EXPECT_TRUE(shown(*search).empty());
}

TEST_F(SearchTest, ResultTableMovesInsertsAndRemovesRows) {
    for (int i = 1; i <= 6; ++i) writeNoted(home / ("d" + std::to_string(i) + ".ambrl"), i == 2 || i == 5 ? "keep" : "x");
    index(search);
    using K = Search::RowChange::Kind;
    search->filter().words = "keep";
    search->updateSearch();
    EXPECT_EQ(shown(*search), (std::vector<std::string>{"d2", "d5"}));
    const auto& changes = search->lastRowChanges();
    ASSERT_EQ(changes.size(), 6u);
    // The steps apply one after another. d2 goes from row 1 to 0, giving d2 d1 d3 d4 d5 d6; d5 is
    // still at row 4 and goes to 1, giving d2 d5 d1 d3 d4 d6. The four rows behind them are then
    // removed, which makes six changes.
    EXPECT_TRUE(changes[0].kind == K::Move && changes[0].from == 1 && changes[0].to == 0);
    EXPECT_TRUE(changes[1].kind == K::Move && changes[1].from == 4 && changes[1].to == 1);
    for (size_t i = 2; i < 6; ++i) EXPECT_TRUE(changes[i].kind == K::Remove);
    EXPECT_EQ(search->firstColumnTitle(), "2 / 6 Files match");

    search->filter().words.clear();
    search->updateSearch();
    EXPECT_EQ(shown(*search), (std::vector<std::string>{"d1", "d2", "d3", "d4", "d5", "d6"}));
    size_t inserts = 0;
    // The comparison adds 1 for each insert. d2 and d5 are in the table already, so four of the
    // six rows are new.
    for (const auto& c : search->lastRowChanges()) inserts += c.kind == K::Insert;
    EXPECT_EQ(inserts, 4u);
    EXPECT_EQ(search->firstColumnTitle(), "All Files (6)");
    EXPECT_EQ(search->resultCell("File Name", 0), "d1");
    EXPECT_EQ(search->resultCell("Path", 0), "file://" + (home / "d1.ambrl").string());
}

TEST_F(SearchTest, TheProgramsOwnDocumentsInTheSupportFolderAreNotTheUsers) {
    const fs::path support = home / ".local/share";
    // The support folder is placed inside the home folder, where the walk reaches it. The variable
    // has to be set before indexing starts, and the scoped object puts the old value back when the
    // test ends.
    const ambrel_test::ScopedEnvironment data("XDG_DATA_HOME", support.string());
    writeNoted(home / "mine.ambrl", "mine");
    writeNoted(support / "Ambrel/Autosave/0c1d.ambrl", "autosaved");
    writeNoted(support / "Other/theirs.ambrl", "another program's");
    search->bringWindowToFront();
    ASSERT_TRUE(pumpUntil([&] { return search->ready(); }));
    // What is left out is the program's own folder, not the whole support folder: theirs.ambrl
    // stays, and it comes first because .local sorts before mine.
    EXPECT_EQ(names(*search), (std::vector<std::string>{"theirs.ambrl", "mine.ambrl"}));
    // An autosave written aside is announced as a new document: it is not listed either.
    writeNoted(support / "Ambrel/Autosave/5e6f.ambrl", "autosaved again");
    writeNoted(home / "new.ambrl", "new");
    auto& center = platform::NotificationCenter::defaultCenter();
    using Info = std::map<std::string, std::string>;
    center.post("KRDocumentSaved", nullptr, Info{{"New URL", (support / "Ambrel/Autosave/5e6f.ambrl").string()}});
    center.post("KRDocumentSaved", nullptr, Info{{"New URL", (home / "new.ambrl").string()}});
    ASSERT_TRUE(pumpUntil([&] { return search->everyFileAvailable().size() == 3; }));
    // A count of three would also be reached with the autosave in place of the new document; the
    // names settle which one was added.
    EXPECT_EQ(names(*search), (std::vector<std::string>{"theirs.ambrl", "mine.ambrl", "new.ambrl"}));
}

TEST_F(SearchTest, SavesAndMovesWhileTheWindowIsShown) {
    writeNoted(home / "old.ambrl", "first words");
    writeNoted(home / "Library/lib.ambrl", "never");
    // index() is not needed here: bringing the window to the front starts the indexing, and the
    // notifications posted below find the window shown.
    search->bringWindowToFront();
    ASSERT_TRUE(pumpUntil([&] { return search->ready(); }));
    ASSERT_EQ(search->everyFileAvailable().size(), 1u);

    writeNoted(home / "copy.ambrl", "copied words");
    writeNoted(home / "old.ambrl", "second words");
    auto& center = platform::NotificationCenter::defaultCenter();
    using Info = std::map<std::string, std::string>;
    // A place may be given as a file URL or as a plain path. "New URL" adds a document and
    // "Changed URL" reads a listed one again, so two entries are expected: the document in Library
    // is passed over even when it is announced by name.
    center.post("KRDocumentSaved", nullptr, Info{{"New URL", "file://" + (home / "copy.ambrl").string()}});
    center.post("KRDocumentSaved", nullptr, Info{{"Changed URL", (home / "old.ambrl").string()}});
    center.post("KRDocumentSaved", nullptr, Info{{"New URL", (home / "Library/lib.ambrl").string()}});
    ASSERT_TRUE(pumpUntil([&] { return search->everyFileAvailable().size() == 2; }));
    EXPECT_EQ(entry("copy.ambrl")->combinedNotes(), "copied words");
    EXPECT_EQ(entry("old.ambrl")->combinedNotes(), "second words");
    EXPECT_EQ(shown(*search), (std::vector<std::string>{"copy", "old"}));

    // A move: the old place is gone, the new one is added.
    fs::rename(home / "old.ambrl", home / "moved.ambrl");
    // One notification carries both halves of the move. The rename comes first, because a removed
    // place is dropped from the list when no file is there any more, as the next post shows from
    // the other side.
    center.post("KRDocumentSaved", nullptr,
                Info{{"Removed URL", (home / "old.ambrl").string()}, {"New URL", (home / "moved.ambrl").string()}});
    // A "Removed URL" of a file that is still there keeps it listed.
    center.post("KRDocumentSaved", nullptr, Info{{"Removed URL", (home / "copy.ambrl").string()}});
    ASSERT_TRUE(pumpUntil([&] { return entry("moved.ambrl") != nullptr; }));
    EXPECT_EQ(names(*search), (std::vector<std::string>{"copy.ambrl", "moved.ambrl"}));
}

TEST_F(SearchTest, PanelColumnsPopoverAndTrash) {
    // Eight columns make five rows, as Row Number and the two closers give none. Rows 0 to 4 are
    // Group, Inner, x, the text block and Strange; the row numbers in the clicks below count
    // these.
    writePackage(home / "a.ambrl",
                 D({{"Columns", A({D({{"Type", S("Row Number")}}),
                                   D({{"Type", S("Open Collapser")}, {"Name", S("Group")}}),
                                   D({{"Type", S("Open Collapser")}, {"Name", S("Inner")}}),
                                   D({{"Type", S("Ascii")}, {"Name", S("x")}, {"Comment Note", S("about x")}}),
                                   D({{"Type", S("Close Collapser")}}),
                                   D({{"Type", S("Close Collapser")}}),
                                   D({{"Type", S("Text Block")}, {"Text String", S("block text")}}),
                                   D({{"Type", S("Strange")}, {"Name", S("s")}})})}}),
                 {}, {{"QuickLook/Preview.png", "PNGBYTES"}});
    writeNoted(home / "b.ambrl", "b");
    index(search);
    search->selectResultRow(0);
    ASSERT_TRUE(search->currentFile());
    // The preview comes through as the plain bytes of its file. PNGBYTES is no picture, so
    // decoding it on the way would fail here.
    EXPECT_EQ(search->currentFile()->thumbnail(), std::vector<uint8_t>({'P', 'N', 'G', 'B', 'Y', 'T', 'E', 'S'}));
    const auto& rows = search->currentFile()->columnList();
    ASSERT_EQ(rows.size(), 5u);
    // The stored type "Open Collapser" appears under another word in the row list, so code that
    // reads rows has to compare with this one.
    EXPECT_EQ(rows[0].get("Type")->asString(), "Open Group");
    using Content = KRDocument_Search_FileContent;
    auto opener = Content::cellsForRow(rows[0]);
    EXPECT_EQ(opener.descriptionCell, "Description");
    EXPECT_EQ(opener.descriptionText, "");
    // Despite the variable's name this is the row of column x, which lies inside the group Inner.
    // Its comment gives it the cell with a button, and two groups deep its text starts at 54 and
    // is 346 wide, so it ends at 400.
    auto inner = Content::cellsForRow(rows[2]);
    EXPECT_EQ(inner.descriptionCell, "Description with Button");
    EXPECT_EQ(inner.descriptionText, "Number");
    EXPECT_DOUBLE_EQ(inner.textX, 54);
    EXPECT_DOUBLE_EQ(inner.textWidth, 346);
    EXPECT_EQ(inner.icon, "Column Number");
    auto block = Content::cellsForRow(rows[3]);
    EXPECT_FALSE(block.descriptionCell);
    EXPECT_TRUE(block.textButton);
    EXPECT_EQ(block.text, "block text");
    // A type the table does not know still gets a row, described by its own word and without an
    // icon.
    auto strange = Content::cellsForRow(rows[4]);
    EXPECT_EQ(strange.descriptionText, "Strange");
    EXPECT_FALSE(strange.icon);

    // At most one popover is open at a time, and the button that opened it is remembered: the same
    // button closes it, another one replaces it. The checks up to the second document run as one
    // sequence, each starting from the state the last click left.
    search->clickedOnCommentButton(2);
    EXPECT_EQ(search->popoverText(), "about x");
    EXPECT_FALSE(search->popoverOnLeftSide());
    EXPECT_TRUE(search->popoverLinks().empty());
    EXPECT_EQ(search->popoverBackground().appearance(), platform::VisualEffectView::Appearance::Aqua);
    EXPECT_EQ(search->popoverBackground().material(), platform::VisualEffectView::Material::WindowBackground);
    // Dark mode is a setting of the whole process. It is switched off again before the check,
    // which shows that the popover keeps the appearance it was opened with.
    platform::Application::setUsingDarkMode(true);
    search->clickedOnCommentButton(2);  // closes
    search->clickedOnCommentButton(2);  // opens again, in the dark appearance
    platform::Application::setUsingDarkMode(false);
    EXPECT_EQ(search->popoverBackground().appearance(), platform::VisualEffectView::Appearance::DarkAqua);
    search->clickedOnTextButton(3, platform::ModifierFlags::kOption);  // another button replaces it, on its left
    EXPECT_EQ(search->popoverText(), "block text");
    EXPECT_TRUE(search->popoverOnLeftSide());
    search->clickedOnTextButton(3);  // the same one closes it
    EXPECT_FALSE(search->popoverButton());
    search->clickedOnCommentButton(9);  // outside any row
    EXPECT_FALSE(search->popoverButton());
    search->clickedOnCommentButton(2);
    search->columnListSelectionDidChange();  // a selection in any table closes it
    EXPECT_FALSE(search->popoverButton());
    search->clickedOnCommentButton(2);
    // Choosing another document closes the popover as well. It also leaves b.ambrl selected, which
    // the trash check at the end relies on.
    search->selectResultRow(1);
    EXPECT_FALSE(search->popoverButton());

    std::vector<std::string> opened, revealed, trashed;
    search->setDocumentOpener([&](const std::string& p) { opened.push_back(p); return true; });
    platform::Workspace::setRevealHandler([&](const std::string& p) { revealed.push_back(p); return true; });
    // This handler notes the path and moves nothing, so b.ambrl is still on disk when the list
    // drops it.
    platform::Workspace::setTrashHandler([&](const std::string& p) { trashed.push_back(p); return false; });
    EXPECT_TRUE(search->doubleClickInTableForRow(0));
    search->showFile(0);
    EXPECT_EQ(opened, std::vector<std::string>{(home / "a.ambrl").string()});
    EXPECT_EQ(revealed, opened);
    EXPECT_EQ(Search::contextMenuTitles("/p/a.ambrl").back(), "Move /p/a.ambrl to Trash");

    // The path cell: a right click pops up its menu in the small font, 15
    // points left of and 10 above the click; its items act on the cell's row.
    auto cell = search->pathCellForRow(0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(search->pathCellForRow(2));
    EXPECT_EQ(cell->tag(), 100);
    EXPECT_EQ(cell->url(), "file://" + (home / "a.ambrl").string());
    // Clears the record of earlier pop-ups, so that what lastPopUp() gives below can come from
    // this click alone.
    platform::Menu::resetForTesting();
    cell->rightMouseDown(platform::Event::mouse(platform::EventType::RightMouseDown, {100, 50}));
    const auto& popUp = platform::Menu::lastPopUp();
    ASSERT_TRUE(popUp.menu);
    EXPECT_EQ(popUp.view, cell.get());
    EXPECT_EQ(popUp.fontSize, 11);
    // The click was at 100, 50: 100 - 15 = 85, and 50 + 10 = 60, since y grows upward.
    EXPECT_EQ(cell->menuLocation().x, 85);
    EXPECT_EQ(cell->menuLocation().y, 60);
    EXPECT_EQ(popUp.locationInWindow, cell->menuLocation());  // where the display opens it
    ASSERT_EQ(popUp.menu->numberOfItems(), 3);
    EXPECT_EQ(popUp.menu->itemAtIndex(1)->title(), "Show in Finder");
    // Moving to the trash sits one level down, in a submenu whose single item names the file, so
    // it takes a second, deliberate choice.
    const auto sure = popUp.menu->itemAtIndex(2)->submenu();
    ASSERT_TRUE(sure && sure->numberOfItems() == 1);
    EXPECT_EQ(sure->itemAtIndex(0)->title(), "Move " + (home / "a.ambrl").string() + " to Trash");
    popUp.menu->itemAtIndex(0)->choose();
    popUp.menu->itemAtIndex(1)->choose();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(revealed.size(), 2u);
    platform::Event twice = platform::Event::mouse(platform::EventType::LeftMouseDown, {1, 1});
    cell->mouseDown(twice);  // a single click only selects
    // The same event is sent again with its count raised to 2. The first press left the total at
    // 2, so the third opening comes from the double click.
    twice.clickCount = 2;
    cell->mouseDown(twice);
    EXPECT_EQ(opened.size(), 3u);
    opened.resize(1);
    revealed.resize(1);
    search->moveToTrash(1);  // refused, and still the list forgets it
    ASSERT_TRUE(pumpUntil([&] { return search->everyFileAvailable().size() == 1; }));
    EXPECT_EQ(trashed, std::vector<std::string>{(home / "b.ambrl").string()});
    // The document trashed was the selected one, so the selection and the panel's file have to go
    // with its entry.
    EXPECT_FALSE(search->entrySelected());
    EXPECT_FALSE(search->currentFile());
    EXPECT_EQ(search->firstColumnTitle(), "All Files (1)");
    // The opener is static too and TearDown does not clear it; its lambda refers to the local list
    // opened, which ends with this test.
    Search::setDocumentOpener(nullptr);
}

}  // namespace
