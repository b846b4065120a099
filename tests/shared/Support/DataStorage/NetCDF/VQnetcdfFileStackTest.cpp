/*
 * Builds folders of small netCDF files with ncgen and checks how VQnetcdfFileStack joins such a
 * folder into one set of variables over a shared time axis. The fixture gives each test its own
 * folder, cdl() supplies the file text, and the stack is then opened on the folder and questioned
 * by variable name and an index triple. The first index picks the file and the second the time
 * number in the merged axis. The tests cover file order, clashing time values, variables whose
 * form differs between files, and the limit on open files.
 */
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFileStack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NetCDFTestSupport.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/support/TestSupport.h"

using namespace netcdf_test;
namespace fs = std::filesystem;

namespace {

// A file with the given time values, a time-dependent "v" (10 times the time
// index plus 100 times `tag`) and a constant "c" holding `tag`.
std::string cdl(const std::vector<int>& times, int tag, bool vDependsOnTime = true) {
    // Both lists grow together, so times {3, 4} with tag 2 give t = "3, 4" and v = "200, 210". A
    // value read back thus tells which file and which time index it came from.
    std::string t, v;
    for (size_t i = 0; i < times.size(); ++i) {
        t += (i ? ", " : "") + std::to_string(times[i]);
        v += (i ? ", " : "") + std::to_string(100 * tag + 10 * int(i));
    }
    // The dimensions time and x have the same length, so the one list for "v" fits whichever of
    // them the variable is declared on.
    return "netcdf s {\ndimensions:\n  time = " + std::to_string(times.size()) +
           " ;\n  x = " + std::to_string(times.size()) + " ;\nvariables:\n  double time(time) ;\n" +
           (vDependsOnTime ? "  double v(time) ;\n" : "  double v(x) ;\n") + "  double c ;\n" +
           "data:\n  time = " + t + " ;\n  v = " + v + " ;\n  c = " + std::to_string(tag) + " ;\n}\n";
}

class VQnetcdfFileStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The message center is shared by the whole process, so it is emptied here; otherwise
        // hasMessage could find a message left by an earlier test.
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    fs::path dir;
};

TEST_F(VQnetcdfFileStackTest, MergesTheTimeValuesOfAllFiles) {
    // The later times go into run10.nc, and it is made first. Numeric name order puts run2 before
    // run10, where plain text order would put run10 first and the merged times would not increase.
    makeNetCDF(dir / "run10.nc", cdl({3, 4}, 2));
    makeNetCDF(dir / "run2.nc", cdl({0, 1, 2}, 1));
    std::ofstream(dir / "b.txt") << "notes";
    std::ofstream(dir / "notes.rtf") << "{\\rtf1 notes}";
    std::ofstream(dir / ".hidden") << "x";
    std::ofstream(dir / "junk.dat") << "not netCDF";
    auto s = VQnetcdfFileStack::openWithWrapper(dir.string(), true, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->fileNames(), (std::vector<std::string>{"run2.nc", "run10.nc"}));
    EXPECT_EQ(valuesOf(s->times()), (std::vector<double>{0, 1, 2, 3, 4}));
    // Time number 3 follows the three times of run2.nc (0, 1, 2), so it maps to file 1 and to
    // entry 0 inside that file.
    EXPECT_EQ(s->timeNumberToFileNumber()[3], 1);
    EXPECT_EQ(s->timeNumberToEntryNumberInsideFile()[3], 0);
    auto starting = valuesOf(s->startingTimes());
    ASSERT_EQ(starting.size(), 3u);  // one slot per listed name ("junk.dat" opened as nothing)
    EXPECT_EQ(starting[0], 0);
    EXPECT_EQ(starting[1], 3);
    EXPECT_EQ(s->variableNames(), (std::vector<std::string>{"c", "time", "v"}));
    EXPECT_TRUE(s->entryDependsOnTime("v"));
    // The descriptions follow the order of variableNames(), so index 2 is "v" and index 0 is "c".
    EXPECT_EQ(*VQAsString(*s->informationForEntries()[2]->find("Value")), "Number - 5 time values");
    EXPECT_EQ(*VQAsString(*s->informationForEntries()[0]->find("Value")), "Single Value - 3 time values");
    // Time number 3 is the first value of the second file.
    EXPECT_EQ(s->readNumber("v", {1, 3, 0}), 200.0);
    EXPECT_EQ(s->readNumber("v", {0, 2, 0}), 120.0);
    // A constant has one value per file, so the file index alone decides here: time number 0
    // belongs to file 0, yet the answer is the 2 of file 1.
    EXPECT_EQ(s->readNumber("c", {1, 0, 0}), 2.0);
    EXPECT_EQ(s->readNumber("v", {7, 0, 0}), std::nullopt);  // no such file
    EXPECT_EQ(s->timesForVariable("c"), s->startingTimes());
    EXPECT_EQ(s->singleFileByName("run10.nc")->fileName(), (dir / "run10.nc").string());
}

TEST_F(VQnetcdfFileStackTest, EqualTimeValuesNeedIndexBasedTime) {
    // The time value 1 occurs in both files, so the two axes can't be merged into a strictly
    // increasing one.
    makeNetCDF(dir / "a.nc", cdl({0, 1}, 1));
    makeNetCDF(dir / "b.nc", cdl({1, 2}, 2));
    EXPECT_EQ(VQnetcdfFileStack::openWithWrapper(dir.string(), true, false), nullptr);
    EXPECT_TRUE(hasMessage("Could not open netcdf Stack."));
    auto s = VQnetcdfFileStack::openWithWrapper(dir.string(), false, false);
    ASSERT_TRUE(s);
    // With index-based time each file counts as one time step, so two files give 0 and 1, and "v"
    // keeps its own time dimension as an ordinary one.
    EXPECT_EQ(valuesOf(s->times()), (std::vector<double>{0, 1}));
    EXPECT_FALSE(s->entryDependsOnTime("v"));
    EXPECT_EQ(s->readNumber("c", {1, 0, 0}), 2.0);
}

TEST_F(VQnetcdfFileStackTest, KeepsOnlyVariablesOfTheSameForm) {
    makeNetCDF(dir / "a.nc", cdl({0}, 1));
    makeNetCDF(dir / "b.nc", cdl({1}, 2, false));  // "v" does not depend on time here
    auto s = VQnetcdfFileStack::openWithWrapper(dir.string(), true, false);
    ASSERT_TRUE(s);
    // "v" is in both files but with different dimensions, so it is dropped, while the stack itself
    // still opens with the rest.
    EXPECT_EQ(s->variableNames(), (std::vector<std::string>{"c", "time"}));
    EXPECT_EQ(VQnetcdfFileStack::openWithWrapper((dir / "missing").string(), true, false), nullptr);
    fs::create_directories(dir / "empty");
    EXPECT_EQ(VQnetcdfFileStack::openWithWrapper((dir / "empty").string(), true, false), nullptr);
}

TEST_F(VQnetcdfFileStackTest, AtMostTenFilesStayOpen) {
    const std::string description = cdl({0}, 0);
    makeNetCDF(dir / "f00.nc", description);
    // Copying one file avoids eleven more ncgen runs. The numbers run from f11 to f21, two digits
    // each, and all copies hold c = 0.
    for (int i = 1; i < 12; ++i) fs::copy_file(dir / "f00.nc", dir / ("f" + std::to_string(10 + i) + ".nc"));
    auto s = VQnetcdfFileStack::openWithWrapper(dir.string(), false, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->numberOfFiles(), 12);
    EXPECT_LE(s->howManyAreOpen(), VQnetcdfFileStack::kMaximumOpenFiles);
    for (int32_t i = 0; i < 12; ++i) {
        // Time is index-based here, so file i and time number i name the same step.
        EXPECT_EQ(s->readNumber("c", {i, i, 0}), 0.0);
        EXPECT_LE(s->howManyAreOpen(), VQnetcdfFileStack::kMaximumOpenFiles);
    }
    // A file in use is never closed, even past the limit.
    std::vector<VQnetcdfFile::Ptr> held;
    for (int32_t i = 0; i < 12; ++i) held.push_back(s->checkOutFileNumber(i));
    EXPECT_EQ(s->howManyAreOpen(), 12);
    for (const auto& f : held) EXPECT_TRUE(f->isOpen());
    // Files opened past the limit can be closed only once they are given back, so the count falls
    // from 12 to exactly the limit.
    for (int32_t i = 0; i < 12; ++i) s->checkInFileNumber(i);
    EXPECT_EQ(s->howManyAreOpen(), VQnetcdfFileStack::kMaximumOpenFiles);
}

}  // namespace
