/*
 * Implements a byte string that owns one malloc block: pointer_ is the block, lengthOfPointer_ its
 * capacity including the NUL, and lengthOfString_ the bytes in use. Editing makes room first,
 * mostly through growTo, then writes and puts the NUL back behind the text. Lengths and positions
 * count bytes, not characters. Text taken in by createWithBytes and replaceContentWith passes
 * through repairUTF8, while the appends store their bytes as given. A string can also have no
 * block at all, with a null pointer_ and length 0.
 */
#include "shared/Utilities/VQUTF8String.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Compression/TextEncoding.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

void report(const char* text) { VQMessageCenter::seriousErrorMessage(std::string(text)); }

char* allocate(int64_t bytes) {
    // Asks for at least one byte, because malloc(0) may answer null and would look like exhausted
    // memory.
    char* p = static_cast<char*>(std::malloc(size_t(std::max<int64_t>(bytes, 1))));
    if (!p) std::abort();  // out of memory: nothing sensible is left to do
    return p;
}

}  // namespace

// Length of a sequence judged by its first byte, or 0 when no sequence can start with it: 0x80 to
// 0xBF only continue one, 0xC0 and 0xC1 would be overlong, and 0xF5 upwards lies beyond Unicode.
// 0xE2 gives 3.
int VQUTF8Length(unsigned char b) {
    if (b < 0x80) return 1;
    if (b < 0xC2) return 0;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF5) return 4;
    return 0;
}

// Works in place and never changes the length, so positions in the text stay valid. The result is
// the number of bytes replaced.
int64_t VQUTF8String::repairUTF8(char* bytes, int64_t n) {
    int64_t i = 0;
    int64_t repaired = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        for (uint64_t w; i + 8 <= n; i += 8) {
            std::memcpy(&w, bytes + i, 8);
            // The mask picks the top bit of each of the eight bytes; a set bit means that a
            // non-ASCII byte is among them.
            if (w & 0x8080808080808080ULL) break;
        }
        if (i >= n) break;
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The eight bytes may begin with ASCII before the byte that stopped them; those are passed
        // singly.
        if (c < 0x80) {
            ++i;
            continue;
        }
        int k = VQUTF8Length(c);
        // The length test comes first, so a sequence cut off at the end is refused without reading
        // past n.
        bool ok = k > 0 && i + k <= n;
        for (int j = 1; ok && j < k; ++j) ok = (static_cast<unsigned char>(bytes[i + j]) & 0xC0) == 0x80;
        if (ok) {
            i += k;
        } else {
            bytes[i] = '?';
            ++i;
            ++repaired;
        }
    }
    return repaired;
}

// ---- construction ----

VQUTF8String::VQUTF8String() = default;

VQUTF8String::~VQUTF8String() { std::free(pointer_); }

VQUTF8String::VQUTF8String(VQUTF8String&& o) noexcept
    : pointer_(o.pointer_), lengthOfPointer_(o.lengthOfPointer_), lengthOfString_(o.lengthOfString_),
      isMutable_(o.isMutable_) {
    // Leaves the source without a block, so its destructor does not free what this string now
    // owns.
    o.pointer_ = nullptr;
    o.lengthOfPointer_ = o.lengthOfString_ = 0;
}

VQUTF8String& VQUTF8String::operator=(VQUTF8String&& o) noexcept {
    if (this != &o) {
        std::free(pointer_);
        pointer_ = o.pointer_;
        lengthOfPointer_ = o.lengthOfPointer_;
        lengthOfString_ = o.lengthOfString_;
        isMutable_ = o.isMutable_;
        o.pointer_ = nullptr;
        o.lengthOfPointer_ = o.lengthOfString_ = 0;
    }
    return *this;
}

// c does not count the NUL, so a capacity of 0 still allocates one byte and gives a proper empty
// string.
std::shared_ptr<VQUTF8String> VQUTF8String::createWithCapacity(uint64_t c) {
    auto s = std::make_shared<VQUTF8String>();
    s->lengthOfPointer_ = int64_t(c) + 1;
    s->pointer_ = allocate(s->lengthOfPointer_);
    s->pointer_[0] = 0;
    s->isMutable_ = true;
    return s;
}

std::shared_ptr<VQUTF8String> VQUTF8String::createEmptyUTF8String() { return createWithCapacity(0); }

// Inner NULs are kept, unlike in createWithString. A negative length is reported and gives an
// empty string; null bytes give one silently.
std::shared_ptr<VQUTF8String> VQUTF8String::createWithBytes(const char* bytes, int64_t n) {
    if (n < 0) {
        report("Nil");
        n = 0;
    }
    auto s = std::make_shared<VQUTF8String>();
    s->lengthOfPointer_ = n + 1;
    s->pointer_ = allocate(n + 1);
    if (n > 0 && bytes) std::memcpy(s->pointer_, bytes, size_t(n));
    else n = 0;
    s->pointer_[n] = 0;
    s->lengthOfString_ = n;
    s->repairedBytes_ = repairUTF8(s->pointer_, n);
    return s;
}

// Stops at the first NUL and copies the rest as it is, without the repair pass.
std::shared_ptr<VQUTF8String> VQUTF8String::createWithString(std::string_view text) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    auto s = std::make_shared<VQUTF8String>();
    s->lengthOfPointer_ = int64_t(text.size()) + 1;
    s->pointer_ = allocate(s->lengthOfPointer_);
    if (!text.empty()) std::memcpy(s->pointer_, text.data(), text.size());
    s->pointer_[text.size()] = 0;
    s->lengthOfString_ = int64_t(text.size());
    return s;
}

// n counts the closing NUL: "ab" is passed with n = 3 and has length 2. The buffer must come from
// malloc, since the destructor releases it with free. When the input is refused the buffer is not
// freed and stays with the caller.
std::shared_ptr<VQUTF8String> VQUTF8String::createTakingOwnershipOf(char* buffer, int64_t n) {
    if (n < 1 || !buffer || buffer[n - 1] != 0) {
        report("Invalid input");
        return nullptr;
    }
    auto s = std::make_shared<VQUTF8String>();
    s->pointer_ = buffer;
    s->lengthOfPointer_ = n;
    s->lengthOfString_ = n - 1;
    return s;
}

std::shared_ptr<VQUTF8String> VQUTF8String::copy() const { return createWithBytes(pointer_, lengthOfString_); }

// ---- access ----

const char* VQUTF8String::UTF8StringAndLength(int64_t* len) const {
    if (len) *len = lengthOfString_;
    return pointer_;
}

char* VQUTF8String::underlyingUTF8String() {
    // Only reports; the pointer is handed out all the same.
    if (!isMutable_) report("Not mutable");
    return pointer_;
}

// Answers 0 outside the text, which a stored NUL gives as well. The cast keeps bytes from 0x80 up
// from turning negative where char is signed.
unsigned char VQUTF8String::characterAtIndex(int64_t i) const {
    if (i < 0 || i >= lengthOfString_) return 0;
    return static_cast<unsigned char>(pointer_[i]);
}

std::string VQUTF8String::asString() const {
    if (!pointer_) return std::string();
    // The result ends at the first NUL, so it can be shorter than lengthOfString_.
    size_t n = strnlen(pointer_, size_t(lengthOfString_));
    // The platform's strict reading: overlong forms and encoded surrogates,
    // which the repair pass lets through, do not convert either.
    if (!platform::TextEncoding::isValidUTF8(pointer_, n)) return "<invalid>";
    return std::string(pointer_, n);
}

std::string VQUTF8String::description() const {
    if (!pointer_) return "(empty description)";
    if (lengthOfString_ > 1000) return "string with " + std::to_string(lengthOfString_) + " characters";
    return asString();
}

// ---- editing ----

void VQUTF8String::growTo(int64_t newCapacity) {
    // newCapacity includes the NUL and has to exceed lengthOfString_. The old block is freed only
    // after its text is copied, and pointers into it are void from then on.
    char* p = allocate(newCapacity);
    if (pointer_ && lengthOfString_ > 0) std::memcpy(p, pointer_, size_t(lengthOfString_));
    p[lengthOfString_] = 0;
    std::free(pointer_);
    pointer_ = p;
    lengthOfPointer_ = newCapacity;
}

void VQUTF8String::prepareForCapacity(int64_t c) {
    if (!isMutable_) {
        report("Not mutable");
        return;
    }
    if (lengthOfPointer_ <= c) growTo(c + 1);
}

// Can lengthen the text as well as shorten it, up to one less than the capacity. The bytes this
// takes in are whatever the block holds, so they have to be written beforehand.
void VQUTF8String::resetLength(int64_t n) {
    if (n < 0 || n >= lengthOfPointer_) {
        report("Invalid length");
        return;
    }
    lengthOfString_ = n;
    pointer_[n] = 0;
}

// Only shortens; a length out of range is ignored without a report.
void VQUTF8String::truncate(int64_t n) {
    if (n < 0 || n >= lengthOfString_) return;
    lengthOfString_ = n;
    pointer_[n] = 0;
}

// Keeps the block, so a string that is filled again and again need not allocate each time.
void VQUTF8String::clear() {
    if (!pointer_) return;
    lengthOfString_ = 0;
    pointer_[0] = 0;
}

void VQUTF8String::replaceContentWith(const char* bytes, int64_t n) {
    if (n < 0) {
        report("Nil");
        n = 0;
    }
    if (!bytes) n = 0;
    // The new content may be a part of this string's own text. That is why the old block is freed
    // only after the copy, and why the copy within the block uses memmove, which allows overlap.
    if (!pointer_ || lengthOfPointer_ <= n) {
        char* p = allocate(n + 1);
        if (n > 0) std::memmove(p, bytes, size_t(n));
        std::free(pointer_);
        pointer_ = p;
        lengthOfPointer_ = n + 1;
    } else if (n > 0) {
        std::memmove(pointer_, bytes, size_t(n));
    }
    pointer_[n] = 0;
    lengthOfString_ = n;
    repairedBytes_ = repairUTF8(pointer_, n);
}

void VQUTF8String::replaceContentWithMaxLength(const char* bytes, int64_t maxLength) {
    // Takes the bytes up to the first NUL or maxLength, whichever comes first, so the source needs
    // no NUL within that range.
    int64_t n = bytes && maxLength > 0 ? int64_t(strnlen(bytes, size_t(maxLength))) : 0;
    replaceContentWith(bytes, n);
}

void VQUTF8String::replaceWithString(std::string_view text) { replaceContentWith(text.data(), int64_t(text.size())); }

void VQUTF8String::replaceWithUTF8(const VQUTF8String* other) {
    if (!other) replaceContentWith(nullptr, 0);
    else replaceContentWith(other->pointer_, other->lengthOfString_);
}

// The caller has made room for n bytes and the NUL, and the source must not overlap the place
// written to.
void VQUTF8String::appendRaw(const char* bytes, int64_t n) {
    std::memcpy(pointer_ + lengthOfString_, bytes, size_t(n));
    lengthOfString_ += n;
    pointer_[lengthOfString_] = 0;
}

void VQUTF8String::appendCharacter(char c) {
    // A byte from 0x80 up is only a piece of a UTF-8 sequence and would leave the text invalid.
    if (static_cast<unsigned char>(c) >= 0x80) {
        report("Character needs to be 7 bits");
        return;
    }
    if (lengthOfPointer_ < lengthOfString_ + 2) growTo(2 * lengthOfString_ + 2);
    appendRaw(&c, 1);
}

void VQUTF8String::appendUTF8(const char* bytes) {
    if (!bytes) return;
    appendUTF8(bytes, int64_t(std::strlen(bytes)));
}

void VQUTF8String::appendUTF8(const char* bytes, int64_t n) {
    if (!bytes || n <= 0) return;
    if (lengthOfPointer_ <= lengthOfString_ + n) {
        // The source may lie inside our own buffer: keep it alive until copied.
        char* old = pointer_;
        bool inside = old && bytes >= old && bytes < old + lengthOfPointer_;
        if (inside) {
            // growTo frees the old block but carries its text over, so the same offset in the new
            // block holds the source bytes. Appending "abc" to itself grows a block of 4 to 2 * 3
            // + 3 + 1 = 10 and then copies from offset 0.
            int64_t offset = bytes - old;
            growTo(2 * lengthOfString_ + n + 1);
            bytes = pointer_ + offset;
        } else {
            growTo(2 * lengthOfString_ + n + 1);
        }
    }
    std::memmove(pointer_ + lengthOfString_, bytes, size_t(n));
    lengthOfString_ += n;
    pointer_[lengthOfString_] = 0;
}

// Only the part before the first NUL is appended, whereas appendUTFString takes the other string
// at full length.
void VQUTF8String::appendString(std::string_view text) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    appendUTF8(text.data(), int64_t(text.size()));
}

void VQUTF8String::appendUTFString(const VQUTF8String* other) {
    if (other) appendUTF8(other->pointer_, other->lengthOfString_);
}

// The source must not lie in this string's own block, since growTo would free it before it is
// copied.
void VQUTF8String::appendUTF8ForCSV(const char* bytes, int64_t n) {
    if (!bytes || n <= 0) return;
    if (lengthOfPointer_ <= lengthOfString_ + 2 * n)
        growTo(std::max(2 * (lengthOfString_ + n) + 1, lengthOfString_ + 2 * n + 3));
    bool quote = false;
    for (int64_t i = 0; i < n && !quote; ++i) {
        char c = bytes[i];
        // Line breaks are quoted too (RFC 4180): a spreadsheet splits the row otherwise.
        quote = c == '"' || c == ',' || c == ';' || c == '\n' || c == '\r';
    }
    if (!quote) {
        appendRaw(bytes, n);
        return;
    }
    int64_t quotes = 0;
    for (int64_t i = 0; i < n; ++i) quotes += bytes[i] == '"';
    // The room made above covers doubled quotes but not always the outer pair as well: a field of
    // one quote character becomes four bytes, while 2 * n is 2. For a"b the count is 3 + 1 + 2 = 6
    // bytes, giving "a""b".
    if (lengthOfPointer_ <= lengthOfString_ + n + quotes + 2) growTo(lengthOfString_ + n + quotes + 3);
    char* out = pointer_ + lengthOfString_;
    *out++ = '"';
    for (int64_t i = 0; i < n; ++i) {
        if (bytes[i] == '"') *out++ = '"';
        *out++ = bytes[i];
    }
    *out++ = '"';
    lengthOfString_ = out - pointer_;
    pointer_[lengthOfString_] = 0;
}

void VQUTF8String::appendInteger(int64_t value) {
    if (!isMutable_) return;
    // Forty bytes hold the longest result, a sign and 19 digits, with its NUL.
    if (lengthOfPointer_ < lengthOfString_ + 40) growTo(2 * lengthOfString_ + 40);
    char digits[24];
    int count = 0;
    // Negating as unsigned also works for the smallest int64_t, whose positive value does not fit
    // in the signed type.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    // Collects the digits from the last to the first, and they are written out backwards below.
    // The body runs at least once, so 0 gives "0".
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    char* out = pointer_ + lengthOfString_;
    if (value < 0) *out++ = '-';
    while (count) *out++ = digits[--count];
    lengthOfString_ = out - pointer_;
    pointer_[lengthOfString_] = 0;
}

void VQUTF8String::appendDouble(double x) { appendDouble(x, 15, 1, true, false, true); }

void VQUTF8String::appendDouble(double x, int significantDigits, int formatType, bool drawExponent,
                                bool decimalIsComma, bool removeTrailingZeros) {
    if (!isMutable_) return;
    if (lengthOfPointer_ < lengthOfString_ + 40) growTo(2 * lengthOfString_ + 40);
    appendNumberText(x, significantDigits, formatType, drawExponent, decimalIsComma, removeTrailingZeros);
}

namespace {

// The powers of ten the number text scales by, made once with std::pow so
// that each is the value std::pow gives (the table only saves the call).
constexpr int kTablePower = 340;
// The factors become 0 or infinity near the ends of the table, as a double reaches only to about
// 1e308, so a caller has to split a larger scaling into two steps.
double powerOfTen(int k) {
    static const std::vector<double> table = [] {
        std::vector<double> t(2 * kTablePower + 1);
        for (int i = -kTablePower; i <= kTablePower; ++i) t[size_t(i + kTablePower)] = std::pow(10.0, i);
        return t;
    }();
    return k >= -kTablePower && k <= kTablePower ? table[size_t(k + kTablePower)] : std::pow(10.0, k);
}

// Removes trailing zeros of the text from `from` on, then the separator when
// nothing follows it; answers the new end.
char* trimZeros(char* from, char* end, char separator) {
    while (end > from && end[-1] == '0') --end;
    // "2.500" becomes "2.5" and "3.000" becomes "3". The text must contain the separator, or zeros
    // of a whole number would be lost.
    if (end > from && end[-1] == separator) --end;
    return end;
}

char* copyDigits(char* out, const char* digits, int n) {
    std::memcpy(out, digits, size_t(n));
    return out + n;
}

}  // namespace

// Written straight into the buffer (with room made for the longest text
// first): this runs once per number cell of every text export.
void VQUTF8String::appendNumberText(double x, int N, int formatType, bool drawExponent, bool decimalIsComma,
                                    bool trim) {
    // NaN, the infinities and zero are settled first because the logarithm below gives no usable
    // exponent for them.
    if (std::isnan(x)) return appendUTF8("NaN", 3);
    if (std::isinf(x)) return x > 0 ? appendUTF8("Inf", 3) : appendUTF8("-Inf", 4);
    if (x == 0) return appendUTF8("0", 1);
    const bool negative = x < 0;
    if (negative) x = -x;
    // The decimal exponent of the first digit: 3 for 1234.5 and -2 for 0.05.
    const int p = int(std::floor(std::log10(x)));
    bool scientific;
    int Nprime = N;
    // A number with more than N + 2 digits before the point is written with an exponent even when
    // drawExponent is false: with N = 3, 999999 has p = 5, and 5 - 3 exceeds 1.
    if (formatType == 2 || p - N > 1) {
        scientific = true;
    } else {
        // Up to five digits before the point are kept whole even when N is smaller: with N = 3,
        // 12345 has p = 4, gets Nprime = 5 and is not rounded to 12300.
        Nprime = (p >= 0 && p <= 4 && p >= N) ? p + 1 : N;
        scientific = drawExponent && (p < -4 || p > 4);
    }
    double mantissa;
    // Scaling in two steps keeps the factors within range. For p = -320 a single factor of 1e320
    // would be infinite, while 1e100 and then 1e220 are not.
    if (p <= -201) mantissa = (x * powerOfTen(100)) * powerOfTen(-100 - p);
    else if (p >= 201) mantissa = x * powerOfTen(100 - p) * powerOfTen(-100);
    else mantissa = x * powerOfTen(-p);
    double scaled = std::round(mantissa * powerOfTen(Nprime - 1));
    // The limit is 2 to the power 63, beyond which the conversion to int64_t is undefined. Written
    // as a negation, the test catches NaN too. Asking for 20 digits ends here.
    if (!(scaled < 9.2233720368547758e18) || scaled < 0) return appendUTF8("Err", 3);
    char digits[24];
    const int D = int(std::to_chars(digits, digits + sizeof digits, int64_t(scaled)).ptr - digits);
    const char sep = decimalIsComma ? ',' : '.';
    const int F = Nprime - 1 - p;
    const int I = D - F;
    // Sign, digits, point, the zeros of either notation and an exponent.
    const int64_t longest = 1 + D + 2 + std::max(0, -F) + std::max(0, -I) + 8;
    if (lengthOfPointer_ <= lengthOfString_ + longest) growTo(2 * lengthOfString_ + longest + 1);
    // Taken only now, because growTo may have moved the text.
    char* const start = pointer_ + lengthOfString_;
    char* out = start;
    if (negative) *out++ = '-';
    if (!scientific) {
        // Zeros fill the places that were rounded away: 123456 with N = 4 and no exponent has the
        // digits 1235 and F = -2, giving "123500". Nothing is trimmed here, as these zeros carry
        // value.
        if (F <= 0) {
            out = copyDigits(out, digits, D);
            out = std::fill_n(out, -F, '0');
        } else {
            if (I > 0) {
                out = copyDigits(out, digits, I);
                *out++ = sep;
                out = copyDigits(out, digits + I, D - I);
            } else {
                *out++ = '0';
                *out++ = sep;
                out = std::fill_n(out, -I, '0');
                out = copyDigits(out, digits, D);
            }
            if (trim) out = trimZeros(start, out, sep);
        }
    } else {
        *out++ = digits[0];
        *out++ = sep;
        out = copyDigits(out, digits + 1, D - 1);
        if (trim) out = trimZeros(start, out, sep);
        // D exceeds Nprime by one when rounding carried into a new digit, and the exponent
        // follows. 999999 with N = 3 rounds to 1000, so E = 4 + 5 - 3 = 6 and the text is "1e6".
        const int E = D + p - Nprime;
        if (E != 0) {
            *out++ = 'e';
            if (E < 0) *out++ = '-';
            out = std::to_chars(out, out + 8, E < 0 ? -E : E).ptr;
        }
    }
    lengthOfString_ = out - pointer_;
    pointer_[lengthOfString_] = 0;
}

// Removes the whole run, not just one: "a,,," without its commas is "a".
void VQUTF8String::removeCharacterFromEnd(char c) {
    while (lengthOfString_ > 0 && pointer_[lengthOfString_ - 1] == c) pointer_[--lengthOfString_] = 0;
}

void VQUTF8String::removeQuotes() {
    if (!isMutable_ || lengthOfString_ == 0) return;
    int64_t start = 0;
    while (start < lengthOfString_ && pointer_[start] == ' ') ++start;
    // A doubled quote at the front leaves the text as it is, so the two characters "" are not
    // reduced to nothing.
    if (start + 1 >= lengthOfString_ || pointer_[start] != '"' || pointer_[start + 1] == '"') return;
    int64_t end = lengthOfString_ - 1;
    while (end > start && pointer_[end] == ' ') --end;
    if (end <= start || pointer_[end] != '"') return;
    // Spaces outside the quotes go with them, while doubled quotes inside stay;
    // replaceDoubleQuoteWithSingleQuote reduces those.
    int64_t n = end - start - 1;
    std::memmove(pointer_, pointer_ + start + 1, size_t(n));
    lengthOfString_ = n;
    pointer_[n] = 0;
}

void VQUTF8String::replaceDoubleQuoteWithSingleQuote() {
    if (!pointer_) return;
    int64_t n = int64_t(strnlen(pointer_, size_t(lengthOfString_)));
    if (!std::memchr(pointer_, '"', size_t(n))) return;
    int64_t out = 0;
    for (int64_t i = 0; i < n; ++i) {
        pointer_[out++] = pointer_[i];
        // Skips the second quote of a pair, so three in a row become two and four become two. out
        // never passes i, which makes writing in place possible.
        if (pointer_[i] == '"' && i + 1 < n && pointer_[i + 1] == '"') ++i;
    }
    // Bytes after an inner NUL keep their place behind the shortened part.
    int64_t removed = n - out;
    if (removed > 0) {
        std::memmove(pointer_ + out, pointer_ + n, size_t(lengthOfString_ - n));
        lengthOfString_ -= removed;
        pointer_[lengthOfString_] = 0;
    }
}

void VQUTF8String::replaceCharacterWithString(char c, std::string_view text) {
    int64_t count = 0;
    for (int64_t i = 0; i < lengthOfString_; ++i) count += pointer_[i] == c;
    if (count == 0) return;
    std::string scratch;
    // The exact final size: "a,b,c" with each comma replaced by two characters needs 5 + 1 * 2 = 7
    // bytes, and with an empty text 5 - 2 = 3.
    scratch.reserve(size_t(lengthOfString_ + (int64_t(text.size()) - 1) * count));
    for (int64_t i = 0; i < lengthOfString_; ++i) {
        if (pointer_[i] == c) scratch.append(text);
        else scratch.push_back(pointer_[i]);
    }
    // The result was built apart from the block, so text may be a view into this string. It passes
    // through the repair like any new content.
    replaceContentWith(scratch.data(), int64_t(scratch.size()));
}

// ---- derived strings ----

std::shared_ptr<VQUTF8String> VQUTF8String::utf8StringByAppendingString(std::string_view text) {
    // A mutable string gets a new result even for an empty text, since sharing it would let later
    // edits show through.
    if (text.empty() && !isMutable_) {
        // An immutable string is its own result; one not held by a shared pointer gets a copy.
        if (auto self = weak_from_this().lock()) return self;
        return createWithBytes(pointer_, lengthOfString_);
    }
    int64_t n = lengthOfString_ + int64_t(text.size()) + 1;
    char* p = allocate(n);
    if (lengthOfString_ > 0) std::memcpy(p, pointer_, size_t(lengthOfString_));
    if (!text.empty()) std::memcpy(p + lengthOfString_, text.data(), text.size());
    p[n - 1] = 0;
    return createTakingOwnershipOf(p, n);
}

// The index is clamped to the text. A cut inside a multi-byte character leaves an incomplete
// sequence that createWithBytes turns into question marks: "é" up to index 1 gives "?".
std::shared_ptr<VQUTF8String> VQUTF8String::utf8SubstringToIndex(int64_t n) const {
    n = std::clamp<int64_t>(n, 0, lengthOfString_);
    return createWithBytes(pointer_, n);
}

std::shared_ptr<VQUTF8String> VQUTF8String::utf8SubstringFromIndex(int64_t i) const {
    if (i < 0) i = 0;
    if (i >= lengthOfString_) return std::make_shared<VQUTF8String>();
    return createWithBytes(pointer_ + i, lengthOfString_ - i);
}

std::shared_ptr<VQUTF8String> VQUTF8String::utf8SubstringWithRange(int64_t location, int64_t len) const {
    // A range that does not fit gives an empty string and is not clamped. Comparing len with the
    // bytes left avoids overflow in location + len.
    if (location < 0 || len < 0 || location > lengthOfString_ || len > lengthOfString_ - location)
        return std::make_shared<VQUTF8String>();
    return createWithBytes(pointer_ + location, len);
}

// ---- searching ----

bool VQUTF8String::isEqualToUTF8(std::string_view other) const { return view() == other; }

bool VQUTF8String::isEqualToUTF8(const VQUTF8String* other) const {
    if (!other) return false;
    return view() == other->view();
}

bool VQUTF8String::hasPrefixUTF8(std::string_view other) const {
    return other.size() <= size_t(lengthOfString_) && view().substr(0, other.size()) == other;
}

bool VQUTF8String::hasPrefixUTF8(const VQUTF8String* other) const {
    // A null prefix counts as present, whereas isEqualToUTF8 answers false for null.
    return other ? hasPrefixUTF8(other->view()) : true;
}

int64_t VQUTF8String::locationOfCharacter(char c) const {
    if (!pointer_) return kNotFound;
    const void* at = std::memchr(pointer_, c, size_t(lengthOfString_));
    return at ? static_cast<const char*>(at) - pointer_ : kNotFound;
}

int64_t VQUTF8String::locationOfUTF8String(std::string_view other) const { return locationOfUTF8String(other, 0); }

int64_t VQUTF8String::locationOfUTF8String(std::string_view other, int64_t start) const {
    // An empty search text is not found here, although hasPrefixUTF8 accepts it.
    if (other.empty() || start < 0 || start + int64_t(other.size()) > lengthOfString_) return kNotFound;
    size_t at = view().find(other, size_t(start));
    return at == std::string_view::npos ? kNotFound : int64_t(at);
}

int64_t VQUTF8String::locationOfCommaOrTab() const {
    for (int64_t i = 0; i < lengthOfString_; ++i)
        if (pointer_[i] == ',' || pointer_[i] == '\t') return i;
    return kNotFound;
}

// Meant to start behind the opening quote; a doubled quote is skipped as part of the text. In
// "a",b from 1 the result is 2. When the closing quote is the last byte, or there is none, the
// result is lengthOfString_.
int64_t VQUTF8String::locationOfClosingQuote(int64_t start) const {
    if (start < 0) start = 0;
    for (int64_t i = start; i < lengthOfString_; ++i) {
        if (pointer_[i] != '"') continue;
        if (i + 1 >= lengthOfString_) return lengthOfString_;
        if (pointer_[i + 1] == '"') {
            ++i;
            continue;
        }
        return i;
    }
    return lengthOfString_;
}

// Passes spaces only, so a tab stops it. The result is at most lengthOfString_, even for a start
// beyond the end.
int64_t VQUTF8String::skipOverWhitespace(int64_t start) const {
    if (start < 0) start = 0;
    while (start < lengthOfString_ && pointer_[start] == ' ') ++start;
    return std::min(start, lengthOfString_);
}
