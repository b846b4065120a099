// The batch mode as a user runs it: the "ambrl" launcher the build puts
// beside the program, called in place and through a link, and data piped
// into the job's standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct BatchProgram : ::testing::Test {
    void SetUp() override {
        const char* program = std::getenv("AMBREL_PROGRAM");
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        ASSERT_TRUE(program && source) << "run through ctest, which names the program and the sources";
        launcher = fs::path(program).parent_path() / "ambrl";
        examples = fs::path(source) / "examples";
        folder = ambrel_test::freshDir("batch-program");
    }
    static std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }
    // Runs a shell command in the test's folder; its exit status.
    int shell(const std::string& command, std::string* printed) {
        const auto result = ambrel_test::run("cd " + quoted(folder) + " && " + command);
        *printed = result.output;
        return WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path launcher, examples, folder;
};

}  // namespace

TEST_F(BatchProgram, TheLauncherBesideTheProgramRunsItInPlaceAndThroughALink) {
    ASSERT_TRUE(fs::exists(launcher)) << launcher;
    std::string printed;
    EXPECT_EQ(shell(quoted(launcher) + " -help output", &printed), 0) << printed;
    EXPECT_EQ(printed.rfind("File endings for -output file.end :\n", 0), 0u) << printed;
    fs::create_directories(folder / "bin");
    fs::create_symlink(launcher, folder / "bin" / "ambrl");
    EXPECT_EQ(shell("bin/ambrl " + quoted(examples / "measurements.csv") + " -script " +
                        quoted(examples / "signal.ambrls") + " -output g.svg",
                    &printed),
              0)
        << printed;
    EXPECT_TRUE(fs::file_size(folder / "g.svg") > 0);
    // A copy with no program beside it says so.
    fs::copy_file(launcher, folder / "ambrl");
    EXPECT_EQ(shell("./ambrl -help", &printed), 1);
    EXPECT_NE(printed.find("is missing"), std::string::npos) << printed;
}

TEST_F(BatchProgram, PipedDataAreTheDataOfAMinus) {
    const std::string csv = bytesOf(examples / "measurements.csv");
    ASSERT_FALSE(csv.empty());
    std::ofstream(folder / "data.csv") << csv;
    const std::string job = " -script " + quoted(examples / "signal.ambrls") + " -output ";
    std::string printed;
    ASSERT_EQ(shell(quoted(launcher) + " data.csv" + job + "file.ambrl", &printed), 0) << printed;
    ASSERT_EQ(shell("cat data.csv | " + quoted(launcher) + " -" + job + "piped.ambrl", &printed), 0) << printed;
    EXPECT_EQ(printed, "");
    // The piped data fill the columns as the file does.
    EXPECT_EQ(bytesOf(folder / "piped.ambrl" / "ColumnData.qxbin"), bytesOf(folder / "file.ambrl" / "ColumnData.qxbin"));
    // Nothing piped in: the job fails and writes nothing.
    EXPECT_EQ(shell(quoted(launcher) + " -" + job + "none.png < /dev/null", &printed), 1);
    EXPECT_NE(printed.find("ambrl: The standard input could not be imported: it holds no data\n"), std::string::npos)
        << printed;
    EXPECT_FALSE(fs::exists(folder / "none.png"));
}
