#pragma once
// Tests of the base library read what it recorded in its error list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Support/QXError.h"

class QXErrorsTest : public ::testing::Test {
protected:
    void SetUp() override { QXResetErrorListForTesting(); }
    // The texts recorded since the last call, and a fresh list.
    static std::vector<std::string> TakeErrors() {
        std::vector<std::string> list = QXErrorList();
        QXResetErrorListForTesting();
        return list;
    }
    static std::vector<std::string> None() { return {}; }
};

// What a body printed on the standard error stream.
template <class F>
std::string StderrOf(F&& body) {
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
}
