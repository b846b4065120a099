// The exception report: its text in order, the stack named in-process
// (a function of this test by name), nothing left in the temporary folder,
// the message centre's entries and the e-mail address it opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Windows/Application/KRExceptionMessageController.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Http/Http.h"
#include "platform/Symbols/Symbols.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using Controller = KRExceptionMessageController;

// Frames of their own with names in the symbol table.
[[gnu::noinline]] std::string reportMadeInsideAnAmbrelTestFunction() {
    std::string text = Controller::reportText(nullptr, std::nullopt);
    asm volatile("" ::: "memory");
    return text;
}

[[gnu::noinline]] std::vector<uintptr_t> addressesTakenInsideAnAmbrelTestFunction() {
    std::vector<uintptr_t> addresses = platform::Symbols::currentAddresses();
    asm volatile("" ::: "memory");
    return addresses;
}

namespace {

struct Report : ::testing::Test {
    fs::path dir = ambrel_test::freshDir("exception-report");
    Report() {
        VQDataApp::setBundleFolder((dir / "bundle").string());
        VQMessageCenter::resetForTesting();
        Controller::resetForTesting();
    }
    ~Report() override {
        Controller::resetForTesting();
        VQDataApp::setBundleFolder("");
        VQAmbrelApp::resetForTesting();
        platform::Workspace::setOpenHandler(nullptr);
    }
};

}  // namespace

TEST_F(Report, WithoutExceptionTheCurrentStackIsNamed) {
    const std::string text = reportMadeInsideAnAmbrelTestFunction();
    const std::string head = "Please click on the e-mail button below to send this report.\n\nBuild number = 69\n\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::string stack = text.substr(head.size());
    const std::string first = stack.substr(0, stack.find('\n'));
    EXPECT_NE(first.find("  reportMadeInsideAnAmbrelTestFunction"), std::string::npos) << "the caller first: " << stack;
    EXPECT_NE(stack.find("Report_WithoutExceptionTheCurrentStackIsNamed_Test"), std::string::npos);
    EXPECT_EQ(stack.find("reportText"), std::string::npos) << "the report's own frames are left out";
    EXPECT_EQ(text.find("Stack trace:"), std::string::npos) << "no heading";
    EXPECT_EQ(text.find("Stack addresses:"), std::string::npos) << "no heading";
}

TEST_F(Report, MessageExceptionAndAddressesInOrder) {
    Controller::Exception exception{"NSRangeException", "index 7 beyond bounds", std::string("{key = value}"), {}, {}};
    exception.callStackReturnAddresses = addressesTakenInsideAnAmbrelTestFunction();
    const std::string text = Controller::reportText(&exception, std::string("While drawing"));
    const std::string head = "Please click on the e-mail button below to send this report.\n\n"
                             "\nWhile drawing\n"
                             "Exception name = NSRangeException\n"
                             "Exception reason = index 7 beyond bounds\n"
                             "user info = {key = value}\n"
                             "Build number = 69\n\n"
                             "Stack addresses:\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::string first = text.substr(head.size(), text.find('\n', head.size()) - head.size());
    EXPECT_NE(first.find("addressesTakenInsideAnAmbrelTestFunction"), std::string::npos) << first;

    // Symbol lines as the exception gave them, frames at 0x0 left out.
    Controller::Exception symbolised{"E", "R", std::nullopt, {"frame one", "0x0 nothing", "frame two"}, {}};
    const std::string stack = Controller::reportText(&symbolised, std::nullopt);
    EXPECT_NE(stack.find("\nStack trace:\nframe one\nframe two\n"), std::string::npos) << stack;
}

TEST_F(Report, APreReleaseBuildNamesItsDate) {
    fs::create_directories(dir / "bundle" / "Contents" / "Library");
    std::ofstream(dir / "bundle" / "Contents" / "Library" / "CreationDate.txt") << "2026-12-01";
    VQAmbrelApp::resetForTesting();
    const std::string text = Controller::reportText(nullptr, std::nullopt);
    EXPECT_NE(text.find("Build number = 69\nBuild date = 2026-12-01\n\n"), std::string::npos) << text;
}

TEST_F(Report, TheWindowReportsMailsAndLeavesNoFiles) {
    const auto countTemporary = [] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            count += entry.path().filename().string().rfind("AmbrelErrorList", 0) == 0;
        return count;
    };
    const int before = countTemporary();
    Controller::Exception exception{"Bad", "naïve reason", std::nullopt, {}, {0x1234}};
    auto report = Controller::bringUpWindowForException(&exception, std::string("Could not open"));
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->windowIsOpen());
    EXPECT_EQ(Controller::openReports().size(), 1u);
    EXPECT_EQ(countTemporary(), before);
    EXPECT_NE(report->errorText().find("Stack addresses:\n0x1234\n"), std::string::npos) << report->errorText();

    // The exception itself, then the whole report as the long text.
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.back().shortDescription(), "Could not open");
    EXPECT_EQ(messages.back().longDescription(), report->errorText());

    std::vector<std::string> opened;
    platform::Workspace::setOpenHandler([&](const std::string& url, const std::string&) {
        opened.push_back(url);
        return true;
    });
    report->setErrorText("edited ä");
    report->sendAsEmail();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:" + VQMessageCenter::supportEmailAddress() + "?subject=Error%20Report&body=" +
                             platform::Http::percentEscape("Exception Error = ----------\nedited ä\n----------\n"));
    EXPECT_NE(opened[0].find("edited%20%C3%A4"), std::string::npos);

    report->windowWillClose();
    EXPECT_TRUE(Controller::openReports().empty());
    EXPECT_FALSE(report->windowIsOpen());
}
