#pragma once
// GLib's default main context (where GTK's events, redraws and timeouts
// come from) waited on in the run loop's own poll(): before each wait the
// context is prepared and queried for its descriptors and its time-out;
// after it, the context checks what the descriptors reported and dispatches
// what is ready. The run loop stays the one loop the program runs: its
// posted calls, timers and descriptor watches go on as before, and a nested
// run (a modal alert, a tracking loop) dispatches GTK too. Main thread only.
#include <cstddef>
#include <vector>

#include "platform/RunLoop/RunLoop.h"

typedef struct _GMainContext GMainContext;
typedef struct _GPollFD GPollFD;

namespace platform {

class GLibPollSource
    : public RunLoop::PollSource {
public:
    // Takes the default main context for the calling thread.
    GLibPollSource();
    ~GLibPollSource() override;
    GLibPollSource(const GLibPollSource&) = delete;
    GLibPollSource& operator=(const GLibPollSource&) = delete;

    int prepare(std::vector<pollfd>& fds) override;
    bool dispatch(pollfd* fds, std::size_t count) override;

private:
    struct Wait {
        int priority = 0;
        std::vector<GPollFD> fds;
    };
    GMainContext* context_;
    // One per wait under way: a dispatch may run a nested wait.
    std::vector<Wait> waits_;
};

}  // namespace platform
