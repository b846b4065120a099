#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesFile.h"
#include "app/Foundation/Utilities/Movies/KRMovieCreatePixels.h"
#include "app/Foundation/Utilities/Movies/KRMovieWriteJob.h"
#include "app/Foundation/Utilities/Tasks/KROperationQueue.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/ParallelParts.h"
#include "platform/UI/Application.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

int64_t KRMovieFileGeneration::renderLimitFor(int64_t processors, int64_t available) {
    const int64_t machine = processors > 2 ? processors - 2 : 2;
    return std::min(machine, std::max<int64_t>(2, available));
}

platform::OperationQueue& KRMovieFileGeneration::workerQueue() {
    static platform::OperationQueue queue(
        renderLimitFor(KROperationQueue::howManyProcessors(), platform::processorsAvailable()));
    return queue;
}

platform::MovieSettings KRMovieFileGeneration::outputSetingsForSize(double W, double H, double s) {
    platform::MovieSettings settings;
    auto whole = [](double v) {
        const double r = std::round(v);
        return r >= 1 && r <= 16384 ? static_cast<int>(r) : 0;
    };
    settings.width = whole(W * s);
    settings.height = whole(H * s);
    const double rate = W * H * s * s * 100;
    settings.averageBitRate = rate >= 1 && rate <= 2147483647.0 ? static_cast<int64_t>(rate) : 2147483647;
    settings.maxKeyFrameInterval = 150;
    settings.profile = "high";
    settings.allowFrameReordering = false;
    settings.entropyCABAC = true;
    settings.expectedFrameRate = 30;
    // At this bit rate the quality is the rate's: the slower presets' extra
    // analysis (trellis quantisation above all, a fifth of a profile of the
    // writer) buys nothing visible in a graph.
    settings.preset = "superfast";
    return settings;
}

// The smallest N up to 1000 for which each interval, at the time scale, is
// a whole number of 1/N s; earlier intervals are not looked at again.
int32_t KRMovieFileGeneration::timeBaseFor(const std::vector<double>& t, double ts) {
    int32_t N = 1;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const double d = (t[i + 1] - t[i]) / ts;
        while (N < 1000 && std::fabs(N * d - std::round(N * d)) > 0.0001) ++N;
    }
    return N;
}

bool KRMovieFileGeneration::saveToFile(const std::string& path) {
    if (isWriting()) {
        platform::Application::beep();
        return false;
    }
    return createMoveWithName(path);
}

bool KRMovieFileGeneration::windowShouldClose() {
    if (isWriting()) {
        platform::Application::beep();
        return false;
    }
    stopAnimation();
    return true;
}

bool KRMovieFileGeneration::createMoveWithName(const std::string& path) {
    if (isWriting()) return false;
    const double s = highResolution() ? 2 : 1;
    const double ts = timeScale();
    const int32_t N = timeBaseFor(times_, ts);
    std::string error;
    assetWriter_ = platform::MovieWriter::create(path, outputSetingsForSize(frame_.width, frame_.height, s), N, &error);
    if (!assetWriter_) {
        VQMessageCenter::addMessage("Could not write the movie: " + error);
        lastResult_ = error;
        return false;
    }
    assetInput_ = assetInputAdaptor_ = assetWriter_.get();
    _isWaitingForInputReady = false;
    writeSemaphore_ = std::make_unique<std::counting_semaphore<>>(0);
    assetInput_->observeReadyForMoreMediaData([this] { inputReadinessChanged(); });

    std::vector<KRMovieCreatePixels> renders;
    renders.reserve(times_.size());
    int64_t previous = INT64_MIN;
    for (size_t j = 0; j < times_.size(); ++j) {
        const double at = std::round(times_[j] * N / ts);
        const int64_t value = std::isfinite(at) ? static_cast<int64_t>(at) : previous + 1;
        // Times that fall on one tick of the time base would be refused by
        // the writer: the later frame moves one tick on.
        previous = std::max(value, previous + 1);
        renders.emplace_back(file_, KRMovieFramesFile::frameName(long(j)),
                             platform::GraphicsSize{frame_.width, frame_.height}, s, previous);
    }
    writeURL_ = path;
    progress_ = {.maximum = double(renders.size()), .value = 0, .animating = true, .hidden = false};
    lastResult_.reset();
    job_ = std::make_shared<KRMovieWriteJob>(this, std::move(renders));
    job_->start();
    return true;
}

// A worker may append (or must stop, the writer having failed).
bool KRMovieFileGeneration::inputTakesMore() const {
    return assetInput_->isReadyForMoreMediaData() || assetInput_->hasFailed();
}

// Our writer tells of every change in its readiness; a worker waiting for
// room is let go once there is (or the writer has failed).
void KRMovieFileGeneration::inputReadinessChanged() {
    std::lock_guard<std::mutex> guard(inputReadyLock_);
    if (_isWaitingForInputReady && inputTakesMore()) {
        _isWaitingForInputReady = false;
        writeSemaphore_->release();
    }
}

void KRMovieFileGeneration::waitForInputIfNeeded() {
    {
        // The flag is raised under the lock the observer takes, so a change
        // between the look and the wait is not missed.
        std::lock_guard<std::mutex> guard(inputReadyLock_);
        if (inputTakesMore()) return;
        _isWaitingForInputReady = true;
    }
    writeSemaphore_->acquire();
}

void KRMovieFileGeneration::finishWriting(const std::string& failure) {
    std::string outcome = failure;
    if (!failure.empty()) {
        assetWriter_->cancel();
    } else {
        waitForInputIfNeeded();
        if (!assetWriter_->finish()) outcome = assetWriter_->error();
    }
    releaseWriter();
    performOnMainThread([this, outcome] { writingEnded(outcome); });
}

void KRMovieFileGeneration::releaseWriter() {
    assetInput_->observeReadyForMoreMediaData(nullptr);
    assetInput_ = assetInputAdaptor_ = nullptr;
    assetWriter_.reset();
    writeSemaphore_.reset();
}

void KRMovieFileGeneration::performOnMainThread(std::function<void()> work) {
    platform::RunLoop::main().perform([open = stillOpen_, work = std::move(work)] {
        if (open.lock()) work();
    });
}

void KRMovieFileGeneration::writingEnded(std::string failure) {
    if (failure.empty())
        platform::Workspace::revealFile(writeURL_);  // the new movie, selected in the file viewer
    else
        VQMessageCenter::addMessage("Could not write the movie " + writeURL_ + ": " + failure);
    lastResult_ = std::move(failure);
    writeURL_.clear();
    progress_ = {};
}
