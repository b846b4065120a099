// The help note of an empty table: what to do first, drawn above its
// buttons in the appearance's text colour on the note's face, light or
// dark, and its switch a check box.
#include "app/Model/DataTable/Spreadsheet/KRDataTableHelpNote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

namespace {

struct HelpNote : sheet_test::SheetFixture {
    ~HelpNote() override {
        platform::Application::resetForTesting();
        platform::Appearance::resetForTesting();
    }
    // The pixels of the text's ink (near the text colour) in the rows of the
    // note from `top` to `bottom` (down from its top edge).
    static int inkBetween(const platform::BitmapImage& image, int top, int bottom) {
        const platform::GraphicsColor text = platform::Appearance::color(platform::InterfaceColor::Text);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.pixelsWide(); ++x) {
                const uint8_t* p = image.bitmapData() + y * image.bytesPerRow() + x * 4;
                if (std::abs(p[0] / 255.0 - text.red) + std::abs(p[1] / 255.0 - text.green) +
                        std::abs(p[2] / 255.0 - text.blue) < 0.6)
                    ++count;
            }
        return count;
    }
};

}  // namespace

TEST_F(HelpNote, ItsTextIsDrawnAboveItsButtonsInBothLooks) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        platform::Application::setUsingDarkMode(dark);
        KRDataTableHelpNote note(controller);
        const int w = int(note.width()), h = int(note.height());
        auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
        ASSERT_TRUE(context);
        note.drawHierarchy(*context, note.bounds());
        std::shared_ptr<platform::BitmapImage> image = context->bitmapImage();
        ASSERT_TRUE(image);
        // The buttons' tops (y up) and the note's top: the text lies between them.
        const double buttonsTop = note.onlineHelp().frame().y + note.onlineHelp().height();
        const int textRows = h - int(std::ceil(buttonsTop));
        EXPECT_GT(inkBetween(*image, 2, textRows - 2), 300);
        // The note's face under the text keeps the note's colour (a light or a dark face).
        const uint8_t* face = image->bitmapData() + 3 * image->bytesPerRow() + (w - 4) * 4;
        EXPECT_EQ(face[1] < 128, dark);
    }
}

TEST_F(HelpNote, ALargeDesktopFontStillFitsTheTextAboveTheButtons) {
    platform::Appearance::setInterfaceFont("Liberation Sans", 25);
    KRDataTableHelpNote note(controller);
    const int w = int(note.width()), h = int(note.height());
    auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
    note.drawHierarchy(*context, note.bounds());
    std::shared_ptr<platform::BitmapImage> image = context->bitmapImage();
    const double buttonsTop = note.onlineHelp().frame().y + note.onlineHelp().height();
    const int textRows = h - int(std::ceil(buttonsTop));
    EXPECT_GT(inkBetween(*image, 2, textRows - 2), 300);
    // Nothing of it runs down over the buttons' row.
    EXPECT_EQ(inkBetween(*image, textRows + 1, h - int(note.onlineHelp().frame().y) - 1), 0);
}

TEST_F(HelpNote, ItsSwitchIsACheckBox) {
    KRDataTableHelpNote note(controller);
    EXPECT_EQ(note.keepShowing().imageName(), "Check Box");
    EXPECT_EQ(note.keepShowing().title(), "Show help notes for new documents");
}
