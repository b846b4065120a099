// Font settings: the overrides of size and style on the style sheet's
// fonts, standard and LaTeX fonts, font-style variables merged into the
// menu, older stored forms, the stored form, and one undo step for a drag
// through the font panel. The samples' clicks and the font panel's ties.
#include "app/Settings/InputControllers/KRFontInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRFontStyleSource.h"
#include "platform/UI/FontPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using app_test::received;
using style_test::StyleFixture;

namespace {

// Both a document variable and a source of a font style. Its colour is a fixed blue, unlike any
// other colour these tests set, so a text that comes out blue must have taken it from the
// variable.
class TestFontStyle : public KRVariable, public KRFontStyleSource {
public:
    TestFontStyle(const std::string& name, platform::GraphicsFont::Ptr f) : font(std::move(f)) { setName(name); }
    std::string fontStyleName() const override { return name(); }
    platform::GraphicsFont::Ptr fontStyleFont() override { return font; }
    std::optional<VQColor> fontStyleColor() override { return VQColor::rgb(0, 0, 1); }
    platform::GraphicsFont::Ptr font;
};

// Traits are converted just when one is asked for; sans(12) returns the named font itself.
platform::GraphicsFont::Ptr sans(double size, bool bold = false, bool italic = false) {
    auto f = platform::GraphicsFont::named("Liberation Sans", size);
    return bold || italic ? f->convertTraits(bold, italic) : f;
}

// Each test starts from a style sheet whose slot 0 holds a user font of 12 points. Tests may
// change that font or empty the slot, since the fixture is built anew for each one.
struct Fonts : StyleFixture {
    Fonts() {
        // The style sheet's main font: a user font of 12 points.
        mainFont = style->add(std::make_shared<KRFontInputController>(KRFontInputController::kUserFont), "Main Font Style");
        mainFont->setFont(sans(12));
        // The sheet gets a bare pointer; the mainFont member keeps the controller alive for as
        // long as the test runs.
        style->fonts[0] = mainFont.get();
    }
    // This body runs before the base class is torn down, so the variables let go of the document
    // while it still exists.
    ~Fonts() override {
        for (auto& v : variables) v->setDocument(nullptr);
    }
    // Makes a connected font setting in the plot. The style sheet must be prepared before the
    // call, because a missing font is looked for, and reported, while the setting is being set up
    // here.
    std::shared_ptr<KRFontInputController> label(int32_t tag, const std::string& name = "Font") {
        auto f = inPlot(std::make_shared<KRFontInputController>(tag), name);
        f->fontStyle()->setSharedMenuDescription(menu());
        f->establishDependencyConnections();
        return f;
    }
    // The choices a font setting starts with. Variables are later merged in ahead of the last
    // entry, tag 10, which is the user font.
    static KRMenuDescription menu() {
        return std::make_shared<std::vector<KRMenuEntry>>(std::vector<KRMenuEntry>{
            {"Main", 1}, {"X/Y Title", 2}, {"Axis", 3}, {"Label", 4}, {"Local", 5}, KRMenuEntry::separator(),
            {"Specify...", 10}});
    }
    // Puts a font-style variable at index at of the document's list, which must not exceed the
    // list's length. The list gets a bare pointer and the variables vector keeps the object alive.
    // Nobody is told of the new entry: a test has to call updateMenu() or
    // parameterVariablesMightHaveChanged() itself.
    std::shared_ptr<TestFontStyle> addVariable(const std::string& name, double size, size_t at) {
        auto v = std::make_shared<TestFontStyle>(name, sans(size));
        v->setDocument(&doc);
        variables.push_back(v);
        doc.list.insert(doc.list.begin() + static_cast<long>(at), v.get());
        return v;
    }

    std::shared_ptr<KRFontInputController> mainFont;
    std::vector<std::shared_ptr<TestFontStyle>> variables;
};

}  // namespace

TEST_F(Fonts, SizeAndStyleOverridesOfTheStyleSheetFont) {
    auto f = label(1);
    // Pointers are compared here, so an equal copy of the base font would not pass.
    EXPECT_EQ(f->font(), mainFont->font());  // "Same" and "Same Style": the base font itself
    struct Case {
        int tag;
        double base, size;
    } cases[] = {{5, 12, 13}, {11, 12, 7}, {10, 10, 18}, {2, 12, 11}, {1, 12, 12}};
    // The result is worked out from the base size, not stored as a size of its own: tag 5 turns 12
    // into 13, tag 11 turns 12 into 7, and tag 10 turns 10 into 18. The base is therefore set
    // again in every round.
    for (const auto& c : cases) {
        mainFont->setNewFont(sans(c.base));
        f->setOverwriteSizeTagRecordUndo(c.tag, false);
        EXPECT_DOUBLE_EQ(f->fontSize(), c.size) << "tag " << c.tag;
    }
    f->setOverwriteSizeTagRecordUndo(1, false);
    // The base is made bold and italic at once, so that Plain, which drops both, can be told from
    // Not Bold, which has to leave the italic in place.
    mainFont->setNewFont(sans(12, true, true));
    auto* styleOverride = dynamic_cast<KRMenuInputController*>(f->subInput("Overwrite Style"));
    ASSERT_TRUE(styleOverride);
    styleOverride->setTagRecordUndo(7, false);  // Plain
    EXPECT_FALSE(f->font()->isBold());
    EXPECT_FALSE(f->font()->isItalic());
    styleOverride->setTagRecordUndo(6, false);  // Not Bold
    EXPECT_FALSE(f->font()->isBold());
    EXPECT_TRUE(f->font()->isItalic());
    // The text colour passes the style font's colour through.
    auto* userColor = dynamic_cast<KRColorSelectorController*>(mainFont->subInput("Color"));
    ASSERT_TRUE(userColor);
    userColor->setColorRecordUndo(VQColor::rgb(0.5, 0, 0), false);
    EXPECT_EQ(f->color(), VQColor::rgb(0.5, 0, 0));
    EXPECT_EQ(f->fontDescription(), "Main Font");
}

// A sheet with no fonts at all is accepted silently. Once it has a main font, a missing label font
// is reported, yet the setting still gets a usable font from slot 0.
TEST_F(Fonts, AStyleWithoutFontsIsNoFaultButAMissingOneBesideTheMainFontIs) {
    const struct {
        bool sheetHasMainFont;
        bool reported;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // Messages from the round before would otherwise be counted for this one.
        app_test::clearMessages();
        style->fonts[0] = c.sheetHasMainFont ? mainFont.get() : nullptr;
        auto f = label(4);  // the label font, which the sheet does not offer
        EXPECT_EQ(app_test::received("No font controller"), c.reported) << c.sheetHasMainFont;
        if (c.sheetHasMainFont) {
            EXPECT_EQ(f->font(), mainFont->font());  // it follows the main font
        }
    }
}

TEST_F(Fonts, StandardAndLaTeXFonts) {
    auto f = label(KRFontInputController::kStandard);
    auto* size = dynamic_cast<KRNumberInputController*>(f->subInput("Standard Size"));
    ASSERT_TRUE(size);
    // The text is evaluated and its sign dropped, so "-14" gives 14 points. Zero and text that
    // can't be evaluated both fall back to 12.
    struct Case {
        const char* text;
        double points;
    } cases[] = {{"-14", 14}, {"0", 12}, {"oops(", 12}, {"9", 9}};
    for (const auto& c : cases) {
        size->setNumberStringRecordUndo(c.text, false);
        EXPECT_DOUBLE_EQ(f->fontSize(), c.points) << c.text;
    }
    auto* family = dynamic_cast<KRMenuInputController*>(f->subInput("Standard Font"));
    family->setTagRecordUndo(9, false);  // outside 2-8: Helvetica
    // Helvetica is answered with Liberation Sans here, so that family name is the sign of the
    // fallback.
    EXPECT_EQ(f->font()->familyName(), "Liberation Sans");
    family->setTagRecordUndo(5, false);  // Times, here its metric twin
    EXPECT_EQ(f->font()->familyName(), "Liberation Serif");
    EXPECT_EQ(f->fontDescription(), "Standard font");

    // The number in a name is the design size picked for the request, not the request itself: in
    // style 1, 11 finds its own cut, 14 takes the 12 and 20 takes the 17. Size 4 in style 1 gives
    // the 12, while size 5 in style 3 gives the 7. The function is static and returns just a name,
    // so none of these fonts need be installed.
    struct Name {
        int style, size;
        const char* name;
    } names[] = {{1, 11, "LMRoman11-Regular"}, {1, 14, "LMRoman12-Regular"}, {1, 20, "LMRoman17-Regular"},
                 {1, 4, "LMRoman12-Regular"},  {20, 6, "LMSans10-Regular"},  {4, 12, "CMR17"},
                 {3, 5, "LMRoman7-Italic"},    {5, 16, "LMRomanSlant17-Regular"}, {21, 13, "LMSans12-Oblique"}};
    for (const auto& n : names) EXPECT_EQ(KRFontInputController::latexFontName(n.style, n.size), n.name);

    // The LaTeX fonts are not installed here: Helvetica at the LaTeX size, and the "Get" button.
    auto latex = label(KRFontInputController::kLaTeX, "LaTeX");
    EXPECT_DOUBLE_EQ(latex->fontSize(), 12);
    EXPECT_EQ(latex->font()->familyName(), "Liberation Sans");
    // The font returned above is usable but not the one chosen; the button is what tells the user
    // so.
    EXPECT_TRUE(latex->getButtonShown());
}

TEST_F(Fonts, FontStyleVariablesJoinTheMenuAndAreFollowed) {
    auto f = label(4);
    EXPECT_FALSE(f->updateMenu());
    // The seven entries include the separator.
    EXPECT_EQ(f->fontStyle()->currentMenuDescription()->size(), 7u);  // none: unchanged
    auto bold = addVariable("Bold", 20, 0);
    auto small = addVariable("Small", 8, 1);
    f->updateMenu();
    std::vector<int32_t> tags;
    // Separators are written as -1, so that one comparison covers the order of the entries as well
    // as the groups they stand in.
    for (const auto& e : *f->fontStyle()->currentMenuDescription()) tags.push_back(e.isSeparator() ? -1 : e.tag);
    // The variables form a group of their own before the last entry and are numbered from 1000:
    // Bold is 1000 and Small 1001.
    EXPECT_EQ(tags, (std::vector<int32_t>{1, 2, 3, 4, 5, -1, 1000, 1001, -1, 10}));

    f->fontStyle()->setTagRecordUndo(1001, false);
    EXPECT_DOUBLE_EQ(f->fontSize(), 8);
    EXPECT_EQ(f->fontDescription(), "User font - \"Small\"");
    EXPECT_EQ(f->color(), VQColor::rgb(0, 0, 1));  // the variable's colour passes through
    // A variable inserted before it: the same variable under its new tag.
    addVariable("First", 30, 0);
    // With First added, tag 1001 belongs to Bold at 20 points. The setting has to hold on to the
    // variable rather than the number, so its tag moves to 1002 and the size stays 8.
    f->parameterVariablesMightHaveChanged();
    EXPECT_EQ(f->styleTag(), 1002);
    EXPECT_DOUBLE_EQ(f->fontSize(), 8);
    // The selected variable deleted: the owner's default tag, as an undo step.
    small->setDocument(nullptr);
    // The object itself lives on in the variables vector; it counts as deleted because it has left
    // the document and its list.
    std::erase(doc.list, small.get());
    int changes = plot->changes;
    f->parameterVariablesMightHaveChanged();
    EXPECT_EQ(f->styleTag(), 4);
    // A fallback to another font alters the drawing, so the plot must hear of it.
    EXPECT_GT(plot->changes, changes);
    EXPECT_EQ(f->fontDescription(), "Label Font");
    (void)bold;
}

TEST_F(Fonts, StoredFormAndOlderColourForms) {
    auto f = label(KRFontInputController::kUserFont);
    f->setFont(sans(17, true));
    platform::PropertyList stored = f->propertyList(platform::PropertyList());
    // The tag of the user font. The font is stored by its full name, weight included, and not by
    // its family, which alone would lose the bold.
    EXPECT_EQ(stored.get("Font")->asInteger(), 10);
    EXPECT_EQ(stored.get("Name")->asString(), "LiberationSans-Bold");
    EXPECT_DOUBLE_EQ(stored.get("Size")->asReal(), 17);
    ASSERT_TRUE(stored.get("Color"));
    // Starts on the main font, so the tag, name and size checked below can have come from nowhere
    // but the stored list.
    auto back = label(1, "Back");
    back->setFromPropertyList(stored);
    EXPECT_EQ(back->styleTag(), 10);
    EXPECT_EQ(back->font()->fontName(), "LiberationSans-Bold");
    EXPECT_DOUBLE_EQ(back->fontSize(), 17);
    // An unknown font name leaves the user font as it was.
    platform::PropertyList unknown = stored;
    unknown.set("Name", platform::PropertyList::string("NoSuchFont-Regular"));
    back->setFromPropertyList(unknown);
    EXPECT_EQ(back->font()->fontName(), "LiberationSans-Bold");

    // Older lists hold a number under "Modify Color" beside the colour. It is translated into a
    // colour type of the "Overwrite Color" input: 0 becomes 100, 2 becomes 17 and 10 becomes 0.
    // The number 5 has no translation and ends as type 0 too. The specified colour is kept in
    // every case, whatever the type.
    struct Case {
        int modify;
        std::optional<int> which;
    } cases[] = {{0, 100}, {1, 1}, {2, 17}, {10, 0}, {5, std::nullopt}};
    for (const auto& c : cases) {
        // A new setting for each case, so that no colour type is left over from the one before.
        auto older = label(1, "Older " + std::to_string(c.modify));
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set("Font", platform::PropertyList::integer(1));
        list.set("Modify Color", platform::PropertyList::integer(c.modify));
        list.set("Specified Color", VQColor::rgb(0, 0.5, 0).propertyList());
        older->setFromPropertyList(list);
        auto* overwrite = dynamic_cast<KRColorSelectorController*>(older->subInput("Overwrite Color"));
        ASSERT_TRUE(overwrite);
        EXPECT_EQ(overwrite->specifiedColor(), VQColor::rgb(0, 0.5, 0)) << c.modify;
        // "Which" absent reads as type 0.
        EXPECT_EQ(overwrite->colorType(), c.which.value_or(0)) << c.modify;
    }
}

TEST_F(Fonts, AFontPanelDragIsOneUndoStep) {
    auto f = label(KRFontInputController::kUserFont);
    f->setFont(sans(12));
    auto sample = std::make_shared<KRFontViewSelector>();
    f->setFontSample(sample);
    EXPECT_EQ(sample->text(), "Liberation Sans - 12 pts");
    int changes = plot->changes;
    for (double size : {13.0, 14.0, 15.5}) sample->changeFont(sans(size));
    // Each step of the drag reaches the plot at once, so the drawing follows the panel; just the
    // undo step waits for the mouse to go up.
    EXPECT_EQ(plot->changes, changes + 3);
    EXPECT_DOUBLE_EQ(f->fontSize(), 15.5);
    releaseMouse();
    EXPECT_EQ(doc.undo.undoActionName(), "Font Change");
    doc.undo.undo();
    EXPECT_DOUBLE_EQ(f->fontSize(), 12);
    EXPECT_EQ(sample->text(), "Liberation Sans - 12 pts");
    // One undo has emptied the stack: the three sizes were one step, and the setFont() at the
    // start recorded none.
    EXPECT_FALSE(doc.undo.canUndo());

    f->changeFontName("Liberation Mono");
    // A change by name can be undone straight away, without a mouse release in between.
    EXPECT_EQ(f->font()->familyName(), "Liberation Mono");
    doc.undo.undo();
    EXPECT_EQ(f->font()->familyName(), "Liberation Sans");
}

TEST_F(Fonts, SampleClicksTieTheFontPanel) {
    auto window = std::make_shared<platform::Window>();
    auto button = std::make_shared<KRFontButtonSelector>();
    button->setWindow(window);
    // The argument is the click count of one event, so this is a double click, while two calls
    // with 1 are two separate clicks.
    button->mouseDown(2);  // a double click does nothing at all
    EXPECT_FALSE(button->listeningToFontPanel());
    EXPECT_EQ(button->baseClicks(), 0);
    button->mouseDown(1);
    EXPECT_TRUE(button->listeningToFontPanel());
    EXPECT_TRUE(button->imFirstResponder());
    EXPECT_EQ(window->firstResponder(), button.get());
    EXPECT_EQ(button->text(), "Liberation Sans - 12 pts");  // Helvetica 12 when it had no font
    button->mouseDown(1);  // the second click unties the panel
    EXPECT_FALSE(button->listeningToFontPanel());
    EXPECT_FALSE(button->imFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    // Both single clicks are counted and the double click before them is not.
    EXPECT_EQ(button->baseClicks(), 2);

    auto field = std::make_shared<KRFontViewSelector>();
    field->setWindow(window);
    field->mouseDown(1);
    EXPECT_TRUE(field->showsBold());
    // The tie can also end from the panel's side, with no second click; the field must then give
    // up its place as first responder and its bold look.
    field->fontPanelClosed();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_FALSE(field->showsBold());
    // Without a target a change only updates the text.
    field->changeFont(sans(9));
    EXPECT_EQ(field->text(), "Liberation Sans - 9 pts");
}

TEST_F(Fonts, AClickedSampleTakesTheFontPanelsChoicesAsOneStep) {
    auto f = label(KRFontInputController::kUserFont);
    f->setFont(sans(12));
    auto window = std::make_shared<platform::Window>();
    auto sample = std::make_shared<KRFontViewSelector>();
    sample->setWindow(window);
    f->setFontSample(sample);
    // There is one panel for the whole program, so a target or an open panel left behind would
    // reach the tests that follow. That is why it is closed at the end.
    platform::FontPanel& panel = platform::FontPanel::shared();
    sample->mouseDown(1);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.targetOwner(), sample.get());
    ASSERT_TRUE(panel.panelFont());
    EXPECT_EQ(panel.panelFont()->fontName(), "LiberationSans") << "the panel shows the setting's font";
    // A choice in the panel goes to the tied sample, which passes it on to the setting; the
    // setting's new font then comes back as the sample's text.
    ASSERT_TRUE(panel.userChoseFont("Liberation Serif", "Bold", 14));
    EXPECT_EQ(f->font()->fontName(), "LiberationSerif-Bold");
    EXPECT_EQ(sample->text(), "Liberation Serif - 14 pts");
    releaseMouse();
    EXPECT_EQ(doc.undo.undoActionName(), "Font Change");
    doc.undo.undo();
    EXPECT_EQ(f->font()->fontName(), "LiberationSans");
    // Closed, the panel lets go: a later choice changes nothing here.
    sample->fontPanelClosed();
    EXPECT_FALSE(panel.hasTarget());
    // The panel accepts the choice even with no target, so the result says nothing about whether
    // anyone received it.
    EXPECT_TRUE(panel.userChoseFont("Liberation Mono", "", 10));
    EXPECT_EQ(f->font()->fontName(), "LiberationSans");
    // A sample that goes away while tied lets go as well.
    sample->mouseDown(1);
    EXPECT_TRUE(panel.hasTarget());
    // The setting is given another sample first, so that it no longer refers to the old one when
    // the test drops its own reference.
    f->setFontSample(std::make_shared<KRFontViewSelector>());
    sample.reset();
    EXPECT_FALSE(panel.hasTarget());
    panel.close();
}
