#pragma once
// The lock a command takes while it computes data it offers to others
// (derived columns, values by name). A request that comes back into the same
// command on the same thread while the computation runs is circular: it is
// answered at once instead of waiting for itself. Another thread simply
// waits for the running computation to finish, unless it asks without
// waiting (tryRun).
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

class KRDerivedDataGuard {
public:
    // Whether the running thread is inside a computation of this guard.
    bool heldByThisThread() const { return owner_.load() == std::this_thread::get_id(); }

    // The computation's result, or none for a circular request.
    template <class F>
    auto run(F&& compute) -> std::optional<std::invoke_result_t<F>> {
        if (heldByThisThread()) return std::nullopt;
        std::unique_lock<std::mutex> hold(lock_);
        return runHolding(compute);
    }

    // The same without waiting: none as well while another thread runs a
    // computation of this guard (for callers that must not block).
    template <class F>
    auto tryRun(F&& compute) -> std::optional<std::invoke_result_t<F>> {
        if (heldByThisThread()) return std::nullopt;
        std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
        if (!hold.owns_lock()) return std::nullopt;
        return runHolding(compute);
    }

private:
    template <class F>
    auto runHolding(F& compute) -> std::optional<std::invoke_result_t<F>> {
        owner_.store(std::this_thread::get_id());
        struct Release {
            std::atomic<std::thread::id>& owner;
            ~Release() { owner.store(std::thread::id()); }
        } release{owner_};
        return compute();
    }

    std::mutex lock_;
    std::atomic<std::thread::id> owner_{};
};
