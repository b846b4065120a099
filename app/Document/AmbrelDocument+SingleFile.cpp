// The single-file form: one binary data file whose entry "plist" holds the
// content and whose other entries the columns write themselves.
#include <filesystem>

#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRDataColumnUnknown.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDocumentFiles.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A save that failed for a reason the data file gives (the system's, as
// "No space left on device"): said in the error and the message centre.
bool failedWrite(std::string* error, const std::string& path, const std::string& why) {
    const std::string text = "Could not save \"" + path + "\": " + (why.empty() ? "the file could not be written" : why);
    VQMessageCenter::addMessage(text);
    if (error) *error = text;
    return false;
}

}  // namespace

bool KRDocumentSingleFile::write(AmbrelDocument& doc, const std::string& path, std::string* error) {
    // The data file is written beside the path and put in place when closed.
    auto file = VQDataFile::openNewFileWithName(path);
    if (!file) return failedWrite(error, path, VQDataFile::lastCreateFailure());
    KRSaveInfo info;
    info.dataFile = file.get();
    platform::PropertyList content = platform::PropertyList::dictionary();
    platform::PropertyList columns = platform::PropertyList::array();
    for (AmbrelColumn* c : doc.table_->allColumns()) {
        // A column of a kind this build does not know goes back as it came.
        if (auto* unknown = dynamic_cast<KRDataColumnUnknown*>(c)) {
            columns.push(unknown->storedPropertyList());
            continue;
        }
        std::optional<platform::PropertyList> entry = c->saveIntoBinaryFile(info);
        // The file goes without being put in place.
        if (!entry) return failedWrite(error, path, file->writeFailure());
        columns.push(std::move(*entry));
    }
    content.set("Columns", std::move(columns));
    content.set("Parameters", doc.parameterDescription());
    doc.storeLayoutKeys(content);
    platform::PropertyList graphs = platform::PropertyList::array();
    // The graphs' data blocks (text blocks) continue the columns' numbering.
    platform::PropertyList context = platform::PropertyList::dictionary();
    context.set("Next Number", platform::PropertyList::integer(info.nextNumber));
    for (auto& g : doc.graphs_) {
        auto* entry = dynamic_cast<KRGraphEntry*>(g.get());
        graphs.push(entry ? entry->propertyListForSave(false, &context, file.get()) : g->propertyList(false));
    }
    info.nextNumber = context.get("Next Number")->asInteger(info.nextNumber);
    content.set("Graphs", std::move(graphs));
    content.set("UUID", platform::PropertyList::string(doc.uuid_));
    std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(content);
    if (bytes.empty()) {
        // Nothing is put in place: the earlier file stays as it was.
        const std::string why = platform::PropertyListCodec::lastError();
        const std::string text = "Could not save: the contents of the document could not be encoded" +
                                 (why.empty() ? std::string(".") : ": " + why);
        VQMessageCenter::addMessage(text);
        if (error) *error = text;
        return false;
    }
    if (!file->writeDataBlock(VQData(bytes.data(), bytes.size()), "plist"))
        return failedWrite(error, path, file->writeFailure());
    if (auto preview = doc.previewDataForSave(); preview && !preview->empty())
        file->writeDataBlock(VQData(preview->data(), preview->size()), "QuickLook");
    file->addIndexBlock();
    file->closeFile();
    if (file->writeHasFailed()) return failedWrite(error, path, file->writeFailure());
    return true;
}

bool KRDocumentSingleFile::read(AmbrelDocument& doc, const std::string& path, std::string* error) {
    auto file = VQDataFile::openFileName(path);
    if (!file) {
        if (error) *error = "The document \"" + path + "\" could not be read.";
        return false;
    }
    std::optional<platform::PropertyList> content;
    if (auto block = file->readDataBlock("plist"); block && block->size() > 0)
        content = platform::PropertyListCodec::fromData(block->data(), block->size());
    if (!content || !content->isDictionary()) {
        if (error) *error = "The document \"" + path + "\" has no readable content.";
        VQMessageCenter::addMessage("The document \"" + path + "\" has no readable content.");
        return false;
    }
    // A file without a graph list keeps the graphs the document has: a new
    // one's is the graph of an empty document, made before anything is read.
    const platform::PropertyList* graphs = content->get("Graphs");
    if (!graphs || !graphs->isArray() || graphs->size() == 0) {
        graphs = nullptr;
        doc.addDefaultGraphIfNone();
    }
    doc.beingRead_ = true;
    if (const platform::PropertyList* uuid = content->get("UUID"); uuid && uuid->isString()) doc.uuid_ = uuid->asString();
    doc.readLayoutKeys(*content);
    doc.setParametersFromContent(*content);
    if (const platform::PropertyList* columns = content->get("Columns"); columns && columns->isArray()) {
        static const platform::PropertyList::Array none;
        KRDocumentColumnReader(doc, path, none, file.get()).readSingleFileColumns(columns->asArray());
    }
    if (graphs)
        doc.setGraphsFromList(*graphs, [](const platform::PropertyList& entry, KRGraphEntry&) { return entry; }, nullptr,
                              file.get());
    doc.finishReading(*content);
    return true;
}
