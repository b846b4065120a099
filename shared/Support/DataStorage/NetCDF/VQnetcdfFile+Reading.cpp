// Reading the values of a netCDF variable: whole, at one time value, flat,
// or one record; always in the stored type, converted afterwards.
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Support/QXCheckedConversion.h"
#include "platform/Compression/TextEncoding.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

// Raw values as they came from the file, still in the stored type. A block with count 0 and shape
// 0 × 0 × 0 is a valid empty answer, used for a number of dimensions the form cannot express; a
// failed read gives no block at all.
struct VQnetcdfFile::Block {
    int type = 0;
    std::vector<uint8_t> bytes;
    uint64_t count = 0;
    int64_t m = 0, n = 0, o = 0;  // the shape of the result
};

namespace {

template <class T>
T storedValue(const uint8_t* p, int type) {
    // The values are copied out because the byte buffer promises no alignment for wider types.
    // Byte is signed and Char is not: the byte 0xFF gives −1 for the first and 255 for the second.
    // A type not named here is taken as an 8-byte double, so one of another width needs its own
    // case.
    switch (type) {
        case platform::NetCDF::Byte: return T(int8_t(*p));
        case platform::NetCDF::Char: return T(uint8_t(*p));
        case platform::NetCDF::Short: { int16_t v; std::memcpy(&v, p, 2); return T(v); }
        case platform::NetCDF::Int: { int32_t v; std::memcpy(&v, p, 4); return T(v); }
        case platform::NetCDF::Float: { float v; std::memcpy(&v, p, 4); return T(v); }
        default: { double v; std::memcpy(&v, p, 8); return T(v); }
    }
}

// Reals to integers: truncated toward zero, NaN and values past the 32-bit range limited.
int32_t toInt32(double v) { return QXClampToInt32(v); }

template <class C>
std::shared_ptr<C> fill(const VQnetcdfFile::Block* b, int64_t m, int64_t n, int64_t o) {
    using T = typename C::ElementType;
    // No block becomes an empty container, not null, so callers of the typed reads can tell a
    // failed read from an unknown variable.
    if (!b) return C::createArrayOfSizeMNO(0, 0, 0);
    auto c = C::createArrayOfSizeMNO(m, n, o);
    // The loop below writes count elements, so the container must have exactly that many; a shape
    // that does not match the block ends as an empty container.
    if (!c || uint64_t(c->length()) != b->count) return C::createArrayOfSizeMNO(0, 0, 0);
    // Writing through the const pointer is possible because the container was made just above and
    // nobody else holds it yet.
    T* out = const_cast<T*>(static_cast<const T*>(c->rawBytes()));
    const size_t width = platform::NetCDF::sizeOfType(b->type);
    for (uint64_t i = 0; i < b->count; ++i) {
        const uint8_t* p = b->bytes.data() + i * width;
        // Three routes: a real target converts directly, real to integer goes through the 32-bit
        // limit, and integer to integer goes through int32_t. For example, 2.9 becomes 2, −2.9
        // becomes −2 and 1e12 becomes the largest 32-bit integer.
        if constexpr (std::is_floating_point_v<T>) {
            out[i] = storedValue<T>(p, b->type);
        } else if (b->type == platform::NetCDF::Float || b->type == platform::NetCDF::Double) {
            out[i] = T(toInt32(storedValue<double>(p, b->type)));
        } else {
            out[i] = T(storedValue<int32_t>(p, b->type));
        }
    }
    return c;
}

// The smallest and largest finite value, when there is one.
std::optional<std::pair<double, double>> finiteRange(const VQArrayContainer& a) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN stands for "no value yet". It cannot be mistaken for data, as only finite values get as
    // far as the comparisons: NaN, 3, infinity, −1 gives the range −1 .. 3.
    double lo = nan, hi = nan;
    auto visit = [&](auto* p) {
        for (int64_t i = 0; i < a.length(); ++i) {
            const double v = double(p[i]);
            if (!std::isfinite(v)) continue;
            if (std::isnan(lo) || v < lo) lo = v;
            if (std::isnan(hi) || v > hi) hi = v;
        }
    };
    // The generic function is instantiated for each element type, so the pointer type must match
    // the container's element type exactly.
    switch (a.elementType()) {
        case VQArrayElementType::Double: visit(static_cast<const double*>(a.rawBytes())); break;
        case VQArrayElementType::Float: visit(static_cast<const float*>(a.rawBytes())); break;
        case VQArrayElementType::Int: visit(static_cast<const int32_t*>(a.rawBytes())); break;
        case VQArrayElementType::Short: visit(static_cast<const int16_t*>(a.rawBytes())); break;
        case VQArrayElementType::Character: visit(static_cast<const signed char*>(a.rawBytes())); break;
        default: return std::nullopt;
    }
    // lo and hi are set by the same first finite value, so testing one of them is enough.
    if (std::isnan(lo)) return std::nullopt;
    return std::make_pair(lo, hi);
}

}  // namespace

// Call with accessLock_ held and file_ not null. It translates the form into start and count
// lists, checks the claimed size, and reads in the stored type. The caller must already have
// checked the record and the time number.
std::optional<VQnetcdfFile::Block> VQnetcdfFile::readBlock(const Entry& e, Form form, int64_t record, int32_t time) {
    const int type = e.type();
    if (platform::NetCDF::sizeOfType(type) == 0) {
        VQMessageCenter::addMessage("The variable \"" + e.shortName() + "\" is of a type that cannot be read (type " +
                                    std::to_string(type) + "), so it is left out");
        return std::nullopt;
    }
    // The non-time dimensions, slowest-varying first.
    const std::vector<int64_t> dims(e.dimensions().rbegin(), e.dimensions().rend());
    const size_t k = dims.size();
    // One start and one count per dimension, in the order slowest to fastest. A variable without
    // dimensions leaves both lists empty, and the total below is then 1.
    std::vector<size_t> start, count;
    Block b;
    b.type = type;
    if (form == Form::Record) {
        if (k < 2 || k > 4) return b;
        // A record fixes the index in the fastest dimension and takes the others whole. With sizes
        // m = 3 and n = 100, record 2 gives start {0, 2} and count {100, 1}: 100 values, every
        // third one in the file, in the shape 100 × 1 × 1.
        for (size_t i = 0; i + 1 < k; ++i) {
            start.push_back(0);
            count.push_back(size_t(dims[i]));
        }
        start.push_back(size_t(record));
        count.push_back(1);
        b.m = int64_t(e.n());
        b.n = int64_t(e.o());
        b.o = int64_t(e.p());
    } else if (form == Form::Flat && !e.dependsOnTime()) {
        if (k > 4) return b;
        for (int64_t d : dims) {
            start.push_back(0);
            count.push_back(size_t(d));
        }
        b.m = int64_t(e.length());
        b.n = b.o = 1;
    } else {
        // The result has three sizes at most, so four dimensions give the empty block.
        if (k > 3) return b;
        for (int64_t d : dims) {
            start.push_back(0);
            count.push_back(size_t(d));
        }
        b.m = int64_t(e.m());
        b.n = int64_t(e.n());
        b.o = int64_t(e.o());
    }
    // Time is the slowest-varying dimension and therefore goes in front; a count of 1 picks a
    // single time value, so the shape set above still holds.
    if (e.dependsOnTime()) {
        start.insert(start.begin(), size_t(time));
        count.insert(count.begin(), 1);
    }
    // The sizes come from the file. They are multiplied in 128 bits and compared with the limit
    // before the buffer is reserved, so an absurd claim ends in a message and not in a huge
    // allocation.
    unsigned __int128 total = 1;
    for (size_t c : count) total *= c;
    const unsigned __int128 bytes = total * platform::NetCDF::sizeOfType(type);
    if (bytes > maxValueBytes_) {
        VQMessageCenter::addMessage("The variable \"" + e.shortName() + "\" of the file \"" + fileName_ +
                                    "\" claims more values than the file can hold.");
        return std::nullopt;
    }
    b.count = uint64_t(total);
    b.bytes.resize(size_t(bytes));
    // Nothing is read for a count of 0; the empty block is still a success.
    if (b.count > 0 && !file_->read(e.number(), start, count, type, b.bytes.data())) {
        const std::string why = file_->failure();
        // Without a reason from the platform layer the failure is passed on silently.
        if (!why.empty())
            VQMessageCenter::addMessage("The variable \"" + e.shortName() + "\" of the file \"" + fileName_ +
                                        "\" could not be read: " + why + ".");
        return std::nullopt;
    }
    return b;
}

// The common path of the array reads: find the entry, check the request and read the block under
// the lock, then convert to the element type. An unknown or empty variable, a closed file and a
// bad record or time number give null. If the block itself fails, the typed reads give an empty
// container and the natural one gives null.
std::shared_ptr<VQArrayContainer> VQnetcdfFile::read(const std::string& name, Element element, Form form,
                                                     int64_t record, VQnetCDFLocation at, bool keep) {
    auto e = entryWithName(name);
    if (!e) return nullptr;
    std::optional<Block> block;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        // m() is the size of the fastest dimension and so the number of records. With m = 3 the
        // records 0, 1 and 2 exist.
        if (form == Form::Record && (record < 0 || uint64_t(record) >= e->m())) return nullptr;
        if (!file_) {
            VQMessageCenter::addMessage("netCDF File is closed");
            return nullptr;
        }
        if (!file_->variable(e->number()) || e->length() == 0) return nullptr;
        // A time number outside the axis names no values.
        if (e->dependsOnTime() && (at.timeNumber < 0 || at.timeNumber >= e->numberOfTimeValues())) return nullptr;
        block = readBlock(*e, form, record, at.timeNumber);
    }
    // The block is a private copy, so the conversion runs after the lock is released and does not
    // hold up other readers.
    const Block* b = block ? &*block : nullptr;
    const int64_t m = b ? b->m : 0, n = b ? b->n : 0, o = b ? b->o : 0;
    std::shared_ptr<VQArrayContainer> out;
    switch (element) {
        case Element::Double: out = fill<VQDoubleArrayContainer>(b, m, n, o); break;
        case Element::Float: out = fill<VQFloatArrayContainer>(b, m, n, o); break;
        case Element::Int: out = fill<VQIntArrayContainer>(b, m, n, o); break;
        case Element::Byte: out = fill<VQCharacterArrayContainer>(b, m, n, o); break;
        // Chooses the container closest to the stored type, so that nothing is lost in the
        // conversion.
        case Element::Natural:
            if (!b) return nullptr;
            switch (e->type()) {
                case platform::NetCDF::Byte:
                case platform::NetCDF::Char: out = fill<VQCharacterArrayContainer>(b, m, n, o); break;
                case platform::NetCDF::Short:
                    // Shorts stay 16 bits wide only in a whole read without time; record reads and
                    // reads at a time value widen them to 32-bit integers. Code that takes the
                    // result must expect both containers.
                    if (form == Form::Whole && !e->dependsOnTime()) out = fill<VQShortArrayContainer>(b, m, n, o);
                    else out = fill<VQIntArrayContainer>(b, m, n, o);
                    break;
                case platform::NetCDF::Int: out = fill<VQIntArrayContainer>(b, m, n, o); break;
                case platform::NetCDF::Float: out = fill<VQFloatArrayContainer>(b, m, n, o); break;
                default: out = fill<VQDoubleArrayContainer>(b, m, n, o); break;
            }
            break;
    }
    // A failed read leaves out as an empty container, so b is tested too.
    if (keep && b && out) keepRange(*e, at.timeNumber, out);
    return out;
}

void VQnetcdfFile::keepRange(Entry& e, int32_t time, const std::shared_ptr<VQArrayContainer>& values) {
    // Asked first because finding the range goes through all values; it is true only once a range
    // was requested and its slot is still empty. If no value is finite the slot stays empty, and
    // the next such read searches again.
    if (!e.computeValueRangeFor(time)) return;
    if (auto r = finiteRange(*values)) e.setValueRangeForEntry(VQContainerRange::createWithMinMax(r->first, r->second), time);
}

std::shared_ptr<VQDoubleArrayContainer> VQnetcdfFile::readDoubleArray(const std::string& name, VQnetCDFLocation at) {
    // The static cast is valid because Element::Double yields a double container or null. Element
    // and cast have to be changed together, here and in the other typed reads.
    return std::static_pointer_cast<VQDoubleArrayContainer>(read(name, Element::Double, Form::Whole, 0, at, true));
}

std::shared_ptr<VQDoubleArrayContainer> VQnetcdfFile::readFlatDoubleArray(const std::string& name,
                                                                           VQnetCDFLocation at) {
    return std::static_pointer_cast<VQDoubleArrayContainer>(read(name, Element::Double, Form::Flat, 0, at, true));
}

std::shared_ptr<VQFloatArrayContainer> VQnetcdfFile::readFloatArray(const std::string& name, VQnetCDFLocation at) {
    // A range kept from this read is that of the values after conversion to float, so its bounds
    // can be rounded for a Double variable.
    return std::static_pointer_cast<VQFloatArrayContainer>(read(name, Element::Float, Form::Whole, 0, at, true));
}

std::shared_ptr<VQIntArrayContainer> VQnetcdfFile::readIntArray(const std::string& name, VQnetCDFLocation at) {
    // The range is not kept: truncated or limited integers would give bounds that differ from
    // those of the stored reals.
    return std::static_pointer_cast<VQIntArrayContainer>(read(name, Element::Int, Form::Whole, 0, at, false));
}

std::shared_ptr<VQCharacterArrayContainer> VQnetcdfFile::readByteArray(const std::string& name, VQnetCDFLocation at) {
    return std::static_pointer_cast<VQCharacterArrayContainer>(read(name, Element::Byte, Form::Whole, 0, at, false));
}

std::shared_ptr<VQContainerArray> VQnetcdfFile::readArray(const std::string& name, VQnetCDFLocation at) {
    auto values = read(name, Element::Natural, Form::Whole, 0, at, false);
    if (!values) return nullptr;
    auto e = entryWithName(name);
    // read() was told not to keep the range, so it is stored here, from values in their natural
    // type. An empty container has no finite value and leaves the slot alone.
    if (e && e->computeValueRangeFor(at.timeNumber))
        if (auto r = finiteRange(*values))
            e->setValueRangeForEntry(VQContainerRange::createWithBoundingRange(VQBoundingRangeCreate(r->first, r->second)),
                                     at.timeNumber);
    return VQContainerArray::createWithArray(values);
}

std::shared_ptr<VQDoubleArrayContainer> VQnetcdfFile::readDoubleArray(const std::string& name, int64_t record,
                                                                      VQnetCDFLocation at) {
    // Record reads do not keep a range, because one record covers only part of the values and
    // would fill the slot meant for all of them.
    return std::static_pointer_cast<VQDoubleArrayContainer>(read(name, Element::Double, Form::Record, record, at, false));
}

std::shared_ptr<VQFloatArrayContainer> VQnetcdfFile::readFloatArray(const std::string& name, int64_t record,
                                                                    VQnetCDFLocation at) {
    return std::static_pointer_cast<VQFloatArrayContainer>(read(name, Element::Float, Form::Record, record, at, false));
}

std::shared_ptr<VQCharacterArrayContainer> VQnetcdfFile::readByteArray(const std::string& name, int64_t record,
                                                                       VQnetCDFLocation at) {
    return std::static_pointer_cast<VQCharacterArrayContainer>(
        read(name, Element::Byte, Form::Record, record, at, false));
}

std::shared_ptr<VQContainerArray> VQnetcdfFile::readArray(const std::string& name, int64_t record,
                                                          VQnetCDFLocation at) {
    auto values = read(name, Element::Natural, Form::Record, record, at, false);
    return values ? VQContainerArray::createWithArray(values) : nullptr;
}

std::optional<double> VQnetcdfFile::readNumber(const std::string& name, VQnetCDFLocation at) {
    auto values = std::static_pointer_cast<VQDoubleArrayContainer>(
        read(name, Element::Double, Form::Whole, 0, at, false));
    // A failed read comes as an empty container and a larger variable as a longer one, so testing
    // for exactly one value rejects both.
    if (!values || values->length() != 1) return std::nullopt;
    return values->valueAtIndex(0);
}

// Goes to readBlock directly, since the bytes are needed as text and not as numbers, and therefore
// repeats the checks for a closed file and for the time number.
std::optional<std::string> VQnetcdfFile::readString(const std::string& name, VQnetCDFLocation at) {
    auto e = entryWithName(name);
    if (!e || e->type() != platform::NetCDF::Char) return std::nullopt;
    // An empty character variable is an empty string, not a missing one, and is answered without
    // touching the file.
    if (e->length() == 0) return std::string();
    const int k = e->numberOfDimensions();
    // Several rows of characters do not form one string.
    if (k > 1) return std::nullopt;
    std::optional<Block> block;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        if (!file_) {
            VQMessageCenter::addMessage("netCDF File is closed");
            return std::nullopt;
        }
        if (e->dependsOnTime() && (at.timeNumber < 0 || at.timeNumber >= e->numberOfTimeValues())) return std::nullopt;
        block = readBlock(*e, Form::Whole, 0, at.timeNumber);
    }
    if (!block) return std::nullopt;
    std::string text(block->bytes.begin(), block->bytes.end());
    // Text shorter than its dimension is padded, so it ends at the first zero byte: "abc" followed
    // by two zero bytes gives "abc". Without a zero byte find gives npos, and the whole text is
    // kept.
    text = text.substr(0, text.find('\0'));
    // Text in another encoding gives no value instead of wrong characters.
    if (!platform::TextEncoding::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::shared_ptr<VQContainerRange> VQnetcdfFile::valueRangeFor(const std::string& name, VQnetCDFLocation at) {
    auto e = entryWithName(name);
    // The first call sets up the cache and gives null. After that, a whole read as double, float
    // or natural array, or a flat one, fills the slot, and asking again returns the range. No file
    // access happens here.
    return e ? e->valueRangeFor(at.timeNumber) : nullptr;
}
