// A group's open row in the strip of graphs: its width for names of every
// length within the strip it stands in, and its name typed in place.
#include <gtest/gtest.h>

#include "app/Document/KRGraphGroupOpenBox.h"
#include "app/Document/KRGraphGroupRows.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Windows/GraphList/KRDocumentGraphStrip.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Menu.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/ScrollView.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/platform/GraphicsContext/BitmapPixelPairs.h"
#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

using graphlist_test::StripFixture;

namespace {

struct GroupRowFixture : StripFixture {
    // A [ B ] C in a window's strip area `stripWidth` wide.
    void makeStrip(double stripWidth) {
        documentStrip.reset();  // it follows the document it was made for
        makeDocument("ABC");
        group = doc->groupGraphs(1, 1, "G");
        doc->undoManager()->removeAllActions();
        area = std::make_shared<platform::View>();
        area->setFrameSize(stripWidth, 100);
        documentStrip = std::make_unique<KRDocumentGraphStrip>(*doc);
        documentStrip->placeIn(*area);
        documentStrip->updateListOfGraphs();
    }
    KRGraphGroupOpenRow& row() const { return dynamic_cast<KRGraphGroupOpenRow&>(*group->thumbnail()); }
    platform::View& list() const { return documentStrip->graphsList(); }
    // A step of a drag over the strip, right of everything on it.
    platform::DragStep stripEnd() const {
        KRViewOfGraphsList& strip = documentStrip->graphsList();
        platform::DragStep step;
        step.target = &strip;
        step.locationInWindow = strip.convertPointToView({strip.width() - 1, 40}, nullptr);
        return step;
    }
    // A press on the middle of the row's name box.
    void pressOnName() {
        const platform::GraphicsRect box = row().nameBox();
        const platform::GraphicsPoint at =
            row().convertPointToView({box.x + box.width / 2, box.y + box.height / 2}, nullptr);
        row().mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
    }
    static double widthOf(const std::string& text) {
        auto font = platform::GraphicsFont::userFont(11);
        return font ? platform::GraphicsContext::measureText(text, *font).width : 0;
    }

    KRGraphGroupOpen* group = nullptr;
    std::shared_ptr<platform::View> area;
    std::unique_ptr<KRDocumentGraphStrip> documentStrip;
};

bool inside(const platform::GraphicsRect& inner, const platform::View& view) {
    return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= view.width() + 1e-9 &&
           inner.y + inner.height <= view.height() + 1e-9;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    while (times-- > 0) out += piece;
    return out;
}

}  // namespace

TEST_F(GroupRowFixture, TheRowFitsTheStripAndItsNameFitsTheRowForNamesOfEveryLength) {
    const char* const kEllipsis = "\u2026";
    const std::vector<std::string> names = {"", "A", "Results", repeated("W", 300),
                                            repeated("\u03a9mega \u00fcnits ", 40)};
    for (const double stripWidth : {800.0, 45.0}) {
        makeStrip(stripWidth);
        ASSERT_NE(list().superview(), nullptr);
        for (const std::string& name : names) {
            SCOPED_TRACE("name of " + std::to_string(name.size()) + " bytes, strip " + std::to_string(stripWidth));
            doc->changeGroupNameFor(group, name);
            ASSERT_EQ(group->nameEntered(), name);
            const platform::GraphicsRect frame = row().frame();
            EXPECT_LE(frame.width, stripWidth);
            if (stripWidth > KRGraphGroupOpenRow::kMostWidth) {
                EXPECT_GE(frame.width, KRGraphGroupOpenRow::kLeastWidth);
                EXPECT_LE(frame.width, KRGraphGroupOpenRow::kMostWidth);
            }
            EXPECT_TRUE(inside(row().nameBox(), row()));
            EXPECT_TRUE(inside(row().toggleArea(), row()));
            // The name drawn stays in its box: cut with "…" at a whole character when too long.
            const std::string shown = row().nameShown();
            EXPECT_LE(widthOf(shown), row().nameBox().width);
            const std::string full = group->nameForGroup();
            if (shown != full && !shown.empty()) {
                ASSERT_GE(shown.size(), 3u);
                const std::string kept = shown.substr(0, shown.size() - 3);
                EXPECT_EQ(shown.substr(kept.size()), kEllipsis);
                EXPECT_EQ(full.compare(0, kept.size(), kept), 0) << shown;
                EXPECT_NE(static_cast<unsigned char>(full[kept.size()]) & 0xC0, 0x80) << "cut inside a character";
            }
            // The graph inside the group stands right after the row.
            const auto& views = list().subviews();
            auto at = std::find(views.begin(), views.end(), group->thumbnail());
            ASSERT_NE(at, views.end());
            ASSERT_NE(at + 1, views.end());
            EXPECT_DOUBLE_EQ((*(at + 1))->frame().x, frame.x + frame.width);
        }
    }
    // In a wide strip the short names are shown whole, the unnamed group as "untitled".
    makeStrip(800);
    doc->changeGroupNameFor(group, "Results");
    EXPECT_EQ(row().nameShown(), "Results");
    const double named = row().width();
    doc->changeGroupNameFor(group, "");
    EXPECT_EQ(row().nameShown(), "untitled");
    doc->changeGroupNameFor(group, repeated("W", 300));
    EXPECT_GT(row().width(), named);
    EXPECT_NE(row().nameShown(), group->nameForGroup());
}

TEST_F(GroupRowFixture, ThePressedNameIsTypedInPlaceReturnRenamesAsOneStepAndEscapeKeepsTheName) {
    makeStrip(800);
    const double before = row().width();
    pressOnName();
    ASSERT_TRUE(row().currentlyEditingName());
    platform::TextField* field = row().editingField();
    EXPECT_EQ(field->stringValue(), "G");
    EXPECT_TRUE(field->isTextSelected());
    EXPECT_EQ(field->superview(), &row());
    field->typeText("Results of the second run");
    field->performEditingCommand("insertNewline:");
    EXPECT_FALSE(row().currentlyEditingName());
    EXPECT_EQ(row().subviews().size(), 0u);
    EXPECT_EQ(group->nameEntered(), "Results of the second run");
    EXPECT_GT(row().width(), before);  // laid out again for its name
    doc->undo();
    EXPECT_EQ(group->nameEntered(), "G");
    EXPECT_DOUBLE_EQ(row().width(), before);
    EXPECT_FALSE(doc->undoManager()->canUndo());  // the rename was one step
    doc->redo();
    EXPECT_EQ(group->nameEntered(), "Results of the second run");
    doc->undo();

    // Escape drops the typing: no new name, nothing to undo.
    pressOnName();
    row().editingField()->typeText("Other");
    row().editingField()->performEditingCommand("cancelOperation:");
    EXPECT_FALSE(row().currentlyEditingName());
    EXPECT_EQ(group->nameEntered(), "G");
    EXPECT_FALSE(doc->undoManager()->canUndo());

    // An empty name leaves the group unnamed, one undoable step.
    pressOnName();
    row().editingField()->typeText("");
    row().editingField()->performEditingCommand("insertNewline:");
    EXPECT_EQ(group->nameEntered(), "");
    EXPECT_EQ(row().nameShown(), "untitled");
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undo();
    EXPECT_EQ(group->nameEntered(), "G");

    // Leaving the field (the focus elsewhere) renames as Return does.
    pressOnName();
    row().editingField()->typeText("Left");
    row().editingField()->endEditing();
    EXPECT_EQ(group->nameEntered(), "Left");
}

TEST_F(GroupRowFixture, AReadOnlyDocumentOpensNoNameForTyping) {
    makeStrip(800);
    doc->banChanges();
    pressOnName();
    EXPECT_FALSE(row().currentlyEditingName());
    EXPECT_EQ(row().subviews().size(), 0u);
}

TEST_F(GroupRowFixture, ATypedNameIsSavedAndReadBack) {
    makeStrip(800);
    pressOnName();
    row().editingField()->typeText("R\u00e9sultats \u2116 2");
    row().editingField()->performEditingCommand("insertNewline:");
    const std::string path = (folder / "grouped.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    std::unique_ptr<AmbrelDocument> back = AmbrelDocument::openDocument(path, &error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(document_test::graphListShape(*back), "A [ B ] C");
    auto* read = dynamic_cast<KRGraphGroupOpen*>(back->graphNumber(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->nameEntered(), "R\u00e9sultats \u2116 2");
}

namespace {
// A drag over the strip at the point (the strip's coordinates), then its drop.
struct DragOver {
    KRViewOfGraphsList& list;
    platform::View* source;
    unsigned flags = 0;
    platform::DraggingInfo at(platform::GraphicsPoint point) const {
        platform::DraggingInfo info;
        info.source = source;
        info.locationInWindow = list.convertPointToView(point, nullptr);
        info.modifierFlags = flags;
        return info;
    }
    void move(platform::GraphicsPoint point) const {
        platform::DraggingInfo info = at(point);
        list.draggingUpdated(info);
    }
    bool drop(platform::GraphicsPoint point) const {
        platform::DraggingInfo info = at(point);
        list.draggingEntered(info);
        list.draggingUpdated(info);
        return list.performDragOperation(info);
    }
};
}  // namespace

TEST_F(GroupRowFixture, AGraphDroppedOnTheRowJoinsTheGroupAndAGroupIsNotDroppedIntoItself) {
    makeStrip(800);
    KRViewOfGraphsList& strip = documentStrip->graphsList();
    const platform::GraphicsRect frame = row().frame();
    const platform::GraphicsPoint onRow{frame.x + frame.width / 2, frame.y + 20};
    DragOver graphA{strip, strip.thumbnailForSerial(doc->graphAtLocation(0)->serialNumber()).get()};
    ASSERT_NE(graphA.source, nullptr);

    // Over the row: its box lights, no drop line; off it the line comes back.
    graphA.move(onRow);
    EXPECT_EQ(strip.dragOverGroup(), group);
    EXPECT_TRUE(group->box().drawSelection());
    EXPECT_LT(strip.drawLineAt(), 0);
    graphA.move({frame.x + frame.width + 100, 20});
    EXPECT_EQ(strip.dragOverGroup(), nullptr);
    EXPECT_FALSE(group->box().drawSelection());
    EXPECT_GE(strip.drawLineAt(), 0);

    // Dropped: the graph becomes the group's last entry, one undoable step.
    EXPECT_TRUE(graphA.drop(onRow));
    EXPECT_EQ(shape(), "[ B A ] C");
    EXPECT_FALSE(group->box().drawSelection());
    doc->undo();
    EXPECT_EQ(shape(), "A [ B ] C");

    // With the Option key a copy joins it.
    DragOver copyA{strip, strip.thumbnailForSerial(doc->graphAtLocation(0)->serialNumber()).get(),
                   platform::ModifierFlags::kOption};
    EXPECT_TRUE(copyA.drop({row().frame().x + row().frame().width / 2, 20}));
    EXPECT_EQ(shape(), "A [ B A ] C");
    doc->undo();

    // The group's own row on its box: refused, nothing lit, nothing moved.
    DragOver itself{strip, group->thumbnail().get()};
    itself.move({row().frame().x + row().frame().width / 2, 20});
    EXPECT_FALSE(group->box().drawSelection());
    EXPECT_FALSE(itself.drop({row().frame().x + row().frame().width / 2, 20}));
    EXPECT_EQ(shape(), "A [ B ] C");
}

TEST_F(GroupRowFixture, APressOnTheGearGivesTheGroupsMenuAtTheRow) {
    makeStrip(800);
    platform::Menu::resetForTesting();
    const platform::GraphicsRect gear = row().gearArea();
    EXPECT_TRUE(inside(gear, row()));
    const platform::GraphicsPoint at =
        row().convertPointToView({gear.x + gear.width / 2, gear.y + gear.height / 2}, nullptr);
    row().mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
    const platform::Menu::PopUp& shown = platform::Menu::lastPopUp();
    ASSERT_NE(shown.menu, nullptr);
    EXPECT_EQ(shown.view, &row());
    std::vector<std::string> titles;
    for (const auto& item : shown.menu->items()) titles.push_back(item->title());
    // B, the group's only graph, is not the current graph: the settings items follow.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Delete All");
    EXPECT_EQ(titles[1], "Export Flagged Graphs");
    EXPECT_FALSE(row().currentlyEditingName());
}

namespace {

// A press at a point of the row (its own coordinates, y up) with the events
// the display has after it: drags through the points, then the release at
// the last one; the row reads them itself while it follows the press.
void pressRow(platform::View& row, platform::GraphicsPoint at, const std::vector<platform::GraphicsPoint>& drags) {
    for (const platform::GraphicsPoint& p : drags)
        platform::EventTracking::post(
            platform::Event::mouse(platform::EventType::LeftMouseDragged, row.convertPointToView(p, nullptr)));
    const platform::GraphicsPoint last = drags.empty() ? at : drags.back();
    platform::EventTracking::post(
        platform::Event::mouse(platform::EventType::LeftMouseUp, row.convertPointToView(last, nullptr)));
    row.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, row.convertPointToView(at, nullptr)));
    platform::EventTracking::resetForTesting();
}

platform::GraphicsPoint centreOf(const platform::GraphicsRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The picture drawn alone into a bitmap of its own frame, one pixel a point.
std::shared_ptr<platform::BitmapImage> rendered(const std::shared_ptr<VQDrawingGroup>& picture) {
    const VQRect frame = picture->groupFrame();
    auto context = platform::GraphicsContext::createBitmap(int(frame.width), int(frame.height), frame.width, frame.height);
    picture->drawIntoGraphicsContext(*context, 0, true);
    return context->bitmapImage();
}

// The pixels whose colour or opacity differ between two bitmaps of one size
// (every pixel when the sizes differ), and those with any ink.
int differingPixels(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh())
        return std::max(a.pixelsWide() * a.pixelsHigh(), b.pixelsWide() * b.pixelsHigh());
    int differ = 0;
    bitmap_pixel_pairs::forEachPixel(a, b, [&differ](const uint8_t* p, const uint8_t* q) {
        differ += std::abs(p[0] - q[0]) > 8 || std::abs(p[1] - q[1]) > 8 || std::abs(p[2] - q[2]) > 8 ||
                  std::abs(p[3] - q[3]) > 8;
    });
    return differ;
}

int inkedPixels(const platform::BitmapImage& image) {
    int inked = 0;
    bitmap_pixel_pairs::forEachPixel(image, image, [&inked](const uint8_t* p, const uint8_t*) { inked += p[3] > 60; });
    return inked;
}

}  // namespace

TEST_F(GroupRowFixture, APressOnAClosedGroupsCountOpensItAndNeverDragsTheRow) {
    makeStrip(800);
    KRViewOfGraphsList& strip = documentStrip->graphsList();
    // Were the row dragged, it would be dropped right of everything.
    const platform::DragStep end = stripEnd();
    group->toggleButton(false);
    ASSERT_FALSE(group->isOpen());
    EXPECT_EQ(strip.subviews().size(), 4u) << "A, the group's row, C and the add button";

    // All of the closed picture lies in the part a press opens the group by.
    const auto closedPicture = rendered(KRGraphGroupOpen::closedImageForCount(12));
    int outside = 0;
    for (int y = 0; y < closedPicture->pixelsHigh(); ++y)
        for (int x = 24; x < closedPicture->pixelsWide(); ++x) {
            uint8_t p[4];
            closedPicture->rgbaAt(x, y, p);
            outside += p[3] > 20;
        }
    EXPECT_EQ(outside, 0) << "the closed picture's ink right of its pressed part";
    EXPECT_GT(inkedPixels(*closedPicture), 100);

    // Pressed on the count and moved away as a drag would: the group opens, nothing is dragged.
    platform::DragSession::scriptNextDrag({end, end}, platform::DragEnding::Drop);
    const platform::GraphicsPoint count = centreOf(row().togglePressArea());
    pressRow(row(), count, {{count.x + 4, count.y}, {count.x + 30, count.y - 20}});
    EXPECT_TRUE(group->isOpen());
    EXPECT_EQ(platform::DragSession::dragCount(), 0);
    EXPECT_EQ(shape(), "A [ B ] C");
    EXPECT_FALSE(doc->undoManager()->canUndo()) << "opening a group is no step to undo";

    // Open, the whole picture (and a little round it) closes it again.
    const platform::GraphicsRect toggle = row().toggleArea();
    pressRow(row(), {toggle.x + toggle.width + 2, toggle.y + toggle.height / 2}, {});
    EXPECT_FALSE(group->isOpen());

    // Closed, the picture's right end, past the tag its count stands on, is
    // the row's: a press there that moves drags the group.
    const platform::GraphicsRect press = row().togglePressArea();
    EXPECT_LT(press.width, row().toggleArea().width);
    const platform::GraphicsPoint beyond{toggle.x + toggle.width - 3, toggle.y + toggle.height / 2};
    pressRow(row(), beyond, {{beyond.x + 10, beyond.y}, {beyond.x + 40, beyond.y}});
    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(platform::DragSession::dragCount(), 1);
    EXPECT_EQ(shape(), "A C [ B ]");
}

TEST_F(GroupRowFixture, ADraggedGroupRowShowsItsDisclosurePictureAtThePointerAndMovesTheGroup) {
    makeStrip(800);
    const platform::DragStep end = stripEnd();
    // Between the gear and the name: no control of the row's, the row itself.
    const platform::GraphicsPoint free{row().gearArea().x + 20, row().gearArea().y + row().gearArea().height + 8};
    ASSERT_LT(free.y, row().nameBox().y);

    // A move within 6 points is no drag.
    pressRow(row(), free, {{free.x + 5, free.y + 5}});
    EXPECT_EQ(platform::DragSession::dragCount(), 0);
    EXPECT_FALSE(row().currentlyEditingName());

    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        group->toggleButton(open);
        platform::DragSession::scriptNextDrag({end, end}, platform::DragEnding::Drop);
        const int before = platform::DragSession::dragCount();
        const platform::GraphicsPoint to{free.x + 12, free.y};
        pressRow(row(), free, {to});
        ASSERT_EQ(platform::DragSession::dragCount(), before + 1);
        // The drag showed the group's own disclosure picture, its count
        // written on it, held at (16, 3) under the pointer.
        const std::shared_ptr<platform::BitmapImage> shown = platform::DragSession::lastImage();
        ASSERT_NE(shown, nullptr);
        const auto own = rendered(open ? KRGraphGroupOpen::openImageForCount(1) : KRGraphGroupOpen::closedImageForCount(1));
        const auto other = rendered(open ? KRGraphGroupOpen::closedImageForCount(1) : KRGraphGroupOpen::openImageForCount(1));
        EXPECT_EQ(differingPixels(*shown, *own), 0);
        EXPECT_GT(differingPixels(*shown, *other), 5) << "the other state's picture";
        EXPECT_GT(inkedPixels(*shown), 30) << "the count and triangle drawn";
        const platform::GraphicsPoint origin = platform::DragSession::lastImageOrigin();
        EXPECT_DOUBLE_EQ(to.x - origin.x, 16);
        EXPECT_DOUBLE_EQ(to.y - origin.y, 3);
        // Dropped right of everything: the group with its graph moved there, one undoable step.
        EXPECT_EQ(shape(), "A C [ B ]");
        EXPECT_TRUE(platform::Pasteboard::dragPasteboard()->types().empty()) << "cleared after the drag";
        doc->undo();
        EXPECT_EQ(shape(), "A [ B ] C");
    }

    // The close row drags too, with its bracket picture held at (17, 3);
    // moved right of C it takes C into the group.
    auto* close = dynamic_cast<KRGraphGroupClose*>(doc->graphNumber(3));
    ASSERT_NE(close, nullptr);
    auto& closeRow = dynamic_cast<KRGraphGroupCloseRow&>(*close->thumbnail());
    platform::DragSession::scriptNextDrag({end, end}, platform::DragEnding::Drop);
    const platform::GraphicsPoint mid{closeRow.width() / 2, 40};
    pressRow(closeRow, mid, {{mid.x + 20, mid.y}});
    ASSERT_NE(platform::DragSession::lastImage(), nullptr);
    EXPECT_EQ(differingPixels(*platform::DragSession::lastImage(), *rendered(KRGraphGroupClose::dragImage().image)), 0);
    EXPECT_DOUBLE_EQ(mid.x + 20 - platform::DragSession::lastImageOrigin().x, 17);
    EXPECT_EQ(shape(), "A [ B C ]");

    // A read-only document's rows are not taken.
    doc->undo();
    doc->banChanges();
    const int before = platform::DragSession::dragCount();
    pressRow(row(), free, {{free.x + 20, free.y}});
    EXPECT_EQ(platform::DragSession::dragCount(), before);
    EXPECT_EQ(shape(), "A [ B ] C");
}
