#pragma once
// An undo manager: each document keeps one. Steps are registered as calls
// and collected into groups; undo runs the newest group's calls in reverse
// order, and the steps those calls register while undoing form the group
// that redo runs. A group carries the action name shown in the Edit menu.
//
// Registering outside an open group makes a group of its own for that step.
// Nested groups fold into the outermost one. A group closed without steps is
// dropped. A new step registered outside undo and redo clears the redo stack.
// Main thread only: no call locks anything.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class UndoManager {
public:
    using Action = std::function<void()>;

    UndoManager() = default;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    void beginUndoGrouping();
    // Answers false (and changes nothing) when no group is open.
    bool endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(openLevels_); }

    // A step of the target given to setTargetOfUntargetedSteps (none at first).
    void registerUndo(Action action);
    // A step that belongs to a target, so that the target can take back all
    // of its steps when it goes (removeAllActionsWithTarget).
    void registerUndoWithTarget(const void* target, Action action);
    // The steps registered without a target until the outermost group closes
    // (or the next step's own group, with none open) belong to this one, so
    // that a document whose steps go to a manager it shares with its host can
    // take them all back as it goes; the host's later steps are not its.
    void setTargetOfUntargetedSteps(const void* target) { untargeted_ = target; }
    // Drops every step of the target from the open group and both stacks;
    // groups left without steps go too.
    void removeAllActionsWithTarget(const void* target);
    // Names the open group, or, with none open, the newest group of the
    // stack that undo would run.
    void setActionName(std::string name);

    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Closes any open group first. Without a group to run, nothing happens.
    void undo();
    void redo();
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    std::string undoActionName() const { return undoStack_.empty() ? std::string() : undoStack_.back().name; }
    std::string redoActionName() const { return redoStack_.empty() ? std::string() : redoStack_.back().name; }
    size_t undoCount() const { return undoStack_.size(); }
    size_t redoCount() const { return redoStack_.size(); }
    // Steps in the newest undo group (0 without one).
    size_t stepsInNewestGroup() const { return undoStack_.empty() ? 0 : undoStack_.back().actions.size(); }

    // At most this many groups are kept (0: no limit); the oldest go first.
    void setLevelsOfUndo(size_t levels);
    size_t levelsOfUndo() const { return levels_; }

    void removeAllActions();

private:
    struct Step {
        Action action;
        const void* target = nullptr;
    };
    struct Group {
        std::vector<Step> actions;
        std::string name;
    };
    std::vector<Group>& targetStack() { return undoing_ ? redoStack_ : undoStack_; }
    void closeOpenGroup();
    void trim(std::vector<Group>& stack);
    void run(std::vector<Group>& from, bool asUndo);

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    Group open_;
    size_t openLevels_ = 0;
    size_t levels_ = 0;
    const void* untargeted_ = nullptr;
    bool undoing_ = false;
    bool redoing_ = false;
};

}  // namespace platform
