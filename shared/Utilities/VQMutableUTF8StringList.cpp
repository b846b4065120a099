/*
 * Builds a growing list of strings in two flat containers: data_ holds the strings' bytes, each
 * string closed by a NUL, and startOfEachLine_ holds the offset where each one begins. position_
 * is the first free byte and length_ the number of strings. The appends ask roomFor first, then
 * make the containers large enough, and only then write. The result is handed on as a
 * VQUTF8StringList, which either gets copies or shares the containers.
 */
#include <algorithm>
#include <cstring>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace {

char* writableBytes(const VQUTF8StringList::Bytes& b) {
    return b ? const_cast<char*>(static_cast<const char*>(b->rawBytes())) : nullptr;
}
int32_t* writableOffsets(const VQUTF8StringList::Offsets& o) {
    return o ? const_cast<int32_t*>(static_cast<const int32_t*>(o->rawBytes())) : nullptr;
}

}  // namespace

VQMutableUTF8StringList::MPtr VQMutableUTF8StringList::initWithCapacity(int64_t bytes, int64_t rows) {
    auto list = std::make_shared<VQMutableUTF8StringList>();
    // Without a row count, one string per ten bytes is assumed, plus 100: 1000 bytes give 200
    // rows. The offsets get one entry more, as room for a closing offset.
    if (rows <= 0) rows = bytes / 10 + 100;
    list->data_ = VQCharacterArrayContainer::createArrayOfLength(std::max<int64_t>(bytes, 1));
    list->startOfEachLine_ = VQIntArrayContainer::createArrayOfLength(rows + 1);
    list->refreshPointers();
    list->pointer_[0] = 0;
    return list;
}

VQMutableUTF8StringList::MPtr VQMutableUTF8StringList::initWithBytes(const VQCharacterArrayContainer* bytes) {
    if (!bytes) return initWithCapacity(10);
    const int64_t n = bytes->length();
    // The strings end where the bytes do, with a NUL added when they lack one.
    const bool terminated = n == 0 || static_cast<const char*>(bytes->rawBytes())[n - 1] == 0;
    if (n > maximumByteCount() - (terminated ? 0 : 1)) {
        auto list = initWithCapacity(10);
        list->roomFor(n + (terminated ? 0 : 1));  // reports it
        return list;
    }
    auto list = std::make_shared<VQMutableUTF8StringList>();
    list->data_ = VQCharacterArrayContainer::createArrayOfLength(n + 1);
    list->startOfEachLine_ = VQIntArrayContainer::createArrayOfLength(100);
    list->refreshPointers();
    if (n > 0) std::memcpy(list->pointer_, bytes->rawBytes(), size_t(n));
    list->pointer_[n] = 0;
    int64_t start = 0;
    while (start < n) {
        if (list->length_ >= list->lengthOfStarts_) list->growStarts(list->lengthOfStarts_);
        list->startPointer_[list->length_++] = int32_t(start);
        // Steps over the string and its NUL. The five bytes "ab\0cd" get a NUL at 5, so the starts
        // are 0 and 3 and the walk ends at 6. The three bytes "ab\0" already end in one, so the
        // walk ends at 3 and the added NUL stays outside position_.
        start += int64_t(strnlen(list->pointer_ + start, size_t(n + 1 - start))) + 1;
    }
    list->position_ = std::min(start, n + 1);
    return list;
}

// Has to run whenever data_ or startOfEachLine_ is replaced: the other methods write through these
// cached pointers and would otherwise reach into the old container.
void VQMutableUTF8StringList::refreshPointers() {
    pointer_ = writableBytes(data_);
    startPointer_ = writableOffsets(startOfEachLine_);
    lengthOfData_ = data_ ? data_->length() : 0;
    lengthOfStarts_ = startOfEachLine_ ? startOfEachLine_->length() : 0;
}

bool VQMutableUTF8StringList::roomFor(int64_t bytes) {
    // The request is compared with what is left, not added to position_, so a huge value cannot
    // overflow the sum. The message appears once per list, however many strings are turned away.
    if (bytes <= maximumByteCount() - position_) return true;
    if (!fullReported_)
        VQMessageCenter::addMessage("The string list is full: it can hold at most " +
                                    std::to_string(maximumByteCount()) + " bytes; strings were not added.");
    fullReported_ = true;
    return false;
}

// The containers grow by a larger copy; lists made with sharing keep the old
// one. They never grow past what a full list needs (the bytes and a NUL, and
// an offset per byte and one more): the appends check that they fit first.
void VQMutableUTF8StringList::growBytes(int64_t add) {
    const int64_t most = std::max(maximumByteCount() + 1, lengthOfData_ + 1);
    auto bigger = VQCharacterArrayContainer::createArrayOfLength(std::min(lengthOfData_ + add, most));
    if (position_ > 0) std::memcpy(writableBytes(bigger), pointer_, size_t(position_));
    data_ = bigger;
    refreshPointers();
}

void VQMutableUTF8StringList::growStarts(int64_t add) {
    const int64_t most = std::max(maximumByteCount() + 2, lengthOfStarts_ + 1);
    // Grows by at least one entry even when add is 0, so a caller that doubles an empty container
    // still gets room.
    auto bigger = VQIntArrayContainer::createArrayOfLength(std::min(lengthOfStarts_ + std::max<int64_t>(add, 1), most));
    if (length_ > 0) std::memcpy(writableOffsets(bigger), startPointer_, size_t(length_) * sizeof(int32_t));
    startOfEachLine_ = bigger;
    refreshPointers();
}

// The caller has already passed roomFor and made n + 1 bytes available; only the offsets grow
// here. The NUL is written even for n = 0, so an empty string takes one byte.
void VQMutableUTF8StringList::appendBytes(const char* bytes, int64_t n) {
    if (length_ >= lengthOfStarts_) growStarts(lengthOfStarts_);
    startPointer_[length_] = int32_t(position_);
    if (n > 0) std::memcpy(pointer_ + position_, bytes, size_t(n));
    pointer_[position_ + n] = 0;
    position_ += n + 1;
    ++length_;
}

void VQMutableUTF8StringList::append(std::string_view s) {
    const int64_t k = int64_t(s.size());
    if (!roomFor(k + 1)) return;
    // At least doubles the container, so repeated appends copy seldom. With 10 bytes of which 8
    // are used, a string of 5 needs 14, and the container grows to 10 + 10 + 10 = 30.
    if (lengthOfData_ < position_ + k + 1) growBytes(lengthOfData_ + 2 * k);
    appendBytes(s.data(), k);
}

// A null string still adds a row, an empty one, so row numbers stay in step with the caller's.
void VQMutableUTF8StringList::append(const VQUTF8String* s) { append(s ? s->view() : std::string_view()); }

void VQMutableUTF8StringList::appendEmpty() {
    if (!roomFor(1)) return;
    if (position_ + 1 >= lengthOfData_) growBytes(lengthOfData_ + 2);
    appendBytes(nullptr, 0);
}

void VQMutableUTF8StringList::appendEmptyRows(int64_t n) {
    for (int64_t i = 0; i < n; ++i) appendEmpty();
}

void VQMutableUTF8StringList::appendInteger(int64_t value) {
    auto text = VQUTF8String::createEmptyUTF8String();
    text->appendInteger(value);
    if (!roomFor(text->length() + 1)) return;
    if (position_ + 40 >= lengthOfData_) growBytes(lengthOfData_ + 40);
    appendBytes(text->UTF8String(), text->length());
}

void VQMutableUTF8StringList::appendDouble(double x) {
    auto text = VQUTF8String::createEmptyUTF8String();
    text->appendDouble(x);
    if (!roomFor(text->length() + 1)) return;
    if (position_ + std::max<int64_t>(40, text->length() + 1) >= lengthOfData_)
        growBytes(lengthOfData_ + std::max<int64_t>(40, text->length() + 1));
    appendBytes(text->UTF8String(), text->length());
}

// Adds all rows of the other list or, when they do not fit, none. Appending a list to itself does
// nothing.
void VQMutableUTF8StringList::appendList(const VQMutableUTF8StringList& other) {
    if (&other == this || !roomFor(other.position_)) return;
    if (lengthOfData_ < position_ + other.position_ + 1) growBytes(other.lengthOfData_ + lengthOfData_ + 2);
    if (lengthOfStarts_ < length_ + other.length_) growStarts(other.length_ + lengthOfStarts_ + 2);
    if (other.position_ > 0) std::memcpy(pointer_ + position_, other.pointer_, size_t(other.position_));
    // The copied offsets count from the other list's first byte, so they are shifted: starts 0 and
    // 3 behind 6 used bytes become 6 and 9.
    for (int64_t i = 0; i < other.length_; ++i) startPointer_[length_ + i] = int32_t(other.startPointer_[i] + position_);
    position_ += other.position_;
    length_ += other.length_;
}

void VQMutableUTF8StringList::removeLastString() {
    if (length_ == 0) return;
    // The bytes stay where they are and are overwritten by the next append; neither container
    // shrinks.
    position_ = startPointer_[--length_];
}

// The offset just past the string's NUL. A difference of 1 from its start therefore means an empty
// string, which the trimming and counting of rows rely on.
int64_t VQMutableUTF8StringList::endOfString(int64_t i) const {
    return i + 1 < length_ ? startPointer_[i + 1] : position_;
}

// Keeps the first row even when it is empty, whereas numberOfRows can count down to 0 and changes
// nothing.
void VQMutableUTF8StringList::trimEmptyRowsFromEnd() {
    while (length_ > 1 && endOfString(length_ - 1) - startPointer_[length_ - 1] == 1) removeLastString();
}

void VQMutableUTF8StringList::setNumberOfRows(int32_t n) {
    if (n < 0 || n >= length_) return;
    length_ = n;
    position_ = n < lengthOfStarts_ ? (n == 0 ? 0 : startPointer_[n]) : position_;
}

int64_t VQMutableUTF8StringList::numberOfRows() const {
    int64_t rows = length_;
    while (rows > 0 && endOfString(rows - 1) - startPointer_[rows - 1] == 1) --rows;
    return rows;
}

void VQMutableUTF8StringList::compactMemory() {
    // Copies only when more than a twentieth is spare: of 1000 bytes, 940 used leave 60 and are
    // copied into 941, while 960 used leave 40 and stay.
    if (lengthOfData_ - position_ > lengthOfData_ / 20) {
        auto exact = VQCharacterArrayContainer::createArrayOfLength(position_ + 1);
        if (position_ > 0) std::memcpy(writableBytes(exact), pointer_, size_t(position_));
        writableBytes(exact)[position_] = 0;
        data_ = exact;
    }
    if (lengthOfStarts_ - length_ > lengthOfStarts_ / 20) {
        auto exact = VQIntArrayContainer::createArrayOfLength(length_ + 1);
        if (length_ > 0) std::memcpy(writableOffsets(exact), startPointer_, size_t(length_) * sizeof(int32_t));
        startOfEachLine_ = exact;
    }
    refreshPointers();
}

VQUTF8StringList::Bytes VQMutableUTF8StringList::utf8ByteStream() const {
    auto copy = VQCharacterArrayContainer::createArrayOfLength(position_);
    if (position_ > 0) std::memcpy(writableBytes(copy), pointer_, size_t(position_));
    return copy;
}

VQUTF8StringList::Offsets VQMutableUTF8StringList::startOfEachLine() const {
    auto copy = VQIntArrayContainer::createArrayOfLength(length_ + 1);
    int32_t* out = writableOffsets(copy);
    if (length_ > 0) std::memcpy(out, startPointer_, size_t(length_) * sizeof(int32_t));
    // The closing offset lets a reader take the end of row i from entry i + 1, for the last row
    // too.
    out[length_] = int32_t(position_);
    return copy;
}

VQUTF8StringList::Ptr VQMutableUTF8StringList::compactList() {
    return std::make_shared<VQUTF8StringList>(utf8ByteStream(), startOfEachLine());
}

VQUTF8StringList::Ptr VQMutableUTF8StringList::compactListAllowSharing() {
    Bytes bytes = lengthOfData_ == position_ ? data_ : utf8ByteStream();
    Offsets offsets;
    // Makes exactly the one entry missing for the closing offset, so the test below then holds and
    // the offsets can be shared.
    if (lengthOfStarts_ == length_) growStarts(1);
    if (lengthOfStarts_ == length_ + 1) {
        // A later append to this list stores the same position_ in this entry, so the shared
        // offsets keep their values.
        startPointer_[length_] = int32_t(position_);
        offsets = startOfEachLine_;
    } else {
        offsets = startOfEachLine();
    }
    return std::make_shared<VQUTF8StringList>(bytes, offsets);
}

std::string VQMutableUTF8StringList::description() const {
    return "mutable string list - " + std::to_string(position_) + " bytes - " + std::to_string(length_) + " lines";
}
