#include "app/Foundation/Utilities/Dependency/KRDocumentListeners.h"

void KRDocumentListeners::add(KRDocumentListener* listener, KRDocumentNotice notice) {
    if (!listener) return;
    List& list = lists_[notice];
    if (list.where.emplace(listener, list.order.size()).second) list.order.push_back(listener);
}

void KRDocumentListeners::remove(KRDocumentListener* listener, KRDocumentNotice notice) {
    auto it = lists_.find(notice);
    if (it == lists_.end()) return;
    List& list = it->second;
    auto at = list.where.find(listener);
    if (at == list.where.end()) return;
    list.order[at->second] = nullptr;
    list.where.erase(at);
    if (list.where.empty()) {
        lists_.erase(it);
        return;
    }
    // The places of those that went are given back once they are half the list.
    if (++list.gone * 2 <= list.order.size()) return;
    std::erase(list.order, nullptr);
    for (size_t i = 0; i < list.order.size(); ++i) list.where[list.order[i]] = i;
    list.gone = 0;
}

bool KRDocumentListeners::has(KRDocumentNotice notice, KRDocumentListener* listener) const {
    auto it = lists_.find(notice);
    return it != lists_.end() && it->second.where.contains(listener);
}

void KRDocumentListeners::send(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& tell) {
    auto it = lists_.find(notice);
    if (it == lists_.end()) return;
    const std::vector<KRDocumentListener*> snapshot = it->second.order;
    for (KRDocumentListener* l : snapshot)
        if (l && has(notice, l)) tell(*l);
}

size_t KRDocumentListeners::count(KRDocumentNotice notice) const {
    auto it = lists_.find(notice);
    return it == lists_.end() ? 0 : it->second.where.size();
}
