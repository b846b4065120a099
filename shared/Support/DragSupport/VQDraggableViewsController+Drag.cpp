// A drag that starts on one of the list's views: the pasteboard types, the
// allowed drop range, the drag image, the end of the drag and a drop on the
// trash.
#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/DragSupport/VQListDragTypes.h"
#include "shared/Support/DragSupport/VQListAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
// A null entry counts as kind 0. In the code below, kind 1 opens a group and kind 2 ends one.
int32_t kindOf(const VQEntryPtr& e) { return e ? e->collapserType() : 0; }

// The system font the name of an entry without a name field is drawn in.
constexpr double kDragNameFontSize = 11;
// A text field without a font of its own shows the system font at this size.
constexpr double kFieldFontSize = 13;
// Lower bound of the row height. Every row of a picture shares one height, the larger of this
// value and the tallest image.
constexpr double kMinimumRowHeight = 20;

// One line of the drag picture. A null font means that no name is measured or drawn, and `own`
// marks the entry the drag started on, whose row sets the hot spot.
struct DragRow {
    std::shared_ptr<platform::BitmapImage> image;
    std::string name;
    platform::GraphicsFont::Ptr font;
    int indent = 0;
    bool own = false;
};

DragRow rowFor(const VQEntryPtr& e, int indent, bool own) {
    DragRow row{e->entryImage(), {}, nullptr, indent, own};
    // The name field wins over the drag name. An entry that offers neither keeps a null font, so
    // its row shows the image alone.
    std::shared_ptr<platform::TextField> field =
        e->answersEntryOperation(VQEntryOperation::NameField) ? e->listNameField() : nullptr;
    if (field) {
        row.name = field->stringValue();
        row.font = field->font() ? field->font() : platform::GraphicsFont::userFont(kFieldFontSize);
    } else if (auto name = e->answersEntryOperation(VQEntryOperation::NameToDrag) ? e->nameToDrag() : std::nullopt) {
        row.name = *name;
        row.font = platform::GraphicsFont::userFont(kDragNameFontSize);
    }
    return row;
}

// The rows of several dragged entries: a group end makes none and lowers the
// indent; the members of a closed group are passed over.
std::vector<DragRow> rowsFor(const std::vector<VQEntryPtr>& entries, const VQEntryPtr& own) {
    // With an open group A, its member x, the end of A and then y, the rows are A at indent 0, x
    // at 1 and y at 0. The end adjusts the indent without adding a row.
    std::vector<DragRow> rows;
    int indent = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const VQEntryPtr& e = entries[i];
        const int32_t kind = kindOf(e);
        if (kind == 2) {
            --indent;
            continue;
        }
        // Answering the operation is enough for a row here. The image itself may still be null and
        // then takes no width or height.
        if (e->answersEntryOperation(VQEntryOperation::Image)) rows.push_back(rowFor(e, indent, e == own));
        if (kind != 1) continue;
        // A group that can't say whether it is open is treated as open, so its members get rows.
        if (!e->answersEntryOperation(VQEntryOperation::CollapserOpen) || e->collapserOpen()) {
            ++indent;
            continue;
        }
        // Walks to the matching end, counting nested groups. For closed A, x, start of B, y, end,
        // end, the depth runs 1, 2, 2, 1, 0. The end of A is consumed here, so the indent, which
        // was not raised for A, is not lowered either.
        for (int depth = 1; depth > 0 && i + 1 < entries.size();) {
            const int32_t k = kindOf(entries[++i]);
            depth += k == 1 ? 1 : (k == 2 ? -1 : 0);
        }
    }
    return rows;
}

double imageWidth(const DragRow& r) { return r.image ? r.image->pointWidth() : 0; }
double imageHeight(const DragRow& r) { return r.image ? r.image->pointHeight() : 0; }
}  // namespace

// ---- pasteboard types ----------------------------------------------------------------------------

std::optional<std::vector<std::string>> VQDraggableViewsController::whatTypesToDragForDragViewError(
    VQDragView& view, std::string& message) {
    VQEntryPtr entry = controllerForView(&view);
    if (!entry) return std::nullopt;
    auto entries = selectedControllersInIncreasingOrderWith(entry);
    if (!entries || entries->empty()) return std::nullopt;
    // Checked for several entries only, so one group start can still be dragged alone. The text
    // goes back through `message`.
    if (entries->size() > 1 && danglingOpenCollapser(*entries)) {
        message = "Need to select a complete group.";
        platform::Application::beep();
        return std::nullopt;
    }
    // The sources of types are tried in a fixed order, and the first one present decides alone.
    // The delegate's answer is passed on as it is, without the trash type being added.
    if (answers(VQListDelegateOperation::DragTypesError))
        return delegate_->dragTypesForControllersError(*this, *entries, message);
    if (answers(VQListDelegateOperation::DragTypes)) return delegate_->dragTypesForControllers(*this, *entries);
    if (const VQListDragTypes::Answer* window = VQListDragTypes::find(*this)) {
        // Unlike the delegate's answers above, an empty list from here is turned into "no drag".
        std::vector<std::string> types = (*window)(*entries);
        if (types.empty()) return std::nullopt;
        return types;
    }
    // This veto is reached only when none of the sources above has taken over the answer.
    if (answers(VQListDelegateOperation::AllowDraggingSelection) &&
        !delegate_->dragControllerAllowDraggingSelection(*this, *entries))
        return std::nullopt;
    // Union of the entries' types in the order they are first seen: {a, b} and {b, c} give a, b,
    // c.
    std::vector<std::string> types;
    for (const auto& e : *entries) {
        if (!e->answersEntryOperation(VQEntryOperation::DraggingTypes)) continue;
        for (const auto& t : e->draggingTypes())
            if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
    }
    // The trash type is present exactly once, so this path never returns an empty list, even when
    // no entry names a type.
    if (std::find(types.begin(), types.end(), kCanTrashType) == types.end()) types.push_back(kCanTrashType);
    return types;
}

// The same decision for callers that want no text. The message is dropped, but a refusal that
// beeps still beeps.
std::optional<std::vector<std::string>> VQDraggableViewsController::whatTypesToDragForDragView(VQDragView& view) {
    std::string ignored;
    return whatTypesToDragForDragViewError(view, ignored);
}

// ---- the drop range --------------------------------------------------------------------------------

void VQDraggableViewsController::startingADragWithDragView(VQDragView* view) {
    // Without a view there is nothing to ask the delegate about, so the range is set to {0, 0}
    // directly.
    if (!view) {
        if (viewList_) viewList_->setAllowableDraggingRange({0, 0});
        return;
    }
    if (!answers(VQListDelegateOperation::RestrictDragRangeControllers)) return;
    // The view may belong to another list. Its entries are looked up in that source list, while
    // the range is asked of this list's delegate and set on this list.
    auto* source = dynamic_cast<VQDraggableViewsController*>(view->delegate());
    if (!source) {
        emptyReport();
        return;
    }
    VQEntryPtr entry = source->controllerForView(view);
    if (!entry) return;
    auto entries = source->entriesThatAreDraggedWith(entry);
    // Whenever fewer than two entries come back, the delegate is asked about just the entry under
    // the drag, so it never receives an empty selection.
    if (!entries || entries->size() < 2) entries = std::vector<VQEntryPtr>(1, entry);
    const VQIndexRange range = delegate_->restrictDragRangeControllers(*this, *entries);
    if (viewList_) viewList_->setAllowableDraggingRange(range);
}

void VQDraggableViewsController::stoppedADragWithDragView(VQDragView& view) {
    // The range is reset before the delegate hears of the end, so a delegate that reacts to the
    // call no longer meets the limits of this drag.
    if (viewList_) viewList_->resetAllowableDraggingRange();
    if (answers(VQListDelegateOperation::StoppedADrag)) delegate_->dragControllerStoppedADragWithDragView(*this, view);
}

// ---- the drag image ----------------------------------------------------------------------------------

std::shared_ptr<platform::BitmapImage> VQDraggableViewsController::getDragImageForDragViewHotSpot(
    VQDragView& view, platform::GraphicsPoint& hotSpot) {
    VQEntryPtr entry = controllerForView(&view);
    if (!entry) return nullptr;
    auto entries = selectedControllersInIncreasingOrderWith(entry);
    if (!entries || entries->empty()) return nullptr;
    std::vector<DragRow> rows;
    if (entries->size() == 1) {
        // A single entry must have an image, otherwise there is no picture. In a drag of several
        // entries, one that doesn't answer the operation is merely left out.
        if (!entry->answersEntryOperation(VQEntryOperation::Image) || !entry->entryImage()) {
            emptyReport();
            return nullptr;
        }
        rows.push_back(rowFor((*entries)[0], 0, true));
    } else {
        rows = rowsFor(*entries, entry);
    }
    // The first pass only measures, because the columns and the row height must be known before
    // the context is made. Images of 16 by 16 and 32 by 32 give a row height and an image column
    // of 32.
    double rowHeight = kMinimumRowHeight, imageColumn = 0, textColumn = 0;
    for (const DragRow& r : rows) {
        rowHeight = std::max(rowHeight, imageHeight(r));
        imageColumn = std::max(imageColumn, imageWidth(r));
        const double text = r.font ? platform::GraphicsContext::measureText(r.name, *r.font).width : 0;
        textColumn = std::max(textColumn, r.indent * indentEachCollapserBy_ + text);
    }
    // The 4 is the gap between image and name, used again where the name is drawn. A text column
    // of 50 and an image column of 32 give a width of 86.
    const double width = textColumn + imageColumn + 4, height = double(rows.size()) * rowHeight;
    // There are no rows when none of the dragged entries answers the image operation.
    if (rows.empty() || width <= 0 || height <= 0) return nullptr;
    auto context = platform::DragSession::pictureContext(view, width, height);
    if (!context) return nullptr;
    // Cleared only once a context exists: the returns above leave the caller's value alone, and a
    // picture without an `own` row keeps the zero point.
    hotSpot = {};
    for (size_t k = 0; k < rows.size(); ++k) {
        const DragRow& r = rows[k];
        // y grows upwards from the bottom edge. With three rows of 20, the first gets y = 40 and
        // the last y = 0.
        const double y = double(rows.size() - 1 - k) * rowHeight;  // the first row at the top
        const double x = r.indent * indentEachCollapserBy_;
        // Images are set flush right in their column so that the names line up at one indent: a 16
        // wide image in a column of 32 starts at x + 16. Vertically they are centred.
        if (r.image)
            context->drawImage(*r.image, {x + imageColumn - imageWidth(r), y + std::round((rowHeight - imageHeight(r)) / 2),
                                          imageWidth(r), imageHeight(r)});
        if (r.font && !r.name.empty()) {
            const platform::GraphicsTextExtent extent = platform::GraphicsContext::measureText(r.name, *r.font);
            // Centres the line box, then adds the descent to reach the baseline. In a row of 20,
            // an ascent of 10 and a descent of 3 give round(3.5) = 4 and a baseline at y + 7.
            const double textY = y + std::round((rowHeight - (extent.ascent + extent.descent)) / 2);
            context->setFillColor({0, 0, 0, 1});  // the control text colour
            context->showText(r.name, *r.font, {x + imageColumn + 4, textY + extent.descent});
        }
        if (r.own) hotSpot = {std::round(imageColumn - width / 2), std::round(y + rowHeight / 2)};
    }
    auto image = context->bitmapImage();
    if (image) image->setSize(width, height);
    return image;
}

// ---- removal by the trash or the delete command ------------------------------------------------------

void VQDraggableViewsController::removeDragView(VQDragView& view) {
    auto entries = selectedControllersInIncreasingOrderWith(controllerForView(&view));
    if (!entries || entries->empty()) return;
    // When the delegate has the variant with a message, the plain one is not asked as well. A
    // refusal always beeps and shows an alert only if there is text.
    if (answers(VQListDelegateOperation::CanRemoveEntriesError)) {
        std::string message;
        if (!delegate_->canRemoveEntriesFromControllerError(*entries, *this, message)) {
            if (!message.empty()) VQListAlert::show(message, &view);
            platform::Application::beep();
            return;
        }
    } else if (answers(VQListDelegateOperation::CanRemoveEntries) &&
               !delegate_->canRemoveEntriesFromController(*entries, *this)) {
        platform::Application::beep();
        return;
    }
    // Consent of the delegate is not enough: a selection with a group start that lacks its end is
    // refused too.
    if (danglingOpenCollapser(*entries)) {
        platform::Application::beep();
        return;
    }
    // The focus is taken away while the entries are still in the list, before the removal.
    removeFocusFromControllers(*entries);
    removeOnUsersBehalf(*entries);
}

// The property list operation is not among these. The drop code recognises a list by its type and
// takes the entries from it directly.
bool VQDraggableViewsController::answersDragViewOperation(VQDragViewDelegateOperation operation) const {
    return operation == VQDragViewDelegateOperation::UserSelected ||
           operation == VQDragViewDelegateOperation::KeyDownInView;
}

// ---- the view list's questions during a drag ------------------------------------------------------------

bool VQDraggableViewsController::viewListAcceptDrag(VQViewList&, platform::DraggingInfo& info) {
    // A delegate that doesn't answer the question means yes. The same holds for copying below.
    return !answers(VQListDelegateOperation::AcceptDrag) || delegate_->acceptDragInsideController(info, *this);
}

bool VQDraggableViewsController::viewListAllowCopy(VQViewList&, platform::DraggingInfo& info) {
    return !answers(VQListDelegateOperation::AcceptCopy) || delegate_->acceptCopyInsideController(info, *this);
}

void VQDraggableViewsController::draggingEnteredViewList(platform::DraggingInfo& info) {
    // A drag view as source gets its range from the entries being dragged. For any other source
    // the delegate is asked with the dragging info, and without an answer the range stays as it
    // was.
    if (auto* row = dynamic_cast<VQDragView*>(info.source)) {
        startingADragWithDragView(row);
        return;
    }
    if (answers(VQListDelegateOperation::RestrictDragRangeDraggingInfo) && viewList_)
        viewList_->setAllowableDraggingRange(delegate_->restrictDragRangeDraggingInfo(*this, info));
}

int64_t VQDraggableViewsController::viewListModifyDrag(VQViewList&, int64_t position) {
    // Without a delegate answer the proposed position passes through unchanged.
    return answers(VQListDelegateOperation::ModifyDrag) ? delegate_->dragControllerModifyDrag(*this, position) : position;
}
