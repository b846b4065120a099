/*
 * Keeps one map of shared pointers per thread, so the accessors need no lock: they reach the
 * calling thread's map only.
 */
#include "platform/Threads/ThreadDictionary.h"

#include <unordered_map>

namespace platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<void>>& dictionary() {
    thread_local std::unordered_map<std::string, std::shared_ptr<void>> entries;
    return entries;
}

}  // namespace

std::shared_ptr<void> ThreadDictionary::get(const std::string& key) {
    auto& entries = dictionary();
    // Looked up with find, because operator[] would leave an empty entry behind for a missing key.
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : it->second;
}

void ThreadDictionary::set(const std::string& key, std::shared_ptr<void> value) {
    auto& entries = dictionary();
    if (value)
        entries[key] = std::move(value);
    else
        entries.erase(key);
}

}  // namespace platform
