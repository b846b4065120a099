/*
 * Runs the container functions that take a mesh pointer and a band pointer, with one of the two
 * set or neither. With neither set they give a neutral answer, and some also log a message, which
 * the tests compare with an expected list. Several results come back through raw pointers that the
 * caller must free, so the tests delete them or hand them to a unique_ptr.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DFunctions.h"

#include <memory>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace mesh2_d_functions_test_file {

using namespace mesh_test;

namespace {

class Mesh2DFunctionsTest : public plane_test::PlaneTest {};

// The interval 7 to 9 counts nodes by flat index i + 5 * j, so on the 5 x 3 grid the values lie at
// (2, 1), (3, 1) and (4, 1), in the middle row.
Mesh2DBand rowBand() {
    return Mesh2DBand(floats(3, 1, {7, 8, 9}), MeshDomain::CreateFromIntervals(intervals({7, 9}), 5, 3, 1));
}

TEST_F(Mesh2DFunctionsTest, MissingMeshesAreReportedByName) {
    EXPECT_EQ(Mesh2DContainer_M(nullptr, nullptr), 0);
    EXPECT_EQ(Mesh2DContainer_offsetStrideM(nullptr, nullptr), 0);
    // The domain and range queries give their neutral answer silently; the list below has no entry
    // for them.
    EXPECT_FALSE(Mesh2DContainer_DomainIsDefined(nullptr, nullptr));
    EXPECT_FALSE(Mesh2DContainer_Range(nullptr, nullptr).couldBeFound);
    Mesh2DContainer_SetStrides(nullptr, nullptr, 0, 1, 0, 1);
    expectMessages({"Asking a VQContainerMesh2D for m, but no mesh stored.",
                    "Asking a VQContainerMesh2D for MOffsetStride, but no mesh stored.",
                    "Asking a VQContainerMesh2D to change grid info, but no mesh stored."});
    EXPECT_TRUE(ExtractMesh2DBand(nullptr).IsEmpty());
    EXPECT_EQ(Mesh2DBand_Norm(nullptr, 1), 0.0);
    EXPECT_EQ(Mesh2DBand_Integrate(nullptr), 0.0);
    expectMessages({"Internal error: Trying to access a nil Mesh2DBand.", "Not finished with Mesh2DBand_Norm",
                    "Not finished with Mesh2DBand_Integrate"});
}

TEST_F(Mesh2DFunctionsTest, BandsAnswerForTheirDomain) {
    const Mesh2DBand band = rowBand();
    EXPECT_TRUE(Mesh2DContainer_DomainIsDefined(nullptr, &band));
    EXPECT_EQ(Mesh2DContainer_totalNumberOfPoints(nullptr, &band), 3);
    std::unique_ptr<FloatArray> stored(Mesh2DContainer_UnderlyingFloatArray(nullptr, &band));
    EXPECT_EQ(valuesOf(*stored), (std::vector<double>{7, 8, 9}));
    // This array has a slot for every node, 5 * 3 = 15, with 0 outside the domain, while the one
    // above holds just the three band values.
    std::unique_ptr<FloatArray> whole(Mesh2DContainer_CreateUnderlyingFloatArray(nullptr, &band));
    EXPECT_EQ(whole->Length(), 15);
    EXPECT_EQ((*whole)(7), 7.0f);
    EXPECT_EQ((*whole)(0), 0.0f);
    EXPECT_EQ(MemoryUsedMesh2DBand(nullptr), 100);
    expectMessages({"Internal error: Trying to access a nil Mesh2DBand."});
    // Intervals include both ends, so these hold 4 + 3 + 3 = 10 nodes for ten values. The 164 fits
    // the 100 of a nil band plus 40 bytes of floats and 24 bytes for six ints.
    const Mesh2DBand tenInThree(floats(10, 1, std::vector<float>(10, 1)),
                                MeshDomain::CreateFromIntervals(intervals({0, 3, 10, 12, 20, 22}), 10, 3, 1));
    EXPECT_EQ(MemoryUsedMesh2DBand(&tenInThree), 164);
    const VQBoundingRange r = Mesh2DContainer_Range(nullptr, &band);
    EXPECT_EQ(r.minR, 7.0);
    EXPECT_EQ(r.maxR, 9.0);
}

TEST_F(Mesh2DFunctionsTest, RemoveNanAndInfInPlace) {
    Mesh2DBand band(floats(2, 1, {1, NAN}), FullDomain(2, 1));
    Mesh2DBand_RemoveNanAndInf(&band);
    EXPECT_TRUE(band.IsEmpty());
    expectMessages({"Mesh2DBand::RemoveNanAndInfNumbers: Not implemented for this case."});
}

TEST_F(Mesh2DFunctionsTest, MirroringReflectsValuesOriginAndMask) {
    Mesh2D mesh(doubles(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Mesh2D* out = nullptr;
    Mesh2DBand* bandOut = nullptr;
    // Reflection at y = 1 sends row j to 2 - j, so the rows 0 to 2 map onto themselves and the
    // origin stays 0. At y = 2 it becomes 2 * 2 - 2 = 2.
    Mesh2DContainer_Mirror(&mesh, nullptr, 1, &out, &bandOut, 1.0);
    ASSERT_TRUE(out);
    EXPECT_FALSE(bandOut);
    EXPECT_TRUE(out->FloatPrecision());
    EXPECT_EQ(valuesOf(out->GetFloatArray()), (std::vector<double>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(out->grid().yzero(), 0.0);
    delete out;
    Mesh2DContainer_Mirror(&mesh, nullptr, 1, &out, &bandOut, 2.0);
    EXPECT_EQ(out->grid().yzero(), 2.0);
    delete out;

    mesh.SetMask(maskWithout(4, 3, {0}));
    // Column 0 moves to column 3 and takes its cleared mask node along; x from 0 to 3 becomes -3
    // to 0.
    Mesh2DContainer_Mirror(&mesh, nullptr, 0, &out, &bandOut, 0.0);
    EXPECT_EQ(out->grid().mask()(3, 0), 0);
    EXPECT_EQ(out->grid().xzero(), -3.0);
    delete out;

    const Mesh2DBand band = rowBand();
    Mesh2DContainer_Mirror(nullptr, &band, 1, &out, &bandOut, 1.0);
    ASSERT_TRUE(bandOut);
    // Before the call out still held the address of the deleted mesh, so this shows that the
    // unused output is set to null.
    EXPECT_FALSE(out);
    EXPECT_EQ(bandOut->domain().First(0), 7);  // the middle row maps onto itself
    delete bandOut;
    Mesh2DContainer_Mirror(nullptr, nullptr, 1, &out, &bandOut, 1.0);
    expectMessages({"Asking a VQContainerMesh2D for Mirror, but no mesh stored."});
}

TEST_F(Mesh2DFunctionsTest, RemoveValueKeepsTheForm) {
    const Mesh2DBand band = rowBand();
    Mesh2D* out = nullptr;
    Mesh2DBand* bandOut = nullptr;
    Mesh2DContainer_RemoveValue(nullptr, &band, &out, &bandOut, 8);
    ASSERT_TRUE(bandOut);
    EXPECT_EQ(valuesOf(bandOut->GetFloatArray()), (std::vector<double>{7, 9}));
    delete bandOut;
}

}  // namespace

}  // namespace mesh2_d_functions_test_file
