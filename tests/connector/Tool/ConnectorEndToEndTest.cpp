// The tool against the real application, started with its streamed command
// server in a temporary runtime folder of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "connector/Tool/ConnectorLink.h"
#include "connector/Tool/ConnectorSession.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so callers may poll for output before the
// file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The status stays -1 when the command did not exit normally, which no real exit code can equal.
struct Outcome {
    int status = -1;
    std::string out;
};

// Gives each test an empty folder tree and helpers to start the application, run the tool and stop
// the application. The runtime folder is set in the environment of the test process itself, so the
// application, the tool and links opened directly in a test all inherit the same one. Tests start
// the application themselves, because some need it absent or need files in place before it starts.
class ConnectorEndToEnd : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("ambrlconnect-e2e-" + std::to_string(::getpid()));
    fs::path run = root / "run";
    // -1 means that none is running. The value must not reach kill(), where -1 addresses every
    // process the user may signal.
    pid_t application = -1;

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "bundle" / "Contents" / "Library");
        fs::create_directories(root / "home");
        fs::create_directories(run);
        fs::permissions(run, fs::perms::owner_all);
        // A creation date marks a pre-release build, which serves the streamed commands.
        std::ofstream(root / "bundle" / "Contents" / "Library" / "CreationDate.txt") << "2026-01-01";
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    // The application is stopped first, so that it does not lose its folders while it still runs.
    void TearDown() override {
        stopApplication();
        ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(root);
    }

    // The variables set after the fork reach only the child, so the test process keeps its own
    // HOME. The child leaves through _exit if the program cannot be started, and so never runs the
    // test code a second time.
    void startApplication() {
        application = ::fork();
        if (application == 0) {
            ::setenv("HOME", (root / "home").c_str(), 1);
            ::setenv("AMBREL_BUNDLE", (root / "bundle").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::execl(AMBREL_PROGRAM, AMBREL_PROGRAM, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The secret file is the sign that the endpoint is up. It is polled for at most 400 times
        // 25 ms, that is 10 seconds.
        const fs::path secret = run / "ambrel" / (connector::ConnectorLink::connectionName() + ".secret");
        for (int i = 0; i < 400 && !fs::exists(secret); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(fs::exists(secret)) << "the application did not start its connector endpoint";
    }
    // Waits without a limit until the process has ended. Resetting the pid lets a test stop the
    // application itself and TearDown call this again without effect.
    void stopApplication() {
        if (application <= 0) return;
        ::kill(application, SIGTERM);
        int status = 0;
        ::waitpid(application, &status, 0);
        application = -1;
    }

    // Runs the tool in `root` with the input given.
    Outcome tool(const std::string& arguments, const std::string& input = "") {
        // The temporary stream is closed at the end of the statement, so the whole input is in the
        // file before the shell opens it.
        std::ofstream(root / "stdin", std::ios::binary) << input;
        // The arguments pass through the shell, so quotes inside them group words. Relative paths
        // in them are resolved in `root`, because of the cd. A tool that hangs is ended after 60
        // seconds and then gives timeout's status 124.
        const std::string command = "cd '" + root.string() + "' && timeout 60 '" AMBRLCONNECT_PROGRAM "' " + arguments +
                                    " < stdin > stdout 2> stderr";
        Outcome o;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. The standard error output is not
        // part of the outcome; tests that need it read `root`/stderr before the next call
        // overwrites it.
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = readFile(root / "stdout");
        return o;
    }
};

TEST_F(ConnectorEndToEnd, NotRunningIsAFailure) {
    const Outcome o = tool("-atomic echo one");
    EXPECT_EQ(o.out, "Ambrel is not running.\n");
    EXPECT_EQ(o.status, 1);
    // Help needs no application.
    const Outcome help = tool("-atomic x -help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the help title.
    EXPECT_EQ(help.out.rfind("ambrlconnect help:\n", 0), 0u);
}

// Connects directly instead of through the tool, so that the reason for each refusal can be
// compared.
TEST_F(ConnectorEndToEnd, SecretIsReadOnlyFromPrivatePlaces) {
    const fs::path folder = run / "ambrel";
    const std::string name = connector::ConnectorLink::connectionName();
    fs::create_directories(folder);
    std::ofstream(folder / (name + ".secret")) << std::string(40, 's');
    struct Case {
        fs::perms folderMode, secretMode;
        const char* why;
    };
    // Each row leaves one obstacle: first a folder the group can read, then a secret others can
    // read. The last row has both private and so gets as far as the missing socket, which shows
    // that the modes caused the earlier refusals.
    const Case cases[] = {
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perms::owner_read, "not private"},
        {fs::perms::owner_all, fs::perms::owner_read | fs::perms::others_read, "not private to this user or not whole"},
        {fs::perms::owner_all, fs::perms::owner_read, "Nothing listens"},  // private, but no socket
    };
    for (const Case& c : cases) {
        fs::permissions(folder, c.folderMode);
        fs::permissions(folder / (name + ".secret"), c.secretMode);
        std::string error;
        EXPECT_EQ(connector::ConnectorLink::connect(name, &error), nullptr);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST_F(ConnectorEndToEnd, ForwardsArgumentsAndStandardInput) {
    startApplication();
    // The shell removes the quotes and hands over one argument. The tool splits the commands at
    // the commas, and echo adds no line feed, so the two texts join as "one" and "two & <three>".
    // The characters & and < must arrive unchanged.
    const Outcome atomic = tool("-atomic new file, echo one, echo 'two & <three>'");
    EXPECT_EQ(atomic.status, 0);
    EXPECT_EQ(atomic.out, "onetwo & <three>");
    // Without arguments the commands come from standard input, one on each line.
    const Outcome piped = tool("", "echo four\necho five\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "fourfive");
}

// Many runs at once, each a real process: every one prints exactly its own
// text, whether its commands came as arguments or on standard input, and
// whether its last line ends with a line feed or not.
TEST_F(ConnectorEndToEnd, ConcurrentRunsEachPrintTheirOwnOutput) {
    startApplication();
    constexpr int kRuns = 500;
    // A status of -1 marks a run that has not been reaped yet. Both ways of filling it in give
    // values of zero or more, so the mark cannot be mistaken for a result.
    struct Run {
        pid_t pid = -1;
        std::string expected;
        int status = -1;
    };
    std::vector<Run> runs(kRuns);
    const fs::path folder = root / "runs";
    fs::create_directories(folder);
    for (int i = 0; i < kRuns; ++i) {
        const std::string tag = "run" + std::to_string(i);
        std::vector<std::string> arguments = {AMBRLCONNECT_PROGRAM};
        std::string input;
        // The three kinds of input alternate, so they overlap in time. Run 4 has 4 % 3 = 1: it
        // reads "echo run4-a" and "echo run4-b" with no final line feed and must print
        // "run4-arun4-b".
        switch (i % 3) {
            case 0:  // arguments
                arguments.insert(arguments.end(), {"-atomic", "echo", tag + "."});
                runs[i].expected = tag + ".";
                break;
            case 1:  // standard input, its last line unterminated
                input = "echo " + tag + "-a\necho " + tag + "-b";
                runs[i].expected = tag + "-a" + tag + "-b";
                break;
            default:  // standard input, whole lines
                input = "echo " + tag + "!\n";
                runs[i].expected = tag + "!";
                break;
        }
        const fs::path in = folder / (tag + ".in"), out = folder / (tag + ".out");
        std::ofstream(in, std::ios::binary) << input;
        runs[i].pid = ::fork();
        if (runs[i].pid == 0) {
            // The files are opened in the child, so the test process does not gather three
            // descriptors for each of the 500 runs.
            const int inFd = ::open(in.c_str(), O_RDONLY);
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = ::open((folder / (tag + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(inFd, 0);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            // The pointers refer to the strings in `arguments`, which must stay unchanged until
            // execv. The null pointer at the end is required by execv.
            std::vector<char*> argv;
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ASSERT_GT(runs[i].pid, 0);
    }
    // Every run ends by itself; one that has not after two minutes is ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int left = kRuns;
    // One deadline covers all runs together. WNOHANG lets them be collected in whatever order they
    // end, so a slow run does not hide the ones after it.
    while (left > 0 && std::chrono::steady_clock::now() < deadline) {
        for (Run& r : runs) {
            if (r.status != -1) continue;
            int status = 0;
            if (::waitpid(r.pid, &status, WNOHANG) != r.pid) continue;
            // A run ended by a signal gets 128 plus the signal number, as in a shell: signal 9
            // gives 137.
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            --left;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The status of a run ended here stays -1, so it also counts as wrong below. Waiting after the
    // kill leaves no zombie process behind.
    for (Run& r : runs) {
        if (r.status != -1) continue;
        ::kill(r.pid, SIGKILL);
        ::waitpid(r.pid, nullptr, 0);
    }
    EXPECT_EQ(left, 0) << "runs that did not end";
    int wrong = 0;
    for (int i = 0; i < kRuns; ++i) {
        const std::string tag = "run" + std::to_string(i);
        const std::string out = readFile(folder / (tag + ".out"));
        if (runs[i].status == 0 && out == runs[i].expected) continue;
        // Only the first five wrong runs are described, with their error output; the total is
        // checked after the loop.
        if (++wrong <= 5)
            ADD_FAILURE() << tag << ": status " << runs[i].status << ", printed \"" << out.substr(0, 80)
                          << "\", expected \"" << runs[i].expected << "\"; " << readFile(folder / (tag + ".err"));
    }
    EXPECT_EQ(wrong, 0);
    stopApplication();
}

// An "open" the application refuses is a failure of the run that asked,
// with the reason: a link planted in the connect folder leads nowhere else.
TEST_F(ConnectorEndToEnd, RefusedOpenIsAFailureWithItsReason) {
    // The application is started with `root`/home as its HOME, so this is the ~/AmbrelConnect/ of
    // the message. The target of the link exists, so the refusal is about leading out of the
    // folder and not about a dangling link.
    fs::create_directories(root / "home" / "AmbrelConnect");
    std::ofstream(root / "outside.csv") << "a\n1\n";
    fs::create_symlink(root / "outside.csv", root / "home" / "AmbrelConnect" / "planted.csv");
    startApplication();
    // The refusal does not stop the commands after it: "after" is printed, then the message, on
    // the same line because echo adds no line feed. The failure shows in the status of this run
    // only, as the next run shows.
    const Outcome o = tool("", "open planted.csv\necho after\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "aftererror: \"planted.csv\" in ~/AmbrelConnect/ is a link that leads out of the folder or to nothing; "
                     "it was not opened\n");
    const Outcome next = tool("-atomic echo fine");
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.out, "fine");
}

TEST_F(ConnectorEndToEnd, RecordFileIsExactAndHoldsNoOldBytes) {
    startApplication();
    // An older, longer record must not survive after the new one.
    std::ofstream(root / "rec") << std::string(5000, 'Z');
    // The filler lines start with # and print nothing, so the output is just "a" while the record
    // has to hold every input byte.
    std::string input = "echo a\n";
    for (int i = 0; i < 3000; ++i) input += "# filler line " + std::to_string(i) + "\n";
    const Outcome o = tool("-appendStreamToFile rec", input);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "a");
    // Takes the record apart independently of the tool's code. Between the begin and end lines
    // each chunk is a size line followed by exactly that many bytes: "echo a\n" alone would be
    // "Byte chunk size 7\n" and then its 7 bytes, with no separator after them. Bytes left in
    // front of the record fail the first assert. The result is written only after all asserts, so
    // a failed one leaves `recovered` empty and the comparison with the input fails.
    const std::string splitter =
        "import sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "head, tail = b'Begin ambrlconnect stream\\n', b'End ambrlconnect stream\\n'\n"
        "assert data.startswith(head) and data.endswith(tail), 'frame lines'\n"
        "at, out = len(head), b''\n"
        "while at < len(data) - len(tail):\n"
        "    end = data.index(b'\\n', at)\n"
        "    line = data[at:end].decode()\n"
        "    assert line.startswith('Byte chunk size '), line\n"
        "    n = int(line[len('Byte chunk size '):])\n"
        "    out += data[end + 1:end + 1 + n]\n"
        "    at = end + 1 + n\n"
        "assert at == len(data) - len(tail), 'trailer right after the last chunk'\n"
        "sys.stdout.buffer.write(out)\n";
    std::ofstream(root / "split.py") << splitter;
    std::system(("/usr/bin/python3 '" + (root / "split.py").string() + "' '" + (root / "rec").string() + "' > '" +
                 (root / "recovered").string() + "'")
                    .c_str());
    EXPECT_EQ(readFile(root / "recovered"), input);
}

// The document handed over is opened: a graph of it is there to export.
// One the application cannot open fails the run, with the reason.
TEST_F(ConnectorEndToEnd, FileIsHandedOverAndOpened) {
    // A document made by the batch mode from an example template.
    const std::string make = "HOME='" + (root / "home").string() + "' XDG_DATA_HOME='" + (root / "home").string() +
                             "' '" AMBREL_PROGRAM "' -cmdline '" AMBREL_EXAMPLES "/xy.csv' -script '" AMBREL_EXAMPLES
                             "/lines.ambrls' -output '" + (root / "doc.ambrl").string() + "' > /dev/null 2>&1";
    // The batch run has to end before the application is started, since the document it writes is
    // the input of this test.
    ASSERT_EQ(std::system(make.c_str()), 0);
    startApplication();
    const Outcome opened = tool("-file doc.ambrl -atomic output svg");
    EXPECT_EQ(opened.status, 0) << opened.out;
    // The search covers the first 2000 characters and a failure prints 200, so a large picture
    // does not flood the log.
    EXPECT_NE(opened.out.substr(0, 2000).find("<svg"), std::string::npos) << opened.out.substr(0, 200);
    // The hand-over went through the application's temporary folder.
    std::string error;
    // A second client, opened in the test process, asks the application that is still running
    // where its temporary folder is.
    auto link = connector::ConnectorLink::connect(connector::ConnectorLink::connectionName(), &error);
    ASSERT_TRUE(link) << error;
    connector::ConnectorSession session(std::move(link), STDERR_FILENO);
    auto folder = session.request({"temporaryDirectory"});
    // The reply must have two components; the second one is the path.
    ASSERT_TRUE(folder && folder->size() == 2);
    // The document is a folder with Content.plist inside. The handed-over document is still there
    // after the tool has ended.
    EXPECT_TRUE(fs::is_regular_file(fs::path((*folder)[1]) / "doc.ambrl" / "Content.plist"));

    // An empty folder with the right ending gets past the tool's own checks on name and existence,
    // so the refusal comes from the application. The command after it still runs.
    fs::create_directories(root / "empty.ambrl");
    const Outcome refused = tool("-file empty.ambrl -atomic echo after");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "aftererror: Failed to open the file\n");
}

// A client that takes the output and stops reading holds up no later run.
TEST_F(ConnectorEndToEnd, StalledClientHoldsUpNoLaterRun) {
    startApplication();
    std::string error;
    auto stalled = connector::ConnectorLink::connect(connector::ConnectorLink::connectionName(), &error);
    ASSERT_TRUE(stalled) << error;
    ASSERT_TRUE(stalled->send({"setCallback"}));
    // Eight commands of 1 MiB each make the application send 8 MiB to a client that reads none of
    // it. Each command ends with a line feed, so none of this counts as an unfinished line.
    const std::string big(size_t(1) << 20, 'x');
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(stalled->send({"sendDataOver", "echo " + big + "\n"}));
    // It never reads what it is sent. Another client waits until all of it
    // ran and went out to the stalled one; then a run of the tool must end by itself.
    auto other = connector::ConnectorLink::connect(connector::ConnectorLink::connectionName(), &error);
    ASSERT_TRUE(other) << error;
    connector::ConnectorSession waiter(std::move(other), STDERR_FILENO);
    // The request blocks until it is answered, so it runs on another thread and the test can wait
    // for it with a limit of 20 seconds.
    auto done = std::async(std::launch::async, [&] { return waiter.request({"waitUntilDone"}); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "waitUntilDone got no answer";
    EXPECT_TRUE(done.get().has_value());
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = tool("-atomic echo x", "");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.status, 0);
    // Exactly one byte: the stalled client's output is made of the same letter, so any of it
    // reaching this run would show in the size. The next check compares only a short piece, to
    // keep a failure message small.
    EXPECT_EQ(o.out.size(), 1u);
    EXPECT_EQ(o.out.substr(0, 10), "x");
    // The limit is well below the tool's 60 second timeout, so a run that was held up and then
    // ended by force fails here as well.
    EXPECT_LT(seconds, 10.0);
    stopApplication();
}

// Input that never ends its line passes what one client may make the
// application hold: the run fails with the reason, and the application
// serves the next run.
TEST_F(ConnectorEndToEnd, LineThatNeverEndsIsRefusedWithTheReason) {
    startApplication();
    // 17 << 20 is 17825792 bytes, which is 1 MiB over the 16777216 in the message, and there is no
    // line feed in it.
    const Outcome o = tool("", std::string(size_t(17) << 20, 'x'));
    EXPECT_EQ(o.status, 1);
    // This reason goes to the standard error output, unlike that of a refused "open", which is
    // printed with the normal output.
    const std::string err = readFile(root / "stderr");
    EXPECT_NE(err.find("held more than 16777216 bytes of unfinished input"), std::string::npos) << err;
    const Outcome next = tool("-atomic echo fine");
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.out, "fine");
}

TEST_F(ConnectorEndToEnd, ApplicationGoingAwayIsAFailure) {
    startApplication();
    // Read while the application runs, because the file may be gone once it has stopped.
    const std::string secret = readFile(run / "ambrel" / (connector::ConnectorLink::connectionName() + ".secret"));
    stopApplication();
    // What the stopped application left (nothing, or a dead socket) is not a running application.
    const Outcome o = tool("-atomic echo x");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Ambrel is not running.\n");
    EXPECT_EQ(secret.size(), connector::ConnectorLink::kSecretBytes);
}

TEST_F(ConnectorEndToEnd, ApplicationEndingWhileInputFlowsIsAFailure) {
    startApplication();
    // The tool reads from a pipe that stays open until the application has gone.
    int feed[2];
    ASSERT_EQ(::pipe(feed), 0);
    // The child closes its copy of the writing end; otherwise it would hold its own input open and
    // could not see it end. The test process closes the reading end in turn, so that its writes
    // fail once the tool has gone.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(feed[0], 0);
        ::close(feed[1]);
        const int out = ::open((root / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open((root / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execl(AMBRLCONNECT_PROGRAM, AMBRLCONNECT_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(feed[0]);
    const std::string first = "echo up\n";
    ASSERT_EQ(::write(feed[1], first.data(), first.size()), ssize_t(first.size()));
    // Seeing "up" shows that the tool is connected and has forwarded a line while its input is
    // still open. Only then is the application stopped; the wait is at most 5 seconds.
    for (int i = 0; i < 200 && readFile(root / "stdout") != "up"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(readFile(root / "stdout"), "up");
    stopApplication();
    ::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, a write to a tool that has gone returns -1 and ends the loop instead
    // of ending the test process. The lines give the tool something to forward, so that it meets
    // the lost connection.
    const std::string more = "echo gone\n";
    for (int i = 0; i < 20; ++i) {
        if (::write(feed[1], more.data(), more.size()) < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(feed[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The tool must leave by its own exit, not by a signal such as SIGPIPE.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(readFile(root / "stderr").find("Remote connection died."), std::string::npos);
}

TEST_F(ConnectorEndToEnd, ListenerOfAnotherUserGetsNothing) {
    // The script below changes its user id, which only root may do.
    if (::geteuid() != 0) GTEST_SKIP() << "a listener of another user needs a user switch (root)";
    // A listener bound here, then run as "nobody": its peer id is not ours.
    const fs::path folder = run / "ambrel";
    fs::create_directories(folder);
    // Folder and secret are made private, so those checks pass and the owner of the listener is
    // the only thing left to refuse.
    fs::permissions(folder, fs::perms::owner_all);
    const std::string name = connector::ConnectorLink::connectionName();
    {
        // The inner block closes the file, so the secret is written out before anything reads it.
        std::ofstream secret(folder / (name + ".secret"));
        secret << std::string(40, 's');
    }
    fs::permissions(folder / (name + ".secret"), fs::perms::owner_read | fs::perms::owner_write);
    // The order matters. The socket is bound while still root, since the folder is closed to
    // others. The group is changed before the user, because that right is lost with root. listen()
    // comes after the switch, since Linux reports to a connecting client the user that called it.
    // The script prints how many bytes it received, and 0 if none came within 3 seconds.
    const std::string script =
        "import os, socket, sys\n"
        "s = socket.socket(socket.AF_UNIX)\n"
        "s.bind(sys.argv[1])\n"
        "os.setgid(65534); os.setuid(65534)\n"
        "s.listen(1)\n"
        "open(sys.argv[2], 'w').close()\n"
        "c, _ = s.accept()\n"
        "c.settimeout(3)\n"
        "try:\n"
        "    got = c.recv(100)\n"
        "except Exception:\n"
        "    got = b''\n"
        "sys.stdout.write(str(len(got)))\n";
    std::ofstream(root / "other.py") << script;
    // The switched listener says it is ready in a folder it may write to.
    fs::create_directories(root / "shared");
    fs::permissions(root / "shared", fs::perms::all);
    const fs::path ready = root / "shared" / "ready";
    // std::system blocks until the script ends, so it gets a thread of its own while the tool runs
    // here.
    std::thread listener([&] {
        std::system(("/usr/bin/python3 '" + (root / "other.py").string() + "' '" + (folder / name).string() + "' '" +
                     ready.string() + "' > '" + (root / "received").string() + "'")
                        .c_str());
    });
    // The file appears only after listen(). A tool started earlier would find nothing listening
    // and fail for another reason.
    for (int i = 0; i < 200 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const Outcome o = tool("-atomic echo secret");
    listener.join();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Ambrel is not running.\n");
    EXPECT_NE(readFile(root / "stderr").find("is not of this user"), std::string::npos);
    // Not one byte may be sent before the peer's user has been checked. The join above makes sure
    // that the count has been written.
    EXPECT_EQ(readFile(root / "received"), "0");
}

}  // namespace

// Told to end, the application quits only once what the user made is kept:
// an untitled document with changes goes to the recovered-documents folder.
TEST_F(ConnectorEndToEnd, ToldToEndTheApplicationKeepsAnUntitledDocumentWithChanges) {
    startApplication();
    // The document is never saved, so its changes exist only in the application. The printed
    // "made" shows that the commands before it have run.
    const Outcome o = tool("-atomic new file, new graph, echo made");
    ASSERT_EQ(o.out, "made");
    ::kill(application, SIGTERM);
    int status = -1;
    // Polls for at most 600 times 50 ms, that is 30 seconds, where stopApplication would wait
    // without a limit. If the time runs out, status is still -1, which does not count as a normal
    // exit, and the next check fails.
    for (int i = 0; i < 600 && ::waitpid(application, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(WIFEXITED(status)) << "the application did not end when told to";
    // The process has been reaped and its number may be used again, so TearDown must not signal
    // it.
    application = -1;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const fs::path recovered = root / "home" / "Ambrel" / "Recovered Documents";
    std::vector<fs::path> kept;
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception, and the
    // count below reports it.
    for (const auto& item : fs::directory_iterator(recovered, ec)) kept.push_back(item.path());
    ASSERT_EQ(kept.size(), 1u) << recovered;
    EXPECT_TRUE(fs::is_regular_file(kept[0] / "Content.plist")) << kept[0];
}
