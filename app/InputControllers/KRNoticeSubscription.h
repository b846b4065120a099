#pragma once
// One listener's registration with its document for some announcements:
// following another document (or none) first unregisters from the old one,
// and the registration ends with the subscription.
#include <utility>
#include <vector>

#include "app/Utilities/Dependency/KRDocumentLink.h"

class KRNoticeSubscription {
public:
    KRNoticeSubscription(KRDocumentListener* listener, std::vector<KRDocumentNotice> notices)
        : listener_(listener), notices_(std::move(notices)) {}
    ~KRNoticeSubscription() { follow(nullptr); }
    KRNoticeSubscription(const KRNoticeSubscription&) = delete;
    KRNoticeSubscription& operator=(const KRNoticeSubscription&) = delete;

    void follow(KRDocumentLink* document) {
        if (document == document_) return;
        if (document_)
            for (KRDocumentNotice n : notices_) document_->removeListenerForNotice(listener_, n);
        document_ = document;
        if (document_)
            for (KRDocumentNotice n : notices_) document_->addListenerForNotice(listener_, n);
    }
    KRDocumentLink* document() const { return document_; }

private:
    KRDocumentListener* listener_;
    std::vector<KRDocumentNotice> notices_;
    KRDocumentLink* document_ = nullptr;
};
