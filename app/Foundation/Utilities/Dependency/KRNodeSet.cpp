#include "app/Foundation/Utilities/Dependency/KRNodeSet.h"

size_t KRNodeSet::find(const KRDependencyBase* node) const {
    if (index_) {
        auto it = index_->find(node);
        return it == index_->end() ? kMissing : it->second;
    }
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i] == node) return i;
    return kMissing;
}

bool KRNodeSet::insert(KRDependencyBase* node) {
    if (!node || contains(node)) return false;
    members_.push_back(node);
    if (index_) {
        (*index_)[node] = members_.size() - 1;
    } else if (members_.size() > kIndexFrom) {
        index_ = std::make_unique<std::unordered_map<const KRDependencyBase*, size_t>>();
        for (size_t i = 0; i < members_.size(); ++i) (*index_)[members_[i]] = i;
    }
    return true;
}

bool KRNodeSet::erase(const KRDependencyBase* node) {
    size_t i = find(node);
    if (i == kMissing) return false;
    // The last member takes the freed place: sets promise no order.
    KRDependencyBase* last = members_.back();
    members_[i] = last;
    members_.pop_back();
    if (index_) {
        index_->erase(node);
        if (last != node) (*index_)[last] = i;
    }
    return true;
}

void KRNodeSet::clear() {
    members_.clear();
    index_.reset();
}
