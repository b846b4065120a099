/*
 * Carries JSON from a file or an archive member into the tables of a data file in two stages. A
 * reading operation loads the bytes and leaves either a parsed object or a failure text. A save
 * operation then runs its path tree over that object and writes what its entries collected. The
 * reading must have finished before the save starts, since the result is handed over without a
 * lock.
 */
#include "app/Model/Columns/GroupFromFile/KRConvertToDataFile.h"

#include <filesystem>
#include <fstream>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "app/Model/Columns/GroupFromFile/KRJSONSplitParse.h"
#include "app/Foundation/Utilities/Folders/VQFolderContainer.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

bool json_conversion::writeNumber(VQDataStorage& file, double value, const std::string& name) {
    auto one = VQDoubleArrayContainer::createArrayOfLength(1);
    one->mutableDoublePointer()[0] = value;
    return file.writeDoubleArray(*one, name);
}

// Uses the reader's last error, so it belongs directly after the failed parse. The plain reason
// "not JSON" is dropped, as it would only repeat the sentence.
std::string json_conversion::notJSONText() {
    const std::string& why = platform::PropertyListJSON::lastError();
    return why.empty() || why == "not JSON" ? "is not JSON" : "is not JSON: " + why;
}

void KRConvertToDataFile_ConvertToPlist::parse(const std::string& source, const std::string& bytes) {
    // A large array of records is parsed on all the processors the process may use.
    converted_ = json_split::parse(bytes);
    if (!converted_) failure_ = "\"" + source + "\" " + json_conversion::notJSONText() + ".";
}

void KRConvertToDataFile_ConvertJSONToPropertyList::main() {
    // A cancel is noticed only here, before reading; it leaves neither a result nor a failure, so
    // there is nothing to report.
    if (isCancelled()) return;
    const std::string shown = std::filesystem::path(pathName_).filename().string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(pathName_, ec);
    // The error is tested first because the size means nothing when the query failed. A file of
    // exactly 4 GB still passes.
    if (ec || size > uint64_t(kLargestFile)) {
        failure_ = "\"" + shown + "\" could not be read" + (ec ? "" : ": it is larger than 4 GB");
        return;
    }
    // Read in one piece: the file is parsed whole anyway.
    std::string bytes(size_t(size), '\0');
    std::ifstream in(pathName_, std::ios::binary);
    // A file that became shorter since its size was taken fails here, instead of being parsed with
    // zero bytes at its end.
    if (!in.read(bytes.data(), std::streamsize(size)) || in.gcount() != std::streamsize(size)) {
        failure_ = "\"" + shown + "\" could not be read";
        return;
    }
    parse(shown, bytes);
}

void KRConvertToDataFile_ConvertJSONFromFolderToPropertyList::main() {
    if (isCancelled()) return;
    // A missing container ends in the same failure as a member that cannot be read.
    auto bytes = folderReference_ ? folderReference_->dataFromPath(pathName_) : std::nullopt;
    if (!bytes) {
        failure_ = "\"" + pathName_ + "\" could not be read";
        return;
    }
    parse(pathName_, std::string(bytes->begin(), bytes->end()));
}

KRConvertPlistConvertAndSaveTable::KRConvertPlistConvertAndSaveTable(
    std::unique_ptr<KRDataColumnGroupFromJSON_ParserBlock> parser,
    std::vector<std::shared_ptr<KRDataColumnGroupFromJSON_Entry>> entries)
    : parser_(std::move(parser)), entriesList_(std::move(entries)) {}

// Defined here because the header only declares the parser block, and deleting it needs the
// complete type.
KRConvertPlistConvertAndSaveTable::~KRConvertPlistConvertAndSaveTable() = default;

void KRConvertPlistConvertAndSaveTable::setDataFileTableName(std::shared_ptr<VQDataStorage> file, std::string tableName) {
    dataFile_ = std::move(file);
    varName_ = std::move(tableName);
}

bool KRConvertPlistConvertAndSaveTable::main() {
    if (!dataFile_) return false;
    // Null when no source was set or its reading gave nothing; the table is written all the same.
    const platform::PropertyList* object =
        source_ && source_->convertedPropertyList() ? &*source_->convertedPropertyList() : nullptr;
    // Has to run before the loop, which saves the entries and asks their parsers for row counts.
    if (parser_) parser_->runParserCap(object, kRowCap);
    bool ok = true;
    int64_t rows = 0;
    for (size_t j = 0; j < entriesList_.size(); ++j) {
        const auto& entry = *entriesList_[j];
        // The call stands before "&& ok" so that a failed column does not keep the later ones from
        // being written.
        ok = entry.saveIntoDataFileWithName(*dataFile_, varName_ + "_" + std::to_string(j)) && ok;
        // The table is as long as its longest column: "T" with two entries of 5 and 3 rows stores
        // T_0, T_1, T_R = 5 and T = 2.
        if (entry.storedParser()) rows = std::max(rows, entry.storedParser()->howManyRows());
    }
    ok = json_conversion::writeNumber(*dataFile_, double(rows), varName_ + "_R") && ok;
    return json_conversion::writeNumber(*dataFile_, double(entriesList_.size()), varName_) && ok;
}
