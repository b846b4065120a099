// A scalar field whose "Value" is a column holding a whole mesh read from a
// data file: uniform meshes that follow the file's time steps, and triangle
// meshes on linear and logarithmic axes.
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/TriangularGrid2D/VQTriangularGrid2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

// Writes a small data file with two mesh sequences, then loads it into the document as a file
// group with one mesh column per sequence. The tests pick a column by its entry in positions, 0
// for the uniform mesh "w" and 1 for the triangle mesh "t", and read the field back through the
// command. File, group and columns must exist in that order before the data sources are updated.
struct MeshColumnFixture : FieldFixture {
    MeshColumnFixture() {
        VQDataFileFormats::registerAll();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("ambrel-field-mesh-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "meshes.qxbin").string();
        auto f = VQDataFile::openNewFileWithName(path);
        EXPECT_TRUE(f);
        // "w": a uniform mesh per time step, 3 x 2 valued i + 10 j at time 0, 4 x 5 at time 1.
        EXPECT_TRUE(f->writeString("Mesh2D", "Seq_w"));
        // The sizes differ in both directions, so a mesh left over from the other time step shows
        // in m and n alone.
        const std::pair<int, int> sizes[] = {{3, 2}, {4, 5}};
        for (int k = 0; k < 2; ++k) {
            // Stored with x fastest, at i + m * j. The value i + 10 * j spells out the node: 12 is
            // i = 2, j = 1.
            auto values = VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(sizes[k].first), uint64_t(sizes[k].second));
            for (int j = 0; j < sizes[k].second; ++j)
                for (int i = 0; i < sizes[k].first; ++i)
                    values->mutableDoublePointer()[i + sizes[k].first * j] = i + 10 * j;
            // Origin and steps are all 1, so the first mesh has its nodes at x = 1 to 3 and y = 1
            // to 2. Each mesh is stored as "w_0" or "w_1", with its time under the same name plus
            // "_time".
            VQContainerMesh2D::createFromDoubleArrayXzeroYzeroDxDy(values, 1, 1, 1, 1)->saveIntoFile(*f, "w_" + std::to_string(k));
            EXPECT_TRUE(f->writeNumber(double(k), "w_" + std::to_string(k) + "_time"));
        }
        // "t": two triangles covering the square [0, 10] x [1, 11], valued x.
        EXPECT_TRUE(f->writeString("TriangularMesh2D", "Seq_t"));
        ArrayOf<_Point2D> points(4);
        const _Point2D corners[] = {{0, 1}, {10, 1}, {10, 11}, {0, 11}};
        for (int k = 0; k < 4; ++k) points.Pointer()[k] = corners[k];
        // Each column lists the three corner indices of one triangle. 0, 1, 2 and 0, 2, 3 share
        // the diagonal from point 0 to point 2 and together fill the square.
        MutableIntArray triangles(3, 2, 1);
        const int corner[] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) triangles(k) = corner[k];
        MutableDoubleArray values(4, 1, 1);
        for (int k = 0; k < 4; ++k) values(k) = corners[k].x;
        VQContainerTriangularMesh2D::createWithObject(VQTriangularMesh2D(VQTriangularGrid2D(points, triangles), values))
            ->saveIntoFile(*f, "t_0");
        EXPECT_TRUE(f->writeNumber(0, "t_0_time"));
        // The index is added after the last record, and the file is closed before the group opens
        // it by its path.
        f->addIndexBlock();
        f->closeFile();

        group = KRDataColumnQXBinFile::createEmptyFor(&doc);
        add(group, "g");
        group->setDataFileName(path);
        for (const char* name : {"w", "t"}) {
            // The column finds its data by this name, which must match the part after "Seq_" in
            // the file.
            auto column = KRDataColumnQXBinMesh2D::createEmptyFor(&doc);
            column->setColumnNamePartOfCreation(name);
            positions.push_back(add(column, name));
        }
        // Closes the group, so the mesh columns lie between the file group and this end marker.
        add(KRDataColumnCollapserClose::createEmptyFor(&doc), "end");
        doc.dataTable.updateDataSources();
    }
    ~MeshColumnFixture() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string path;
    std::shared_ptr<KRDataColumnQXBinFile> group;
    std::vector<int64_t> positions;
};

TEST_F(MeshColumnFixture, AUniformMeshColumnIsTheFieldAndFollowsTheTimeSteps) {
    // The test never sets the layout; it relies on column lists being the default and stops here
    // if that changes.
    ASSERT_EQ(command->layout().whichTagSelected(), KRScalarFieldCommand::kLayoutColumnLists);
    EXPECT_TRUE(shownLines().count("Mask")) << "layout 1 shows the mask settings";
    command->value().setSelectionRecordUndo(positions[0], false);
    ASSERT_TRUE(command->value().selectedColumn()) << "the value selector takes a mesh column";
    EXPECT_FALSE(shownLines().count("Mask")) << "a whole mesh has no rows to mask";
    auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m(), 3u);
    EXPECT_EQ(mesh->n(), 2u);
    EXPECT_EQ(field_test::nodeValue(*mesh, 2, 1), 12);
    EXPECT_DOUBLE_EQ(mesh->xzero(), 1);
    ASSERT_TRUE(command->cache().grid.uniformGrid) << "its grid is the field's grid";
    EXPECT_EQ(drawing_test::all<VQDrawingBitmap>(draw(command_test::squareInfo(0.5, 3.5, 0.5, 2.5))).size(), 1u);
    // No other selector takes it.
    command->x().setSelectionRecordUndo(positions[0], false);
    EXPECT_FALSE(command->x().selectedColumn());

    // The selection stays as it was; the new time takes effect through the update of the data
    // sources that follows.
    group->setTimeValueRecordUndo(1, false);
    doc.dataTable.updateDataSources();
    mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m(), 4u);
    EXPECT_EQ(mesh->n(), 5u);
    // 3 + 10 * 4 = 43. Node (3, 4) does not exist in the 3 x 2 mesh, so the value can come from
    // the second step alone.
    EXPECT_EQ(field_test::nodeValue(*mesh, 3, 4), 43);
}

TEST_F(MeshColumnFixture, ATriangleMeshIsColouredOnLinearAndLogarithmicAxes) {
    command->value().setSelectionRecordUndo(positions[1], false);
    ASSERT_TRUE(command->value().selectedColumn());
    // The container is read before anything is drawn, so the cache has to be filled first.
    command->updateCacheXLinearYLinear(true, true);
    ASSERT_TRUE(std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(command->containerForAxes(true, true)));
    const KRColorRamp::Ptr ramp = command->ramp();
    ASSERT_TRUE(ramp) << "the predefined ramp over the triangle mesh's values";

    // Linear axes: sampled over the visible square at three per point, painted at every drawing.
    auto info = command_test::squareInfo(0, 10, 1, 11);
    auto bitmaps = drawing_test::all<VQDrawingBitmap>(draw(info));
    ASSERT_EQ(bitmaps.size(), 1u);
    // The square is 100 points wide, and three samples per point make at least 300 pixels.
    EXPECT_GE(bitmaps[0]->pixelWidth(), 300);
    draw(info);
    EXPECT_EQ(command->bitmapPaintCount(), 0) << "triangle meshes keep no image";

    // A logarithmic y axis from 1 to 11: the points move into drawing units; the image covers the region.
    auto logInfo = command_test::squareInfo(0, 10, 1, 11);
    // Drawing y is ln(y) * 100 / ln(11): 1 goes to 0 and 11 to 100, so the mesh spans the full
    // height as it did on the linear axis.
    logInfo->setYLogarithmicShiftScale(0, 100 / std::log(11.0));
    // The second flag is false to match the logarithmic y axis of logInfo, so the cache is
    // prepared for the axes that are drawn next.
    command->updateCacheXLinearYLinear(true, false);
    bitmaps = drawing_test::all<VQDrawingBitmap>(draw(logInfo));
    ASSERT_EQ(bitmaps.size(), 1u);
    const VQRect r = bitmaps[0]->drawInside();
    // The image may miss each edge of the 100-point square by less than one point.
    EXPECT_LT(r.y, 1);
    EXPECT_GT(r.y + r.height, 99);
    EXPECT_LT(r.x, 1);
    EXPECT_GT(r.x + r.width, 99);
}

}  // namespace
