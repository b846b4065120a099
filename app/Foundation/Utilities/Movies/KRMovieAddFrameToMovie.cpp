#include "app/Foundation/Utilities/Movies/KRMovieAddFrameToMovie.h"

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"

KRMovieAddFrameToMovie::KRMovieAddFrameToMovie(std::unique_ptr<KRMoviePixels> pixels,
                                               KRMovieFileGeneration* controller, int64_t time)
    : pixels_(std::move(pixels)), controller_(controller), time_(time) {}

bool KRMovieAddFrameToMovie::main() {
    if (!pixels_) return false;
    controller_->waitForInputIfNeeded();
    if (!controller_->assetInputAdaptor()->appendPlanes(std::move(pixels_->planes), time_)) return false;
    pixels_.reset();  // the frame's buffer goes as soon as it is in the movie
    KRMovieFileGeneration* controller = controller_;
    controller->performOnMainThread([controller] { controller->incrementProgress(); });
    return true;
}
