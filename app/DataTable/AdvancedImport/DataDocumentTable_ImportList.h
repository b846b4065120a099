#pragma once
// One output column's texts, one per kept record, packed: every text is
// followed by a NUL in one byte buffer, with the start of each. A record
// costs its bytes, one NUL and one offset, not a string object of its own,
// and joining lists is a copy of their buffers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Arrays/Storage/VQArrayMemory.h"

class DataDocumentTable_ImportList {
public:
    size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    std::string_view operator[](size_t i) const {
        return {bytes_.data() + starts_[i], size_t(endOf(i) - starts_[i] - 1)};
    }
    // The text with its NUL after it.
    const char* c_str(size_t i) const { return bytes_.data() + starts_[i]; }
    void push_back(std::string_view text) {
        starts_.push_back(int64_t(bytes_.size()));
        bytes_.append(text);
        bytes_.push_back('\0');
    }
    // The same text `count` times more.
    void append(size_t count, std::string_view text) {
        for (size_t i = 0; i < count; ++i) push_back(text);
    }
    // Keeps the first n texts (nothing when there are not more).
    void truncate(size_t n) {
        if (n >= size()) return;
        bytes_.resize(size_t(starts_[n]));
        starts_.resize(n);
    }
    void clear() {
        bytes_.clear();
        starts_.clear();
    }
    // The packed bytes, NULs included, and each text's start in them.
    const std::string& bytes() const { return bytes_; }
    const std::vector<int64_t>& starts() const { return starts_; }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        out.reserve(size());
        for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
        return out;
    }
    // Room for about this many bytes of texts, so that the buffers are not
    // copied as they grow; untouched room costs no memory.
    void reserveBytes(size_t bytes) {
        bytes_.reserve(bytes);
        VQAdviseLargeBlock(bytes_.data(), bytes_.capacity());
        starts_.reserve(bytes / 8);
        VQAdviseLargeBlock(starts_.data(), starts_.capacity() * sizeof(int64_t));
    }
    // Gives back the slack of growing.
    void shrinkToFit() {
        bytes_.shrink_to_fit();
        starts_.shrink_to_fit();
    }

private:
    int64_t endOf(size_t i) const { return i + 1 < starts_.size() ? starts_[i + 1] : int64_t(bytes_.size()); }

    std::string bytes_;
    std::vector<int64_t> starts_;
};
