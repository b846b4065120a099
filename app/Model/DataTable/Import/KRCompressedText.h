#pragma once
// The whole text of a compressed (gzip or zlib) file, decompressed into one
// buffer for the parallel reader, held to a limit as it grows: a small file
// of very repetitive text is refused as soon as its text passes the limit,
// never after it has filled the memory.
#include <cstdint>
#include <memory>
#include <string>

class VQProgress;

class KRCompressedText {
public:
    enum class Outcome {
        Read,      // text() holds the whole text
        TooLarge,  // the text runs past the limit
        Failed,    // the file cannot be decompressed (error() says why)
        Stopped    // the user stopped it
    };

    // Decompresses `path`; `limitBytes` < 0 is no limit. The progress runs
    // from 0 to `upTo` with the compressed bytes read. With `maximumLines`
    // (>= 0) the decompression stops after that many line feeds: the text
    // ends with them and capped() says whether more text followed, so that
    // the memory held is the lines kept, whatever the stream's length.
    Outcome read(const std::string& path, int64_t limitBytes, VQProgress* progress, float upTo,
                 int64_t maximumLines = -1);
    // After Read: whether text past the maximum lines was left unread.
    bool capped() const { return capped_; }

    // After Read: the text, with a NUL after its last byte, handed over once.
    std::unique_ptr<char[]> takeText() { return std::move(text_); }
    int64_t size() const { return size_; }
    const char* data() const { return text_.get(); }
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<char[]> text_;
    int64_t size_ = 0;
    bool capped_ = false;
    std::string error_;
};
