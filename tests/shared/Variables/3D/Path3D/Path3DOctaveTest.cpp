// The loop form judged by Octave: a path saved into a MATLAB file is walked
// loop by loop in Octave, and a loop-form array that Octave saves is read
// back as a path.
#include <fstream>
#include <sstream>
#include <string>

#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class Path3DOctaveTest : public plane_test::PlaneTest {};

TEST_F(Path3DOctaveTest, LoopFormsTravelBothWaysThroughOctave) {
    VQDataFileFormats::registerAll();
    auto dir = ambrel_test::freshDir("path3d-octave");
    const std::string ours = (dir / "ours.mat").string(), theirs = (dir / "theirs.mat").string();
    // A closed triangle (closed by coordinates) and an open three-segment line.
    MutableDoubleArray a(3, 9, 1);
    // Each loop begins with a header column whose third value is the point count. The triangle has
    // sides 3, 5 and 4, and the second loop's three points add 1 and 2.5, so the total length is
    // 15.5.
    const double v[27] = {0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0,
                          0, 0, 3, 1, 1, 1, 1, 1, 2, 1, 1, 4.5};
    std::copy_n(v, 27, a.Pointer());
    auto path = VQContainerPath3D::createPathFromObject(Path3D(DoubleArray(a)));
    {
        // The file is closed before Octave is started, so that Octave loads a finished file.
        auto file = VQDataFile::openNewFileWithName(ours);
        ASSERT_TRUE(file);
        path->saveIntoFile(*file, "P");
        file->closeFile();
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before it is run. In the script, c stands on a header column and moves on by n + 1,
    // from 1 to 6 to 10, past the nine columns. Q is written row by row and transposed, so each
    // triple becomes a column.
    std::ofstream(dir / "walk.m") << "load('" << ours << "');\n"
                                     "c = 1; loops = 0; total = 0;\n"
                                     "while c <= columns(P)\n"
                                     "  n = P(3, c); q = P(:, c + 1 : c + n);\n"
                                     "  total += sum(sqrt(sum(diff(q, 1, 2) .^ 2, 1)));\n"
                                     "  loops += 1; c += n + 1;\n"
                                     "end\n"
                                     "printf('%d %.17g\\n', loops, total);\n"
                                     "Q = [0 0 3; 1 2 3; 4 5 6; 7 8 9; 0 0 2; -1 -1 -1; 2 2 2]';\n"
                                     "save('-v4', '" << theirs << "', 'Q');\n";
    // The C locale keeps a point as the decimal sign, and the classic locale on the reading stream
    // matches it.
    const auto r = ambrel_test::run("LC_ALL=C octave-cli --no-gui --quiet " + (dir / "walk.m").string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    in.imbue(std::locale::classic());
    int loops = 0;
    double total = 0;
    in >> loops >> total;
    EXPECT_EQ(loops, path->numberOfLoops());
    EXPECT_NEAR(total, path->pathLength(), 1e-12);

    auto file = VQDataFile::openFileName(theirs);
    ASSERT_TRUE(file);
    auto back = std::dynamic_pointer_cast<VQContainerPath3D>(VQContainerPath3D::readPath3D(*file, "Q"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfLoops(), 2);
    EXPECT_EQ(back->numberOfPoints(), 5);
    // Headers are not counted as points, so index 4 is the last column of Q, (2, 2, 2).
    EXPECT_EQ(back->path3D().Points()(4).x, 2);
    expectNoMessage();
}

}  // namespace
