#pragma once
// The fixture of the batch mode's tests over real documents: a test fails
// on any serious message (an internal fault, an exception) that a batch job
// printed unless it said it expects that many.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Programs/Batch/KRBatchMessages.h"
#include "app/Programs/Batch/KRCommandLine.h"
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
    // Saves the document as the package `name` in the test's folder (in
    // place of one there) and closes it; the package's path.
    std::filesystem::path saveTemplateAndClose(AmbrelDocument& doc, const std::string& name) {
        const std::filesystem::path file = folder / name;
        std::filesystem::remove_all(file);
        std::string error;
        EXPECT_TRUE(doc.writeToPath(file.string(), &error)) << error;
        doc.disconnectBeforeClosing();
        return file;
    }
    // Runs "ambrel -cmdline <arguments>" in the test's folder; its exit status, and what it printed in *printed.
    int runBatchJob(const std::vector<std::string>& arguments, std::string* printed) {
        std::vector<std::string> args{"ambrel", "-cmdline"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::ostringstream out;
        const int status = KRCommandLine(args, folder.string(), folder.string(), out);
        *printed = out.str();
        return status;
    }

private:
    int64_t seriousAtStart_;
    int64_t expectedSerious_ = 0;
};

}  // namespace document_test
