// A graph's picture on the image service, against the service's PHP scripts
// served by php -S on 127.0.0.1: the slot, the upload's fields as the
// service received them, the address on the pasteboard, removal, and the
// failures that leave the graph's record as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/View.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using platform::PropertyList;

struct CloudFixture : document_test::Fixture {
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/cloud", "graph-cloud");
        return s;
    }
    CloudFixture() {
        KRFloatingAlert::resetForTesting();
        platform::Pasteboard::resetForTesting();
        std::filesystem::remove_all(server().webFolder() / "store");
        useAddress(server().baseAddress());
        // Even when the user allowed it, the graph sends no document location.
        platform::Settings::setBool(KRAmbrelCloudController::kSendDocumentLocationSetting, true);
        controller = std::make_shared<KRAmbrelCloudController>();
        KRAmbrelCloudController::setShared(controller);
        doc = AmbrelDocument::makeEmpty(false);
        graph = doc->currentGraph();
        graph->setDrawingViewSize(300, 200);
        graph->setNameOfGraph("Growth & rate");
    }
    ~CloudFixture() override {
        KRAmbrelCloudController::setShared(nullptr);
        platform::Settings::remove(KRAmbrelCloudController::kServiceAddressSetting);
        platform::Settings::remove(KRAmbrelCloudController::kSendDocumentLocationSetting);
    }
    static void useAddress(const std::string& address) {
        platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, address);
    }
    static std::string copied() {
        return platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType).value_or("");
    }
    // The fields the service received for an upload.
    nlohmann::json received(const std::string& id) {
        controller->waitForUploads();
        const std::string text = ambrel_test::readWholeFile(server().webFolder() / "store" / ("submit-" + id + ".json"));
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    std::string recordID() const { return std::to_string(graph->cloudInformation()->get("ID")->asInteger()); }

    std::shared_ptr<KRAmbrelCloudController> controller;
    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawing* graph = nullptr;
    platform::View thumbnail;
};

}  // namespace

TEST_F(CloudFixture, TheFirstExportMakesASlotUploadsTheSVGAndCopiesItsAddress) {
    ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start (is php-cli installed?)";
    const int changes = doc->changesDone();
    graph->exportToCloud(&thumbnail);
    ASSERT_TRUE(graph->isExportingToCloud()) << KRFloatingAlert::text();
    const PropertyList& record = *graph->cloudInformation();
    const std::string id = recordID();
    const std::string passKey = record.get("Pass Key")->asString();
    EXPECT_EQ(record.get("Width")->asReal(), 300);
    EXPECT_EQ(record.get("Height")->asReal(), 200);
    EXPECT_EQ(doc->changesDone(), changes + 1);
    EXPECT_EQ(copied(), server().baseAddress() + "fetch/" + id + "_" + passKey + ".svg");

    const nlohmann::json fields = received(id);
    ASSERT_TRUE(fields.is_object());
    EXPECT_EQ(fields["type"], "svg");
    EXPECT_EQ(fields["imageID"], id);
    EXPECT_EQ(fields["passkey"], passKey);
    EXPECT_EQ(fields["title"], "Growth & rate");
    EXPECT_EQ(fields["imagewidth"], "300");
    // Never where the document lives.
    for (const char* hidden : {"path", "fileID", "fileIDchecksum", "Files"}) EXPECT_FALSE(fields.contains(hidden)) << hidden;
    // The service checked size and checksum of the payload; its answer says stored.
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return !controller->uploadReports().empty(); }));
    const PropertyList* answer = controller->uploadReports().back().get("From Server");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->get("Stored")) << "the service refused the payload";

    // Again: the same slot and address. A new copy: a new slot.
    graph->exportToCloud(&thumbnail);
    EXPECT_EQ(recordID(), id);
    graph->exportAgainToCloud(&thumbnail);
    EXPECT_NE(recordID(), id);
    EXPECT_NE(copied().find("fetch/" + recordID() + "_"), std::string::npos);
}

// The export in two steps (a window that shows the upload): preparing asks
// for a slot and draws the picture but leaves the graph, the document and
// the pasteboard as they were; only applying gives the graph its record.
TEST_F(CloudFixture, PreparingChangesNothingUntilApplied) {
    ASSERT_FALSE(server().baseAddress().empty());
    const int changes = doc->changesDone();
    std::string failure;
    std::optional<DataDocumentDrawing::CloudUpload> upload = graph->prepareCloudUpload(&failure);
    ASSERT_TRUE(upload) << failure;
    EXPECT_FALSE(graph->isExportingToCloud());
    EXPECT_EQ(doc->changesDone(), changes);
    EXPECT_EQ(copied(), "");
    EXPECT_EQ(upload->payload.get("imageID")->asString(), KRCloudControllerSend::textValue(*upload->record.get("ID")));
    EXPECT_EQ(upload->record.get("Width")->asReal(), 300);
    graph->applyCloudUpload(*upload);
    ASSERT_TRUE(graph->isExportingToCloud());
    EXPECT_TRUE(*graph->cloudInformation() == upload->record);
    EXPECT_EQ(doc->changesDone(), changes + 1);
    EXPECT_EQ(copied(), graph->cloudFetchAddress());
    // A slot that cannot be had: the alert's text, nothing else.
    graph->disconnectFromCloud();
    useAddress("http://127.0.0.1:1/");
    EXPECT_FALSE(graph->prepareCloudUpload(&failure));
    EXPECT_EQ(failure, "Could not connect");
    EXPECT_FALSE(graph->isExportingToCloud());
}

TEST_F(CloudFixture, FailuresLeaveTheRecordAsItWas) {
    ASSERT_FALSE(server().baseAddress().empty());
    struct Case {
        std::string address;
        std::string alert;
    } cases[] = {
        {"http://127.0.0.1:1/", "Could not connect"},                          // nothing listens there
        {server().baseAddress() + "broken/", "Failed to create a record"},      // not the expected answer
        {"http://img.example/", "The cloud image service must be reached over HTTPS"},
        {"", "No address is set for the cloud image service"},
    };
    for (const Case& c : cases) {
        KRFloatingAlert::resetForTesting();
        useAddress(c.address);
        graph->exportToCloud(&thumbnail);
        EXPECT_FALSE(graph->isExportingToCloud()) << c.address;
        EXPECT_EQ(KRFloatingAlert::text(), c.alert) << c.address;
        EXPECT_EQ(KRFloatingAlert::anchor(), &thumbnail);
    }
    // With a record, an unreachable service keeps it: removal and a new copy.
    useAddress(server().baseAddress());
    graph->exportToCloud(&thumbnail);
    ASSERT_TRUE(graph->isExportingToCloud());
    const PropertyList before = *graph->cloudInformation();
    useAddress("http://127.0.0.1:1/");
    graph->removeFromCloud(&thumbnail);
    EXPECT_EQ(KRFloatingAlert::text(), "Could not connect");
    graph->exportAgainToCloud(&thumbnail);
    ASSERT_TRUE(graph->isExportingToCloud());
    EXPECT_TRUE(*graph->cloudInformation() == before);
}

TEST_F(CloudFixture, TheImageTagRemovalAndDisconnecting) {
    ASSERT_FALSE(server().baseAddress().empty());
    graph->copyURLForCloud();  // nothing yet
    EXPECT_TRUE(app_test::received("Nothing to copy"));
    graph->exportToCloud(&thumbnail);
    ASSERT_TRUE(graph->isExportingToCloud());
    const std::string address = graph->cloudFetchAddress();
    graph->copyURLForCloud();
    EXPECT_EQ(copied(), "<img src=\"" + address + "\" alt=\"Growth%20%26%20rate\" height=200 width=300>");

    const std::string id = recordID();
    controller->waitForUploads();
    graph->removeFromCloud(&thumbnail);
    EXPECT_FALSE(graph->isExportingToCloud());
    EXPECT_EQ(ambrel_test::readWholeFile(server().webFolder() / "store" / "removed.txt"), id + "\n");
    graph->removeFromCloud(&thumbnail);
    EXPECT_TRUE(app_test::received("Isn't online"));

    graph->exportToCloud(&thumbnail);
    const int changes = doc->changesDone();
    graph->disconnectFromCloud();
    EXPECT_FALSE(graph->isExportingToCloud());
    EXPECT_EQ(doc->changesDone(), changes + 1);
}

TEST(DataDocumentDrawingCloud, OnlySafeAddressesCarryThePassKey) {
    for (const char* good : {"https://img.example/Cloud/", "HTTPS://img.example/", "http://127.0.0.1:8080/",
                             "http://localhost/x/", "http://[::1]:9/"})
        EXPECT_TRUE(DataDocumentDrawing::cloudAddressIsSafe(good)) << good;
    for (const char* bad : {"http://img.example/", "http://127.0.0.1.evil.example/", "ftp://127.0.0.1/", "https://",
                            "http://localhost.evil.example/", ""})
        EXPECT_FALSE(DataDocumentDrawing::cloudAddressIsSafe(bad)) << bad;
}
