#include "platform/NetCDF/NetCDF.h"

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

}  // namespace
