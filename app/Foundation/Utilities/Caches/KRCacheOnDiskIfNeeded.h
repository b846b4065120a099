#pragma once
// Holds one array (32-bit integers, doubles or characters). When all held
// arrays together grow very large, those not used since a cut-off are
// written to temporary files and freed; an array is read back when its
// holder is asked for it. A write that fails leaves the array in memory, so
// nothing is lost. Arrays of fewer than 1000 elements or bytes stay in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQArrayContainer;

class KRCacheOnDiskIfNeeded {
public:
    static constexpr int64_t kClearAbove = 10'000'000'000;
    static constexpr int64_t kStopClearingBelow = 600'000'000;

    static std::shared_ptr<KRCacheOnDiskIfNeeded> createWithObject(std::shared_ptr<VQArrayContainer> array);
    explicit KRCacheOnDiskIfNeeded(std::shared_ptr<VQArrayContainer> array);
    ~KRCacheOnDiskIfNeeded();
    KRCacheOnDiskIfNeeded(const KRCacheOnDiskIfNeeded&) = delete;
    KRCacheOnDiskIfNeeded& operator=(const KRCacheOnDiskIfNeeded&) = delete;

    // The array, read back from its file when it was written out (as a
    // one-dimensional array of the same elements); none when it cannot be read.
    std::shared_ptr<VQArrayContainer> object();
    int64_t length() const { return length_; }
    int64_t size() const { return size_; }
    int64_t memoryUsed() const;
    std::string description() const;
    bool isInMemory() const { return array_ != nullptr; }
    bool hasFile() const { return file_.has_value(); }
    const std::optional<std::string>& fileOnDisk() const { return file_; }

    void compactMemory();
    void flushMemoryBefore(double time);
    void clearIfBefore(double time);

    // Process-wide totals of arrays held in memory and on disk.
    static int64_t totalInCache();
    static int64_t totalOnDisk();
    // Seconds of the clock holders use; tests set their own.
    static void setClock(std::function<double()> clock);
    static double now();
    // Test helper: forget when the last full flush happened.
    static void resetForTesting();

private:
    bool writeOut();

    std::shared_ptr<VQArrayContainer> array_;
    std::optional<std::string> file_;
    int64_t size_ = 0;
    int64_t length_ = 0;
    int type_ = 0;  // 1 integers, 2 doubles, 3 characters, 0 anything else
    double lastTimeUsed_ = 0;
};
