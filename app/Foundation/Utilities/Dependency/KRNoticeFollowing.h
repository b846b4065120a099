#pragma once
// The registration of a listener for some notices of the one document it
// follows: made when it follows a document, removed when it follows another
// one or none, and when the registration goes with its owner.
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class KRNoticeFollowing {
public:
    KRNoticeFollowing(KRDocumentListener* listener, std::vector<KRDocumentNotice> notices)
        : listener_(listener), notices_(std::move(notices)) {}
    KRNoticeFollowing(const KRNoticeFollowing&) = delete;
    KRNoticeFollowing& operator=(const KRNoticeFollowing&) = delete;
    ~KRNoticeFollowing() { follow(nullptr); }

    void follow(KRDocumentLink* document) {
        if (document == document_) return;
        if (document_)
            for (KRDocumentNotice n : notices_) document_->removeListenerForSelector(listener_, n);
        document_ = document;
        if (document_)
            for (KRDocumentNotice n : notices_) document_->addListenerForSelector(listener_, n);
    }
    KRDocumentLink* document() const { return document_; }

private:
    KRDocumentListener* listener_;
    std::vector<KRDocumentNotice> notices_;
    KRDocumentLink* document_ = nullptr;
};
