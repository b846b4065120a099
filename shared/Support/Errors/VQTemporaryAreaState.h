#pragma once
// Process-wide state of the temporary area, shared by its source files.
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vqtemporary {

// Names handed back, to be handed out again first in, first out. The pool
// keeps its storage from one name to the next: a double-ended queue made a
// block of entries every few names returned and freed one every few names
// taken, so one document's save left memory behind for the next one.
class NamePool {
public:
    bool empty() const { return next_ == names_.size(); }
    size_t size() const { return names_.size() - next_; }
    void push(std::string name) { names_.push_back(std::move(name)); }
    // The oldest name; the pool must not be empty.
    std::string take() {
        std::string name = std::move(names_[next_++]);
        if (next_ == names_.size()) {
            clear();
        } else if (2 * next_ >= names_.size()) {
            names_.erase(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(next_));
            next_ = 0;
        }
        return name;
    }
    // Takes back the name pushed last.
    void dropNewest() { names_.pop_back(); }
    void clear() {
        names_.clear();
        next_ = 0;
    }

private:
    std::vector<std::string> names_;  // names_[next_] is the oldest
    size_t next_ = 0;
};

struct State {
    std::mutex directoryLock;               // guards directory and orphanCheckDone
    std::optional<std::string> directory;   // the process's temporary directory
    std::function<void()> orphanCheckDone;  // told when the leftovers were removed

    std::mutex conversionLock;              // guards everything below
    bool poolsReady = false;
    std::set<std::string> outstandingConversionNames;
    NamePool possibleConversionNames;
    std::set<std::string> outstandingFolderNames;
    NamePool possibleFolderNames;
    int nextFileNumber = 0;
    int nextFolderNumber = 0;
};

State& state();

// Removes a file, or a folder with everything in it. An item that cannot be
// removed gets permissions 0700 and one more try; the removal goes on with
// the next item either way. Answers whether the path is gone.
bool removeItem(const std::string& path);

bool exists(const std::string& path);

}  // namespace vqtemporary
