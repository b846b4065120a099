#pragma once
// One column request of a database table group, run on the fetch queue that
// all database groups share (at most 6 at once): it sends the signed
// "getcolumns" request, scans the reply and hands the columns to the main
// thread, waiting until they have been taken. A fetch whose receiver was
// disconnected hands nothing over.
#include <functional>
#include <memory>
#include <string>

#include "app/Model/Columns/Database/KRDatabaseColumnReply.h"
#include "app/Model/Columns/Database/KRDatabaseColumnRequest.h"

namespace platform {
class OperationQueue;
}

class KRDataColumnFetch : public std::enable_shared_from_this<KRDataColumnFetch> {
public:
    using Receiver = std::function<void(const KRDatabaseColumnReply&)>;

    KRDataColumnFetch(std::string urlForPhp, KRDatabaseColumnRequest request, Receiver receiver);

    // The queue every database table group's fetches run on.
    static platform::OperationQueue& fetchOperations();
    // Adds the fetch to fetchOperations.
    void start();
    // Runs the request (on a queue thread).
    void main();
    // Main thread only.
    void disconnectFromParent() { receiver_ = nullptr; }

private:
    std::string urlForPhp_;
    KRDatabaseColumnRequest request_;
    Receiver receiver_;
};
