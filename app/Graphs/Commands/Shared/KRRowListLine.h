#pragma once
// A kind's list of its rows' views shown across a whole line of its panel
// (DataDrawingCommand::wholeLineHeight): the text's rows, the region's mask
// rows. The list is as wide as the row's settings area, its sides kept, as
// a card list is (KRCardList::fitted); each row's view is as wide as the
// list less its sides, and answers by its place among the rows.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class DataDrawingCommand;
class VQDraggableViewsController;
class VQViewList;

namespace KRRowListLine {

// The list fitted to the command's settings area, labelled by the line's
// name, its views brought up to date; none without a list.
std::shared_ptr<VQViewList> fitted(DataDrawingCommand& command, const std::shared_ptr<VQViewList>& list,
                                   VQDraggableViewsController& rows, const std::string& name);
// The same, each row then told its place (from 1) by `setPlace`.
template <class Row>
std::shared_ptr<VQViewList> fitted(DataDrawingCommand& command, const std::shared_ptr<VQViewList>& list,
                                   VQDraggableViewsController& controller, const std::string& name,
                                   const std::vector<std::shared_ptr<Row>>& rows) {
    std::shared_ptr<VQViewList> shown = fitted(command, list, controller, name);
    if (shown)
        for (size_t i = 0; i < rows.size(); ++i) rows[i]->setPlace(i + 1);
    return shown;
}
// How wide a row's view is in the list; a row's width where the list is
// not fitted yet (a row's view made before its list is shown).
double rowWidth(const VQViewList* list);

}  // namespace KRRowListLine
