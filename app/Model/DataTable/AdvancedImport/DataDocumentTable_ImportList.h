#pragma once
// One output column's texts, one per kept record, packed: every text is
// followed by a NUL in one byte buffer, with the start of each. A record
// costs its bytes, one NUL and one offset, not a string object of its own,
// and joining lists is a copy of their buffers.
//
// A number entry's list for the table starts compact: while every text is a
// plain fixed-point number or empty (KRFixedDecimals), it keeps the number
// and the count of decimals instead of the text (which those two give back
// exactly), so the table's number column adopts them as they are. The first
// other text turns the list into texts, and from then on each text's number
// rides along as the table's column reads it (KRReadWholeNumber: the value
// and 1 where the text is a plain number, else NaN and 0), so the column
// need not read the texts again.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"

class DataDocumentTable_ImportList {
public:
    size_t size() const { return compact_ ? codes_.size() : starts_.size(); }
    bool empty() const { return size() == 0; }
    // The texts as stored: not for a compact list (textsOnly() first).
    std::string_view operator[](size_t i) const {
        return {bytes_.data() + starts_[i], size_t(endOf(i) - starts_[i] - 1)};
    }
    // The text with its NUL after it.
    const char* c_str(size_t i) const { return bytes_.data() + starts_[i]; }
    void push_back(std::string_view text) {
        if (compact_ && pushCompact(text)) return;
        starts_.push_back(int64_t(bytes_.size()));
        bytes_.append(text);
        bytes_.push_back('\0');
        if (withNumbers_) pushNumberOf(text);
    }
    // The same text `count` times more.
    void append(size_t count, std::string_view text) {
        for (size_t i = 0; i < count; ++i) push_back(text);
    }
    // Keeps the first n texts (nothing when there are not more).
    void truncate(size_t n) {
        if (n >= size()) return;
        if (compact_) {
            numbers_.resize(n);
            codes_.resize(n);
            return;
        }
        bytes_.resize(size_t(starts_[n]));
        starts_.resize(n);
        if (!withNumbers_) return;
        numbers_.resize(n);
        plain_.resize(n);
    }
    void clear() {
        bytes_.clear();
        starts_.clear();
        numbers_.clear();
        codes_.clear();
        plain_.clear();
    }
    // Starts keeping the compact form (on an empty list).
    void keepCompactNumbers() {
        if (empty()) compact_ = withNumbers_ = true;
    }
    bool isCompact() const { return compact_; }
    // Whether each cell's number comes with the list (a list that started compact).
    bool hasNumbers() const { return withNumbers_; }
    // Each cell's number (NaN when empty, or not a plain number); while
    // compact, each cell's code (the decimals, or kKRFixedDecimalEmpty), and
    // once texts, 1 for each cell read as a plain number.
    const std::vector<double>& numbers() const { return numbers_; }
    const std::vector<uint8_t>& codes() const { return codes_; }
    const std::vector<uint8_t>& plain() const { return plain_; }
    // Turns a compact list into its texts; its numbers stay (each cell not
    // empty is a plain number).
    void textsOnly() {
        if (!compact_) return;
        compact_ = false;
        std::vector<uint8_t> codes = std::move(codes_);
        codes_ = {};
        plain_.resize(codes.size());
        for (size_t i = 0; i < codes.size(); ++i) plain_[i] = codes[i] != kKRFixedDecimalEmpty ? 1 : 0;
        const std::vector<double>& numbers = numbers_;
        starts_.reserve(std::max(starts_.capacity(), codes.size()));
        for (size_t i = 0; i < codes.size(); ++i) {
            starts_.push_back(int64_t(bytes_.size()));
            if (codes[i] != kKRFixedDecimalEmpty) {
                char text[24];
                bytes_.append(text, KRWriteFixedDecimal(numbers[i], codes[i], text));
            }
            bytes_.push_back('\0');
        }
    }
    // The packed bytes, NULs included, and each text's start in them.
    const std::string& bytes() const { return bytes_; }
    const std::vector<int64_t>& starts() const { return starts_; }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        out.reserve(size());
        for (size_t i = 0; i < size(); ++i)
            out.emplace_back(compact_ ? KRFixedDecimalText(numbers_[i], codes_[i]) : std::string((*this)[i]));
        return out;
    }
    // Room for about this many bytes of texts, so that the buffers are not
    // copied as they grow; untouched room costs no memory.
    void reserveBytes(size_t bytes) {
        bytes_.reserve(bytes);
        VQAdviseLargeBlock(bytes_.data(), bytes_.capacity());
        starts_.reserve(bytes / 8);
        VQAdviseLargeBlock(starts_.data(), starts_.capacity() * sizeof(int64_t));
        if (!compact_) return;
        numbers_.reserve(bytes / 8);
        VQAdviseLargeBlock(numbers_.data(), numbers_.capacity() * sizeof(double));
        codes_.reserve(bytes / 8);
        VQAdviseLargeBlock(codes_.data(), codes_.capacity());
        plain_.reserve(bytes / 8);
        VQAdviseLargeBlock(plain_.data(), plain_.capacity());
    }
    // Gives back the slack of growing.
    void shrinkToFit() {
        bytes_.shrink_to_fit();
        starts_.shrink_to_fit();
        numbers_.shrink_to_fit();
        codes_.shrink_to_fit();
        plain_.shrink_to_fit();
    }

private:
    // Keeps the text as its number and decimals; false (and the list turned
    // into texts) for a text they would not give back.
    bool pushCompact(std::string_view text) {
        double value = std::numeric_limits<double>::quiet_NaN();
        uint8_t code = kKRFixedDecimalEmpty;
        if (!text.empty()) {
            const int decimals = KRReadPlainDecimalCode(text.data(), text.size(), value);
            if (decimals < 0) {
                textsOnly();
                return false;
            }
            code = uint8_t(decimals);
        }
        numbers_.push_back(value);
        codes_.push_back(code);
        return true;
    }

    // The number the table's column would read from the text.
    void pushNumberOf(std::string_view text) {
        double value = 0;
        // A plain decimal reads as the general reader reads it, only faster.
        const char* s = text.data();
        const bool read = !text.empty() && (KRReadPlainDecimalCode(s, text.size(), value) != kKRPlainDecimalNotRead ||
                                            KRReadWholeNumber(s, s + text.size(), value));
        numbers_.push_back(read ? value : std::numeric_limits<double>::quiet_NaN());
        plain_.push_back(read ? 1 : 0);
    }

    int64_t endOf(size_t i) const { return i + 1 < starts_.size() ? starts_[i + 1] : int64_t(bytes_.size()); }

    std::string bytes_;
    std::vector<int64_t> starts_;
    bool compact_ = false;
    bool withNumbers_ = false;
    std::vector<double> numbers_;
    std::vector<uint8_t> codes_;
    std::vector<uint8_t> plain_;
};
