#include "platform/Threads/ThreadStartWaiting.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/Threads/Thread.h"

namespace platform {
namespace {

std::atomic<long long> waitMilliseconds{0};
std::atomic<void (*)()> giveUpWith{nullptr};

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

CreateThread systemCreate() {
    static const CreateThread create = reinterpret_cast<CreateThread>(::dlsym(RTLD_NEXT, "pthread_create"));
    return create;
}

// Starts the thread, trying again while the system has no room for it and
// the wait lasts.
int createWaiting(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    const CreateThread create = systemCreate();
    if (!create) return EAGAIN;
    int result = create(thread, attr, start, arg);
    const long long wait = waitMilliseconds.load();
    if (result != EAGAIN || wait <= 0 || Thread::startFailureAnswered()) return result;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    auto pause = std::chrono::milliseconds(5);
    while (result == EAGAIN && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100 + ::getpid() % 50));
        result = create(thread, attr, start, arg);
    }
    if (result == EAGAIN)
        if (void (*giveUp)() = giveUpWith.load()) giveUp();
    return result;
}

}  // namespace

void ThreadStartWaiting::turnOn(std::chrono::milliseconds wait, void (*giveUp)()) {
    systemCreate();  // looked up before any thread needs it
    giveUpWith = giveUp;
    waitMilliseconds = wait.count();
}

std::chrono::milliseconds ThreadStartWaiting::wait() { return std::chrono::milliseconds(waitMilliseconds.load()); }

}  // namespace platform

// Every thread start of the process, the libraries' included, comes here
// first (a definition in the program is found before the system library's);
// left out where a sanitizer's runtime defines its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AMBREL_SANITIZED_THREADS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define AMBREL_SANITIZED_THREADS 1
#endif
#endif
#ifndef AMBREL_SANITIZED_THREADS
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept {
    return platform::createWaiting(thread, attr, start, arg);
}
#endif
