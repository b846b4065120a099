// The text command's settings and stored form (as plistlib reads and writes
// it, older keys and damaged values included), what a change reaches, the
// sliders, the preview, and the layout of the lines in the box.
#include <gtest/gtest.h>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "tests/app/Graphs/Commands/Lines/KRMultipleLinesTestSupport.h"

namespace {

using namespace text_test;
using PL = platform::PropertyList;

// Commands come from stored data here, either written by a Python script or built in C++; both
// readers end in the same readCommand call, so a test can choose whichever form shows its case
// best.
struct TextSettings : TextFixture {
    std::shared_ptr<KRMultipleLinesCommand> writtenByPython(const std::string& script) {
        return read(command_test::writtenByPython(script));
    }
    std::shared_ptr<KRMultipleLinesCommand> read(const PL& list) {
        return command_test::readCommand<KRMultipleLinesCommand>(*graph, "Multiple Lines", list);
    }
    // Works out the spacing again from the command's current font, tag and pixel value, so that
    // expected positions follow the font's own metrics instead of fixed numbers. A pixel text
    // without a number is passed on as NAN, which the rule for tag 4 replaces by a size taken from
    // the font.
    KRLineSpacing spacing(KRMultipleLinesCommand& c) {
        return KRLineSpacing::spacingInformationSpacingTagExact(*c.fontStyle().drawingStyle(),
                                                                       c.lineSpacing().whichTagSelected(),
                                                                       c.lineSpacingPixels().number().value_or(NAN));
    }
};

TEST_F(TextSettings, ANewCommandHasOneLineAndItsDefaultsUnderTheirKeys) {
    auto c = std::dynamic_pointer_cast<KRMultipleLinesCommand>(
        KRCommandRegistry::shared().create("Multiple Lines", graph.get()));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->helpDocument(), "Commands/Text");
    EXPECT_EQ(texts(*c), std::vector<std::string>{"Text"});
    // Indexing with d[...] raises an error for a missing key, so the comparison fails when a key
    // is not written as well as when its value differs.
    EXPECT_EQ(command_test::readByPython(*c, R"(
print(d['Type'], d['Lines'], d['Position'], d['Alignment'], d['Inside Anchor'], d['Inside Offset'], d['Inside Coordinate'])
print(d['Inside Coordinate Alignment'], d['Left/Right Anchor'], d['Left/Right X Offset'], d['Left/Right Y Offset'])
print(d['Top/Bottom Anchor'], d['Top/Bottom X Offset'], d['Top/Bottom Y Offset'], d['X Value'], d['Y Value'])
print(d['Box Width'], d['Box Width Exactly'], d['Line Spacing'], d['Line Spacing Pixels'], d['Allow Dragging'])
print(d['Offset Color']['Which'], d['Offset Width'], d['Background']['Type'], d['Border Style']['Type'], d['Font Style']['Font'])
)"),
              "Multiple Lines [['Text']] 1 1 2 0,0 0,0\n"
              "2 2 0 0\n"
              "2 0 0 0 0\n"
              "1 200 1 20 True\n"
              "24 2 1 1 4\n");
}

TEST_F(TextSettings, OlderBackgroundAndFontColourKeysAreConverted) {
    // The old pair maps to one fill setting: a number 1 for drawing gives the solid fill, and the
    // old colour becomes the fill colour.
    auto solid = writtenByPython("d = {'Type': 'Multiple Lines', 'Background Color': red, 'Draw Background': 1}\n");
    EXPECT_EQ(solid->background().fillStyle().whichTagSelected(), KRFillStyleInputController::kSolid);
    EXPECT_EQ(solid->background().fillColor().specifiedColor(), VQColor::rgb(1, 0, 0));
    // Zero, a value that is not a number and a missing key all count as not drawn. The colour has
    // to survive even so, or switching the fill on later would lose it.
    for (const char* draw : {", 'Draw Background': 0", ", 'Draw Background': 'yes'", ""}) {
        auto none = writtenByPython(std::string("d = {'Type': 'Multiple Lines', 'Background Color': red") + draw + "}\n");
        EXPECT_EQ(none->background().fillStyle().whichTagSelected(), KRFillStyleInputController::kNothing) << draw;
        EXPECT_EQ(none->background().fillColor().specifiedColor(), VQColor::rgb(1, 0, 0)) << "the colour is kept";
    }
    // Without a stored font style the tag stays 4, the same as in a new command; the old colour is
    // expected to take effect only beside the stored style below.
    auto noStyle = writtenByPython("d = {'Type': 'Multiple Lines', 'Font Color': red}\n");
    EXPECT_EQ(noStyle->fontStyle().styleTag(), 4);
    auto specified = writtenByPython("d = {'Type': 'Multiple Lines', 'Font Color': red, 'Font Style': {'Font': 2}}\n");
    EXPECT_EQ(specified->fontStyle().styleTag(), KRFontInputController::kUserFont);
    EXPECT_EQ(specified->fontStyle().color(), VQColor::rgb(1, 0, 0));
}

TEST_F(TextSettings, StoredLinesAndDamagedValues) {
    // A row may be stored as a list holding its text or as the bare text, and both forms can be
    // mixed in one list.
    auto two = writtenByPython("d = {'Type': 'Multiple Lines', 'Lines': [['first'], 'second'], 'Position': 10}\n");
    EXPECT_EQ(texts(*two), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(two->position().whichTagSelected(), 10);
    auto kept = writtenByPython("d = {'Type': 'Multiple Lines'}\n");
    EXPECT_EQ(texts(*kept), std::vector<std::string>{"Text"}) << "no \"Lines\": the new command's row";
    // The only row cannot be removed with its minus button, although a stored empty list does lead
    // to no rows, as shown further down.
    EXPECT_FALSE(kept->rows().front()->minusButtonEnabled());

    // Messages left from the reads above would otherwise mix with those expected from this one.
    app_test::clearMessages();
    // Each value is damaged in its own way: wrong types, and for the offset a text of the right
    // form whose first part, 1/0, has no usable value. All must fall back alone, without spoiling
    // the rest of the read.
    auto bad = writtenByPython(
        "d = {'Type': 'Multiple Lines', 'Lines': 'one', 'Position': 'top', 'Inside Offset': '1/0,0',\n"
        "     'Background': 3, 'Border Style': 'thick', 'Offset Width': [2]}\n");
    EXPECT_EQ(texts(*bad), std::vector<std::string>{"Text"});
    EXPECT_EQ(bad->position().whichTagSelected(), 1);
    EXPECT_EQ(bad->insideOffset().currentString(), "0,0");
    EXPECT_EQ(bad->offsetWidth().currentString(), "2");
    // One message collects the damaged settings. Its order is not that of the script: "Inside
    // Offset" comes last here though it is stored before "Background".
    EXPECT_TRUE(app_test::received("A stored text block has settings that cannot be read (\"Position\", \"Offset Width\", "
                                   "\"Background\", \"Border Style\", \"Inside Offset\"); their defaults are used."))
        << testing::PrintToString(app_test::messages());
    EXPECT_TRUE(app_test::received("The lines of a stored text block are not a list; the text is kept."));
    EXPECT_TRUE(draw(*bad, plotInfo()));

    // An empty list of lines: no row, no text, a box of height A + C + B - L.
    auto empty = writtenByPython("d = {'Type': 'Multiple Lines', 'Lines': []}\n");
    EXPECT_TRUE(empty->rows().empty());
    empty->updateDrawingInformation();
    const KRLineSpacing s = spacing(*empty);
    // The height for n lines is A + (n - 1)L + C + B, and n = 0 leaves one line space subtracted
    // rather than being treated as a special case.
    EXPECT_NEAR(empty->layout()->boxHeight, s.spaceAbove + s.capHeight + s.spaceBelow - s.lineSpace, 1e-9);
    EXPECT_TRUE(empty->layout()->lines.empty());
}

TEST_F(TextSettings, AllowDraggingChangesNothingElse) {
    auto c = add();
    draw(*c, plotInfo());
    ASSERT_TRUE(c->layout());
    // Both counters are read after the first drawing, so changes made while adding and drawing the
    // block do not count.
    const int changes = doc.graphChanges;
    const int32_t drawn = c->changeCount();
    c->allowDragging().setSelectionRecordUndo(false, false);
    EXPECT_EQ(doc.graphChanges, changes);
    EXPECT_EQ(c->changeCount(), drawn);
    EXPECT_TRUE(c->layout()) << "the layout stays";
    // The counterpart: a setting that does affect the drawing discards the layout and raises the
    // count, which shows that the checks above can notice a change.
    c->alignment().setTagRecordUndo(3, false);
    EXPECT_FALSE(c->layout());
    EXPECT_GT(c->changeCount(), drawn);
}

TEST_F(TextSettings, SliderRangesAndSnapping) {
    auto c = add();
    // Sets the text before asking, because the slider's range depends on the value the field
    // holds. For an X offset, 3 gives an upper end of 26, which is 20 + 2 * 3, while 150 stops at
    // 200; a value that cannot be computed gives the plain -20 to 20.
    auto range = [&](KRNumberInputController& input, const char* v) {
        input.setNumberStringRecordUndo(v, false);
        const VQBoundingRange r = c->rangeOfSliderFor(input);
        return std::pair{r.minR, r.maxR};
    };
    using R = std::pair<double, double>;
    EXPECT_EQ(range(c->leftRightXOffset(), "150"), (R{-20, 200}));
    EXPECT_EQ(range(c->leftRightXOffset(), "-150"), (R{-200, 20}));
    EXPECT_EQ(range(c->leftRightXOffset(), "3"), (R{-20, 26}));
    EXPECT_EQ(range(c->leftRightXOffset(), "1/0"), (R{-20, 20}));
    EXPECT_EQ(range(c->lineSpacingPixels(), "20"), (R{10, 40}));
    EXPECT_EQ(range(c->offsetWidth(), "2"), (R{0.5, 5}));
    EXPECT_EQ(range(c->boxWidthExactly(), "200"), (R{10, 400}));
    const VQBoundingRange any = VQBoundingRangeCreate(0, 10);
    // The width snaps to quarters: 1.37 / 0.25 is 5.48, so step 5 or 1.25, while 1.38 / 0.25 is
    // 5.52, so step 6 or 1.5. Offsets snap to whole points, with 1.5 going up to 2.
    EXPECT_EQ(c->valueForSliderForRangeProposedValue(c->offsetWidth(), any, 1.37), 1.25);
    EXPECT_EQ(c->valueForSliderForRangeProposedValue(c->offsetWidth(), any, 1.38), 1.5);
    EXPECT_EQ(c->valueForSliderForRangeProposedValue(c->topBottomYOffset(), any, 1.5), 2);
}

TEST_F(TextSettings, ThePreviewJoinsTheNonEmptyLines) {
    // A line break inside a row separates in the same way as a new row, and the empty row adds no
    // separator of its own.
    auto c = add({"a\nb", "", "c"});
    EXPECT_EQ(c->previewText(), "a / b / c");
    c->containingView();
    ASSERT_TRUE(c->previewField());
    EXPECT_EQ(c->previewField()->stringValue(), "a / b / c");
    // Editing a row only marks the preview as stale; the field gets its new text when the document
    // announces the view update.
    c->rows()[2]->text().setStringValueRecordUndo("d", false);
    EXPECT_TRUE(c->previewIsStale());
    doc.announceUpdateView();
    EXPECT_EQ(c->previewField()->stringValue(), "a / b / d");
}

// ---- the layout ----

TEST_F(TextSettings, RowsBreakIntoVisualLinesStackedFromTheBottom) {
    auto c = add({"a\nb", "c"});
    c->updateDrawingInformation();
    // This reference belongs to the first layout, so after the rows are set again the layout is
    // asked for afresh.
    const auto& layout = *c->layout();
    const KRLineSpacing s = spacing(*c);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].controller, 0);
    EXPECT_EQ(layout.lines[1].controller, 0);
    EXPECT_EQ(layout.lines[2].controller, 1);
    // Positions count upwards from the bottom of the box: the last of three lines sits at B and
    // the first two line spaces higher.
    EXPECT_NEAR(layout.lines[0].position.y, 2 * s.lineSpace + s.spaceBelow, 1e-9);
    EXPECT_NEAR(layout.lines[2].position.y, s.spaceBelow, 1e-9);
    EXPECT_NEAR(layout.boxHeight, s.spaceAbove + 2 * s.lineSpace + s.capHeight + s.spaceBelow, 1e-9);
    EXPECT_EQ(c->stringForSpotLight(), "a\nb\nc");

    setRows(*c, {"only"});
    c->updateDrawingInformation();
    EXPECT_NEAR(c->layout()->boxHeight, s.spaceAbove + s.capHeight + s.spaceBelow, 1e-9);
    setRows(*c, {"x", "", "y"});
    c->updateDrawingInformation();
    ASSERT_EQ(c->layout()->lines.size(), 3u);
    EXPECT_EQ(c->layout()->lines[1].width, 0) << "an empty row still takes a line";
}

TEST_F(TextSettings, LinesAlignLeftCentredRightAndAtACharacter) {
    auto c = add({"x=1", "total=22", "none"});
    // Measures with the block's own font, so the widths below are comparable with those the layout
    // used.
    const VQDrawingStyleFont::Ptr style =
        VQDrawingStyleFont::styleWithFont(c->fontStyle().font(), c->fontStyle().color());
    auto width = [&](const char* t) { return VQDrawingExpressionText::sizeOfString(t, style).x; };
    c->alignment().setTagRecordUndo(4, false);
    c->updateDrawingInformation();
    const auto& L = c->layout()->lines;
    // The column lies after the widest part before an '=', here "total". The shorter "x" is moved
    // right until its '=' meets that column, and the sign itself counts towards the right part.
    const double maxLeft = width("total");
    EXPECT_NEAR(c->layout()->xAlignment, maxLeft, 1e-9);
    EXPECT_NEAR(L[0].position.x + width("x"), maxLeft, 1e-9) << "the '=' signs in one column";
    EXPECT_NEAR(L[1].position.x, 0, 1e-9);
    EXPECT_NEAR(L[2].position.x, maxLeft, 1e-9) << "a line without '=' starts at the column";
    EXPECT_NEAR(c->layout()->boxWidth, maxLeft + width("=22"), 1e-9);

    // With no '=' in any row, or with '=' first in each, nothing stands left of the column, so it
    // falls to 0 and the lines start at the edge.
    for (const auto& rows : {std::vector<std::string>{"a", "bb"}, std::vector<std::string>{"=a", "=bb"}}) {
        setRows(*c, rows);
        c->updateDrawingInformation();
        EXPECT_EQ(c->layout()->xAlignment, 0);
        for (const auto& line : c->layout()->lines) EXPECT_EQ(line.position.x, 0);
    }

    setRows(*c, {"short", "a longer line"});
    c->alignment().setTagRecordUndo(3, false);
    c->updateDrawingInformation();
    const double W = width("a longer line");
    // Right alignment rounds the column alone: a widest line of 70.4 gives 70, and a line of 30.3
    // then starts at 39.7.
    EXPECT_EQ(c->layout()->xAlignment, std::round(W));
    EXPECT_NEAR(c->layout()->lines[0].position.x, std::round(W) - width("short"), 1e-9) << "not rounded";
    c->alignment().setTagRecordUndo(2, false);
    c->updateDrawingInformation();
    // Centring rounds twice: with the widths 70.4 and 30.3 the middle is 35, and 35 - 15.15 =
    // 19.85 puts the shorter line at 20.
    EXPECT_EQ(c->layout()->xAlignment, std::round(W / 2));
    EXPECT_EQ(c->layout()->lines[0].position.x, std::round(std::round(W / 2) - width("short") / 2));
}

TEST_F(TextSettings, TheLineSpacingRule) {
    auto c = add();
    const auto held = c->fontStyle().drawingStyle();  // the style is made on asking: keep it
    const VQDrawingStyleFont& style = *held;
    // Tags 1 to 3 scale the font's line height and ignore the exact value, which is why 0 can be
    // passed for it.
    EXPECT_NEAR(KRLineSpacing::spacingInformationSpacingTagExact(style, 1, 0).lineSpace, style.lineHeight(), 1e-12);
    EXPECT_NEAR(KRLineSpacing::spacingInformationSpacingTagExact(style, 2, 0).lineSpace, 0.8 * style.lineHeight(), 1e-12);
    EXPECT_NEAR(KRLineSpacing::spacingInformationSpacingTagExact(style, 3, 0).lineSpace, 1.2 * style.lineHeight(), 1e-12);
    // Only tag 4 uses the exact value, rounded to whole points. NAN falls back to 1.4 times the
    // font size, so a size of 12 would give 16.8 and then 17. An unknown tag gives no line space
    // at all.
    EXPECT_EQ(KRLineSpacing::spacingInformationSpacingTagExact(style, 4, 20.4).lineSpace, 20);
    EXPECT_EQ(KRLineSpacing::spacingInformationSpacingTagExact(style, 4, NAN).lineSpace, std::round(1.4 * style.fontSize()));
    EXPECT_EQ(KRLineSpacing::spacingInformationSpacingTagExact(style, 9, 0).lineSpace, 0);
    const KRLineSpacing s = KRLineSpacing::spacingInformationSpacingTagExact(style, 1, 0);
    EXPECT_EQ(s.spaceAbove, style.spaceAbove());
    EXPECT_EQ(s.capHeight, style.capHeight());
    EXPECT_EQ(s.spaceBelow, style.spaceBelow());
}

}  // namespace
