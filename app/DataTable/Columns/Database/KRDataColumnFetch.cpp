/*
 * Fetches database columns on a shared background queue and delivers the reply on the main run
 * loop. After start, main signs the address, asks the server and scans the answer. The receiver is
 * called on failure too, with a reply that has no columns.
 */
#include "app/DataTable/Columns/Database/KRDataColumnFetch.h"

#include "app/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRDataColumnFetch::KRDataColumnFetch(std::string urlForPhp, KRDatabaseColumnRequest request, Receiver receiver)
    : urlForPhp_(std::move(urlForPhp)), request_(std::move(request)), receiver_(std::move(receiver)) {}

platform::OperationQueue& KRDataColumnFetch::fetchOperations() {
    static platform::OperationQueue queue(6);
    return queue;
}

void KRDataColumnFetch::start() {
    // The captured pointer keeps the fetch alive until main is done, so the object must already be
    // owned by a shared_ptr.
    fetchOperations().addOperation([self = shared_from_this()] { self->main(); });
}

void KRDataColumnFetch::main() {
    std::string why;
    auto address = request_.query().signedAddress(urlForPhp_, &why);
    KRDatabaseColumnReply reply;
    if (!address) {
        VQMessageCenter::addMessage(why);
    } else {
        KRDataBaseManager::warnIfNotHTTPS(urlForPhp_);
        // No text (a lost connection) scans to no columns: every column keeps what it showed.
        reply = KRDatabaseColumnReply::scan(KRDataBaseManager::sharedManager()->getStringFromServer(*address).value_or(""));
    }
    // Capturing the local reply by reference works only because this call waits for the block to
    // finish.
    platform::RunLoop::main().performAndWait([self = shared_from_this(), &reply] {
        if (self->receiver_) self->receiver_(reply);
    });
}
