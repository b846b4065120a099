#pragma once
// A byte-oriented UTF-8 text: a heap buffer with an explicit length and a
// trailing NUL, for the bulk paths (import, export, text columns, entry names)
// where a general text type costs too much. Lengths and positions are byte
// counts. Content made from bytes is repaired into valid UTF-8 (each stray
// byte becomes '?'); appends copy bytes unchecked.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

struct VQUTF8Position {
    const char* bytes;
    int64_t length;
};
inline VQUTF8Position VQMakeUTF8Position(const char* bytes, int64_t length) { return {bytes, length}; }

// Length of the UTF-8 sequence that this lead byte starts; 0 for bytes that
// cannot start one (continuation bytes, C0, C1, F5 to FF).
int VQUTF8Length(unsigned char byte);

class VQUTF8String : public std::enable_shared_from_this<VQUTF8String> {
public:
    // The platform's not-found marker.
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();

    // A string without storage.
    VQUTF8String();
    ~VQUTF8String();
    VQUTF8String(const VQUTF8String&) = delete;
    VQUTF8String& operator=(const VQUTF8String&) = delete;
    VQUTF8String(VQUTF8String&& other) noexcept;
    VQUTF8String& operator=(VQUTF8String&& other) noexcept;

    // Mutable, empty, capacity 1.
    static std::shared_ptr<VQUTF8String> createEmptyUTF8String();
    // Immutable copy of the text up to its first NUL, no repair pass.
    static std::shared_ptr<VQUTF8String> createWithString(std::string_view text);
    // Mutable, empty, capacity c + 1.
    static std::shared_ptr<VQUTF8String> createWithCapacity(uint64_t capacity);
    // Immutable copy of n bytes, repaired into UTF-8; n < 0 reports "Nil" and counts as 0.
    static std::shared_ptr<VQUTF8String> createWithBytes(const char* bytes, int64_t n);
    // Adopts a malloc'ed buffer of n bytes whose last byte is NUL; nullptr
    // (and "Invalid input", the buffer left to the caller) otherwise.
    static std::shared_ptr<VQUTF8String> createTakingOwnershipOf(char* buffer, int64_t n);
    // A new immutable string with this one's content (repaired).
    std::shared_ptr<VQUTF8String> copy() const;

    // Content access.
    int64_t length() const { return lengthOfString_; }
    int64_t capacity() const { return lengthOfPointer_; }
    bool hasStorage() const { return pointer_ != nullptr; }
    const char* UTF8String() const { return pointer_; }
    const char* UTF8StringAndLength(int64_t* len) const;
    char* underlyingUTF8String();
    unsigned char characterAtIndex(int64_t i) const;
    std::string_view view() const { return pointer_ ? std::string_view(pointer_, size_t(lengthOfString_)) : std::string_view(); }
    std::string asString() const;
    std::string description() const;
    bool isMutable() const { return isMutable_; }
    void setMutable(bool flag) { isMutable_ = flag; }

    // Editing.
    void prepareForCapacity(int64_t c);
    void resetLength(int64_t n);
    void truncate(int64_t n);
    void clear();
    void replaceContentWith(const char* bytes, int64_t n);
    void replaceContentWithMaxLength(const char* bytes, int64_t maxLength);
    void replaceWithString(std::string_view text);
    void replaceWithUTF8(const VQUTF8String* other);
    void appendCharacter(char c);
    void appendUTF8(const char* nulTerminated);
    void appendUTF8(const char* bytes, int64_t n);
    void appendString(std::string_view text);
    void appendUTFString(const VQUTF8String* other);
    // One CSV field: quoted (quotes doubled) when it holds a quote, ',', ';' or a line break.
    void appendUTF8ForCSV(const char* bytes, int64_t n);
    void appendInteger(int64_t value);
    void appendDouble(double x);
    void appendDouble(double x, int significantDigits, int formatType, bool drawExponent, bool decimalIsComma,
                      bool removeTrailingZeros);
    void removeCharacterFromEnd(char c);
    void removeQuotes();
    void replaceDoubleQuoteWithSingleQuote();
    void replaceCharacterWithString(char c, std::string_view text);

    // Derived strings (immutable).
    std::shared_ptr<VQUTF8String> utf8StringByAppendingString(std::string_view text);
    std::shared_ptr<VQUTF8String> utf8SubstringToIndex(int64_t n) const;
    std::shared_ptr<VQUTF8String> utf8SubstringFromIndex(int64_t i) const;
    std::shared_ptr<VQUTF8String> utf8SubstringWithRange(int64_t location, int64_t len) const;

    // Searching and comparing.
    bool isEqual(const VQUTF8String* other) const { return isEqualToUTF8(other); }
    bool isEqualToUTF8(const VQUTF8String* other) const;
    bool isEqualToUTF8(std::string_view other) const;
    bool hasPrefixUTF8(std::string_view other) const;
    bool hasPrefixUTF8(const VQUTF8String* other) const;
    int64_t locationOfCharacter(char c) const;
    int64_t locationOfUTF8String(std::string_view other) const;
    int64_t locationOfUTF8String(std::string_view other, int64_t start) const;
    int64_t locationOfSpace() const { return locationOfCharacter(' '); }
    int64_t locationOfComma() const { return locationOfCharacter(','); }
    int64_t locationOfCommaOrTab() const;
    int64_t locationOfClosingQuote(int64_t start) const;
    int64_t skipOverWhitespace(int64_t start) const;

    // The repair pass over n bytes in place: each byte that does not start a
    // complete sequence of a valid lead becomes '?'. Answers how many bytes
    // were replaced.
    static int64_t repairUTF8(char* bytes, int64_t n);
    // How many bytes the repair replaced when the text was last set from bytes.
    int64_t repairedByteCount() const { return repairedBytes_; }

private:
    void growTo(int64_t newCapacity);
    void appendRaw(const char* bytes, int64_t n);
    void appendNumberText(double x, int significantDigits, int formatType, bool drawExponent, bool decimalIsComma,
                          bool removeTrailingZeros);

    char* pointer_ = nullptr;
    int64_t lengthOfPointer_ = 0;
    int64_t lengthOfString_ = 0;
    int64_t repairedBytes_ = 0;
    bool isMutable_ = false;
};
