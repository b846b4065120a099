// Batch jobs whose data file cannot be read whole, whose output cannot be
// written, or which run out of memory: each ends with a message that says
// why (the system's reason where there is one) and a non-zero exit, never
// with part of a file imported silently or a crash.
#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BATCH_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BATCH_TEST_SANITIZED 1
#endif
#endif

namespace fs = std::filesystem;
using namespace views_test;

namespace {

struct BatchFailures : document_test::BatchFixture {
    static fs::path templatePath() {
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        return fs::path(source ? source : ".") / "examples" / "signal.ambrls";
    }
    // Runs the example template's job on a data file into an output; the
    // exit status, and what the job printed in *output.
    int job(const fs::path& data, const fs::path& output, std::string* printed,
            const std::vector<std::string>& extra = {}) {
        std::ostringstream out;
        std::vector<std::string> args{"ambrel", "-cmdline", data.string(), "-script", templatePath().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"-output", output.string()});
        const int status = KRCommandLine(args, folder.string(), folder.string(), out);
        *printed = out.str();
        return status;
    }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path p = folder / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path gzip(const std::string& name, const std::string& text) {
        const fs::path plain = write(name + ".txt", text);
        const fs::path gz = folder / name;
        EXPECT_EQ(run("/usr/bin/gzip -c '" + plain.string() + "' > '" + gz.string() + "'").status, 0);
        return gz;
    }
    static std::string rows(int n) {
        std::string text = "x,y\n";
        for (int i = 0; i < n; ++i) text += std::to_string(i) + "," + std::to_string(int64_t(i) * i % 977) + "\n";
        return text;
    }
    // The address space of this process closed at what is mapped now and
    // `moreMegabytes` more.
    static void limitAddressSpace(int moreMegabytes) {
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        statm >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(moreMegabytes) << 20);
        struct rlimit r {limit, limit};
        setrlimit(RLIMIT_AS, &r);
    }
    // The job run in a child process whose address space is closed at
    // `megabytes` more than it has; its status as waitpid gives it (-1 when
    // it could not be run), and what it printed in *printed.
    int jobInChild(const fs::path& data, const fs::path& output, int megabytes, std::string* printed) {
        const fs::path said = folder / "said.txt";
        std::cout.flush();
        const pid_t child = fork();
        if (child < 0) return -1;
        if (child == 0) {
#ifdef BATCH_TEST_SANITIZED
            // The sanitizers reserve far more address space than they use, keep
            // freed blocks in quarantine and end the process on a failed
            // allocation instead of throwing: there the memory left is given to
            // the import as the limit would leave it.
            KRDelimitedParallelReader::tuning().availableMemory = int64_t(megabytes) << 20;
#else
            limitAddressSpace(megabytes);
#endif
            std::string out;
            const int status = job(data, output, &out);
            std::ofstream(said) << out;
            _exit(status);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) return -1;
        *printed = bytesOf(said);
        return status;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

}  // namespace

// A file that cannot be read, or not to its end, fails the job and says why.
TEST_F(BatchFailures, DataFilesNotReadWholeAreReportedWithTheReason) {
    requireTool("/usr/bin/gzip");
    const std::string big = bytesOf(gzip("big.csv.gz", rows(200000)));
    const std::string small = bytesOf(gzip("small.csv.gz", rows(60)));
    fs::create_directories(folder / "a folder.csv");
    struct Case {
        fs::path data;
        std::string said;
    } cases[] = {
        {write("cut.csv.gz", big.substr(0, big.size() / 2)),
         "was not read to its end: its compressed data end early: the file was cut short; only the"},
        {write("cut small.csv.gz", small.substr(0, small.size() - 12)),
         "could not be imported: nothing could be read from it: its compressed data end early"},
        {write("damaged.csv.gz", big.substr(0, 30) + std::string(64, '\xFF') + big.substr(94)),
         "its compressed data are damaged"},
        {folder / "a folder.csv", "could not be imported: nothing could be read from it: it is a folder"},
        {write("empty.csv", ""), "could not be imported: nothing could be read from it: it holds no text"},
    };
    for (const auto& c : cases) {
        std::string printed;
        EXPECT_EQ(job(c.data, folder / "out.png", &printed), 1) << c.data;
        EXPECT_TRUE(contains(printed, c.said)) << printed;
    }
}

// A file that is no table says its reason once: the import's alert is the
// job's message, not repeated by the batch mode's own.
TEST_F(BatchFailures, AFileThatIsNoTableSaysItsReasonOnce) {
    std::string binary(4096, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char((i * 131 + 7) % 256);
    struct Case {
        fs::path data;
        std::string reason;
    } cases[] = {
        {write("noise.dat", binary), "is not a text file"},
        {write("object.json", "{\"a\": {\"b\": 1}}"), "JSON that is not a table"},
        {write("lists.json", "[[1, 2], [3, 4]]"), "JSON that is not a table"},
    };
    for (const auto& c : cases) {
        std::string printed;
        EXPECT_EQ(job(c.data, folder / "out.png", &printed), 1) << c.data;
        size_t said = 0;
        for (size_t at = printed.find(c.reason); at != std::string::npos; at = printed.find(c.reason, at + 1)) ++said;
        EXPECT_EQ(said, 1u) << printed;
        EXPECT_FALSE(fs::exists(folder / "out.png"));
    }
}

// Every file under `root` (or the file itself) with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (fs::is_regular_file(root)) {
        std::ifstream in(root, std::ios::binary);
        files[""] = std::string(std::istreambuf_iterator<char>(in), {});
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().lexically_relative(root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// A job whose data could not be imported writes nothing: a graphic, a saved
// document and the flagged graphs of an earlier job stay byte for byte.
TEST_F(BatchFailures, AJobWhoseImportFailedKeepsEveryEarlierFile) {
    const fs::path good = write("good.csv", rows(30));
    const fs::path pictures = folder / "pictures";
    std::string printed;
    for (const fs::path& output : {folder / "keep.png", folder / "keep.ambrl"})
        ASSERT_EQ(job(good, output, &printed), 0) << printed;
    auto flagged = [&](const fs::path& data) {
        std::ostringstream out;
        const int status = KRCommandLine({"ambrel", "-cmdline", data.string(), "-script", templatePath().string(),
                                          "-flagged", pictures.string(), "-format", "png,pdf"},
                                         folder.string(), folder.string(), out);
        printed = out.str();
        return status;
    };
    ASSERT_EQ(flagged(good), 0) << printed;
    const auto png = snapshot(folder / "keep.png"), package = snapshot(folder / "keep.ambrl"),
               folderBefore = snapshot(pictures);
    ASSERT_EQ(png.size(), 1u);
    ASSERT_GT(package.size(), 3u);
    ASSERT_EQ(folderBefore.size(), 2u);

    const fs::path bad[] = {write("empty.csv", ""), folder / "missing.csv", write("cut.csv.gz", "\x1f\x8b\x08")};
    for (const fs::path& data : bad) {
        for (const fs::path& output : {folder / "keep.png", folder / "keep.ambrl"}) {
            EXPECT_EQ(job(data, output, &printed), 1) << data;
            EXPECT_TRUE(contains(printed, "ambrl: Nothing was written, since not all the data could be imported\n"))
                << printed;
        }
        EXPECT_EQ(flagged(data), 1) << data;
        EXPECT_TRUE(contains(printed, "Nothing was written")) << printed;
        EXPECT_EQ(snapshot(folder / "keep.png"), png) << data;
        EXPECT_EQ(snapshot(folder / "keep.ambrl"), package) << data;
        EXPECT_EQ(snapshot(pictures), folderBefore) << data;
    }
}

// UTF-32 files and UTF-16 files without a mark fill the columns as UTF-8 does.
TEST_F(BatchFailures, WideTextFilesAreRead) {
    requireTool("/usr/bin/iconv");
    const fs::path utf8 = write("plain.csv", rows(50));
    std::string printed;
    ASSERT_EQ(job(utf8, folder / "plain.ambrl", &printed), 0) << printed;
    for (const char* encoding : {"UTF-32", "UTF-32LE", "UTF-16LE", "UTF-16BE"}) {
        const fs::path wide = folder / (std::string(encoding) + ".csv");
        ASSERT_EQ(run("/usr/bin/iconv -f UTF-8 -t " + std::string(encoding) + " '" + utf8.string() + "' > '" +
                      wide.string() + "'")
                      .status,
                  0);
        ASSERT_EQ(job(wide, folder / "wide.ambrl", &printed), 0) << encoding << printed;
        // The columns saved are those of the UTF-8 file.
        EXPECT_EQ(bytesOf(folder / "wide.ambrl" / "Columns.plist"), bytesOf(folder / "plain.ambrl" / "Columns.plist"))
            << encoding;
        EXPECT_EQ(bytesOf(folder / "wide.ambrl" / "ColumnData.qxbin"),
                  bytesOf(folder / "plain.ambrl" / "ColumnData.qxbin"))
            << encoding;
    }
}

// A graph that cannot be written says why: the missing folder, the pixel limit.
TEST_F(BatchFailures, FailedWritesSayWhy) {
    const fs::path data = write("data.csv", rows(20));
    std::string printed;
    EXPECT_EQ(job(data, folder / "no such folder" / "graph.png", &printed), 1);
    EXPECT_TRUE(contains(printed, "the file could not be written: ")) << printed;
    EXPECT_TRUE(contains(printed, "No such file or directory")) << printed;
    EXPECT_EQ(job(data, folder / "huge.png", &printed, {"-dpi", "36000"}), 1);
    EXPECT_TRUE(contains(printed, "pixels an image may have")) << printed;
    // The exporter reports each bitmap it could not make as a fault of its own.
    expectSeriousMessages(1);
    EXPECT_FALSE(fs::exists(folder / "huge.png"));
    // Within the pixel limit, but wider than the drawing library makes images.
    EXPECT_EQ(job(data, folder / "wide.jpg", &printed, {"-width", "40000", "-height", "10"}), 1);
    EXPECT_TRUE(contains(printed, "the file could not be written: the image would be 40000 × 10 pixels; an image may "
                                  "be at most 32767 pixels wide and high"))
        << printed;
    expectSeriousMessages(1);
    EXPECT_FALSE(fs::exists(folder / "wide.jpg"));
}

// A disk that fills while a bitmap is written (the file-size limit of a
// child process stands in for it): the job fails with the system's reason
// and the earlier file stays as it was.
TEST_F(BatchFailures, AFullDiskStopsTheWriteWithTheSystemsReasonAndKeepsTheEarlierFile) {
    const fs::path data = write("data.csv", rows(400));
    const fs::path said = folder / "said.txt";
    for (const char* name : {"graph.png", "graph.jpg"}) {
        const fs::path output = write(name, "the earlier file");
        std::cout.flush();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes past 1 KB fail with EFBIG instead of ending the process.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit r {1024, 1024};
            setrlimit(RLIMIT_FSIZE, &r);
            std::string printed;
            const int status = job(data, output, &printed);
            r = {RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &r);
            std::ofstream(said) << printed;
            _exit(status);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string printed = bytesOf(said);
        ASSERT_TRUE(WIFEXITED(status)) << name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << name << ": " << printed;
        EXPECT_TRUE(contains(printed, "the file could not be written: ")) << printed;
        EXPECT_TRUE(contains(printed, "File too large")) << printed;
        EXPECT_EQ(bytesOf(output), "the earlier file") << name;
    }
}

// Under an address-space limit, compressed text that expands far past the
// memory left is refused with a message before it is held: the job ends
// with status 1, not with a crash.
TEST_F(BatchFailures, CompressedTextPastTheMemoryLimitIsRefused) {
    requireTool("/usr/bin/gzip");
    // 16 MB of rows compressed, written 24 times over: 384 MB of text in
    // gzip members that follow each other.
    const std::string member = bytesOf(gzip("part.gz", rows(1'600'000)));
    {
        std::ofstream out(folder / "huge.csv.gz", std::ios::binary);
        for (int i = 0; i < 24; ++i) out << member;
    }
    const fs::path data = folder / "huge.csv.gz", output = folder / "out.png";
    std::string printed;
    const int status = jobInChild(data, output, 384, &printed);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "the job was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << printed;
    // The import's alert says why (once) and that nothing was imported.
    EXPECT_TRUE(contains(printed, "nothing was imported") ||
                contains(printed, "could not be imported: nothing could be read from it: "))
        << printed;
    EXPECT_TRUE(contains(printed, "too large") || contains(printed, "not enough memory")) << printed;
}

// A gzip member made with zlib as its text is fed, never held whole.
class GzipStream {
public:
    explicit GzipStream(int level) { EXPECT_EQ(deflateInit2(&z_, level, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK); }
    void feed(const std::string& text, int flush = Z_NO_FLUSH) {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z_.avail_in = uInt(text.size());
        char chunk[1 << 16];
        do {
            z_.next_out = reinterpret_cast<Bytef*>(chunk);
            z_.avail_out = sizeof chunk;
            deflate(&z_, flush);
            out_.append(chunk, sizeof chunk - z_.avail_out);
        } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in > 0));
    }
    std::string finish() {
        feed("", Z_FINISH);
        deflateEnd(&z_);
        return std::move(out_);
    }

private:
    z_stream z_{};
    std::string out_;
};

// A gzip member of `repeats` megabytes of one short row.
std::string gzipBomb(int repeats) {
    std::string row;
    while (row.size() < (size_t(1) << 20)) row += "1,2\n";
    GzipStream gz(9);
    gz.feed("x,y\n");
    for (int i = 0; i < repeats; ++i) gz.feed(row);
    return gz.finish();
}

// A small gzip file that expands to a hundred million rows is refused with
// the reader's message as it is read, long before its rows fill the memory,
// also when a last member declares little (members that follow each other).
// Run with the address space closed at 1.5 GB more than the child has, so
// that a reader that held it all would fail there instead of taking the
// machine's memory.
TEST_F(BatchFailures, AGzipBombIsRefusedEarlyAsItIsRead) {
    requireTool("/usr/bin/gzip");
    const std::string bomb = gzipBomb(400);
    ASSERT_LT(bomb.size(), size_t(1) << 20);
    const struct {
        const char* name;
        std::string bytes;
        double seconds;
    } cases[] = {
        {"bomb.csv.gz", bomb, 30},
        {"quiet bomb.csv.gz", bomb + bytesOf(gzip("tail.gz", "3,4\n")), 30},
    };
    for (const auto& c : cases) {
        const fs::path data = write(c.name, c.bytes), output = folder / "out.png";
        const auto start = std::chrono::steady_clock::now();
        std::string printed;
        const int status = jobInChild(data, output, 1536, &printed);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_NE(status, -1);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name << ": " << printed;
        EXPECT_TRUE(contains(printed, "is too large to import")) << c.name << ": " << printed;
        EXPECT_TRUE(contains(printed, "MB, more than 200 times the file's size; nothing was imported")) << printed;
#ifdef BATCH_TEST_SANITIZED
        // The instrumented reader is some thirty times slower: the bound
        // still tells a refusal as it reads from one after the whole file.
        EXPECT_LT(seconds, 8 * c.seconds) << c.name;
#else
        EXPECT_LT(seconds, c.seconds) << c.name;
#endif
    }
}

// `rows` rows of two number columns under a title row, gzip-compressed.
std::string gzipRows(int64_t rows) {
    GzipStream gz(1);
    std::string text = "x,y\n";
    for (int64_t i = 0; i < rows; ++i) {
        text += std::to_string(i) + "," + std::to_string(i * i % 977) + "\n";
        if (text.size() > (size_t(1) << 20)) {
            gz.feed(text);
            text.clear();
        }
    }
    gz.feed(text);
    return gz.finish();
}

// A stream of more rows than the table holds stops at its row cap as it is
// read (lowered here from 200 million, as reading that many takes gigabytes
// however it is done): the rows kept are the file's first, the job fails
// with the cap's message and writes no picture, and the memory it takes is
// the rows kept. The compressed stream is read under an address-space limit
// that its whole text (140 MB) and its columns would break, so a reader that
// decompressed it all before stopping fails there; the plain file is read
// by the parallel reader, cut in a later block, the small one line by line.
TEST_F(BatchFailures, AStreamPastTheRowCapStopsThereWithItsMessageAndWritesNoPicture) {
    struct Case {
        const char* name;
        std::string bytes;
        int64_t cap;
        int megabytes;  // the address space left to the job (0: no limit)
    };
    const struct Reset {
        ~Reset() { KRDelimitedParallelReader::resetTuningForTesting(); }
    } reset;
    const std::string plain = rows(3'000'000), small = rows(20'000);
    const Case cases[] = {
        {"endless.csv.gz", gzipRows(10'000'000), 100'000, 160},
        {"long.csv", plain, 1'000'000, 0},
        {"short.csv", small, 1'000, 0},
    };
    for (const Case& c : cases) {
        const fs::path data = write(c.name, c.bytes), output = folder / "out.png";
        fs::remove(output);
        KRDelimitedParallelReader::tuning().maximumRows = c.cap;
        const std::string kept = "only its first " + std::to_string(c.cap) + " rows were imported";
        // The rows kept, as the import leaves them.
        {
            std::string error;
            auto document = KRBatchOpenTemplate(templatePath().string(), &error);
            ASSERT_TRUE(document) << error;
            const auto columns = KRBatchImportableColumns(*document);
            ASSERT_TRUE(KRBatchImportFile(*document, data.string(), columns, std::nullopt, &error)) << c.name;
            EXPECT_TRUE(contains(error, "Cap at 200 million rows for now: " + kept)) << c.name << ": " << error;
            ASSERT_GE(columns.size(), 2u);
            AmbrelColumn* x = document->dataTable().columnNumber(columns[0]);
            ASSERT_TRUE(x);
            EXPECT_EQ(x->howManyEntries(), c.cap) << c.name;
            EXPECT_EQ(x->valueAtRow(c.cap - 1), std::optional<double>(double(c.cap - 1))) << c.name;
            document->disconnectBeforeClosing();
        }
        std::string printed;
        int status = 0;
        if (c.megabytes > 0) {
#ifdef BATCH_TEST_SANITIZED
            continue;  // no address-space limit under the sanitizers
#endif
            status = jobInChild(data, output, c.megabytes, &printed);
            ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
            status = WEXITSTATUS(status);
        } else {
            status = job(data, output, &printed);
        }
        EXPECT_EQ(status, 1) << c.name << ": " << printed;
        EXPECT_TRUE(contains(printed, "Cap at 200 million rows for now")) << c.name << ": " << printed;
        EXPECT_TRUE(contains(printed, kept)) << c.name << ": " << printed;
        EXPECT_TRUE(contains(printed, "Nothing was written, since not all the data could be imported"))
            << c.name << ": " << printed;
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

// Under an address-space limit that leaves less than the graph's drawing
// needs, the export fails with the message of memory that ran out and writes
// nothing, in every format: no array is written through while empty, and no
// graph with a command left out is written as if whole.
TEST_F(BatchFailures, AGraphWithoutTheMemoryToDrawItIsNotWritten) {
#ifdef BATCH_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve far more address space than they use and end the process on a "
                    "failed allocation, so an address-space limit cannot be tested under them";
#else
    // Four million points: a bitmap's drawing needs 64 MB for the points
    // alone; the vector formats draw them in far less, so the room the
    // drawing is given is small. The first row, without an x, is left out,
    // so that the points are copied (every row drawn, they are read where
    // the columns keep them, and drawing needs far less).
    const fs::path data = write("many.csv", "x,y\n,5\n" + rows(4'000'000).substr(4));
    const fs::path said = folder / "said.txt";
    for (const char* name : {"graph.png", "graph.pdf", "graph.svg"}) {
        const fs::path output = folder / name;
        std::cout.flush();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // One heap, and blocks of a megabyte and more mapped on their own.
            mallopt(M_ARENA_MAX, 1);
            mallopt(M_MMAP_THRESHOLD, 1 << 20);
            std::string error;
            const auto opened = [&] {
                auto document = KRBatchOpenTemplate(templatePath().string(), &error);
                if (!document || !KRBatchImportFile(*document, data.string(), KRBatchImportableColumns(*document),
                                                    std::nullopt, &error)) {
                    std::ofstream(said) << "the job did not begin: " << error;
                    _exit(2);
                }
                document->dataTable().recomputeNumberOfRows();
                return document;
            };
            // The same job drawn once by another document, in the same
            // format, and let go: the text system starts threads for each
            // font it first meets on each of its drawing threads, and the
            // system library ends the process when one cannot start, so the
            // fonts are met before the address space is closed.
            const fs::path warm = folder / ("warm" + output.extension().string());
            if (!KRBatchExportCurrentGraph(*opened(), warm.string(), output.extension().string().substr(1),
                                           KRBatchExportOptions{}, &error)) {
                std::ofstream(said) << "the graph could not be drawn before the limit: " << error;
                _exit(2);
            }
            auto document = opened();
            // The data are in; the address space is closed at what is mapped
            // and 16 MB more, and every block the heap still has (what the
            // import freed) and can still get is taken. Half a megabyte of it
            // is given back, in small blocks.
            limitAddressSpace(16);
            std::vector<void*> held;
            held.reserve(1 << 16);
            while (void* block = held.size() < held.capacity() ? std::malloc(256 << 10) : nullptr) held.push_back(block);
            for (int i = 0; i < 2 && !held.empty(); ++i) {
                std::free(held.back());
                held.pop_back();
            }
            const bool written = KRBatchExportCurrentGraph(*document, output.string(),
                                                           output.extension().string().substr(1),
                                                           KRBatchExportOptions{}, &error);
            std::ofstream(said) << error;
            _exit(written ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string printed = bytesOf(said);
        ASSERT_TRUE(WIFEXITED(status)) << name << ": the job was ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 3) << name << ": " << printed;
        // A bitmap may already be refused for its pixels, which would leave no
        // room below the limit for the threads the text layout starts.
        EXPECT_TRUE(contains(printed, "the file could not be written: there is not enough memory to draw the graph") ||
                    (output.extension() == ".png" &&
                     contains(printed, "the file could not be written: there is not enough memory for an image of")))
            << name << ": " << printed;
        EXPECT_FALSE(fs::exists(output)) << name;
    }
#endif
}
