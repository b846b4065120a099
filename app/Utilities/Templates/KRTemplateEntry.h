#pragma once
// One template of the gallery: a record of the example service's list (or a
// local document package), its title and search text, category, dates and
// size, its search grade, and its thumbnail and archive as the gallery
// fetches and unpacks them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KROpenTemplateController;

class KRTemplateEntry {
public:
    KRTemplateEntry(std::string uuid, const platform::PropertyList& info, KROpenTemplateController* owner);
    // A local document package.
    static KRTemplateEntry initWithFile(const std::string& path);

    void reloadWithInfo(const platform::PropertyList& info);

    const std::optional<std::string>& uuid() const { return uuid_; }
    int32_t categoryType() const { return categoryType_; }
    double created() const { return created_; }
    double updated() const { return updated_; }
    int64_t size() const { return size_; }
    const std::string& textForDescription() const { return title_; }
    const std::string& textForSearching() const { return searchText_; }
    void setSearchGrade(int32_t grade) { searchGrade_ = grade; }
    int32_t searchGrade() const { return searchGrade_; }
    bool isIncluded() const { return isIncluded_; }
    void isIncludedInList() { isIncluded_ = true; }
    void notIncludedInList() { isIncluded_ = false; }

    // The template's document: the local path, the unpacked copy, the
    // cached archive unpacked, or none while (or after starting) a download.
    std::optional<std::string> path();
    bool downloadingFile() const { return downloadingFile_; }
    // Main thread: the end of an archive download (none when it failed).
    void setFileFromDownload(const std::optional<std::string>& file);
    // Unpacks the cached archive's temp.ambrl to `target`.
    bool uncompress(const std::string& target) const;

    // The thumbnail: its file is asked for when missing; failures retry up to five times.
    void requestThumbnail();
    void setThumbnailFromData(const std::optional<std::vector<uint8_t>>& data);
    bool downloadingThumbnail() const { return downloadingThumbnail_; }
    int32_t numberOfTimesFailed() const { return numberOfTimesFailed_; }
    // Frames of the thumbnail strip (its width over 170, rounded); 0 without one.
    int32_t numberOfFrames() const { return frames_; }

    // Whether a text is a plain uuid (hexadecimal groups 8-4-4-4-12): only
    // such a server name may name files.
    static bool isPlainUUID(const std::string& text);

private:
    KRTemplateEntry() = default;
    void takeInfo(const platform::PropertyList& info);
    void deleteFiles() const;

    std::optional<std::string> path_;
    double updated_ = 0, created_ = 0;
    int64_t size_ = 0;
    std::optional<std::string> uuid_;
    bool downloadingThumbnail_ = false, downloadingFile_ = false;
    bool isIncluded_ = false;
    int32_t numberOfTimesFailed_ = 0;
    std::string title_, searchText_;
    int32_t categoryType_ = 0;
    int32_t searchGrade_ = 0;
    int32_t frames_ = 0;
    KROpenTemplateController* owner_ = nullptr;
};
