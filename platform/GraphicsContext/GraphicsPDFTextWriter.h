#pragma once
// The text of a run of glyphs in a PDF's content stream as the context
// writes it (inside the module only): numbers, codes and the operators
// that show them, a byte at a time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/GraphicsContext/GraphicsPDFNumbers.h"

namespace platform::pdftext {

using View = std::string_view;

// Millionths of the text space unit.
constexpr int64_t kUnit = 1000000;

// Text written a byte at a time: room is made in steps, and each byte is a
// store.
class TextBuffer {
public:
    void room(size_t n) {
        if (capacity_ - size_ < n) grow(n);
    }
    void put(char c) { data_[size_++] = c; }  // within the room made
    void append(View text) {
        room(text.size());
        std::memcpy(data_.get() + size_, text.data(), text.size());
        size_ += text.size();
    }
    // The first `n` (at most 8) of the 8 bytes at `eight`: one store where
    // a glyph's code is copied a few hundred thousand times.
    void putShort(const char* eight, size_t n) {
        room(8);
        std::memcpy(data_.get() + size_, eight, 8);
        size_ += n;
    }
    // Room for at least `n` bytes after the text, written through the
    // pointer given and kept with setEnd() (TextTail).
    char* tail(size_t n) {
        room(n);
        return data_.get() + size_;
    }
    const char* limit() const { return data_.get() + capacity_; }
    void setEnd(const char* end) { size_ = size_t(end - data_.get()); }
    char& operator[](size_t k) { return data_[k]; }
    size_t size() const { return size_; }
    View view() const { return View(data_.get(), size_); }

private:
    void grow(size_t n) {
        const size_t capacity = std::max({2 * capacity_, size_ + n, size_t(4096)});
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }
    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// Codes put after a buffer's text through a pointer of the caller's own and
// kept into the buffer by keep() (before anything else writes to it): a loop
// storing through the buffer itself would read its size again after every
// store.
class TextTail {
public:
    explicit TextTail(TextBuffer& out) : out_(out) {}
    ~TextTail() { keep(); }
    TextTail(const TextTail&) = delete;
    TextTail& operator=(const TextTail&) = delete;
    // As TextBuffer::putShort.
    void putShort(const char* eight, size_t n) {
        if (!w_ || end_ - w_ < 8) {
            keep();
            w_ = out_.tail(4096);
            end_ = out_.limit();
        }
        std::memcpy(w_, eight, 8);
        w_ += n;
    }
    void keep() {
        if (w_) out_.setEnd(w_);
        w_ = nullptr;
    }

private:
    TextBuffer& out_;
    char* w_ = nullptr;
    const char* end_ = nullptr;
};

// A millionth-unit value as text: at most six decimals, trailing zeros dropped.
inline void appendMillionths(TextBuffer& out, int64_t value) {
    char text[40];
    out.append(View(text, size_t(pdfnumbers::decimal(text, value, 6) - text)));
}

inline void appendInteger(TextBuffer& out, int64_t value) {
    char text[40];
    out.append(View(text, size_t(pdfnumbers::decimal(text, value, 0) - text)));
}

// A code's bytes inside a string: literal for one-byte codes, hexadecimal for two.
inline void appendCode(TextBuffer& out, uint32_t code, int bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.room(4);
    if (bytes == 2) {
        for (const int shift : {12, 8, 4, 0}) out.put(kHex[(code >> shift) & 15]);
    } else if (code == '(' || code == ')' || code == '\\') {
        out.put('\\');
        out.put(char(code));
    } else if (code < 32 || code > 126) {
        out.put('\\');
        for (const int shift : {6, 3, 0}) out.put(char('0' + ((code >> shift) & 7)));
    } else {
        out.put(char(code));
    }
}

// The run's glyphs as strings between moves: a string, and adjustments
// between its glyphs, until a move or a change of font ends it.
class TextWriter {
public:
    explicit TextWriter(TextBuffer& out) : out_(out) {}

    void setFont(View name) {
        endStrings();
        out_.append("/");
        out_.append(name);
        out_.append(" 1 Tf\n");
    }
    void move(int64_t dx, int64_t dy) {
        endStrings();
        appendMillionths(out_, dx);
        out_.append(" ");
        appendMillionths(out_, dy);
        out_.append(" Td\n");
    }
    // Thousandths of the unit to go back by before the next code.
    void adjust(int64_t thousandths) {
        begin();
        closeString();
        appendInteger(out_, thousandths);
        adjusted_ = true;
    }
    // A code as it stands in its string (the first `length` of the 8
    // bytes at `encoded`, from appendCode).
    void code(const char* encoded, size_t length, int bytes) {
        begin();
        if (!open_) {
            out_.append(bytes == 2 ? "<" : "(");
            open_ = bytes;
            ++strings_;
        }
        out_.putShort(encoded, length);
    }
    void endStrings() {
        if (!inShow_) return;
        closeString();
        if (adjusted_ || strings_ > 1) {
            out_[showAt_] = '[';
            out_.append("]TJ\n");
        } else {
            out_.append("Tj\n");
        }
        inShow_ = adjusted_ = false;
        strings_ = 0;
    }

private:
    // The operator before ends its line: the line's end becomes the "[" of
    // a TJ when the strings turn out to need one.
    void begin() {
        if (inShow_) return;
        if (out_.size() == 0 || out_[out_.size() - 1] != '\n') out_.append("\n");
        showAt_ = out_.size() - 1;
        inShow_ = true;
    }
    void closeString() {
        if (open_) out_.append(open_ == 2 ? ">" : ")");
        open_ = 0;
    }
    TextBuffer& out_;
    size_t showAt_ = 0;
    int open_ = 0, strings_ = 0;
    bool inShow_ = false, adjusted_ = false;
};

}  // namespace platform::pdftext
