/*
 * Ties a swatch to the colour setting it shows: the setting pushes its icon type and colour in,
 * and clicks and drops go back out to it. The view keeps a plain pointer to the setting, which the
 * colour well shares as its action target, plus its own copy of the shown colour. A click only
 * asks the setting for its menu and works out where to place it. A drop is the one path here that
 * writes to a setting, and it does so between the start and end of an undo stream.
 */
#include "app/Settings/InputControllers/KRColorSelectorView.h"

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "platform/Undo/UndoManager.h"

void KRColorSelectorView::connectToSelector(KRColorSelectorController* selector) {
    colorSelector_ = selector;
    if (colorWell_) colorWell_->setTarget(selector);
    setFrameSize(width(), kHeight);
}

const std::shared_ptr<KRColorWell>& KRColorSelectorView::colorWell() {
    if (!colorWell_) {
        colorWell_ = std::make_shared<KRColorWellInsideMenu>();
        colorWell_->setFrameSize(16, 18);
        // The target may still be null when the well is made before a setting is connected;
        // connectToSelector then hands the setting to the existing well.
        colorWell_->setTarget(colorSelector_);
        colorWell_->setAction("colorChanged:");
    }
    return colorWell_;
}

void KRColorSelectorView::setIconTypeColor(uint64_t iconType, const std::optional<VQColor>& color) {
    if (iconType != iconType_) {
        if (iconType != KRColorSelectorController::kIconWell) {
            // Tests the field instead of calling colorWell(), so leaving the well icon does not
            // create a well just to hide it.
            if (colorWell_) {
                colorWell_->deactivate();
                colorWell_->setHidden(true);
            }
        } else {
            colorWell()->setHidden(false);
        }
        iconType_ = iconType;
    }
    if (color != iconColor_) iconColor_ = color;
    if (iconType_ == KRColorSelectorController::kIconWell && colorWell_ && color && colorWell_->color() != *color)
        colorWell_->setColor(*iconColor_);
    redisplay();
}

void KRColorSelectorView::setColor(const std::optional<VQColor>& color) {
    if (color == iconColor_) return;
    iconColor_ = color;
    // With no colour the well keeps its last one, since it can only hold a real colour; iconColor_
    // alone records the absence.
    if (iconType_ == KRColorSelectorController::kIconWell && color) colorWell()->setColor(*color);
    redisplay();
}

void KRColorSelectorView::deactivateAllColorWells() {
    if (colorWell_ && colorWell_->isActive()) colorWell_->deactivate();
}

double KRColorSelectorView::heightUpTo(const platform::Menu& menu, int index) {
    double height = 0;
    // The item at index is counted too: item, separator, item with index 2 gives 20 + 11 + 20 =
    // 51, and mouseDown then offsets the menu by 52. A negative index gives 0.
    for (int i = 0; i <= index && i < menu.numberOfItems(); ++i) height += menu.itemAtIndex(i)->isSeparator() ? 11 : 20;
    return height;
}

std::optional<KRColorSelectorView::PopUp> KRColorSelectorView::mouseDown(bool commandKey) {
    if (!colorSelector_ || commandKey) return std::nullopt;
    PopUp popUp;
    popUp.menu = colorSelector_->menuForColorViewWhichEntryToSelect(this, popUp.tickedIndex);
    popUp.offsetX = -19;
    popUp.offsetY = 1 + heightUpTo(*popUp.menu, popUp.tickedIndex);
    return popUp;
}

bool KRColorSelectorView::draggingEntered(KRColorSelectorView* source) {
    if (source && colorSelector_) {
        KRColorSelectorController* from = source->colorSelector_;
        if (source == this) return false;
        if (from) {
            if (from->noColorSelected() && !colorSelector_->allowNoColor()) return false;
            if (from->passthroughSelected() && !colorSelector_->allowPassThroughColor()) return false;
            // Only a banColor above 0 bans a type; the source is then refused when its type equals
            // it.
            if (colorSelector_->banColor() > 0 && from->colorType() == colorSelector_->banColor()) return false;
        }
    }
    drawDragBorder_ = true;
    redisplay();
    return true;
}

void KRColorSelectorView::draggingExited() {
    drawDragBorder_ = false;
    redisplay();
}

bool KRColorSelectorView::performDragOperation(KRColorSelectorView* source) {
    drawDragBorder_ = false;
    redisplay();
    if (!source) return true;
    if (source == this || !colorSelector_ || !source->colorSelector_) return false;
    KRColorSelectorController& to = *colorSelector_;
    KRColorSelectorController& from = *source->colorSelector_;
    KRDocumentLink* doc = to.document();
    if (doc && doc->isReadOnly()) return false;
    if (doc) doc->startingAnUndoStream();
    // A source without a colour passes on its type alone, so no colour is written here.
    if (!from.noColorSelected())
        if (std::optional<VQColor> c = from.color()) to.setColorRecordUndo(c, true);
    to.setColorTypeRecordUndo(from.colorType(), true);
    if (platform::UndoManager* u = to.undoManager()) u->setActionName("Change Color");
    if (doc) doc->endingAnUndoStream();
    return true;
}
