// Opening a work ticket as a filled template, and reverting to the stored
// document.
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> textsOf(const platform::PropertyList* list) {
    std::vector<std::string> texts;
    if (list && list->isArray())
        for (const platform::PropertyList& item : list->asArray())
            if (item.isString()) texts.push_back(item.asString());
    return texts;
}

}  // namespace

bool AmbrelDocument::readWorkTicket(const std::string& ticketPath, std::string* error) {
    std::optional<platform::PropertyList> ticket = platform::PropertyListCodec::readFile(ticketPath);
    if (!ticket || !ticket->isDictionary()) {
        if (error) *error = "Could not open the file \"" + ticketPath + "\"";
        return false;
    }
    if (const platform::PropertyList* script = ticket->get("Script"); script && script->isString() && !script->asString().empty()) {
        if (fs::path(script->asString()).extension() == ".ambrlticket") {
            if (error) *error = "The work ticket \"" + ticketPath + "\" names another ticket as its template.";
            return false;
        }
        if (!readFromPath(script->asString(), error)) return false;
    }
    // A ticket without a template fills a new document.
    addDefaultGraphIfNone();
    // A filled template is a new document: saving it asks for a place.
    filePath_.clear();
    fileNameOpenedByCommandLine_.clear();
    workTicketName_ = ticketPath;

    if (const platform::PropertyList* parameters = ticket->get("Parameters"); parameters && parameters->isDictionary())
        for (const auto& [name, value] : parameters->entries())
            if (value.isString()) changeParameterWithValue(name, value.asString());
    if (const std::string faults = overwriteColorSchemesFromCommandLine(textsOf(ticket->get("Color Schemes")));
        !faults.empty())
        VQMessageCenter::addMessage(faults);

    DataDocumentTable& table = dataTable();
    DataDocumentTable::IndexSet free = table.displayedColumnIndexesExceptRowNumber();
    KRTableImporter importer(table);
    std::set<int64_t> selected;
    for (const std::string& path : textsOf(ticket->get("File Names"))) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            VQMessageCenter::addMessage("Could not open the file " + path);
            continue;
        }
        table.performDataTableSync();
        startingAChangeEvent();
        auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, free, std::nullopt);
        endingAChangeEvent();
        // What could not be read is said, as the batch mode says it.
        if (!importer.lastFailure().empty())
            VQMessageCenter::addMessage("The file \"" + path + "\" " +
                                        (written ? "was not read to its end: " : "could not be imported: ") +
                                        importer.lastFailure());
        if (!written || written->empty()) continue;
        selected.insert(written->begin(), written->end());
        // The next file fills the columns after the last one this file wrote.
        const int64_t highest = *std::max_element(written->begin(), written->end());
        std::erase_if(free, [highest](int64_t column) { return column <= highest; });
    }
    if (!selected.empty()) table.selectColumnNumbers(DataDocumentTable::IndexSet(selected.begin(), selected.end()));
    return true;
}

bool AmbrelDocument::revertToContentsOfPath(const std::string& path, std::string* error) {
    // Read once aside first, so that a damaged or missing file leaves the
    // document as it is.
    if (!AmbrelDocument::openDocument(path, error)) return false;
    definedObjects_->removeAllControllers();
    names_.markOutOfDate();
    // The graphs go first as well: a column or a definition read before the
    // graphs that names a command of a later graph waits for the graphs read,
    // not the ones they replace.
    for (auto& g : graphs_) g->disconnectBeforeClosing();
    graphs_.clear();
    current_ = nullptr;
    const bool read = readFromPath(path, error);
    addDefaultGraphIfNone();
    if (!read) return false;
    ownUndo_.removeAllActions();
    return true;
}
