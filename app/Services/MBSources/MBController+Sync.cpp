// Committing recorded calls and replaying them on the main thread.

#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"

bool MBController::runningInMainThread() { return platform::Thread::isMainThread(); }

// A commit runs in stages. Here syncOnThread() is called on the wrappers and lists by the
// committing thread, under the lock; syncControllerOnMainThread() later takes them over and
// applies them.
void MBController::sync() {
    std::lock_guard<std::mutex> guard(accessLock_);
    for (auto& [key, column] : columnsThatHaveBeenCreated_) column->syncOnThread();
    for (auto& [key, variable] : variablesThatHaveBeenCreated_) variable->syncOnThread();
    for (auto& [key, command] : commandsThatHaveBeenCreated_) command->syncOnThread();
    for (auto& axis : mainAxisWrappers()) axis->syncOnThread();
    for (auto& [key, graph] : graphsThatHaveBeenCreated_) graph->syncOnThread();
    lists_.syncOnThread();
    if (isWaitingForSync_) return;  // one replay is already scheduled: it takes this commit too
    // Raised under the same lock as the commit. If two commits come before the main loop turns,
    // the second finds the flag set and the one scheduled replay serves both.
    isWaitingForSync_ = true;
    // The queued task must not keep the controller alive; if it is gone by then, the replay is
    // dropped.
    std::weak_ptr<MBController> weak = weak_from_this();
    platform::RunLoop::main().perform([weak] {
        if (auto self = weak.lock()) self->syncControllerOnMainThread();
    });
}

void MBController::syncControllerOnMainThread() {
    // These copies share ownership, so a wrapper stays alive through its replay even if a replayed
    // call takes it out of the cache.
    std::vector<std::shared_ptr<MBDataColumn>> columns;
    std::vector<std::shared_ptr<MBVariable>> variables;
    std::vector<std::shared_ptr<MBCommand>> commands;
    std::vector<std::shared_ptr<MBGraph>> graphs;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        if (!isWaitingForSync_) return;
        // Lowered before the wrappers are taken over and within the same locked section, so a
        // commit that comes afterwards schedules a replay of its own and is not lost.
        isWaitingForSync_ = false;
        columns.reserve(columnsThatHaveBeenCreated_.size());
        for (auto& [key, column] : columnsThatHaveBeenCreated_) {
            column->syncOnMainThread();
            columns.push_back(column);
        }
        variables.reserve(variablesThatHaveBeenCreated_.size());
        for (auto& [key, variable] : variablesThatHaveBeenCreated_) {
            variable->syncOnMainThread();
            variables.push_back(variable);
        }
        commands.reserve(commandsThatHaveBeenCreated_.size());
        for (auto& [key, command] : commandsThatHaveBeenCreated_) {
            command->syncOnMainThread();
            commands.push_back(command);
        }
        for (auto& axis : mainAxisWrappers()) {
            axis->syncOnMainThread();
            // The axes join the commands' list, behind the cached ones, and are applied in the
            // same loop.
            commands.push_back(axis);
        }
        for (auto& [key, graph] : graphsThatHaveBeenCreated_) {
            graph->syncOnMainThread();
            graphs.push_back(graph);
        }
        lists_.syncOnMainThread();
    }
    // Outside the lock: a replayed call may use the caches.
    for (auto& column : columns) column->applyOnMainThread();
    // Variables follow the columns and come before commands and graphs, the order in which they
    // were committed.
    for (auto& variable : variables) variable->applyOnMainThread();
    for (auto& command : commands) command->applyOnMainThread();
    for (auto& graph : graphs) graph->applyOnMainThread();
    lists_.applyOnMainThread();
}

void MBController::runOnMainAndWait(const std::function<void()>& task) {
    // On the main thread the task runs directly, without going through the run loop.
    if (runningInMainThread()) {
        task();
        return;
    }
    platform::RunLoop::main().performAndWait(task);
}

// Takes no lock itself: sync() calls it with accessLock_ held, and a std::mutex cannot be locked
// twice by one thread.
std::vector<std::shared_ptr<MBCommand>> MBController::mainAxisWrappers() const {
    std::vector<std::shared_ptr<MBCommand>> axes;
    if (mainXAxis_) axes.push_back(mainXAxis_);
    if (mainYAxis_) axes.push_back(mainYAxis_);
    return axes;
}
