#pragma once
// The movie generation window, headless: it opens a frames file, plays its
// frames back at an adjustable speed (step, loop, slider, time field) and
// writes them as an H.264 movie in an MPEG-4 file.
//
// Decoded frames are kept in a cache shared in size by every movie window:
// above 100,000,000 bytes of stored descriptions the least recently used
// frames are dropped in four widening steps ("KRClearCacheBefore" with a
// threshold time, to every window). The frame just shown always stays.
//
// Writing renders the frames on a process-wide queue (several at once) and
// appends them to the movie strictly in frame order; the movie is put in
// place only when every frame and the finish succeeded, else the partial
// movie is removed and the failure reported.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "platform/MovieWriter/MovieWriter.h"
#include "platform/UI/ScrollView.h"
#include "shared/Quartz/VQDrawingGroup.h"

class VQDataFileBinary;
class KRMovieView;
class KRMovieWriteJob;
namespace platform {
class OperationQueue;
}

class KRMovieFileGeneration {
public:
    static constexpr const char* kClearCacheBefore = "KRClearCacheBefore";

    // None when the file cannot be opened or lacks "Seq_image", a time list
    // or a box of exactly four numbers. A temporary file is deleted when the
    // controller goes.
    static std::unique_ptr<KRMovieFileGeneration> initWithFile(const std::string& path, bool temporary = false);
    ~KRMovieFileGeneration();
    KRMovieFileGeneration(const KRMovieFileGeneration&) = delete;
    KRMovieFileGeneration& operator=(const KRMovieFileGeneration&) = delete;

    // The frames file shown.
    const std::string& filePath() const { return path_; }
    // Shows the window: slider range, the size and frame-number fields.
    void openWindow();

    // ---- the frames ----
    platform::GraphicsRect frame() const { return frame_; }
    const std::vector<double>& timeValues() const { return times_; }
    size_t frameCount() const { return times_.size(); }
    double maximumTime() const { return maximumTime_; }
    double currentTime() const { return currentTime_; }
    // The frame shown at t: the last one whose time is not above t (within a
    // relative 1e-7); none before the first or when it cannot be read.
    VQDrawingGroup::Ptr drawingContentAt(double t);
    VQDrawingGroup::Ptr currentDrawingContent() { return drawingContentAt(currentTime_); }
    // The index of the last frame time not above t, or -1.
    long indexOfFrameAt(double t) const;

    // ---- the frame cache ----
    double totalCachedSize() const;
    static double processCachedSize();
    bool frameIsCached(size_t i) const;
    // Drops every cached frame last used before the threshold (µs of uptime).
    void clearCacheBefore(double threshold);
    // Microseconds of system uptime; tests set their own clock.
    static void setClockForTesting(std::function<double()> microseconds);
    // Trimming starts above the limit (100,000,000 bytes) and goes on while
    // the total is above the target (90,000,000); tests set smaller ones.
    static void setCacheLimitsForTesting(double limit, double target);

    // ---- playback ----
    void setTimeScaleText(std::string text) { timeScaleText_ = std::move(text); }
    // The time-scale field evaluated; missing, zero, negative, infinite or
    // undefined values count as 1.
    double timeScale() const;
    void setLoop(bool flag) { loop_ = flag; }
    bool loops() const { return loop_; }
    void toggleAnimation();
    bool animationIsRunning() const { return running_; }
    void stopAnimation();
    // One timer tick after `elapsed` seconds (the 1/30 s timer calls it).
    void animationTick(double elapsed);
    void timeSliderChanged(double value);
    void timeFieldChanged(const std::string& text);
    void goToNextTimeStep();
    void goToPreviousTimeStep();
    void toggleTimeStep();
    bool toggleIsMinus() const { return toggleIsMinus_; }
    void toggleRetina(bool on);
    bool highResolution() const { return retina_; }

    // What the window's fields show.
    double sliderValue() const { return sliderValue_; }
    double sliderMaximum() const { return sliderMaximum_; }
    const std::string& timeFieldText() const { return timeFieldText_; }
    const std::string& frameNumberText() const { return frameNumberText_; }
    // The frame number's font: monospaced digits (Liberation Mono) at 11
    // points, so the field does not jitter while the movie plays; the user
    // font where that face is missing.
    static platform::GraphicsFont::Ptr frameNumberFont();
    const std::string& sizeFieldText() const { return sizeFieldText_; }
    // The view that shows the frame, in its scroll view.
    KRMovieView& view() { return *view_; }
    platform::ScrollView& scrollView() { return *scroll_; }
    // The window was resized: the view is fitted again.
    void windowDidResize();

    // ---- writing the movie ----
    // Beeps while a movie is written; else writes it to the path.
    bool saveToFile(const std::string& path);
    bool createMovieWithName(const std::string& path);
    bool isWriting() const { return !writeURL_.empty(); }
    const std::string& writeURL() const { return writeURL_; }
    // The last movie's outcome once written: empty for success, else why.
    const std::optional<std::string>& lastWriteResult() const { return lastResult_; }
    double progressValue() const { return progress_.value; }
    // The progress indicator while a movie is written: shown and animating,
    // counting the frames appended up to the frame count.
    struct ProgressIndicator {
        double maximum = 0, value = 0;
        bool animating = false, hidden = true;
    };
    const ProgressIndicator& progressIndicator() const { return progress_; }
    // Refuses (with a beep) while a movie is written; otherwise stops playback.
    bool windowShouldClose();

    // The encoder settings of a W × H frame at scale s.
    static platform::MovieSettings outputSettingsForSize(double width, double height, double scale);
    // The time base N of the frame times at the time scale (at most 1000).
    static int32_t timeBaseFor(const std::vector<double>& times, double timeScale);
    // How many frames render at once for the machine's processor count and
    // the processors this process may run on: the machine's count less two
    // (two when that leaves none: a single worker would wait on the appends
    // it runs instead of rendering), but no more than the processors at hand
    // (taken as at least two). On two cores of a large machine a dozen
    // workers only took turns, each with the bitmaps of its own frame out of
    // the caches.
    static int64_t renderLimitFor(int64_t processors, int64_t available);
    // The process-wide render queue.
    static platform::OperationQueue& workerQueue();

    // Use initWithFile.
    KRMovieFileGeneration();

private:
    friend class KRMovieWriteJob;
    struct Slot {
        VQDrawingGroup::Ptr drawing;
        bool read = false;  // read once, drawing or not
        double access = 0;
        double size = 0;
    };
    void goToTime(double t);
    void redisplay();
    void updateSizeField();
    void writingEnded(std::string result);
    void incrementProgress() { progress_.value += 1; }

    std::string path_;
    bool temporary_ = false;
    std::shared_ptr<VQDataFileBinary> file_;
    platform::GraphicsRect frame_{};
    std::vector<double> times_;
    double currentTime_ = 0, maximumTime_ = 0;

    mutable std::recursive_mutex accessLock_;
    std::vector<Slot> cache_;
    double totalCachedSize_ = 0;

    std::string timeScaleText_ = "1";
    uint64_t timer_ = 0;  // the playback timer on the main loop
    std::chrono::steady_clock::time_point lastFire_;
    bool loop_ = false, running_ = false, toggleIsMinus_ = false, retina_ = false;
    double sliderValue_ = 0, sliderMaximum_ = 0;
    std::string timeFieldText_, frameNumberText_, sizeFieldText_;
    std::shared_ptr<KRMovieView> view_;
    std::shared_ptr<platform::ScrollView> scroll_;

    std::string writeURL_;
    std::optional<std::string> lastResult_;
    ProgressIndicator progress_;
    std::shared_ptr<KRMovieWriteJob> job_;
    // Calls the job hands to the main loop find the window still there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
