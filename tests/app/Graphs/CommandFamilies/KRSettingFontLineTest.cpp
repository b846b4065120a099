// The font line of a command's settings: the style pop-up as wide as its
// longest title needs, in the desktop's interface font at any size, and
// the font button beside it, both inside the line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/PopUpButton.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct FontLine : document_test::Fixture {
    FontLine() { doc = AmbrelDocument::makeEmpty(false); }
    ~FontLine() override { platform::Appearance::resetForTesting(); }

    // The style pop-up of a new points command's label font, its row open.
    platform::PopUpButton* styleMenu() {
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        if (!graph) return nullptr;
        command = graph->addCommandForAction("addScatter:");
        if (!command) return nullptr;
        command->containingListView();
        command->setOpen(true);
        auto* font = dynamic_cast<KRFontInputController*>(command->objectWithName("Label Font"));
        if (!font || !font->fontStyle()) return nullptr;
        return font->fontStyle()->popUpMenu().get();
    }

    // Every title of the menu shows whole in it: as the model cuts the
    // closed title, and as the display draws it in the interface font.
    static void expectTitlesFit(platform::PopUpButton& menu) {
        const platform::GraphicsFont::Ptr screenFont = platform::Appearance::interfaceFont(11);
        ASSERT_TRUE(screenFont);
        const int selected = menu.indexOfSelectedItem();
        int titles = 0;
        for (int i = 0; i < menu.numberOfItems(); ++i) {
            const std::shared_ptr<platform::MenuItem> item = menu.itemAtIndex(i);
            if (item->isSeparator() || item->title().empty()) continue;
            ++titles;
            menu.selectItemAtIndex(i);
            EXPECT_EQ(menu.displayedTitle(), item->title()) << "cut in a pop-up " << menu.width() << " wide";
            const double text = platform::GraphicsContext::measureText(item->title(), *screenFont).width;
            // The display's pop-up keeps room for its arrow and insets beside the text.
            EXPECT_GE(menu.width(), text + 30) << item->title();
        }
        menu.selectItemAtIndex(selected);
        EXPECT_GT(titles, 1);
    }

    std::unique_ptr<AmbrelDocument> doc;
    std::shared_ptr<DataDrawingCommand> command;
};

}  // namespace

TEST_F(FontLine, TheStyleMenuHoldsItsTitlesAndTheButtonTakesTheRestOfTheLine) {
    platform::PopUpButton* menu = styleMenu();
    ASSERT_TRUE(menu);
    expectTitlesFit(*menu);
    platform::View* line = menu->superview();
    ASSERT_TRUE(line);
    // The font button: right of the menu, not over it, and ending inside the line.
    platform::View* button = nullptr;
    for (const auto& sub : line->subviews())
        if (sub.get() != menu) button = sub.get();
    ASSERT_TRUE(button);
    EXPECT_GE(button->frame().x, menu->frame().x + menu->width());
    EXPECT_LE(button->frame().x + button->width(), line->width() + 0.5);
    EXPECT_GT(button->width(), 20);
}

TEST_F(FontLine, ALargerDesktopFontWidensTheStyleMenu) {
    platform::PopUpButton* usual = styleMenu();
    ASSERT_TRUE(usual);
    const double usualWidth = usual->width();
    platform::Appearance::setInterfaceFont("Liberation Sans", 16);
    platform::PopUpButton* large = styleMenu();
    ASSERT_TRUE(large);
    EXPECT_GT(large->width(), usualWidth);
    expectTitlesFit(*large);
}
