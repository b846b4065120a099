#pragma once
// The listeners of a document, by notice: each is told in the order it
// registered, at most once per notice. Registering, unregistering and the
// membership test take constant time, so a document whose graphs and
// columns hold tens of thousands of inputs opens in time that grows with
// their number, not with its square.
#include <cstddef>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class KRDocumentListeners {
public:
    void add(KRDocumentListener* listener, KRDocumentNotice notice);
    void remove(KRDocumentListener* listener, KRDocumentNotice notice);
    // Tells every listener of the notice registered when the call starts; a
    // listener may unregister itself or others while told, and one that went
    // is not told.
    void send(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& tell);
    size_t count(KRDocumentNotice notice) const;

private:
    struct List {
        std::vector<KRDocumentListener*> order;  // none where one went
        std::unordered_map<KRDocumentListener*, size_t> where;
        size_t gone = 0;
    };
    bool has(KRDocumentNotice notice, KRDocumentListener* listener) const;

    std::map<KRDocumentNotice, List> lists_;
};
