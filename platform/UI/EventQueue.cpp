/*
 * Keeps one process-wide state, the waiting key presses and the current modifiers, behind a single
 * mutex, so that they can be posted and taken on different threads. Presses leave in the order
 * they came.
 */
#include "platform/UI/EventQueue.h"

#include <deque>
#include <mutex>

namespace platform {
namespace {
struct Queue {
    std::mutex lock;
    std::deque<KeyEvent> keys;
    KeyModifiers modifiers;
};
Queue& queue() {
    static Queue q;
    return q;
}
}  // namespace

void EventQueue::postKeyDown(KeyEvent event) {
    std::lock_guard<std::mutex> guard(queue().lock);
    queue().keys.push_back(std::move(event));
}

std::optional<KeyEvent> EventQueue::takeKeyDown() {
    std::lock_guard<std::mutex> guard(queue().lock);
    if (queue().keys.empty()) return std::nullopt;
    // Moved out before pop_front destroys it, both under one lock, so two takers never get the
    // same press.
    KeyEvent event = std::move(queue().keys.front());
    queue().keys.pop_front();
    return event;
}

void EventQueue::setCurrentModifiers(KeyModifiers modifiers) {
    std::lock_guard<std::mutex> guard(queue().lock);
    queue().modifiers = modifiers;
}

KeyModifiers EventQueue::currentModifiers() {
    std::lock_guard<std::mutex> guard(queue().lock);
    return queue().modifiers;
}

void EventQueue::resetForTesting() {
    std::lock_guard<std::mutex> guard(queue().lock);
    queue().keys.clear();
    queue().modifiers = {};
}

}  // namespace platform
