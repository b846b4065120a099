#pragma once
// One document found by the search over all documents: its path, names in
// lower case, dates, file number, identity key and the texts a user wrote
// into it (text blocks, comments, graph names, canvas titles, parameter
// texts), read from the document or taken from the cache when the document
// is unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRDocument_SearchAllFiles_Entry {
public:
    // None when the attributes cannot be read (for a package: its
    // "Content.plist").
    static std::optional<KRDocument_SearchAllFiles_Entry> initWithName(const std::string& path);

    const std::string& fullFileName() const { return fullFileName_; }
    const std::string& folderName() const { return folderName_; }
    const std::string& fileName() const { return fileName_; }
    double created() const { return created_; }
    double modified() const { return modified_; }
    int64_t fileID() const { return fileID_; }
    const std::optional<std::string>& combinedNotes() const { return combinedNotes_; }
    const std::string& uniqueIdentifier() const { return uniqueIdentifier_; }
    bool isPackage() const;

    // Takes the notes from `known` (path -> {"Key", "Text"}) when the identity
    // key matches, else reads them from the document and sets changed; the
    // record goes into updated when one is given.
    void updateIndexBasedOnKnownUpdatedInfoChanged(const platform::PropertyList& known,
                                                   platform::PropertyList* updated, bool& changed);
    // Reads the notes from the document again (no cache).
    void readNotes();

    bool foundInCombined(const std::vector<std::string>& words, const std::string& folder, const std::string& file,
                         double minTime, double maxTime) const;
    // The text tokens of a title joined by single spaces; none without one.
    static std::optional<std::string> textFromTokens(const platform::PropertyList& title);
    // The texts of a document in document order (columns, graphs, parameters).
    static std::vector<std::string> textsOfPackage(const std::string& path);
    static std::optional<std::vector<std::string>> textsOfSingleFile(const std::string& path);

private:
    std::string fullFileName_;
    std::string folderName_;
    std::string fileName_;
    double created_ = 0;
    double modified_ = 0;
    int64_t fileID_ = 0;
    std::optional<std::string> combinedNotes_;
    std::string uniqueIdentifier_;
};
