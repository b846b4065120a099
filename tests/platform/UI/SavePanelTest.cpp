// The headless save panel: one sheet at a time, the extension a chosen name
// is given, and the completion's return codes.
#include <gtest/gtest.h>

#include "platform/UI/SavePanel.h"

namespace {

using platform::SavePanel;

TEST(SavePanel, ChosenNamesGetTheTypeAndOneSheetIsShownAtATime) {
    struct Case {
        std::string chosen, expected;
    } cases[] = {{"/a/b", "/a/b.dobject"}, {"/a/b.dobject", "/a/b.dobject"}, {"/a/b.txt", "/a/b.txt.dobject"}};
    for (const Case& c : cases) {
        auto panel = SavePanel::savePanel();
        panel->setAllowedFileTypes({"dobject"});
        int code = -1;
        std::string path;
        panel->beginSheetForWindow(nullptr, [&](SavePanel& p, int returnCode) {
            code = returnCode;
            path = p.filename();
        });
        EXPECT_EQ(SavePanel::shownSheet(), panel);
        panel->userChooses(c.chosen);
        EXPECT_EQ(code, SavePanel::kOK);
        EXPECT_EQ(path, c.expected);
        EXPECT_FALSE(SavePanel::shownSheet());
    }

    // A second sheet cancels the first; an empty choice cancels; a panel
    // not shown ignores the user.
    auto first = SavePanel::savePanel();
    auto second = SavePanel::savePanel();
    std::vector<int> codes;
    first->beginSheetForWindow(nullptr, [&](SavePanel&, int code) { codes.push_back(code); });
    second->beginSheetForWindow(nullptr, [&](SavePanel& p, int code) { codes.push_back(code + 10 * int(p.filename().empty())); });
    first->userChooses("/x");
    second->userChooses("");
    EXPECT_EQ(codes, (std::vector<int>{SavePanel::kCancel, SavePanel::kCancel + 10}));
    EXPECT_FALSE(SavePanel::shownSheet());
}

}  // namespace
