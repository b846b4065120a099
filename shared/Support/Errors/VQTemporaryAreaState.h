#pragma once
// Process-wide state of the temporary area, shared by its source files.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace vqtemporary {

struct State {
    std::mutex directoryLock;               // guards directory and orphanCheckDone
    std::optional<std::string> directory;   // the process's temporary directory
    std::function<void()> orphanCheckDone;  // told when the leftovers were removed

    std::mutex conversionLock;              // guards everything below
    bool poolsReady = false;
    std::set<std::string> outstandingConversionNames;
    std::deque<std::string> possibleConversionNames;
    std::set<std::string> outstandingFolderNames;
    std::deque<std::string> possibleFolderNames;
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
