// The batch mode as a user runs it: the "ambrl" launcher the build puts
// beside the program, called in place and through a link, and data piped
// into the job's standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sstream>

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
    // The phases a job logged into `name` (AMBREL_PHASE_LOG), in order.
    std::vector<std::string> phasesIn(const std::string& name) const {
        std::ifstream log(folder / name);
        std::vector<std::string> phases;
        for (std::string line; std::getline(log, line);) phases.push_back(line.substr(6, line.find(' ') - 6));
        return phases;
    }
    static int64_t count(const std::vector<std::string>& phases, const std::string& phase) {
        return std::count(phases.begin(), phases.end(), phase);
    }
    // A CSV of two columns large enough (2 MB) for the parallel reader.
    void writeLargeCsv() const {
        std::string csv = "x,y\n";
        for (int i = 0; csv.size() < (2 << 20); ++i) csv += std::to_string(i) + "," + std::to_string(i % 97) + ".5\n";
        std::ofstream(folder / "large.csv") << csv;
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
    // A copy with no program beside it says so, on the standard error.
    fs::copy_file(launcher, folder / "ambrl");
    EXPECT_EQ(shell("./ambrl -help", &printed), 1);
    EXPECT_NE(printed.find("is missing"), std::string::npos) << printed;
    EXPECT_EQ(shell("{ ./ambrl -help 2>/dev/null; }", &printed), 1);
    EXPECT_EQ(printed, "");
    // Run with nothing to work on (no data, or no template for the data), the job fails, saying so on the
    // standard error alone.
    const std::string data = " " + quoted(examples / "measurements.csv") + " -output g.png";
    for (const auto& [args, said] : {std::pair{std::string(), "Need to specify at least a Ambrel file or a data file."},
                                     std::pair{data, "Need to specify a Ambrel file -script pathname."}}) {
        EXPECT_EQ(shell("{ " + quoted(launcher) + args + " 2>&1 >/dev/null; }", &printed), 1) << args;
        EXPECT_NE(printed.find(said), std::string::npos) << printed;
        EXPECT_EQ(shell("{ " + quoted(launcher) + args + " 2>/dev/null; }", &printed), 1) << args;
        EXPECT_EQ(printed, "") << args;
    }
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

// How a job ends: its messages reach a file the standard output is sent to
// (kept in the stream's buffer until the end), its picture is complete, and
// its temporary folder is gone, whether the job succeeded or failed.
TEST_F(BatchProgram, AJobEndsWithItsMessagesWrittenAndItsFolderRemoved) {
    const fs::path data = folder / "data";
    const std::string job = "XDG_DATA_HOME=" + quoted(data) + " " + quoted(launcher) + " " +
                            quoted(examples / "measurements.csv") + " -script " +
                            quoted(examples / "signal.ambrls");
    std::string printed;
    ASSERT_EQ(shell(job + " -output g.png > said.txt", &printed), 0) << printed;
    EXPECT_EQ(bytesOf(folder / "said.txt"), "");
    const std::string png = bytesOf(folder / "g.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    EXPECT_EQ(shell(job + " -output g2.png -width abc > said.txt", &printed), 1);
    EXPECT_EQ(bytesOf(folder / "said.txt"), "ambrl: The switch -width needs a number above 0, not \"abc\"\n");
    const fs::path areas = data / "org.ambrel.ambrel" / "FilesAndFolders";
    ASSERT_TRUE(fs::is_directory(areas));
    EXPECT_TRUE(fs::is_empty(areas)) << fs::directory_iterator(areas)->path();
}

// A job run with AMBREL_PHASE_LOG stamps its phases in the order they ran,
// on the clock, for the bench to put beside its own; without it, nothing is
// written.
TEST_F(BatchProgram, ThePhasesOfAJobAreLoggedInOrderWhenAsked) {
    writeLargeCsv();
    const std::string job = " large.csv -script " + quoted(examples / "signal.ambrls") + " -output g.png";
    std::string printed;
    ASSERT_EQ(shell(quoted(launcher) + job, &printed), 0) << printed;
    EXPECT_FALSE(fs::exists(folder / "phases.log"));
    ASSERT_EQ(shell("AMBREL_PHASE_LOG=phases.log " + quoted(launcher) + job, &printed), 0) << printed;
    std::ifstream log(folder / "phases.log");
    std::vector<std::string> phases;
    long long last = 0, lastCpu = 0, lastFaults = 0, firstCpu = 0, firstFaults = 0;
    for (std::string line; std::getline(log, line);) {
        std::istringstream fields(line);
        std::string phase, at, cpu, faults;
        fields >> phase >> at >> cpu >> faults;
        ASSERT_EQ(phase.rfind("phase=", 0), 0u) << line;
        ASSERT_EQ(at.rfind("at_us=", 0), 0u) << line;
        ASSERT_EQ(cpu.rfind("cpu_us=", 0), 0u) << line;
        ASSERT_EQ(faults.rfind("faults=", 0), 0u) << line;
        const long long us = std::stoll(at.substr(6));
        EXPECT_GE(us, last) << line;
        last = us;
        // The processor time and the faults are the whole process's so far: they never go back.
        const long long cpuUs = std::stoll(cpu.substr(7)), faultCount = std::stoll(faults.substr(7));
        EXPECT_GE(cpuUs, lastCpu) << line;
        EXPECT_GE(faultCount, lastFaults) << line;
        if (phases.empty()) firstCpu = cpuUs, firstFaults = faultCount;
        lastCpu = cpuUs;
        lastFaults = faultCount;
        phases.push_back(phase.substr(6));
        if (phases.size() == 1) EXPECT_NE(line.find(" cpu_before_us="), std::string::npos) << line;
    }
    // The data file was read while the fonts and the template were: the
    // import waited for that reading and took it.
    const std::vector<std::string> expected{"main",      "preferences",    "fonts",    "kinds", "template",
                                            "read-ahead", "assembled",     "columns-filled", "imported",
                                            "drawn",     "encoded",        "written",  "released", "job",
                                            "end"};
    EXPECT_EQ(phases, expected);
    // Reading the file into new columns took processor time and fresh pages between the first stamp and the last.
    EXPECT_GT(lastCpu, firstCpu);
    EXPECT_GT(lastFaults, firstFaults);
    // Given on the standard input, it is read when the import comes to it,
    // into the same picture.
    const std::string picture = bytesOf(folder / "g.png");
    ASSERT_FALSE(picture.empty());
    ASSERT_EQ(shell("AMBREL_PHASE_LOG=phases-piped.log " + quoted(launcher) + " -" +
                        job.substr(job.find(" -script")) + " < large.csv",
                    &printed),
              0)
        << printed;
    const auto piped = phasesIn("phases-piped.log");
    EXPECT_EQ(count(piped, "read-ahead"), 0);
    EXPECT_EQ(count(piped, "records-read"), 1);
    EXPECT_EQ(bytesOf(folder / "g.png"), picture);
}

// A sanitizer's build maps more address space at its start than any limit leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BATCH_PROGRAM_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BATCH_PROGRAM_TEST_SANITIZED 1
#endif
#endif
#ifndef BATCH_PROGRAM_TEST_SANITIZED
// Under an address-space limit, which leaves no room to read a file twice,
// the data file is read at the import, into the same picture.
TEST_F(BatchProgram, AJobUnderAnAddressSpaceLimitReadsItsFileAtTheImport) {
    writeLargeCsv();
    const std::string job = " large.csv -script " + quoted(examples / "signal.ambrls") + " -output ";
    std::string printed;
    ASSERT_EQ(shell(quoted(launcher) + job + "free.png", &printed), 0) << printed;
    ASSERT_EQ(shell("ulimit -v 4000000 && AMBREL_PHASE_LOG=phases.log " + quoted(launcher) + job + "limited.png", &printed), 0)
        << printed;
    const auto phases = phasesIn("phases.log");
    EXPECT_EQ(count(phases, "read-ahead"), 0);
    EXPECT_EQ(count(phases, "records-read"), 1);
    EXPECT_FALSE(bytesOf(folder / "free.png").empty());
    EXPECT_EQ(bytesOf(folder / "limited.png"), bytesOf(folder / "free.png"));
}
#endif

// A document written by one job is read by the next, another process: the
// single file and the package draw the graph that the first job drew.
TEST_F(BatchProgram, ADocumentWrittenByOneJobDrawsTheSameGraphInTheNext) {
    const std::string data = " " + quoted(examples / "measurements.csv");
    const std::string script = " -script " + quoted(examples / "signal.ambrls");
    std::string printed;
    ASSERT_EQ(shell(quoted(launcher) + data + script + " -output direct.png", &printed), 0) << printed;
    const std::string drawn = bytesOf(folder / "direct.png");
    ASSERT_FALSE(drawn.empty());
    for (const char* name : {"saved.ambrls", "SAVED.AMBRLS", "saved.ambrl"}) {
        SCOPED_TRACE(name);
        const bool single = std::string(name) != "saved.ambrl";
        ASSERT_EQ(shell(quoted(launcher) + data + script + " -output " + name, &printed), 0) << printed;
        EXPECT_EQ(printed, "");
        EXPECT_TRUE(single ? fs::is_regular_file(folder / name) : fs::is_directory(folder / name));
        fs::remove(folder / "again.png");
        ASSERT_EQ(shell(quoted(launcher) + " -script " + name + " -output again.png", &printed), 0) << printed;
        EXPECT_EQ(printed, "");
        EXPECT_TRUE(bytesOf(folder / "again.png") == drawn) << "the graph read back is drawn otherwise";
    }
}

// Jobs that cannot do what they were asked: a graph whose command draws
// nothing from the data given, and switch values that cannot be used. Each
// says why on the standard output, nothing on the standard error, and ends
// with status 1.
TEST_F(BatchProgram, AJobThatDrawsLessOrCannotUseASwitchSaysWhyAndFails) {
    const fs::path gallery = examples / "gallery";
    std::ofstream(folder / "comma.csv") << "reaction_ms\n\"3,12\"\n\"2,87\"\n\"4,5\"\n";
    std::ofstream(folder / "text.csv") << "x,y\n1,abc\n2,def\n";
    const std::string histogram = " -script " + quoted(gallery / "histogram.ambrls") + " -output g.png";
    const std::string scatter = " -script " + quoted(gallery / "scatter.ambrls") + " -output g.png";
    const std::string data = " " + quoted(gallery / "histogram.csv");
    const struct {
        std::string arguments, said;
        bool written;
    } cases[] = {
        {"comma.csv" + histogram,
         "ambrl: The graph \"histogram\" was not drawn whole:\nambrl:     the Histogram command: None of the 3 rows of "
         "\"reaction_ms\" has a finite number, so nothing was drawn\n",
         true},
        {"text.csv" + scatter,
         "ambrl: The graph \"scatter\" was not drawn whole:\nambrl:     the Points command: None of the 2 rows of "
         "\"x\" and \"y\" has a finite number in each column, so nothing was drawn\n",
         true},
        {data + histogram + " -width abc", "ambrl: The switch -width needs a number above 0, not \"abc\"\n", false},
        {data + histogram + " -height 0", "ambrl: The switch -height needs a number above 0, not \"0\"\n", false},
        {data + histogram + " -dpi -5", "ambrl: The switch -dpi needs a number above 0, not \"-5\"\n", false},
        {data + histogram + " -quality 1.5", "ambrl: The switch -quality needs a number from 0 to 1, not \"1.5\"\n",
         false},
        {data + histogram + " -v broken", "ambrl: A variable is set as name=value, not \"broken\"; it was not used\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove(folder / "g.png");
        std::string printed;
        EXPECT_EQ(shell("(" + quoted(launcher) + " " + c.arguments + " 2>stderr.txt)", &printed), 1) << printed;
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        EXPECT_EQ(bytesOf(folder / "stderr.txt"), "");
        EXPECT_EQ(fs::exists(folder / "g.png"), c.written);
    }
    // A template that is no document: said once.
    std::ofstream(folder / "bad.ambrls") << "not a document";
    std::string said;
    EXPECT_EQ(shell(quoted(launcher) + data + " -script bad.ambrls -output g.png", &said), 1);
    EXPECT_EQ(said, "ambrl: The file \"bad.ambrls\" has an invalid format.\n");
    // The same template and switches with sound values: status 0, nothing said.
    std::string printed;
    EXPECT_EQ(shell(quoted(launcher) + data + histogram + " -width 300 -dpi 144 -quality 0.5", &printed), 0) << printed;
    EXPECT_EQ(printed, "");
}

// Data that do not reach every column of the template, or that are piped
// in without a "-": the job says which data the graph shows besides the
// user's, and its status stays 0.
TEST_F(BatchProgram, TheTemplatesOwnDataThatAreDrawnAreSaid) {
    std::ofstream(folder / "one.csv") << "x\n1\n2\n3\n";
    const std::string job = " -script " + quoted(examples / "scatter.ambrls") + " -output g.png";
    std::string printed;
    EXPECT_EQ(shell(quoted(launcher) + " one.csv" + job, &printed), 0) << printed;
    EXPECT_EQ(printed, "ambrl: The column \"y\" was not in one.csv: the template's 6 rows were kept\n");
    EXPECT_EQ(shell(quoted(launcher) + " one.csv one.csv" + job, &printed), 0) << printed;
    EXPECT_EQ(printed, "");  // the second file fills the second column
    // The pipe is given its data before the job looks at it.
    EXPECT_EQ(shell("cat one.csv | (sleep 0.3; " + quoted(launcher) + job + ")", &printed), 0) << printed;
    EXPECT_EQ(printed, "ambrl: The data piped into the job were not read: give \"-\" among the data files to read them\n");
    // A file redirected in is data given on the standard input too.
    EXPECT_EQ(shell(quoted(launcher) + job + " < one.csv", &printed), 0) << printed;
    EXPECT_EQ(printed, "ambrl: The data piped into the job were not read: give \"-\" among the data files to read them\n");
    EXPECT_EQ(shell(quoted(launcher) + " " + quoted(examples / "xy.csv") + job + " < /dev/null", &printed), 0);
    EXPECT_EQ(printed, "");
    // A loop over a list of data files hands each job the rest of the list on
    // its standard input, from a file or a pipe: that is not the job's data.
    std::ofstream(folder / "list.txt") << "one.csv\none.csv\n";
    const std::string each = "while read f; do " + quoted(launcher) + " \"$f\" \"$f\"" + job + " || echo failed; done";
    EXPECT_EQ(shell(each + " < list.txt", &printed), 0) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(shell("cat list.txt | (sleep 0.3; " + each + ")", &printed), 0) << printed;
    EXPECT_EQ(printed, "");
}

// A job without output is handed to the application on the display; where
// the display named answers nobody the application ends before it takes the
// ticket: the job fails with the reason and leaves no ticket behind. The
// display's number is far above those the display tests' servers take
// (the lowest free ones), so that none of them answers it.
TEST_F(BatchProgram, AHandOffWhoseApplicationEndsAtOnceFailsAndLeavesNoTicket) {
    fs::create_directories(folder / "system-tmp");
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X65001")) << "a display answers at :65001";
    const std::string job = quoted(launcher) + " -script " + quoted(examples / "signal.ambrls") + " " +
                            quoted(examples / "measurements.csv");
    std::string printed;
    EXPECT_EQ(shell("(env -u WAYLAND_DISPLAY DISPLAY=:65001 GDK_BACKEND=x11 TMPDIR=" + quoted(folder / "system-tmp") +
                        " " + job + " 2>stderr.txt)",
                    &printed),
              255);
    EXPECT_EQ(printed, "ambrl: The job could not be handed to Ambrel: the interactive application ended before it "
                       "opened the job (status 1)\n");
    // The application's own reason reaches the job's standard error.
    EXPECT_NE(bytesOf(folder / "stderr.txt").find("no display could be opened"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(folder / "system-tmp")) << "a ticket was left behind";
}
