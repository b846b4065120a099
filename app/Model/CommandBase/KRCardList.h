#pragma once
// The list of cards (KRCardView) a command shows on a whole line of its
// row's settings area, one card an item of its own list (a custom legend's
// entries, a plots command's rows): the view list sized to the settings
// area with room on either side, each card laid out as its item's setting
// lines under its heading, and the list operations every such list answers
// alike: no change in a read-only document, and a move by drag one step of
// the document's undo ("Undo Move Entries").
#include <memory>
#include <string>
#include <vector>

namespace platform {
class BitmapImage;
class UndoManager;
class View;
}  // namespace platform
class DataDrawingCommand;
class VQViewList;
enum class VQListDelegateOperation;

class KRCardList {
public:
    // The list keeps this much room on either side of its cards.
    static constexpr double kSideSpace = 2;
    // The list's width where no command row gives one (a row's width).
    static constexpr double kWidthWithoutRow = 300;

    explicit KRCardList(DataDrawingCommand& command) : command_(command) {}
    // The list as wide as the command's settings area, its sides kept; the
    // list itself, none without one.
    VQViewList* fitted(VQViewList* list) const;
    // A card's width: the list's, less its sides.
    static double cardWidth(const VQViewList* list);
    // The card emptied and sized to the lines of the names at the card's
    // width, with `above` (its heading's room) over them and `below` under
    // them, and the lines laid out again.
    void layOutCard(platform::View& card, const std::vector<std::string>& names, const VQViewList* list, double above,
                    double below) const;

    // The operations the list asks every card list's delegate.
    static bool answersListOperation(VQListDelegateOperation operation);
    // No change of the list in a read-only document.
    bool allowChange() const;
    // The document's: the list names a move by drag in its Edit menu ("Undo Move Entries").
    platform::UndoManager* undoManager() const;
    // The image a card's drag carries: the first of its item's sample images.
    static std::shared_ptr<platform::BitmapImage> dragImage(
        const std::vector<std::shared_ptr<platform::BitmapImage>>& images);

private:
    DataDrawingCommand& command_;
};
