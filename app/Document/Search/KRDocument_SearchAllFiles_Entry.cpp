/*
 * Builds the search record of one document, fills in its notes and tests it against the filter.
 * initWithName works from the file system's attributes alone and leaves the notes unset.
 * updateIndexBasedOnKnownUpdatedInfoChanged then takes them from a cached record with the same
 * key, or has readNotes extract them from the document. foundInCombined compares text as it
 * stands, so it relies on the stored names and notes being in lower case and on callers passing
 * their terms that way.
 */
#include "app/Document/Search/KRDocument_SearchAllFiles_Entry.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sys/stat.h>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Text/AsciiCase.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

// Seconds since 2001 of a timespec.
double since2001(const struct timespec& t) {
    // The system counts from 1970; the offset moves the origin to 2001, so earlier times come out
    // negative.
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9 - PropertyList::kReferenceDateOffset;
}

}  // namespace

// The whole extension is compared, case included: "a.ambrls" and "a.AMBRL" both count as single
// files.
bool KRDocument_SearchAllFiles_Entry::isPackage() const { return fs::path(fullFileName_).extension() == ".ambrl"; }

std::optional<KRDocument_SearchAllFiles_Entry> KRDocument_SearchAllFiles_Entry::initWithName(const std::string& path) {
    KRDocument_SearchAllFiles_Entry entry;
    entry.fullFileName_ = path;
    const std::string attributesOf = entry.isPackage() ? (fs::path(path) / "Content.plist").string() : path;
    struct stat info {};
    // Requiring a regular file also turns away a folder that merely bears the single-file
    // extension.
    if (::stat(attributesOf.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // "/Home/Notes/Plan A.ambrl" gives the folder "/home/notes" and the name "plan a".
    entry.folderName_ = platform::asciiLowercase(fs::path(path).parent_path().string());
    entry.fileName_ = platform::asciiLowercase(fs::path(path).stem().string());
    entry.modified_ = since2001(info.st_mtim);
    // The birth time is not in stat; the status change time is the closest
    // that every file system keeps.
    entry.created_ = std::min(since2001(info.st_ctim), entry.modified_);
    entry.fileID_ = static_cast<int64_t>(info.st_ino);
    // File number, size and modification time (five decimals, a point whatever the locale).
    char time[64];
    auto end = std::to_chars(time, time + sizeof time, entry.modified_, std::chars_format::fixed, 5).ptr;
    // File number 42, size 1000 and time 5.5 give "42:1000:5.50000". to_chars writes no
    // terminating zero, so the string is bounded by end.
    entry.uniqueIdentifier_ = std::to_string(static_cast<long long>(info.st_ino)) + ":" +
                              std::to_string(static_cast<long long>(info.st_size)) + ":" + std::string(time, end);
    return entry;
}

void KRDocument_SearchAllFiles_Entry::readNotes() {
    std::vector<std::string> texts;
    if (isPackage()) {
        texts = textsOfPackage(fullFileName_);
    } else if (auto read = textsOfSingleFile(fullFileName_)) {
        texts = std::move(*read);
    }
    // No texts and a failed read both clear the notes, replacing those of an earlier read.
    if (texts.empty()) {
        combinedNotes_.reset();
        return;
    }
    std::string joined;
    // The line break keeps a word from matching across two texts: "Ab" and "Cd" become "ab\ncd",
    // where "bc" is not found.
    for (size_t i = 0; i < texts.size(); ++i) joined += (i ? "\n" : "") + texts[i];
    combinedNotes_ = platform::asciiLowercase(std::move(joined));
}

void KRDocument_SearchAllFiles_Entry::updateIndexBasedOnKnownUpdatedInfoChanged(const PropertyList& known,
                                                                                PropertyList* updated,
                                                                                bool& changed) {
    const PropertyList* record = known.isDictionary() ? known.get(fullFileName_) : nullptr;
    const PropertyList* key = record && record->isDictionary() ? record->get("Key") : nullptr;
    if (key && key->isString() && key->asString() == uniqueIdentifier_) {
        const PropertyList* text = record->get("Text");
        // A matching record without "Text" means the document had no notes, so it is not read
        // again.
        combinedNotes_ = text && text->isString() ? std::optional(text->asString()) : std::nullopt;
        if (updated) updated->set(fullFileName_, *record);
        return;
    }
    // Set but never reset here, so one flag can gather the result over many entries.
    changed = true;
    readNotes();
    if (!updated) return;
    auto fresh = PropertyList::dictionary({{"Key", PropertyList::string(uniqueIdentifier_)}});
    if (combinedNotes_) fresh.set("Text", PropertyList::string(*combinedNotes_));
    updated->set(fullFileName_, std::move(fresh));
}

// Both time limits are inclusive, and each word must occur somewhere in the notes, also as part of
// a longer word.
bool KRDocument_SearchAllFiles_Entry::foundInCombined(const std::vector<std::string>& words,
                                                      const std::string& folder, const std::string& file,
                                                      double minTime, double maxTime) const {
    if (!folder.empty() && folderName_.find(folder) == std::string::npos) return false;
    if (!file.empty() && fileName_.find(file) == std::string::npos) return false;
    if (modified_ < minTime || modified_ > maxTime) return false;
    if (words.empty()) return true;
    if (!combinedNotes_) return false;
    for (const auto& word : words)
        if (combinedNotes_->find(word) == std::string::npos) return false;
    return true;
}

std::optional<std::string> KRDocument_SearchAllFiles_Entry::textFromTokens(const PropertyList& title) {
    if (!title.isArray()) return std::nullopt;
    std::optional<std::string> joined;
    for (const auto& token : title.asArray()) {
        if (!token.isString()) continue;
        // Other tokens leave no gap: "Speed", 5, "km/h" gives "Speed km/h".
        joined = joined ? *joined + " " + token.asString() : token.asString();
    }
    return joined;
}
