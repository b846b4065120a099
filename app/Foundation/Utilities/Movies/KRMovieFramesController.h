#pragma once
// Turns the animation of a graph over its document's animation parameter
// into a frames file: one drawing description per animation step with its
// parameter value and its movie time, in one binary data file. The file is
// the input of the movie generation window.
//
// The frames file's entries, in order: "Seq_image" = "QXG";
// "SeqInfo_image_BBox" = [0, W, 0, H]; per frame i the entries of its long
// paths and bitmaps ("image_<i>_P<k>", one counter k per file; bitmaps by
// the MD5 of their pixels, written once), "image_<i>" (the description as a
// binary property list, signed bytes) and "image_<i>_time" (the parameter);
// then "SeqInfo_image_TimeValues" and the index block. The file is put in
// place when it is complete (also after an abort, with the frames so far);
// a file that cannot be written replaces nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/PopUpButton.h"

class KRMovieFramesSource;
class KRProgressBar;

namespace platform {
class SavePanel;
class View;
}

class KRMovieFramesController {
public:
    static constexpr int kTag24 = 2;  // the frame-rate pop-up's tag for 24 frames per second
    static constexpr int kTag30 = 1;

    // One per document; the source is not owned and outlives the controller.
    static std::unique_ptr<KRMovieFramesController> createFor(KRMovieFramesSource* source);
    explicit KRMovieFramesController(KRMovieFramesSource* source) : source_(source) {}
    ~KRMovieFramesController();
    KRMovieFramesController(const KRMovieFramesController&) = delete;
    KRMovieFramesController& operator=(const KRMovieFramesController&) = delete;

    // The remembered frame-rate choice: 2 means 24 frames per second,
    // every other value 30.
    int frameChoice() const { return frameChoice_; }
    void setFrameChoice(int tag) { frameChoice_ = tag; }
    int framesPerSecond() const { return frameChoice_ == kTag24 ? 24 : 30; }

    // The action for saving movie frames: false (with the floating alert for
    // a sender view and a beep) when the graph's size depends on the
    // animation parameter; otherwise the save panel's accessory is set up
    // (made when none is, its pop-up showing frameChoice) and true: the
    // panel may open.
    bool saveMovieFrames(const platform::View* sender);
    // The save panel's accessory view, which holds the frame-rate pop-up;
    // none until saveMovieFrames makes it, and again after a cancelled panel.
    platform::View* saveUtility() { return saveUtility_.get(); }
    // The accessory's frame-rate pop-up.
    platform::PopUpButton* frameOption() { return frameOption_.get(); }
    // The save panel saveMovieFrames opened while it is shown (else none):
    // a sheet on the window of the sender view, taking only "dframes"
    // files, with saveUtility as its accessory.
    std::shared_ptr<platform::SavePanel> savePanel() const;
    static constexpr const char* kFileType = "dframes";
    // The save panel ended: the pop-up's choice is remembered; a confirmed
    // path gets the frames. The answer of saveMovieIntoFile, false when
    // cancelled.
    bool savePanelDidEnd(bool confirmed, const std::string& path);

    // Writes the frames file; see the rules in the .cpp. The progress sheet
    // may be none (no progress shown, no abort). Frames that all show the
    // same picture are written, and kFramesAlike is reported.
    bool saveMovieIntoFile(const std::string& path, KRProgressBar* progress = nullptr);

    // The animation steps the rules give: parameter values and movie times.
    struct Steps {
        double step = 0;      // parameter step s (0 for one frame of a still parameter)
        double interval = 0;  // movie time between frames Δt, seconds
    };
    static Steps stepsFor(double start, double stop, double sigma, double duration, int framesPerSecond);

    static constexpr const char* kSizeAlert = "The size of the current graph depends on the animation parameter";
    static constexpr const char* kFramesAlike =
        "All the movie frames show the same picture: nothing in the current graph follows the animation slider";

private:
    // The accessory view with its pop-up of the two rates.
    void loadSaveUtility();

    KRMovieFramesSource* source_;
    int frameChoice_ = kTag30;
    std::shared_ptr<platform::View> saveUtility_;
    std::shared_ptr<platform::PopUpButton> frameOption_;
    std::shared_ptr<platform::SavePanel> savePanel_;
    // The panel's end reaches the controller only while it lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
