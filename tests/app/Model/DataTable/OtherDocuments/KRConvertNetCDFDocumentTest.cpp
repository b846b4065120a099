#include <gtest/gtest.h>

#include "app/Model/DataTable/OtherDocuments/KRConvertNetCDFDocument.h"
#include "tests/app/Model/DataTable/OtherDocuments/OtherDocumentsTestSupport.h"

using other_documents_test::Folder;
using other_documents_test::numbers;

namespace {
// z is listed with x varying fastest (its last dimension in the text form).
const char* kGrid = R"CDL(netcdf grid {
dimensions:
    x = 3 ;
    y = 2 ;
    single = 1 ;
    free = 2 ;
variables:
    double x(x) ;
    double y(y) ;
    double z(y, x) ;
        z:long_name = "height" ;
    double one(single) ;
    double scalar ;
@TYPES@    double orphan(free) ;
    double nocoordinate(free, x) ;
data:
    x = 10, 20, 30 ;
    y = -1, -2 ;
    z = 1, 2, 3, 4, 5, 6 ;
    one = 7 ;
    scalar = 3.5 ;
@VALUES@    orphan = 8, 9 ;
    nocoordinate = 1, 2, 3, 4, 5, 6 ;
}
)CDL";
// The grid in classic form, or with the unsigned and 64-bit integers only
// netCDF-4 files hold.
std::string gridText(bool netCDF4) {
    std::string text = kGrid;
    auto put = [&text](const std::string& mark, const std::string& lines) { text.replace(text.find(mark), mark.size(), lines); };
    put("@TYPES@", netCDF4 ? "    uint counts(x) ;\n    int64 big(y) ;\n    ubyte flags(x) ;\n" : "");
    put("@VALUES@", netCDF4 ? "    counts = 4000000000U, 1U, 2U ;\n    big = 9007199254740992LL, -5LL ;\n    flags = 255UB, 0UB, 1UB ;\n" : "");
    return text;
}
}  // namespace

TEST_F(Folder, VariablesBecomeColumnsAndGridsTheirLongForm) {
    // Classic, netCDF-4 of the classic model, and netCDF-4 with its own types.
    for (const char* kind : {"1", "4", "3"}) {
        const std::string cdl = path(std::string("grid-") + kind + ".cdl");
        const bool classic = kind != std::string("3");
        std::ofstream(cdl) << gridText(!classic);
        const std::string file = path(std::string("grid-") + kind + ".nc");
        ASSERT_EQ(run("ncgen -k " + std::string(kind) + " -o '" + file + "' '" + cdl + "' 2>&1"), "");
        auto r = KRConvertNetCDFDocument(file);
        ASSERT_TRUE(r) << kind;
        // One value and a scalar give columns of one row; a dimension
        // without a coordinate variable is counted from 0.
        std::vector<std::string> headers{"x", "y", "x", "y", "height", "one", "scalar"};
        if (!classic) headers.insert(headers.end(), {"counts", "big", "flags"});
        headers.insert(headers.end(), {"orphan", "x", "free", "nocoordinate"});
        EXPECT_EQ(r->headers, headers) << kind;
        EXPECT_EQ(numbers(*r, 5), (std::vector<double>{7})) << kind;
        EXPECT_EQ(numbers(*r, 6), (std::vector<double>{3.5})) << kind;
        if (!classic) {
            // The unsigned and 64-bit integers of netCDF-4 files.
            EXPECT_EQ(numbers(*r, 7), (std::vector<double>{4000000000.0, 1, 2}));
            EXPECT_EQ(numbers(*r, 8), (std::vector<double>{9007199254740992.0, -5}));
            EXPECT_EQ(numbers(*r, 9), (std::vector<double>{255, 0, 1}));
        }
        EXPECT_EQ(numbers(*r, 2), (std::vector<double>{10, 20, 30, 10, 20, 30})) << kind;
        EXPECT_EQ(numbers(*r, 3), (std::vector<double>{-1, -1, -1, -2, -2, -2})) << kind;
        EXPECT_EQ(numbers(*r, 4), (std::vector<double>{1, 2, 3, 4, 5, 6})) << kind;
        EXPECT_EQ(r->masks[4], std::vector<uint8_t>(6, 1)) << kind;
        const size_t o = classic ? 2 : 5;  // the columns before the one without coordinates
        EXPECT_EQ(numbers(*r, 6 + o), (std::vector<double>{10, 20, 30, 10, 20, 30})) << kind;
        EXPECT_EQ(numbers(*r, 7 + o), (std::vector<double>{0, 0, 0, 1, 1, 1})) << kind;
        EXPECT_EQ(numbers(*r, 8 + o), (std::vector<double>{1, 2, 3, 4, 5, 6})) << kind;
    }
    EXPECT_FALSE(KRConvertNetCDFDocument(path("grid-1.cdl")));
}
