#include "core/Support/QXThread.h"

#include <atomic>
#include <system_error>

#include "core/Support/QXError.h"

namespace {
std::atomic<bool> creationFails{false};
}  // namespace

void QXThreadCreationFailsForTesting(bool fails) {
    creationFails = fails;
}

void QXThreadComm(QXThreadStorageBase* record) {
    record->RunDerived(record->argument_);
}

QXThreadStorageBase::~QXThreadStorageBase() {
    // A derived record waits in its own destructor; this catches any other.
    Wait();
}

void QXThreadStorageBase::Run(int32_t argument) {
    if (running_) {
        QXErrorMessage("QXThread::Run(int)", "Already running");
        return;
    }
    argument_ = argument;
    running_ = true;
    try {
        if (creationFails) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        thread_ = std::thread(QXThreadComm, this);
    } catch (const std::system_error& e) {
        // The record stays marked as running, so it is never started twice;
        // Wait finds no thread to join.
        QXErrorMessage("QXThread::Run(int)", std::string("Could not create a thread: ") + e.what());
    }
}

void QXThreadStorageBase::Wait() {
    if (running_ && !joined_ && thread_.joinable()) {
        thread_.join();
        joined_ = true;
    }
}
