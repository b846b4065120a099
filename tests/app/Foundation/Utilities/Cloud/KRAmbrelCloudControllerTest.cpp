// The image service client against a PHP service under php -S that checks
// what it receives and keeps it in files.
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using ambrel_test::pumpUntil;
using ambrel_test::readWholeFile;

using platform::PropertyList;

// Gathers the texts of messages already shown together with those still waiting, so a check sees a
// message whether or not it has come up yet.
std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// One PHP server serves every test of this fixture, while the store folder, the message centre and
// the controller are made new for each. A test may therefore count files and lines in the store
// without regard to what ran before it.
class CloudServiceTest : public ::testing::Test {
protected:
    // The static inside the function starts php on the first call and keeps it for the rest of the
    // process, so only the first test pays for the start.
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/cloud", "cloud-service");
        return s;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // empty address. TearDown still runs.
        ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start (is php-cli installed?)";
        // remove_all accepts a folder that does not exist, which is the case before anything has
        // been stored.
        std::filesystem::remove_all(store());
        // The setting can also be changed under a live controller: FailedRequestsAnswerTheirErrors
        // does so and expects the next request to go to the new address.
        platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, server().baseAddress());
        // Without this, a message left by an earlier test would fail the check that a cancelled
        // upload posts none.
        VQMessageCenter::resetForTesting();
        controller = std::make_shared<KRAmbrelCloudController>();
    }
    void TearDown() override { platform::Settings::remove(KRAmbrelCloudController::kServiceAddressSetting); }
    static std::filesystem::path store() { return server().webFolder() / "store"; }
    // Takes one whole plist element as text and wraps it. The folder has to be made here because
    // SetUp removed it, and the temporary stream closes at the end of its statement, so the file
    // is complete before a listing is asked for.
    void writeListing(const std::string& plistBody) {
        std::filesystem::create_directories(store());
        std::ofstream(store() / "listing.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" << plistBody << "</plist>";
    }
    // The load returns before the listing is there; checkingContent() turns false once it ends,
    // also when it fails, and the main loop has to be pumped for that. A failed ASSERT leaves only
    // this helper, so the caller goes on and its own checks must cover the outcome.
    void listAndWait() {
        controller->loadContentFromDatabase();
        ASSERT_TRUE(pumpUntil([&] { return !controller->checkingContent(); }));
    }
    std::shared_ptr<KRAmbrelCloudController> controller;
};

// Follows one image through its whole life: the service hands out an ID and a pass key, the upload
// uses both, the listing returns the record, the preview builds its link from them, and removal
// needs them again.
TEST_F(CloudServiceTest, SlotUploadListingAndRemovalRoundTrip) {
    PropertyList slot = controller->newImageSlot();
    // The streamed text is evaluated only when the assertion fails, so the missing Error entry is
    // not dereferenced on success. The same holds for the later checks that print an Error.
    ASSERT_FALSE(slot.contains("Error")) << slot.get("Error")->asString();
    ASSERT_TRUE(slot.get("ID")->isNumber());
    // The slot gives the ID as a number, but uploads, file names and removals take it as text.
    const std::string id = std::to_string(slot.get("ID")->asInteger());
    const std::string passKey = slot.get("Pass Key")->asString();

    KRAmbrelCloudController::ImageUpload image;
    // Three letters here take two bytes each in UTF-8, so a size counted in characters would come
    // out three below the byte count that the script compares with datasize.
    image.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>Größe &amp; Maß</text></svg>";
    image.imageID = id;
    image.passKey = passKey;
    // One whole and one fractional size: the fields must read 400, without a decimal part, and
    // 250.5.
    image.width = 400;
    image.height = 250.5;
    // The angle brackets must reach the service unchanged and be escaped only in the preview page.
    image.title = "Sales <2019>";
    image.documentPath = "/home/u/Private/sales.ambrl";
    image.bookmark = std::vector<uint8_t>{1, 2, 3, 250};
    // The user has not allowed sending where the document lives.
    controller->sendImage(KRAmbrelCloudController::uploadPayload(image, false));
    // The ID is registered before sendImage returns; no main loop has been pumped yet at this
    // point.
    EXPECT_EQ(controller->sendingIDs(), std::set<std::string>{id});
    controller->waitForUploads();
    // Waiting for the uploads is not taken as enough: the reports are read only after the main
    // loop has run and the ID has left the set.
    ASSERT_TRUE(pumpUntil([&] { return controller->sendingIDs().empty(); }));
    ASSERT_EQ(controller->uploadReports().size(), 1u);
    const PropertyList& report = controller->uploadReports()[0];
    EXPECT_EQ(report.get("ID")->asString(), id);
    ASSERT_TRUE(report.get("From Server")) << readWholeFile(store() / ("submit-" + id + ".json"));
    EXPECT_FALSE(report.get("From Server")->contains("Error")) << report.get("From Server")->get("Error")->asString();

    // Python judges the Base64 and the SHA-256 the service received.
    std::ofstream(store() / "expected.svg") << image.svg;
    // The script gets the recorded form fields as its first argument and the expected bytes as its
    // second. A failed assert ends Python with a non-zero status. The last line checks that path,
    // fileID and fileIDchecksum are missing altogether, not merely empty, because the payload was
    // built with false although documentPath and bookmark were set.
    const std::string check =
        "import base64, hashlib, json, sys\n"
        "f = json.load(open(sys.argv[1])); data = open(sys.argv[2], 'rb').read()\n"
        "assert '\\n' not in f['payload']\n"
        "assert base64.b64decode(f['payload'], validate=True) == data\n"
        "assert f['datachecksum'] == hashlib.sha256(data).hexdigest()\n"
        "assert f['datasize'] == str(len(data)) and f['type'] == 'svg'\n"
        "assert f['imagewidth'] == '400' and f['imageheight'] == '250.5'\n"
        "assert f['title'] == 'Sales <2019>' and f['passkey'] and f['imageID']\n"
        "assert 'path' not in f and 'fileID' not in f and 'fileIDchecksum' not in f, sorted(f)\n";
    std::ofstream(store() / "check.py") << check;
    auto judged = ambrel_test::run("/usr/bin/python3 " + (store() / "check.py").string() + " " +
                                   (store() / ("submit-" + id + ".json")).string() + " " +
                                   (store() / "expected.svg").string());
    EXPECT_EQ(judged.status, 0) << judged.output;

    listAndWait();
    ASSERT_EQ(controller->contentFromServer().size(), 1u);
    const PropertyList& record = controller->contentFromServer()[0];
    // The ID in the record is turned into text first, since id is the text made from the slot's
    // number.
    EXPECT_EQ(KRCloudControllerSend::textValue(*record.get("ID")), id);
    EXPECT_TRUE(record.get("createdDate") && record.get("createdDate")->isDate());
    EXPECT_FALSE(record.contains("path"));
    // Selecting rows is what fills the preview; the link in it is the service address, then
    // fetch/, the ID, an underscore, the pass key and the type as extension.
    controller->setSelectedRows({0});
    EXPECT_NE(controller->previewHTML().find(server().baseAddress() + "fetch/" + id + "_" + passKey + ".svg"),
              std::string::npos);
    EXPECT_NE(controller->previewHTML().find("<b>Title</b> : Sales &lt;2019&gt;<br>"), std::string::npos);

    // A wrong pass key removes nothing; the right one removes the image.
    EXPECT_TRUE(controller->removeImageForIDPassKey(id, "wrong").contains("Error"));
    PropertyList removed = controller->removeImageForIDPassKey(id, passKey);
    EXPECT_FALSE(removed.contains("Error"));
    // The file holds exactly one line, so the attempt with the wrong key was not recorded as a
    // removal.
    EXPECT_EQ(readWholeFile(store() / "removed.txt"), id + "\n");
}

// A window follows an upload's bytes and may stop it: the report says
// cancelled at once (the slow service would answer after 12 s), nothing
// goes to the message centre and the image is no longer being sent.
TEST_F(CloudServiceTest, AStoppedUploadReportsCancelledAtOnce) {
    PropertyList slot = controller->newImageSlot();
    ASSERT_TRUE(slot.get("ID")) << "no slot";
    const std::string id = std::to_string(slot.get("ID")->asInteger());
    KRAmbrelCloudController::ImageUpload image;
    // 20000 bytes make 6667 groups of three, the last one padded, and so 26668 Base64 characters
    // to follow on their way out.
    image.svg = std::string(20000, 'x');
    image.imageID = id;
    image.passKey = slot.get("Pass Key")->asString();
    image.title = "slow";
    // Stays empty until the completion callback runs, so has_value() tells that the report has
    // arrived.
    std::optional<PropertyList> report;
    controller->sendImage(KRAmbrelCloudController::uploadPayload(image, false),
                          [&](const PropertyList& r) { report = r; });
    // total > 0 is needed because 0 sent of 0 would also count as equal. Once both agree, the body
    // is out and only the answer is pending, which is the moment the cancel has to cut short.
    ASSERT_TRUE(pumpUntil([&] {
        auto progress = controller->uploadProgress(id);
        return progress && progress->total > 0 && progress->sent == progress->total;
    }, 10)) << "the upload's bytes were never followed";
    controller->cancelUpload(id);
    // Taken after cancelUpload returns, so the limit covers the time from there to the report.
    // Five seconds is well below the 12 the service would take, so an answer that was simply
    // waited for cannot pass.
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil([&] { return report.has_value(); }, 10)) << "the upload did not stop";
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
    // A cancelled report has the Cancelled entry and no From Server entry, while a finished upload
    // has From Server, so a window can tell the two ends apart.
    EXPECT_TRUE(report->get("Cancelled"));
    EXPECT_FALSE(report->get("From Server"));
    EXPECT_TRUE(controller->sendingIDs().empty());
    EXPECT_FALSE(controller->uploadProgress(id));
    // front() is reached only when the check fails, and then the list is not empty.
    EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_F(CloudServiceTest, LocationIsSentOnlyWhenAllowedAndFilesNeverGoes) {
    PropertyList slot = controller->newImageSlot();
    ASSERT_TRUE(slot.contains("ID"));
    KRAmbrelCloudController::ImageUpload image;
    image.svg = "<svg/>";
    image.imageID = std::to_string(slot.get("ID")->asInteger());
    image.passKey = slot.get("Pass Key")->asString();
    image.documentPath = "/home/u/a.ambrl";
    // These two bytes are chosen for their Base64 text: the bits 111110 and 111111 give the
    // symbols + and /, the remaining four bits padded with zeros give 8, and one = fills up. The
    // URL-safe alphabet would differ in the first two symbols.
    image.bookmark = std::vector<uint8_t>{0xfb, 0xff};
    PropertyList payload = KRAmbrelCloudController::uploadPayload(image, true);
    EXPECT_EQ(payload.get("fileID")->asString(), "+/8=");
    // In this payload fileIDchecksum holds the same text as fileID.
    EXPECT_EQ(payload.get("fileIDchecksum")->asString(), "+/8=");
    // Added by hand after uploadPayload has finished, so it is sendImage that has to leave the
    // entry out.
    payload.set("Files", PropertyList::array({PropertyList::string("/home/u/a.ambrl")}));
    payload.set("imageID", *slot.get("ID"));  // a number, sent as its text
    controller->sendImage(payload);
    controller->waitForUploads();
    ASSERT_TRUE(pumpUntil([&] { return controller->sendingIDs().empty(); }));
    const std::string fields = readWholeFile(store() / ("submit-" + image.imageID + ".json"));
    // The recorded JSON writes each slash as backslash and slash, as PHP's json_encode does by
    // default, so the searched text does too.
    EXPECT_NE(fields.find("\"path\":\"\\/home\\/u\\/a.ambrl\""), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"fileID\":\"+\\/8=\""), std::string::npos) << fields;
    EXPECT_EQ(fields.find("Files"), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"imageID\":\"" + image.imageID + "\""), std::string::npos) << fields;
}

TEST_F(CloudServiceTest, ListingSkipsNonRecordsParsesDatesAndSorts) {
    // Three entries, two of them records. Record 7 has no title and no path, a month and day of
    // one digit, an hour of 24 and a modified text that is no date. Record 3 has a title and a
    // path but no width or height.
    writeListing(
        "<dict><key>List</key><array>"
        "<string>not a record</string>"
        "<dict><key>ID</key><integer>7</integer><key>passkey</key><string>k7</string><key>type</key>"
        "<string>svg</string><key>width</key><string>10</string><key>height</key><string>20</string>"
        "<key>contentsize</key><integer>2048</integer><key>created</key><string>2026-3-9 24:05:06</string>"
        "<key>modified</key><string>yesterday</string><key>modifiedDate</key><integer>5</integer></dict>"
        "<dict><key>ID</key><integer>3</integer><key>passkey</key><string>k3</string><key>type</key>"
        "<string>svg</string><key>title</key><string>B</string><key>path</key><string>/p/b.ambrl</string>"
        "<key>contentsize</key><integer>12</integer><key>created</key><string>2026-01-02 00:04:05</string>"
        "</dict></array></dict>");
    listAndWait();
    ASSERT_EQ(controller->contentFromServer().size(), 2u);
    // Read before any sort is set, so the records still stand in the order of the listing, 7 and
    // then 3.
    const PropertyList& first = controller->contentFromServer()[0];
    // Hour 24 is midnight: 2026-03-09 00:05:06 UTC.
    ASSERT_TRUE(first.get("createdDate"));
    // Hour 24 falls at the start of the day named, not at its end; counted as the following
    // midnight it would be 86400 more, 1773101106.
    EXPECT_DOUBLE_EQ(first.get("createdDate")->asUnixTime(), 1773014706.0);
    EXPECT_FALSE(first.contains("modifiedDate"));  // nor the one the service sent under that name
    // Hour 0 is midnight too: services that count hours from 0 send it.
    ASSERT_TRUE(controller->contentFromServer()[1].get("createdDate"));
    // 2026-01-01 begins at 1767225600; one day and 245 seconds later is the expected value.
    EXPECT_DOUBLE_EQ(controller->contentFromServer()[1].get("createdDate")->asUnixTime(), 1767312245.0);

    // true sorts upwards, so 3 comes first and row 1 is record 7, whose 2048 bytes show as 2 K.
    // With false on contentsize, 2048 stands before 12 and record 7 moves to row 0.
    controller->setSortDescriptors({{"ID", true}});
    EXPECT_EQ(controller->objectValueForTableColumnRow("ID", 0), "3");
    EXPECT_EQ(controller->objectValueForTableColumnRow("contentsize", 1), "2 K");
    controller->setSortDescriptors({{"contentsize", false}});
    EXPECT_EQ(controller->objectValueForTableColumnRow("ID", 0), "7");

    controller->setSelectedRows({0, 1});
    const std::string& page = controller->previewHTML();
    // Dimension gives the height first: width 10 and height 20 read 20 x 10. Missing titles and
    // paths get a line of their own instead of being left out.
    EXPECT_NE(page.find("<b>No title</b>\n<b>No path</b><br>\n<b>Dimension</b> 20 x 10<br>\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<b>Title</b> : B<br>\n<b>Path name</b> : /p/b.ambrl<br>\n"), std::string::npos) << page;
    // With both rows selected the page follows the table's current order, largest size first.
    EXPECT_LT(page.find("fetch/7_k7.svg"), page.find("fetch/3_k3.svg"));
}

TEST_F(CloudServiceTest, ReloadWhileListingRunsSendsOneRequest) {
    std::filesystem::create_directories(store());
    // The marker has to be there before the first request, so that the listing is still running
    // when the other calls come.
    std::ofstream(store() / "slow") << "";
    // Three calls ask for the listing before the main loop is pumped. While one is running the
    // others add no request, so the service notes a single line.
    controller->viewCloudImages();
    EXPECT_TRUE(controller->windowVisible());
    controller->reload();
    controller->loadContentFromDatabase();
    ASSERT_TRUE(pumpUntil([&] { return !controller->checkingContent(); }));
    EXPECT_EQ(readWholeFile(store() / "listings.txt"), "listed\n");
    EXPECT_TRUE(controller->contentFromServer().empty());
}

TEST_F(CloudServiceTest, RemovalAsksFirstAndRemovesOnlyOnRemove) {
    PropertyList slot = controller->newImageSlot();
    const std::string id = std::to_string(slot.get("ID")->asInteger());
    // The values are given by position: svg, imageID, passKey, width, height, then three left
    // empty. Changing the order of the fields in ImageUpload would change what this line means.
    KRAmbrelCloudController::ImageUpload image{"<svg/>", id, slot.get("Pass Key")->asString(), 1, 1, {}, {}, {}};
    controller->sendImage(KRAmbrelCloudController::uploadPayload(image, false));
    // The upload must be finished before the listing is asked for, or the table could come back
    // without the row the test needs.
    controller->waitForUploads();
    listAndWait();
    ASSERT_EQ(controller->numberOfRowsInTableView(), 1);

    controller->deleteTableSelection();  // nothing selected
    EXPECT_FALSE(controller->sheet());
    controller->setSelectedRows({0});
    controller->deleteTableSelection();
    // Fatal, because the next lines dereference the sheet.
    ASSERT_TRUE(controller->sheet());
    EXPECT_EQ(controller->sheet()->title, "Delete images from server?");
    EXPECT_EQ(controller->sheet()->message,
              "Remove the machines from the server.  Can not be undone and link will stop working.");
    // The default button is the one that removes nothing, so a hasty confirmation keeps the
    // images.
    EXPECT_EQ(controller->sheet()->defaultButton, "Keep");
    controller->endSheet(false);
    EXPECT_FALSE(std::filesystem::exists(store() / "removed.txt"));

    // The row is not selected again: refusing the sheet has to leave the selection as it was, or
    // no second sheet would open.
    controller->deleteTableSelection();
    controller->endSheet(true);
    // The service writes its file before the table catches up, so the wait also covers the end of
    // the running listing and the empty table.
    ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(store() / "removed.txt") &&
                                       !controller->checkingContent() && controller->numberOfRowsInTableView() == 0; }));
    EXPECT_EQ(readWholeFile(store() / "removed.txt"), id + "\n");
}

// Separates a server that answers without giving a slot from a port where nobody listens; each has
// its own error text.
TEST_F(CloudServiceTest, FailedRequestsAnswerTheirErrors) {
    platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, server().baseAddress() + "broken");
    EXPECT_EQ(controller->newImageSlot().get("Error")->asString(), "Failed to create a record");
    platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting,
                                  "http://127.0.0.1:" + std::to_string(ambrel_test::freeLocalPort()) + "/");
    EXPECT_EQ(controller->newImageSlot().get("Error")->asString(), "Could not connect to server.");
    EXPECT_EQ(controller->removeImageForIDPassKey("1", "k").get("Error")->asString(), "Could not connect to server.");
    listAndWait();
    EXPECT_EQ(controller->numberOfRowsInTableView(), 0);

    // The message about a missing payload is there as soon as the call returns; the one about a
    // lost reply comes later and needs the main loop.
    controller->sendImage(std::nullopt);
    EXPECT_TRUE(contains(messages(), "Handing in a nil pointer"));
    controller->sendImage(PropertyList::dictionary({{"imageID", PropertyList::string("9")}}));
    controller->waitForUploads();
    ASSERT_TRUE(pumpUntil([] { return contains(messages(), "Nothing came back"); }));
    EXPECT_EQ(controller->sendingIDs(), std::set<std::string>{"9"});  // no report: it stays
}

// previewPage is static and makes no request, so neither the fixture nor the server is needed,
// only the address setting. The page is compared byte for byte, line breaks included.
TEST(KRAmbrelCloudController, PreviewPageOfOneRecordAndOfNone) {
    platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, "https://img.example/");
    const std::string head = "<!DOCTYPE html>\n<html>\n<body>\n\n<head>\n<style>\np {\n  font-family: \"Lucida "
                             "Grande\";\n  font-size:9pt;\n}\n</style>\n</head>\n";
    EXPECT_EQ(KRAmbrelCloudController::previewPage({}), head + "</body>\n</html>\n");
    // Without a path the record gets the No path line, and 512, being below 1024, is shown in
    // bytes.
    auto record = PropertyList::dictionary({{"ID", PropertyList::integer(5)},
                                            {"passkey", PropertyList::string("ab")},
                                            {"type", PropertyList::string("svg")},
                                            {"width", PropertyList::string("300")},
                                            {"height", PropertyList::string("200")},
                                            {"title", PropertyList::string("T")},
                                            {"contentsize", PropertyList::integer(512)}});
    const std::string img = " src=\"https://img.example/fetch/5_ab.svg\" width=\"300\" height=\"200\"";
    EXPECT_EQ(KRAmbrelCloudController::previewPage({record}),
              head + "<p>\n<b>Title</b> : T<br>\n<b>No path</b><br>\n<b>Dimension</b> 200 x 300<br>\n"
                     "<b>Size</b> : 512 B<br><b>HTML link</b> : &ltimg src=&quot;https://img.example/fetch/5_ab.svg"
                     "&quot; width=&quot;300&quot; height=&quot;200&quot;&gt<br></p>\n<img" +
                  img + ">\n\n</body>\n</html>\n");
    platform::Settings::remove(KRAmbrelCloudController::kServiceAddressSetting);
}

TEST(KRAmbrelCloudController, SharedIsNoneUntilLoaded) {
    VQMessageCenter::resetForTesting();
    // Drops an instance that earlier code in the process may have left, which would hide the empty
    // state.
    KRAmbrelCloudController::setShared(nullptr);
    EXPECT_FALSE(KRAmbrelCloudController::shared());
    EXPECT_TRUE(contains(messages(), "Not read yet"));
    // Only loadShared creates the instance; shared() merely returns it or posts a message, and a
    // second loadShared gives back the same one.
    auto made = KRAmbrelCloudController::loadShared();
    EXPECT_EQ(KRAmbrelCloudController::shared(), made);
    EXPECT_EQ(KRAmbrelCloudController::loadShared(), made);
    KRAmbrelCloudController::setShared(nullptr);
}

}  // namespace
