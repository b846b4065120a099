/*
 * Takes one request from the queue to its receiver: start queues main, which signs the address,
 * downloads and scans the text, and delivers the reply on the main run loop. A failed signature or
 * download posts a message and still delivers a reply, one without columns, so the receiver learns
 * that the fetch has ended.
 */
#include "app/Model/Columns/Database/KRDataColumnFetch.h"

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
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
    // The captured pointer keeps the fetch alive while it waits and runs; the object must already
    // be owned by a shared pointer.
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
        // No text, or one without its marks, scans to no columns: every
        // column keeps what it showed.
        auto text = KRDataBaseManager::sharedManager()->getStringFromServer(*address);
        reply = KRDatabaseColumnReply::scan(text.value_or(""));
        if (!text)
            VQMessageCenter::addMessage("No answer from the database link for the table \"" + request_.table + "\"");
        else if (reply.names().empty())
            VQMessageCenter::addMessageLongVersion(
                "The database link sent no columns for the table \"" + request_.table + "\"",
                text->substr(0, 2000));
    }
    // Capturing the local reply by reference works only because this call waits. The receiver is
    // tested on the main thread, where disconnectFromParent clears it, so no lock is needed.
    platform::RunLoop::main().performAndWait([self = shared_from_this(), &reply] {
        if (self->receiver_) self->receiver_(reply);
    });
}
