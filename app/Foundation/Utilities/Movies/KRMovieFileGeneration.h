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
#include <semaphore>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "platform/MovieWriter/MovieWriter.h"
#include "platform/UI/Button.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/VQDrawingGroup.h"

class VQDataFileBinary;
class KRMovieView;
namespace platform {
class SavePanel;
class Window;
}  // namespace platform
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
    // The window on the screen (none before openWindow): the frame in its
    // scroll view, the playback controls, and Save Movie…, which asks for
    // an MPEG-4 file in a save panel on the window.
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    static constexpr double kControlsHeight = 64;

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
    void setTimeScaleText(std::string text) { animationTimeScale_->setStringValue(std::move(text)); }
    // The time-scale field evaluated; missing, zero, negative, infinite or
    // undefined values count as 1.
    double timeScale() const;
    void setLoop(bool flag) { timeLoop_->setState(flag ? platform::Button::kOn : platform::Button::kOff); }
    bool loops() const { return timeLoop_->state() != platform::Button::kOff; }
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
    bool highResolution() const { return retinaCheck_->state() != platform::Button::kOff; }

    // The window's controls, and what its fields show.
    platform::Slider& timeSlider() { return *timeSlider_; }
    platform::TextField& timeValueField() { return *timeValueField_; }
    platform::Button& timeLoop() { return *timeLoop_; }
    platform::Button& playPauseButton() { return *playPauseButton_; }
    platform::Button& plusMinusButton() { return *plusMinusButton_; }
    platform::TextField& animationTimeScale() { return *animationTimeScale_; }
    platform::TextField& graphSize() { return *graphSize_; }
    platform::TextField& frameNumber() { return *frameNumber_; }
    platform::Button& retinaCheck() { return *retinaCheck_; }
    double sliderValue() const { return timeSlider_->doubleValue(); }
    double sliderMaximum() const { return timeSlider_->maxValue(); }
    const std::string& timeFieldText() const { return timeValueField_->stringValue(); }
    const std::string& frameNumberText() const { return frameNumber_->stringValue(); }
    // The frame number's font: monospaced digits (Liberation Mono) at 11
    // points, so the field does not jitter while the movie plays; the user
    // font where that face is missing.
    static platform::GraphicsFont::Ptr frameNumberFont();
    const std::string& sizeFieldText() const { return graphSize_->stringValue(); }
    // The view that shows the frame, in its scroll view.
    KRMovieView& view() { return *view_; }
    platform::ScrollView& scrollView() { return *scroll_; }
    // The window was resized: the view is fitted again.
    void windowDidResize();

    // ---- writing the movie ----
    // Save Movie…: a save panel for an MPEG-4 file as a sheet on the window,
    // the chosen file written; a beep while a movie is written.
    void askForMovieFile();
    // Beeps while a movie is written; else writes it to the path.
    bool saveToFile(const std::string& path);
    bool createMoveWithName(const std::string& path);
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
    static platform::MovieSettings outputSetingsForSize(double width, double height, double scale);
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

    // ---- the writer, for the work that renders, appends and finishes ----
    // What appends the frames (our writer takes them itself); none unless a
    // movie is being written.
    platform::MovieWriter* assetInputAdaptor() const { return assetInputAdaptor_; }
    // Returns when the writer's input takes more frames (or has failed).
    void waitForInputIfNeeded();
    // Ends the movie: finished when `failure` is empty, else removed; the
    // writer is let go, and the window told on the main loop.
    void finishWriting(const std::string& failure);
    // Runs the work on the main loop, without waiting, while the window is open.
    void performOnMainThread(std::function<void()> work);
    // One more frame in the movie (main thread).
    void incrementProgress() { progress_.value += 1; }

    // Use initWithFile.
    KRMovieFileGeneration();

private:
    void goToTime(double t);
    void redisplay();
    void updateSizeField();
    void writingEnded(std::string result);
    void releaseWriter();
    void inputReadinessChanged();
    bool inputTakesMore() const;
    void showPlaying(bool running);

    std::string path_;
    bool temporary_ = false;
    std::shared_ptr<VQDataFileBinary> file_;
    platform::GraphicsRect frame_{};
    std::vector<double> times_;
    double currentTime_ = 0, maximumTime_ = 0;

    // The frame cache, one slot per frame: the drawing once read (a null
    // drawing when reading gave none; no value while not read), when it was
    // last used (µs of uptime, 0: not cached) and its stored size in bytes.
    mutable std::recursive_mutex accessLock_;
    std::vector<std::optional<VQDrawingGroup::Ptr>> cachedValuesRead_;
    std::vector<double> cachedValuesAccess_;
    std::vector<double> cachedValuesSize_;
    double totalCachedSize_ = 0;

    uint64_t timer_ = 0;  // the playback timer on the main loop
    std::chrono::steady_clock::time_point lastFire_;
    bool running_ = false, toggleIsMinus_ = false;
    // The window's controls (shared: the window's views hold them too).
    std::shared_ptr<platform::Slider> timeSlider_ = std::make_shared<platform::Slider>();
    std::shared_ptr<platform::TextField> timeValueField_ = std::make_shared<platform::TextField>(),
                                         animationTimeScale_ = std::make_shared<platform::TextField>(),
                                         graphSize_ = std::make_shared<platform::TextField>(),
                                         frameNumber_ = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::Button> timeLoop_ = std::make_shared<platform::Button>(),
                                      playPauseButton_ = std::make_shared<platform::Button>(),
                                      plusMinusButton_ = std::make_shared<platform::Button>(),
                                      retinaCheck_ = std::make_shared<platform::Button>();
    // The window on the screen, made by openWindow, and what its controls' actions reach.
    std::shared_ptr<platform::Window> window_;
    std::unique_ptr<platform::ControlTarget> actions_;
    std::shared_ptr<platform::SavePanel> savePanel_;
    void buildWindow();
    std::shared_ptr<KRMovieView> view_;
    std::shared_ptr<platform::ScrollView> scroll_;

    std::string writeURL_;
    std::optional<std::string> lastResult_;
    ProgressIndicator progress_;
    // While a movie is written: our writer, which is its own video input
    // (readiness) and pixel-buffer adaptor (appends), and the hand-shake on
    // the input's readiness.
    // Shared, not unique, so that its deleter is made where the writer is:
    // the window's own code then never refers to the writer's destructor,
    // and programs that show movies without writing them do not link the
    // codec libraries.
    std::shared_ptr<platform::MovieWriter> assetWriter_;
    platform::MovieWriter* assetInput_ = nullptr;
    platform::MovieWriter* assetInputAdaptor_ = nullptr;
    std::unique_ptr<std::counting_semaphore<>> writeSemaphore_;
    std::mutex inputReadyLock_;  // the waiting flag and the readiness seen together
    bool _isWaitingForInputReady = false;
    std::shared_ptr<KRMovieWriteJob> job_;
    // Calls handed to the main loop find the window still there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    const std::weak_ptr<int> stillOpen_ = alive_;
};
