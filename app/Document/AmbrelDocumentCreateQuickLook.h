#pragma once
// The preview image a saved document carries: the current graph's drawing
// rendered to PNG on a thread of its own while the document writes, fetched
// at the end of the save. Saving never waits on an autosave and at most
// 0.4 seconds on an explicit save; a drawing handed over while another
// renders waits, and only the newest waiting one is rendered.
//
// The image: a white background under the graph, the graph scaled down
// (never up) to fit 800 x 600 points, at twice the resolution (RGBA PNG).
// Nothing is rendered for a drawing of 2 points or less.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shared/Quartz/VQDrawingGroup.h"

class AmbrelDocumentCreateQuickLook {
public:
    using Bytes = std::vector<uint8_t>;

    explicit AmbrelDocumentCreateQuickLook(int64_t serialNumber) : serialNumber_(serialNumber) {}
    // Waits for a rendering that runs, then hands back the preview file.
    ~AmbrelDocumentCreateQuickLook();
    AmbrelDocumentCreateQuickLook(const AmbrelDocumentCreateQuickLook&) = delete;
    AmbrelDocumentCreateQuickLook& operator=(const AmbrelDocumentCreateQuickLook&) = delete;

    // Hands over the drawing of the current graph; it must not change afterwards.
    void newGraphic(VQDrawingGroup::Ptr drawing);
    // The preview for a save: autosave says whether the save may take the
    // previous preview instead of waiting for a rendering that runs.
    std::optional<Bytes> getQLData(bool autosave);
    // The preview file (a temporary PNG, or the one a package was read with).
    std::optional<std::string> getQLFile(bool autosave);
    // After reading a package: its preview, copied to a temporary file.
    void setQLFile(const std::string& path);
    // The next autosave waits as an explicit save does.
    void setFileMightBeClosing() { waitNextTime_ = true; }
    // The document goes: no further rendering starts.
    void disconnect();

    // The PNG of a drawing as described above; none when it is too small.
    static std::optional<Bytes> previewPNG(const VQDrawingGroup::Ptr& drawing);
    // How many renderings finished.
    int renderingsFinished() const { return finished_.load(); }

private:
    void renderLoop(VQDrawingGroup::Ptr drawing);
    template <class Result>
    Result takeResult(bool autosave, Result (AmbrelDocumentCreateQuickLook::*read)() const);
    std::optional<Bytes> readData() const { return content_; }
    std::optional<std::string> readFile() const { return file_; }

    std::atomic<int64_t> serialNumber_;
    std::atomic<bool> waitNextTime_{false};
    std::atomic<int> finished_{0};

    std::mutex accessLock_;               // guards the fields below and worker_
    std::optional<std::string> file_;     // the last preview file
    std::optional<Bytes> content_;        // the last preview, when rendered here
    VQDrawingGroup::Ptr currentlyComputing_;
    VQDrawingGroup::Ptr waitingToBeComputed_;
    std::thread worker_;

    std::mutex stateLock_;                // the start handshake
    std::condition_variable computationState_;
    bool pendingStart_ = false;           // a rendering thread was launched and has not begun
    bool haveStartedComputation_ = false;

    std::timed_mutex computationRunning_; // held for the whole of one rendering
};
