// libFuzzer target for the file readers of the numeric base library: QXFile's
// binary reads in either byte order, lines, words, separated fields and
// numbers written as text, and QXDataStorage::ResolveName over entries that
// came from a file.
//
// Input layout:
//   byte 0      bit 7: resolve names instead of reading a file
//               bit 6: open the file for reading and writing (writes allowed)
//               bits 0-3: number of operation bytes that follow, minus one
//   op bytes    low 4 bits: the operation; high 4 bits: its parameter
//   the rest    the file contents (or the "name=text" and "name#number" lines)
//
// Reads whose result is plain from the bytes (lines, words, binary numbers,
// byte arrays, Find, the character at the position) are compared with a model
// of the file; numbers written as text with what strtod or strtof read from
// the same characters. Every text read must stop, and must move forward
// whenever there is something left to read. AddressSanitizer catches any read
// or write outside a buffer; libFuzzer's -timeout catches anything slower.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/DataFile/QXDataStorage.h"
#include "core/DataFile/QXFile.h"
#include "core/Support/QXError.h"

namespace {

// Path of the one temporary file, which every input overwrites. It is empty until
// LLVMFuzzerInitialize has created the file.
std::string gPath;

// Runs through atexit, so on a normal exit. std::abort in check skips such handlers, and the file
// of a failing input then stays on disk.
void removeTemporary() {
    if (!gPath.empty()) unlink(gPath.c_str());
}

// The position is only printed, and its meaning is the caller's: mostly a file offset, but a byte
// index for the untouched parts of arrays and a step count for ResolveName.
void check(bool ok, const char* what, int64_t at) {
    if (ok) return;
    std::fprintf(stderr, "qxfile_fuzz: %s (position %lld)\n", what, static_cast<long long>(at));
    std::abort();
}

// The library keeps its first 5,000 error reports and echoes each one. The
// list is filled up front, quietly, so that the reports of one input allocate
// nothing that outlives it: libFuzzer would otherwise run a full leak scan after
// every input that reports an error, and the fuzzer would crawl. Set
// QXFILE_FUZZ_ERRORS=1 to see the reports of an input (when replaying a crash).
void fillErrorList() {
    const char* keep = std::getenv("QXFILE_FUZZ_ERRORS");
    if (keep && *keep == '1') return;
    std::cerr.flush();
    // A duplicate of stderr is kept so that the redirection to /dev/null can be taken back after
    // the list is full.
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved < 0 || sink < 0 || dup2(sink, STDERR_FILENO) < 0) return;
    // Counting starts at the reports already there and includes 5000, so from an empty list it
    // makes 5,001 calls, one more than the library keeps.
    for (int32_t i = QXHowManyErrors(); i <= 5000; ++i) QXErrorMessage("qxfile_fuzz", "list filled before fuzzing");
    // Flushed before stderr is restored, so that text still buffered goes to /dev/null as well.
    std::cerr.flush();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(sink);
}

// Mode "wb" truncates, so nothing of a longer earlier input remains behind a shorter one. The
// result of fclose counts too, since buffered bytes may fail to reach the file only there; it is
// called first so that the file is closed even after a short write.
bool writeFile(const std::string& bytes) {
    FILE* f = std::fopen(gPath.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// What the file holds and where a reader of it should stand.
struct Model {
    std::string bytes;
    // May lie past the end, because SetPosition is asked for offsets up to 66 whatever the file's
    // size; readers therefore compare with >= and not with ==.
    int64_t at = 0;

    int64_t size() const { return int64_t(bytes.size()); }
    // Bytes come back as 0 to 255, so a 0xFF byte cannot be mistaken for the -1 that marks the
    // end. At the end the position does not move.
    int get() {
        if (at >= size()) return -1;
        return static_cast<unsigned char>(bytes[size_t(at++)]);
    }
    // Reading the end moved nothing, so there is nothing to step back over for -1.
    void unget(int c) {
        if (c != -1) --at;
    }
    // Where a read that ran out of bytes leaves the stream.
    int64_t afterShortRead() const { return std::max(at, size()); }

    // A line ends at "\n", "\r", "\r\n", a zero byte or the end of the file, and the ending is
    // consumed but not returned. A negative maxLength means no limit and 0 reads nothing. When the
    // limit is reached the ending is left unread: "ab\n" with a limit of 2 gives "ab", and the
    // next call gives an empty line.
    std::string line(int64_t maxLength) {
        std::string text;
        if (maxLength == 0) return text;
        for (;;) {
            const int c = get();
            if (c == -1 || c == '\n' || c == 0) break;
            // "\r\n" counts as one ending; after a lone "\r" the character looked at is put back,
            // as it begins the next line.
            if (c == '\r') {
                const int next = get();
                if (next != '\n') unget(next);
                break;
            }
            text.push_back(char(c));
            if (maxLength > 0 && int64_t(text.size()) >= maxLength) break;
        }
        return text;
    }

    // Skips spaces but not tabs, then takes the printable characters 33 to 126. The character that
    // ends the word is consumed as well: "  ab cd" gives "ab" and leaves the position at 5, on the
    // "c". A tab at the start gives an empty word and a move of one byte.
    std::string word() {
        std::string text;
        int c = get();
        while (c == ' ') c = get();
        while (c >= 33 && c <= 126) {
            text.push_back(char(c));
            c = get();
        }
        if (c == '\r') {
            const int next = get();
            if (next != '\n') unget(next);
        }
        return text;
    }
};

// Runs the same operation on the QXFile and on the Model and compares results and positions. The
// file at gPath must already hold the bytes given to the constructor, since nothing here writes
// them.
class Run {
public:
    Run(const std::string& bytes, bool writable)
        : file_(gPath, writable ? QXFile::ReadWrite : QXFile::ReadOnly), writable_(writable) {
        model_.bytes = bytes;
    }

    bool ready() const { return file_.IsOpen(); }

    void step(uint8_t op) {
        // The model takes over the library's position before each operation. Some reads, such as
        // text fields and integer arrays, have no model and move only the file, so the old model
        // position may be out of date.
        model_.at = file_.Position();
        const int param = op >> 4;
        switch (op & 15) {
            // Parameter 0 stands for no limit; 1 to 15 are the limit itself.
            case 0: readLine(param == 0 ? -1 : param); break;
            case 1: readWord(); break;
            case 2: peekWord(); break;
            case 3: readFields(param); break;
            case 4: readAsciiNumbers(param); break;
            case 5: readAsciiArray(param); break;
            case 6: readBinaryNumber(param); break;
            case 7: readText(param); break;
            case 8: readBytes(param); break;
            case 9: find(param); break;
            case 10: move(param); break;
            case 11: characterHere(); break;
            case 12: readTypedArray(param); break;
            case 13: readArrayRange(param); break;
            case 14: readAllLines(); break;
            default: writeOrReadShort(param); break;
        }
        // Holds after writes too, because writeOrReadShort grows the model's bytes along with the
        // file.
        check(file_.Length() == model_.size(), "Length differs from the file's size", model_.at);
    }

    // The file read afresh from its start after closing it.
    void reopen() {
        // Closing and opening again after the last operation lets the first line be compared with
        // the model, which includes whatever was written, so writes near the start must have
        // reached the file.
        file_.Close();
        check(file_.Reopen(), "Reopen failed", 0);
        model_.at = 0;
        readLine(-1);
    }

private:
    // The caller has to move model_.at to the expected place first.
    void expectAt(const char* what) { check(file_.Position() == model_.at, what, model_.at); }

    // Whether a text read that had something left to read moved forward.
    void expectProgress(int64_t before, const char* what) {
        // At or past the end there is nothing left to consume, so standing still is allowed there.
        if (before < model_.size()) check(file_.Position() > before, what, before);
    }

    void readLine(int64_t maxLength) {
        const std::string got = file_.ReadLine(maxLength);
        check(got == model_.line(maxLength), "ReadLine text", model_.at);
        expectAt("ReadLine position");
    }

    // Each read of a loop below must leave one byte fewer to read.
    int64_t budget() const { return std::max<int64_t>(0, model_.size() - model_.at) + 1; }

    void readAllLines() {
        // With 3 bytes left the budget is 4 calls: one for each byte and one spare, which also
        // covers the single call made when the position is already at the end.
        for (int64_t calls = 0, most = budget();; ++calls) {
            check(calls < most, "ReadLine never reached the end", model_.at);
            readLine(-1);
            if (model_.at >= model_.size()) return;
        }
    }

    void readWord() {
        const std::string got = file_.NextWord();
        check(got == model_.word(), "NextWord text", model_.at);
        expectAt("NextWord position");
    }

    // The model reads the word like NextWord and is then put back, since a peek must give the same
    // text without moving the file.
    void peekWord() {
        const int64_t before = model_.at;
        const std::string got = file_.PeekNextWord();
        check(got == model_.word(), "PeekNextWord text", before);
        model_.at = before;
        expectAt("PeekNextWord moved");
    }

    // Separated fields up to the end of the line; each read must move forward.
    void readFields(int param) {
        static const char kSeparators[] = {',', '\t', ' ', ';'};
        // The low two bits choose the separator and the next bit chooses numbers or text:
        // parameter 5 reads numbers separated by tabs. The highest bit has no effect.
        const char separator = kSeparators[param & 3];
        const bool numbers = param & 4;
        for (int64_t calls = 0, most = budget();; ++calls) {
            check(calls < most, "Separated field reads never reached the end", model_.at);
            // Taken from the file and not from the model, which does not follow the fields.
            const int64_t before = file_.Position();
            bool failed = false, endOfLine = false;
            if (numbers) {
                // The expected field is worked out before the read, from the position where the
                // read will start.
                const std::string field = fieldAt(before, separator);
                const double value = file_.ReadNumberWithSeparator(separator, failed, endOfLine);
                if (!failed) {
                    // A number field read is the whole field as strtod reads it.
                    char* stop = nullptr;
                    const double want = std::strtod(field.c_str(), &stop);
                    // A successful read needs a field that is not empty and that strtod uses up:
                    // "12x" has to be reported as failed, not read as 12. A failed read is not
                    // compared with anything.
                    check(!field.empty() && *stop == 0 && sameNumber(value, want),
                          "ReadNumberWithSeparator differs from strtod", before);
                }
            } else {
                // The text itself is not compared; this branch checks that the reads advance and
                // come to an end.
                file_.ReadStringWithSeparator(separator, failed, endOfLine);
            }
            expectProgress(before, "A separated field read stood still");
            if (endOfLine || file_.Position() >= model_.size()) return;
        }
    }

    // The field at a position: after spaces, up to the separator, a space or a line end.
    std::string fieldAt(int64_t at, char separator) const {
        // A space ends the field even when the separator is another character: for a comma, "  12
        // ,7" gives "12". Past the end the field is empty.
        std::string field;
        while (at < model_.size() && model_.bytes[size_t(at)] == ' ') ++at;
        for (; at < model_.size(); ++at) {
            const char c = model_.bytes[size_t(at)];
            if (c == separator || c == ' ' || c == '\n' || c == '\r') break;
            field.push_back(c);
        }
        return field;
    }

    // The number written as text at the position, as strtod or strtof reads
    // it (the C locale), from the characters the reader takes: after white
    // space, at most 64 of those a number may hold. False when none converts.
    template <class T>
    bool modelNumber(T& value, int64_t& end) const {
        // The space and the characters 9 to 13, which strtod would skip itself in the C locale;
        // skipping them here keeps them out of the 64 characters allowed for the number.
        auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        auto mayBelong = [](char c) {
            // The zero byte is excluded by hand because strchr also finds the terminator of its
            // string.
            return (c >= '0' && c <= '9') || (c != 0 && std::strchr("+-.eEinfatyINFATY", c) != nullptr);
        };
        int64_t q = model_.at;
        while (q < model_.size() && isWhite(model_.bytes[size_t(q)])) ++q;
        std::string token;
        while (q < model_.size() && token.size() < 64 && mayBelong(model_.bytes[size_t(q)]))
            token.push_back(model_.bytes[size_t(q++)]);
        char* stop = nullptr;
        if constexpr (std::is_same_v<T, float>)
            value = std::strtof(token.c_str(), &stop);
        else
            value = std::strtod(token.c_str(), &stop);
        // The end lies behind what was converted, not behind the token. For "  1e5e" from position
        // 0, q is 6, the token "1e5e" has 4 characters and strtod uses 3 of them, so the end is 6
        // - 4 + 3 = 5.
        end = q - int64_t(token.size()) + (stop - token.c_str());
        return stop != token.c_str();
    }

    template <class T>
    static bool sameNumber(T a, T b) {
        // NaNs match whatever their payload, as long as their signs agree. The sign test below is
        // needed because 0.0 == -0.0 is true.
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
        return a == b && std::signbit(a) == std::signbit(b);
    }

    void readAsciiNumbers(int param) {
        // An odd parameter reads numbers up to the end of the file, an even one reads a single
        // number.
        const bool toTheEnd = param & 1;
        for (int64_t calls = 0, most = budget();; ++calls) {
            check(calls < most, "ReadAsciiNumber never reached the end", model_.at);
            // Set again on every round: after characters that are no number the model has no
            // expected position, and only the file knows where the next read starts.
            const int64_t before = model_.at = file_.Position();
            double want = 0;
            int64_t end = 0;
            // Called before the file is read; it leaves the model where it is and hands back the
            // end separately.
            const bool plain = modelNumber(want, end);
            const double got = file_.ReadAsciiNumber();
            if (plain) {
                check(sameNumber(got, want), "ReadAsciiNumber differs from strtod", model_.at);
                model_.at = end;
                expectAt("ReadAsciiNumber position");
            }
            expectProgress(before, "ReadAsciiNumber stood still");
            if (!toTheEnd || file_.Position() >= model_.size()) return;
        }
    }

    template <class Array>
    void readAscii(int64_t length) {
        using T = typename Array::value_type;
        const int64_t before = model_.at;
        T want{};
        int64_t end = 0;
        bool plain = false;
        // Integers have no model: out of range they are clamped, unlike strtol's long.
        if constexpr (std::is_floating_point_v<T>) plain = length == 1 && modelNumber(want, end);
        Array A(length);
        const bool ok = file_.ReadAscii(A);
        // An array without elements asks for nothing, so it need not move the file.
        if (length > 0) expectProgress(before, "ReadAscii stood still");
        if constexpr (std::is_floating_point_v<T>) {
            // Values are compared for floating-point arrays of one element that convert; longer
            // arrays are checked for progress alone.
            if (!plain) return;
            check(ok && sameNumber(A(0), want), "ReadAscii differs from strtod/strtof", model_.at);
            model_.at = end;
            expectAt("ReadAscii position");
        }
    }

    void readAsciiArray(int param) {
        // The quotient is the length, 0 to 5, and the remainder the type: parameter 7 reads 2
        // floats.
        const int64_t length = param / 3;
        switch (param % 3) {
            case 0: readAscii<QXMutableDoubleArray>(length); break;
            case 1: readAscii<QXMutableFloatArray>(length); break;
            default: readAscii<QXMutableIntArray>(length); break;
        }
    }

    template <class T>
    void expectNumber(T got, QXFile::Endian order) {
        // Stays zero when too few bytes are left, so a short read must return exactly 0.
        T want{};
        if (model_.at + int64_t(sizeof(T)) <= model_.size()) {
            unsigned char raw[sizeof(T)];
            std::memcpy(raw, model_.bytes.data() + model_.at, sizeof(T));
            const bool little = std::endian::native == std::endian::little;
            // The bytes are turned round when the asked order is not the machine's. On a
            // little-endian machine the bytes 01 00 00 00 read as big-endian become 16777216.
            if ((order == QXFile::LittleEndian) != little) std::reverse(raw, raw + sizeof(T));
            std::memcpy(&want, raw, sizeof(T));
            model_.at += sizeof(T);
        } else {
            model_.at = model_.afterShortRead();
        }
        // Compared as bytes, so that NaN patterns and the sign of zero count. The file has already
        // moved by now, because the number was read while the arguments of this call were
        // evaluated.
        check(std::memcmp(&got, &want, sizeof(T)) == 0, "Binary number value", model_.at);
        expectAt("Binary number position");
    }

    void readBinaryNumber(int param) {
        const QXFile::Endian order = param & 1 ? QXFile::BigEndian : QXFile::LittleEndian;
        // The lowest bit is the byte order and the other three choose the type; values 5 to 7 wrap
        // round to the first three types.
        switch ((param >> 1) % 5) {
            case 0: expectNumber(file_.Read_int32(order), order); break;
            case 1: expectNumber(file_.Read_uint32(order), order); break;
            case 2: expectNumber(file_.Read_int64(order), order); break;
            case 3: expectNumber(file_.Read_float(order), order); break;
            default: expectNumber(file_.Read_double(order), order); break;
        }
    }

    // ReadString or ReadCharacters into a buffer of exactly the asked size.
    void readText(int param) {
        // Lengths are 0, 7, 14 and so on up to 49.
        const int64_t length = (param >> 1) * 7;
        // A length of 0 succeeds even past the end. The wanted text below is cut out only if it
        // fits, because substr throws for a start beyond the string.
        const bool fits = length == 0 || model_.at + length <= model_.size();
        const std::string want =
            length > 0 && fits ? model_.bytes.substr(size_t(model_.at), size_t(length)) : std::string();
        if (param & 1) {
            std::vector<char> buffer(static_cast<size_t>(length));
            const bool ok = file_.ReadCharacters(buffer.data(), length);
            check(ok == fits, "ReadCharacters result", model_.at);
            // After a refused read the buffer's contents are left unchecked.
            if (fits) check(std::string(buffer.begin(), buffer.end()) == want, "ReadCharacters bytes", model_.at);
        } else {
            const std::string got = file_.ReadString(length);
            check(got == want, "ReadString text", model_.at);
        }
        if (length > 0) model_.at = fits ? model_.at + length : model_.afterShortRead();
        expectAt("Text read position");
    }

    // Bytes read into part of an array; the rest of it must stay untouched.
    template <class Array>
    void expectBytesRead(bool ok, const Array& A, int64_t start, int64_t length, const char* what) {
        using T = typename Array::value_type;
        const int64_t size = length * int64_t(sizeof(T));
        const bool fits = model_.at + size <= model_.size();
        // Reading nothing must succeed wherever the file stands; otherwise success must mean that
        // all the bytes were there.
        check(ok == (length == 0 || fits), what, model_.at);
        const auto* bytes = reinterpret_cast<const unsigned char*>(A.Data());
        const int64_t from = start * int64_t(sizeof(T)), to = from + size;
        for (int64_t i = 0; i < A.Length() * int64_t(sizeof(T)); ++i) {
            // Relies on fill having set every byte to 0xA5 before the read.
            if (i < from || i >= to) check(bytes[i] == 0xA5, "Bytes outside the asked range changed", i);
        }
        if (ok && size > 0) check(std::memcmp(bytes + from, model_.bytes.data() + model_.at, size_t(size)) == 0, what, model_.at);
        if (length > 0) model_.at = fits ? model_.at + size : model_.afterShortRead();
        expectAt("Array read position");
    }

    template <class Array>
    static void fill(Array& A) {
        // An empty array has no bytes to set, so its data pointer is not asked for.
        if (A.IsEmpty()) return;
        std::memset(A.MutableData(), 0xA5, size_t(A.Length()) * sizeof(typename Array::value_type));
    }

    void readBytes(int param) {
        QXMutableUCharArray A(16);
        fill(A);
        // The length is the whole parameter and the start its low three bits. Parameter 12 reads
        // 12 bytes from index 4 and just fills the 16; 13 to 15 reach past the array and must be
        // refused.
        const int64_t start = param & 7, length = param;
        const bool ok = file_.ReadBinary(A, start, length);
        if (start + length > A.Length()) {
            check(!ok, "ReadBinary accepted a range outside the array", start);
            // With length 0 the helper demands that the whole array is untouched and that the file
            // has not moved.
            expectBytesRead(true, A, 0, 0, "Refused read");
            expectAt("Refused read moved");
            return;
        }
        expectBytesRead(ok, A, start, length, "ReadBinary bytes");
    }

    template <class Array>
    void typedRead(int64_t count) {
        Array A(count);
        fill(A);
        const bool ok = file_.ReadBinary(A);
        expectBytesRead(ok, A, 0, count, "ReadBinary typed array");
    }

    void readTypedArray(int param) {
        // The quotient gives 0 to 3 elements, the remainder the element type.
        const int64_t count = param / 5;
        switch (param % 5) {
            case 0: typedRead<QXMutableDoubleArray>(count); break;
            case 1: typedRead<QXMutableFloatArray>(count); break;
            case 2: typedRead<QXMutableIntArray>(count); break;
            case 3: typedRead<QXMutableShortIntArray>(count); break;
            default: typedRead<QXMutableUShortIntArray>(count); break;
        }
    }

    template <class Array>
    void rangeRead(const QXRange& range) {
        Array A(4);
        fill(A);
        const bool ok = file_.ReadBinary(A, range);
        if (range.start + range.length > A.Length()) {
            check(!ok, "ReadBinary accepted a range outside the array", range.start);
            expectBytesRead(true, A, 0, 0, "Refused range read");
            return;
        }
        expectBytesRead(ok, A, range.start, range.length, "ReadBinary range");
    }

    void readArrayRange(int param) {
        // Starts run from 0 to 3; the length is 3 from parameter 8 up, otherwise 0 or 1. In the
        // array of 4, start 1 with length 3 just fits, while starts 2 and 3 with length 3 must be
        // refused.
        const QXRange range((param >> 1) & 3, param >> 3 ? 3 : (param >> 1) & 1);
        if (param & 1)
            rangeRead<QXMutableDoubleArray>(range);
        else
            rangeRead<QXMutableIntArray>(range);
    }

    void find(int param) {
        static const char kTargets[] = {'\n', '\r', ',', ' ', '"', '\t', '\0', 'e'};
        const char target = kTargets[param & 7];
        const bool found = file_.Find(target);
        int64_t where = -1;
        // The search includes the current character, and a match leaves the file on it and not
        // behind it, so repeating the same Find stays in place. Without a match the position is
        // unchanged.
        for (int64_t i = model_.at; i < model_.size() && where < 0; ++i) {
            if (model_.bytes[size_t(i)] == target) where = i;
        }
        check(found == (where >= 0), "Find result", model_.at);
        if (found) model_.at = where;
        expectAt("Find position");
    }

    void move(int param) {
        if (param == 15) {
            file_.MoveToEnd();
            model_.at = model_.size();
        } else if (param >= 12) {
            // Parameters 12, 13 and 14 give offsets of -5, 0 and 5.
            const int64_t offset = (param - 13) * 5;
            file_.MovePosition(offset);
            // A move to before the start is expected to be ignored, not cut to 0: from position 3,
            // -5 leaves 3. A move past the end is carried out.
            if (model_.at + offset >= 0) model_.at += offset;
        } else {
            file_.SetPosition(param * 6);
            model_.at = param * 6;
        }
        expectAt("Position after a move");
    }

    void characterHere() {
        const int got = file_.CharacterAtCurrentPosition();
        // The byte is read as signed: 0xE9 gives -23, and 0xFF gives the same -1 as the end of the
        // file.
        const int want = model_.at < model_.size() ? static_cast<signed char>(model_.bytes[size_t(model_.at)]) : -1;
        check(got == want, "CharacterAtCurrentPosition", model_.at);
        expectAt("CharacterAtCurrentPosition moved");
    }

    void writeOrReadShort(int param) {
        // A file opened for reading only gets a two-byte read in the machine's own byte order
        // instead of the write.
        if (!writable_) {
            expectNumber(file_.ReadUnsignedShort(), QXFile::EndianForMachine());
            return;
        }
        // Writes the first 1 to 10 characters of a text made of line ends, a separator, a number,
        // a space and a quote, which later reads may come across.
        const std::string text = std::string("\r\n,-1e3 \"x").substr(0, size_t(param % 10 + 1));
        check(file_.WriteString(text), "WriteString failed", model_.at);
        const size_t end = size_t(model_.at) + text.size();
        // A write past the end leaves a gap of zero bytes: one character written at 66 into a file
        // of 10 bytes makes 67 bytes, with 56 zeros between. Within the file, bytes are
        // overwritten and not pushed along.
        if (model_.bytes.size() < end) model_.bytes.resize(end, '\0');
        model_.bytes.replace(size_t(model_.at), text.size(), text);
        model_.at = int64_t(end);
        expectAt("Position after a write");
    }

    QXFile file_;
    Model model_;
    bool writable_;
};

// ---- ResolveName over entries read from a file ------------------------------

class EntryStorage : public QXDataStorage {
public:
    // Each name holds either numbers or a text, and a later entry replaces an earlier one of the
    // same name, whatever its kind.
    std::map<std::string, std::variant<QXDoubleArray, std::string>> entries;

    QXList<std::string> AllVariableNames() const override {
        QXMutableList<std::string> names(int64_t(entries.size()));
        int64_t i = 0;
        for (const auto& entry : entries) names(i++) = entry.first;
        return names;
    }
    bool Contains(const std::string& name) const override { return entries.count(name) > 0; }
    void Store(double number, const std::string& name) override { entries[name] = QXDoubleArray{number}; }
    void Store(const QXDoubleArray& a, const std::string& name) override { entries[name] = a; }
    // The other array types are dropped here and read back as empty, because resolveNames stores
    // nothing but numbers and texts.
    void Store(const QXFloatArray&, const std::string&) override {}
    void Store(const QXIntArray&, const std::string&) override {}
    void Store(const QXCharArray&, const std::string&) override {}
    void Store(const QXUCharArray&, const std::string&) override {}
    void Store(const QXShortIntArray&, const std::string&) override {}
    void Store(const QXUShortIntArray&, const std::string&) override {}
    void Store(const std::string& text, const std::string& name) override { entries[name] = text; }
    bool HoldsText(const std::string& name) const override {
        auto it = entries.find(name);
        return it != entries.end() && std::holds_alternative<std::string>(it->second);
    }
    QXDoubleArray ReadDoubleArray(const std::string& name) const override {
        auto it = entries.find(name);
        // A missing name and an entry of the other kind both give an empty result; HoldsText and
        // Contains tell them apart.
        if (it == entries.end() || !std::holds_alternative<QXDoubleArray>(it->second)) return QXDoubleArray();
        return std::get<QXDoubleArray>(it->second);
    }
    QXFloatArray ReadFloatArray(const std::string&) const override { return QXFloatArray(); }
    QXIntArray ReadIntArray(const std::string&) const override { return QXIntArray(); }
    QXCharArray ReadCharArray(const std::string&) const override { return QXCharArray(); }
    QXUCharArray ReadUCharArray(const std::string&) const override { return QXUCharArray(); }
    QXShortIntArray ReadShortIntArray(const std::string&) const override { return QXShortIntArray(); }
    QXUShortIntArray ReadUShortIntArray(const std::string&) const override { return QXUShortIntArray(); }
    std::string ReadString(const std::string& name) const override {
        auto it = entries.find(name);
        if (it == entries.end() || !std::holds_alternative<std::string>(it->second)) return std::string();
        return std::get<std::string>(it->second);
    }
};

// The entries are the file's lines "name=text" or "name#number", read with ReadLine.
void resolveNames(const std::string& bytes) {
    if (!writeFile(bytes)) return;
    EntryStorage storage;
    QXFile file(gPath, QXFile::ReadOnly);
    if (!file.IsOpen()) return;
    // The cap of 256 lines bounds the work of one input, as every name's chain is followed
    // afterwards.
    for (int lines = 0; lines < 256 && file.Position() < int64_t(bytes.size()); ++lines) {
        const std::string line = file.ReadLine();
        // The first mark in the line decides, so "a=b#c" stores the text "b#c" under "a". Lines
        // without a mark are passed over.
        const size_t mark = line.find_first_of("=#");
        if (mark == std::string::npos) continue;
        if (line[mark] == '=')
            storage.Store(line.substr(mark + 1), line.substr(0, mark));
        else
            storage.Store(double(line.size() - mark), line.substr(0, mark));
    }
    std::vector<std::string> names;
    for (const auto& entry : storage.entries) names.push_back(entry.first);
    // Adds a name that is normally not stored, for which ResolveName must give back the name
    // itself.
    names.push_back("absent name");
    for (const std::string& name : names) {
        const std::string result = storage.ResolveName(name);
        // The chain of texts from the name: where it ends and whether it loops.
        std::set<std::string> seen{name};
        std::string end = name;
        int steps = 0;
        bool loops = false;
        while (storage.HoldsText(end)) {
            end = storage.ReadString(end);
            ++steps;
            // insert reports false for a name already met, which ends the walk: "a=b" with "b=a",
            // or "a=a" alone, is a loop and the expected result stays the name asked for.
            if (!seen.insert(end).second) {
                loops = true;
                break;
            }
        }
        std::string want = name;
        if (steps == 1 && !loops) want = end;  // one step: the entry need not exist
        // A longer chain must end at a stored entry. With "a=b", "b=c" and "c#", "a" resolves to
        // "c"; without the entry "c" it stays "a", although "b" alone still resolves to "c".
        if (steps > 1 && !loops && storage.Contains(end)) want = end;
        check(result == want, "ResolveName result", steps);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/qxfile_fuzz.XXXXXX";
    // mkstemp replaces the X characters in place, so the pattern becomes the real path and is
    // copied to gPath only afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::perror("qxfile_fuzz: mkstemp");
        std::abort();
    }
    close(fd);
    gPath = pattern;
    std::atexit(removeTemporary);
    fillErrorList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    // Cut to the bytes there are: a first byte asking for 16 operations in an input of 4 bytes
    // gets 3, and the file is then empty.
    const size_t opCount = std::min<size_t>((mode & 15) + 1, size - 1);
    const uint8_t* ops = data + 1;
    const std::string bytes(reinterpret_cast<const char*>(ops + opCount), size - 1 - opCount);
    // The operation bytes have been taken off in this mode too, although they are not used, so the
    // lines begin after them.
    if (mode & 0x80) {
        resolveNames(bytes);
        return 0;
    }
    // A file that cannot be written or opened skips the input, since that says nothing about the
    // readers.
    if (!writeFile(bytes)) return 0;
    Run run(bytes, mode & 0x40);
    if (!run.ready()) return 0;
    for (size_t i = 0; i < opCount; ++i) run.step(ops[i]);
    run.reopen();
    return 0;
}
