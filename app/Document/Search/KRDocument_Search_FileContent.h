#pragma once
// What the search window shows of the selected document: its quick-look
// image and its list of columns (indented by column groups), with the
// description text and icon of each column type and the placement of a
// row's cells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class VQDataFile;

class KRDocument_Search_FileContent {
public:
    // The package or single-file kind by the extension; none for others.
    static std::unique_ptr<KRDocument_Search_FileContent> initWithFileName(const std::string& path);
    virtual ~KRDocument_Search_FileContent() = default;

    const std::string& fileName() const { return fileName_; }
    // The encoded image (PNG), when there is one.
    const std::optional<std::vector<uint8_t>>& thumbnail() const { return thumbnail_; }
    // Rows: "Property", "Name" (when present), "Type", "Indentation".
    const std::vector<platform::PropertyList>& columnList() const { return columnList_; }

    static std::vector<platform::PropertyList> convertColumnList(const platform::PropertyList& columns);

    struct TypeLook {
        std::optional<std::string> description;  // none: no description cell
        std::optional<std::string> icon;         // none: no icon
        bool known = true;
    };
    // The description text and icon of a row type ("missing - %@" is logged
    // for a type without one).
    static TypeLook lookOfType(const std::string& type);

    // What a row's cells show and where.
    struct Cells {
        std::optional<std::string> descriptionCell;  // "Description", "Description with Button" or none
        std::string descriptionText;
        std::string mainCell;                        // "Comment" (text block) or "Standard"
        double textX = 0, textWidth = 0;
        bool textButton = false;                     // the text block's button instead of an icon
        double buttonX = 0, iconX = 0;
        std::optional<std::string> icon;
        std::string text;
    };
    static Cells cellsForRow(const platform::PropertyList& row);

protected:
    explicit KRDocument_Search_FileContent(std::string path) : fileName_(std::move(path)) {}
    std::string fileName_;
    std::optional<std::vector<uint8_t>> thumbnail_;
    std::vector<platform::PropertyList> columnList_;
};

class KRDocument_Search_FileContent_ambrl : public KRDocument_Search_FileContent {
public:
    explicit KRDocument_Search_FileContent_ambrl(std::string path);
};

class KRDocument_Search_FileContent_ambrls : public KRDocument_Search_FileContent {
public:
    explicit KRDocument_Search_FileContent_ambrls(std::string path);
    const std::shared_ptr<VQDataFile>& dataFile() const { return dataFile_; }

private:
    std::shared_ptr<VQDataFile> dataFile_;
};
