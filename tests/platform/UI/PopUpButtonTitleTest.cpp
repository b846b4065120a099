// How a closed pop-up fits a long title into its width: cut at the end or
// in the middle, never wider than the room it has, whole while it fits or
// before the button has a width; the chosen item's picture beside its
// title taking its share of the room.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/PopUpButtonFace.h"

namespace {
const std::string kEllipsis = "\u2026";
constexpr double kRoomLeftByArrows = 28;

double widthOf(const std::string& text) {
    return platform::GraphicsContext::measureText(text, *platform::GraphicsFont::userFont(13)).width;
}

std::unique_ptr<platform::PopUpButton> popUpShowing(const std::string& title, double width) {
    auto popUp = std::make_unique<platform::PopUpButton>();
    popUp->addItemWithTitle(title);
    popUp->selectItemAtIndex(0);
    popUp->setFrame({0, 0, width, 22});
    return popUp;
}
}  // namespace

TEST(PopUpButtonTitle, ALongTitleIsCutAtTheEndOrInTheMiddleToFitTheRoom) {
    const std::string title = "Temperature at the northern station (Kelvin), corrected";
    ASSERT_GT(widthOf(title), 150);
    auto popUp = popUpShowing(title, 150);
    EXPECT_EQ(popUp->titleTruncation(), platform::PopUpButton::TitleTruncation::Tail);

    const std::string tail = popUp->displayedTitle();
    ASSERT_TRUE(tail.ends_with(kEllipsis)) << tail;
    EXPECT_TRUE(title.starts_with(tail.substr(0, tail.size() - kEllipsis.size())));
    EXPECT_LE(widthOf(tail), 150 - kRoomLeftByArrows);

    popUp->setTitleTruncation(platform::PopUpButton::TitleTruncation::Middle);
    const std::string middle = popUp->displayedTitle();
    const size_t cut = middle.find(kEllipsis);
    ASSERT_NE(cut, std::string::npos) << middle;
    EXPECT_GT(cut, 0u);
    EXPECT_TRUE(title.starts_with(middle.substr(0, cut)));
    EXPECT_TRUE(title.ends_with(middle.substr(cut + kEllipsis.size())));
    EXPECT_FALSE(middle.ends_with(kEllipsis));  // the end of the name stays
    EXPECT_LE(widthOf(middle), 150 - kRoomLeftByArrows);
    // Nearly the whole room is used: no wide gap is left unfilled.
    EXPECT_GT(widthOf(middle), 150 - kRoomLeftByArrows - 2 * widthOf("W"));
}

TEST(PopUpButtonTitle, TitlesThatFitNoWidthAndCharactersBeyondAscii) {
    struct Case {
        std::string title;
        double width;
        bool whole;
    } cases[] = {
        {"x", 120, true},
        {"A title longer than the button is wide", 0, true},  // not laid out yet
        {"", 40, true},
        {"Température ΔT über den Tag, gemessen", 120, false},
    };
    for (const Case& c : cases) {
        auto popUp = popUpShowing(c.title, c.width);
        popUp->setTitleTruncation(platform::PopUpButton::TitleTruncation::Middle);
        const std::string shown = popUp->displayedTitle();
        if (c.whole) {
            EXPECT_EQ(shown, c.title);
            continue;
        }
        ASSERT_NE(shown.find(kEllipsis), std::string::npos) << shown;
        // Cut between characters: the text stays valid UTF-8 around the ellipsis.
        const std::string front = shown.substr(0, shown.find(kEllipsis));
        const std::string back = shown.substr(shown.find(kEllipsis) + kEllipsis.size());
        EXPECT_TRUE(c.title.starts_with(front));
        EXPECT_TRUE(c.title.ends_with(back));
        if (!back.empty()) {
            EXPECT_NE(static_cast<unsigned char>(back[0]) & 0xC0, 0x80);
        }
    }
    // A button too narrow for any character shows the ellipsis alone.
    auto narrow = popUpShowing("Wide", 30);
    EXPECT_EQ(narrow->displayedTitle(), kEllipsis);
}

// A title with a picture beside it keeps the room the picture leaves, and
// the width for the titles holds both whole; the picture ends before the
// arrow's room, or stands at the left for an item without a title.
TEST(PopUpButtonTitle, APictureBesideTheTitleTakesItsRoom) {
    platform::MenuPictures::add("title-test strip", {40, 10}, [](platform::GraphicsContext&, const platform::GraphicsRect&) {});
    const std::string title = "Discrete colour map of the stations";
    auto popUp = popUpShowing(title, 0);
    const double whole = popUp->widthForTitles();
    popUp->itemAtIndex(0)->setImageName("title-test strip");
    EXPECT_GE(popUp->widthForTitles(), whole + 40);
    popUp->setFrame({0, 0, popUp->widthForTitles(), 22});
    EXPECT_EQ(popUp->displayedTitle(), title);
    popUp->setFrame({0, 0, whole, 22});
    const std::string cut = popUp->displayedTitle();
    EXPECT_TRUE(cut.ends_with(kEllipsis)) << cut;
    EXPECT_LE(widthOf(cut), whole - kRoomLeftByArrows - 40);

    EXPECT_EQ(platform::PopUpButtonFace::picture(*popUp), "title-test strip");
    const platform::GraphicsRect face{10, 5, 200, 22};
    const std::optional<platform::GraphicsRect> beside = platform::PopUpButtonFace::picturePlace(*popUp, face);
    ASSERT_TRUE(beside);
    EXPECT_NEAR(beside->x + beside->width, face.x + face.width - platform::PopUpButtonFace::kArrowRoom, 1);
    EXPECT_NEAR(beside->y + beside->height / 2, face.y + face.height / 2, 1);
    popUp->itemAtIndex(0)->setTitle("");
    const std::optional<platform::GraphicsRect> alone = platform::PopUpButtonFace::picturePlace(*popUp, face);
    ASSERT_TRUE(alone);
    EXPECT_LT(alone->x, face.x + 10);
    popUp->itemAtIndex(0)->setImageName("title-test no such picture");
    EXPECT_FALSE(platform::PopUpButtonFace::picturePlace(*popUp, face));
    EXPECT_EQ(platform::PopUpButtonFace::picture(*popUp), "");
}
