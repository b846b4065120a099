#include "platform/NetCDF/NetCDF.h"

#include "platform/NetCDF/IsolatedReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class NetCDFTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream(dir / "d.cdl") << "netcdf d {\ndimensions:\n  x = 3 ;\nvariables:\n  short v(x) ;\n"
                                        "    v:note = \"n\" ;\n  :title = \"t\" ;\ndata:\n  v = -1, 2, 3 ;\n}\n";
    }
    fs::path make(int kind) {
        const fs::path out = dir / ("d" + std::to_string(kind) + ".nc");
        const std::string command = "/usr/bin/ncgen -k " + std::to_string(kind) + " -o '" + out.string() + "' '" +
                                    (dir / "d.cdl").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return out;
    }
    fs::path dir;
};

TEST_F(NetCDFTest, OpensEveryFormatAndReadsBlocks) {
    for (int kind : {1, 2, 3, 5}) {
        SCOPED_TRACE(kind);
        auto f = platform::NetCDF::File::open(make(kind).string());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->isClassic(), kind != 3);
        auto v = f->variable(*f->variableIdByName("v"));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, platform::NetCDF::Short);
        EXPECT_EQ(v->dimensionIds.size(), 1u);
        int16_t values[2] = {0, 0};
        ASSERT_TRUE(f->read(v->id, {1}, {2}, platform::NetCDF::Short, values));
        EXPECT_EQ(values[0], 2);
        EXPECT_EQ(values[1], 3);
        EXPECT_FALSE(f->read(v->id, {2}, {2}, platform::NetCDF::Short, values));  // past the end
        EXPECT_EQ(f->attributeText(platform::NetCDF::File::kGlobal, "title", 1), "t");
        EXPECT_EQ(f->attribute(v->id, 0)->name, "note");
    }
    std::string why;
    EXPECT_EQ(platform::NetCDF::File::open((dir / "d.cdl").string(), &why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(platform::NetCDF::File::open((dir / "missing.nc").string()), nullptr);
}

// The library sizes its tables by the header's counts: a count that the file
// cannot hold is refused before the library sees the file.
TEST_F(NetCDFTest, DamagedClassicHeadersAreRefusedFirst) {
    for (int kind : {1, 2, 5}) {
        SCOPED_TRACE(kind);
        const auto bytes = readFile(make(kind));
        EXPECT_EQ(platform::NetCDF::checkClassicHeader(bytes, true), platform::NetCDF::HeaderCheck::Sound);
        const std::vector<uint8_t> start(bytes.begin(), bytes.begin() + 20);
        EXPECT_EQ(platform::NetCDF::checkClassicHeader(start, false), platform::NetCDF::HeaderCheck::NeedMore);
        EXPECT_EQ(platform::NetCDF::checkClassicHeader(start, true), platform::NetCDF::HeaderCheck::Damaged);
        // The dimension count (after the magic, the record count and the list tag) made huge.
        auto damaged = bytes;
        const size_t countAt = kind == 5 ? 4 + 8 + 4 : 4 + 4 + 4;
        damaged[countAt] = 0x7F;
        EXPECT_EQ(platform::NetCDF::checkClassicHeader(damaged, true), platform::NetCDF::HeaderCheck::Damaged);
        std::ofstream(dir / "damaged.nc", std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        std::string why;
        EXPECT_EQ(platform::NetCDF::File::open((dir / "damaged.nc").string(), &why), nullptr);
        EXPECT_EQ(why, "The header of the file is damaged");
    }
}

// A classic header written by hand: one dimension "x" of 3, one global
// attribute, one int variable over x; `longName` names one of the three with
// `length` bytes.
std::vector<uint8_t> headerWithName(int longName, size_t length) {
    std::vector<uint8_t> b{'C', 'D', 'F', 1};
    auto u32 = [&b](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
    };
    auto name = [&](int which, const char* plain) {
        const std::string text = which == longName ? std::string(length, 'n') : std::string(plain);
        u32(uint32_t(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        while (b.size() % 4) b.push_back(0);
    };
    u32(0);                   // records
    u32(0x0A), u32(1);        // one dimension
    name(0, "x"), u32(3);
    u32(0x0C), u32(1);        // one global attribute: a char of 1
    name(1, "t"), u32(2), u32(1), b.push_back('t'), b.insert(b.end(), 3, 0);
    u32(0x0B), u32(1);        // one variable
    name(2, "v"), u32(1), u32(0);
    u32(0), u32(0);           // no attributes
    u32(4), u32(12);          // int, 12 bytes
    u32(uint32_t(b.size() + 4));
    b.insert(b.end(), 12, 0);
    return b;
}

// The library reads names into buffers of 257 bytes: a longer name of a
// dimension, attribute or variable is refused before the library sees it.
TEST_F(NetCDFTest, ClassicNamesLongerThanTheLibraryHoldsAreRefused) {
    for (int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        EXPECT_EQ(platform::NetCDF::checkClassicHeader(headerWithName(which, 256), true),
                  platform::NetCDF::HeaderCheck::Sound);
        const auto damaged = headerWithName(which, 300);
        EXPECT_EQ(platform::NetCDF::checkClassicHeader(damaged, true), platform::NetCDF::HeaderCheck::Damaged);
        std::ofstream(dir / "long.nc", std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        std::string why;
        EXPECT_EQ(platform::NetCDF::File::open((dir / "long.nc").string(), &why), nullptr);
        EXPECT_EQ(why, "The header of the file is damaged");
    }
    // The same file with names the library can hold opens and reads.
    const auto sound = headerWithName(0, 256);
    std::ofstream(dir / "sound.nc", std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.data()), std::streamsize(sound.size()));
    auto f = platform::NetCDF::File::open((dir / "sound.nc").string());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->dimensions().size(), 1u);
    EXPECT_EQ(f->dimensions()[0].name, std::string(256, 'n'));
    EXPECT_EQ(f->attributeText(platform::NetCDF::File::kGlobal, "t", 1), "t");
}

// A netCDF-4 file that makes the HDF5 library copy between overlapping ranges
// of wild length (found by the fuzzer): it is read by a child process, so the
// fault ends the child and this process gets the reason.
TEST_F(NetCDFTest, DamagedNetCDF4FileEndsOnlyItsReader) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const fs::path damaged = fs::path(source) / "fuzz/library-faults/hdf5-H5HG_read-overlap.nc";
    ASSERT_TRUE(fs::exists(damaged));
    std::string why;
    auto f = platform::NetCDF::File::open(damaged.string(), &why);
    if (!f) {
        EXPECT_NE(why.find("netCDF-4 reader stopped"), std::string::npos) << why;
        return;
    }
    // Opened: every variable read whole; the fault shows as a failed read.
    bool failed = false;
    for (int id = 0; id < f->variableCount(); ++id) {
        auto v = f->variable(id);
        if (!v || platform::NetCDF::sizeOfType(v->type) == 0) continue;
        std::vector<size_t> start, count;
        size_t total = 1;
        for (int d : v->dimensionIds) {
            start.push_back(0);
            count.push_back(std::min<size_t>(f->dimension(d) ? f->dimension(d)->length : 0, 1024));
            total *= count.back();
        }
        std::vector<uint8_t> values(total * platform::NetCDF::sizeOfType(v->type));
        failed |= !f->read(id, start, count, v->type, values.data());
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(f->failure().find("netCDF-4 reader stopped"), std::string::npos) << f->failure();
}

// The child's address space is limited: a read larger than it may map is
// refused, and the same read succeeds under the usual limit.
TEST_F(NetCDFTest, NetCDF4ReadsStayWithinTheReadersMemory) {
    std::ofstream(dir / "big.cdl") << "netcdf big {\ndimensions:\n  y = 2048 ;\n  x = 2048 ;\nvariables:\n"
                                      "  double v(y, x) ;\n    v:_DeflateLevel = 1 ;\n    v:_FillValue = 2.5 ;\n}\n";
    const fs::path out = dir / "big.nc";
    ASSERT_EQ(std::system(("/usr/bin/ncgen -k 3 -o '" + out.string() + "' '" + (dir / "big.cdl").string() + "'").c_str()),
              0);
    const auto usual = platform::NetCDF::IsolatedReader::limits();
    std::vector<double> values(size_t(2048) * 2048);
    {
        platform::NetCDF::IsolatedReader::setLimits({uint64_t(8) << 20, usual.seconds});
        auto f = platform::NetCDF::File::open(out.string());
        platform::NetCDF::IsolatedReader::setLimits(usual);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->read(0, {0, 0}, {2048, 2048}, platform::NetCDF::Double, values.data()));
        double one = 0;
        EXPECT_TRUE(f->read(0, {7, 7}, {1, 1}, platform::NetCDF::Double, &one));
        EXPECT_EQ(one, 2.5);
    }
    auto f = platform::NetCDF::File::open(out.string());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->read(0, {0, 0}, {2048, 2048}, platform::NetCDF::Double, values.data()));
    EXPECT_EQ(values.back(), 2.5);
    EXPECT_EQ(f->failure(), "");
}

}  // namespace
