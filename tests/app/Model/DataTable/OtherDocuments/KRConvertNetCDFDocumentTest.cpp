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
    double orphan(free) ;
    double nocoordinate(free, x) ;
data:
    x = 10, 20, 30 ;
    y = -1, -2 ;
    z = 1, 2, 3, 4, 5, 6 ;
    one = 7 ;
    orphan = 8, 9 ;
    nocoordinate = 1, 2, 3, 4, 5, 6 ;
}
)CDL";
}  // namespace

TEST_F(Folder, VariablesBecomeColumnsAndGridsTheirLongForm) {
    std::ofstream(path("grid.cdl")) << kGrid;
    for (const char* kind : {"1", "4"}) {
        const std::string file = path(std::string("grid-") + kind + ".nc");
        ASSERT_EQ(run("ncgen -k " + std::string(kind) + " -o '" + file + "' '" + path("grid.cdl") + "' 2>&1"), "");
        auto r = KRConvertNetCDFDocument(file);
        ASSERT_TRUE(r) << kind;
        // One value gives no column; a dimension without a coordinate
        // variable is counted from 0.
        EXPECT_EQ(r->headers, (std::vector<std::string>{"x", "y", "x", "y", "height", "orphan", "x", "free",
                                                        "nocoordinate"}))
            << kind;
        EXPECT_EQ(numbers(*r, 2), (std::vector<double>{10, 20, 30, 10, 20, 30})) << kind;
        EXPECT_EQ(numbers(*r, 3), (std::vector<double>{-1, -1, -1, -2, -2, -2})) << kind;
        EXPECT_EQ(numbers(*r, 4), (std::vector<double>{1, 2, 3, 4, 5, 6})) << kind;
        EXPECT_EQ(r->masks[4], std::vector<uint8_t>(6, 1)) << kind;
        EXPECT_EQ(numbers(*r, 6), (std::vector<double>{10, 20, 30, 10, 20, 30})) << kind;
        EXPECT_EQ(numbers(*r, 7), (std::vector<double>{0, 0, 0, 1, 1, 1})) << kind;
        EXPECT_EQ(numbers(*r, 8), (std::vector<double>{1, 2, 3, 4, 5, 6})) << kind;
    }
    EXPECT_FALSE(KRConvertNetCDFDocument(path("grid.cdl")));
}
