/*
 * Sizes a command's card list to its settings area and rebuilds cards to match. The width flows
 * one way: fitted() gives the list the row's width, cardWidth() reads it back less the sides, and
 * layOutCard() lays the setting lines out to that, so the list should be fitted before its cards
 * are laid out.
 */
#include "app/Model/CommandBase/KRCardList.h"

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"
#include "shared/Support/ViewList/VQViewList.h"

VQViewList* KRCardList::fitted(VQViewList* list) const {
    if (!list) return nullptr;
    // The cards are as wide as the settings area, less the list's sides.
    const KRCommandView* row = command_.rowView();
    const double width = row ? row->width() : kWidthWithoutRow;
    if (list->width() != width) list->setFrameSize(width, list->height());
    list->setSpaceToTheLeft(kSideSpace);
    list->setSpaceToTheRight(kSideSpace);
    return list;
}

double KRCardList::cardWidth(const VQViewList* list) {
    return (list ? list->width() : kWidthWithoutRow) - 2 * kSideSpace;
}

void KRCardList::layOutCard(platform::View& card, const std::vector<std::string>& names, const VQViewList* list,
                            double above, double below) const {
    const double width = cardWidth(list);
    // The loop runs over its own copy, since removing a subview changes the card's list.
    const std::vector<std::shared_ptr<platform::View>> laidOut = card.subviews();
    for (const auto& sub : laidOut) sub->removeFromSuperview();
    card.setFrameSize(width, above + command_.settingLinesHeight(names, width) + below);
    // With y up, the lines start below the heading's room: 20 above, 60 of lines and 4 below give
    // a height of 84 and a top line at 64, which leaves 4 free underneath.
    command_.addSettingLines(card, names, card.height() - above);
}

bool KRCardList::answersListOperation(VQListDelegateOperation operation) {
    return operation == VQListDelegateOperation::AllowChange ||
           operation == VQListDelegateOperation::DocumentUndoManager;
}

bool KRCardList::allowChange() const {
    KRDocumentLink* doc = command_.document();
    return !doc || !doc->isReadOnly();
}

platform::UndoManager* KRCardList::undoManager() const { return command_.undoManager(); }

std::shared_ptr<platform::BitmapImage> KRCardList::dragImage(
    const std::vector<std::shared_ptr<platform::BitmapImage>>& images) {
    return images.empty() ? nullptr : images.front();
}
