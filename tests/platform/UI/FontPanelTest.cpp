// The font panel: a choice of family, face and size becomes a font of the
// installed ones and goes to the target of the owner that set it; a name
// no font answers changes nothing; only the owner releases its target; a
// presenter that runs the panel closes it when it returns.
#include "platform/UI/FontPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UI/Presenter.h"

namespace FontPanelTest {

using platform::FontPanel;
using platform::GraphicsFont;

// The panel is one shared object that outlives each test, so the fixture hands it back without a
// target and closed. The fixture's own address serves as the owner in the tests.
struct Panel : ::testing::Test {
    ~Panel() override {
        // The target's function refers to this fixture and must not stay in the panel after it.
        panel.releaseTarget(this);
        panel.close();
    }
    FontPanel& panel = FontPanel::shared();
    std::vector<std::string> taken;
};

TEST_F(Panel, AChoiceGoesToTheTargetAsAnInstalledFont) {
    panel.setTarget(this, [this](const GraphicsFont::Ptr& f) { taken.push_back(f->fontName()); });
    EXPECT_EQ(panel.targetOwner(), this);
    const struct {
        const char* family;
        const char* face;
        double size;
        bool found;
        const char* fontName;
    } cases[] = {
        {"Liberation Serif", "Bold", 14, true, "LiberationSerif-Bold"},
        {"Liberation Mono", "Regular", 9, true, "LiberationMono"},
        {"Liberation Sans", "No Such Face", 10, true, "LiberationSans"},  // the family's regular face
        {"No Such Family", "", 12, false, ""},
        {"Liberation Sans", "", 0, false, ""},  // no size
    };
    for (const auto& c : cases) {
        // The list grows over all cases, so each one compares with the count just before its own
        // choice.
        const size_t before = taken.size();
        EXPECT_EQ(panel.userChoseFont(c.family, c.face, c.size), c.found) << c.family << " " << c.face;
        if (!c.found) {
            EXPECT_EQ(taken.size(), before) << "nothing goes to the target";
            continue;
        }
        ASSERT_EQ(taken.size(), before + 1);
        EXPECT_EQ(taken.back(), c.fontName);
        // The panel keeps the chosen font as well as passing it on.
        EXPECT_EQ(panel.panelFont()->fontName(), c.fontName);
        EXPECT_DOUBLE_EQ(panel.panelFont()->pointSize(), c.size);
    }
}

TEST_F(Panel, OnlyTheOwnerReleasesItsTarget) {
    // Only its address matters, as an owner that set no target.
    int other = 0;
    panel.setTarget(this, [this](const GraphicsFont::Ptr& f) { taken.push_back(f->familyName()); });
    panel.releaseTarget(&other);
    EXPECT_TRUE(panel.hasTarget());
    panel.releaseTarget(this);
    EXPECT_FALSE(panel.hasTarget());
    EXPECT_TRUE(panel.userChoseFont("Liberation Mono", "", 10)) << "without a target the panel still takes the font";
    // The earlier function was really dropped: the choice above did not reach it.
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(panel.panelFont()->familyName(), "Liberation Mono");
}

// Stands in for a display that runs the panel until the user is done: the choice is made inside
// runFontPanel, while the panel is up, and returning true tells the panel that it was run.
class RunningPresenter : public platform::Presenter {
public:
    RunningPresenter() { setCurrent(this); }
    ~RunningPresenter() override { setCurrent(nullptr); }
    bool runFontPanel(FontPanel& shown) override {
        visibleWhileRun = shown.isVisible();
        shown.userChoseFont("Liberation Serif", "Italic", 11);
        return true;
    }
    bool visibleWhileRun = false;
};

TEST_F(Panel, APresenterRunsThePanelAndHeadlessItStaysUp) {
    panel.setTarget(this, [this](const GraphicsFont::Ptr& f) { taken.push_back(f->fontName()); });
    panel.orderFront();
    EXPECT_TRUE(panel.isVisible()) << "headless the panel is only marked up";
    // Headless nothing else closes the panel, so it is closed here for the second half to start
    // from a hidden one.
    panel.close();
    {
        RunningPresenter presenter;
        // Calls the presenter before it returns, so the choice has reached the target and the
        // panel is closed by the next line.
        panel.orderFront();
        EXPECT_TRUE(presenter.visibleWhileRun);
    }
    EXPECT_FALSE(panel.isVisible()) << "closed once the presenter returns";
    // Just one entry: the headless showing before it chose nothing.
    EXPECT_EQ(taken, std::vector<std::string>{"LiberationSerif-Italic"});
}

}  // namespace FontPanelTest
