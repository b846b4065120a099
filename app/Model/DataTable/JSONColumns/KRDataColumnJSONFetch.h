#pragma once
// One reload of a JSON table group: reads a web address (with its query) or
// a local file on a queue thread, converts the text into a content file, and
// hands the result, wrapped in a cache entry under the key it was fetched
// with, to the main thread, waiting until it has been taken.
#include <functional>
#include <mutex>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DataDocumentTable_Import_Container;
class VQContainerFileName;

// A fetched content under its key (address followed by the query); no file
// when the source could not be converted.
struct KRDataColumnJSONCache {
    std::string cacheKey;
    std::shared_ptr<VQContainerFileName> resultFile;
};

class KRDataColumnJSONFetch {
public:
    // Gets the entry, or none when nothing could be read, on the main thread.
    using Receiver = std::function<void(std::shared_ptr<KRDataColumnJSONCache>)>;

    KRDataColumnJSONFetch(std::string urlForJSON, std::string arguments, Receiver receiver);

    // The Import Special converter a local file is read through (none: the
    // built-in JSON and CSV readings). Set before the fetch runs.
    void setConverter(std::shared_ptr<DataDocumentTable_Import_Container> converter) {
        converter_ = std::move(converter);
    }
    // The content file the converter makes of a file, or none.
    static std::shared_ptr<VQContainerFileName> parseUsingConverter(DataDocumentTable_Import_Container& converter,
                                                                    const std::string& path);

    // Runs on a queue thread; returns after the receiver has run.
    void main();
    // Drops the receiver: a result that arrives later is not handed over.
    void disconnectFromParent();

    // The content file of a JSON or CSV text (a temporary ".qxbin"), or none
    // when the text is JSON without rows or does not read.
    static std::shared_ptr<VQContainerFileName> createFile(std::string_view text);
    // The query of key/value lines: "?k=v&k2=v2", both sides escaped; lines
    // with an empty key or value, and repeated keys, do not count.
    static std::string argumentForJSON(const std::vector<std::pair<std::string, std::string>>& lines);

private:
    std::optional<std::string> readSource() const;
    void sendParentInformation(std::shared_ptr<KRDataColumnJSONCache> entry);

    std::string urlForJSON_;
    std::string arguments_;
    Receiver receiver_;
    std::shared_ptr<DataDocumentTable_Import_Container> converter_;
    std::mutex mutex_;
};
