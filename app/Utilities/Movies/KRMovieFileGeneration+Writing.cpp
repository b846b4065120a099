#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Utilities/Movies/KRMovieFramesFile.h"
#include "app/Utilities/Movies/KRMovieWriteJob.h"
#include "app/Utilities/Tasks/KROperationQueue.h"
#include "platform/OperationQueue/OperationQueue.h"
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

platform::MovieSettings KRMovieFileGeneration::outputSettingsForSize(double W, double H, double s) {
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
    return createMovieWithName(path);
}

bool KRMovieFileGeneration::windowShouldClose() {
    if (isWriting()) {
        platform::Application::beep();
        return false;
    }
    stopAnimation();
    return true;
}

bool KRMovieFileGeneration::createMovieWithName(const std::string& path) {
    if (isWriting()) return false;
    const double s = retina_ ? 2 : 1;
    const double ts = timeScale();
    const int32_t N = timeBaseFor(times_, ts);
    std::string error;
    auto writer = platform::MovieWriter::create(path, outputSettingsForSize(frame_.width, frame_.height, s), N, &error);
    if (!writer) {
        VQMessageCenter::addMessage("Could not write the movie: " + error);
        lastResult_ = error;
        return false;
    }
    std::vector<KRMovieWriteJob::Frame> frames;
    frames.reserve(times_.size());
    int64_t previous = INT64_MIN;
    for (size_t j = 0; j < times_.size(); ++j) {
        const double at = std::round(times_[j] * N / ts);
        const int64_t value = std::isfinite(at) ? static_cast<int64_t>(at) : previous + 1;
        // Times that fall on one tick of the time base would be refused by
        // the writer: the later frame moves one tick on.
        frames.push_back({KRMovieFramesFile::frameName(long(j)), std::max(value, previous + 1)});
        previous = frames.back().presentation;
    }
    writeURL_ = path;
    progress_ = {.maximum = double(frames.size()), .value = 0, .animating = true, .hidden = false};
    lastResult_.reset();
    std::weak_ptr<int> alive = alive_;
    job_ = std::make_shared<KRMovieWriteJob>(
        file_, std::move(writer), std::move(frames), frame_.width, frame_.height, s,
        [this, alive] {
            if (alive.lock()) incrementProgress();
        },
        [this, alive](const std::string& failure) {
            if (alive.lock()) writingEnded(failure);
        });
    job_->start();
    return true;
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
