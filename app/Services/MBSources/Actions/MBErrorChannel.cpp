/*
 * Sends each report to the host's callback if one is set and takes reports, else to the system
 * log. One mutex guards both the pointer and the call made through it.
 */
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

#include <mutex>

#include "platform/SystemLog/SystemLog.h"

namespace {

std::mutex& callbackLock() {
    static std::mutex lock;
    return lock;
}

MBErrorCallback*& callback() {
    static MBErrorCallback* current = nullptr;
    return current;
}

}  // namespace

void MBErrorChannel::errorMessage(const std::string& text) {
    // Held during the callback, which therefore must not report or change the delegate itself: the
    // mutex is not recursive.
    std::lock_guard<std::mutex> guard(callbackLock());
    if (MBErrorCallback* host = callback(); host && host->answersErrorCallback()) {
        host->MBerrorCallback(text);
        return;
    }
    platform::SystemLog::write(text);
}

void MBErrorChannel::setErrorCallbackDelegate(MBErrorCallback* host) {
    std::lock_guard<std::mutex> guard(callbackLock());
    callback() = host;
}

void MBErrorChannel::notThreadSafe(const std::string& operation) {
    errorMessage(operation + " Not thread safe, please call this in the main thread.");
}
