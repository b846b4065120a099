#pragma once
// The work of appending one rendered frame to the movie being written: it
// waits for the writer's input to take more, appends the frame at its time
// and, once the frame is in, lets go of its buffer and counts it in the
// window's progress.
#include <cstdint>
#include <memory>

#include "app/Foundation/Utilities/Movies/KRMovieFrameRenderer.h"

class KRMovieFileGeneration;

class KRMovieAddFrameToMovie {
public:
    // `controller` is the window writing the movie (not owned).
    KRMovieAddFrameToMovie(std::unique_ptr<KRMoviePixels> pixels, KRMovieFileGeneration* controller, int64_t time);

    // False when there was no frame or the writer refused it (the reason is
    // the writer's error).
    bool main();
    // The frame's buffer, while it is not yet in the movie.
    const KRMoviePixels* pixels() const { return pixels_.get(); }

private:
    std::unique_ptr<KRMoviePixels> pixels_;
    KRMovieFileGeneration* controller_;
    int64_t time_;  // at the movie's time scale
};
