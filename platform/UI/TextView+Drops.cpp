// A text view as a drop target: the caret follows the drag, the drop goes
// in at the caret as a paste does.
#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/TextView.h"

namespace platform {

namespace {
// Where the view's own layout begins its lines: its margins inside its bounds.
constexpr double kLeftMargin = 4, kTopMargin = 3;
constexpr double kSystemFontSize = 13;
}  // namespace

// Both drag callbacks end here. A refused drag changes nothing; an accepted one takes the focus
// and collapses the selection to a caret under the pointer, so text selected before the drag is
// not replaced by the drop.
unsigned TextView::dragOver(DraggingInfo& info) {
    if (!editable_ || isHiddenOrHasHiddenAncestor()) return DragOperation::kNone;
    const size_t at = characterIndexForPoint(convertPointFromView(info.locationInWindow, nullptr));
    beginEditing();
    setSelectedRange({at, 0});
    return DragOperation::kCopy;
}

unsigned TextView::draggingEntered(DraggingInfo& info) { return dragOver(info); }

unsigned TextView::draggingUpdated(DraggingInfo& info) { return dragOver(info); }

bool TextView::performDragOperation(DraggingInfo& info) {
    if (!info.pasteboard) return false;
    const size_t at = characterIndexForPoint(convertPointFromView(info.locationInWindow, nullptr));
    return dropAt(at, *info.pasteboard);
}

bool TextView::dropAt(size_t position, const Pasteboard& pasteboard) {
    // Emptied first, so that a reason found after the delegate has read the drop belongs to this
    // drop.
    pasteRefusal_.clear();
    if (!editable_) return false;
    beginEditing();
    setSelectedRange({position, 0});
    if (richText_ && delegate_) {
        if (std::optional<StyledString> styled = delegate_->readDroppedText(*this, pasteboard)) {
            // An empty text still counts as the delegate's answer: nothing is inserted and paste()
            // is not tried.
            if (styled->text.empty()) return false;
            insertStyledText(std::move(*styled));
            return true;
        }
        // What the delegate refused is not read again as a paste.
        if (!pasteRefusal_.empty()) return false;
    }
    return paste(pasteboard);
}

size_t TextView::characterIndexForPoint(GraphicsPoint inView) const {
    // The locator's answer is held to the text's length; when it has none, the view's own layout
    // decides.
    if (locator_)
        if (std::optional<size_t> found = locator_(inView)) return std::min(*found, length());
    return laidOutIndexForPoint(inView);
}

size_t TextView::laidOutIndexForPoint(GraphicsPoint inView) const {
    const GraphicsFont::Ptr font = font_ ? font_ : Appearance::interfaceFont(kSystemFontSize);
    if (!font) return length();
    // The descender is taken as negative, so subtracting it adds: 12, -3 and 1 give 16.
    const double lineHeight = font->ascender() - font->descender() + font->leading();
    // The y axis points up, so lines are laid from the top edge downwards.
    double top = bounds().y + bounds().height - kTopMargin;
    size_t at = 0;  // the line's first character
    const std::vector<std::string> all = lines();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        const size_t count = lengthOf(line);
        // A picture stands on the baseline and raises its line: 40 high, with an ascender of 12
        // and a line height of 16, it needs 44.
        double height = lineHeight;
        for (size_t k = 0; k < count; ++k)
            if (const TextPicture::Ptr& picture = StyledText::styleAt(runs_, at + k).picture)
                height = std::max(height, picture->height + lineHeight - font->ascender());
        // A point above the text falls into the first line, and one below it into the last.
        if (inView.y >= top - height || i + 1 == all.size()) {
            // The boundary nearest the point along the line.
            double x = bounds().x + kLeftMargin;
            for (size_t k = 0; k < count; ++k) {
                const TextPicture::Ptr& picture = StyledText::styleAt(runs_, at + k).picture;
                const double advance =
                    picture ? picture->width : GraphicsContext::plainTextAdvance(substring(line, k, 1), *font).value_or(0);
                // The middle of a character divides its two boundaries: for an advance of 8
                // starting at x 4, 7.9 gives the one before it and 8 the one after.
                if (inView.x < x + advance / 2) return at + k;
                x += advance;
            }
            return at + count;
        }
        top -= height;
        // The extra one is the line feed, which lines() leaves out: in "ab\ncd" the second line
        // starts at 3.
        at += count + 1;
    }
    return length();
}

}  // namespace platform
