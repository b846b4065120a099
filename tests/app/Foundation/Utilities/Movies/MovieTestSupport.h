/*
 * Gives movie tests a graph to record, two ways to make a recording fail, and a reader for the
 * written file. A parameter set on the graph is kept in one field and the next drawing is built
 * from it, so with the other settings left alone frames differ by the parameter only. The graph
 * also logs the values set and the balance of suspended drawing for later checks. The reader loads
 * the file in its constructor, so it has to be made after writing has ended.
 */
#pragma once
// A fake animated graph for the frames writer, and a reader of the frames
// files it writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesSource.h"
#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "tests/support/TestSupport.h"

namespace movie_test {

// The assertion returns from this function alone: the calling test goes on unless it checks for a
// fatal failure itself.
inline void requireTool(const std::string& path) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps";
}

// The window's movie written (the run loop turned until it is, two minutes at most).
inline bool waitForMovie(KRMovieFileGeneration& window) {
    // A steady clock keeps the limit independent of changes to the system time. The state is read
    // once more after the loop, so a movie finished in the last turn still counts.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (window.isWriting() && std::chrono::steady_clock::now() < until)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
    return !window.isWriting();
}

// A polyline of 40 points (long enough to be stored as an entry of its own)
// whose height follows the parameter, in a 400 × 300 graph.
inline VQDrawingBasic::Ptr waveAt(double p) {
    // Column 0 is a header with the number of points, 40; the points follow in columns 1 to 40. x
    // runs from 0 to 390 and y stays between 50 and 250, inside the graph. With p = 0 the first
    // point is (0, 150); another p shifts the phase.
    MutableDoubleArray array(2, 41, 1);
    array(0, 0) = 0;
    array(1, 0) = 40;
    for (long i = 0; i < 40; ++i) {
        array(0, i + 1) = 10 * i;
        array(1, i + 1) = 150 + 100 * std::sin(i * 0.3 + p);
    }
    auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
    path->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 1), 3));
    return path;
}

class AnimatedGraph : public KRMovieFramesSource {
public:
    double start = 0, stop = 1, step = 0, duration = 1;
    double current = 0.25;
    bool sizeDepends = false;
    bool withBitmap = false;
    double noDrawingAt = -1;  // the parameter at which the graph gives no drawing
    int suspended = 0;
    std::vector<double> valuesSet;
    std::shared_ptr<platform::BitmapImage> pixels;

    AnimatedGraph() {
        pixels = platform::BitmapImage::createRGBA(4, 3);
        auto* p = const_cast<uint8_t*>(pixels->bitmapData());
        // The cast keeps the low eight bits, so the pattern wraps: byte 36 holds 252 and byte 37
        // holds 259 − 256 = 3.
        for (int64_t i = 0; i < pixels->bytesPerPlane(); ++i) p[i] = static_cast<uint8_t>(i * 7);
    }

    bool sizeDependsOnAnimationParameter() const override { return sizeDepends; }
    KRSize drawingViewSize() const override { return {400, 300}; }
    std::optional<VQDrawingGroup::Ptr> frameDrawing(KRSize, const platform::PropertyList&) override {
        // An exact comparison: noDrawingAt has to be the very double that is set. Its default of
        // -1 lies outside the default range of 0 to 1.
        if (current == noDrawingAt) return std::nullopt;
        auto g = VQDrawingGroup::create();
        // The width follows the parameter, 62.5 at 0.25 and 70 at 1, so two frames can be told
        // apart by the block as well as by the wave.
        auto block = VQDrawingPathRectangle::createWithRect({20, 20, 60 + current * 10, 40});
        block->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
        g->addObject(block);
        g->addObject(waveAt(current));
        if (withBitmap) g->addObject(VQDrawingBitmap::createBitmap(pixels, {300, 200, 40, 30}));
        return g;
    }
    double animationDuration() const override { return duration; }
    double animationStarts() const override { return start; }
    double animationStops() const override { return stop; }
    double animationStep() const override { return step; }
    double currentAnimationTime() const override { return current; }
    // Repeated values are logged too, so the last entry tells whether the starting value was put
    // back.
    void setAnimationTime(double value) override {
        current = value;
        valuesSet.push_back(value);
    }
    // Zero again after a run means that each suspension was matched by a resumption.
    void suspendDrawing() override { ++suspended; }
    void resumeDrawing() override { --suspended; }
};

// A progress sheet on which the user aborts when asked for the nth time.
class AbortingProgress : public KRProgressBar {
public:
    explicit AbortingProgress(int abortAt) : KRProgressBar([] { return 0.0; }), abortAt_(abortAt) {}
    // The first abortAt_ questions are answered no and later ones yes: with 2 the answers are no,
    // no, yes; with 0 the first is already yes.
    bool userHasAborted() override { return ++asked_ > abortAt_; }

private:
    int abortAt_;
    int asked_ = 0;
};

// The disk "fills up": files of this process may not grow past the limit
// while the object lives (writes beyond it fail instead of stopping the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without privileges.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

class FramesFile {
public:
    explicit FramesFile(const std::filesystem::path& path)
        : path_(path), file_(VQDataFileBinary::initWithName(path.string())) {
        EXPECT_TRUE(file_) << path;
        if (file_) file_->readInContentOfFile(nullptr);
    }
    std::vector<double> doubles(const std::string& name) const {
        auto v = file_ ? file_->readArrayAs<double>(name) : std::nullopt;
        return v.value_or(std::vector<double>{});
    }
    double number(const std::string& name) const {
        auto v = doubles(name);
        // A missing entry, or one with more or fewer than one value, gives NAN, which equals
        // nothing and so fails an equality check.
        return v.size() == 1 ? v[0] : NAN;
    }
    std::string text(const std::string& name) const { return file_->readRawString(name).value_or(""); }
    std::vector<uint8_t> bytes(const std::string& name) const {
        // The entry is read as signed bytes; the conversion to unsigned keeps the bits, so -1
        // becomes 255.
        auto v = file_->readArrayAs<int8_t>(name);
        if (!v) return {};
        return std::vector<uint8_t>(v->begin(), v->end());
    }
    void saveBytes(const std::string& name, const std::filesystem::path& to) const {
        const auto b = bytes(name);
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // return.
        std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    bool contains(const std::string& name) const { return file_->binaryEntryForKey(name) != nullptr; }
    std::vector<std::string> namesInFileOrder() const {
        std::vector<std::pair<uint64_t, std::string>> at;
        // The offset comes first in the pair, so sorting puts the names in the order of their
        // data.
        for (const auto& name : file_->variablesNames()) at.emplace_back(file_->locationOfDataFor(name), name);
        std::sort(at.begin(), at.end());
        std::vector<std::string> names;
        for (auto& [offset, name] : at) names.push_back(name);
        return names;
    }
    const VQDataFileBinary::Ptr& file() const { return file_; }

private:
    std::filesystem::path path_;
    VQDataFileBinary::Ptr file_;
};

}  // namespace movie_test
