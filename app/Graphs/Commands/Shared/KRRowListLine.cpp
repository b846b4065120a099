/*
 * Fits a command's list of rows to its panel line and works out the width of a row's view. When
 * fitting fails, null is returned before the label or the rows are touched.
 */
#include "app/Graphs/Commands/Shared/KRRowListLine.h"

#include "app/Model/CommandBase/KRCardList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace KRRowListLine {

std::shared_ptr<VQViewList> fitted(DataDrawingCommand& command, const std::shared_ptr<VQViewList>& list,
                                   VQDraggableViewsController& rows, const std::string& name) {
    if (!KRCardList(command).fitted(list.get())) return nullptr;
    list->setAccessibilityLabel(name);
    rows.forceViewReset();
    return list;
}

double rowWidth(const VQViewList* list) {
    const double width = KRCardList::cardWidth(list);
    // A width under half of kWidthWithoutRow is taken as a list not yet fitted.
    return width >= KRCardList::kWidthWithoutRow / 2 ? width : KRCardList::cardWidth(nullptr);
}

}  // namespace KRRowListLine
