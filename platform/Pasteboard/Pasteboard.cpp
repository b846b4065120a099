/*
 * Keeps named boards in a process-wide registry, each a list of types with optional payloads
 * behind the board's own lock. declareTypes empties a board and lists types without payloads; the
 * setters then fill them in. Strings and property lists become bytes first, so every payload
 * passes through setDataForType, which applies the size limit and raises the change count. Until
 * its payload arrives, a type shows up in types() but counts as absent for the other readers. find
 * takes no lock itself: its callers must hold lock_.
 */
#include "platform/Pasteboard/Pasteboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include <unistd.h>

#include "platform/Pasteboard/PasteboardWriting.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace platform {
namespace {

std::mutex& registryLock() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<Pasteboard>>& registry() {
    static std::map<std::string, std::shared_ptr<Pasteboard>> boards;
    return boards;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUTF8(const Pasteboard::Bytes& bytes) {
    size_t i = 0, n = bytes.size();
    while (i < n) {
        // Runs of ASCII (most pasted text) eight bytes at a time.
        uint64_t word;
        // Copied with memcpy because the position may not be aligned for a 64-bit read. The mask
        // picks the top bit of each byte, which is clear only in ASCII, so one other byte sends
        // the group to the slower path.
        if (i + 8 <= n && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
            i += 8;
            continue;
        }
        uint8_t c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        // C0 and C1 could only start overlong forms, and leads above F4 only code points past
        // U+10FFFF, so they are refused at once.
        if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07;
        else return false;
        // Refuses a sequence cut off by the end. A lead with two bytes to follow needs three bytes
        // left, counting itself.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            uint8_t d = bytes[i + k];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // E2 82 AC gives 0x02, 0x82, then 0x20AC, which passes. E0 80 AF gives 0x2F, which fits in
        // one byte and is refused as overlong. Two-byte forms need no test, their lead having
        // ruled it out.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::shared_ptr<Pasteboard> Pasteboard::pasteboardWithName(const std::string& name) {
    std::lock_guard<std::mutex> guard(registryLock());
    // The lookup creates an empty slot for a new name, filled under the same lock, so two threads
    // asking for one name get the same board.
    auto& board = registry()[name];
    if (!board) board = std::make_shared<Pasteboard>(name);
    return board;
}

void Pasteboard::resetForTesting() {
    std::lock_guard<std::mutex> guard(registryLock());
    // The boards stay registered, so pointers already handed out still refer to the board found
    // under that name.
    for (auto& [name, board] : registry()) board->clearContents();
}

Pasteboard::Entry* Pasteboard::find(const std::string& type) {
    for (auto& e : entries_)
        if (e.type == type) return &e;
    return nullptr;
}

const Pasteboard::Entry* Pasteboard::find(const std::string& type) const {
    for (const auto& e : entries_)
        if (e.type == type) return &e;
    return nullptr;
}

const std::string& Pasteboard::processToken() {
    // The process number alone may come again after the process ended; a
    // random part keeps two processes apart that had the same number. A
    // process forked from this one draws its own.
    static std::mutex lock;
    static pid_t owner = 0;
    static std::string token;
    std::lock_guard<std::mutex> guard(lock);
    if (owner != ::getpid()) {
        owner = ::getpid();
        std::random_device device;
        std::uniform_int_distribution<uint64_t> draw;
        token = std::to_string(owner) + "-" + std::to_string(draw(device));
    }
    return token;
}

std::string Pasteboard::writer() const {
    std::lock_guard<std::mutex> guard(lock_);
    return writer_.empty() ? processToken() : writer_;
}

void Pasteboard::markWrittenBy(std::string token) {
    std::lock_guard<std::mutex> guard(lock_);
    // An empty writer_ stands for this process. That lets declareTypes take the board back just by
    // clearing it, and writer() turns it into the current token.
    writer_ = token == processToken() ? std::string() : std::move(token);
}

int64_t Pasteboard::declareTypes(const std::vector<std::string>& types) {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
    writer_.clear();
    // A type named twice is kept once, at its first place.
    for (const auto& t : types)
        if (!find(t)) entries_.push_back(Entry{t, std::nullopt});
    return ++changeCount_;
}

int64_t Pasteboard::changeCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return changeCount_;
}

bool Pasteboard::setDataForType(Bytes data, const std::string& type) {
    if (data.size() > kMaxPayloadBytes) return false;
    std::lock_guard<std::mutex> guard(lock_);
    Entry* e = find(type);
    // An undeclared type is added at the end rather than refused. Declaring and each payload raise
    // the count separately: one declaration and two payloads add 3.
    if (!e) {
        entries_.push_back(Entry{type, std::nullopt});
        e = &entries_.back();
    }
    e->data = std::move(data);
    ++changeCount_;
    return true;
}

bool Pasteboard::setStringForType(const std::string& text, const std::string& type) {
    return setDataForType(Bytes(text.begin(), text.end()), type);
}

bool Pasteboard::setPropertyListForType(const PropertyList& value, const std::string& type) {
    Bytes bytes = PropertyListCodec::toBinary(value);
    // Empty output is taken as a failed encoding; the board is left as it was.
    if (bytes.empty()) return false;
    return setDataForType(std::move(bytes), type);
}

bool Pasteboard::writeObjects(const std::vector<const PasteboardWriting*>& writers) {
    // The first writer to offer a type supplies it. If one offers text and link and the next link
    // and image, the first writes text and link, the second only image.
    std::vector<std::pair<std::string, const PasteboardWriting*>> offered;
    for (const PasteboardWriting* writer : writers) {
        if (!writer) continue;
        for (std::string& type : writer->writableTypesForPasteboard(*this))
            if (std::none_of(offered.begin(), offered.end(), [&](const auto& o) { return o.first == type; }))
                offered.emplace_back(std::move(type), writer);
    }
    std::vector<std::string> types;
    for (const auto& o : offered) types.push_back(o.first);
    // The lock is taken call by call, since the setters take it themselves and it is not
    // recursive. Another thread can thus see the types before their payloads.
    declareTypes(types);
    bool written = true;
    // A writer with no value leaves its type declared but empty, which is no failure. The setter
    // stands before "&& written" so that one failure does not keep later types from being written.
    for (const auto& [type, writer] : offered)
        if (std::optional<PropertyList> value = writer->pasteboardPropertyListForType(type))
            written = setPropertyListForType(*value, type) && written;
    return written;
}

std::vector<std::string> Pasteboard::types() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> list;
    for (const auto& e : entries_) list.push_back(e.type);
    return list;
}

std::optional<std::string> Pasteboard::availableTypeFromArray(const std::vector<std::string>& types) const {
    std::lock_guard<std::mutex> guard(lock_);
    // The caller's order decides the preference, not the order on the board.
    for (const auto& t : types)
        if (const Entry* e = find(t); e && e->data) return t;
    return std::nullopt;
}

bool Pasteboard::hasPayloadForType(const std::string& type) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = find(type);
    return e && e->data;
}

std::optional<Pasteboard::Bytes> Pasteboard::dataForType(const std::string& type) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = find(type);
    if (!e || !e->data) return std::nullopt;
    return *e->data;
}

std::optional<std::string> Pasteboard::stringForType(const std::string& type) const {
    // Checked and copied where it lies: a large text is copied once.
    std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = find(type);
    if (!e || !e->data || !isUTF8(*e->data)) return std::nullopt;
    return std::string(e->data->begin(), e->data->end());
}

std::optional<std::vector<std::string>> Pasteboard::stringArrayForType(const std::string& type) const {
    // Works on a copy, so decoding runs without the board's lock.
    auto data = dataForType(type);
    std::optional<PropertyList> list = data ? PropertyListCodec::fromData(*data) : std::nullopt;
    if (!list || !list->isArray()) return std::nullopt;
    std::vector<std::string> texts;
    // Items that are not strings are skipped: an array without strings gives an empty list, while
    // data that is no array gives none.
    for (const PropertyList& item : list->asArray())
        if (item.isString()) texts.push_back(item.asString());
    return texts;
}

}  // namespace platform
