#pragma once
// The work that ends a movie once its last frame is appended (or the
// writing failed): the window finishes the file, or removes it, and is told
// the outcome on the main loop.
#include <string>

class KRMovieFileGeneration;

class KRMovieComputeFinish {
public:
    // `controller` is the window writing the movie (not owned); `failure`
    // what stopped the writing, empty when every frame went in.
    KRMovieComputeFinish(KRMovieFileGeneration* controller, std::string failure);
    void main();

private:
    KRMovieFileGeneration* controller_;
    std::string failure_;
};
