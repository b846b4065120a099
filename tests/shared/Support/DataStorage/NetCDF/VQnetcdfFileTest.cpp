/*
 * Checks VQnetcdfFile against files whose contents are known in advance: one rich description,
 * kWeather, and small time-axis variants from timeFile(). Each is turned into a real file by
 * ncgen, opened through createWithFile, and then compared on its catalogue (dimensions, entries,
 * attributes) and on the values it reads. The two flags of createWithFile choose whether a time
 * axis is used and whether times are counted from the first one. Reads take an index triple whose
 * second number is the time number. Later tests cover value ranges, closed or damaged files, and
 * the same data seen through VQDataFile.
 */
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "NetCDFTestSupport.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/DataStorage/NetCDF/VQDataFileNetCDF.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"
#include "tests/support/TestSupport.h"

using namespace netcdf_test;
namespace fs = std::filesystem;

namespace {

// Makes CDL data text of n consecutive integers: sequence(3, -12) gives "-12, -11, -10".
std::string sequence(int n, int from = 0) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? ", " : "") + std::to_string(from + i);
    return s;
}

// The expected counterpart of sequence(): range(12, 12) holds 12 to 23, which is what sequence(36)
// stores for time index 1 of a 3 x 4 field.
std::vector<double> range(int n, int from = 0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + i);
    return v;
}

// The data counts match the shapes: temp has 3 x 3 x 4 = 36 values, deep 3 x 2 x 3 x 4 = 72,
// tooDeep 3 x 2 x 2 x 3 x 4 = 144 and flat 4 x 3 x 2 x 5 = 120. CDL stores the last dimension
// fastest, and the values count up from a known start, so each value gives its own position.
// Changing a dimension means changing these counts and the expected numbers in the tests below.
const std::string kWeather =
    "netcdf weather {\n"
    "dimensions:\n"
    "  time = UNLIMITED ;\n  lat = 3 ;\n  lon = 4 ;\n  level = 2 ;\n  pair = 2 ;\n  four = 5 ;\n"
    "variables:\n"
    "  double time(time) ;\n  float lat(lat) ;\n  double lon(lon) ;\n  int level(level) ;\n  float pair(pair) ;\n"
    "  float temp(time, lat, lon) ;\n"
    "    temp:long_name = \"Temperature\" ;\n    temp:scale = 2.5 ;\n    temp:count = 3s ;\n"
    "    temp:flags = 1b ;\n    temp:note = \"x\" ;\n"
    "  short pressure(level, lat, lon) ;\n  double scalar ;\n  double two(pair) ;\n"
    "  char label(lon) ;\n  char names(lat, lon) ;\n  double series(time) ;\n"
    "  double deep(time, level, lat, lon) ;\n  double tooDeep(time, pair, level, lat, lon) ;\n"
    "  double flat(lon, lat, level, four) ;\n  double grid(lat, lon) ;\n  byte bytes(lon) ;\n"
    "  :title = \"Test data\" ;\n  :version = 3 ;\n"
    "data:\n"
    "  time = 5, 7, 9 ;\n  lat = 10, 20, 30 ;\n  lon = 0, 1.5, 3, 4.5 ;\n  level = 1, 2 ;\n  pair = 1, 2 ;\n"
    "  temp = " + sequence(36) + " ;\n"
    "  pressure = " + sequence(24, -12) + " ;\n"
    "  scalar = 42.5 ;\n  two = 1, 2 ;\n  label = \"abcd\" ;\n  names = \"one\", \"two\", \"six\" ;\n"
    "  series = 1, 2, 3 ;\n"
    "  deep = " + sequence(72) + " ;\n"
    "  tooDeep = " + sequence(144) + " ;\n"
    "  flat = " + sequence(120) + " ;\n"
    "  grid = " + sequence(12) + " ;\n"
    "  bytes = -1, 2, 3, 4 ;\n"
    "}\n";

class VQnetcdfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages are kept in one shared center, so they are cleared before each test; the folder
        // carries the test's name to keep the files of different tests apart.
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    fs::path dir;
};

// The same description read from a classic, 64-bit offset, netCDF-4 and 64-bit data file.
TEST_F(VQnetcdfFileTest, CataloguesAndReadsEveryFormat) {
    for (int kind : {1, 2, 3, 5}) {
        // Names the format in a failure, since the same checks run four times.
        SCOPED_TRACE(kind);
        auto path = makeNetCDF(dir / ("w" + std::to_string(kind) + ".nc"), kWeather, kind);
        auto f = VQnetcdfFile::createWithFile(path, true, true);
        ASSERT_TRUE(f);
        EXPECT_EQ(valuesOf(f->nativeTimes()), (std::vector<double>{5, 7, 9}));
        // Times are asked for relative to the first, so 5, 7, 9 become 0, 2, 4, while
        // nativeTimes() keeps the values of the file.
        EXPECT_EQ(valuesOf(f->times()), (std::vector<double>{0, 2, 4}));
        // Coordinate variables such as lat and lon count as variables too, so the 17 include them.
        ASSERT_EQ(f->variables().size(), 17u);
        EXPECT_EQ(f->variables().front()->shortName(), "bytes");  // case-insensitive order

        // Dimensions and coordinate values.
        auto lat = f->dimensions().at("lat");
        auto latValues = std::dynamic_pointer_cast<VQDoubleArrayContainer>(VQAsArrayContainer(*lat->find("Values")));
        EXPECT_EQ(valuesOf(latValues), (std::vector<double>{10, 20, 30}));
        // The coordinates 10, 20, 30 are evenly spaced, so a stride of 10 is recorded.
        EXPECT_EQ(VQAsNumber(*lat->find("stride"))->doubleValue(), 10.0);
        // The two values of "pair" are kept, but no start is derived from them.
        EXPECT_TRUE(f->dimensions().at("pair")->contains("Values"));
        EXPECT_FALSE(f->dimensions().at("pair")->contains("start"));
        EXPECT_FALSE(f->dimensions().at("level")->contains("Values"));  // an int coordinate
        // The number stored in a dimension's information must lead back to the same information,
        // because callers can look it up either way.
        EXPECT_EQ(f->infoForDimensionNumber(VQAsNumber(*lat->find("Number"))->int64Value()), lat);

        // Entries.
        auto temp = f->entryWithName("temp");
        ASSERT_TRUE(temp);
        // The time dimension is taken out of the shape: temp(time, lat, lon) is described as a 2D
        // array with 3 time values.
        EXPECT_TRUE(temp->dependsOnTime());
        EXPECT_EQ(temp->longVariableName(), "Temperature");
        EXPECT_EQ(temp->sizeDescription(), "2D Array");
        EXPECT_EQ(temp->variableDescription(), "4 x 3 array - Float - 3 time values");
        // The sizes run opposite to the CDL order: m is the fastest dimension (lon, 4), n the next
        // (lat, 3), and o is 1 when unused. The length, 4 x 3 = 12, covers a single time step.
        EXPECT_EQ(std::vector<uint64_t>({temp->m(), temp->n(), temp->o(), temp->length()}),
                  (std::vector<uint64_t>{4, 3, 1, 12}));
        EXPECT_EQ(VQAsNumber(*temp->attributeForName("scale")->find("Value"))->doubleValue(), 2.5);
        EXPECT_EQ(VQAsNumber(*temp->attributeForName("count")->find("Value"))->int64Value(), 3);
        // A byte attribute isn't converted to a number; its "Value" is this fixed text, so a
        // caller must not assume that a value is numeric.
        EXPECT_EQ(*VQAsString(*temp->attributeForName("flags")->find("Value")), "Attribute type I haven't seen yet.");
        EXPECT_EQ(f->entryWithName("pressure")->variableDescription(), "4 x 3 x 2 array - Short");
        EXPECT_EQ(f->entryWithName("scalar")->variableDescription(), "Single Value - Double");
        EXPECT_EQ(f->entryWithName("x"), nullptr);
        // Only the one-dimensional char variable counts as a string; "names" has two dimensions
        // and stays an array.
        EXPECT_TRUE(f->entryWithName("label")->isString());
        EXPECT_FALSE(f->entryWithName("names")->isString());
        auto series = f->entryWithName("series");
        // Once time is taken out of series(time) no dimension is left, so it is a plain number per
        // time step with length 1.
        EXPECT_EQ(series->sizeDescription(), "Number");
        EXPECT_EQ(series->numberOfDimensions(), 0);
        EXPECT_EQ(series->length(), 1u);

        // Reads.
        auto t1 = f->readDoubleArray("temp", {0, 1, 0});
        ASSERT_TRUE(t1);
        EXPECT_EQ(t1->m(), 4);
        EXPECT_EQ(valuesOf(t1), range(12, 12));
        EXPECT_EQ(valuesOf(f->readFloatArray("temp", {0, 2, 0})), range(12, 24));
        EXPECT_EQ(f->readNumber("scalar", {}), 42.5);
        // readNumber gives a result only for a single value per time step; "two" holds two values,
        // so there is none.
        EXPECT_EQ(f->readNumber("two", {}), std::nullopt);
        EXPECT_EQ(f->readNumber("series", {0, 2, 0}), 3.0);
        EXPECT_EQ(f->readString("label", {}), "abcd");
        EXPECT_EQ(f->readString("names", {}), std::nullopt);
        // "flat" has four dimensions and none of them is time, more than m, n and o can describe,
        // so it is read as one run of 120 values.
        EXPECT_EQ(valuesOf(f->readFlatDoubleArray("flat", {})), range(120));
        auto grid = f->readDoubleArray("grid", 2, {});
        // The index picks a position along the fastest dimension, lon, and the result runs along
        // lat: 2, 2 + 4, 2 + 8. Valid positions are 0 to 3, so 4 gives null.
        EXPECT_EQ(valuesOf(grid), (std::vector<double>{2, 6, 10}));
        EXPECT_EQ(f->readDoubleArray("grid", 4, {}), nullptr);
        auto deep = f->readDoubleArray("deep", {0, 1, 0});
        ASSERT_TRUE(deep);
        EXPECT_EQ(std::vector<int64_t>({deep->m(), deep->n(), deep->o()}), (std::vector<int64_t>{4, 3, 2}));
        // A time step of deep has 2 x 3 x 4 = 24 values, so time number 1 covers 24 to 47.
        EXPECT_EQ(valuesOf(deep), range(24, 24));
        // Without time, four dimensions remain, too many for m, n and o. The result is then an
        // empty array and not null, so callers have to check the length as well.
        EXPECT_EQ(f->readDoubleArray("tooDeep", {0, 0, 0})->length(), 0);
        // Every classic type converts to every element type, a short one to int too.
        EXPECT_EQ(valuesOf(f->readIntArray("pressure", {})), range(24, -12));
        EXPECT_EQ(valuesOf(f->readByteArray("bytes", {})), (std::vector<double>{-1, 2, 3, 4}));
        auto natural = f->readArray("pressure", {});
        ASSERT_TRUE(natural);
        // readArray keeps the stored type for a whole variable, while the form that takes a
        // position returns ints for the same short data.
        EXPECT_EQ(natural->numbersArray()->elementType(), VQArrayElementType::Short);
        EXPECT_EQ(f->readArray("pressure", 1, {})->numbersArray()->elementType(), VQArrayElementType::Int);
        EXPECT_EQ(f->readAttribute("title"), "Test data");
        // readAttribute returns text only; the numeric "version" gives no result although the file
        // has it.
        EXPECT_EQ(f->readAttribute("version"), std::nullopt);
    }
}

TEST_F(VQnetcdfFileTest, ValuesAgreeWithNcdump) {
    auto path = makeNetCDF(dir / "w.nc", kWeather, 3);
    // ncdump decodes the file independently of the class under test, so a mistake shared by the
    // expected numbers and the reader would still show up.
    const std::string dump = run("/usr/bin/ncdump -v pressure '" + path + "'");
    // The search starts at "data:" to pass over the header, and 10 is the length of "pressure =".
    // The text is then cut at the semicolon that ends the list.
    std::string numbers = dump.substr(dump.find("pressure =", dump.find("data:")) + 10);
    numbers = numbers.substr(0, numbers.find(';'));
    std::vector<double> expected;
    std::stringstream in(numbers);
    // ncdump spreads the values over several lines; std::stod skips leading spaces and line
    // breaks, so splitting at commas is enough.
    for (std::string item; std::getline(in, item, ',');) expected.push_back(std::stod(item));
    auto f = VQnetcdfFile::createWithFile(path, false, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(valuesOf(f->readDoubleArray("pressure", {})), expected);
}

// Makes a file with one dimension whose length comes from the values: "5, 7, 9" has two commas, so
// n = 3. The same list fills "v" and the time variable, and an empty variable name leaves the time
// variable out.
std::string timeFile(const std::string& values, const std::string& dimension = "time",
                     const std::string& variable = "time") {
    int n = 1;
    for (char c : values) n += c == ',';
    std::string cdl = "netcdf t {\ndimensions:\n  " + dimension + " = " + std::to_string(n) + " ;\n";
    cdl += "variables:\n  double v(" + dimension + ") ;\n";
    if (!variable.empty()) cdl += "  double " + variable + "(" + dimension + ") ;\n";
    cdl += "data:\n  v = " + values + " ;\n";
    if (!variable.empty()) cdl += "  " + variable + " = " + values + " ;\n";
    return cdl + "}\n";
}

TEST_F(VQnetcdfFileTest, TimeAxisCases) {
    struct Case {
        const char* what;
        std::string cdl;
        bool relative;
        std::vector<double> native, times;
        // Null means that opening the file must leave no message at all.
        const char* message;
    };
    // Three outcomes are told apart. A negative start keeps the native values but shifts the
    // times, so -2, 0, 3 become 0, 2, 5 even though relative times were not asked for. Values that
    // don't increase, or a missing time variable, are replaced by the indexes 0, 1, 2. A dimension
    // with an unrecognised name such as "t" gives no time axis, which shows as the single time 0.
    const Case cases[] = {
        {"relative to the first", timeFile("5, 7, 9"), true, {5, 7, 9}, {0, 2, 4}, nullptr},
        {"a negative first value", timeFile("-2, 0, 3"), false, {-2, 0, 3}, {0, 2, 5},
         "First time value needs to be >=0."},
        {"not increasing", timeFile("1, 1, 2"), false, {0, 1, 2}, {0, 1, 2}, "Time needs to be strictly increasing."},
        {"no time variable", timeFile("4, 5", "time", ""), false, {0, 1}, {0, 1}, nullptr},
        {"dimension t is no time axis", timeFile("4, 5", "t", "t"), false, {0}, {0}, nullptr},
        {"Time is one", timeFile("4, 6", "Time", "Time"), false, {4, 6}, {4, 6}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one message center, so a message of the previous case would otherwise
        // satisfy or break this one.
        VQMessageCenter::resetForTesting();
        auto path = makeNetCDF(dir / "t.nc", c.cdl);
        auto f = VQnetcdfFile::createWithFile(path, true, c.relative);
        ASSERT_TRUE(f);
        EXPECT_EQ(valuesOf(f->nativeTimes()), c.native);
        EXPECT_EQ(valuesOf(f->times()), c.times);
        if (c.message) {
            EXPECT_TRUE(hasMessage(c.message));
        } else {
            EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
        }
    }
    // "time" wins over "Time"; without time values nothing depends on time.
    auto both = makeNetCDF(dir / "both.nc",
                           "netcdf b {\ndimensions:\n  Time = 2 ;\n  time = 3 ;\nvariables:\n  double time(time) ;\n"
                           "  double v(Time) ;\ndata:\n  time = 1, 2, 3 ;\n  v = 8, 9 ;\n}\n");
    auto f = VQnetcdfFile::createWithFile(both, true, false);
    EXPECT_EQ(valuesOf(f->times()), (std::vector<double>{1, 2, 3}));
    // "v" lies on Time, which is an ordinary dimension here because "time" was chosen as the axis.
    EXPECT_FALSE(f->entryDependsOnTime("v"));
    auto noTime = VQnetcdfFile::createWithFile(both, false, false);
    // With the time flag off there is one time, 0, and the variable "time" is read whole like
    // other arrays.
    EXPECT_EQ(valuesOf(noTime->times()), (std::vector<double>{0}));
    EXPECT_FALSE(noTime->entryDependsOnTime("time"));
    EXPECT_EQ(valuesOf(noTime->readDoubleArray("time", {})), (std::vector<double>{1, 2, 3}));
}

TEST_F(VQnetcdfFileTest, ValueRangesAreKeptOnceAskedFor) {
    auto f = VQnetcdfFile::createWithFile(makeNetCDF(dir / "w.nc", kWeather), true, false);
    auto temp = f->entryWithName("temp");
    auto scalar = f->entryWithName("scalar");
    // Before anyone asked, nothing is computed or stored.
    EXPECT_FALSE(temp->computeValueRangeFor(0));
    temp->setValueRangeForEntry(VQContainerRange::createWithMinMax(0, 1), 0);
    // This first request finds nothing, since the range set above was discarded, but it switches
    // the keeping of ranges on for the whole entry, not just for time 0.
    EXPECT_EQ(f->valueRangeFor("temp", {0, 0, 0}), nullptr);
    EXPECT_TRUE(temp->computeValueRangeFor(0));
    // Reading time number 1 stores its range as a side effect: the values 12 to 23 give the
    // minimum and maximum below.
    f->readDoubleArray("temp", {0, 1, 0});
    auto r = f->valueRangeFor("temp", {0, 1, 0});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->minV(), 12);
    EXPECT_EQ(r->maxV(), 23);
    // Time number 2 has not been read, so its slot is still empty; asking does not itself trigger
    // a read.
    EXPECT_EQ(f->valueRangeFor("temp", {0, 2, 0}), nullptr);
    // A variable without time keeps one slot, whatever time number is given.
    scalar->valueRangeFor(0);
    // The request comes before this read, as for temp, or no range would be stored.
    f->readDoubleArray("scalar", {});
    EXPECT_EQ(f->valueRangeFor("scalar", {0, 2, 0})->maxV(), 42.5);
}

TEST_F(VQnetcdfFileTest, ClosedFilesAndDamagedFiles) {
    auto path = makeNetCDF(dir / "w.nc", kWeather);
    auto f = VQnetcdfFile::createWithFile(path, true, false);
    f->closeFile();
    // A read on a closed file gives null and a message; the file isn't reopened silently.
    EXPECT_EQ(f->readDoubleArray("scalar", {}), nullptr);
    EXPECT_TRUE(hasMessage("netCDF File is closed"));
    EXPECT_EQ(f->variables().size(), 17u);  // the catalogue stays
    // openFile makes the same object readable again, so entries taken from its catalogue need not
    // be looked up anew.
    f->openFile();
    EXPECT_EQ(f->readNumber("scalar", {}), 42.5);

    // No path, a missing file and a file of another kind all give null, so callers need just one
    // check.
    EXPECT_EQ(VQnetcdfFile::createWithFile(std::nullopt, true, false), nullptr);
    EXPECT_EQ(VQnetcdfFile::createWithFile((dir / "missing.nc").string(), true, false), nullptr);
    std::ofstream(dir / "text.nc") << "not a netCDF file at all";
    EXPECT_EQ(VQnetcdfFile::createWithFile((dir / "text.nc").string(), true, false), nullptr);
    // A classic file cut short: the header still opens, the values are gone.
    fs::copy_file(path, dir / "cut.nc");
    fs::resize_file(dir / "cut.nc", 900);
    // Opening may succeed or give null, and both are accepted. What must hold is that a read never
    // returns more values than the entry's length announces.
    if (auto cut = VQnetcdfFile::createWithFile((dir / "cut.nc").string(), true, false)) {
        for (const auto& e : cut->variables()) {
            auto values = cut->readDoubleArray(e->shortName(), {0, 0, 0});
            if (values) {
                EXPECT_LE(uint64_t(values->length()), e->length());
            }
        }
    }
}

// A netCDF-4 file that corrupts memory inside the HDF5 library is read by a
// child process: opening and reading it ends that child and gives a message.
TEST_F(VQnetcdfFileTest, DamagedNetCDF4FileGivesAMessage) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // A missing variable fails the test instead of skipping it, so an incomplete set-up can't pass
    // unnoticed.
    ASSERT_NE(source, nullptr) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::string damaged = (fs::path(source) / "fuzz/library-faults/hdf5-H5HG_read-overlap.nc").string();
    // Opening may already give null, or the failure may come with the reads; in both cases the
    // message has to be there afterwards.
    if (auto f = VQnetcdfFile::createWithFile(damaged, true, false)) {
        for (const auto& e : f->variables()) f->readDoubleArray(e->shortName(), {0, 0, 0});
    }
    bool told = false;
    // Only part of the text is compared, so whatever surrounds it may vary.
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        told |= m.shortDescription().find("could not be read: the netCDF-4 reader stopped") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(VQnetcdfFileTest, OpensAsADataFile) {
    // The formats must be registered before openFileName can choose among them.
    VQDataFileFormats::registerAll();
    auto path = makeNetCDF(dir / "w.nc", kWeather, 3);
    fs::copy_file(path, dir / "renamed.dat");
    // The second name has an ending that says nothing about netCDF, so the file has to be
    // recognised by its contents.
    for (const fs::path& p : {fs::path(path), dir / "renamed.dat"}) {
        SCOPED_TRACE(p.string());
        auto f = VQDataFile::openFileName(p.string());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->dataFileType(), "netCDF");
        EXPECT_TRUE(f->contains("temp"));
        EXPECT_TRUE(f->isAFloatArray("temp"));
        EXPECT_TRUE(f->isAString("label"));
        EXPECT_EQ(f->readRawString("label"), "abcd");
        EXPECT_EQ(f->readNumber("scalar")->doubleValue(), 42.5);
        int64_t m, n, o;
        ASSERT_TRUE(f->getSizeOfVariable("pressure", m, n, o));
        // The size is returned fastest dimension first, as in the catalogue: pressure(level, lat,
        // lon) gives 4, 3, 2.
        EXPECT_EQ(std::vector<int64_t>({m, n, o}), (std::vector<int64_t>{4, 3, 2}));
        // Seen as a plain data file, "time" is an ordinary array with the stored values, not
        // shifted to start at 0.
        EXPECT_EQ(valuesOf(f->readDoubleArray("time")), (std::vector<double>{5, 7, 9}));
        EXPECT_EQ(f->readNativeArray("pressure")->elementType(), VQArrayElementType::Short);
    }
}

}  // namespace
