/*
 * Gives the mesh column the family's settings by hand, since it derives from AmbrelColumn directly
 * and not through the shared kind template. The inputs are made before the base's creation step
 * and connected after the base's connections.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileMesh2D.h"

#include "app/Model/Columns/KRImportedCells.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<KRDataColumnFromFileMesh2D> KRDataColumnFromFileMesh2D::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnFromFileMesh2D>(document);
}

void KRDataColumnFromFileMesh2D::createForCommandLine() {
    createFileColumnInputs();
    AmbrelColumn::createForCommandLine();
}

void KRDataColumnFromFileMesh2D::finishConnections() {
    AmbrelColumn::finishConnections();
    connectFileColumnInputs(*this);
}

std::shared_ptr<VQContainer> KRDataColumnFromFileMesh2D::variableWithType(const std::string& type) const {
    if (type != "Mesh") VQMessageCenter::seriousErrorMessage("Wrong variable type");
    return nullptr;
}

bool KRDataColumnFromFileMesh2D::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    // Called for its side effect of storing the group that variableNames reads; the readers give
    // no cells and the result is dropped.
    refreshFileContent(
        sources, [](VQDataStorage&, const std::string&) { return std::optional<KRImportedCells>(); },
        [] { return KRImportedCells(); });
    return false;
}
