#pragma once
// What both document readers and the package writer share: the one table of
// stored column kinds, names from a package reduced to a plain component,
// and the safe replacement of a package folder.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files/AtomicFolder.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelDocument;
class AmbrelColumn;
class VQDataStorage;

namespace KRDocumentFiles {

// Kinds whose data stands in the package's column data list, in order.
bool takesDataElement(const std::string& type);
// Kinds that open or close a group of columns (+1, -1, 0).
int groupStep(const std::string& type);
// Locale-independent shortest text of a number.
std::string numberText(double value);
// The name as one plain file-name component, or none when it is empty, a
// dot entry, or holds a separator or a NUL.
std::optional<std::string> plainComponent(const std::string& name);
// The largest property list of a package that is read (the contents, the
// column list, a graph): far above what a save writes, far below what would
// be read whole before the codec refuses it.
constexpr uint64_t kLargestPropertyList = uint64_t(256) << 20;
// Whether `relative` is a part of the package that may be read: a regular
// file inside it, no link on the way (platform::FolderMember). A part that is
// there but refused is reported to the message centre; a missing one is not.
bool isReadableMember(const std::filesystem::path& package, const std::string& relative,
                      uint64_t largestSize = UINT64_MAX);
// A property list file of a package, or none when it is missing, refused as
// a member or unreadable.
std::optional<platform::PropertyList> readPlist(const std::filesystem::path& package, const std::string& relative);

// Whether the folder is a document package this program reads: it holds the
// two parts every reader needs, "Content.plist" and "Columns.plist" (the
// oldest form "Layout.plist" in place of the column list), as members.
bool isDocumentPackage(const std::filesystem::path& folder);

// The package save: the new version built beside the folder and swapped
// into place only when the writer succeeded (platform::replaceFolderAtomically),
// with the writer's exceptions and every failure reported to the message centre.
// A folder at the path that is not a document package is never replaced.
bool replaceFolderSafely(const std::string& path, std::string* error, const platform::FolderFill& writer);

}  // namespace KRDocumentFiles

// Turns stored column entries into columns of the document's table: the
// package's descriptions with their data list, or the single file's entries
// with its data file. Kinds this build does not know are kept as
// placeholders that write back unchanged; group markers are balanced.
class KRDocumentColumnReader {
public:
    KRDocumentColumnReader(AmbrelDocument& doc, std::string package, const platform::PropertyList::Array& dataList,
                           VQDataStorage* dataFile);
    void readPackageColumns(const platform::PropertyList::Array& entries);
    void readSingleFileColumns(const platform::PropertyList::Array& entries);

private:
    // The column of one typed entry, or none for one to keep as a placeholder.
    using ColumnMaker =
        std::function<std::shared_ptr<AmbrelColumn>(const std::string& type, const platform::PropertyList& entry)>;
    // Entry 0 is the row numbers; each later one a column (an entry without
    // a type is left out with a message).
    void readColumns(const platform::PropertyList::Array& entries, const ColumnMaker& make);
    std::shared_ptr<AmbrelColumn> columnFromElement(const std::string& type, const platform::PropertyList& description,
                                                    const platform::PropertyList& element);
    // A column of a kind that takes a data element, with its settings and no data.
    std::shared_ptr<AmbrelColumn> emptyColumn(const std::string& type, const platform::PropertyList& description);
    void install(const platform::PropertyList& rowNumber, std::vector<std::shared_ptr<AmbrelColumn>> columns);
    std::vector<std::shared_ptr<AmbrelColumn>> balanced(std::vector<std::shared_ptr<AmbrelColumn>> columns);

    AmbrelDocument& doc_;
    std::string package_;
    const platform::PropertyList::Array& dataList_;
    VQDataStorage* dataFile_;
};
