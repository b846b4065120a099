// The shared pieces of the document readers and writers.
#include "app/Document/KRDocumentFiles.h"

#include <charconv>
#include <set>

#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRDataColumnUnknown.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"

#include "platform/Files/FolderMember.h"
#include "platform/Files/SafeFolderSave.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace fs = std::filesystem;

namespace KRDocumentFiles {

// readPackageColumns moves one place along the data list for each entry this accepts. Adding or
// dropping a kind here therefore shifts the data of every later column in the package.
bool takesDataElement(const std::string& type) {
    static const std::set<std::string> kinds{"Ascii", "Date", "String", "Binary", "Data Object String",
                                             "Data Object Binary"};
    return kinds.count(type) > 0;
}

// Goes by the stored type text, while balanced() asks the finished column for its collapserType().
// Kinds not named here count as 0, so they neither open nor close a group.
int groupStep(const std::string& type) {
    static const std::set<std::string> opens{"Open Collapser", "Open Database Collapser", "Open Database",
                                             "Open JSON Table", "Group for File", "Open Database Table",
                                             "QXBin File", "QXBin Table"};
    if (opens.count(type)) return 1;
    return type == "Close Collapser" ? -1 : 0;
}

// std::to_chars without a precision gives the shortest text that reads back as the same double:
// 0.1 becomes "0.1" and 1e100 becomes "1e+100". The 64 bytes hold any such text, so "0" is only
// the answer to a failed conversion.
std::string numberText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool isReadableMember(const fs::path& package, const std::string& relative, uint64_t largestSize) {
    const auto why = platform::FolderMember::problem(package, relative, largestSize);
    if (!why) return true;
    // The test is on the exact wording from FolderMember. If that wording changes, every part that
    // is simply absent is reported as refused.
    if (*why != "does not exist")
        VQMessageCenter::addMessage("The part \"" + relative + "\" of the document \"" + package.string() +
                                    "\" was not read: it " + *why + ".");
    return false;
}

// The member check comes first so that the size limit, 256 << 20 = 268,435,456 bytes, applies
// before the codec loads the file.
std::optional<platform::PropertyList> readPlist(const fs::path& package, const std::string& relative) {
    if (!isReadableMember(package, relative, kLargestPropertyList)) return std::nullopt;
    return platform::PropertyListCodec::readFile(package / relative);
}

std::optional<std::string> plainComponent(const std::string& name) { return platform::FolderMember::plainComponent(name); }

bool isDocumentPackage(const fs::path& folder) {
    // Asks FolderMember directly instead of isReadableMember, so testing a folder that is no
    // document posts no messages.
    const auto member = [&](const char* part) { return !platform::FolderMember::problem(folder, part); };
    return member("Content.plist") && (member("Columns.plist") || member("Layout.plist"));
}

// Hands isDocumentPackage to the platform as the test for a folder already at the path. On
// failure, text already in *error stays if something had been written; otherwise *error becomes
// the result's message, or "Could not save" when that is empty.
bool replaceFolderSafely(const std::string& path, std::string* error, const platform::FolderFill& writer) {
    const platform::SafeFolderSave result = platform::replaceFolderSafely(path, writer, &isDocumentPackage);
    if (result.saved) return true;
    if (result.exception) {
        // A stored exception can only be examined by throwing it again. The second handler takes
        // what does not derive from std::exception, which has no text to pass on.
        try {
            std::rethrow_exception(result.exception);
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("Error when saving", e);
        } catch (...) {
            VQMessageCenter::addMessage("Error when saving");
        }
    }
    if (!result.message.empty()) VQMessageCenter::addMessage(result.message);
    // Nothing was written when no fresh folder could be made: the error is ours alone.
    if (error && (result.nothingWritten || error->empty()))
        *error = result.message.empty() ? std::string("Could not save") : result.message;
    return false;
}

}  // namespace KRDocumentFiles

// The data list is kept as a reference and the data file as a bare pointer, so both must outlive
// the reader. The data file may be null: columns that name data in it are then reported as missing
// theirs, and readSingleFileColumns yields placeholders only.
KRDocumentColumnReader::KRDocumentColumnReader(AmbrelDocument& doc, std::string package,
                                               const platform::PropertyList::Array& dataList, VQDataStorage* dataFile)
    : doc_(doc), package_(std::move(package)), dataList_(dataList), dataFile_(dataFile) {}

namespace {

// The file a column's data element names ("File", or "Data file" of text
// columns) when it is not one plain name inside the package; none otherwise.
std::optional<std::string> fileOutsideThePackage(const platform::PropertyList& element) {
    // An element that is an array carries the cell texts themselves and names no file.
    if (!element.isDictionary()) return std::nullopt;
    for (const char* key : {"File", "Data file"}) {
        const platform::PropertyList* file = element.get(key);
        if (!file || !file->isString()) continue;
        const std::string& given = file->asString();
        // Any slash counts, even in a path that would stay inside the package: "cells.txt" passes,
        // while "sub/cells.txt" and "../cells.txt" are both returned for the caller's message.
        if (given.find('/') != std::string::npos || given == "." || given == "..") return given;
    }
    return std::nullopt;
}

}  // namespace

// Makes four of the six kinds that take a data element. The two Data Object kinds give null, which
// readPackageColumns turns into a placeholder that keeps the element.
std::shared_ptr<AmbrelColumn> KRDocumentColumnReader::emptyColumn(const std::string& type,
                                                                  const platform::PropertyList& description) {
    KRDocumentLink* doc = &doc_;
    std::shared_ptr<AmbrelColumn> c;
    if (type == "Ascii")
        c = KRDataColumnSpecified::createEmptyFor(doc);
    else if (type == "String")
        c = KRDataColumnString::createEmptyFor(doc);
    else if (type == "Date")
        c = KRDataColumnDate::createEmptyFor(doc);
    else if (type == "Binary")
        c = KRDataColumnBinary::createEmptyFor(doc);
    if (c) c->setFromPropertyList(description);
    return c;
}

// An element comes in three forms, tried in this order: an array of cell texts, a dictionary whose
// "In ColumnData" names a block in the data file, and a dictionary naming a file in the package.
// Null means the column could not be made, and the caller then keeps the entry as a placeholder.
std::shared_ptr<AmbrelColumn> KRDocumentColumnReader::columnFromElement(const std::string& type,
                                                                        const platform::PropertyList& description,
                                                                        const platform::PropertyList& element) {
    KRDocumentLink* doc = &doc_;
    std::shared_ptr<VQCharacterArrayContainer> bytes;
    if (const platform::PropertyList* name = element.get("In ColumnData"); name && name->isString()) {
        bytes = dataFile_ ? dataFile_->readCharacterArray(name->asString()) : nullptr;
        // A missing block does not end the reading: with bytes null, the branches below go on to
        // the file form of the same element.
        if (!bytes) {
            VQMessageCenter::addMessage("The data of a column was missing from the document");
            bytes = nullptr;
        }
    }
    std::vector<std::string> texts;
    // An item that is not a string becomes an empty text instead of being skipped, so later cells
    // keep their rows: "a", 5, "b" gives "a", "", "b".
    if (element.isArray())
        for (const platform::PropertyList& t : element.asArray()) texts.push_back(t.isString() ? t.asString() : std::string());
    // Must stand before the branches below, since their createFromFileData calls take the file
    // from this element.
    if (auto outside = fileOutsideThePackage(element)) {
        // Never followed out of the package, and never quietly: the column
        // keeps its kind and settings, without data.
        const platform::PropertyList* name = description.get("Name");
        VQMessageCenter::addMessage("The column \"" + (name && name->isString() ? name->asString() : std::string()) +
                                    "\" names a file outside the document (\"" + *outside +
                                    "\"); it was not read and the column is empty.");
        return emptyColumn(type, description);
    }
    std::shared_ptr<AmbrelColumn> c;
    if (type == "Ascii") {
        // Cells saved as data are read so at once, not read again when the setting comes.
        const bool data = KRDataColumnSpecified::cellsAreDataIn(description);
        c = element.isArray() ? KRDataColumnSpecified::createFromListForDocument(texts, doc)
            : bytes           ? KRDataColumnSpecified::createWithUTF8OffsetsForDocument(bytes, nullptr, doc, data)
                              : KRDataColumnSpecified::createFromFileData(package_, element, doc, data);
        if (c) c->setFromPropertyList(description);
    } else if (type == "String") {
        // Only the array and block forms need the settings applied afterwards; the file form is
        // handed the description while it is created.
        if (element.isArray() || bytes) {
            c = element.isArray() ? KRDataColumnString::createFromListForDocument(texts, doc)
                                  : KRDataColumnString::createWithUTF8OffsetsForDocument(bytes, nullptr, doc);
            if (c) c->setFromPropertyList(description);
        } else {
            c = KRDataColumnString::createFromFileDataPropertyList(package_, element, description, doc);
        }
    } else if (type == "Date") {
        // All three creators receive the description, so no setFromPropertyList follows as it does
        // for the other kinds.
        c = element.isArray() ? KRDataColumnDate::createFromListForDocument(texts, doc, &description)
            : bytes ? KRDataColumnDate::createWithUTF8OffsetsForDocument(bytes, nullptr, doc, &description)
                    : KRDataColumnDate::createFromFileData(package_, element, description, doc);
    } else if (type == "Binary") {
        c = KRDataColumnBinary::createFromFileData(package_, element, doc);
        if (c) c->setFromPropertyList(description);
    } else if (type == "Data Object String") {
        // Saved as a date column saves its texts; the column owns them until its group gives them again.
        auto column = KRDataColumnDataObjectString::createFromListForDocument(texts, doc);
        // For the other two forms the column was just made from an empty list and gets its cells
        // here. If neither gives data it stays empty and does not become a placeholder.
        if (!element.isArray()) {
            if (bytes) column->replaceDataWithUTF8Offsets(bytes, nullptr);
            else if (auto stored = KRDataColumnDate::createFromFileData(package_, element, description, doc)) {
                const AmbrelColumn::Strings list = stored->stringList();
                column->replaceData(&list);
                // The date column served only to read the texts, so it is detached from the
                // document before it is released.
                stored->setDocument(nullptr);
            }
        }
        column->setFromPropertyList(description);
        c = column;
    } else if (type == "Data Object Binary") {
        // A file that is missing or does not hold one mask per number gives no column.
        if (auto numbers = KRDataColumnDataObjectBinary::createFromFileData(package_, element, doc)) {
            numbers->setFromPropertyList(description);
            c = numbers;
        }
    }
    return c;
}

// Pairs entries with data elements by counting, as the entries hold no index. With row numbers,
// Ascii, Open Collapser, String, the Ascii column takes element 0, the group marker none and the
// String column element 1.
void KRDocumentColumnReader::readPackageColumns(const platform::PropertyList::Array& entries) {
    size_t dataIndex = 0;
    readColumns(entries, [&](const std::string& type, const platform::PropertyList& entry) {
        std::shared_ptr<AmbrelColumn> c;
        if (KRDocumentFiles::takesDataElement(type)) {
            // A data list that is too short yields an empty array, which reads as a column without
            // cells.
            const platform::PropertyList element = dataIndex < dataList_.size() ? dataList_[dataIndex] : platform::PropertyList::array();
            // Advances before the column is made, so an entry that fails still uses up its element
            // and the later columns keep theirs.
            ++dataIndex;
            c = columnFromElement(type, entry, element);
            if (!c) {
                c = KRDataColumnUnknown::createWithPropertyList(entry, &doc_);
                // The placeholder is created from the description alone, so its data element is
                // kept in the document under the column's address.
                doc_.keptDataElements_[c.get()] = element;
            }
        } else if (KRColumnRegistry::shared().knows(type)) {
            c = KRColumnRegistry::shared().create(type, &doc_, true, &entry);
            if (c) c->setFromPropertyListPackage(entry, package_);
        }
        return c;
    });
}

void KRDocumentColumnReader::readSingleFileColumns(const platform::PropertyList::Array& entries) {
    readColumns(entries, [&](const std::string& type, const platform::PropertyList& entry) {
        std::shared_ptr<AmbrelColumn> c = KRColumnRegistry::shared().create(type, &doc_, true, &entry);
        // Without a data file every typed entry becomes a placeholder. The spelled-out empty
        // pointer keeps both returns of the lambda the same type.
        if (!c || !dataFile_) return std::shared_ptr<AmbrelColumn>();
        c->setFromPropertyListDataFile(entry, *dataFile_);
        return c;
    });
}

void KRDocumentColumnReader::readColumns(const platform::PropertyList::Array& entries, const ColumnMaker& make) {
    // An empty list leaves the table as it is, whereas a list with only the row-number entry
    // reaches install() and clears the columns.
    if (entries.empty()) return;
    std::vector<std::shared_ptr<AmbrelColumn>> columns;
    for (size_t i = 1; i < entries.size(); ++i) {
        const platform::PropertyList& entry = entries[i];
        const platform::PropertyList* t = entry.get("Type");
        if (!entry.isDictionary() || !t || !t->isString()) {
            VQMessageCenter::addMessage("A column of the document has no type; it was left out.");
            continue;
        }
        std::shared_ptr<AmbrelColumn> c = make(t->asString(), entry);
        // What cannot be placed is kept whole and the reading goes on.
        if (!c) c = KRDataColumnUnknown::createWithPropertyList(entry, &doc_);
        columns.push_back(std::move(c));
    }
    install(entries[0], balanced(std::move(columns)));
}

// Makes every close match an earlier open. For open, close, close, open the depth runs 1, 0, then
// the second close is dropped, then 1, and one close is added at the end.
std::vector<std::shared_ptr<AmbrelColumn>> KRDocumentColumnReader::balanced(
    std::vector<std::shared_ptr<AmbrelColumn>> columns) {
    std::vector<std::shared_ptr<AmbrelColumn>> out;
    int depth = 0;
    for (auto& c : columns) {
        const int step = c->collapserType() == 1 ? 1 : c->collapserType() == 2 ? -1 : 0;
        if (step < 0 && depth == 0) {
            VQMessageCenter::addMessage(
                "Unbalanced column list in file (unexpected close), if this file was saved by the most recent beta "
                "please report.  Save the file to fix the problem.");
            c->setDocument(nullptr);
            continue;
        }
        depth += step;
        out.push_back(std::move(c));
    }
    if (depth > 0) {
        VQMessageCenter::addMessage(
            "Unbalanced column list in file (missing a close), if this file was saved by the most recent beta please "
            "report.");
        // The added closes go after the last column, so a group left open extends to the end of
        // the table.
        for (; depth > 0; --depth) out.push_back(KRDataColumnCollapserClose::createEmptyFor(&doc_));
    }
    return out;
}

// Runs once all columns are made and balanced, so the old ones stay in the table until then. A
// name or width that is absent or of the wrong type leaves the row-number column's present value.
void KRDocumentColumnReader::install(const platform::PropertyList& rowNumber, std::vector<std::shared_ptr<AmbrelColumn>> columns) {
    DataDocumentTable& table = doc_.dataTable();
    table.removeAllColumns();
    if (const platform::PropertyList* name = rowNumber.get("Name"); name && name->isString())
        table.rowNumberColumn().setName(name->asString());
    if (const platform::PropertyList* width = rowNumber.get("Width"); width && width->isNumber())
        table.rowNumberColumn().setWidth(width->asReal());
    table.appendColumnsRecordUndo(columns, false);
}
