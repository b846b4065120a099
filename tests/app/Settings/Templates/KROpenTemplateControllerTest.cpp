// The template gallery against a PHP example service under php -S (the list
// script, thumbnails and archives as files it serves).
#include "app/Settings/Templates/KROpenTemplateController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Settings/Templates/KRInstalledTemplates.h"
#include "app/Settings/Templates/KRTemplateCuratorRequests.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/UI/OpenPanel.h"
#include "platform/Workspace/Workspace.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using ambrel_test::pumpUntil;
using ambrel_test::readWholeFile;

namespace fs = std::filesystem;
using platform::PropertyList;
using K = KROpenTemplateController;

// The letter case differs on purpose: kTwo is in capitals, the others in small letters. Both
// spellings have to be accepted and kept as they came, and in a sorted list of keys "0A…" comes
// before "0a…".
const std::string kOne = "0a1b2c3d-0000-4000-8000-000000000001";
const std::string kTwo = "0A1B2C3D-0000-4000-8000-000000000002";
const std::string kThree = "0a1b2c3d-0000-4000-8000-000000000003";

PropertyList S(const std::string& s) { return PropertyList::string(s); }
PropertyList R(double v) { return PropertyList::real(v); }
PropertyList I(int64_t v) { return PropertyList::integer(v); }
// Builds one template's record as the list script sends it. Type is the category number, and
// Created and Updated are separate so that a test can make them differ; the size is the same
// throughout.
PropertyList record(const std::string& title, int64_t type, double created, double updated) {
    return PropertyList::dictionary({{"Description", S(title)}, {"Type", I(type)}, {"Created", R(created)},
                                     {"Updated", R(updated)}, {"Size", I(1000)}});
}

// Each test writes the service's next answer with reply(), opens the window with showAndWait() and
// then looks at the gallery's lists. The server is shared by the tests, while the support folder
// and the controller are new for each, so whatever a test leaves in the web folder has to be
// cleared by SetUp.
class GalleryTest : public ::testing::Test {
protected:
    // A function-local static: php starts at the first call and is kept for the tests after it.
    // The address stays the same between tests; only the files below the web folder change.
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/templates", "template-service");
        return s;
    }
    // A fatal failure here makes GoogleTest skip the test's body, so without php the tests stop at
    // this message instead of running into their time limits.
    void SetUp() override {
        ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start";
        // The logs in "store" are compared whole or by size, so entries of an earlier test would
        // spoil the counts; archives and thumbnails left over would turn expected failures into
        // downloads.
        for (const char* d : {"store", "files", "thumbnails"}) {
            fs::remove_all(server().webFolder() / d);
            fs::create_directories(server().webFolder() / d);
        }
        platform::Settings::setString(K::kServiceAddressSetting, server().baseAddress());
        // A category remembered by an earlier test would be chosen instead of the default one that
        // the first test expects.
        platform::Settings::remove(K::kSelectedCategorySetting);
        // The starter templates beside the build stay out of these lists.
        KRInstalledTemplates::setRootForTesting(std::nullopt);
        // The folder is set before the window is shown, so the list file and the cached thumbnails
        // of this test start from nothing and stay apart from a user's own.
        support = ambrel_test::freshDir("template-support");
        gallery = K::create();
        gallery->setSupportFolder(support.string());
    }
    void TearDown() override { platform::Settings::remove(K::kServiceAddressSetting); }
    // The answer has to be in place before the request it is meant for: call this ahead of
    // showAndWait() or reloadFromServer().
    void reply(const PropertyList& dictionary) {
        platform::PropertyListCodec::writeFile(server().webFolder() / "store/reply.plist", dictionary);
    }
    // The wait runs the main loop, as the answer is taken in there. It counts on the checking flag
    // being up when showWindow() returns, since the condition would otherwise hold at once. A
    // failed ASSERT leaves this helper only, not the test that called it.
    void showAndWait() {
        gallery->showWindow();
        ASSERT_TRUE(pumpUntil([&] { return !gallery->checkingExamplesOnServer(); }));
    }
    // Keeps the order of the list, so comparing the titles checks the sorting as well as the
    // contents.
    std::vector<std::string> titles(const std::vector<KRTemplateEntry*>& list) {
        std::vector<std::string> out;
        for (auto* e : list) out.push_back(e->textForDescription());
        return out;
    }
    fs::path support;
    std::shared_ptr<K> gallery;
};

// Follows the list through its whole life: the first answer, the file written from it, a second
// answer holding only changes, and a new controller reading the file back. The first answer mixes
// good values with ones that have to be dropped.
TEST_F(GalleryTest, ListExchangeKeepsPlainUUIDsCategoriesAndTheListFile) {
    reply(PropertyList::dictionary(
        {{"Categories", PropertyList::dictionary({{"1", S("Basic")}, {"2", S("Plots")}, {"10", S("Maps")}})},
         {"Cat Order", PropertyList::array({S("2"), S("2"), I(5), S("99")})},
         {"Response", PropertyList::dictionary({{kOne, record("Bar Chart", 1, 0, 100)},
                                                {kTwo, record("Line plot", 2, 200, 200)},
                                                {"../../evil", record("Evil", 1, 300, 300)}})},
         {"TimeStamp", R(1234.6)}}));
    showAndWait();
    // From "2", "2", 5 and "99" only one "2" remains: the repeat, the value that is no string and
    // the number without a category are dropped. The categories the order leaves out, 1 and 10,
    // are added behind it.
    EXPECT_EQ(gallery->categoryOrder(), (std::vector<std::string>{"2", "1", "10"}));
    // The record named "../../evil" is the newest, with 300, and would come first if it were
    // taken. The names become file names, so a key that is no plain UUID never enters the list.
    EXPECT_EQ(titles(gallery->combinedListOfEntries()), (std::vector<std::string>{"Line plot", "Bar Chart"}));
    // "Basic" is chosen when nothing was remembered.
    EXPECT_EQ(gallery->selectedCategoryRow(), 2);
    // Row 0 is "All" and the categories follow in the order 2, 1, 10, which puts "Basic" on row 2.
    // Only the bar chart has type 1.
    EXPECT_EQ(titles(gallery->entriesInCategory()), std::vector<std::string>{"Bar Chart"});
    EXPECT_EQ(gallery->searchResultLabel(), "1 file");
    // The same rows again: two templates in all, one in category 2, one in category 1 and none in
    // category 10.
    EXPECT_EQ(gallery->countInEachCategory(), (std::vector<int64_t>{2, 1, 1, 0}));

    const auto listFile = fs::path(gallery->tempDirectory()) / K::kListFileName;
    // Python's plistlib reads the file instead of our own codec, so an error made alike in writing
    // and reading can't hide. The time stamp is kept unrounded as 1234.6, and the sorted keys show
    // the capitals of kTwo unchanged.
    auto judged = ambrel_test::run(
        "/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
        "assert d['Version']==2 and d['Time']==1234.6, d; print(sorted(d['Files'])); print(d['Categories']['10'])\" '" +
        listFile.string() + "'");
    EXPECT_EQ(judged.status, 0) << judged.output;
    EXPECT_EQ(judged.output, "['" + kTwo + "', '" + kOne + "']\nMaps\n");

    // The next request asks from the rounded time stamp; a withdrawn template goes with its files.
    std::ofstream(fs::path(gallery->tempDirectory()) / (kOne + ".png")) << "png";
    // The second answer names only what changed. The line plot isn't mentioned and has to stay;
    // the bar chart is marked as removed and has to go.
    reply(PropertyList::dictionary(
        {{"Response", PropertyList::dictionary({{kOne, PropertyList::dictionary({{"Removed", I(1)}})}})},
         {"TimeStamp", R(2000)}}));
    gallery->reloadFromServer();
    ASSERT_TRUE(pumpUntil([&] { return !gallery->checkingExamplesOnServer(); }));
    EXPECT_EQ(titles(gallery->combinedListOfEntries()), std::vector<std::string>{"Line plot"});
    EXPECT_FALSE(fs::exists(fs::path(gallery->tempDirectory()) / (kOne + ".png")));
    // The service notes the time each request asks from: 0 while there was no list file, then
    // 1234.6 rounded to 1235.
    EXPECT_EQ(readWholeFile(server().webFolder() / "store/since.txt"), "0\n1235\n");

    // A new controller starts from the list file; one of version 1 asks for everything.
    auto again = K::create();
    again->setSupportFolder(support.string());
    // No window is shown and no answer awaited here, so the time stamp and the title can only come
    // from the file.
    again->finishLoading();
    EXPECT_EQ(again->timeStampFromServer(), 2000);
    EXPECT_EQ(titles(again->combinedListOfEntries()), std::vector<std::string>{"Line plot"});
    auto list = platform::PropertyListCodec::readFile(listFile);
    list->set("Version", I(1));
    platform::PropertyListCodec::writeFile(listFile, *list);
    // The second call on the same controller reads the file again and drops the 2000 it had: with
    // the older version number the time stamp falls back to 0.
    again->finishLoading();
    EXPECT_EQ(again->timeStampFromServer(), 0);
}

// The titles and dates are chosen so that grade and age disagree: the best match is the oldest
// template, and two others have equal grades and differ only in their dates.
TEST_F(GalleryTest, SearchGradesWordsBySquaredLengthNewestFirst) {
    reply(PropertyList::dictionary(
        {{"Response", PropertyList::dictionary({{kOne, record("Bar Chart", 1, 100, 100)},
                                                {kTwo, record("bar only", 1, 300, 300)},
                                                {kThree, record("Plot of bars", 1, 200, 200)}})},
         {"TimeStamp", R(1)}}));
    showAndWait();
    // Spaces around the words and capitals don't matter. "bar" gives 3 x 3 = 9 and "chart" 5 x 5 =
    // 25, so the bar chart gets 34 while the other two get 9 each and are ordered by date, 300
    // before 200.
    gallery->applySearch("  BAR chart ");
    ASSERT_EQ(gallery->foundEntries().size(), 3u);
    EXPECT_EQ(gallery->foundEntries()[0]->searchGrade(), 34);
    EXPECT_EQ(titles(gallery->foundEntries()), (std::vector<std::string>{"Bar Chart", "bar only", "Plot of bars"}));
    EXPECT_EQ(gallery->searchResultLabel(), "Found 3 files");
    EXPECT_EQ(gallery->searchWords(), (std::set<std::string>{"bar", "chart"}));
    // A word typed twice counts once: 4 x 4 = 16, not 32.
    gallery->applySearch("plot plot");
    EXPECT_EQ(gallery->foundEntries()[0]->searchGrade(), 16);
    // A match may lie inside a word, here in "Chart".
    gallery->applySearch("art");
    EXPECT_EQ(titles(gallery->foundEntries()), std::vector<std::string>{"Bar Chart"});
    gallery->applySearch("zebra");
    EXPECT_EQ(gallery->searchResultLabel(), "Nothing found");
    // Nothing but spaces is no search at all: the label counts the whole list again, and the words
    // are absent rather than an empty set.
    gallery->applySearch("   ");
    EXPECT_EQ(gallery->searchResultLabel(), "3 files");
    EXPECT_FALSE(gallery->searchWords());
}

TEST_F(GalleryTest, ArchivesAreFetchedUnpackedSafelyAndOpened) {
    reply(PropertyList::dictionary({{"Response", PropertyList::dictionary({{kOne, record("Good", 1, 1, 1)},
                                                                           {kTwo, record("Bad", 1, 2, 2)}})},
                                    {"TimeStamp", R(1)}}));
    const auto files = server().webFolder() / "files";
    // Both archives hold the document under the name "temp.ambrl". The second also has an entry
    // that climbs out of its folder, followed by an ordinary document, so the refusal has to cover
    // the archive and not just that entry.
    auto made = ambrel_test::run(
        "/usr/bin/python3 -c \"import zipfile,sys; "
        "z=zipfile.ZipFile(sys.argv[1],'w'); z.writestr('temp.ambrl/Content.plist','<plist/>'); z.close(); "
        "z=zipfile.ZipFile(sys.argv[2],'w'); z.writestr('../outside.txt','x'); z.writestr('temp.ambrl/Content.plist','p'); z.close()\" " +
        (files / (kOne + ".ambrl.zip")).string() + " " + (files / (kTwo + ".ambrl.zip")).string());
    ASSERT_EQ(made.status, 0) << made.output;
    showAndWait();
    std::vector<std::string> opened;
    gallery->setTemplateOpener([&](const std::string& p) { opened.push_back(p); });

    KRTemplateEntry* good = gallery->entryForUUID(kOne);
    ASSERT_TRUE(good);
    // path() both asks and acts: without an unpacked document it returns nothing and begins the
    // download, and the opener is called when the document is ready.
    EXPECT_FALSE(good->path());  // the download starts
    EXPECT_TRUE(good->downloadingFile());
    EXPECT_FALSE(good->path());  // pressing again meanwhile does nothing
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    const fs::path unpacked = fs::path(gallery->tempFolderName()) / (kOne + ".ambrl");
    // Exactly one opening, although path() was called twice. The folder inside the archive has
    // taken the template's UUID as its name.
    EXPECT_EQ(opened, std::vector<std::string>{unpacked.string()});
    EXPECT_EQ(readWholeFile(unpacked / "Content.plist"), "<plist/>");
    EXPECT_EQ(good->path(), unpacked.string());

    KRTemplateEntry* bad = gallery->entryForUUID(kTwo);
    EXPECT_FALSE(bad->path());
    // Waits for the end of the download, as the opener is never called for this archive and
    // waiting for it would run into the time limit.
    ASSERT_TRUE(pumpUntil([&] { return !bad->downloadingFile(); }));
    EXPECT_EQ(opened.size(), 1u);  // refused: nothing opens
    // Two places are checked because "../outside.txt" lands in the temporary folder itself when
    // unpacked one level below it, and in the parent when unpacked directly there.
    EXPECT_FALSE(fs::exists(fs::path(gallery->tempFolderName()) / "outside.txt"));
    EXPECT_FALSE(fs::exists(fs::path(gallery->tempFolderName()).parent_path() / "outside.txt"));
}

TEST_F(GalleryTest, MissingThumbnailIsAskedForFiveTimes) {
    reply(PropertyList::dictionary({{"Response", PropertyList::dictionary({{kOne, record("T", 1, 1, 1)}})},
                                    {"TimeStamp", R(1)}}));
    showAndWait();
    KRTemplateEntry* entry = gallery->entryForUUID(kOne);
    entry->requestThumbnail();
    // Both conditions are needed: the count alone could be read while another request is still
    // under way. The pause and the drain after it give a sixth try the chance to show itself.
    ASSERT_TRUE(pumpUntil([&] { return entry->numberOfTimesFailed() == 5 && !entry->downloadingThumbnail(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    platform::RunLoop::main().drain();
    EXPECT_EQ(entry->numberOfTimesFailed(), 5);

    // A strip of three frames.
    auto made = ambrel_test::run("/usr/bin/python3 -c \"import zlib,struct,sys\n"
                                 "def c(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d))\n"
                                 "w,h=510,110; raw=b''.join(b'\\x00'+b'\\x00'*w*3 for _ in range(h))\n"
                                 "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+c(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))"
                                 "+c(b'IDAT',zlib.compress(raw))+c(b'IEND',b''))\" " +
                                 (server().webFolder() / "thumbnails" / (kOne + ".png")).string());
    // The strip is 510 pixels wide and a frame takes 170, which makes the three frames waited for
    // below.
    ASSERT_EQ(made.status, 0) << made.output;
    // A separate entry outside the gallery's list, so the empty data leaves the state of the
    // listed one alone.
    KRTemplateEntry fresh(kOne, record("T", 1, 1, 1), gallery.get());
    fresh.setThumbnailFromData(std::vector<uint8_t>());  // empty data decodes to nothing
    EXPECT_EQ(fresh.numberOfFrames(), 0);
    // Without a cached copy the picture has to come from the service, and the file found at the
    // end was written by this download.
    fs::remove(fs::path(gallery->tempDirectory()) / (kOne + ".png"));
    // The entry has used up its five tries; once its record is loaded anew it asks again.
    entry->reloadWithInfo(record("T", 1, 1, 1));
    entry->requestThumbnail();
    ASSERT_TRUE(pumpUntil([&] { return entry->numberOfFrames() == 3; }));
    EXPECT_TRUE(fs::exists(fs::path(gallery->tempDirectory()) / (kOne + ".png")));
}

TEST(KRTemplateEntry, OnlyPlainUUIDsNameFiles) {
    EXPECT_TRUE(KRTemplateEntry::isPlainUUID(kOne));
    EXPECT_TRUE(KRTemplateEntry::isPlainUUID(kTwo));
    // In turn: empty, a path, one digit too few (35 characters), one too many (37), an underscore
    // for a hyphen, "g" as a digit, and a good UUID with a path behind it. The last shows that the
    // whole string is checked, not only its beginning.
    for (const char* bad : {"", "../x", "0a1b2c3d-0000-4000-8000-00000000000", "0a1b2c3d-0000-4000-8000-0000000000011",
                            "0a1b2c3d_0000-4000-8000-000000000001", "0a1b2c3g-0000-4000-8000-000000000001",
                            "0a1b2c3d-0000-4000-8000-000000000001/.."})
        EXPECT_FALSE(KRTemplateEntry::isPlainUUID(bad)) << bad;
}

}  // namespace

namespace {

using C = KRTemplateCuratorRequests;

TEST_F(GalleryTest, CuratorRequestsCarryTheAccountAndOpenOnlyOurDocuments) {
    // A store in memory keeps the test's password out of the system's credentials.
    platform::CredentialStore::setShared(platform::CredentialStore::makeMemoryStore());
    const auto curatorLog = server().webFolder() / "store/curator.txt";
    // Without an account the service refuses; with one it takes the request.
    EXPECT_FALSE(C::getFromServer("scripts/RemoveExample.php?uuid=" + kOne));
    platform::Settings::setString(C::kCuratorAccountSetting, "curator");
    // The account's name comes from the settings and its password from the store, filed under the
    // service's address and that name. The request refused above is then repeated unchanged and
    // succeeds.
    platform::CredentialStore::shared().store(K::serviceAddress(), "curator", "cur pw");
    auto reply = C::getFromServer("scripts/RemoveExample.php?uuid=" + kOne);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get("Removed")->asString(), "Yes");

    showAndWait();
    // Measured after the first exchange has ended, so any growth later on belongs to the reload
    // that follows the change of category.
    const size_t sinceBefore = readWholeFile(server().webFolder() / "store/since.txt").size();
    C::setCategoryNumber(kOne, 3, 3);  // the same category: nothing
    C::setCategoryNumber(kOne, 3, 4);
    ASSERT_TRUE(pumpUntil([&] { return readWholeFile(curatorLog).find("category=4") != std::string::npos; }));
    EXPECT_NE(readWholeFile(curatorLog).find("ChangeCategoryForExample.php uuid=" + kOne + "&category=4 user=curator"),
              std::string::npos);
    // The gallery reloads its list afterwards.
    ASSERT_TRUE(pumpUntil([&] { return readWholeFile(server().webFolder() / "store/since.txt").size() > sinceBefore; }));

    // A source path that is no document of ours is never opened; the archive is offered instead.
    std::vector<std::string> opened;
    // Records the paths instead of opening them, and reports success.
    platform::Workspace::setOpenHandler([&](const std::string& p, const std::string&) {
        opened.push_back(p);
        return true;
    });
    const auto original = ambrel_test::freshDir("original");
    std::ofstream(original / "script.sh") << "echo hi";
    // The script exists on this disk, so it is its kind and not its absence that keeps it from
    // being opened.
    std::ofstream(server().webFolder() / "store/path.txt") << (original / "script.sh").string();
    auto zipped = ambrel_test::run("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                   "z.writestr('temp.ambrl/Content.plist','<plist/>'); z.close()\" " +
                                   (server().webFolder() / "files" / (kOne + ".ambrl.zip")).string());
    ASSERT_EQ(zipped.status, 0) << zipped.output;
    const auto chosen = ambrel_test::freshDir("chosen");
    std::ofstream(chosen / "a file") << "x";
    C::openOriginalDocument(kOne, gallery->window());
    // The folder is asked for in a panel shown as a sheet on the gallery's window.
    ASSERT_TRUE(pumpUntil([] { return platform::OpenPanel::shownSheet() != nullptr; }));
    auto panel = platform::OpenPanel::shownSheet();
    EXPECT_EQ(panel->prompt(), "Download Into");
    EXPECT_TRUE(panel->canChooseDirectories());
    EXPECT_FALSE(panel->canChooseFiles());
    EXPECT_TRUE(panel->canCreateDirectories());
    EXPECT_EQ(panel->sheetWindow(), gallery->window());
    // The cancelled sheet leaves nothing behind, and the whole request has to be made again for
    // the second try.
    panel->userChooses({(chosen / "a file").string()});  // folders only: a file cancels
    EXPECT_TRUE(opened.empty());
    C::openOriginalDocument(kOne, gallery->window());
    ASSERT_TRUE(pumpUntil([] { return platform::OpenPanel::shownSheet() != nullptr; }));
    platform::OpenPanel::shownSheet()->userChooses({chosen.string()});
    // No waiting is needed after the choice: the document is in its place and handed over when
    // userChooses() returns. Adding ".ambrl" to the old name makes "script.sh" open as a document
    // and not as a script.
    EXPECT_EQ(opened, std::vector<std::string>{(chosen / "script.sh.ambrl").string()});
    EXPECT_TRUE(fs::exists(chosen / "script.sh.ambrl/Content.plist"));  // the template's document under that name

    // A path that is gone here: the bookmark's document opens when it is one of ours.
    opened.clear();
    fs::create_directories(original / "Moved.ambrl");
    std::ofstream(original / "Moved.ambrl/Content.plist") << "<plist/>";
    std::ofstream(server().webFolder() / "store/path.txt", std::ios::trunc) << (original / "Gone.ambrl").string();
    std::ofstream(server().webFolder() / "store/bookmark.txt") << (original / "Moved.ambrl").string();
    C::openOriginalDocument(kOne, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{(original / "Moved.ambrl").string()});
    // Removed so that the next case rests on the path alone.
    fs::remove(server().webFolder() / "store/bookmark.txt");

    // An existing document of ours opens as it is.
    opened.clear();
    fs::create_directories(original / "Real.ambrl");
    std::ofstream(original / "Real.ambrl/Content.plist") << "<plist/>";
    std::ofstream(server().webFolder() / "store/path.txt", std::ios::trunc) << (original / "Real.ambrl").string();
    C::openOriginalDocument(kOne, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{(original / "Real.ambrl").string()});

    // No "Path": a beep.
    fs::remove(server().webFolder() / "store/path.txt");
    // Sets the count of beeps back, as the wait below is for exactly one.
    platform::Application::resetForTesting();
    C::openOriginalDocument(kOne, nullptr);
    ASSERT_TRUE(pumpUntil([] { return platform::Application::beepCount() == 1; }));
    // The handler refers to this test's local list and has to be gone before the list is. The
    // account is removed here too, because the fixture's TearDown doesn't do it.
    platform::Workspace::setOpenHandler(nullptr);
    platform::Settings::remove(C::kCuratorAccountSetting);
}

}  // namespace
