/*
 * Checks that the wrapper passes on the text of the platform formatter it was given, so that the
 * German style decides the separators and digits.
 */
#include "shared/Inputs/VQNumberFormatterNSWrapper.h"

#include <gtest/gtest.h>

// Its own scope: the test program compiles this file together with others.
namespace vq_number_formatter_ns_wrapper_test_file {

namespace {

TEST(VQNumberFormatterNSWrapper, HandsThePlatformFormattersText) {
    platform::NumberFormatStyle style;
    style.locale = "de_DE";
    style.minimumFractionDigits = 2;
    style.maximumFractionDigits = 2;
    auto wrapper = VQNumberFormatterNSWrapper::createWithFormatter(
        std::make_shared<platform::PlatformNumberFormatter>(style));
    wrapper->setDecimalSeparator(".");  // plays no part
    // The expected text keeps its ASCII minus, so this setting plays no part either.
    wrapper->setUseUnicodeMinus(true);
    EXPECT_EQ(wrapper->convertNumber(-1234.5), "-1.234,50");
    EXPECT_EQ(wrapper->stringFromNumber(0.126), "0,13");
    EXPECT_EQ(wrapper->lengthOfStringFor(-1234.5), 9);
    // Without a formatter there is no value, and convertNumber turns that into an empty text.
    EXPECT_FALSE(VQNumberFormatterNSWrapper::initWithFormatter(nullptr)->convertNumberOrNone(1).has_value());
    EXPECT_EQ(VQNumberFormatterNSWrapper::initWithFormatter(nullptr)->convertNumber(1), "");
}

}  // namespace

}  // namespace vq_number_formatter_ns_wrapper_test_file
