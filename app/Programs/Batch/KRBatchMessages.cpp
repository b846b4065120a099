#include "app/Programs/Batch/KRBatchMessages.h"

#include <atomic>
#include <mutex>
#include <sstream>
#include <string>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
std::atomic<int64_t> printedByAllJobs{0};
std::atomic<int64_t> allPrintedByAllJobs{0};
}  // namespace

// Shared with the echo, which a late worker thread may still hold after the
// job ended: it then prints nothing.
struct KRBatchMessages::Sink {
    std::mutex lock;
    std::ostream* out = nullptr;  // none once the job ended
    int serious = 0;
};

KRBatchMessages::KRBatchMessages(std::ostream& out) : sink_(std::make_shared<Sink>()) {
    sink_->out = &out;
    std::weak_ptr<Sink> weak = sink_;
    VQMessageCenter::setEcho([weak](const VQPostedMessage& message) {
        auto sink = weak.lock();
        if (!sink) return;
        std::lock_guard<std::mutex> guard(sink->lock);
        if (!sink->out) return;
        // Every line carries the prefix, so that a reader can pick the
        // messages out of the output; the lines after the first are indented.
        std::ostream& to = *sink->out;
        std::istringstream text(message.text);
        std::string line;
        std::getline(text, line);
        to << "ambrl: " << line << "\n";
        std::istringstream details(message.details.value_or(""));
        for (std::istream* more : {static_cast<std::istream*>(&text), static_cast<std::istream*>(&details)})
            while (std::getline(*more, line))
                if (!line.empty()) to << "ambrl:     " << line << "\n";
        to.flush();
        ++allPrintedByAllJobs;
        if (message.serious) {
            ++sink->serious;
            ++printedByAllJobs;
        }
    });
}

KRBatchMessages::~KRBatchMessages() {
    VQMessageCenter::setEcho(nullptr);
    std::lock_guard<std::mutex> guard(sink_->lock);
    sink_->out = nullptr;
}

int KRBatchMessages::seriousCount() const {
    std::lock_guard<std::mutex> guard(sink_->lock);
    return sink_->serious;
}

int64_t KRBatchMessages::seriousMessagesPrintedByAllJobs() { return printedByAllJobs.load(); }

int64_t KRBatchMessages::messagesPrintedByAllJobs() { return allPrintedByAllJobs.load(); }
