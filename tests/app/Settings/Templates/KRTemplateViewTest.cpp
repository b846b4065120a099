// The gallery's cards, their pictures and slide shows, the category cells,
// the recent-documents menu and the folder view.
#include "app/Settings/Templates/KRTemplateView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Settings/Templates/KRInstalledTemplates.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KROpenTemplateEntry.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;
using K = KROpenTemplateController;

const std::string kCardOne = "0a1b2c3d-0000-4000-8000-00000000000a";
const std::string kCardTwo = "0a1b2c3d-0000-4000-8000-00000000000b";

// Created and Updated are the same, so the age on a card and the order in the list rest on one
// number. The default size of 10 is too small for a card to mention.
PropertyList cardRecord(const std::string& title, int64_t type, double created, int64_t size = 10) {
    return PropertyList::dictionary({{"Description", PropertyList::string(title)},
                                     {"Type", PropertyList::integer(type)},
                                     {"Created", PropertyList::real(created)},
                                     {"Updated", PropertyList::real(created)},
                                     {"Size", PropertyList::integer(size)}});
}

// A PNG of the size, white with its top-left pixel black.
std::vector<uint8_t> stripPNG(int width, int height) {
    auto image = platform::BitmapImage::createRGBA(width, height);
    // The fill covers the alpha bytes too, so the whole picture is opaque; the black pixel changes
    // only red, green and blue.
    std::fill(image->mutableBitmapData(), image->mutableBitmapData() + image->bytesPerPlane(), 255);
    image->mutableRow(0)[0] = image->mutableRow(0)[1] = image->mutableRow(0)[2] = 0;
    return *platform::ImageIO::encodePNG(*image);
}

// Creates the folders above the file first, so a preview deep inside a document's package can be
// written in one call.
void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The picture rendered as the card's view shows it: RGBA, one pixel per point.
std::shared_ptr<platform::BitmapImage> rendered(MBGraphicView& view) {
    // Null when the view has no picture to show; callers check this before they look at pixels.
    auto images = view.image();
    return images.empty() ? nullptr : images.front();
}
int alphaAt(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, y, p);
    return p[3];
}
int redAt(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, y, p);
    return p[0];
}

// The cards are tested with a real controller and service, but with a clock, a time zone and a
// category that are fixed. load() writes the service's answer and shows the window, and from then
// on the tests ask for cards by row or build them around an entry of their own.
class TemplateViews : public ::testing::Test {
protected:
    // A server of its own, under another name than the one used by the gallery's other tests, and
    // shared by the tests of this fixture.
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/templates", "template-views-service");
        return s;
    }
    void SetUp() override {
        ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start";
        // A request of the test before (the curator's, sent in the background)
        // may still be writing into the service's folders: they are cleared again until they are.
        for (const char* d : {"store", "files", "thumbnails"}) {
            std::error_code error;
            // The comma runs the removal before every look at its error. With 200 pauses of 10 ms,
            // a folder gets about two seconds to come free before the test gives up.
            for (int tries = 0; fs::remove_all(server().webFolder() / d, error), error && tries < 200; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_FALSE(error) << error.message();
            fs::create_directories(server().webFolder() / d);
        }
        platform::Settings::setString(K::kServiceAddressSetting, server().baseAddress());
        // With "All" remembered, templates of every type are in the file list. Otherwise "Basic"
        // could be chosen, and cards of type 2 or 7 would have no row.
        platform::Settings::setString(K::kSelectedCategorySetting, "All");
        if (const char* zone = std::getenv("TZ")) oldZone = zone;
        setenv("TZ", "GMT", 1);
        tzset();
        // The starter templates beside the build stay out of these lists.
        KRInstalledTemplates::setRootForTesting(std::nullopt);
        // The controller reads the member each time, so a test moves the time by adding to it. The
        // function holds this fixture's address and is taken away in TearDown.
        K::setClockForTesting([this] { return clock; });
        gallery = K::create();
        gallery->setSupportFolder(ambrel_test::freshDir("template-views-support").string());
    }
    // Clock, hooks and settings belong to the whole process. The hooks of several tests refer to
    // local variables of the test's body, so they are not to stay behind for the next one.
    void TearDown() override {
        K::setClockForTesting(nullptr);
        K::setHooks({});
        platform::Settings::remove(K::kServiceAddressSetting);
        platform::Settings::remove(K::kSelectedCategorySetting);
        platform::Settings::remove(K::kOpenOnLaunchSetting);
        if (oldZone)
            setenv("TZ", oldZone->c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library take up the zone just restored.
        tzset();
    }
    // The categories are always 1 "Basic" and 2 "Plots", which makes the rows "All", "Basic" and
    // "Plots". Only the templates differ from test to test.
    void load(const PropertyList& response) {
        platform::PropertyListCodec::writeFile(
            server().webFolder() / "store/reply.plist",
            PropertyList::dictionary({{"Categories", PropertyList::dictionary({{"1", PropertyList::string("Basic")},
                                                                               {"2", PropertyList::string("Plots")}})},
                                      {"Response", response},
                                      {"TimeStamp", PropertyList::real(1)}}));
        gallery->showWindow();
        ASSERT_TRUE(ambrel_test::pumpUntil([&] { return !gallery->checkingExamplesOnServer(); }));
    }
    // In seconds, like the dates in the records: a template made at clock - 90 is 90 seconds old.
    double clock = 1.0e9;
    // Empty when TZ was not set, so that TearDown removes the variable instead of leaving it with
    // a value.
    std::optional<std::string> oldZone;
    std::shared_ptr<K> gallery;
};

TEST_F(TemplateViews, AgesAndSizesReadAsTheCardShowsThem) {
    struct Case {
        double age;
        int64_t size;
        std::string text;
    };
    // Taken from the formatter itself, so the test checks where the size stands and not how it is
    // worded.
    const std::string size = VQNumberFormatter::sizeString(2000000);
    // Ages are cut to whole units: 150 seconds are 2.5 minutes and read as 2, a day and a half
    // reads as one. After 45 days the age is left out, and a size of 2000000 is shown with or
    // without it.
    const Case cases[] = {{30, 10, "Just uploaded"},   {90, 10, "1 minute ago"},       {150, 10, "2 minutes ago"},
                          {7200, 10, "2 hours ago"},   {1.5 * 86400, 10, "1 day ago"}, {45 * 86400, 10, ""},
                          {3 * 86400, 2000000, size + ", 3 days ago"}, {45 * 86400, 2000000, size}};
    int n = 0;
    for (const auto& c : cases) {
        // The counter starts at 10 so that it always adds two digits to the ten already there,
        // which keeps the last group at the twelve a UUID needs.
        const std::string uuid = "0a1b2c3d-0000-4000-8000-0000000001" + std::to_string(10 + n++);
        KRTemplateEntry entry(uuid, cardRecord("T", 1, clock - c.age, c.size), gallery.get());
        auto card = KRTemplateView::create(*gallery);
        card->setEntry(&entry, {});
        EXPECT_EQ(card->timeStamp().stringValue(), c.text) << c.age;
        // Parts the card from the entry while both still exist; the entry is a local one and ends
        // with this round.
        card->setEntry(nullptr, {});
    }
    // The label changes when its text does: 59 seconds old, then a minute.
    platform::RunLoop::TestClock testClock;
    // Two clocks are at work: the fixture's gives the age, and the run loop's test clock fires the
    // timers. They have to be moved together.
    KRTemplateEntry entry(kCardOne, cardRecord("T", 1, clock - 59), gallery.get());
    auto card = KRTemplateView::create(*gallery);
    card->setEntry(&entry, {});
    EXPECT_EQ(card->timeStamp().stringValue(), "Just uploaded");
    EXPECT_TRUE(card->ageRefreshPending());
    // The age moves first, as a refresh fired by advance() reads it. At 61 seconds the label is
    // still the old one, because the timer set at 59 is due 3 seconds later; the second step
    // passes that point, and the age is then 63.
    clock += 2;
    testClock.advance(std::chrono::seconds(2));
    EXPECT_EQ(card->timeStamp().stringValue(), "Just uploaded");  // refreshed at 60 + 2 seconds of age
    clock += 2;
    testClock.advance(std::chrono::seconds(2));
    EXPECT_EQ(card->timeStamp().stringValue(), "1 minute ago");
    card->setEntry(nullptr, {});
}

TEST_F(TemplateViews, TitlesMarkEveryMatchAndCardsShowTheirCategory) {
    // Each mark is a start and a length. In "bar chart" the letters "ar" stand at 1 and at 6; the
    // search runs on the small-letter form, and the places count for the title as written.
    EXPECT_EQ(KRTemplateView::markedTitle("Bar Chart", "bar chart", {"ar"}).marks,
              (std::vector<std::pair<size_t, size_t>>{{1, 2}, {6, 2}}));
    // An empty word has to be passed over, as it would match at every place.
    EXPECT_EQ(KRTemplateView::markedTitle("Bar Chart", "bar chart", {"zz", ""}).marks.size(), 0u);
    // Matches don't overlap: after the one at 0 the search goes on at 2, where a single "a" is
    // left.
    EXPECT_EQ(KRTemplateView::markedTitle("aaa", "aaa", {"aa"}).marks, (std::vector<std::pair<size_t, size_t>>{{0, 2}}));

    // The second record has type 7, which none of the loaded categories has. The bar chart is ten
    // seconds newer and therefore takes row 0.
    load(PropertyList::dictionary({{kCardOne, cardRecord("Bar Chart", 2, clock - 10)}, {kCardTwo, cardRecord("Pie", 7, clock - 20)}}));
    ASSERT_EQ(gallery->numberOfFileRows(), 2);
    auto card = gallery->viewForFileRow(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->entry(), gallery->entryForUUID(kCardOne));
    // The link goes both ways: the card knows its entry, and the entry its card, through which it
    // can have its picture drawn again.
    EXPECT_EQ(gallery->entryForUUID(kCardOne)->templateView(), card.get());
    EXPECT_EQ(card->categoryName().stringValue(), "Plots");
    EXPECT_EQ(card->descriptionText().stringValue(), "Bar Chart");
    EXPECT_TRUE(card->descriptionDetectsLinks());
    // The title's views pass the wheel to the list and presses to the card.
    int wheels = 0;
    card->descriptionScrollView().setNextResponder([&](const platform::Event&) { ++wheels; });
    card->descriptionScrollView().scrollWheel(platform::Event::scrollWheel({1, 1}, 0, 3));
    EXPECT_EQ(wheels, 1);
    // Stands in for the card: the text view has to hand the press on to the view that holds it,
    // where it is counted.
    struct Pressed : platform::View {
        int presses = 0;
        void mouseDown(const platform::Event&) override { ++presses; }
    };
    auto holder = std::make_shared<Pressed>();
    auto text = std::make_shared<KRDisabledTextView>();
    holder->addSubview(text);
    text->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {1, 1}));
    EXPECT_EQ(holder->presses, 1);
    EXPECT_TRUE(card->gearButton().isHidden());  // a release build
    EXPECT_EQ(gallery->viewForFileRow(1)->categoryName().stringValue(), "");  // no such category
    // A row past the end gives no card.
    EXPECT_FALSE(gallery->viewForFileRow(2));

    gallery->applySearch("ar");
    ASSERT_EQ(gallery->numberOfFileRows(), 1);
    card = gallery->viewForFileRow(0);
    // The words of the search reach the card: "ar" is marked in both "Bar" and "Chart".
    EXPECT_EQ(card->descriptionTextView().marks.size(), 2u);
    // The card left behind the shorter list leaves it: its record forgets it.
    EXPECT_EQ(gallery->entryForUUID(kCardTwo)->templateView(), nullptr);

    // Category cells: "All" counts the source, each row its own; choosing
    // one scrolls the file list back to its top.
    gallery->applySearch("");
    // Loading and searching may have scrolled the list already, so only the difference is
    // compared.
    const int scrolls = gallery->fileListScrollsToTop();
    gallery->selectCategoryRow(2);
    EXPECT_EQ(gallery->fileListScrollsToTop(), scrolls + 1);
    EXPECT_EQ(gallery->numberOfFileRows(), 1);
    gallery->selectCategoryRow(0);
    EXPECT_EQ(gallery->viewForCategoryRow(0)->categoryName().stringValue(), "All");
    // "All" counts the template of the unknown type too, while no category's own row does.
    EXPECT_EQ(gallery->viewForCategoryRow(0)->countField().stringValue(), "2");
    EXPECT_EQ(gallery->viewForCategoryRow(2)->categoryName().stringValue(), "Plots");
    EXPECT_EQ(gallery->viewForCategoryRow(2)->countField().stringValue(), "1");
    EXPECT_FALSE(gallery->viewForCategoryRow(3));
    // The row's view is fetched before the window becomes main, so the change has to reach a view
    // that is already there.
    auto rowView = gallery->rowViewForCategoryRow(1);
    EXPECT_FALSE(rowView->isEmphasized());
    gallery->windowDidBecomeMain();
    EXPECT_TRUE(rowView->isEmphasized());
}

TEST_F(TemplateViews, TheCuratorsMenuChecksTheCategoryAndSendsOnlyChanges) {
    K::Hooks hooks;
    // The gear button is shown only where this hook says yes; without it the card hides the
    // button, as the test before checks.
    hooks.preRelease = [] { return true; };
    K::setHooks(hooks);
    load(PropertyList::dictionary({{kCardOne, cardRecord("Line", 2, clock - 10)}}));
    auto card = gallery->viewForFileRow(0);
    EXPECT_FALSE(card->gearButton().isHidden());
    auto menu = card->gearMenuFor(card->gearButton());
    std::vector<std::string> titles;
    for (const auto& item : menu->items()) titles.push_back(item->isSeparator() ? "---" : item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Open original document", "---", "Basic", "Plots", "---",
                                                "Remove From Server"}));
    // Separators count as items: "Basic" is at 2, "Plots" at 3 and "Remove From Server" at 5. The
    // record has type 2, hence the check mark at "Plots".
    EXPECT_EQ(menu->itemAtIndex(2)->state(), platform::MenuItem::kOff);
    EXPECT_EQ(menu->itemAtIndex(3)->state(), platform::MenuItem::kOn);
    const auto log = server().webFolder() / "store/curator.txt";
    menu->itemAtIndex(3)->choose();  // the category it has: nothing is sent
    menu->itemAtIndex(2)->choose();
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return ambrel_test::readWholeFile(log).find("category=1") != std::string::npos; }));
    // The choice of "Plots" came first, so by the time the later request is in the log, a request
    // for category 2 would have had its chance to be there.
    EXPECT_EQ(ambrel_test::readWholeFile(log).find("category=2"), std::string::npos);
    menu->itemAtIndex(5)->choose();
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return ambrel_test::readWholeFile(log).find("RemoveExample.php uuid=" + kCardOne) != std::string::npos; }));
}

TEST_F(TemplateViews, ThePictureIsTheThumbnailOrTheCloudInARoundedCard) {
    load(PropertyList::dictionary({{kCardOne, cardRecord("Strip", 1, clock - 10)}, {kCardTwo, cardRecord("Broken", 1, clock - 20)}}));
    // Only the first template has a thumbnail on the service, and it is put there before any card
    // or preview asks for it.
    writeBytes(server().webFolder() / "thumbnails" / (kCardOne + ".png"), stripPNG(510, 110));
    KRTemplateEntry* strip = gallery->entryForUUID(kCardOne);
    auto card = gallery->viewForFileRow(0);
    ASSERT_EQ(card->entry(), strip);

    // No thumbnail yet: the cloud outline, and a download starts.
    auto picture = strip->preview();
    // A frame of 170 by 110 with a margin of 5 on each side: 5 + 170 + 5 = 180 and 5 + 110 + 5 =
    // 120.
    EXPECT_EQ(picture->groupFrame(), (VQRect{0, 0, 180, 120}));
    // The first object is a group cropped to the card's shape. What stands at its index 1 is
    // either the cloud or the strip, and the checks below tell the two states apart by it.
    auto inside = std::dynamic_pointer_cast<VQDrawingGroup>(picture->objectAtIndex(0));
    ASSERT_TRUE(inside && inside->croppingPath());
    EXPECT_EQ(inside->objectAtIndex(1), KRTemplateEntry::cloudOutline());
    auto image = rendered(card->previewImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(alphaAt(*image, 0, 0), 0);        // outside the rounded corner
    EXPECT_LT(redAt(*image, 3, 60), 200);       // the outline
    EXPECT_EQ(redAt(*image, 20, 60), 255);      // the white card
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return strip->numberOfFrames() == 3; }));
    // The finished download asks the card's view to draw itself again; nothing else would replace
    // the cloud on the screen.
    EXPECT_GE(card->previewImage().redrawRequests(), 1);

    // The thumbnail: a strip of three frames placed at (5, 5).
    picture = strip->preview();
    inside = std::dynamic_pointer_cast<VQDrawingGroup>(picture->objectAtIndex(0));
    ASSERT_EQ(inside->objectAtIndex(1), strip->shiftedGroup());
    auto bitmap = std::dynamic_pointer_cast<VQDrawingBitmap>(strip->shiftedGroup()->objectAtIndex(0));
    ASSERT_TRUE(bitmap);
    // The strip keeps its full width of 510. The crop lets one frame through at a time, and the
    // others come into sight when the group is shifted.
    EXPECT_EQ(bitmap->drawInside(), (VQRect{5, 5, 510, 110}));
    EXPECT_EQ(bitmap->interpolation(), 3);

    // A cached thumbnail that does not decode is reported and deleted.
    KRTemplateEntry* broken = gallery->entryForUUID(kCardTwo);
    const fs::path bad = fs::path(gallery->tempDirectory()) / (kCardTwo + ".png");
    // Written straight into the cache, so preview() finds a file and tries to decode it instead of
    // starting a download.
    std::ofstream(bad) << "not a picture";
    broken->preview();
    EXPECT_FALSE(fs::exists(bad));
    // A picture that can't be read counts as one empty frame, which leaves nothing to slide and
    // starts no timer.
    EXPECT_EQ(broken->numberOfFrames(), 1);
    EXPECT_TRUE(broken->shiftedGroup()->isEmpty());
    EXPECT_FALSE(broken->animationRuns());

    // The cloud: eleven pieces through P0 at (2 x 6.8 + 69, 2 x 1.8 + 45).
    auto cloud = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(KRTemplateEntry::cloudOutline());
    ASSERT_TRUE(cloud);
    const auto& elements = cloud->path().elements();
    // One move, eleven curves and the closing of the path.
    ASSERT_EQ(elements.size(), 13u);
    EXPECT_DOUBLE_EQ(elements[0].points[0].x, 82.6);
    EXPECT_DOUBLE_EQ(elements[0].points[0].y, 48.6);
    // The first piece: P0 + out(P0), P1 + in(P1), P1.
    EXPECT_DOUBLE_EQ(elements[1].points[0].x, 2 * (6.8 - 0.9) + 69);
    EXPECT_DOUBLE_EQ(elements[1].points[1].y, 2 * (1.5 + 0.1) + 45);
    EXPECT_DOUBLE_EQ(elements[1].points[2].x, 2 * 3.8 + 69);
    // The closing piece ends at P0 through in(P0).
    EXPECT_DOUBLE_EQ(elements[11].points[1].x, 2 * (6.8 + 2.3) + 69);
}

TEST_F(TemplateViews, ASlideShowStandsThreeSecondsAndSlidesHalfASecond) {
    // In place before the strips are prepared, so that the slide show's timers move only when the
    // test advances them.
    platform::RunLoop::TestClock testClock;
    load(PropertyList::dictionary({{kCardOne, cardRecord("Strip", 1, clock - 10)}, {kCardTwo, cardRecord("Single", 1, clock - 20)}}));
    // The pictures are put into the cache folder, where preview() finds them at once. With 170
    // pixels to a frame, the first has three frames and the second one.
    writeBytes(fs::path(gallery->tempDirectory()) / (kCardOne + ".png"), stripPNG(510, 110));
    writeBytes(fs::path(gallery->tempDirectory()) / (kCardTwo + ".png"), stripPNG(170, 110));
    KRTemplateEntry* strip = gallery->entryForUUID(kCardOne);
    KRTemplateEntry* single = gallery->entryForUUID(kCardTwo);
    strip->preview();
    single->preview();
    EXPECT_EQ(single->numberOfFrames(), 1);
    EXPECT_FALSE(single->animationRuns());  // one frame: no timer
    ASSERT_EQ(strip->numberOfFrames(), 3);
    ASSERT_TRUE(strip->animationRuns());
    const double S = strip->cycleStart();
    // The cycle starts less than three seconds before now, so a new strip is still standing on its
    // first frame.
    EXPECT_LE(S, KRTemplateEntry::now());
    EXPECT_GT(S, KRTemplateEntry::now() - 3);

    struct At {
        double t, x;
    };
    // A frame takes 3.5 seconds, 3 standing and 0.5 sliding, and is 170 wide. At 3.25 the first
    // slide is half done: -85. At 6.75 it is -170 - 85 = -255. At 10.25 the strip is halfway back
    // from -340 to 0, in one sweep over all frames, and at 11 the second cycle of 10.5 seconds has
    // begun.
    const At places[] = {{1, 0}, {3.25, -85}, {4.5, -170}, {6.75, -255}, {8, -340}, {10.25, -170}, {11, 0}};
    for (const auto& p : places) {
        strip->updatePositionBasedOnTime(S + p.t);
        EXPECT_DOUBLE_EQ(strip->shiftedGroup()->shiftBy().x, p.x) << p.t;
    }

    // Driven by its timers: still, then sliding at 30 frames a second, then still again.
    strip->setCycleStart(KRTemplateEntry::now());
    strip->dealWithAnimation();
    // While the strip stands, a single timer waits for the next slide; a repeating one runs only
    // during the slide.
    EXPECT_FALSE(strip->animationRepeats());
    // 0.1 seconds into the first slide, so the shift lies between the first two frames.
    testClock.advance(std::chrono::milliseconds(3100));
    EXPECT_TRUE(strip->animationRepeats());
    const double during = strip->shiftedGroup()->shiftBy().x;
    EXPECT_LT(during, 0);
    EXPECT_GT(during, -170);
    // 3.1 + 0.7 = 3.8 seconds, which is past the slide's end at 3.5: the strip rests exactly on
    // the second frame.
    testClock.advance(std::chrono::milliseconds(700));  // the next still phase has begun
    EXPECT_FALSE(strip->animationRepeats());
    EXPECT_DOUBLE_EQ(strip->shiftedGroup()->shiftBy().x, -170);

    // Every step marks its card's picture for display: the screen draws the slide again.
    std::shared_ptr<KRTemplateView> card;
    // Looks for the card by its entry, so the test doesn't depend on the order of the rows. The
    // card has to exist before the slide, as the steps are counted on its view.
    for (int row = 0; row < 2 && !card; ++row)
        if (auto shown = gallery->viewForFileRow(row); shown && shown->entry() == strip) card = shown;
    ASSERT_TRUE(card);
    const int requests = card->previewImage().redrawRequests();
    // Now at 6.9 seconds. The second slide began at 6.5, so about twelve steps of a thirtieth of a
    // second have passed, well over the two asked for.
    testClock.advance(std::chrono::milliseconds(3100));  // sliding again
    EXPECT_GT(card->previewImage().redrawRequests(), requests + 2);

    // Leaving the list or closing the window stops it; showing the window starts it again.
    strip->notIncludedInList();
    EXPECT_FALSE(strip->animationRuns());
    strip->isIncludedInList();
    EXPECT_TRUE(strip->animationRuns());
    gallery->windowWillClose();
    EXPECT_FALSE(strip->animationRuns());
    gallery->showWindow();
    EXPECT_TRUE(strip->animationRuns());
}

TEST_F(TemplateViews, OpeningWaitsForTheArchiveWithTheButtonDisabled) {
    load(PropertyList::dictionary({{kCardOne, cardRecord("Doc", 1, clock - 10)}}));
    // The archive is on the service before the click, so the download can succeed.
    auto made = ambrel_test::run("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                 "z.writestr('temp.ambrl/Content.plist','<plist/>'); z.close()\" " +
                                 (server().webFolder() / "files" / (kCardOne + ".ambrl.zip")).string());
    ASSERT_EQ(made.status, 0) << made.output;
    std::vector<std::string> opened;
    gallery->setTemplateOpener([&](const std::string& p) { opened.push_back(p); });
    auto card = gallery->viewForFileRow(0);
    // The first click finds no unpacked document: it starts the download and returns, and the
    // disabled button keeps a second click from asking again.
    card->openButton().click();
    EXPECT_FALSE(card->openButton().isEnabled());
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return !opened.empty(); }));
    // By the time the opener has been called, the button can be used again.
    EXPECT_TRUE(card->openButton().isEnabled());
    card->openTemplate();  // unpacked now: it opens at once
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TemplateViews, TheWindowsButtonsAndTheLaunchCheckbox) {
    int imports = 0, started = 0;
    K::Hooks hooks;
    hooks.importFile = [&] { ++imports; };
    hooks.gettingStarted = [&] { ++started; };
    K::setHooks(hooks);
    platform::Settings::remove(K::kOpenOnLaunchSetting);
    load(PropertyList::dictionary());
    EXPECT_EQ(gallery->showAtLaunchCheckbox().state(), platform::Button::kOn);  // on when never set
    gallery->showAtLaunchCheckbox().click();
    // The click writes a plain false, which differs from the setting being absent: absent counts
    // as on.
    EXPECT_EQ(platform::Settings::value(K::kOpenOnLaunchSetting), std::optional<platform::Settings::Value>(false));
    // Two loose buttons reach the controller by the names of their actions, and each has to end in
    // its own hook.
    platform::Button import, help;
    import.setTarget(gallery.get());
    import.setAction("importFile:");
    help.setTarget(gallery.get());
    help.setAction("gettingStarted:");
    import.click();
    help.click();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(started, 1);
    auto again = K::create();
    // The parent of the temporary folder is the support folder, so the second controller works on
    // the same files. The state of its checkbox comes from the setting and is there after
    // finishLoading().
    again->setSupportFolder(gallery->tempDirectory() + "/..");
    again->finishLoading();
    EXPECT_EQ(again->showAtLaunchCheckbox().state(), platform::Button::kOff);
}

TEST_F(TemplateViews, RecentDocumentsAreListedAndPreviewedBesideTheWindow) {
    const auto dir = ambrel_test::freshDir("template-recent");
    writeBytes(dir / "Package.ambrl/QuickLook/Preview.png", stripPNG(40, 30));
    {
        // A document can also be one single file; its preview is then a block named "QuickLook"
        // instead of a file in a folder. The picture is 20 wide and the package's 40, so the width
        // tells below which one was read.
        auto file = VQDataFile::openNewFileWithName((dir / "Single.AMBRLS").string());
        ASSERT_TRUE(file);
        const auto bytes = stripPNG(20, 10);
        ASSERT_TRUE(file->writeDataBlock(VQData(bytes.data(), bytes.size()), "QuickLook"));
        file->closeFile();
    }
    std::ofstream(dir / "table.csv") << "1";
    std::vector<std::string> recent = {(dir / "Package.ambrl").string(), (dir / "Single.AMBRLS").string(),
                                       (dir / "table.csv").string()};
    std::vector<std::string> opened;
    K::Hooks hooks;
    hooks.recentDocuments = [&] { return recent; };
    hooks.openRecentDocument = [&](const std::string& p) {
        opened.push_back(p);
        return true;
    };
    K::setHooks(hooks);
    load(PropertyList::dictionary());
    platform::Screen screen;
    // A screen of known size makes the panel's place computable, whatever display the tests run
    // on.
    screen.frame = {0, 0, 1000, 800};
    platform::Screen::setScreens({screen});
    gallery->window()->setFrame({100, 100, 600, 400});

    platform::Menu& menu = gallery->recentMenu();
    // Opening the menu builds it anew, so this item must not be among the titles.
    menu.addItem(platform::MenuItem::create("left over"));
    menu.open();
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) titles.push_back(item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Open Recent", "Package", "Single", "table"}));
    EXPECT_FALSE(menu.autoenablesItems());
    // The first item is the menu's title, so the document at index 1 of the list stands at item 2.
    // The tag carries the index to openRecentFile().
    EXPECT_EQ(menu.itemAtIndex(2)->tag(), 1);

    menu.highlight(1);
    ASSERT_TRUE(gallery->previewPanel());
    // The window reaches from 100 to 700 across, and the panel stands 10 to the right of it. Its
    // top is level with the window's: 100 + 400 = 500, as y grows upwards.
    EXPECT_EQ(gallery->previewPanel()->topLeft.x, 710);
    EXPECT_EQ(gallery->previewPanel()->topLeft.y, 500);
    ASSERT_TRUE(gallery->previewPanel()->picture);
    menu.highlight(2);  // upper-case ending: still previewed, from the single file's block
    ASSERT_TRUE(gallery->previewPanel()->picture);
    auto bitmap = std::dynamic_pointer_cast<VQDrawingBitmap>(gallery->previewPanel()->picture->objectAtIndex(0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelWidth(), 20);
    menu.highlight(3);
    ASSERT_TRUE(gallery->previewPanel());
    // A document without a preview still gets the panel, only without a picture.
    EXPECT_FALSE(gallery->previewPanel()->picture);
    // -1 means that no item is highlighted any more, which closes the panel.
    menu.highlight(-1);
    EXPECT_FALSE(gallery->previewPanel());

    // Near the screen's right edge the panel stays on the screen.
    gallery->window()->setFrame({700, 100, 250, 400});
    menu.highlight(1);
    // The window ends at 950, so the panel would begin at 960 and run over the edge at 1000; it is
    // moved left until it just fits.
    EXPECT_EQ(gallery->previewPanel()->topLeft.x, 1000 - gallery->previewPanel()->width);
    menu.close();
    EXPECT_FALSE(gallery->previewPanel());

    menu.itemAtIndex(2)->choose();
    EXPECT_EQ(opened, std::vector<std::string>{(dir / "Single.AMBRLS").string()});
    // The list has three documents; an index past its end is ignored.
    gallery->openRecentFile(7);
    EXPECT_EQ(opened.size(), 1u);
    // The screens are shared by the whole process, and the fixture's TearDown doesn't set them
    // back.
    platform::Screen::resetForTesting();
}

TEST(KROpenTemplateEntry, FlipsThroughAFoldersTemplatesAndOpensTheShownOne) {
    const auto dir = ambrel_test::freshDir("template-folder") / "Samples";
    // Empty folders are enough: the ending makes them templates. The text file written below is
    // not counted.
    for (const char* name : {"A.ambrl", "B.ambrl", "C.ambrl"}) fs::create_directories(dir / name);
    writeBytes(dir / "B.ambrl/QuickLook/Preview.png", stripPNG(400, 300));
    std::ofstream(dir / "notes.txt") << "n";
    std::vector<std::string> created;
    MBScriptTemplateController::setDocumentCreator([&](const std::string& p, std::string*) {
        created.push_back(p);
        return true;
    });
    auto view = KROpenTemplateEntry::createForDirectory(dir.string());
    // The parent folder is offered as a second choice; the count of 3 and the name "Samples" show
    // that it was not taken.
    view->setDirectory((dir / "..").string());  // only the first call counts
    EXPECT_EQ(view->howMany(), 3);
    EXPECT_EQ(view->nameLabel().stringValue(), "Samples (3)");
    ASSERT_TRUE(view->view().trackingArea());
    EXPECT_EQ(view->view().delegate(), view.get());
    // An index on either side of the list gives no picture.
    EXPECT_FALSE(view->imageForEntry(3));
    EXPECT_FALSE(view->imageForEntry(-1));

    // The pointer's place across the 200 points chooses the template.
    struct Move {
        double x;
        int shown;
    };
    // Each of the three templates has 200 / 3, about 67 points: 100 falls into the second and 199
    // into the third. Places outside the view, -50 and 500, count as the nearest end.
    for (const Move& m : {Move{0, 0}, Move{100, 1}, Move{199, 2}, Move{-50, 0}, Move{500, 2}}) {
        view->mouseMoved(m.x);
        EXPECT_EQ(view->shownIndex(), m.shown) << m.x;
    }
    // The name is read from the view, as the order of the templates is not taken for granted here.
    // The last move left index 2 showing.
    const std::string shown = view->templates()[2];
    // The argument is the number of clicks: the second click of a double click does nothing, so
    // the template opens once.
    view->mouseDownInGraphicView(2);
    EXPECT_TRUE(created.empty());
    view->mouseDownInGraphicView(1);
    EXPECT_EQ(created, std::vector<std::string>{(dir / shown).string()});

    // A template's picture: flattened, white inside the rounded card, the outline black.
    int index = 0;
    while (view->templates()[static_cast<size_t>(index)] != "B.ambrl") ++index;
    auto picture = view->imageForEntry(index);
    ASSERT_TRUE(picture);
    // The same object and not merely an equal one: the picture was not made again.
    EXPECT_EQ(picture, view->imageForEntry(index));  // cached
    auto flat = std::dynamic_pointer_cast<VQDrawingBitmap>(picture->objectAtIndex(0));
    ASSERT_TRUE(flat);
    // The preview of 400 by 300 has become a single bitmap of half that size, ready to be drawn
    // without its parts.
    EXPECT_EQ(flat->pixelWidth(), 200);
    EXPECT_EQ(flat->pixelHeight(), 150);
    view->setFrameSize(100, 80);
    EXPECT_EQ(view->cachedImages(), 1);  // emptied, and the shown one made again
    // The creator refers to the local list and is taken out before that list ends; no fixture does
    // it for this test.
    MBScriptTemplateController::setDocumentCreator(nullptr);
}

}  // namespace
