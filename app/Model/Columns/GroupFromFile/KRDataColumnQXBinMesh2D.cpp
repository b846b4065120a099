/*
 * Supplies the table with the mesh that belongs to its group's current time. On each refresh
 * updateBasedOnDataSources asks the group for the entry name, takes the mesh from cache_ or reads
 * it through readMesh, and reports whether mesh_ was replaced. The group's generation number
 * decides when cache_ no longer fits the file. Only the variable name is added to the saved
 * properties, so the mesh itself is read again from the file.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedElementCache.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VariableClasses/VQVariableStructure.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

std::shared_ptr<KRDataColumnQXBinMesh2D> KRDataColumnQXBinMesh2D::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinMesh2D>(document);
}

std::shared_ptr<VQContainer> KRDataColumnQXBinMesh2D::variableWithType(const std::string& type) const {
    if (type == "Mesh") return mesh_;
    VQMessageCenter::seriousErrorMessage("Wrong variable type");
    return nullptr;
}

// The kind only selects the reader. A null result is cached by the caller like a mesh, so a failed
// entry is not read again until the cache is cleared.
std::shared_ptr<VQContainer> KRDataColumnQXBinMesh2D::readMesh(VQDataStorage& file, const std::string& kind,
                                                               const std::string& entry) {
    if (kind == "Mesh2D") return VQContainerMesh2D::readMesh2D(file, entry);
    if (kind == "TriangularMesh2D") return VQContainerTriangularMesh2D::readTriangularMesh2D(file, entry);
    if (kind == "StructuredMesh2D") return VQContainerStructuredMesh2D::readStructuredMesh2D(file, entry);
    VQMessageCenter::seriousErrorMessage(kind);
    return nullptr;
}

bool KRDataColumnQXBinMesh2D::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    KRDataColumnQXBinFile* group = KRLinkedElementCache::groupAmong(sources);
    // Without a group or a variable name the mesh held so far is left in place.
    if (!group || variableName_.empty()) return false;
    // generation_ starts at -1 while the group counts from 0, so the first refresh always passes
    // here. Resetting currentEntry_ matters because a new file can use the same entry name for
    // other data; the test below would otherwise stop before reading it.
    if (group->fileGeneration() != generation_) {
        cache_.clear();
        generation_ = group->fileGeneration();
        currentEntry_.reset();
    }
    const std::optional<std::string> entry = KRLinkedElementCache::entryFor(*group, *this, variableName_);
    // The same entry needs no work. No entry twice in a row still goes on while a mesh is held:
    // after a file change that removed the variable, both are empty but the old mesh has to go.
    if (entry == currentEntry_ && (entry || !mesh_)) return false;
    currentEntry_ = entry;
    std::shared_ptr<VQContainer> mesh;
    if (entry) {
        if (auto kept = cache_.find(*entry); kept != cache_.end()) {
            mesh = kept->second;
        } else if (const KRQXBinFileContents::Variable* v = group->contents().variable(variableName_);
                   v && v->structure && group->dataFile()) {
            mesh = readMesh(*group->dataFile(), v->structure->type(), *entry);
            // A slider swept through many steps keeps only the latest few.
            if (cache_.size() >= KRLinkedElementCache::kMaxElements) cache_.clear();
            cache_[*entry] = mesh;
        }
    }
    // Compares pointers, not contents: returning to a cached step gives the same object, while a
    // mesh read anew counts as changed even if its numbers are equal.
    const bool changed = mesh != mesh_;
    mesh_ = std::move(mesh);
    // Readers keep what they made from the column by its change number.
    if (changed) updateSerialNumber();
    return changed;
}

platform::PropertyList KRDataColumnQXBinMesh2D::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = AmbrelColumn::propertyListDescription(info);
    p.set("Variable Name", platform::PropertyList::string(variableName_));
    return p;
}

void KRDataColumnQXBinMesh2D::setFromPropertyList(const platform::PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    // A missing key or a value that is not a string leaves the name as it was.
    if (const platform::PropertyList* v = list.get("Variable Name"); v && v->isString()) variableName_ = v->asString();
}
