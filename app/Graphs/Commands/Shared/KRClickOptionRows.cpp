/*
 * Builds the view row by row: a check box from the shared box helper, then a variable menu to its
 * right, both added to the view before they are connected to the row's input controllers. The
 * controllers are borrowed through the row's pointers and used without a null test, so every row
 * must supply both.
 */
#include "app/Graphs/Commands/Shared/KRClickOptionRows.h"

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"

namespace {
constexpr double kOptionRowHeight = 24, kBoxWidth = 190, kPopUpWidth = 170, kMargin = 10;
}  // namespace

std::shared_ptr<platform::Button> KRClickOptionBox(const std::string& title, int tag,
                                                   const platform::GraphicsRect& frame) {
    auto box = std::make_shared<platform::Button>();
    box->setImageName("Check Box");
    box->setTitle(title);
    box->setTag(tag);
    box->setFrame(frame);
    return box;
}

std::shared_ptr<platform::View> KRClickOptionRowsView(const std::vector<KRClickOptionRow>& rows) {
    auto view = std::make_shared<platform::View>();
    const auto count = static_cast<double>(rows.size());
    view->setFrameSize(2 * kMargin + kBoxWidth + kPopUpWidth, count * kOptionRowHeight + 2 * kMargin);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Offsets count up from the bottom edge, so the row index is reversed to put the first row
        // on top: three rows get y = 58, 34 and 10 in a view 92 high.
        const double y = kMargin + kOptionRowHeight * (count - 1 - static_cast<double>(i));
        const int tag = 100 * static_cast<int>(i + 1);
        auto box = KRClickOptionBox(rows[i].title, tag, {kMargin, y, kBoxWidth, kOptionRowHeight - 4});
        view->addSubview(box);
        auto chooser = std::make_shared<KRVariableSelectorMenu>();
        chooser->setTag(tag + 1);
        chooser->setFrame({kMargin + kBoxWidth, y, kPopUpWidth, kOptionRowHeight - 4});
        view->addSubview(chooser);
        rows[i].box->connectButton(box);
        rows[i].variable->connectSelectionMenu(chooser);
    }
    return view;
}
