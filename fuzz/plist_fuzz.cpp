// Property lists from outside: XML or binary (chosen by the "bplist00"
// magic), and keyed archives over them. Besides not crashing, a value read
// from a file must survive being written as a binary property list and read
// back, since documents are saved that way.
#include "platform/PropertyList/BinaryPlistScan.h"
#include "platform/PropertyList/KeyedArchive.h"
#include "platform/PropertyList/PropertyListCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Equal as a document would need them after a save and a load. Two limits
// of libplist's binary dates are allowed for: their microseconds come back
// truncated (up to 2 microseconds less), and a date in the one second before
// 2001 reads back as after it.
bool sameAfterRoundTrip(const platform::PropertyList& a, const platform::PropertyList& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case platform::PropertyList::Kind::Date: {
        double x = a.asDate(), y = b.asDate();
        if (x > -1.0 && x < 0.0) return std::fabs(y) < 1.0;
        return x == y || std::fabs(x - y) <= 2.5e-6;
    }
    case platform::PropertyList::Kind::Array: {
        const auto& p = a.asArray();
        const auto& q = b.asArray();
        if (p.size() != q.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (!sameAfterRoundTrip(p[i], q[i])) return false;
        return true;
    }
    case platform::PropertyList::Kind::Dictionary: {
        const auto& p = a.entries();
        const auto& q = b.entries();
        if (p.size() != q.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i].first != q[i].first || !sameAfterRoundTrip(p[i].second, q[i].second)) return false;
        return true;
    }
    default: return a == b;
    }
}

// The values of a tree, counted up to `limit`.
size_t valuesUpTo(const platform::PropertyList& value, size_t limit) {
    size_t n = 1;
    if (value.isArray())
        for (const auto& item : value.asArray()) {
            if (n >= limit) break;
            n += valuesUpTo(item, limit - n);
        }
    else if (value.isDictionary())
        for (const auto& [key, item] : value.entries()) {
            if (n >= limit) break;
            n += valuesUpTo(item, limit - n);
        }
    return n;
}

// A file of shared objects may expand to millions of values within the
// reader's limits, and each write and read of such a tree takes seconds
// under the sanitizers; trees of up to this many values go through every
// check, larger ones are read once.
constexpr size_t kLargestChecked = 100'000;

void checkBinaryRoundTrip(const platform::PropertyList& value) {
    std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(value);
    if (bytes.empty()) return; // not writable (documented limits); nothing to compare
    std::optional<platform::PropertyList> back = platform::PropertyListCodec::fromBinary(bytes);
    if (!back) {
        std::fprintf(stderr, "a binary property list written from a value read back as nothing\n");
        std::abort();
    }
    if (!sameAfterRoundTrip(value, *back)) {
        std::fprintf(stderr, "a value changed on its way through a binary property list\n");
        std::abort();
    }
}

void exerciseUnarchiver(const platform::KeyedUnarchiver& archive) {
    const platform::PropertyList& root = archive.root();
    for (const std::string& key : root.keys()) {
        (void)archive.containsValue(key);
        (void)archive.decodeInteger(key);
        (void)archive.decodeDouble(key);
        (void)archive.decodeBool(key);
        (void)archive.decodeString(key);
        (void)archive.decodeBytes(key);
        (void)archive.decodeObject(key);
    }
}

} // namespace

// Binary files whose shared objects expand past this many values are only
// walked by the pre-scan: one read of a tree of millions of values (within the
// reader's limits) takes longer under the sanitizers than a run may; the
// limits themselves are held by the codec's own tests.
constexpr uint64_t kLargestRead = 500'000;

bool expandsPastWhatIsRead(const uint8_t* data, size_t size) {
    return size >= 8 && std::memcmp(data, "bplist00", 8) == 0 &&
           platform::checkBinaryPlistTree(data, size, 512, kLargestRead) == platform::BinaryPlistTree::TooLarge;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (expandsPastWhatIsRead(data, size)) return 0;
    std::optional<platform::PropertyList> value = platform::PropertyListCodec::fromData(data, size);
    if (value && valuesUpTo(*value, kLargestChecked + 1) > kLargestChecked) return 0;
    if (value) {
        checkBinaryRoundTrip(*value);
        // Keyed archives are dictionaries: the unarchiver takes exactly those.
        std::optional<platform::KeyedUnarchiver> archive = platform::KeyedUnarchiver::fromData(data, size);
        if (archive.has_value() != value->isDictionary()) {
            std::fprintf(stderr, "the unarchiver and the codec disagree about the input\n");
            std::abort();
        }
        if (archive) exerciseUnarchiver(*archive);
    }
    // Each reader on its own, whatever the magic says.
    (void)platform::PropertyListCodec::fromXML(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)platform::PropertyListCodec::fromBinary(data, size);
    return 0;
}
