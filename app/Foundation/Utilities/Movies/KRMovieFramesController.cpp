#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"

#include <cmath>
#include <filesystem>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesFile.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesSource.h"
#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/UI/SavePanel.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Everything the writing switches off comes back on every way out.
class SuspendedDrawing {
public:
    explicit SuspendedDrawing(KRMovieFramesSource& source)
        : source_(source), time_(source.currentAnimationTime()) {
        source_.suspendDrawing();
    }
    ~SuspendedDrawing() {
        source_.startingAChangeEvent();
        source_.setAnimationTime(time_);
        source_.endingAChangeEvent();
        source_.resumeDrawing();
    }
    SuspendedDrawing(const SuspendedDrawing&) = delete;
    SuspendedDrawing& operator=(const SuspendedDrawing&) = delete;

private:
    KRMovieFramesSource& source_;
    double time_;
};

class ShownProgress {
public:
    explicit ShownProgress(KRProgressBar* bar) : bar_(bar) {
        if (!bar_) return;
        bar_->setTitle("Creating Movie frames");
        bar_->setPercent(0);
        bar_->showProgressBar();
    }
    ~ShownProgress() {
        if (bar_) bar_->hideProgressBar();
    }
    ShownProgress(const ShownProgress&) = delete;
    ShownProgress& operator=(const ShownProgress&) = delete;
    void set(double fraction) {
        if (bar_) bar_->setPercent(fraction);
    }
    bool aborted() { return bar_ && bar_->userHasAborted(); }

private:
    KRProgressBar* bar_;
};

// A frame's picture as bytes, its paths inline (the entries the file stores
// them in are named per frame): equal bytes, the same picture.
std::vector<uint8_t> pictureBytes(const std::optional<VQDrawingGroup::Ptr>& drawing) {
    std::optional<platform::PropertyList> description;
    if (drawing && *drawing) description = (*drawing)->qxgDescription();
    return platform::PropertyListCodec::toBinary(description ? *description : platform::PropertyList::dictionary());
}

// One frame's entries: its parts (long paths, bitmaps), its description and
// its parameter value. False when a write failed.
bool writeFrame(VQDataFileBinary& file, long i, const std::optional<VQDrawingGroup::Ptr>& drawing, double p,
                int32_t& pathCounter) {
    const std::string name = KRMovieFramesFile::frameName(i);
    std::optional<platform::PropertyList> description;
    if (drawing && *drawing) description = (*drawing)->qxgDescriptionWithDataFile(&file, name, &pathCounter);
    const std::vector<uint8_t> bytes =
        platform::PropertyListCodec::toBinary(description ? *description : platform::PropertyList::dictionary());
    return file.writeRawArray(bytes.data(), VQBinaryFormat::Char, static_cast<int64_t>(bytes.size()), 1, 1, name) &&
           file.writeNumber(p, KRMovieFramesFile::frameTimeName(i));
}

}  // namespace

std::unique_ptr<KRMovieFramesController> KRMovieFramesController::createFor(KRMovieFramesSource* source) {
    return std::make_unique<KRMovieFramesController>(source);
}

KRMovieFramesController::~KRMovieFramesController() {
    // A panel still shown is cancelled before its accessory goes.
    if (auto panel = savePanel()) panel->userCancels();
}

bool KRMovieFramesController::saveMovieFrames(const platform::View* sender) {
    if (!source_) return false;
    if (source_->sizeDependsOnAnimationParameter()) {
        if (sender) KRFloatingAlert::createAlertWithStringForView(kSizeAlert, sender);
        platform::Application::beep();
        return false;
    }
    if (!saveUtility_) loadSaveUtility();
    if (!frameOption_->selectItemWithTag(frameChoice_)) frameOption_->selectItemWithTag(kTag30);
    savePanel_ = platform::SavePanel::savePanel();
    savePanel_->setAllowedFileTypes({kFileType});
    savePanel_->setAccessoryView(saveUtility_.get());
    savePanel_->beginSheetForWindow(sender ? sender->window() : nullptr,
                                    [this, alive = std::weak_ptr<int>(alive_)](platform::SavePanel& panel, int code) {
                                        // Only the panel shown last speaks for the controller.
                                        if (alive.expired() || &panel != savePanel_.get()) return;
                                        savePanelDidEnd(code == platform::SavePanel::kOK, panel.filename());
                                    });
    return true;
}

void KRMovieFramesController::loadSaveUtility() {
    frameOption_ = std::make_shared<platform::PopUpButton>();
    frameOption_->addItemWithTitle("30 frames per second", kTag30);
    frameOption_->addItemWithTitle("24 frames per second", kTag24);
    frameOption_->setFrame({20, 10, 200, 26});
    frameOption_->setAccessibilityLabel("Frame Rate");
    saveUtility_ = std::make_shared<platform::View>();
    saveUtility_->setFrame({0, 0, 240, 46});
    saveUtility_->addSubview(frameOption_);
}

std::shared_ptr<platform::SavePanel> KRMovieFramesController::savePanel() const {
    return savePanel_ && platform::SavePanel::shownSheet() == savePanel_ ? savePanel_ : nullptr;
}

bool KRMovieFramesController::savePanelDidEnd(bool confirmed, const std::string& path) {
    // The accessory leaves the panel and the sheet ends.
    if (std::shared_ptr<platform::SavePanel> panel = std::move(savePanel_)) panel->setAccessoryView(nullptr);
    if (frameOption_) frameChoice_ = frameOption_->selectedTag();
    if (!confirmed) {
        // Loaded again next time.
        saveUtility_.reset();
        frameOption_.reset();
        return false;
    }
    return saveMovieIntoFile(path, source_ ? source_->progressBar() : nullptr);
}

KRMovieFramesController::Steps KRMovieFramesController::stepsFor(double P0, double P1, double sigma, double D,
                                                                 int f) {
    const double R = P1 - P0;
    Steps steps;
    if (sigma == 0) {
        steps.interval = 1.0 / f;
        steps.step = R / (D * f);
        return steps;
    }
    // An integer parameter: a whole multiple of its step that keeps the
    // frame rate near f, and a frame time that makes R/σ + 1 frames last D.
    if (R / (D * f) > 2 * sigma) sigma *= std::round(R / (D * f * sigma));
    steps.step = sigma;
    steps.interval = D * sigma / (R + sigma);
    return steps;
}

// The rules: frames run from the animation's start to its stop (never past
// it) in steps of s, at movie times 0, Δt, 2Δt, ...; the document's
// parameter is driven through the values while its view does not draw and
// is set back afterwards. A graph whose size follows the parameter, a
// duration that is not positive, a range without finite ends or a file that
// cannot be written answers false. An abort keeps the frames so far.
bool KRMovieFramesController::saveMovieIntoFile(const std::string& path, KRProgressBar* progress) {
    if (!source_ || source_->sizeDependsOnAnimationParameter()) return false;
    const KRSize size = source_->drawingViewSize();
    const double D = source_->animationDuration();
    if (!(D > 0) || !std::isfinite(D)) return false;
    // A slider without a usable range reports infinite ends: stepping from
    // one would never arrive anywhere.
    if (!std::isfinite(source_->animationStarts()) || !std::isfinite(source_->animationStops())) {
        VQMessageCenter::addMessage("The animation has no finite range: no movie frames were written");
        return false;
    }
    // The new file is written beside the path and replaces an earlier one
    // only once it is complete.
    auto file = VQDataFileBinary::initNewFileWithName(path);
    if (!file) {
        VQMessageCenter::addMessage("Could not create the movie frames file " + path);
        return false;
    }
    const int f = framesPerSecond();
    ShownProgress shown(progress);
    const double P0 = source_->animationStarts(), P1 = source_->animationStops(), R = P1 - P0;
    const Steps steps = stepsFor(P0, P1, source_->animationStep(), D, f);
    const double s = steps.step == 0 || !std::isfinite(steps.step) ? 1 : steps.step;
    const double limit = P1 + 0.0004 * s;

    bool ok = true;
    std::vector<double> times;
    bool alike = true;
    std::vector<uint8_t> firstPicture;
    {
        SuspendedDrawing suspended(*source_);
        const platform::PropertyList info = platform::PropertyList::dictionary();
        ok = file->writeString("QXG", KRMovieFramesFile::kKind);
        const double box[4] = {0, size.width, 0, size.height};
        ok = ok && file->writeRawArray(box, VQBinaryFormat::Double, 4, 1, 1, KRMovieFramesFile::kBox);
        int32_t pathCounter = 0;
        double tau = 0;
        for (double v = P0; ok && v <= limit;) {
            const double p = std::min(P1, v);
            shown.set(R > 0 ? (p - P0) / R : 1);
            if (shown.aborted()) break;
            times.push_back(tau);
            KRDependencyBase::setShouldExpectChanges(true);
            source_->setAnimationTime(p);
            KRDependencyBase::setShouldExpectChanges(false);
            const std::optional<VQDrawingGroup::Ptr> drawing = source_->frameDrawing(size, info);
            // Compared until two frames differ: as a rule the second already does.
            if (alike && times.size() == 1) firstPicture = pictureBytes(drawing);
            else if (alike) alike = pictureBytes(drawing) == firstPicture;
            ok = writeFrame(*file, static_cast<long>(times.size() - 1), drawing, p, pathCounter);
            tau += steps.interval;
            v = p + s;
        }
    }
    ok = ok && file->writeRawArray(times.data(), VQBinaryFormat::Double, static_cast<int64_t>(times.size()), 1, 1,
                                   KRMovieFramesFile::kTimes);
    if (ok) file->addIndexBlock();
    if (!ok) {
        VQMessageCenter::addMessage("Could not write the movie frames file " + path);
        return false;  // the file goes without being put in place
    }
    file->closeFile();
    if (file->writeHasFailed() || !std::filesystem::exists(path)) {
        VQMessageCenter::addMessage("Could not write the movie frames file " + path);
        return false;
    }
    if (alike && times.size() > 1) VQMessageCenter::addMessage(kFramesAlike);
    return true;
}
