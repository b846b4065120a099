#pragma once
// A set of indices kept as one sorted array: the spreadsheet's row
// selection, which may hold hundreds of thousands of rows made in order
// (select every other row) and is read by ranges when painting. It answers
// the ordered set's questions (lower and upper bounds, membership, runs in
// order) without a node per index; adding in ascending order is appending.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class KRSortedIndexSet {
public:
    using value_type = int64_t;
    using const_iterator = std::vector<int64_t>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = std::vector<int64_t>::const_reverse_iterator;

    KRSortedIndexSet() = default;
    KRSortedIndexSet(std::initializer_list<int64_t> values) {
        for (int64_t v : values) insert(v);
    }
    template <class It>
    KRSortedIndexSet(It first, It last) {
        for (; first != last; ++first) insert(end(), *first);
    }

    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    const_reverse_iterator rbegin() const { return values_.rbegin(); }
    const_reverse_iterator rend() const { return values_.rend(); }
    bool empty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }
    void clear() { values_.clear(); }
    void reserve(size_t n) { values_.reserve(n); }
    // The indices in ascending order, without a copy.
    const std::vector<int64_t>& values() const { return values_; }

    const_iterator lower_bound(int64_t index) const { return std::lower_bound(begin(), end(), index); }
    const_iterator upper_bound(int64_t index) const { return std::upper_bound(begin(), end(), index); }
    size_t count(int64_t index) const {
        const auto it = lower_bound(index);
        return it != end() && *it == index ? 1 : 0;
    }

    std::pair<const_iterator, bool> insert(int64_t index) {
        if (values_.empty() || values_.back() < index) {
            values_.push_back(index);
            return {end() - 1, true};
        }
        const auto it = lower_bound(index);
        if (it != end() && *it == index) return {it, false};
        return {values_.insert(it, index), true};
    }
    // Indices in ascending order that `keep` accepts, put after those held
    // when above them, each once: one pass for a selection made in order.
    // False, with the set as it was, when the indices are not in order.
    template <class Keep>
    bool appendAscending(const std::vector<int64_t>& indices, Keep keep) {
        const size_t held = values_.size();
        values_.resize(held + indices.size());
        // Written through a pointer, the last kept in a register: pushing
        // back reads the array's ends again at every index.
        int64_t* out = values_.data() + held;
        bool any = held > 0;
        int64_t last = any ? out[-1] : 0, previous = INT64_MIN;
        for (int64_t i : indices) {
            if (i < previous) {
                values_.resize(held);
                return false;
            }
            previous = i;
            if (keep(i) && (!any || last < i)) *out++ = last = i, any = true;
        }
        values_.resize(size_t(out - values_.data()));
        return true;
    }
    // The hint is not needed: an index above all others is appended anyway.
    const_iterator insert(const_iterator, int64_t index) { return insert(index).first; }
    const_iterator erase(const_iterator it) { return values_.erase(it); }
    size_t erase(int64_t index) {
        const auto it = lower_bound(index);
        if (it == end() || *it != index) return 0;
        values_.erase(it);
        return 1;
    }

    bool operator==(const KRSortedIndexSet&) const = default;

private:
    std::vector<int64_t> values_;
};
