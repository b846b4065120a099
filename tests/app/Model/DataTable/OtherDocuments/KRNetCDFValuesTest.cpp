// netCDF variables read as their CF attributes say: missing and fill values
// masked, valid ranges kept to, packed values unpacked, unsigned bytes, and
// character variables as texts; in classic and netCDF-4 files alike.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/DataTable/OtherDocuments/KRConvertNetCDFDocument.h"
#include "tests/app/Model/DataTable/OtherDocuments/OtherDocumentsTestSupport.h"

using other_documents_test::Folder;
using other_documents_test::numbers;
using other_documents_test::texts;

namespace {

// The raw literal leaves escapes such as \303\244 for ncgen to decode. In the data, "_" writes the
// variable's fill value. The cases pair up: flags and signedflags hold the same bytes and differ
// only in _Unsigned, so -128 reads as 128 in one and stays -128 in the other; level has values on
// and just outside both of its limits.
const char* kConventions = R"CDL(netcdf cf {
dimensions:
    t = 4 ;
    station = 3 ;
    name = 9 ;
    depth = 2 ;
variables:
    double t(t) ;
    double depth(depth) ;
        depth:_FillValue = -1. ;
    short temp(t) ;
        temp:scale_factor = 0.01 ;
        temp:add_offset = 20. ;
        temp:_FillValue = 9999s ;
        temp:long_name = "air temperature" ;
        temp:units = "degC" ;
    float rain(t) ;
        rain:missing_value = -1.f, -2.f ;
        rain:valid_range = 0.f, 100.f ;
    float wind(t) ;
    int level(t) ;
        level:valid_min = 0 ;
        level:valid_max = 10 ;
    byte flags(t) ;
        flags:_Unsigned = "true" ;
    byte signedflags(t) ;
    char stations(station, name) ;
    char title(name) ;
    float sea(depth, t) ;
        sea:_FillValue = -999.f ;
data:
    t = 1, 2, 3, 4 ;
    depth = 5, _ ;
    temp = 0, 71, 143, 9999 ;
    rain = 1.5, -1, -2, 101 ;
    wind = 3, _, 4, _ ;
    level = -1, 0, 10, 11 ;
    flags = -1, 1, -128, 127 ;
    signedflags = -1, 1, -128, 127 ;
    stations = "Alpha", "Beta   ", "Gamma \303\244" ;
    title = "one text" ;
    sea = 1, -999, 3, 4, 5, 6, 7, -999 ;
}
)CDL";

}  // namespace

// Fill values are compared with the stored number, before unpacking: temp's 9999 would unpack to
// 119.99 and no longer match its _FillValue. A stored 71 becomes 71 * 0.01 + 20 = 20.71.
TEST_F(Folder, ConventionAttributesMaskUnpackAndKeepTexts) {
    // The unnamed stream closes at the end of this statement, so the text is fully on disk before
    // ncgen reads it.
    std::ofstream(path("cf.cdl")) << kConventions;
    const double nan = std::nan("");
    struct Expected {
        const char* header;
        std::vector<double> values;  // NaN where masked
    };
    // The order is that of the first eight columns, since the loop below uses one index for both.
    // Valid limits are inclusive: level keeps 0 and 10 and loses -1 and 11.
    const std::vector<Expected> expected = {
        {"t", {1, 2, 3, 4}},
        {"depth", {5, nan}},
        {"air temperature", {20, 71 * 0.01 + 20, 143 * 0.01 + 20, nan}},
        {"rain", {1.5, nan, nan, nan}},
        {"wind", {3, nan, 4, nan}},  // the library's default fill where nothing was written
        {"level", {nan, 0, 10, nan}},
        {"flags", {255, 1, 128, 127}},
        {"signedflags", {-1, 1, -128, 127}},
    };
    for (const char* kind : {"1", "4"}) {
        SCOPED_TRACE(std::string("ncgen -k ") + kind);
        const std::string file = path(std::string("cf-") + kind + ".nc");
        // ncgen prints nothing when it succeeds, so its messages, or the shell's if it cannot be
        // started, fail the test here.
        ASSERT_EQ(run("ncgen -k " + std::string(kind) + " -o '" + file + "' '" + path("cf.cdl") + "' 2>&1"), "");
        auto r = KRConvertNetCDFDocument(file);
        ASSERT_TRUE(r);
        // Later checks address columns by position, so a wrong order must stop the test. The
        // grid's long form comes after the other variables, which is why t and depth appear twice.
        ASSERT_EQ(r->headers, (std::vector<std::string>{"t", "depth", "air temperature", "rain", "wind", "level",
                                                        "flags", "signedflags", "stations", "title", "t", "depth",
                                                        "sea"}));
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].header);
            const auto& got = numbers(*r, i);
            ASSERT_EQ(got.size(), expected[i].values.size());
            for (size_t k = 0; k < got.size(); ++k) {
                // NaN never equals itself, so a plain comparison could not recognize the marker.
                const bool missing = std::isnan(expected[i].values[k]);
                EXPECT_EQ(r->masks[i][k], missing ? 0 : 1) << k;
                if (missing) {
                    // A masked cell must hold NaN too, not the raw fill number, besides having a
                    // mask of 0.
                    EXPECT_TRUE(std::isnan(got[k])) << k;
                } else {
                    EXPECT_DOUBLE_EQ(got[k], expected[i].values[k]) << k;
                }
            }
        }
        // Blank padding goes; a variable holding a single text is a column of one cell.
        EXPECT_EQ(texts(*r, 8), (std::vector<std::string>{"Alpha", "Beta", "Gamma \u00e4"}));
        EXPECT_EQ(r->masks[8], std::vector<uint8_t>(3, 1));
        EXPECT_EQ(texts(*r, 9), std::vector<std::string>{"one text"});
        // The long form: t runs fastest; the missing depth coordinate and the fill values are masked.
        EXPECT_EQ(numbers(*r, 10), (std::vector<double>{1, 2, 3, 4, 1, 2, 3, 4}));
        // Rows 4 to 7 belong to the second depth, which is missing. Only the coordinate is masked
        // there; the sea values 5, 6 and 7 in those rows stay valid.
        EXPECT_EQ(r->masks[11], (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
        EXPECT_EQ(r->masks[12], (std::vector<uint8_t>{1, 0, 1, 1, 1, 1, 1, 0}));
        EXPECT_EQ(numbers(*r, 12)[2], 3);
    }
}
