// The small view in which the click options are set: a check box for each of
// the four options (write the clicked cell's row label, row number, column
// label or column number) with a pop-up of the variables it may write into.
// The controls carry fixed tags (check boxes 100, 102, 200, 202, each pop-up
// the tag after its check box), so the view's layout can change freely.
#include <algorithm>

#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Shared/KRClickOptionRows.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"

namespace {

constexpr double kOptionRowHeight = 24, kViewWidth = 380, kBoxWidth = 190, kPopUpWidth = 170, kMargin = 10;
// Negative, so it cannot coincide with a variable's tag, which is its position counted from 0.
constexpr int kNothingTag = -1;
constexpr const char* kChooseAction = "clickVariableChosen:";

const char* const kOptionTitles[] = {"Overwrite Row Label", "Overwrite Row Number", "Overwrite Column Label",
                                     "Overwrite Column Number"};

// The variables a chooser may offer, in the order of the definitions list.
std::vector<KRVariableLink*> offeredVariables(KRDocumentLink* doc, const KRVariableSelectorController& chooser) {
    std::vector<KRVariableLink*> out;
    if (!doc) return out;
    const std::set<std::string>& types = chooser.acceptableTypes();
    for (KRVariableLink* v : doc->definedObjects()) {
        // Empty entries, objects with a nonzero collapserType and text blocks are never offered.
        if (!v || v->collapserType() != 0 || v->type() == "Text Block") continue;
        // An empty set of types accepts every remaining variable; otherwise a match on either the
        // return type or the type itself is enough.
        if (types.empty() || types.count(v->returnType()) > 0 || types.count(v->type()) > 0) out.push_back(v);
    }
    return out;
}

}  // namespace

// Options 0 to 3 give 100, 102, 200 and 202. The step of 2 leaves the next number free for the
// pop-up of the same option.
int KRPivotCommand::clickBoxTag(size_t option) { return (option < 2 ? 100 : 200) + 2 * static_cast<int>(option % 2); }

void KRPivotCommand::loadViewForClickOptions() {
    // Loading again first releases the old controls, so they do not keep this command as their
    // target.
    if (clickOptionsView_) disconnectViewForClickOptions();
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(kViewWidth, kOptionRowHeight * 4 + 2 * kMargin);
    for (size_t i = 0; i < clickBoxes_.size(); ++i) {
        // Option 0 gets the largest y, 10 + 24 * 3 = 82, and option 3 gets 10, all within the
        // view's height of 116.
        const double y = kMargin + kOptionRowHeight * static_cast<double>(clickBoxes_.size() - 1 - i);
        view->addSubview(KRClickOptionBox(kOptionTitles[i], clickBoxTag(i), {kMargin, y, kBoxWidth, kOptionRowHeight - 4}));
        auto chooser = std::make_shared<platform::PopUpButton>();
        chooser->setTag(clickBoxTag(i) + 1);
        chooser->setFrame({kMargin + kBoxWidth, y, kPopUpWidth, kOptionRowHeight - 4});
        view->addSubview(chooser);
    }
    clickOptionsView_ = view;
    connectViewForClickOptions();
}

void KRPivotCommand::connectViewForClickOptions() {
    // There is one slot per option, null until its pop-up is found, so positions here match those
    // in clickVariables_.
    clickChoosers_.assign(clickBoxes_.size(), nullptr);
    for (size_t i = 0; i < clickBoxes_.size(); ++i) {
        // A control that is absent or of another class gives null and is skipped, so a view may
        // leave out some of them.
        auto box = std::dynamic_pointer_cast<platform::Button>(clickOptionControl(clickBoxTag(i)));
        auto chooser = std::dynamic_pointer_cast<platform::PopUpButton>(clickOptionControl(clickBoxTag(i) + 1));
        if (box) clickBoxes_[i]->connectButton(box);
        if (!chooser) continue;
        chooser->setTarget(this);
        chooser->setAction(kChooseAction);
        // The slot must be filled before the update, which does nothing for an empty one.
        clickChoosers_[i] = chooser;
        updateClickChooser(i);
    }
}

void KRPivotCommand::disconnectViewForClickOptions() {
    for (const auto& box : clickBoxes_) box->disconnectUI();
    // A pop-up that has since been given another target is left alone.
    for (const auto& chooser : clickChoosers_)
        if (chooser && chooser->target() == this) chooser->setTarget(nullptr);
    clickChoosers_.clear();
    clickOptionsView_.reset();
}


void KRPivotCommand::updateClickChooser(size_t option) {
    // The list of choosers is empty while no view is connected, so an update is then harmless.
    if (option >= clickChoosers_.size() || !clickChoosers_[option]) return;
    platform::PopUpButton& popUp = *clickChoosers_[option];
    const KRVariableSelectorController& chooser = *clickVariables_[option];
    auto menu = std::make_shared<platform::Menu>();
    menu->addItem(platform::MenuItem::create("Nothing", kNothingTag));
    const std::vector<KRVariableLink*> offered = offeredVariables(document(), chooser);
    if (!offered.empty()) menu->addItem(platform::MenuItem::separatorItem());
    // The tag is the position in the offered list, and clickVariableChosen builds that list by the
    // same rules to turn the tag back into a variable.
    for (size_t k = 0; k < offered.size(); ++k)
        menu->addItem(platform::MenuItem::create(offered[k]->name(), static_cast<int>(k)));
    popUp.setMenu(menu);
    const auto chosen = std::find(offered.begin(), offered.end(), chooser.variable());
    // A stored variable that is not among those offered shows as "Nothing"; the stored choice
    // itself is not touched.
    popUp.selectItemWithTag(chosen == offered.end() ? kNothingTag : static_cast<int>(chosen - offered.begin()));
}

void KRPivotCommand::clickVariableChosen(platform::ActionSender& sender) {
    const auto at = std::find_if(clickChoosers_.begin(), clickChoosers_.end(),
                                 [&](const auto& c) { return c.get() == &sender; });
    if (at == clickChoosers_.end()) return;
    const size_t option = static_cast<size_t>(at - clickChoosers_.begin());
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) {
        // The pop-up already displays the new choice, so it is set back to the stored variable.
        updateClickChooser(option);
        return;
    }
    const int tag = (*at)->selectedTag();
    const std::vector<KRVariableLink*> offered = offeredVariables(doc, *clickVariables_[option]);
    // "Nothing" has tag -1 and, like any position outside the list, becomes a null variable.
    KRVariableLink* variable = tag >= 0 && tag < static_cast<int>(offered.size()) ? offered[size_t(tag)] : nullptr;
    // The change is enclosed in one undo stream, so the start and the end must stay paired.
    if (doc) doc->startingAnUndoStream();
    clickVariables_[option]->setVariableRecordUndo(variable, true);
    if (doc) doc->endingAnUndoStream();
    // Rebuilding the menu from the stored variable shows what was really set.
    updateClickChooser(option);
}
