// The share menus' services: the list in the order registered, filtered by
// what each takes; performing reports to the delegate; the e-mail service
// hands a mailto address to the desktop's mail program.
#include "platform/Sharing/SharingService.h"

#include <gtest/gtest.h>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/Workspace/Workspace.h"

using platform::SharingItem;
using platform::SharingService;

namespace {

// Keeps, for each report, the number of items shared or the error text, so a test can check how
// often the delegate was called as well as with what.
struct Recorder : platform::SharingServiceDelegate {
    void sharingServiceDidShareItems(SharingService&, const std::vector<SharingItem>& items) override {
        shared.push_back(items.size());
    }
    void sharingServiceDidFailToShareItems(SharingService&, const std::vector<SharingItem>&,
                                           const std::string& error) override {
        failures.push_back(error);
    }
    std::vector<size_t> shared;
    std::vector<std::string> failures;
};

// The registered services and the open handler are static and would leak into the next test. The
// clean-up sits in the destructor so that it also runs when an ASSERT leaves a test early; the
// handler of the e-mail test refers to that test's locals and must not outlive it for long.
struct Sharing : ::testing::Test {
    ~Sharing() override {
        SharingService::resetForTesting();
        platform::Workspace::setOpenHandler(nullptr);
    }
};

}  // namespace

TEST_F(Sharing, TheListKeepsItsOrderAndOffersOnlyServicesThatTakeTheItems) {
    // The first function does the sharing, and returning no value means success; the second
    // decides which items the service takes.
    auto textsOnly = std::make_shared<SharingService>(
        SharingService::Kind::PostOnTwitter, std::string("Post"),
        [](const std::vector<SharingItem>&) { return std::optional<std::string>(); },
        [](const std::vector<SharingItem>& items) {
            // An empty list passes this loop and is accepted, which is why both services are
            // offered for {} below.
            for (const SharingItem& item : items)
                if (item.kind != SharingItem::Kind::Text) return false;
            return true;
        });
    // Has neither a title nor a filter, so it is offered for whatever items are given.
    auto any = std::make_shared<SharingService>(SharingService::Kind::Other, std::nullopt,
                                                [](const std::vector<SharingItem>&) { return std::optional<std::string>(); });
    SharingService::registerService(textsOnly);
    SharingService::registerService(any);
    EXPECT_EQ(SharingService::sharingServicesForItems({}), (std::vector<std::shared_ptr<SharingService>>{textsOnly, any}));
    // One picture beside a text is enough to rule out the service for texts.
    const std::vector<SharingItem> picture{SharingItem::ofText("t"),
                                           SharingItem::ofImage(platform::BitmapImage::createRGBA(2, 2))};
    EXPECT_EQ(SharingService::sharingServicesForItems(picture), std::vector<std::shared_ptr<SharingService>>{any});

    // A service asked to share what it does not take fails, and says so.
    auto recorder = std::make_shared<Recorder>();
    textsOnly->setDelegate(recorder);
    // The filter turns this call down, which gives the one failure; the next call passes with one
    // item, hence the 1 in shared.
    textsOnly->performWithItems(picture);
    textsOnly->performWithItems({SharingItem::ofText("t")});
    EXPECT_EQ(recorder->failures.size(), 1u);
    EXPECT_EQ(recorder->shared, std::vector<size_t>{1});
    // A delegate that went hears nothing (and is not reached).
    recorder.reset();
    // The service does not keep its delegate alive: the recorder's only owner has let go, so the
    // sharing runs with nobody to tell.
    textsOnly->performWithItems({SharingItem::ofText("t")});
    EXPECT_FALSE(textsOnly->delegate());
}

TEST_F(Sharing, EmailOpensAMailtoAddressWithTheSubjectAndTheAttachment) {
    std::vector<std::string> opened;
    bool accept = true;
    // Takes the place of the desktop. It holds accept by reference, so changing the variable later
    // makes the same handler refuse.
    platform::Workspace::setOpenHandler([&](const std::string& address, const std::string& application) {
        EXPECT_TRUE(application.empty());
        opened.push_back(address);
        return accept;
    });
    auto mail = SharingService::composeEmailService();
    auto recorder = std::make_shared<Recorder>();
    mail->setDelegate(recorder);
    const std::vector<SharingItem> items{SharingItem::ofText("Growth & decay"), SharingItem::ofFile("/tmp/x y/G.pdf")};
    mail->performWithItems(items);
    ASSERT_EQ(opened.size(), 1u);
    // Reserved characters are escaped within each value: a bare & in the subject would begin a new
    // field, so it becomes %26. A space becomes %20, not a plus sign, and the slashes of the path
    // become %2F.
    EXPECT_EQ(opened[0], "mailto:?subject=Growth%20%26%20decay&attach=%2Ftmp%2Fx%20y%2FG.pdf");
    EXPECT_EQ(recorder->shared, std::vector<size_t>{2});
    // No mail program: a failure the delegate hears; pictures are not taken at all.
    accept = false;
    mail->performWithItems(items);
    EXPECT_EQ(recorder->failures, std::vector<std::string>{"No mail program could be opened"});
    EXPECT_FALSE(mail->canPerformWithItems({SharingItem::ofImage(platform::BitmapImage::createRGBA(1, 1))}));
    // Without items there are no fields, and so no question mark either.
    EXPECT_EQ(SharingService::mailtoAddress({}), "mailto:");
}
