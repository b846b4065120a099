// Committing recorded calls and replaying them on the main thread.

#include "app/MBSources/Columns/MBDataColumn.h"
#include "app/MBSources/Commands/MBCommand.h"
#include "app/MBSources/Variables/MBVariable.h"
#include "app/MBSources/MBController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"

bool MBController::runningInMainThread() { return platform::Thread::isMainThread(); }

void MBController::sync() {
    // Held over all the commits, so that no wrapper enters or leaves the caches midway and the
    // waiting flag is tested and set as one step.
    std::lock_guard<std::mutex> guard(accessLock_);
    for (auto& [key, column] : columnsThatHaveBeenCreated_) column->syncOnThread();
    for (auto& [key, variable] : variablesThatHaveBeenCreated_) variable->syncOnThread();
    for (auto& [key, command] : commandsThatHaveBeenCreated_) command->syncOnThread();
    lists_.syncOnThread();
    if (isWaitingForSync_) return;  // one replay is already scheduled: it takes this commit too
    isWaitingForSync_ = true;
    // Weak, so that a scheduled replay does not keep the controller alive; if it is gone by then,
    // nothing runs.
    std::weak_ptr<MBController> weak = weak_from_this();
    platform::RunLoop::main().perform([weak] {
        if (auto self = weak.lock()) self->syncControllerOnMainThread();
    });
}

void MBController::syncControllerOnMainThread() {
    std::vector<std::shared_ptr<MBDataColumn>> columns;
    std::vector<std::shared_ptr<MBVariable>> variables;
    std::vector<std::shared_ptr<MBCommand>> commands;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        // fullySyncAndCall also runs this step directly. Whichever run comes first clears the
        // flag, and a later one with nothing newly committed by sync returns here.
        if (!isWaitingForSync_) return;
        isWaitingForSync_ = false;
        columns.reserve(columnsThatHaveBeenCreated_.size());
        for (auto& [key, column] : columnsThatHaveBeenCreated_) {
            column->syncOnMainThread();
            // The copied pointer keeps the wrapper alive for its replay below, even if a replayed
            // call takes it out of the cache.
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
        lists_.syncOnMainThread();
    }
    // Outside the lock: a replayed call may use the caches.
    for (auto& column : columns) column->applyOnMainThread();
    for (auto& variable : variables) variable->applyOnMainThread();
    for (auto& command : commands) command->applyOnMainThread();
    // Comes last, so that a recorded removeDataColumn runs after the changes recorded in that
    // column's wrapper.
    lists_.applyOnMainThread();
}

void MBController::runOnMainAndWait(const std::function<void()>& task) {
    if (runningInMainThread()) {
        task();
        return;
    }
    // The wait matters: fullySyncAndCall hands in tasks that refer to its local variables, which
    // have to outlive the run.
    platform::RunLoop::main().performAndWait(task);
}
