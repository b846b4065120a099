// The cloud windows without a display: what they say with no service or a
// document that cannot be shared, and an upload of the current graph stopped
// by closing the window, against the image service's PHP scripts under php -S.
#include <gtest/gtest.h>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/Examples/KRAmbrelExampleController.h"
#include "app/Windows/Cloud/KRCloudImagesWindow.h"
#include "app/Windows/Cloud/KRShareExampleWindow.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/Settings/Settings.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

using ambrel_test::pumpUntil;

struct CloudWindows : ::testing::Test {
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/cloud", "cloud-windows");
        return s;
    }
    void SetUp() override {
        controller = std::make_shared<KRAmbrelCloudController>();
        KRAmbrelCloudController::setShared(controller);
        doc = AmbrelDocument::makeEmpty(false);
        doc->currentGraph()->setDrawingViewSize(300, 200);
    }
    void TearDown() override {
        KRCloudImagesWindow::shared().close();
        KRShareExampleWindow::shared().close();
        KRAmbrelCloudController::setShared(nullptr);
        platform::Settings::remove(KRAmbrelCloudController::kServiceAddressSetting);
        platform::Settings::remove(KRAmbrelExampleController::kServiceAddressSetting);
    }
    void show() {
        AmbrelDocument* shown = doc.get();
        KRCloudImagesWindow::shared().show(controller, [shown] { return shown; });
    }
    std::shared_ptr<KRAmbrelCloudController> controller;
    std::unique_ptr<AmbrelDocument> doc;
};

}  // namespace

TEST_F(CloudWindows, WithoutAServiceEachWindowSaysWhyAndCloses) {
    show();
    KRCloudImagesWindow& images = KRCloudImagesWindow::shared();
    ASSERT_TRUE(images.isShown());
    EXPECT_EQ(images.statusText().rfind("No cloud image service is set", 0), 0u) << images.statusText();
    images.close();
    EXPECT_FALSE(images.isShown());
    // A password written into the service's address is never shown.
    platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, "http://ann:s3cret@127.0.0.1:9/");
    show();
    ASSERT_TRUE(pumpUntil([&] { return !controller->checkingContent(); }));
    platform::Button sender;
    images.performAction("sendCurrentGraph:", sender);
    EXPECT_NE(images.statusText().find("http://127.0.0.1:9/"), std::string::npos) << images.statusText();
    EXPECT_FALSE(images.messageText().empty());
    for (const std::string& shown : {images.statusText(), images.messageText()})
        EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
    images.close();

    MBDocumentController& documents = MBDocumentController::sharedDocumentController();
    std::string error;
    AmbrelDocument* untitled = documents.openUntitledDocumentAndDisplay(false, &error);
    ASSERT_TRUE(untitled) << error;
    KRShareExampleWindow& share = KRShareExampleWindow::shared();
    share.show(*untitled);
    ASSERT_TRUE(share.isShown());
    EXPECT_EQ(share.whyNot().rfind("No example service is set", 0), 0u) << share.whyNot();
    EXPECT_EQ(share.statusText(), share.whyNot());
    // With a service, an untitled document is still refused: it has no file.
    platform::Settings::setString(KRAmbrelExampleController::kServiceAddressSetting, "http://127.0.0.1:9/");
    share.follow();
    EXPECT_EQ(share.whyNot(), "Save the document first: only a document in a file can be shared.");
    share.close();
    EXPECT_FALSE(share.isShown());
    documents.closeDocument(untitled);
}

// The graph named "slow" makes the test service hold its answer for 12 s.
// The window closed by its Close (or Escape), and by the desktop itself.
TEST_F(CloudWindows, ClosingDuringAnUploadStopsItAndLeavesTheDocumentAsItWas) {
    ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start (is php-cli installed?)";
    platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, server().baseAddress());
    DataDocumentDrawing* graph = doc->currentGraph();
    graph->setNameOfGraph("slow");
    const int changes = doc->changesDone();
    KRCloudImagesWindow& images = KRCloudImagesWindow::shared();
    for (const bool byDesktop : {false, true}) {
        show();
        platform::Button sender;
        images.performAction("sendCurrentGraph:", sender);
        ASSERT_TRUE(images.sending()) << images.messageText();
        ASSERT_TRUE(pumpUntil([&] {
            const std::set<std::string> sending = controller->sendingIDs();
            return !sending.empty() && controller->uploadProgress(*sending.begin())->sent > 0;
        }, 10));
        if (byDesktop) images.window()->close();
        else images.close();
        ASSERT_TRUE(pumpUntil([&] { return !images.sending(); }, 8)) << "the upload did not stop " << byDesktop;
        EXPECT_TRUE(controller->sendingIDs().empty());
        EXPECT_FALSE(graph->isExportingToCloud());
        EXPECT_EQ(doc->changesDone(), changes);
        EXPECT_EQ(images.messageText(), "The upload was stopped; the document is as it was.");
    }
}
