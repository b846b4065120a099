/*
 * zlib is loaded by name at run time and its results compared with those of the directly linked
 * functions, while a library that does not exist drives the failures. available reports a failed
 * load through its result and a message; a call throws LazyLibraryMissing.
 */
#include "platform/Loading/LazyLibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// These are built before main, where an exception would end the program, so naming a missing
// library must not throw yet.
platform::LazyLibrary zlibLibrary("libz.so.1");
platform::LazyLibrary missingLibrary("libambrel-no-such-library.so.7");

}  // namespace

TEST(LazyLibrary, AFunctionIsCalledThroughItsOwnDeclaration) {
    ASSERT_TRUE(zlibLibrary.available());
    EXPECT_STREQ(AMBREL_LAZY_CALL(zlibLibrary, zlibVersion)(), zlibVersion());
    const char text[] = "twice twice twice";
    EXPECT_EQ(AMBREL_LAZY_CALL(zlibLibrary, crc32)(0, reinterpret_cast<const Bytef*>(text), sizeof text - 1),
              crc32(0, reinterpret_cast<const Bytef*>(text), sizeof text - 1));
}

TEST(LazyLibrary, AMissingLibraryOrFunctionIsSaidByNameAndAskedForAgainWhenCalledAgain) {
    std::string why;
    EXPECT_FALSE(missingLibrary.available(&why));
    EXPECT_NE(why.find("libambrel-no-such-library.so.7 could not be loaded"), std::string::npos) << why;
    // The second round shows that a failed load throws again on a later call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            AMBREL_LAZY_CALL(missingLibrary, zlibVersion)();
            ADD_FAILURE() << "a missing library's function was called";
        } catch (const platform::LazyLibraryMissing& e) {
            EXPECT_NE(std::string(e.what()).find("libambrel-no-such-library.so.7"), std::string::npos) << e.what();
        }
    }
    try {
        zlibLibrary.function("ambrelNoSuchFunction");
        ADD_FAILURE() << "a missing function was found";
    } catch (const platform::LazyLibraryMissing& e) {
        EXPECT_EQ(std::string(e.what()), "libz.so.1 has no function ambrelNoSuchFunction");
    }
}
