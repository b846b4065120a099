#pragma once
// Reads a text file of any size forward, line by line, through a fixed
// window of decoded bytes: plain files, gzip files (name ending in ".gz" in
// any letter case; concatenated members are read on), UTF-16 files with a
// byte-order mark, UTF-16 and UTF-32 files with or without one (converted
// to UTF-8), or a text already in memory.
//
// A line ends at CR or LF; CR LF and LF CR count as one break. Lines are
// numbered from 0 and are read forward only.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Compression/InflateStream.h"
#include "platform/Compression/TextEncoding.h"
#include "shared/Utilities/VQUTF8String.h"

class VQBigTextFileStream {
public:
    ~VQBigTextFileStream();
    VQBigTextFileStream(const VQBigTextFileStream&) = delete;
    VQBigTextFileStream& operator=(const VQBigTextFileStream&) = delete;

    // none when the file does not open.
    static std::shared_ptr<VQBigTextFileStream> createWithURL(const std::string& path);
    static std::shared_ptr<VQBigTextFileStream> createWithUTF8(const VQUTF8String& text);

    // Window size for a file of s bytes.
    static int64_t windowSizeForFileSize(int64_t s);

    // Held around every read from the file; may be shared between streams.
    void setReadLock(std::shared_ptr<std::mutex> lock) { readLock_ = std::move(lock); }

    // Line n, in one string reused for every call (copy it to keep it); none
    // when the stream failed, n lies behind the stream, or n is past the end.
    std::shared_ptr<VQUTF8String> lineNumber(int64_t n);
    // The same string, borrowed: valid until the next call on the stream. A
    // reader that asks for every line spares the shared pointer's counting.
    const VQUTF8String* borrowLineNumber(int64_t n);
    void skipNumberOfLines(int32_t k);
    // On a fresh stream, the first `length` lines as new strings.
    std::optional<std::vector<std::shared_ptr<VQUTF8String>>> groupOfLines(int64_t location, int64_t length);
    // Moves to the first line, from the current one, that contains the key
    // (or starts with it).
    void searchForNextMatch(std::string_view key, bool atBeginning);

    // On a fresh stream: false when the first window of its text (decoded,
    // so UTF-16 and UTF-32 text counts) looks like binary data
    // (looksLikeBinary). Nothing is consumed.
    bool beginsAsText();
    // Whether the first bytes of a file or a paste are binary data, never
    // text: a zero byte, the signature of an image, archive or program, or
    // more control characters than text ever holds (one in a hundred bytes).
    static bool looksLikeBinary(const char* bytes, size_t length);
    // What every import road says when it refuses such a file.
    static std::string notATextFileMessage(const std::string& fileName);

    int64_t currentLineNumber() const { return currentLineNumber_; }
    bool invalidFile() const { return notAValidFile_; }
    // Why the stream gave up (a line longer than the window, compressed data
    // damaged or cut short, text that is not in its encoding, a read error
    // with the system's reason); empty while it has not.
    const std::string& failureReason() const { return failureReason_; }
    // The encoding the text is converted from; empty for UTF-8 (or single-byte) text.
    const std::string& convertedEncoding() const { return convertedEncoding_; }
    bool isAtEndOfFile() const { return isAtEnd_; }
    int64_t fileLength() const { return fileLength_; }
    int64_t currentOffset() const { return positionInFile_; }
    int64_t currentOffsetInUncompressed() const { return startOfBuffer_ + positionInBuffer_; }
    int64_t windowCapacity() const { return int64_t(buffer_.size()); }
    int64_t compressedBlockSize() const { return int64_t(zBuffer_.size()); }
    bool isZlib() const { return isZlib_; }

    VQBigTextFileStream();  // use the class operations; public for make_shared only

private:
    enum class Scan { Break, End, Failed };
    Scan scanToBreak(int64_t slack);
    void passBreak();
    bool refill();
    void moveUnfinishedLineToFront();
    bool fillPlain();
    bool fillGzip();
    bool fillConverted();
    void convertPending();
    size_t readFromFile(void* into, size_t n);
    void startConversionIfMarked();
    void fail(const std::string& why);

    std::string path_;
    std::FILE* filePointer_ = nullptr;
    int64_t fileLength_ = 0;
    int64_t positionInFile_ = 0;
    std::shared_ptr<std::mutex> readLock_;
    bool isMemory_ = false;
    bool firstReadDone_ = false;

    // gzip
    bool isZlib_ = false;
    std::unique_ptr<platform::InflateStream> zLibStream_;
    std::vector<uint8_t> zBuffer_;
    int64_t zBufferStartsAtOffset_ = 0;
    int64_t amountInZBuffer_ = 0;
    int64_t zPosition_ = 0;
    bool zFileIsDone_ = false;

    // UTF-16
    std::unique_ptr<platform::TextEncoding::Converter> converter_;
    std::vector<uint8_t> convertFromBuffer_;
    int64_t positionInConvertBuffer_ = 0;
    int64_t filledInConvertBuffer_ = 0;
    bool rawFileIsDone_ = false;
    bool conversionFailed_ = false;
    int64_t conversionFailedAt_ = 0;

    int64_t cachedLineNumber_ = -1;
    std::shared_ptr<VQUTF8String> cachedLine_;
    bool notAValidFile_ = false;
    std::string failureReason_;
    std::string convertedEncoding_;
    bool isAtEnd_ = false;
    int64_t currentLineNumber_ = 0;
    std::vector<char> buffer_;
    int64_t startOfLineInBuffer_ = 0;
    int64_t positionInBuffer_ = 0;
    int64_t filledInBuffer_ = 0;
    int64_t startOfBuffer_ = 0;
    bool bufferIsAtEndOfFile_ = false;
};
