/*
 * Reads text line by line, front to back, through a window (buffer_) that slides over a plain,
 * gzip or wide-encoded file, or holds a text from memory whole. The line readers and the search
 * call scanToBreak, which looks for a line break and calls refill when the window runs short;
 * refill moves the unfinished line to the front and hands over to fillPlain, fillGzip or
 * fillConverted. They share three offsets, kept so that startOfLineInBuffer_ <= positionInBuffer_
 * <= filledInBuffer_. The first failure sticks, and from then on the readers return nothing.
 * groupOfLines has to come before other line reads.
 */
#include "shared/Utilities/VQBigTextFileStream.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Text/AsciiCase.h"

namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Text holds tabs, line ends, form feeds and the odd escape or end-of-file
// mark; other control characters (and DEL) come in numbers only from binary data.
constexpr char kTextControls[] = {'\t', '\n', '\r', '\f', '\v', 0x1B, 0x1A};
// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 letters, compare above 0x20 and
// do not count as controls.
bool isBinaryControl(unsigned char c) {
    if (c == 0x7F) return true;
    return c < 0x20 && std::find(std::begin(kTextControls), std::end(kTextControls), char(c)) == std::end(kTextControls);
}

// Whether any of the eight bytes of w is c (the exact zero-byte test on w ^ c...c).
inline bool hasByte(uint64_t w, unsigned char c) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const uint64_t x = w ^ (kOnes * c);
    // A byte equal to c becomes zero in x; subtracting one then sets its high bit, while ~x masks
    // out bytes whose high bit was set already. For c = 0x0A a byte 0x0A gives 0x00, then 0xFF,
    // and the test is non-zero.
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// The first line break in [from, limit) of b, or limit: eight bytes at a
// time over the text between breaks.
int64_t nextBreak(const char* b, int64_t from, int64_t limit) {
    int64_t p = from;
    for (; p + 8 <= limit; p += 8) {
        uint64_t w;
        // Copied rather than read through a cast pointer, since b + p need not be aligned for a
        // uint64_t.
        std::memcpy(&w, b + p, 8);
        // Leaves p at the start of the word that holds the break; the byte loop below finds the
        // exact place, and also covers the last bytes when fewer than eight remain.
        if (hasByte(w, '\n') || hasByte(w, '\r')) break;
    }
    while (p < limit && !isBreak(b[p])) ++p;
    return p;
}

// Looks at the last extension and ignores case, so "a.csv.gz" and "A.GZ" both count. The content
// is not examined.
bool hasGzipExtension(const std::string& path) {
    return platform::asciiEqualIgnoringCase(std::filesystem::path(path).extension().string(), ".gz");
}

// Messages of the forward-only rule go to the system log, not the message centre.
void systemLog(const char* text) { std::cerr << text << std::endl; }

}  // namespace

VQBigTextFileStream::VQBigTextFileStream() = default;

// Keeps the first reason: a later failure is often a consequence of the first, and would hide it.
// Nothing here clears the flag again.
void VQBigTextFileStream::fail(const std::string& why) {
    if (!notAValidFile_) failureReason_ = why;
    notAValidFile_ = true;
}

VQBigTextFileStream::~VQBigTextFileStream() {
    if (filePointer_) std::fclose(filePointer_);
}

// A small file fits in one window with 30 bytes to spare: 1000 bytes give 1030, so the first plain
// read takes it whole and knows the end at once. The sizes join without a jump, 199969 giving
// 199999 and 199970 giving 200000; above 3000000 bytes the window is 400000.
int64_t VQBigTextFileStream::windowSizeForFileSize(int64_t s) {
    if (s < 199970) return s + 30;
    if (s <= 3000000) return 200000;
    return 400000;
}

// Returns null when the file cannot be opened. No text is read here: the first refill does that,
// so a damaged file shows up as a failed stream later and not as a null result. The stream owns
// the file pointer and closes it in its destructor.
std::shared_ptr<VQBigTextFileStream> VQBigTextFileStream::createWithURL(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    auto s = std::make_shared<VQBigTextFileStream>();
    s->path_ = path;
    s->filePointer_ = f;
    // The length is taken once, here. The fills read no further than this, so bytes appended to
    // the file later are not seen.
    if (fseeko(f, 0, SEEK_END) == 0) s->fileLength_ = int64_t(ftello(f));
    fseeko(f, 0, SEEK_SET);
    const int64_t size = windowSizeForFileSize(s->fileLength_);
    if (hasGzipExtension(path)) {
        s->zLibStream_ = std::make_unique<platform::InflateStream>();
        s->isZlib_ = !s->zLibStream_->failed();
        s->zBuffer_.resize(size_t(size));
        // Text grows when inflated, so a small file gets a text window twice the size of its
        // compressed one: 1000 bytes give 1030 for zBuffer_ and 2060 for buffer_. From 100000 up
        // both have the same size.
        s->buffer_.resize(size_t(size < 100000 ? 2 * size : size));
        if (!s->isZlib_) s->zLibStream_.reset();
    } else {
        s->buffer_.resize(size_t(size));
    }
    return s;
}

// Copies the text, so the stream does not depend on the caller's string afterwards. The whole text
// is in the window and the end is already marked, so scanToBreak has no reason to refill.
std::shared_ptr<VQBigTextFileStream> VQBigTextFileStream::createWithUTF8(const VQUTF8String& text) {
    auto s = std::make_shared<VQBigTextFileStream>();
    s->isMemory_ = true;
    s->fileLength_ = text.length();
    s->buffer_.assign(size_t(text.length() + 1), 0);
    if (text.length() > 0) std::memcpy(s->buffer_.data(), text.UTF8String(), size_t(text.length()));
    s->filledInBuffer_ = text.length();
    s->bufferIsAtEndOfFile_ = true;
    return s;
}

// ---- refilling the window ----

size_t VQBigTextFileStream::readFromFile(void* into, size_t n) {
    if (!filePointer_ || n == 0) return 0;
    // Without a readLock_ the guard holds nothing. With one it is held until the return, covering
    // the read, the position and the error check.
    std::unique_lock<std::mutex> guard;
    if (readLock_) guard = std::unique_lock<std::mutex>(*readLock_);
    size_t got = std::fread(into, 1, n, filePointer_);
    positionInFile_ += int64_t(got);
    // A read that failed is no end of the text.
    if (got < n && std::ferror(filePointer_))
        fail(std::string("it could not be read to its end: ") + std::strerror(errno ? errno : EIO));
    return got;
}

// Makes room behind the text by dropping the lines already passed. With a line start of 150, a
// position of 180 and 200 bytes filled, the result is 0, 30 and 50, and startOfBuffer_ grows by
// 150, so startOfBuffer_ plus an index still names the same byte of the text. Pointers into
// buffer_ taken earlier no longer point at the same text.
void VQBigTextFileStream::moveUnfinishedLineToFront() {
    const int64_t shift = startOfLineInBuffer_;
    if (shift <= 0) return;
    std::memmove(buffer_.data(), buffer_.data() + shift, size_t(filledInBuffer_ - shift));
    filledInBuffer_ -= shift;
    positionInBuffer_ -= shift;
    startOfLineInBuffer_ = 0;
    startOfBuffer_ += shift;
}

bool VQBigTextFileStream::refill() {
    if (isMemory_ || notAValidFile_ || bufferIsAtEndOfFile_) return false;
    moveUnfinishedLineToFront();
    // Measured after the move, which itself lowers filledInBuffer_; measured before it, a
    // successful read could look like no progress.
    const int64_t before = filledInBuffer_;
    // The converter is tested first because a wide file starts out as a plain one and gets its
    // converter during the first plain read.
    if (converter_) fillConverted();
    else if (isZlib_) fillGzip();
    else fillPlain();
    // Only new text, or the end of it, is progress: anything else would let a reader spin.
    return filledInBuffer_ > before || bufferIsAtEndOfFile_;
}

bool VQBigTextFileStream::fillPlain() {
    const int64_t free = int64_t(buffer_.size()) - filledInBuffer_;
    const int64_t left = fileLength_ - positionInFile_;
    // With no room left want is 0 while left is not, so a full window is not mistaken for the end
    // of the file. An empty file has both at 0 and ends at once.
    const int64_t want = std::min(free, left);
    size_t got = readFromFile(buffer_.data() + filledInBuffer_, size_t(std::max<int64_t>(want, 0)));
    filledInBuffer_ += int64_t(got);
    // The rest of the file was read, or the file ended early: no more text.
    if (want == left || int64_t(got) < want) bufferIsAtEndOfFile_ = true;
    // The encoding is looked for once, on the first read, while the window still begins at the
    // first byte of the file.
    if (!firstReadDone_) {
        firstReadDone_ = true;
        startConversionIfMarked();
    }
    return got > 0;
}

// Turns the plain stream into a converting one after the first read. The raw bytes, less the mark,
// move to convertFromBuffer_, and buffer_ starts again empty to receive the converted text. Text
// without a detected wide encoding is left as it was read.
void VQBigTextFileStream::startConversionIfMarked() {
    if (filledInBuffer_ < 2) return;
    const auto wide = platform::TextEncoding::detectWideText(buffer_.data(), size_t(filledInBuffer_));
    if (!wide.encoding) return;
    auto converter = std::make_unique<platform::TextEncoding::Converter>(wide.encoding);
    if (!converter->valid()) {
        fail(std::string("its text is ") + wide.encoding + ", which this system cannot convert");
        return;
    }
    converter_ = std::move(converter);
    convertedEncoding_ = wide.encoding;
    const int64_t mark = int64_t(wide.markLength);
    convertFromBuffer_.assign(buffer_.size(), 0);
    filledInConvertBuffer_ = filledInBuffer_ - mark;
    std::memcpy(convertFromBuffer_.data(), buffer_.data() + mark, size_t(filledInConvertBuffer_));
    positionInConvertBuffer_ = 0;
    // The end just found is the end of the raw bytes, not of the text: converted text may still be
    // waiting, so the flag moves to rawFileIsDone_ and the window is open again.
    rawFileIsDone_ = bufferIsAtEndOfFile_;
    bufferIsAtEndOfFile_ = false;
    filledInBuffer_ = 0;
    convertPending();
}

// Converts as many raw bytes as the window has room for. What does not fit stays in
// convertFromBuffer_ for the next call.
void VQBigTextFileStream::convertPending() {
    const int64_t rawLeft = filledInConvertBuffer_ - positionInConvertBuffer_;
    const int64_t room = int64_t(buffer_.size()) - filledInBuffer_;
    if (room > 0 && rawLeft > 0) {
        auto r = converter_->convert(convertFromBuffer_.data() + positionInConvertBuffer_, size_t(rawLeft),
                                     buffer_.data() + filledInBuffer_, size_t(room));
        positionInConvertBuffer_ += int64_t(r.consumed);
        filledInBuffer_ += int64_t(r.produced);
        // Bytes that are not UTF-16 end the text; the stream fails when the
        // reader gets there, rather than spinning on them.
        if (r.status == platform::TextEncoding::Converter::Status::InvalidInput ||
            r.status == platform::TextEncoding::Converter::Status::Failed) {
            conversionFailed_ = true;
            // The file offset of the first byte that was not converted. With a 2-byte mark, 5000
            // bytes read, 4998 of them in the raw buffer and 3998 converted, this is 5000 - 1000 =
            // 4000.
            conversionFailedAt_ = positionInFile_ - (filledInConvertBuffer_ - positionInConvertBuffer_);
            bufferIsAtEndOfFile_ = true;
            return;
        }
    }
    const int64_t remaining = filledInConvertBuffer_ - positionInConvertBuffer_;
    // A character cut by the end of the file is dropped.
    if (rawFileIsDone_ && (remaining == 0 || (remaining < 4 && filledInBuffer_ < int64_t(buffer_.size()))))
        bufferIsAtEndOfFile_ = true;
}

bool VQBigTextFileStream::fillConverted() {
    const int64_t before = filledInBuffer_;
    // Raw bytes left from the last time go first; they precede what is read below, and converting
    // them frees room in the raw buffer.
    convertPending();
    if (notAValidFile_) return false;
    if (!rawFileIsDone_) {
        const int64_t unconverted = filledInConvertBuffer_ - positionInConvertBuffer_;
        // The unconverted tail may hold half a character, so it moves to the front and the next
        // bytes are read right behind it, which joins the two halves.
        std::memmove(convertFromBuffer_.data(), convertFromBuffer_.data() + positionInConvertBuffer_,
                     size_t(unconverted));
        positionInConvertBuffer_ = 0;
        filledInConvertBuffer_ = unconverted;
        const int64_t free = int64_t(convertFromBuffer_.size()) - unconverted;
        const int64_t left = fileLength_ - positionInFile_;
        const int64_t want = std::min(free, left);
        size_t got = readFromFile(convertFromBuffer_.data() + unconverted, size_t(std::max<int64_t>(want, 0)));
        filledInConvertBuffer_ += int64_t(got);
        if (want == left || int64_t(got) < want) rawFileIsDone_ = true;
        convertPending();
    }
    return filledInBuffer_ > before;
}

// Alternates between inflating what zBuffer_ holds and reading more of the file, until the window
// is full, nearly full, or the data end or fail. On the first call zBuffer_ is empty, so the loop
// falls through to the read.
bool VQBigTextFileStream::fillGzip() {
    const int64_t cap = int64_t(buffer_.size());
    const int64_t before = filledInBuffer_;
    for (;;) {
        auto step = zLibStream_->inflate(zBuffer_.data() + zPosition_, size_t(amountInZBuffer_ - zPosition_),
                                         buffer_.data() + filledInBuffer_, size_t(cap - filledInBuffer_));
        zPosition_ += int64_t(step.consumed);
        filledInBuffer_ += int64_t(step.produced);
        if (zLibStream_->failed()) {
            fail("its compressed data are damaged (" + zLibStream_->error() + ")");
            return false;
        }
        if (filledInBuffer_ == cap) return true;
        if (zPosition_ < amountInZBuffer_) {
            // Input is left and there is room for output, yet nothing moved: another round would
            // do the same, so this must fail rather than loop.
            if (step.consumed == 0 && step.produced == 0) {
                fail("its compressed data are damaged");
                return false;
            }
            continue;
        }
        if (zFileIsDone_) {
            // A member cut short loses data: that is a failure, not an end.
            if (zLibStream_->inMember()) fail("its compressed data end early: the file was cut short");
            else bufferIsAtEndOfFile_ = true;
            return filledInBuffer_ > before;
        }
        // A window nine tenths full is enough, for example 180000 of 200000, and saves a file read
        // for a small remainder. New text is required too, or refill would report no progress.
        if (filledInBuffer_ > before && filledInBuffer_ * 10 >= cap * 9) return true;
        // Must be set before the read, which advances positionInFile_.
        zBufferStartsAtOffset_ = positionInFile_;
        const int64_t want = std::min<int64_t>(int64_t(zBuffer_.size()), fileLength_ - positionInFile_);
        size_t got = readFromFile(zBuffer_.data(), size_t(std::max<int64_t>(want, 0)));
        amountInZBuffer_ = int64_t(got);
        zPosition_ = 0;
        if (positionInFile_ >= fileLength_ || int64_t(got) < want || got == 0) zFileIsDone_ = true;
    }
}

// Loads the first window if nothing is loaded yet and judges the bytes from the current position
// on, without moving it, so lines can be read normally afterwards. An empty text counts as text,
// and so does a stream whose first read gave nothing.
bool VQBigTextFileStream::beginsAsText() {
    if (filledInBuffer_ == 0 && startOfBuffer_ == 0) refill();
    const int64_t ahead = filledInBuffer_ - positionInBuffer_;
    return ahead <= 0 || !looksLikeBinary(buffer_.data() + positionInBuffer_, size_t(ahead));
}

// Decides in three steps: a zero byte, a known signature at the start, then the share of control
// characters.
bool VQBigTextFileStream::looksLikeBinary(const char* bytes, size_t length) {
    if (length == 0) return false;
    if (std::memchr(bytes, 0, length)) return true;
    // Signatures whose bytes are all non-zero (those with zero bytes are found above).
    static const std::string_view signatures[] = {
        "\x89PNG\r\n\x1a\n", "\xFF\xD8\xFF", "GIF87a", "GIF89a", "%PDF-", "PK\x03\x04", "PK\x05\x06",
        "\x7F" "ELF", "7z\xBC\xAF\x27\x1C", "Rar!\x1A\x07", "\xFD" "7zXZ", "\x28\xB5\x2F\xFD", "BZh91AY&SY",
        "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "OggS", "\x1A\x45\xDF\xA3"};
    const std::string_view head(bytes, length);
    for (std::string_view signature : signatures)
        if (head.substr(0, signature.size()) == signature) return true;
    // Binary data hold control characters (isBinaryControl) in numbers.
    size_t controls = 0, i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time (the first look at every file opened): the
    // controls of each place counted in the bytes of `counted`, summed
    // before one could pass 255.
    const __m128i top = _mm_set1_epi8(0x1F), del = _mm_set1_epi8(0x7F);
    constexpr int kAllowed = int(std::size(kTextControls));
    __m128i allowed[kAllowed];
    for (int k = 0; k < kAllowed; ++k) allowed[k] = _mm_set1_epi8(kTextControls[k]);
    while (i + 16 <= length) {
        __m128i counted = _mm_setzero_si128();
        // A place grows by at most one a round, so 255 rounds are the most a byte counter can take
        // before it wraps to 0.
        for (int round = 0; round < 255 && i + 16 <= length; ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            __m128i ok = _mm_cmpeq_epi8(v, allowed[0]);
            for (int k = 1; k < kAllowed; ++k) ok = _mm_or_si128(ok, _mm_cmpeq_epi8(v, allowed[k]));
            // Below 0x20 (unsigned) and not allowed, or DEL: -1 a place.
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, top), v);
            const __m128i control = _mm_or_si128(_mm_andnot_si128(ok, low), _mm_cmpeq_epi8(v, del));
            // A match is -1 in its place, so subtracting it adds one to the count.
            counted = _mm_sub_epi8(counted, control);
        }
        // Adds up the counters of each eight-byte half into a 64-bit sum; the next line adds the
        // two halves.
        const __m128i sums = _mm_sad_epu8(counted, _mm_setzero_si128());
        controls += size_t(_mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    // Handles the last bytes, fewer than sixteen after the vector loop, or the whole text without
    // SSE2. Both ways must agree on what a control is, which is why they share kTextControls.
    for (; i < length; ++i) controls += isBinaryControl(static_cast<unsigned char>(bytes[i])) ? 1 : 0;
    // One stray control is not enough, and the share must exceed one percent: in 500 bytes, 5
    // controls still pass as text and 6 do not.
    return controls >= 2 && controls * 100 > length;
}

std::string VQBigTextFileStream::notATextFileMessage(const std::string& fileName) {
    return "The file \"" + fileName + "\" is not a text file: nothing was imported from it.";
}

// ---- scanning lines ----

VQBigTextFileStream::Scan VQBigTextFileStream::scanToBreak(int64_t slack) {
    const int64_t cap = int64_t(buffer_.size());
    for (;;) {
        if (notAValidFile_) return Scan::Failed;
        // Tops up early when ten bytes or fewer lie ahead, provided there is room or passed lines
        // can be dropped to make some.
        if (!bufferIsAtEndOfFile_ && filledInBuffer_ - positionInBuffer_ <= 10 &&
            (startOfLineInBuffer_ > 0 || filledInBuffer_ < cap)) {
            if (!refill() && !notAValidFile_) bufferIsAtEndOfFile_ = true;
            if (notAValidFile_) return Scan::Failed;
        }
        // Until the end is known the last three bytes are held back, so a reported break has its
        // next byte in the window. Otherwise a \r at the very end, with its \n still unread, would
        // be passed as a break of its own and produce an extra empty line.
        const int64_t limit = bufferIsAtEndOfFile_ ? filledInBuffer_ : filledInBuffer_ - 3;
        if (positionInBuffer_ < limit) {
            positionInBuffer_ = nextBreak(buffer_.data(), positionInBuffer_, limit);
            if (positionInBuffer_ < limit) return Scan::Break;
        }
        if (bufferIsAtEndOfFile_) {
            if (!conversionFailed_) return Scan::End;
            fail("it holds bytes that are not " + convertedEncoding_ + " text (at byte " +
                 std::to_string(conversionFailedAt_) + ")");
            return Scan::Failed;
        }
        // The line began at the front and fills the window, so moving it cannot make room. With a
        // window of 200000 and a slack of 20 the limit is 199980 bytes.
        if (startOfLineInBuffer_ == 0 && filledInBuffer_ >= cap - slack) {
            fail("a line is longer than the " + std::to_string(cap - slack) + " bytes it can hold (at byte " +
                 std::to_string(startOfBuffer_) + ")");
            return Scan::Failed;
        }
        if (!refill()) {
            if (notAValidFile_) return Scan::Failed;
            bufferIsAtEndOfFile_ = true;
        }
    }
}

// Expects positionInBuffer_ on a break. \r\n and \n\r count as one break, but two equal characters
// are two, so "a\n\nb" has an empty line in the middle.
void VQBigTextFileStream::passBreak() {
    const char c = buffer_[size_t(positionInBuffer_)];
    ++positionInBuffer_;
    if (positionInBuffer_ < filledInBuffer_) {
        const char d = buffer_[size_t(positionInBuffer_)];
        if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) ++positionInBuffer_;
    }
    startOfLineInBuffer_ = positionInBuffer_;
}

// The returned object is the stream's own cached line, refilled for the next line read: a caller
// that keeps it will see its content change.
std::shared_ptr<VQUTF8String> VQBigTextFileStream::lineNumber(int64_t n) {
    return borrowLineNumber(n) ? cachedLine_ : nullptr;
}

// Lines count from 0 and can be asked for in rising order, with gaps; the last one may be repeated
// from the cache. An earlier line gives null without failing the stream. The pointer belongs to
// the stream, and its content lasts until another line is read.
const VQUTF8String* VQBigTextFileStream::borrowLineNumber(int64_t n) {
    if (notAValidFile_) return nullptr;
    if (cachedLine_ && cachedLineNumber_ == n) return cachedLine_.get();
    if (n < currentLineNumber_ || n < cachedLineNumber_) return nullptr;
    if (!cachedLine_) cachedLine_ = VQUTF8String::createEmptyUTF8String();
    int64_t i = currentLineNumber_;
    for (;;) {
        Scan r = scanToBreak(20);
        if (r == Scan::Failed) return nullptr;
        if (r == Scan::Break) {
            // The position stays on the break and currentLineNumber_ on this line. The next call
            // finds the same break, passes it and counts on from there.
            if (i == n) {
                cachedLine_->replaceContentWith(buffer_.data() + startOfLineInBuffer_,
                                                positionInBuffer_ - startOfLineInBuffer_);
                cachedLineNumber_ = n;
                currentLineNumber_ = i;
                return cachedLine_.get();
            }
            passBreak();
            ++i;
            continue;
        }
        isAtEnd_ = true;
        currentLineNumber_ = i;
        if (i == n && positionInBuffer_ > startOfLineInBuffer_) {
            cachedLine_->replaceContentWith(buffer_.data() + startOfLineInBuffer_,
                                            positionInBuffer_ - startOfLineInBuffer_);
            cachedLineNumber_ = n;
            // Marks the unterminated line as taken, so a later call finds nothing left between the
            // line start and the position.
            startOfLineInBuffer_ = positionInBuffer_;
            return cachedLine_.get();
        }
        cachedLine_.reset();
        return nullptr;
    }
}

void VQBigTextFileStream::skipNumberOfLines(int32_t k) {
    if (k < 0) {
        systemLog("Can only go forward (skip)");
        return;
    }
    if (k > 0) lineNumber(currentLineNumber_ + k);
}

// Reads up to length lines from the start of the text. It gives nothing once a line has been read
// by number or an earlier group returned lines. Fewer lines come back when the text ends first; a
// failure discards those already gathered. Unlike the cached line, these are separate copies,
// except that empty lines share one object.
std::optional<std::vector<std::shared_ptr<VQUTF8String>>> VQBigTextFileStream::groupOfLines(int64_t location,
                                                                                           int64_t length) {
    if (location > currentLineNumber_) {
        systemLog("Can only go forward (group)");
        return std::nullopt;
    }
    if (notAValidFile_ || currentLineNumber_ > 0 || cachedLineNumber_ >= 0) return std::nullopt;
    std::vector<std::shared_ptr<VQUTF8String>> lines;
    std::shared_ptr<VQUTF8String> emptyLine;
    auto add = [&](int64_t from, int64_t to) -> bool {
        if (std::memchr(buffer_.data() + from, 0, size_t(to - from))) {
            fail("it holds a zero byte: it is not text");
            return false;
        }
        if (to == from) {
            if (!emptyLine) emptyLine = VQUTF8String::createWithBytes("", 0);
            lines.push_back(emptyLine);
        } else {
            lines.push_back(VQUTF8String::createWithBytes(buffer_.data() + from, to - from));
        }
        return true;
    };
    while (int64_t(lines.size()) < length) {
        Scan r = scanToBreak(20);
        if (r == Scan::Failed) return std::nullopt;
        if (r == Scan::End) {
            isAtEnd_ = true;
            if (positionInBuffer_ > startOfLineInBuffer_) {
                if (!add(startOfLineInBuffer_, positionInBuffer_)) return std::nullopt;
                startOfLineInBuffer_ = positionInBuffer_;
            }
            break;
        }
        if (!add(startOfLineInBuffer_, positionInBuffer_)) return std::nullopt;
        passBreak();
    }
    currentLineNumber_ = int64_t(lines.size());
    return lines;
}

// Looks for the key line by line, beginning with the current line itself, so a second call without
// moving on finds the same match. A key cannot match across a break. A failed stream or an empty
// key changes nothing.
void VQBigTextFileStream::searchForNextMatch(std::string_view key, bool atBeginning) {
    if (notAValidFile_ || key.empty()) return;
    // An earlier read or match may have left the position inside or at the end of the line; going
    // back makes the scan cover the line from its start.
    positionInBuffer_ = startOfLineInBuffer_;
    int64_t i = currentLineNumber_;
    for (;;) {
        Scan r = scanToBreak(10);
        if (r == Scan::Failed) return;
        const int64_t start = startOfLineInBuffer_;
        const int64_t len = positionInBuffer_ - start;
        if (len >= int64_t(key.size())) {
            std::string_view line(buffer_.data() + start, size_t(len));
            size_t at = atBeginning ? (line.substr(0, key.size()) == key ? 0 : std::string_view::npos) : line.find(key);
            if (at != std::string_view::npos) {
                currentLineNumber_ = i;
                // Points at the match, while startOfLineInBuffer_ stays at the start of its line,
                // so reading this line number afterwards still gives the whole line.
                positionInBuffer_ = start + int64_t(at);
                return;
            }
        }
        // Tested after the comparison, so that an unterminated last line is searched as well.
        if (r == Scan::End) {
            isAtEnd_ = true;
            currentLineNumber_ = i;
            startOfLineInBuffer_ = positionInBuffer_;
            return;
        }
        passBreak();
        ++i;
    }
}
