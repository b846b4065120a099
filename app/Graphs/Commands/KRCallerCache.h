#pragma once
// A drawing cache that a caller hands in with a drawing pass ("Caller
// Cache" of the output information), for callers that draw a graph at
// another size or scale than its view (the thumbnails keep one each for
// their lifetime), so that they neither disturb nor depend on the commands'
// own caches. The caller owns it and decides how long it lives; each
// command reads and writes only its own entry.
//
// Entries are keyed by the command's serial number written as a 32-bit
// signed decimal ("%d"). An entry holds:
//   "Info"         the drawing information of the last computation through it
//   "Uncropped"    the drawing as computed, before cropping and scaling
//   "Final"        the drawing as handed out, cropped and scaled
//   "Change Count" the command's change count at that computation
//   "Context"      the command's "Cached Content" from that computation
// and, beside them, the cropping path the final drawing was cropped with,
// so that a new path of the cropping command forces a fresh crop.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class VQ1DAdezDrawingInfo;
class VQDrawingGroup;
class VQDrawingPath;

class KRCallerCache {
public:
    struct Entry {
        std::shared_ptr<VQ1DAdezDrawingInfo> info;
        std::shared_ptr<VQDrawingGroup> uncropped;
        std::shared_ptr<VQDrawingGroup> final;
        std::optional<int32_t> changeCount;
        std::any context;
        std::shared_ptr<VQDrawingPath> finalCroppedWith;
    };

    // The key of a command's entry: its serial number as a 32-bit signed decimal.
    static std::string keyForSerialNumber(int64_t serialNumber);
    // The entry of the key, made empty on first use.
    Entry& entryForKey(const std::string& key) { return entries_[key]; }
    // None when there is no entry under the key.
    const Entry* findEntry(const std::string& key) const;
    void removeEntry(const std::string& key) { entries_.erase(key); }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::map<std::string, Entry> entries_;
};
