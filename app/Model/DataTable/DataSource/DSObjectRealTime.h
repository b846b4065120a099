#pragma once
// A live data object: follows a ".dsrealtime" folder into which another
// program writes complete object folders "state.N.dobject", N counting up,
// and shows the newest complete one (a state is complete once its
// "DataObject.sha256", written last, is there). It moves on when a newer
// state completes, posts "DSObjectChanged" for every state it loads, and
// removes the states it moved past.
//
// The folder is watched on the main run loop; after each change the folder
// is looked at 30 more times, 0.1 seconds apart, which catches a state that
// completes after its change was reported. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Model/DataTable/DataSource/DSObject.h"
#include "platform/RunLoop/RunLoop.h"

namespace platform {
class FileWatcher;
}

class DSObjectRealTime : public DSObject {
public:
    static constexpr int kFollowUpTicks = 30;

    // A live object for the folder, added to the registry's object cache.
    static std::shared_ptr<DSObjectRealTime> createWithPath(const std::string& path);
    explicit DSObjectRealTime(std::string path);
    ~DSObjectRealTime() override;

    const std::string& path() const { return path_; }
    int32_t whichEntryNumber() const { return which_; }
    bool stateIsValid(int64_t n) const;
    void loadInState();
    void updateState();
    void checkForChangesFromFSEvent();
    void checkUpdateFromTimer();
    // Whether the folder is watched, or (missing) waited for: watched from the
    // nearest folder above it that exists until it appears.
    bool isWatching() const;
    bool isWaitingForFolder() const;

private:
    std::string stateFolder(int64_t n) const;
    void followFolder();
    void refollowLater();
    void stopTimer();

    std::string path_;
    int32_t which_ = -1;
    std::unique_ptr<platform::FileWatcher> stream_;
    platform::RunLoop::Token timer_ = 0;
    int32_t timerCallsLeft_ = 0;
};
