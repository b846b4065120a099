#pragma once
// Sharing a document as an online example: the document's file is copied
// into a temporary folder, zipped, and sent to the example service with its
// index text, thumbnail and a bookmark of its file; archives above 700,000
// bytes go in chunks of 400,000. The service's base address is a setting.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyList.h"

class KRAmbrelExampleController : public std::enable_shared_from_this<KRAmbrelExampleController> {
public:
    static constexpr const char* kServiceAddressSetting = "Example Service Address";
    static constexpr int64_t kWholeArchiveLimit = 700000;
    static constexpr int64_t kChunkSize = 400000;
    // Whether a share may tell the service where the document lives (its
    // path and a bookmark of its file): off unless the user turned it on;
    // otherwise both fields go empty.
    static constexpr const char* kSendDocumentLocationSetting = "Example Upload Sends Document Location";

    // What the document gives for a share.
    struct Source {
        std::string fileName;                 // the document's file; empty when never saved
        std::string uuid;
        std::optional<std::string> indexText;  // its first non-empty text block
        std::optional<std::vector<uint8_t>> thumbnailPNG;
        std::vector<uint8_t> bookmark;        // empty when none can be made
        bool sendLocation = false;            // the path and bookmark go only when allowed
    };
    static bool sendsDocumentLocation();

    // What a window that shows a share follows, and how it stops it: where
    // the upload is, the archive's bytes sent of all, and a stop asked for
    // (the request under way is broken off, nothing more is sent and the
    // gallery is not reloaded). Written by the upload's thread.
    struct ShareProgress {
        enum class Step { Sending, Done, Refused, Failed, Cancelled };
        std::atomic<Step> step{Step::Sending};
        std::atomic<int64_t> sent{0};
        std::atomic<int64_t> total{0};
        std::atomic<bool> cancel{false};
    };

    static std::shared_ptr<KRAmbrelExampleController> shared();

    // Copies the document and starts the upload thread; beeps and answers
    // false when it cannot be shared. The progress, when given, follows it.
    bool shareFile(const Source& source, std::shared_ptr<ShareProgress> progress = nullptr);
    // The upload of a prepared folder holding "temp.ambrl" (worker thread);
    // the folder is removed when done.
    void shareFileInFolder(const std::string& folder, const Source& source,
                           const std::shared_ptr<ShareProgress>& progress = nullptr);
    // Main thread, after an upload: the shared template gallery reloads its
    // list (or what was set in its place).
    void finishedCopyingFileToServer();
    void setReloadFromServer(std::function<void()> reload) { reloadFromServer_ = std::move(reload); }

    // A form post to a script of the service: the reply dictionary, or none
    // (reported as "Nothing came back", "Response was empty", "Not a dictionary").
    // A progress given stops the request when a stop is asked for.
    static std::optional<platform::PropertyList> postWithURLArguments(const std::string& script,
                                                                      const platform::Http::Fields& fields,
                                                                      ShareProgress* progress = nullptr);
    static std::string base64Lines(const void* bytes, size_t length);

    // Sends an archive for an accepted example: whole up to 700,000 bytes,
    // else in chunks of 400,000 until one is refused (false then).
    static bool sendArchive(const std::string& archive, const std::string& token, ShareProgress* progress = nullptr);

private:
    static bool uploadChunks(const std::string& archive, int64_t size, const std::string& token,
                             ShareProgress* progress);
    std::function<void()> reloadFromServer_;
};
