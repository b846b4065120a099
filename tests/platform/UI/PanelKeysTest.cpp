#include "platform/UI/PanelKeys.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/UI/View.h"

namespace PanelKeysTest {

using platform::Window;

struct Windows {
    std::shared_ptr<Window> document = std::make_shared<Window>(), other = std::make_shared<Window>(),
                            sheet = std::make_shared<Window>(), overSheet = std::make_shared<Window>();
    Windows() {
        sheet->setParentWindow(document);
        overSheet->setParentWindow(sheet);
    }
};

TEST(PanelKeys, APanelOpenedFromASheetBelongsToTheDocumentWindow) {
    Windows w;
    EXPECT_EQ(platform::panelOwnerOf(w.sheet), w.document);
    EXPECT_EQ(platform::panelOwnerOf(w.overSheet), w.document);
    EXPECT_EQ(platform::panelOwnerOf(w.document), w.document);
    EXPECT_EQ(platform::panelOwnerOf(nullptr), nullptr);
    // Parents that come round end the walk instead of looping.
    w.document->setParentWindow(w.overSheet);
    EXPECT_NE(platform::panelOwnerOf(w.sheet), nullptr);
}

TEST(PanelKeys, TheKeysGoBackWhereTheUserHadThem) {
    Windows w;
    // Still shown: the window that had the keys takes them, whichever it is.
    EXPECT_EQ(platform::keysAfterPanel(w.document, w.document), w.document);
    EXPECT_EQ(platform::keysAfterPanel(w.other, w.document), w.other);
    EXPECT_EQ(platform::keysAfterPanel(w.sheet, w.document), w.sheet);
    // The sheet that opened the chooser closed first: none of the program's
    // windows had the keys, and the document the chooser belongs to takes them.
    EXPECT_EQ(platform::keysAfterPanel(nullptr, w.document), w.document);
    w.sheet->close();
    EXPECT_EQ(platform::keysAfterPanel(w.sheet, w.document), w.document);
    // Another window's keys that went are not moved to the panel's owner.
    w.other->close();
    EXPECT_EQ(platform::keysAfterPanel(w.other, w.document), nullptr);
    // An owner that went takes nothing.
    w.document->close();
    EXPECT_EQ(platform::keysAfterPanel(nullptr, w.document), nullptr);
    EXPECT_EQ(platform::keysAfterPanel(nullptr, nullptr), nullptr);
}

}  // namespace PanelKeysTest
