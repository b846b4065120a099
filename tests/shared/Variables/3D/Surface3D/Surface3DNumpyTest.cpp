// Area and volume, and the text form, judged by numpy: the surface is
// written in its text form, read back with numpy.loadtxt, and measured with
// vectorised numpy in double precision.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"
#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"
#include "shared/Variables/3D/Surface3D/VQContainerSurface3D.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class Surface3DNumpyTest : public plane_test::PlaneTest {};

// The header line holds the counts of points, triangles and normals. Corners are stored from 1,
// hence the - 1. For each corner its dot product with the cross product equals a·(b×d), six times
// the tetrahedron's signed volume, so the sum over three corners is divided by 18. repr prints
// enough digits to read the doubles back unchanged.
const char* const kMeasures = R"(
import sys, numpy as np
path = sys.argv[1]
with open(path) as f:
    n, t, k = (int(v) for v in f.readline().split())
p = np.loadtxt(path, skiprows=1, max_rows=n)
c = np.loadtxt(path, skiprows=1 + n, max_rows=t, dtype=np.int64) - 1
a, b, d = p[c[:, 0]], p[c[:, 1]], p[c[:, 2]]
cross = np.cross(b - a, d - a)
area = 0.5 * np.linalg.norm(cross, axis=1).sum()
volume = abs(np.einsum('ij,ij->i', a + b + d, cross).sum() / 18)
print(repr(area), repr(volume), n, t, k)
)";

TEST_F(Surface3DNumpyTest, AreaAndVolumeAgreeWithNumpy) {
    auto dir = ambrel_test::freshDir("surface3d-numpy");
    // A sphere and a box off the origin, in one surface (the volume formula needs no centring).
    const VQSurface3D sphere = CreateSphere(_Point3D{1.5f, -2, 0.25f}, 3, 37);
    const VQSurface3D box = VQContainerSurface3D::createBoxDivisions(CreateBox3D(10, 11, 0, 2, -1, 3), 3)->surface3D();
    const VQSurface3D both = Combine(sphere, box);
    // The combined surface also tests the corner numbers of the box, which start after the
    // sphere's points.
    for (const VQSurface3D& s : {sphere, both}) {
        const std::string path = (dir / "s.txt").string();
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        ASSERT_TRUE(VQContainerSurface3D::createWithObject(s)->appendAsText(f));
        // Closing flushes the buffer; before that, Python could find a file cut short.
        std::fclose(f);
        std::ofstream(dir / "measures.py") << kMeasures;
        const auto r = ambrel_test::run("/usr/bin/python3 " + (dir / "measures.py").string() + " " + path);
        ASSERT_EQ(r.status, 0) << r.output;
        std::istringstream in(r.output);
        // Numbers are printed with a decimal point, so reading them must not depend on the global
        // locale.
        in.imbue(std::locale::classic());
        double area = 0, volume = 0;
        long n = 0, t = 0, k = 0;
        in >> area >> volume >> n >> t >> k;
        EXPECT_EQ(n, s.NumberOfPoints());
        EXPECT_EQ(t, s.NumberOfTriangles());
        // The third count is that of the normals, one for each point.
        EXPECT_EQ(k, n);
        EXPECT_NEAR(Area(s), area, 1e-5 * area);
        EXPECT_NEAR(Volume(s), volume, 1e-5 * volume);
    }
}

TEST_F(Surface3DNumpyTest, PointTextFormReadsBackExactlyInNumpy) {
    auto dir = ambrel_test::freshDir("pointcollection3d-numpy");
    ArrayOf<_Point3D> p(4);
    // Values that a text form with too few digits or a fixed number of decimals would spoil: very
    // large and very small ones, thirds, and a negative zero.
    p.Pointer()[0] = {0.1f, -2.5e-7f, 3e20f};
    p.Pointer()[1] = {-1, 2, 3};
    p.Pointer()[2] = {1.0f / 3, 2.0f / 3, 1e-30f};
    p.Pointer()[3] = {123456.789f, -0.0f, 7};
    const std::string path = (dir / "p.txt").string();
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(VQContainerPointCollection3D::createWithObject(PointCollection3D(p))->appendAsText(f));
    std::fclose(f);
    // Parses in double precision and only then rounds to float, so the comparison is with the
    // nearest float to the printed text. ravel lists x, y and z point by point, the order in which
    // the loop below reads them.
    std::ofstream(dir / "read.py") << "import sys, numpy as np\n"
                                      "a = np.loadtxt(sys.argv[1], skiprows=1, dtype=np.float64).astype(np.float32)\n"
                                      "print(' '.join(repr(float(v)) for v in a.ravel()))\n";
    const auto r = ambrel_test::run("/usr/bin/python3 " + (dir / "read.py").string() + " " + path);
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    in.imbue(std::locale::classic());
    for (long i = 0; i < 4; ++i)
        for (float expected : {p(i).x, p(i).y, p(i).z}) {
            double value = NAN;
            in >> value;
            EXPECT_EQ(static_cast<float>(value), expected) << r.output;
            // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign.
            EXPECT_EQ(std::signbit(value), std::signbit(expected));
        }
}

}  // namespace
