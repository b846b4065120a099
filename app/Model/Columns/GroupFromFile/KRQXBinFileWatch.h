#pragma once
// Follows a linked data file while another program writes it: the file's
// folder is watched, and each batch of changes compares the file's
// modification time and size (and its ".sync" companion's) with what was
// seen last. A file that ends with its index is reloaded whole; a growing
// file is read up to the length its companion declares complete (the first
// 8 bytes, a little-endian signed 64-bit count), never past the file's end.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class FileWatcher;
}

class KRQXBinFileWatch {
public:
    struct Actions {
        // Reload the file whole.
        std::function<void()> reloadWhole;
        // Read what was appended up to the byte count (-1: to the end):
        // -1 failed, 0 nothing new, 1 new entries.
        std::function<int(int64_t untilLocation)> readAppended;
    };
    explicit KRQXBinFileWatch(Actions actions);
    ~KRQXBinFileWatch();
    KRQXBinFileWatch(const KRQXBinFileWatch&) = delete;
    KRQXBinFileWatch& operator=(const KRQXBinFileWatch&) = delete;

    // Brings the watch up to date with the path: stops it when no file is
    // there; a file in the folder already watched keeps the watch.
    void monitorFile(const std::string& path);
    void disconnectStream();
    // The reaction to a batch of changes (called by the watch itself).
    void checkFileUpdate();

    bool isWatching() const;
    const std::optional<std::string>& monitoringSyncFile() const { return syncFile_; }
    // The companion's path of a linked file ("a.qxbin" → "a.sync"); none for
    // other endings.
    static std::optional<std::string> syncPathFor(const std::string& path);

private:
    struct Attributes {
        int64_t modified = 0;  // nanoseconds
        int64_t size = 0;
        bool operator==(const Attributes&) const = default;
    };
    static std::optional<Attributes> attributesOf(const std::string& path);

    Actions actions_;
    std::unique_ptr<platform::FileWatcher> watcher_;
    std::string folder_, file_;
    std::optional<std::string> syncFile_;
    std::optional<Attributes> fileInformation_, syncInformation_;
};
