#pragma once
// Profiles of the timed part only: run a bench under
//   perf record --control fifo:<ctl>,<ack> --delay=-1 ...
// with AMBREL_BENCH_PERF_CONTROL=<ctl> and AMBREL_BENCH_PERF_ACK=<ack>, and
// the bench turns the recording on while its clock runs (making the data
// and starting the process stay out of the profile). Without the variables
// nothing happens.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

class BenchProfileWindow {
public:
    BenchProfileWindow() { tell("enable"); }
    ~BenchProfileWindow() { tell("disable"); }
    BenchProfileWindow(const BenchProfileWindow&) = delete;
    BenchProfileWindow& operator=(const BenchProfileWindow&) = delete;

private:
    static void tell(const char* what) {
        const char* control = std::getenv("AMBREL_BENCH_PERF_CONTROL");
        if (!control || !*control) return;
        std::ofstream(control) << what << '\n';
        // perf answers on its acknowledgement fifo once it has switched.
        if (const char* ack = std::getenv("AMBREL_BENCH_PERF_ACK"); ack && *ack) {
            std::ifstream in(ack);
            std::string answer;
            std::getline(in, answer);
        }
    }
};
