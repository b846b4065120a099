// Ten million number lines streamed to the command language as one
// "append" block into a number column: the bytes go through a pipe into the
// engine, which reads them on its own thread, collects the block and, on
// "*end*", appends it on the main thread to the column of a new document.
// Timed from the first byte written to the column holding every value.
//   bench_streaming --write <path>   writes the 10 million lines (no framing)
//   bench_streaming --once <path>    one run in this fresh process, prints ms
//   bench_streaming <path> [google benchmark flags]   repeated runs
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

constexpr int64_t kLines = 10'000'000;
std::string gLines;

void writeFile(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return;
    char line[64];
    for (int64_t i = 0; i < kLines; ++i) {
        const int n = std::snprintf(line, sizeof line, "%.6f\n", 1000 * std::sin(double(i) * 1e-3));
        std::fwrite(line, 1, size_t(n), f);
    }
    std::fclose(f);
}

// One stream into a fresh engine and document: the rows the column ends
// with, and the time from the first byte written until the append ran
// (making the engine and the document, and closing them, left out).
struct Run {
    int64_t rows = -1;
    double ms = 0;
};

Run streamOnce() {
    auto engine = KRStreamingCommunication::create(KRStreamingCommunication::kStandardInName);
    engine->newDataAvailable("new file\nnew data column x\n");
    platform::RunLoop::main().drain();
    engine->emptyQueNow();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    engine->start();
    engine->connectToInput(pipeFds[0]);
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([fd = pipeFds[1]] {
        const std::string head = "append x\n", tail = "*end*\n";
        for (const std::string* part : std::initializer_list<const std::string*>{&head, &gLines, &tail}) {
            for (size_t at = 0; at < part->size();) {
                const ssize_t n = ::write(fd, part->data() + at, part->size() - at);
                if (n <= 0) return;
                at += size_t(n);
            }
        }
        ::close(fd);
    });
    // The main thread turns, as the application's does, until the append ran.
    while (engine->listOfCommandsAndResults().size() < 3)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(50));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    writer.join();
    AmbrelDocument* document = engine->currentFile();
    AmbrelColumn* column = document ? KRStreamingCommunication::columnWithNameInTable("x", document->dataTable())
                                    : nullptr;
    const int64_t rows = column ? column->howManyEntries() : -1;
    engine->stop();
    ::close(pipeFds[0]);
    for (AmbrelDocument* d : MBDocumentController::sharedDocumentController().documents())
        MBDocumentController::sharedDocumentController().closeDocument(d);
    platform::RunLoop::main().drain();
    return {rows, ms};
}

void BM_StreamAppend(benchmark::State& state) {
    for (auto _ : state) {
        const Run run = streamOnce();
        if (run.rows != kLines) state.SkipWithError("the column lacks rows");
        state.SetIterationTime(run.ms / 1e3);
    }
}
BENCHMARK(BM_StreamAppend)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();

bool readLines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    gLines.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !gLines.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        writeFile(argv[2]);
        return 0;
    }
    VQAmbrelApp::registerKinds();
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        if (!readLines(argv[2])) return 2;
        const Run run = streamOnce();
        std::printf("%.1f %lld\n", run.ms, static_cast<long long>(run.rows));
        return run.rows == kLines ? 0 : 1;
    }
    if (argc < 2 || !readLines(argv[1])) return 2;
    int rest = argc - 1;
    argv[1] = argv[0];
    benchmark::Initialize(&rest, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
