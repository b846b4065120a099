#pragma once
// A thread-safe counter that hands out unique numbers, starting at 1. Each
// kind of object that needs identities keeps a counter of its own; one
// process-wide counter serves callers without one.
#include <cstdint>
#include <memory>
#include <mutex>

class VQSerialNumber {
public:
    VQSerialNumber() = default;

    // The next number; no number is handed out twice.
    std::int64_t uniqueNumber();
    std::int64_t uniqueInteger() { return uniqueNumber(); }

    // A new shared counter, starting again at 1.
    static void configure();
    // The next number of the shared counter (made on first use).
    static std::int64_t createNew();

private:
    std::mutex counterLock_;
    std::int64_t nextNumber_ = 1;
};
