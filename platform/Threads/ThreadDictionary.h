#pragma once
// A thread's private dictionary: values that belong to the running thread
// only, stored under text keys (a thread installs its own message centre
// under "VQMessageCenter", for example). Each thread sees its own entries;
// they are dropped when the thread ends.
#include <memory>
#include <string>

namespace platform {

class ThreadDictionary {
public:
    // The value stored under `key` on the calling thread, or null.
    static std::shared_ptr<void> get(const std::string& key);
    // Stores `value` under `key` on the calling thread; a null value removes the key.
    static void set(const std::string& key, std::shared_ptr<void> value);
    static void remove(const std::string& key) { set(key, nullptr); }

    template <class T>
    static std::shared_ptr<T> getAs(const std::string& key) {
        return std::static_pointer_cast<T>(get(key));
    }
};

}  // namespace platform
