#pragma once
// A document with a data table and a graph holding one scalar field
// command, the columns the tests fill, and the mesh the command built.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"
#include "tests/app/Graphs/Commands/Support/CommandFixture.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

namespace field_test {

struct FieldFixture : command_test::CommandFixture<KRScalarFieldCommand> {
    // Layout 6 of nx x ny nodes from the origin with the steps and the values.
    void uniform(const std::string& origin, const std::string& size, const std::string& steps,
                 const std::vector<std::string>& values, int colVsRow = 1) {
        command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutUniform, false);
        command->uniformOrigin().setPointStringRecordUndo(origin, false);
        command->uniformSize().setPointStringRecordUndo(size, false);
        command->uniformStep().setStringValueRecordUndo(steps, false);
        command->colVsRow().setTagRecordUndo(colVsRow, false);
        command->value().setSelectionRecordUndo(numbers("v", values), false);
    }
    void columnLists(const std::vector<std::string>& x, const std::vector<std::string>& y,
                     const std::vector<std::string>& v) {
        command->x().setSelectionRecordUndo(numbers("x", x), false);
        command->y().setSelectionRecordUndo(numbers("y", y), false);
        command->value().setSelectionRecordUndo(numbers("v", v), false);
    }
    std::shared_ptr<VQContainerMesh2D> uniformMesh(bool xLinear = true, bool yLinear = true) {
        command->updateCacheXLinearYLinear(xLinear, yLinear);
        return std::dynamic_pointer_cast<VQContainerMesh2D>(command->containerForAxes(xLinear, yLinear));
    }
    std::shared_ptr<VQDrawingGroup> draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRDrawingScratch scratch;
        return command->computeDrawingObjectForScale(info, scratch);
    }
    const KRScalarFieldGridCache& grid() {
        command->updateGrid();
        return command->cache().grid;
    }
    // The names of the lines the command's row shows now, in every group.
    std::set<std::string> shownLines() {
        std::set<std::string> shown;
        for (const KRSettingGroup& group : command->settingGroups(command->settingLineNames()))
            shown.insert(group.names.begin(), group.names.end());
        return shown;
    }
};

// The values of a uniform mesh as (i, j) → value, NaN for a masked node.
inline double nodeValue(const VQContainerMesh2D& mesh, long i, long j) {
    const auto values = mesh.fullDoubleArray();
    return values->constDoublePointer()[i + long(mesh.m()) * j];
}

}  // namespace field_test
