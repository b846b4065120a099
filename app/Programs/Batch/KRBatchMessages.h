#pragma once
// The batch mode's message window: while a job runs, every message posted to
// the message centre, from any thread, is printed as the batch mode prints
// its own ("ambrl: " and the text, then each line of its long text), so that
// what an import skipped reaches the user before the process's temporary
// folder and its log are gone. Serious errors and exceptions are counted;
// the job's exit status says whether there were any.
#include <cstdint>
#include <memory>
#include <ostream>

class KRBatchMessages {
public:
    explicit KRBatchMessages(std::ostream& out);
    ~KRBatchMessages();
    KRBatchMessages(const KRBatchMessages&) = delete;
    KRBatchMessages& operator=(const KRBatchMessages&) = delete;

    // How many serious messages were printed.
    int seriousCount() const;
    // How many serious messages every batch job of this process printed, so
    // that a test can tell that none came that it did not expect.
    static int64_t seriousMessagesPrintedByAllJobs();
    // How many messages of any kind every batch job of this process printed.
    static int64_t messagesPrintedByAllJobs();

private:
    struct Sink;

    std::shared_ptr<Sink> sink_;
};
