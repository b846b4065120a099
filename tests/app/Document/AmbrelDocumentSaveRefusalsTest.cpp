// Document saves that cannot or may not go ahead: a folder in the way that is
// not a document package, a file-size limit. Each is refused with a message
// that says why, a non-zero status, and whatever was at the path before
// stays as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace ambrel_document_save_refusals_test_file {

namespace fs = std::filesystem;

namespace save_refusals {

// Every entry under a folder with its kind and, for files, its bytes.
std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) {
            tree[name] = "link to " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            tree[name] = "folder";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            tree[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Finished {
    bool signalled = false;
    int signal = 0;
    int status = -1;
    std::string printed;
};

// The program itself on the example job, with a file-size limit of `bytes`
// and SIGXFSZ at its default action (what a user's shell gives it).
Finished runProgramUnderFileSizeLimit(const std::vector<std::string>& args, const fs::path& folder, rlim_t bytes) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    EXPECT_TRUE(program && fs::exists(program)) << "AMBREL_PROGRAM names no program";
    Finished done;
    if (!program) return done;
    const fs::path said = folder / "said.txt";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::cout.flush();
    const pid_t child = ::fork();
    if (child < 0) return done;
    if (child == 0) {
        // An ignored signal stays ignored across exec: the default is set
        // again so that only the program can answer for it.
        ::signal(SIGXFSZ, SIG_DFL);
        const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::close(out);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        struct rlimit limit {bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return done;
    done.signalled = WIFSIGNALED(status);
    done.signal = done.signalled ? WTERMSIG(status) : 0;
    done.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    done.printed = bytesOf(said);
    return done;
}

struct SaveRefusals : document_test::Fixture {
    static fs::path examples() { return document_test::examplesFolder(); }
    std::vector<std::string> exampleJob(const fs::path& output) const {
        return {"-cmdline", (examples() / "measurements.csv").string(), "-script",
                (examples() / "signal.ambrls").string(), "-output", output.string()};
    }
    // The example job run in this process, as the batch mode runs it: its
    // status and what it printed.
    int batchJob(const fs::path& output, std::string* printed) {
        std::ostringstream out;
        std::vector<std::string> args{"ambrel"};
        for (const std::string& a : exampleJob(output)) args.push_back(a);
        const int status = KRCommandLine(args, folder.string(), folder.string(), out);
        *printed = out.str();
        return status;
    }
};

}  // namespace save_refusals

using namespace save_refusals;
using views_test::contains;

// A folder named like a document that is not a package the program reads
// (no contents or no column list, or those parts are links) is never taken
// for one: the save is refused, the folder keeps every entry it had, and
// the job ends with status 1 and the reason. A graphic save onto a folder
// is refused the same way.
TEST_F(SaveRefusals, AFolderThatIsNotADocumentPackageIsNeverReplaced) {
    const fs::path outside = folder / "outside.plist";
    std::ofstream(outside) << "not a part of any package";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;  // a name, then its text ("/" a folder, "->" a link)
    } cases[] = {
        {"notes.ambrl", {{"notes.txt", "precious"}, {"sub", "/"}, {"sub/more.txt", "more"}}},
        {"empty.ambrl", {}},
        {"contents only.ambrl", {{"Content.plist", "kept"}, {"notes.txt", "precious"}}},
        {"columns only.ambrl", {{"Columns.plist", "kept"}, {"Graphs", "/"}}},
        {"linked parts.ambrl", {{"Content.plist", "->"}, {"Columns.plist", "->"}}},
        {"graph.png", {{"notes.txt", "precious"}}},
    };
    for (const Case& c : cases) {
        const fs::path target = folder / c.name;
        fs::create_directory(target);
        for (const auto& [name, text] : c.entries) {
            if (text == "/") fs::create_directory(target / name);
            else if (text == "->") fs::create_symlink(outside, target / name);
            else std::ofstream(target / name) << text;
        }
        const auto before = treeOf(target);
        std::string printed;
        EXPECT_EQ(batchJob(target, &printed), 1) << c.name << ": " << printed;
        EXPECT_EQ(treeOf(target), before) << c.name;
        if (fs::path(c.name).extension() == ".ambrl")
            EXPECT_TRUE(contains(printed, "The document could not be saved to \"" + target.string() +
                                              "\": Could not save \"" + target.string() +
                                              "\": a folder of another kind is in the way"))
                << c.name << ": " << printed;
        else
            EXPECT_TRUE(contains(printed, "Nothing was written to \"" + target.string() + "\"")) << printed;
    }
    EXPECT_EQ(bytesOf(outside), "not a part of any package");
    // Nothing was left beside them either.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), std::size(cases) + 1);
}

// A document package, the oldest form included, is what a save replaces.
TEST_F(SaveRefusals, ADocumentPackageIsReplaced) {
    const fs::path target = folder / "graph.ambrl";
    std::string printed;
    ASSERT_EQ(batchJob(target, &printed), 0) << printed;
    std::ofstream(target / "stale.txt") << "from the earlier version";
    ASSERT_EQ(batchJob(target, &printed), 0) << printed;
    EXPECT_FALSE(fs::exists(target / "stale.txt"));
    EXPECT_TRUE(fs::is_regular_file(target / "Columns.plist"));

    const fs::path oldest = folder / "oldest.ambrl";
    fs::create_directory(oldest);
    for (const char* part : {"Content.plist", "Layout.plist"}) std::ofstream(oldest / part) << "kept";
    ASSERT_EQ(batchJob(oldest, &printed), 0) << printed;
    EXPECT_FALSE(fs::exists(oldest / "Layout.plist"));
    EXPECT_TRUE(fs::is_regular_file(oldest / "Columns.plist"));
}

// Under a file-size limit (ulimit -f) the program, not its caller, keeps
// the signal from ending the job: the write fails with "File too large",
// the job ends with status 1 and the earlier file or package stays whole.
TEST_F(SaveRefusals, AFileSizeLimitFailsTheWriteInsteadOfEndingTheJob) {
    std::string printed;
    const fs::path package = folder / "graph.ambrl";
    ASSERT_EQ(batchJob(package, &printed), 0) << printed;
    const auto earlierPackage = treeOf(package);
    const fs::path bitmap = folder / "graph.png";
    std::ofstream(bitmap) << "the earlier file";
    for (const fs::path& output : {bitmap, package}) {
        const Finished done = runProgramUnderFileSizeLimit(exampleJob(output), folder, 2048);
        ASSERT_FALSE(done.signalled) << output << ": ended by signal " << done.signal << "\n" << done.printed;
        EXPECT_EQ(done.status, 1) << output << ": " << done.printed;
        EXPECT_TRUE(contains(done.printed, "File too large")) << output << ": " << done.printed;
    }
    EXPECT_EQ(bytesOf(bitmap), "the earlier file");
    EXPECT_EQ(treeOf(package), earlierPackage);
}

// The application mode, which serves the streamed commands, ignores the
// signal from its start too, whatever disposition it was started with.
TEST_F(SaveRefusals, TheApplicationModeIgnoresTheFileSizeSignal) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program && fs::exists(program)) << "AMBREL_PROGRAM names no program";
    // A creation date marks a pre-release build, which runs the application.
    fs::create_directories(folder / "bundle" / "Contents" / "Library");
    std::ofstream(folder / "bundle" / "Contents" / "Library" / "CreationDate.txt") << "2026-01-01";
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all);
    std::cout.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        ::setenv("AMBREL_BUNDLE", (folder / "bundle").c_str(), 1);
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The ignored signals of the running program, once it runs.
    const uint64_t bit = uint64_t(1) << (SIGXFSZ - 1);
    bool ignored = false;
    bool runsTheProgram = false;
    for (int i = 0; i < 400 && !ignored; ++i) {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0) runsTheProgram = line.find("ambrel") != std::string::npos;
            if (line.rfind("SigIgn:", 0) == 0 && runsTheProgram)
                ignored = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
        }
        if (!ignored) ::usleep(25000);
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(runsTheProgram);
    EXPECT_TRUE(ignored);
}

}  // namespace ambrel_document_save_refusals_test_file
