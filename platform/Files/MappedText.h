#pragma once
// A regular file's bytes mapped into memory instead of copied out of the
// file cache, for a reader that goes through them on several threads.
//
// The mapping is private: its pages may be written (a reader mending bytes
// in place gets a copy of that page), the file never is. A NUL follows the
// last byte, as it does a text read into a buffer of one byte more.
//
// A file that shrinks while it is mapped would end the process at the first
// touch of a page past its new end (SIGBUS). Such a touch finds a page of
// zeros instead, and the mapping says that it lost pages: the reader then
// treats the file as one that changed while it was read.
#include <cstdint>
#include <memory>

namespace platform {

class MappedText {
public:
    // The open regular file `fd` of `size` bytes (more than none) mapped;
    // null where it cannot be (the reader then reads it into memory).
    static std::unique_ptr<MappedText> map(int fd, int64_t size);
    ~MappedText();
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;

    char* data() const { return data_; }
    int64_t size() const { return size_; }
    // Fills the page tables of [from, to) from the file's cache (reading
    // the file where it is not cached), so that the bytes are there when
    // they are first looked at; false when part of the range now lies past
    // the file's end.
    bool populate(int64_t from, int64_t to) const;
    // Whether a page was touched past the file's end since it was mapped.
    bool lostPages() const;

private:
    MappedText(char* data, int64_t size, size_t length, int slot)
        : data_(data), size_(size), length_(length), slot_(slot) {}
    char* data_;
    int64_t size_;
    size_t length_;  // what is mapped: the bytes and the NUL, in whole pages
    int slot_;       // its place among the mappings the fault handler knows
};

}  // namespace platform
