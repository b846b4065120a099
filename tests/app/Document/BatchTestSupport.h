#pragma once
// The fixture of the batch mode's tests over real documents: a test fails
// on any serious message (an internal fault, an exception) that a batch job
// printed unless it said it expects that many.
#include <gtest/gtest.h>

#include "app/Programs/Batch/KRBatchMessages.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace document_test {

struct BatchFixture : Fixture {
    BatchFixture() : seriousAtStart_(KRBatchMessages::seriousMessagesPrintedByAllJobs()) {}
    ~BatchFixture() override {
        EXPECT_EQ(KRBatchMessages::seriousMessagesPrintedByAllJobs() - seriousAtStart_, expectedSerious_)
            << "serious messages were printed by the batch jobs of this test";
    }
    // The test's jobs print this many serious messages more.
    void expectSeriousMessages(int64_t count) { expectedSerious_ += count; }

private:
    int64_t seriousAtStart_;
    int64_t expectedSerious_ = 0;
};

}  // namespace document_test
