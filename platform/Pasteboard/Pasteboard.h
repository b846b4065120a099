#pragma once
// Pasteboards within the program: the general one (copy and paste), the one
// a drag carries, and any other by name. A pasteboard holds one payload per
// type name, declared together and replaced together; readers ask for the
// types they know, in their own order of preference. Every write counts up
// the change count, so a reader can tell whether what it read is still there.
//
// Payloads are bytes (texts are UTF-8), held as written: a reader treats
// them as outside input, since whatever put them there may be any part of
// the program acting for anything the user copied. Each payload is limited
// to kMaxPayloadBytes; a larger one is refused.
//
// Thread-safe: exports may write from worker threads while the main thread
// reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {

class PasteboardWriting;

class Pasteboard {
public:
    using Bytes = std::vector<uint8_t>;

    // The type of plain UTF-8 text.
    static constexpr const char* kStringType = "public.utf8-plain-text";
    // The types of styled text as RTF and as HTML (UTF-8 unless it starts with a byte-order mark).
    static constexpr const char* kRTFType = "public.rtf";
    static constexpr const char* kHTMLType = "public.html";
    static constexpr const char* kGeneralName = "General";
    static constexpr const char* kDragName = "Drag";
    static constexpr size_t kMaxPayloadBytes = size_t(64) << 20;

    explicit Pasteboard(std::string name) : name_(std::move(name)) {}
    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    // The shared pasteboards: one per name for the life of the program.
    static std::shared_ptr<Pasteboard> generalPasteboard() { return pasteboardWithName(kGeneralName); }
    static std::shared_ptr<Pasteboard> dragPasteboard() { return pasteboardWithName(kDragName); }
    static std::shared_ptr<Pasteboard> pasteboardWithName(const std::string& name);
    // Empties every shared pasteboard (tests).
    static void resetForTesting();

    const std::string& name() const { return name_; }
    bool isDragPasteboard() const { return name_ == kDragName; }

    // A token that names this process among the program's running copies:
    // the same for the life of the process, unlike any other's.
    static const std::string& processToken();
    // The token of the process that wrote the contents: this process's own
    // unless they were read from another running copy (markWrittenBy).
    std::string writer() const;
    bool writtenByAnotherProcess() const { return writer() != processToken(); }
    // Names the process that wrote the present contents; the next
    // declaration of types makes them this process's own again.
    void markWrittenBy(std::string token);

    // Drops every payload and declares the types (in order of preference,
    // duplicates dropped); answers the new change count.
    int64_t declareTypes(const std::vector<std::string>& types);
    int64_t clearContents() { return declareTypes({}); }
    int64_t changeCount() const;

    // Sets the payload of a type, declaring the type after the others when it
    // was not declared. False (nothing changes) for a payload too large.
    bool setDataForType(Bytes data, const std::string& type);
    bool setStringForType(const std::string& text, const std::string& type);
    // A binary property list; false when the value cannot be written as one.
    bool setPropertyListForType(const PropertyList& value, const std::string& type);
    // Replaces the contents by what the writers offer: every type they name,
    // in their order, each with the property list of the first writer that
    // names it. False when a payload could not be written.
    bool writeObjects(const std::vector<const PasteboardWriting*>& writers);

    // The declared types in order, and the first of the given ones that has a payload.
    std::vector<std::string> types() const;
    std::optional<std::string> availableTypeFromArray(const std::vector<std::string>& types) const;
    bool hasPayloadForType(const std::string& type) const;

    // The payload as written; none without one.
    std::optional<Bytes> dataForType(const std::string& type) const;
    // A payload that is not valid UTF-8 gives none.
    std::optional<std::string> stringForType(const std::string& type) const;
    // A binary or XML property list of texts (file names, for one); the
    // entries that are not texts are left out, none when it is no array.
    std::optional<std::vector<std::string>> stringArrayForType(const std::string& type) const;

private:
    struct Entry {
        std::string type;
        std::optional<Bytes> data;
    };
    Entry* find(const std::string& type);
    const Entry* find(const std::string& type) const;

    const std::string name_;
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    int64_t changeCount_ = 0;
    // Empty: this process.
    std::string writer_;
};

}  // namespace platform
