/*
 * Keeps undo and redo as two stacks of groups, the newest at the back. Registered steps gather in
 * open_ until the outermost grouping ends, which pushes them as one group. run takes the newest
 * group off one stack and calls its steps; what they register meanwhile becomes a group on the
 * other stack, so an undo can be redone.
 */
#include "platform/Undo/UndoManager.h"

#include <utility>

namespace platform {

void UndoManager::beginUndoGrouping() {
    // Only the outermost begin starts a fresh group; nested ones add their steps to it.
    if (openLevels_ == 0) open_ = Group{};
    ++openLevels_;
}

bool UndoManager::endUndoGrouping() {
    if (openLevels_ == 0) return false;
    if (--openLevels_ == 0) closeOpenGroup();
    return true;
}

void UndoManager::closeOpenGroup() {
    // The target named for the group's steps was theirs only.
    untargeted_ = nullptr;
    Group group = std::move(open_);
    open_ = Group{};
    if (group.actions.empty()) return;
    auto& stack = targetStack();
    // A step registered by hand clears what redo could run.
    if (!undoing_ && !redoing_) redoStack_.clear();
    stack.push_back(std::move(group));
    trim(stack);
}

void UndoManager::registerUndo(Action action) { registerUndoWithTarget(untargeted_, std::move(action)); }

void UndoManager::registerUndoWithTarget(const void* target, Action action) {
    if (!action) return;
    if (openLevels_ > 0) {
        open_.actions.push_back(Step{std::move(action), target});
        return;
    }
    // Outside any grouping the step gets a group of its own, so it is undone alone.
    beginUndoGrouping();
    open_.actions.push_back(Step{std::move(action), target});
    endUndoGrouping();
}

void UndoManager::removeAllActionsWithTarget(const void* target) {
    // Null marks steps without a target, so stripping by it would remove them all.
    if (!target) return;
    auto strip = [target](Group& g) {
        std::erase_if(g.actions, [target](const Step& s) { return s.target == target; });
    };
    strip(open_);
    for (auto* stack : {&undoStack_, &redoStack_}) {
        for (auto& g : *stack) strip(g);
        std::erase_if(*stack, [](const Group& g) { return g.actions.empty(); });
    }
}

void UndoManager::setActionName(std::string name) {
    if (openLevels_ > 0) {
        open_.name = std::move(name);
        return;
    }
    auto& stack = targetStack();
    if (!stack.empty()) stack.back().name = std::move(name);
}

void UndoManager::trim(std::vector<Group>& stack) {
    // Zero sets no limit; otherwise the oldest groups go: with 5 groups and levels_ at 3, the
    // first 2 are erased.
    if (levels_ == 0 || stack.size() <= levels_) return;
    stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - levels_));
}

void UndoManager::setLevelsOfUndo(size_t levels) {
    levels_ = levels;
    trim(undoStack_);
    trim(redoStack_);
}

void UndoManager::run(std::vector<Group>& from, bool asUndo) {
    while (openLevels_ > 0) endUndoGrouping();
    if (from.empty() || undoing_ || redoing_) return;
    // Taken off the stack before its steps run, since they may change the stacks.
    Group group = std::move(from.back());
    from.pop_back();
    (asUndo ? undoing_ : redoing_) = true;
    // The steps the calls register form the opposite group, under the same name.
    beginUndoGrouping();
    open_.name = group.name;
    // Newest step first: registered as A, B, C, they run C, B, A.
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it) it->action();
    if (openLevels_ > 0) {
        // Levels the steps left open are dropped, and an empty group is not pushed.
        openLevels_ = 1;
        Group reverse = std::move(open_);
        open_ = Group{};
        openLevels_ = 0;
        if (!reverse.actions.empty()) {
            auto& stack = asUndo ? redoStack_ : undoStack_;
            stack.push_back(std::move(reverse));
            trim(stack);
        }
    }
    (asUndo ? undoing_ : redoing_) = false;
    untargeted_ = nullptr;
}

void UndoManager::undo() { run(undoStack_, true); }
void UndoManager::redo() { run(redoStack_, false); }

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    open_ = Group{};
    openLevels_ = 0;
}

}  // namespace platform
