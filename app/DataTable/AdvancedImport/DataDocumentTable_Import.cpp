/*
 * Finds converters by file ending, keeps the sheet's file list, and writes and reads the state
 * saved with the document. The controller hangs on its table as a tool under kToolKey, so later
 * lookups reach the same object and its local converters. A conversion goes from the path's ending
 * through converterForEnding to a container that reads the file. The file list and currentFile_
 * change together: the index is -1 while the list is empty and otherwise lies inside it.
 */
#include "app/DataTable/AdvancedImport/DataDocumentTable_Import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"

namespace {

// "Data.CSV" gives "csv", and a name without an extension gives an empty string. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which bytes above 127 can
// be as plain char.
std::string loweredEnding(const std::string& name) {
    std::string ending = std::filesystem::path(name).extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending;
}

std::string withoutEnding(const std::string& name) {
    return name.substr(0, name.size() - std::filesystem::path(name).extension().string().size());
}

}  // namespace

DataDocumentTable_Import::DataDocumentTable_Import(DataDocumentTable& table) : table_(table) {}
DataDocumentTable_Import::~DataDocumentTable_Import() = default;

// The cast gives null both for no tool and for a tool of another type, and either way a new
// controller is set. The static_cast relies on setTool returning the tool it was just given.
DataDocumentTable_Import& DataDocumentTable_Import::importSpecialControllerOf(DataDocumentTable& table) {
    if (auto* existing = dynamic_cast<DataDocumentTable_Import*>(table.tool(kToolKey))) return *existing;
    return static_cast<DataDocumentTable_Import&>(
        table.setTool(kToolKey, std::make_unique<DataDocumentTable_Import>(table)));
}

const DataDocumentTable_Import* DataDocumentTable_Import::existingControllerOf(const DataDocumentTable& table) {
    return dynamic_cast<const DataDocumentTable_Import*>(table.tool(kToolKey));
}

// Each step removes at most one ending: "runs.csv.gz" becomes "runs.csv" and then "runs", while
// "runs.dat.gz" stops at "runs.dat".
std::string DataDocumentTable_Import::trimFileName(const std::string& name) {
    std::string out = name;
    if (loweredEnding(out) == "gz") out = withoutEnding(out);
    static const char* const kShortened[] = {"txt", "csv", "xls", "xlsx", "xltx", "xltm"};
    const std::string ending = loweredEnding(out);
    for (const char* e : kShortened)
        if (ending == e) return withoutEnding(out);
    return out;
}

// Local converters come first, so they win over global ones with the same extension. The
// comparison respects case, and converters with an empty extension are skipped, so an empty ending
// finds nothing.
std::shared_ptr<DataDocumentTable_Import_Container> DataDocumentTable_Import::converterForEnding(
    const std::string& ending) {
    for (const auto* list : {&documentConverter_.localConverters(),
                             &DataDocumentTable_Converters::globalConverters()})
        for (const auto& converter : *list)
            if (converter && !converter->extension().empty() && converter->extension() == ending) {
                auto container = DataDocumentTable_Import_Container::initForCommandLine();
                container->setFromConverter(*converter);
                return container;
            }
    return nullptr;
}

std::optional<KRColumnDescriptionList> DataDocumentTable_Import::convertFileUsingMatch(const std::string& path) {
    std::string ending = std::filesystem::path(path).extension().string();
    // A name such as "data." has the extension ".", one character long, which leaves no ending to
    // look up.
    if (ending.size() < 2) return std::nullopt;
    auto container = converterForEnding(ending.substr(1));
    if (!container) return std::nullopt;
    return container->convertFile(path);
}

void DataDocumentTable_Import::setFiles(std::vector<std::string> files) {
    allFiles_ = std::move(files);
    currentFile_ = allFiles_.empty() ? -1 : 0;
}

void DataDocumentTable_Import::addFiles(const std::vector<std::string>& files) {
    // The search runs over the growing list, so a file repeated within the argument is also added
    // once.
    for (const auto& f : files)
        if (std::find(allFiles_.begin(), allFiles_.end(), f) == allFiles_.end()) allFiles_.push_back(f);
    if (currentFile_ < 0 && !allFiles_.empty()) currentFile_ = 0;
}

bool DataDocumentTable_Import::selectFileNumber(int64_t index) {
    if (index < 0 || index >= int64_t(allFiles_.size()) || index == currentFile_) return false;
    currentFile_ = index;
    return true;
}

void DataDocumentTable_Import::removeCurrentFile() {
    if (allFiles_.size() < 2 || currentFile_ < 0) return;
    allFiles_.erase(allFiles_.begin() + currentFile_);
    // With three files and index 2, two remain and the index drops to 1; index 0 stays and now
    // names the file that followed.
    currentFile_ = std::min<int64_t>(currentFile_, int64_t(allFiles_.size()) - 1);
}

void DataDocumentTable_Import::cleanUp() {
    allFiles_.clear();
    currentFile_ = -1;
}

platform::PropertyList DataDocumentTable_Import::propertyListDescription() const {
    auto out = platform::PropertyList::dictionary();
    out.set("Local Parsers", documentConverter_.propertyArray());
    out.set("Overwrite Names", platform::PropertyList::boolean(shouldOverwriteNames_));
    out.set("Overwrite Types", platform::PropertyList::boolean(shouldOverwriteTypes_));
    return out;
}

// A missing or non-dictionary value changes nothing, and a flag that is absent or not boolean
// keeps its present setting.
void DataDocumentTable_Import::setFromPropertyList(const platform::PropertyList* value) {
    if (!value || !value->isDictionary()) return;
    if (const auto* local = value->get("Local Parsers")) documentConverter_.setFromPropertyArray(*local);
    // The sheet starts from a local converter, so the list never stays empty.
    if (documentConverter_.localConverters().empty())
        documentConverter_.localConverters().push_back(std::make_shared<DataDocumentTable_SingleConverter>());
    if (const auto* names = value->get("Overwrite Names"); names && names->isBoolean())
        shouldOverwriteNames_ = names->asBool();
    if (const auto* types = value->get("Overwrite Types"); types && types->isBoolean())
        shouldOverwriteTypes_ = types->asBool();
}
