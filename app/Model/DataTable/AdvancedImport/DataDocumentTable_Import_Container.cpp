/*
 * Turns a file into a flat list of column descriptions on the caller's thread, using entries taken
 * from a converter. convertFile builds a new task from the entries, runs the single-file job on it
 * with the container as its delegate, and lets the combine step make column data from the task's
 * results. That data is then paired by position with the entries whose parser makes a column, so
 * the entries must stay the same from setup to pairing.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSingleFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SingleConverter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<DataDocumentTable_Import_Container> DataDocumentTable_Import_Container::initForCommandLine() {
    return std::make_shared<DataDocumentTable_Import_Container>();
}

void DataDocumentTable_Import_Container::setFromConverter(DataDocumentTable_SingleConverter& converter) {
    entries_ = DataDocumentTable_ImportItemRegistry::shared().itemsFromEntries(converter.entries());
}

// Each setting falls back on its own: no usable name gives "untitled", no type gives "String", and
// settings that are not a dictionary are left out. The cell data is moved out of `data`, not
// copied.
KRColumnDescription DataDocumentTable_Import_Container::descriptionOf(const platform::PropertyList& information,
                                                                      DataDocumentTable_ImportColumnData data) {
    KRColumnDescription d;
    const platform::PropertyList* name = information.get("Name");
    d.name = name && name->isString() && !name->asString().empty() ? name->asString() : std::string("untitled");
    const platform::PropertyList* type = information.get("Type");
    d.type = type && type->isString() ? type->asString() : std::string("String");
    if (const platform::PropertyList* settings = information.get("Settings"); settings && settings->isDictionary())
        d.settings = *settings;
    d.utf8.bytes = std::move(data.utf8);
    d.utf8.offsets = std::move(data.utf8Offsets);
    d.utf8.offsetsChecked = true;
    // A compact number column comes without texts (KRImportedCells' fixed decimals).
    d.utf8.numbers = std::move(data.numbers);
    d.utf8.flags = std::move(data.plain);
    d.utf8.decimals = std::move(data.decimals);
    return d;
}

std::optional<std::vector<KRColumnDescription>> DataDocumentTable_Import_Container::descriptionsFor(
    const Items& entries, std::vector<DataDocumentTable_ImportColumnData>& columns) {
    std::vector<platform::PropertyList> informations;
    for (const auto& entry : DataDocumentTable_ImportSections::allParseControllersFrom(entries))
        if (auto parser = entry->parser(); parser && parser->createsColumn())
            informations.push_back(entry->columnInformation());
    // The pairing below goes by index alone, so with 3 entries and 2 columns nothing could tell
    // which entry lacks its data; the whole conversion is given up.
    if (informations.size() != columns.size()) {
        VQMessageCenter::seriousErrorMessage("Lengths don't match");
        return std::nullopt;
    }
    std::vector<KRColumnDescription> out;
    // The data is moved out, so the caller's `columns` keep their count but not their contents.
    for (size_t i = 0; i < columns.size(); ++i) out.push_back(descriptionOf(informations[i], std::move(columns[i])));
    return out;
}

std::optional<KRColumnDescriptionList> DataDocumentTable_Import_Container::convertFile(const std::string& path) {
    // Header actions always apply here, and empty lines are always skipped.
    auto task = DataDocumentTable_ImportSections::setupForFile(entries_, path, true, true);
    // The combine step is given the same task that the job fills, so computeColumns has to wait
    // until main has returned.
    DataDocumentTable_ImportCombine combine({task});
    DataDocumentTable_ImportSingleFile job(task, this);
    job.main();
    // A failure message alone does not end the conversion: a file that broke off after some
    // records still goes on to the combine step.
    if (!task->failure.empty()) VQMessageCenter::addMessage(task->failure);
    // A file that is not text is refused here: an empty list, so that it is
    // not read as delimited text either.
    if (task->notText) return KRColumnDescriptionList::flat({});
    // A file that could not be opened gives nothing to import.
    if (!task->opened) return std::nullopt;
    auto columns = combine.computeColumns();
    if (!columns) {
        if (!combine.failure().empty()) VQMessageCenter::addMessage(combine.failure());
        return std::nullopt;
    }
    auto descriptions = descriptionsFor(entries_, *columns);
    if (!descriptions) return std::nullopt;
    return KRColumnDescriptionList::flat(std::move(*descriptions));
}
