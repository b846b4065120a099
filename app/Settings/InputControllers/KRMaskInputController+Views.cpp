// The mask's part of the settings panel as models: the first line's view
// in the inline view, a 24-point row per further line below it, and the
// panel growing and shrinking with the lines.
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRMaskInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRMaskInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Moving from itself would empty popUpMenu_, insert the extra rows a second time and grow the
    // panel again.
    if (from == this) return;
    inlineView_ = std::move(from->inlineView_);
    viewToResize_ = std::move(from->viewToResize_);
    viewForDetail_ = std::move(from->viewForDetail_);
    // The pop-up is handed on to the first line and is not kept in this mask's popUpMenu_.
    std::shared_ptr<platform::PopUpButton> popUp = std::move(from->popUpMenu_);
    if (listOfLines_.empty()) return;
    Line& first = *listOfLines_.front();
    first.setPopUpMenuInlinedView(popUp, inlineView_);
    first.setAsTopEntry();
    if (const std::shared_ptr<platform::PopUpButton>& andOr = first.andOrPopUpMenu()) {
        // The button takes this mask's operator before it is attached to the selector, so that the
        // panel shows this mask's tag and not the one of the mask it came from.
        andOr->selectItemWithTag(andOrSelector_->whichTagSelected());
        andOrSelector_->setPopUpMenu(andOr);
    }
    updateAndOrStrings();
    if (listOfLines_.size() > 1) insertLinesIntoView({listOfLines_.begin() + 1, listOfLines_.end()}, 1);
}

void KRMaskInputController::disconnectUI() {
    inlineView_.reset();
    viewToResize_.reset();
    viewForDetail_.reset();
    popUpMenu_.reset();
    for (const LinePtr& line : listOfLines_) line->disconnectUI();
}

void KRMaskInputController::insertLinesIntoView(const std::vector<LinePtr>& lines, int64_t position) {
    if (!inlineView_ || lines.empty()) return;
    const platform::GraphicsRect inline_ = inlineView_->frame();
    const double growth = kLineHeight * double(lines.size());
    // Room is made first, and the frame is read again afterwards because the inline view may
    // itself have moved. With y 100 and one line at position 2, the dividing line is 100 - 2 - 24
    // = 74; if the inline view moves up to 124, the row lands at 124 - 48 = 76.
    changeSuperViewBy(growth, inline_.y - 2 - kLineHeight * double(position - 1));
    const platform::GraphicsRect moved = inlineView_->frame();
    platform::View* holder = inlineView_->superview();
    for (size_t k = 0; k < lines.size(); ++k) {
        std::shared_ptr<platform::View> row = lines[k]->containingView();
        row->setFrameOrigin({moved.x - 210, moved.y - kLineHeight * double(position) - kLineHeight * double(k)});
        if (holder) holder->addSubview(row);
    }
}

void KRMaskInputController::takeOutRowView(Line& line) {
    const std::shared_ptr<platform::View>& row = line.hasConnectedUI() ? line.containingView() : nullptr;
    if (!row || !inlineView_) return;
    // The bottom edge is read before the row is taken out, and the row goes before the shift, so
    // that the shift does not move it.
    const double bottom = row->frame().y;
    row->removeFromSuperview();
    changeSuperViewBy(-kLineHeight, bottom + 2);
}

void KRMaskInputController::changeSuperViewBy(double change, double dividingLine) {
    if (!inlineView_) return;
    // The owner's settings section grows with the lines, as it does for a
    // table of lines, when the owner answers.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ChangeViewForMappingTable))
        o->changeViewForMappingTableBy(*this, change);
    platform::View* holder = inlineView_->superview();
    // The holder itself is resized only when no view to resize was set and the holder has no
    // superview.
    if (viewToResize_) {
        const platform::GraphicsRect f = viewToResize_->frame();
        viewToResize_->setFrameSize(f.width, f.height + change);
    } else if (holder && !holder->superview()) {
        const platform::GraphicsRect f = holder->frame();
        holder->setFrameSize(f.width, f.height + change);
    }
    if (!holder) return;
    using Mask = platform::AutoresizingMask;
    for (const std::shared_ptr<platform::View>& view : holder->subviews()) {
        const unsigned mask = view->autoresizingMask();
        const bool bothMargins = (mask & Mask::kMinYMargin) && (mask & Mask::kMaxYMargin);
        if ((mask & Mask::kHeightSizable) || bothMargins) continue;
        platform::GraphicsPoint origin = view->frameOrigin();
        if (mask & Mask::kMinYMargin) {
            if (origin.y - change < dividingLine) origin.y -= change;
        } else if (origin.y > dividingLine) {
            origin.y += change;
        }
        view->setFrameOrigin(origin);
    }
}
