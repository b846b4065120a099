#include "app/Document/KRGraphGroupRows.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphGroupOpenBox.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/ButtonImages.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

// The disclosure picture's own size (KRGraphGroupOpen+Images.cpp).
constexpr double kRowPictureWidth = 32, kRowPictureHeight = 20;
// The bracket stands kRowInset in from the edge; the row's content starts at
// kRowLeft, right of the bracket's arms.
constexpr double kRowInset = 4, kRowLeft = 10, kRowDot = 8, kRowNameSize = 11;
// The name box: its height, its margin inside the row and the text's inside it.
constexpr double kRowGear = 14, kRowMenuFontSize = 11;
constexpr double kRowBoxHeight = 19, kRowBoxLeft = kRowLeft - 3, kRowBoxRight = 3, kRowTextPad = 3;
const platform::GraphicsColor kRowBracket{0.35, 0.35, 0.35, 1};
const platform::GraphicsColor kRowName{0.1, 0.1, 0.1, 1};
const platform::GraphicsColor kRowUnnamed{0.5, 0.5, 0.5, 1};
const platform::GraphicsColor kRowBlue{44 / 255.0, 87 / 255.0, 1, 1};
const char* const kRowEllipsis = "\u2026";
// A press that moves farther than this (points, either way) drags the row.
constexpr double kDragDistance = 6;
// How long a held press waits for the display's next event before it looks again.
constexpr auto kPressPoll = std::chrono::milliseconds(20);
// The part of the closed disclosure picture a press works (the picture's own points).
const platform::GraphicsRect kClosedTogglePress{0, 1, 24, 18};

platform::GraphicsFont::Ptr rowNameFont() { return platform::GraphicsFont::userFont(kRowNameSize); }

double rowTextWidth(const std::string& text, const platform::GraphicsFont::Ptr& font) {
    return font && !text.empty() ? platform::GraphicsContext::measureText(text, *font).width : 0;
}

// The text cut at a whole character, with "…" after it, to fit `room`.
std::string rowTextCutToWidth(const std::string& text, double room, const platform::GraphicsFont::Ptr& font) {
    if (rowTextWidth(text, font) <= room) return text;
    std::string kept = text;
    while (!kept.empty()) {
        // Back to the start of the last UTF-8 character.
        size_t end = kept.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
        kept.resize(end);
        if (rowTextWidth(kept + kRowEllipsis, font) <= room) return kept + kRowEllipsis;
    }
    return rowTextWidth(kRowEllipsis, font) <= room ? kRowEllipsis : std::string();
}

// A bracket down the row, its arms towards the group's inside (`opening`: to the right).
void drawBracket(platform::GraphicsContext& context, double width, double height, bool opening) {
    const double x = opening ? kRowInset : width - kRowInset, arm = opening ? 6 : -6;
    const double top = height - kRowInset, foot = kRowInset;
    context.saveGState();
    context.setStrokeColor(kRowBracket);
    context.setLineWidth(2);
    context.beginPath();
    context.moveTo(x + arm, top);
    context.lineTo(x, top);
    context.lineTo(x, foot);
    context.lineTo(x + arm, foot);
    context.strokePath();
    context.restoreGState();
}

bool insideRowRect(const platform::GraphicsRect& r, platform::GraphicsPoint p, double margin = 0) {
    return p.x >= r.x - margin && p.x <= r.x + r.width + margin && p.y >= r.y - margin &&
           p.y <= r.y + r.height + margin;
}

}  // namespace

// ---- dragging a marker's row ----

unsigned KRGraphGroupMarkerRow::draggingSourceOperationMaskForLocal(bool local) {
    return local ? platform::DragOperation::kEvery : platform::DragOperation::kNone;
}

void KRGraphGroupMarkerRow::followPressForDrag(const platform::Event& down) {
    if (documentIsReadOnly()) return;
    const platform::GraphicsPoint from = convertPointFromView(down.locationInWindow, nullptr);
    // The window hands a view the drags of its press but never the release:
    // the press is followed here until it ends. A drop may rebuild the strip
    // without this row: it lives until the press is over.
    const std::shared_ptr<KRGraphGroupMarkerRow> alive = weak_from_this().lock();
    for (;;) {
        const std::optional<platform::Event> next = platform::EventTracking::nextEvent(kPressPoll);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) return;
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        const platform::GraphicsPoint at = convertPointFromView(next->locationInWindow, nullptr);
        if (std::fabs(at.x - from.x) > kDragDistance || std::fabs(at.y - from.y) > kDragDistance) {
            // The drag session follows the pointer to its drop: the press is over.
            startDrag(at);
            return;
        }
    }
}

void KRGraphGroupMarkerRow::startDrag(platform::GraphicsPoint pointer) {
    const KRGraphGroupDragImage picture = dragPicture();
    std::shared_ptr<platform::BitmapImage> image;
    if (picture.image) {
        const VQRect frame = picture.image->groupFrame();
        if (auto context = platform::DragSession::pictureContext(*this, frame.width, frame.height)) {
            picture.image->drawIntoGraphicsContext(*context, 0, true);
            image = context->bitmapImage();
        }
    }
    auto board = platform::Pasteboard::dragPasteboard();
    const std::vector<std::string> types = dragTypes();
    board->declareTypes(types);
    // Receivers look at the drag source, never at this text.
    for (const std::string& t : types) board->setStringForType("Group", t);
    ++dragsStarted_;
    dragImage(image, {pointer.x - picture.hotSpot.x, pointer.y - picture.hotSpot.y}, board, this);
    board->clearContents();
}

KRGraphGroupDragImage KRGraphGroupOpenRow::dragPicture() const { return marker_.dragImage(); }
std::vector<std::string> KRGraphGroupOpenRow::dragTypes() const { return marker_.whatTypesToDrag(); }
bool KRGraphGroupOpenRow::documentIsReadOnly() const {
    return !marker_.document() || marker_.document()->isReadOnly();
}

KRGraphGroupDragImage KRGraphGroupCloseRow::dragPicture() const { return KRGraphGroupClose::dragImage(); }
std::vector<std::string> KRGraphGroupCloseRow::dragTypes() const { return marker_.whatTypesToDrag(); }
bool KRGraphGroupCloseRow::documentIsReadOnly() const {
    return !marker_.document() || marker_.document()->isReadOnly();
}

// ---- the open marker's row ----

KRGraphGroupOpenRow::~KRGraphGroupOpenRow() {
    if (field_) field_->setDelegate(nullptr);
}

double KRGraphGroupOpenRow::widthForStrip(double stripWidth) const {
    const double wanted = kRowBoxLeft + kRowTextPad + rowTextWidth(marker_.nameForGroup(), rowNameFont()) + kRowTextPad + kRowBoxRight;
    const double own = std::clamp(wanted, kLeastWidth, kMostWidth);
    return stripWidth > 0 ? std::min(own, stripWidth) : own;
}

platform::GraphicsRect KRGraphGroupOpenRow::toggleArea() const {
    // Shrunk only in a row too narrow for it.
    const double scale = std::clamp((width() - kRowLeft - kRowBoxRight) / kRowPictureWidth, 0.0, 1.0);
    return {kRowLeft, height() - kRowInset - kRowPictureHeight * scale, kRowPictureWidth * scale, kRowPictureHeight * scale};
}

platform::GraphicsRect KRGraphGroupOpenRow::togglePressArea() const {
    const platform::GraphicsRect toggle = toggleArea();
    if (marker_.isOpen()) return toggle;
    const double scale = toggle.height / kRowPictureHeight;
    return {toggle.x + kClosedTogglePress.x * scale, toggle.y + kClosedTogglePress.y * scale,
            kClosedTogglePress.width * scale, kClosedTogglePress.height * scale};
}

platform::GraphicsRect KRGraphGroupOpenRow::blueDotArea() const {
    const platform::GraphicsRect toggle = toggleArea();
    return {toggle.x + toggle.width + 4, toggle.y + (toggle.height - kRowDot) / 2, kRowDot, kRowDot};
}

platform::GraphicsRect KRGraphGroupOpenRow::nameBox() const {
    const double top = toggleArea().y - 6;
    return {kRowBoxLeft, top - kRowBoxHeight, std::max(0.0, width() - kRowBoxLeft - kRowBoxRight), kRowBoxHeight};
}

platform::GraphicsRect KRGraphGroupOpenRow::gearArea() const {
    return {kRowLeft, kRowInset + 3, kRowGear, kRowGear};
}

platform::GraphicsRect KRGraphGroupOpenRow::dropBoxArea() const {
    return {kRowLeft, 0, std::max(0.0, width() - kRowLeft), height()};
}

std::string KRGraphGroupOpenRow::nameShown() const {
    return rowTextCutToWidth(marker_.nameForGroup(), nameBox().width - 2 * kRowTextPad, rowNameFont());
}

void KRGraphGroupOpenRow::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    drawBracket(context, width(), height(), true);
    if (marker_.box().drawSelection()) {
        context.saveGState();
        context.setStrokeColor(kRowBlue);
        context.setLineWidth(2);
        context.beginPath();
        context.addRect({1, 1, width() - 2, height() - 2});
        context.strokePath();
        context.restoreGState();
    }
    const platform::GraphicsRect toggle = toggleArea();
    if (const std::shared_ptr<VQDrawingGroup> picture = marker_.imageForButton()) {
        const double scale = toggle.height / kRowPictureHeight;
        context.saveGState();
        context.translateCTM(toggle.x, toggle.y);
        context.scaleCTM(scale, scale);
        picture->drawIntoGraphicsContext(context, 0, true);
        context.restoreGState();
    }
    if (marker_.blueDotShown()) {
        context.setFillColor(kRowBlue);
        context.beginPath();
        context.addEllipseInRect(blueDotArea());
        context.fillPath();
    }
    platform::ButtonImages::draw(context, "Gear", gearArea(), false, true);
    // The field covers the name while it is typed.
    const platform::GraphicsFont::Ptr font = rowNameFont();
    if (field_ || !font) return;
    const platform::GraphicsRect box = nameBox();
    const std::string shown = nameShown();
    const platform::GraphicsTextExtent extent = platform::GraphicsContext::measureText(shown, *font);
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    context.setFillColor(marker_.nameEntered().empty() ? kRowUnnamed : kRowName);
    context.showText(shown, *font,
                     {box.x + kRowTextPad, box.y + (box.height - extent.ascent - extent.descent) / 2 + extent.descent});
    context.restoreGState();
}

void KRGraphGroupOpenRow::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    // Open, the margin round the picture counts too; closed, the press
    // outside the count's part takes the row.
    if (insideRowRect(togglePressArea(), at, marker_.isOpen() ? 3 : 0)) {
        marker_.toggleButton(!marker_.isOpen());
        return;
    }
    if (marker_.blueDotShown() && insideRowRect(blueDotArea(), at, 3)) {
        marker_.pressedTheBlueButton();
        return;
    }
    if (insideRowRect(gearArea(), at, 2)) {
        // The group's menu below the gear, as a card's gear gives its own.
        const platform::GraphicsRect gear = gearArea();
        platform::Menu::popUpContextMenu(marker_.gearMenuFor(), this, kRowMenuFontSize,
                                         convertPointToView({gear.x + gear.width / 2, gear.y - 2}, nullptr));
        return;
    }
    if (insideRowRect(nameBox(), at)) {
        startEditingName();
        return;
    }
    followPressForDrag(event);
}

std::shared_ptr<platform::Menu> KRGraphGroupOpenRow::menuForEvent(const platform::Event&) {
    return marker_.gearMenuFor();
}

void KRGraphGroupOpenRow::startEditingName() {
    const AmbrelDocument* document = marker_.document();
    if (field_ || !document || document->isReadOnly()) return;
    field_ = std::make_shared<platform::TextField>();
    field_->setFrame(nameBox());
    field_->setFont(rowNameFont());
    field_->setStringValue(marker_.nameEntered());
    field_->setDelegate(this);
    addSubview(field_);
    field_->beginEditing();
    field_->selectText();
    setNeedsDisplay();
}

void KRGraphGroupOpenRow::controlTextDidEndEditing(platform::TextField& field) {
    if (&field != field_.get()) return;
    retiredField_ = std::move(field_);
    retiredField_->setDelegate(nullptr);
    retiredField_->removeFromSuperview();
    // The same text (Escape puts it back) renames nothing.
    marker_.nameChanged(retiredField_->stringValue());
    setNeedsDisplay();
}

void KRGraphGroupCloseRow::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    drawBracket(context, width(), height(), false);
}
