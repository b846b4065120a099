/*
 * Ends a movie by handing the stored failure text to the controller's finishWriting, which
 * finishes or cancels the writer.
 */
#include "app/Foundation/Utilities/Movies/KRMovieComputeFinish.h"

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"

KRMovieComputeFinish::KRMovieComputeFinish(KRMovieFileGeneration* controller, std::string failure)
    : controller_(controller), failure_(std::move(failure)) {}

void KRMovieComputeFinish::main() { controller_->finishWriting(failure_); }
