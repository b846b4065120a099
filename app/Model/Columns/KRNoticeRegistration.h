#pragma once
// A column's registration for some of its document's notices: it follows the
// column's document (none drops it) and is dropped when the column goes.
#include <initializer_list>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class KRNoticeRegistration {
public:
    KRNoticeRegistration(KRDocumentListener& listener, std::initializer_list<KRDocumentNotice> notices)
        : listener_(listener), notices_(notices) {}
    ~KRNoticeRegistration() { follow(nullptr); }
    KRNoticeRegistration(const KRNoticeRegistration&) = delete;
    KRNoticeRegistration& operator=(const KRNoticeRegistration&) = delete;

    void follow(KRDocumentLink* document) {
        if (document == document_) return;
        if (document_)
            for (KRDocumentNotice notice : notices_) document_->removeListenerForSelector(&listener_, notice);
        document_ = document;
        if (document_)
            for (KRDocumentNotice notice : notices_) document_->addListenerForSelector(&listener_, notice);
    }

private:
    KRDocumentListener& listener_;
    std::vector<KRDocumentNotice> notices_;
    KRDocumentLink* document_ = nullptr;
};
