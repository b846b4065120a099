// The document's own undo steps: each names an operation of the graph list
// or of the definitions list and carries its argument as a property list;
// undo and redo replay them through this table, never by looking a name up
// in any other way.
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRRangeString.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"

namespace {

// A missing entry and one that is not a number are treated alike: both give the fallback. A record
// without "Index" therefore names entry -1, while one without "Location" inserts at 0, because
// that caller passes 0.
int64_t integerOf(const platform::PropertyList& record, const char* key, int64_t otherwise = -1) {
    const platform::PropertyList* v = record.get(key);
    return v && v->isNumber() ? v->asInteger() : otherwise;
}

// Built on the first call and shared by all documents, which is why each handler takes the
// document as a parameter instead of capturing one. The keys must match the names given to
// registerDocumentUndo letter for letter.
const KROperationTable<AmbrelDocument>& documentOperations() {
    using P = platform::PropertyList;
    static const KROperationTable<AmbrelDocument> table{
        {"removeGraphNumberForUndo:", [](AmbrelDocument& d, const P& a) { d.removeGraphNumberForUndo(a.asInteger()); }},
        {"addGraph:atLocation:",
         [](AmbrelDocument& d, const P& a) {
             // A record without "Graph" still reaches addGraphAtLocation, with an empty dictionary
             // in its place.
             const P* graph = a.get("Graph");
             d.addGraphAtLocation(graph ? *graph : P::dictionary(), integerOf(a, "Location", 0));
         }},
        {"removeGraphs:",
         [](AmbrelDocument& d, const P& a) {
             // The range travels as text, so one string carries both location and length.
             KRRangeString r = KRRangeString::fromText(a.isString() ? a.asString() : std::string());
             d.removeGraphs(r.location, r.length);
         }},
        {"addGraphs:", [](AmbrelDocument& d, const P& a) { d.addGraphs(a); }},
        {"handleMove:", [](AmbrelDocument& d, const P& a) { d.handleMove(a); }},
        {"moveGroup:", [](AmbrelDocument& d, const P& a) { d.moveGroup(a); }},
        {"removeOpenCloseGroup:",
         [](AmbrelDocument& d, const P& a) {
             // The two numbers are passed on in array order; an array of another size, or no
             // array, does nothing.
             if (a.isArray() && a.size() == 2) d.removeOpenCloseGroup(a.at(0)->asInteger(), a.at(1)->asInteger());
         }},
        {"addOpenCloseGroup:",
         [](AmbrelDocument& d, const P& a) {
             if (a.isArray() && a.size() == 2) d.addOpenCloseGroup(a.at(0)->asInteger(), a.at(1)->asInteger());
         }},
        {"setUndoFlag:forGraph:",
         [](AmbrelDocument& d, const P& a) {
             // A missing "Flag" counts as false.
             const P* flag = a.get("Flag");
             d.setUndoFlagForGraph(flag && flag->asBool(), integerOf(a, "Index"));
         }},
        {"setGraphName:forGraph:",
         [](AmbrelDocument& d, const P& a) {
             const P* name = a.get("Name");
             d.setGraphNameForGraph(name && name->isString() ? name->asString() : std::string(), integerOf(a, "Index"));
         }},
        {"setGroupName:forGroup:",
         [](AmbrelDocument& d, const P& a) {
             const P* name = a.get("Name");
             d.setGroupNameForGroup(name && name->isString() ? name->asString() : std::string(), integerOf(a, "Index"));
         }},
        {"deleteParameterNumber:", [](AmbrelDocument& d, const P& a) { d.deleteParameterNumber(a.asInteger()); }},
        {"addParameterValue:", [](AmbrelDocument& d, const P& a) { d.addParameterValue(a); }},
        {"setAnimationDurationText:",
         [](AmbrelDocument& d, const P& a) {
             if (a.isString()) d.setAnimationDurationText(a.asString());
         }},
        {"manuallyToggleAnimationLoop:", [](AmbrelDocument& d, const P&) { d.manuallyToggleAnimationLoop(); }},
    };
    return table;
}

}  // namespace

// Undo, redo and direct calls by name all end here, and the answer is the one the table gives for
// that name.
bool AmbrelDocument::performDocumentOperation(const std::string& operation, const platform::PropertyList& argument) {
    return documentOperations().perform(*this, operation, argument);
}

// Does nothing when documentUndoManager gives null, which is the case while changes are ignored or
// the document is closing.
void AmbrelDocument::registerDocumentUndo(const std::string& operation, platform::PropertyList argument) {
    platform::UndoManager* m = documentUndoManager();
    if (!m) return;
    // The closure keeps its own copy of the name and argument, so the caller's list may go, but it
    // holds the document as a plain pointer. The destructor therefore empties the document's own
    // undo manager first. Replaying registers nothing by itself; the step back has to come from
    // the operation called.
    m->registerUndoWithTarget(this, [this, operation, argument = std::move(argument)] {
        performDocumentOperation(operation, argument);
    });
}

