#pragma once
// The sets of the dependency graph: members compared by identity, each held
// once, in no promised order. KRNodeSet holds a node's suppliers or clients
// (not owned: the links are undone explicitly); KRVisitedSet is the set of
// nodes one broadcast or search has already reached.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KRDependencyBase;

class KRNodeSet {
public:
    bool contains(const KRDependencyBase* node) const { return find(node) != kMissing; }
    // False when the node is none or already a member.
    bool insert(KRDependencyBase* node);
    // False when the node is not a member.
    bool erase(const KRDependencyBase* node);
    void clear();
    size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    KRDependencyBase* operator[](size_t i) const { return members_[i]; }
    const std::vector<KRDependencyBase*>& members() const { return members_; }

private:
    static constexpr size_t kMissing = static_cast<size_t>(-1);
    // Past this size membership goes through a hash index.
    static constexpr size_t kIndexFrom = 24;
    size_t find(const KRDependencyBase* node) const;

    std::vector<KRDependencyBase*> members_;
    std::unique_ptr<std::unordered_map<const KRDependencyBase*, size_t>> index_;
};

class KRVisitedSet {
public:
    explicit KRVisitedSet(size_t room = 5) { nodes_.reserve(room); }
    bool contains(const KRDependencyBase* node) const { return nodes_.count(node) > 0; }
    // False when already there.
    bool insert(const KRDependencyBase* node) { return nodes_.insert(node).second; }
    size_t size() const { return nodes_.size(); }

private:
    std::unordered_set<const KRDependencyBase*> nodes_;
};
