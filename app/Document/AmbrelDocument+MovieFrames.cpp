// Movie frames of the animated slider: the save action and the movie made
// from a temporary frames file.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Document/KRDocumentMovieFrames.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A new empty file of our own in the temporary folder, none when it cannot
// be made: the frames file is written beside it and put in its place.
std::optional<std::string> newTemporaryFramesPath() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/ambrel-movie-XXXXXX.df2D";
    // The 5 is the length of the suffix ".df2D". mkstemps fills in the six X's in front of it
    // inside the string itself, so path holds the real name afterwards. A suffix of another length
    // needs another count here.
    const int fd = mkstemps(path.data(), 5);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return path;
}

}  // namespace

// Both objects are made on the first call and kept. The source comes first because the controller
// is handed a plain pointer to it, which the document's movieSource_ keeps valid.
KRMovieFramesController& AmbrelDocument::movieFramesController() {
    if (!movieFrames_) {
        movieSource_ = std::make_unique<KRDocumentMovieFrames>(*this);
        movieFrames_ = KRMovieFramesController::createFor(movieSource_.get());
    }
    return *movieFrames_;
}

// Setting the flag it already has does nothing, so suspensions do not nest: one false ends any
// number of trues, and only that step updates the graphic.
void AmbrelDocument::setDrawingSuspended(bool flag) {
    if (flag == drawingSuspended_) return;
    drawingSuspended_ = flag;
    if (!flag) updateGraphicWhenPossible();
}

bool AmbrelDocument::saveMovieFrames(const platform::View* sender) {
    const KRParameterSlider* slider = animationSlider_;
    const double d = slider ? animationDuration() : 0;
    // A slider without a usable range has infinite ends.
    const bool animates = slider && slider->sliderIsValid() && std::isfinite(slider->minValue()) &&
                          std::isfinite(slider->maxValue()) && slider->minValue() != slider->maxValue() &&
                          std::isfinite(d) && d > 0;
    // The cast also gives null when there is no current graph, so this test refuses that case with
    // the same beep.
    if (!animates || !dynamic_cast<KRDrawingViewDelegate*>(currentGraph())) {
        platform::Application::beep();
        return false;
    }
    if (!animationSliderIsNamed(sender)) return false;
    return movieFramesController().saveMovieFrames(sender);
}

// No slider at all counts as unnamed. Without a sender there is no view to attach the alert to,
// and the message and the beep remain.
bool AmbrelDocument::animationSliderIsNamed(const platform::View* sender) {
    if (animationSlider_ && !animationSlider_->nameOfVariable().empty()) return true;
    VQMessageCenter::addMessage(kUnnamedAnimation);
    if (sender) KRFloatingAlert::createAlertWithStringForViewWidth(kUnnamedAnimation, sender, 330);
    platform::Application::beep();
    return false;
}

bool AmbrelDocument::createQTMovie(const platform::View* sender) {
    if (!animationSliderIsNamed(sender)) return false;
    const std::optional<std::string> path = newTemporaryFramesPath();
    // The empty file already exists by now, so a failed run has to remove it. When no path could
    // be made there is nothing to remove.
    if (!path || !movieFramesController().saveMovieIntoFile(*path, &animationControls_->progress())) {
        std::error_code ignored;
        if (path) std::filesystem::remove(*path, ignored);
        platform::Application::beep();
        return false;
    }
    auto window = KRMovieFileGeneration::initWithFile(*path, true);
    if (!window) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
        VQMessageCenter::addMessage("Could not read the movie frames back");
        platform::Application::beep();
        return false;
    }
    window->openWindow();
    // The document takes ownership of the window, which would otherwise be destroyed on return.
    movieWindows_.push_back(std::move(window));
    return true;
}
