/*
 * Turns a document file on disk into the preview the search window shows: an image and a flat list
 * of column rows. The factory picks a subclass by extension, and its constructor does all the
 * reading, from a folder or from blocks in one data file. Both kinds then pass their property list
 * through the same checks and conversion, so the rows look alike whatever the storage. Missing or
 * malformed content leaves the image or the rows empty and raises no error here. Row layout is a
 * separate static step that needs only a converted row.
 */
#include "app/Document/Search/KRDocument_Search_FileContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/DataStorage/VQDataFile.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

// Null covers a non-dictionary, an absent key and a value of another type alike, so callers need a
// single test. The result points at the stored string, so the property list must outlive its use.
const std::string* stringAt(const PropertyList& d, const char* key) {
    const PropertyList* v = d.isDictionary() ? d.get(key) : nullptr;
    return v && v->isString() ? &v->asString() : nullptr;
}

// The result points into the content passed in, which is why both constructors keep that content
// in a named local until the conversion is done.
const PropertyList* columnsOf(const std::optional<PropertyList>& content) {
    const PropertyList* columns = content && content->isDictionary() ? content->get("Columns") : nullptr;
    return columns && columns->isArray() ? columns : nullptr;
}

// Indentation per column group, and the text field's place without one.
constexpr double kIndentStep = 15;
constexpr double kTextX = 24;
constexpr double kTextWidth = 376;

}  // namespace

std::unique_ptr<KRDocument_Search_FileContent> KRDocument_Search_FileContent::initWithFileName(const std::string& path) {
    // The extension includes its dot and is compared exactly, so "a.AMBRL" gets no object.
    const std::string extension = fs::path(path).extension().string();
    if (extension == ".ambrl") return std::make_unique<KRDocument_Search_FileContent_ambrl>(path);
    if (extension == ".ambrls") return std::make_unique<KRDocument_Search_FileContent_ambrls>(path);
    return nullptr;
}

KRDocument_Search_FileContent_ambrl::KRDocument_Search_FileContent_ambrl(std::string path)
    : KRDocument_Search_FileContent(std::move(path)) {
    std::ifstream in(fs::path(fileName_) / "QuickLook" / "Preview.png", std::ios::binary);
    // A missing image leaves the optional empty, while a file that opens but holds no bytes gives
    // an engaged, empty vector.
    if (in) thumbnail_ = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto content = platform::PropertyListCodec::readFile(fs::path(fileName_) / "Content.plist");
    if (const PropertyList* columns = columnsOf(content)) columnList_ = convertColumnList(*columns);
}

KRDocument_Search_FileContent_ambrls::KRDocument_Search_FileContent_ambrls(std::string path)
    : KRDocument_Search_FileContent(std::move(path)) {
    dataFile_ = VQDataFile::openFileName(fileName_);
    // The object still exists when the file cannot be opened; it then has no image, no rows and a
    // null data file.
    if (!dataFile_) return;
    if (auto image = dataFile_->readDataBlock("QuickLook")) thumbnail_ = image->bytes;
    auto block = dataFile_->readDataBlock("plist");
    const auto content = block ? platform::PropertyListCodec::fromData(block->bytes) : std::nullopt;
    if (const PropertyList* columns = columnsOf(content)) columnList_ = convertColumnList(*columns);
}

// Flattens the nested groups into rows that carry their depth. From depth 0, an opener gives a row
// at 0, the columns inside it rows at 1, and the closer gives no row but returns the depth to 0.
std::vector<PropertyList> KRDocument_Search_FileContent::convertColumnList(const PropertyList& columns) {
    std::vector<PropertyList> rows;
    int64_t depth = 0;
    for (const auto& column : columns.asArray()) {
        if (!column.isDictionary()) continue;
        // A column without a type is kept as a row with an empty type.
        const std::string type = stringAt(column, "Type") ? *stringAt(column, "Type") : std::string();
        if (type == "Line Number" || type == "Row Number" || type == "Divider") continue;
        if (type == "Close Collapser") {
            // A closer with no matching opener stays at 0, so indentation is never negative.
            depth = std::max<int64_t>(0, depth - 1);
            continue;
        }
        // The whole column goes along because the cells later read its "Comment Note" or "Text
        // String".
        auto row = PropertyList::dictionary({{"Property", column}});
        if (const std::string* name = stringAt(column, "Name")) row.set("Name", PropertyList::string(*name));
        row.set("Type", PropertyList::string(type == "Open Collapser" ? "Open Group" : type));
        row.set("Indentation", PropertyList::integer(depth));
        rows.push_back(std::move(row));
        // Raised only after the row is stored, so the group's own row sits one level outside its
        // members.
        if (type == "Open Collapser") ++depth;
    }
    return rows;
}

KRDocument_Search_FileContent::TypeLook KRDocument_Search_FileContent::lookOfType(const std::string& type) {
    static const std::map<std::string, std::pair<const char*, const char*>> table = {
        {"Open Group", {"", "Column Collapser"}},
        {"Ascii", {"Number", "Column Number"}},
        {"Plot Action", {"Plot Action", "Column Number Computed"}},
        {"Expression", {"Expression", "Column Expression"}},
        {"String", {"Text", "Column String"}},
        {"Date", {"Date", "Column Date"}},
        {"From Command", {"From Command", "Column Number Computed"}},
        {"QXBin Number", {"Number from File", "QXBin Number"}},
        {"QXBin Text", {"Text from File", "QXBin Text"}},
        {"QXBin File", {"File", "QXBin File"}},
        {"Binary", {"Binary Number", "Column Binary"}},
        {"Database Number", {"Database Number", "Column Number Database"}},
        {"Database Text", {"Database Text", "Column Text Database"}},
        {"Database Date", {"Database Date", "Column Date Database"}},
        {"Open Database Table", {"Database Table", "DatabaseTable"}},
        {"Open Database", {"Database", "DatabaseGroup"}},
        {"Map Text", {"Map Column", "Column Number Computed"}},
        {"String Expression", {"Text Expression", "Column Text Computed"}},
        {"Masked Column", {"Masked Column", "Column Number Computed"}},
        {"JSON Text", {"Text", "Column Text JSON"}},
        {"JSON Date", {"Date", "Column Date JSON"}},
        {"JSON Number", {"Number", "Column Number JSON"}},
        {"Open JSON Table", {"Table from File", "QXBin File"}},
        {"Redirected Column", {"Redirected", "Column Number Computed"}},
    };
    // Text blocks are known but have no look; returning before the lookup keeps them out of the
    // log.
    if (type == "Text Block") return {std::nullopt, std::nullopt, true};
    auto found = table.find(type);
    if (found != table.end()) return {std::string(found->second.first), std::string(found->second.second), true};
    // An unlisted type serves as its own description, without an icon, so its row still says
    // something.
    platform::SystemLog::write("missing - " + type);
    return {type, std::nullopt, false};
}

KRDocument_Search_FileContent::Cells KRDocument_Search_FileContent::cellsForRow(const PropertyList& row) {
    Cells cells;
    const std::string type = stringAt(row, "Type") ? *stringAt(row, "Type") : std::string();
    const PropertyList* property = row.get("Property");
    const double indent = static_cast<double>(row.get("Indentation") ? row.get("Indentation")->asInteger() : 0) *
                          kIndentStep;
    const bool textBlock = type == "Text Block";
    if (!textBlock) {
        const TypeLook look = lookOfType(type);
        const std::string* comment = property ? stringAt(*property, "Comment Note") : nullptr;
        if (comment) {
            cells.descriptionCell = "Description with Button";
            // The type's description wins over the note. A group's description is empty, so there
            // the note itself becomes the text.
            cells.descriptionText = look.description && !look.description->empty() ? *look.description : *comment;
        } else if (look.description) {
            cells.descriptionCell = "Description";
            cells.descriptionText = *look.description;
        }
        cells.icon = look.icon;
    }
    cells.mainCell = textBlock ? "Comment" : "Standard";
    // The indent moves the left edge and shortens the width equally, so the right edge stays at
    // 400: at depth 2 the text starts at 54 and is 346 wide.
    cells.textX = kTextX + indent;
    cells.textWidth = kTextWidth - indent;
    cells.textButton = textBlock;
    // Button and icon share one place, since a row shows one or the other as textButton tells.
    cells.buttonX = indent + 1;
    cells.iconX = indent + 1;
    if (textBlock) {
        const std::string* text = property ? stringAt(*property, "Text String") : nullptr;
        cells.text = text ? *text : std::string();
    } else {
        cells.text = stringAt(row, "Name") ? *stringAt(row, "Name") : std::string();
    }
    return cells;
}
