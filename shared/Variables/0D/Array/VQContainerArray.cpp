/*
 * Lets a typed array travel as a general data value while keeping its own element type. Nearly
 * every method passes array_ to VQWithTypedArray with two callables: one receives the array as its
 * concrete class, the other answers when there is no array of a known type. Getters hand out the
 * stored array itself when the type fits, and otherwise a converted or an empty one. Copies,
 * comparison and the archive form work in the stored type, and the archive names that type in
 * text, so encodeWithCoder and initWithCoder have to agree on the spelling.
 */
#include "shared/Variables/0D/Array/VQContainerArray.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQArrayElementDispatch.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

const char* const kInconsistent = "Internal error, inconsistent array container";

// Display text for description() only. Archives use the names from VQArrayArchiveTypeName, so
// wording changed here does not affect stored data.
const char* descriptionPrefix(VQArrayElementType type) {
    switch (type) {
        case VQArrayElementType::Double: return "double - ";
        case VQArrayElementType::Float: return "float - ";
        case VQArrayElementType::Int: return "int - ";
        case VQArrayElementType::Short: return "short - ";
        case VQArrayElementType::UShort: return "u short - ";
        case VQArrayElementType::Character: return "char - ";
        case VQArrayElementType::UChar: return "u char - ";
    }
    return "";
}

// Floats are widened exactly, so a stored 0.1f reads back as about 0.100000001, not 0.1. The
// integer element types all fit into int64_t without loss.
template <class T>
VQNumber numberOf(T value) {
    if constexpr (std::is_floating_point_v<T>)
        return VQNumber::real(static_cast<double>(value));
    else
        return VQNumber::integer(static_cast<int64_t>(value));
}

auto none = [] { return std::optional<VQNumber>(); };

// The stored narrow array when it is of type C; else the report and an empty one.
template <class C>
std::shared_ptr<C> narrowOrEmpty(const std::shared_ptr<VQArrayContainer>& a, const char* message, bool sized) {
    // The cast of a null pointer is null too, so a container with no array gets the same report as
    // one of another type. The flag sized only picks the form of the empty result: 0 x 0 x 0 or
    // length 0.
    if (auto t = std::dynamic_pointer_cast<C>(a)) return t;
    VQMessageCenter::addMessage(message);
    return sized ? C::createArrayOfSizeMNO(0, 0, 0) : C::createArrayOfLength(0);
}

}  // namespace

// These names are part of the archive format: each is written as the value of "Type" and also as
// the key of the array. initWithCoder compares against the same spellings, so a name changed in
// one place leaves existing archives without a match.
const char* VQArrayArchiveTypeName(VQArrayElementType type) {
    switch (type) {
        case VQArrayElementType::Double: return "Double";
        case VQArrayElementType::Float: return "Float";
        case VQArrayElementType::Int: return "Int";
        case VQArrayElementType::Short: return "Short";
        case VQArrayElementType::UShort: return "UShort";
        case VQArrayElementType::Character: return "Char";
        case VQArrayElementType::UChar: return "UChar";
    }
    return "";
}

// After this constructor array_ is never null: a null pointer or an array of no known type is
// reported and replaced by an empty double array. Only the private NoArray constructor leaves it
// null.
VQContainerArray::VQContainerArray(std::shared_ptr<VQArrayContainer> array) : array_(std::move(array)) {
    const bool known = VQWithTypedArray(array_, [](const auto&) { return true; }, [] { return false; });
    if (!known) {
        VQMessageCenter::seriousErrorMessage("Invalid type handed to ContainerArary");
        array_ = VQDoubleArrayContainer::createArrayOfLength(0);
    }
}

VQContainerArray::Ptr VQContainerArray::createWithArray(std::shared_ptr<VQArrayContainer> array) {
    // Checked here because the constructor would report a null array as a serious error and put an
    // empty one in its place.
    if (!array) return nullptr;
    return std::make_shared<VQContainerArray>(std::move(array));
}

VQContainerArray::Ptr VQContainerArray::createEmpty() {
    return std::make_shared<VQContainerArray>(VQDoubleArrayContainer::createArrayOfLength(0));
}

// The result shares storage with this container, so a caller that writes to it changes this value
// too. The empty fallback is built anew on each call and is not kept.
std::shared_ptr<VQArrayContainer> VQContainerArray::numbersArray() const {
    if (array_) return array_;
    return VQDoubleArrayContainer::createArrayOfLength(0);
}

// A double array is returned as stored, not copied, so treat the result as shared. Other types
// yield a separate converted array on each call, which makes repeated calls on large data costly;
// keep the result instead.
std::shared_ptr<VQDoubleArrayContainer> VQContainerArray::doubleNumbers() const {
    return VQWithTypedArray(
        array_,
        [](const auto& t) -> std::shared_ptr<VQDoubleArrayContainer> {
            using C = typename std::decay_t<decltype(t)>::element_type;
            if constexpr (std::is_same_v<C, VQDoubleArrayContainer>)
                return t;
            else if constexpr (std::is_same_v<C, VQFloatArrayContainer>)
                return t->convertToDouble();
            else
                return VQDoubleArrayContainer::createArrayWithConstObject(ConvertToDoubleArray(t->arrayHandle()));
        },
        [] {
            VQMessageCenter::addMessage(kInconsistent);
            return VQDoubleArrayContainer::createArrayOfLength(0);
        });
}

// A float array comes back as stored. Others are converted and may lose precision: a float has 24
// significant bits, so an integer entry of 16777217 cannot be held exactly.
std::shared_ptr<VQFloatArrayContainer> VQContainerArray::floatNumbers() const {
    return VQWithTypedArray(
        array_,
        [](const auto& t) -> std::shared_ptr<VQFloatArrayContainer> {
            using C = typename std::decay_t<decltype(t)>::element_type;
            if constexpr (std::is_same_v<C, VQFloatArrayContainer>)
                return t;
            else
                return VQFloatArrayContainer::createArrayWithMutableObject(ConvertToFloatArray(t->arrayHandle()));
        },
        [] {
            VQMessageCenter::addMessage(kInconsistent);
            return VQFloatArrayContainer::createArrayOfLength(0);
        });
}

std::shared_ptr<VQIntArrayContainer> VQContainerArray::intNumbers() const {
    // Returns before the report below, so only a differing type or a missing array produces the
    // message.
    if (isInt()) return std::dynamic_pointer_cast<VQIntArrayContainer>(array_);
    VQMessageCenter::addMessage(
        "Asking an array container for an integer array, but this arrays has a different type");
    return VQWithTypedArray(
        array_,
        [](const auto& t) -> std::shared_ptr<VQIntArrayContainer> {
            using C = typename std::decay_t<decltype(t)>::element_type;
            // The generic callable is compiled for every array class, so this case has to exist,
            // although isInt() has already dealt with integer arrays above.
            if constexpr (std::is_same_v<C, VQIntArrayContainer>)
                return t;
            else
                return VQIntArrayContainer::createArrayWithMutableObject(ConvertToIntArray(t->arrayHandle()));
        },
        [] {
            // With no array this is the second message of the call, after the one about the
            // differing type.
            VQMessageCenter::addMessage(kInconsistent);
            return VQIntArrayContainer::createArrayOfSizeMNO(0, 0, 0);
        });
}

std::shared_ptr<VQShortArrayContainer> VQContainerArray::shortNumbers() const {
    return narrowOrEmpty<VQShortArrayContainer>(
        array_, "Asking an array container for a short array, but this arrays has a different type", true);
}

std::shared_ptr<VQUShortArrayContainer> VQContainerArray::unsignedShortNumbers() const {
    return narrowOrEmpty<VQUShortArrayContainer>(
        array_, "Asking an array container for an unsigned short array, but this arrays has a different type", true);
}

std::shared_ptr<VQCharacterArrayContainer> VQContainerArray::characterNumbers() const {
    return narrowOrEmpty<VQCharacterArrayContainer>(
        array_, "Asking an array container for a character array, but this arrays has a different type", false);
}

std::shared_ptr<VQUCharArrayContainer> VQContainerArray::unsignedCharArrayContainer() const {
    return narrowOrEmpty<VQUCharArrayContainer>(
        array_, "Asking an array container for an unsigned character array, but this arrays has a different type",
        false);
}

VQNumber VQContainerArray::numberAtIndex(int32_t index) const {
    // The result type has no room for "none", so a missing array is answered with a NaN, while
    // numberAtIJ and numberAtIJK return an empty optional.
    return VQWithTypedArray(
        array_, [&](const auto& t) { return numberOf(t->valueAtIndex(static_cast<uint64_t>(index))); },
        [] { return VQNumber::real(static_cast<double>(std::numeric_limits<float>::quiet_NaN())); });
}

std::optional<VQNumber> VQContainerArray::numberAtIJ(uint64_t i, uint64_t j) const {
    return VQWithTypedArray(
        array_,
        [&](const auto& t) {
            return std::optional<VQNumber>(numberOf(t->valueAtIJ(static_cast<long>(i), static_cast<long>(j))));
        },
        none);
}

std::optional<VQNumber> VQContainerArray::numberAtIJK(uint64_t i, uint64_t j, uint64_t k) const {
    return VQWithTypedArray(
        array_,
        [&](const auto& t) {
            return std::optional<VQNumber>(
                numberOf(t->valueAtIJK(static_cast<long>(i), static_cast<long>(j), static_cast<long>(k))));
        },
        none);
}

// Works through doubleNumbers(), so any other element type is converted in full for this one
// value. With no array that call also reports an inconsistency before none is returned. When both
// ends are needed, valueRange() gets them without the conversion.
std::optional<double> VQContainerArray::minimumValue() const {
    auto d = doubleNumbers();
    if (d->length() == 0) return std::nullopt;
    return d->minValue();
}

std::optional<double> VQContainerArray::maximumValue() const {
    auto d = doubleNumbers();
    if (d->length() == 0) return std::nullopt;
    return d->maxValue();
}

VQBoundingRange VQContainerArray::valueRange() const {
    return VQWithTypedArray(
        array_,
        [](const auto& t) {
            // lo and hi are in the element type and are used only when calculateMinAndMax
            // succeeds. Their starting zeros never reach the caller.
            typename std::decay_t<decltype(t)>::element_type::ElementType lo{}, hi{};
            if (!t->calculateMinAndMax(lo, hi)) return VQBoundingRangeCreateInvalid();
            return VQBoundingRangeCreate(static_cast<double>(lo), static_cast<double>(hi));
        },
        [] { return VQBoundingRangeCreateInvalid(); });
}

VQValue VQContainerArray::returnParameter(const std::optional<std::string>& name) const {
    if (name) {
        if (*name == "Length") return VQNumber::integer(length());
        if (*name == "M") return VQNumber::integer(m());
        if (*name == "N") return VQNumber::integer(n());
        if (*name == "O") return VQNumber::integer(o());
    }
    return VQContainer::returnParameter(name);
}

bool VQContainerArray::isEqualTo(const VQContainer& other) const {
    const auto* that = dynamic_cast<const VQContainerArray*>(&other);
    if (!that) {
        VQMessageCenter::addMessage("Internal error, not comparing to array, please report");
        return false;
    }
    // The element type is compared first because equal bytes mean different values in different
    // types. A container with no array equals nothing, not even another such container.
    if (!array_ || !that->array_ || array_->elementType() != that->array_->elementType()) return false;
    const VQArrayContainer& a = *array_;
    const VQArrayContainer& b = *that->array_;
    // Two arrays of the same type that both hold no storage count as equal before any sizes are
    // looked at.
    if (!a.hasArray() && !b.hasArray()) return true;
    // Shared storage of the same length is equal by definition, which spares reading the entries.
    if (a.rawBytes() == b.rawBytes() && a.length() == b.length()) return true;
    if (a.m() != b.m() || a.n() != b.n() || a.o() != b.o()) return false;
    // The sizes are known to match here, so one byte count serves both sides: 3 x 4 floats give 12
    // * 4 = 48 bytes. Comparing bytes means that 0.0 and -0.0 differ, while NaNs with the same
    // bits are equal.
    const size_t bytes = static_cast<size_t>(a.length()) * a.bytesPerElement();
    return bytes == 0 || std::memcmp(a.rawBytes(), b.rawBytes(), bytes) == 0;
}

std::string VQContainerArray::description() const {
    const int32_t mm = static_cast<int32_t>(m()), nn = static_cast<int32_t>(n()), oo = static_cast<int32_t>(o());
    // Also covers a missing array, for which m() is 0. The last line reads array_ without a check
    // and relies on this return.
    if (mm == 0) return "Empty";
    std::string text;
    // An array with more than one column or slice shows its sizes only: 3 x 4 x 1 gives "3 x 4",
    // and 1 x 1 x 5 gives "1 x 1 x 5". A single column of five integers ends as "int - 5 x 1", and
    // only up to three entries are listed by value.
    if (nn != 1 || oo != 1) {
        text = std::to_string(mm) + " x " + std::to_string(nn);
        if (oo != 1) text += " x " + std::to_string(oo);
    } else if (mm > 3) {
        text = std::to_string(mm) + " x 1";
    } else {
        text = std::to_string(mm) + " x 1 - ";
        for (int32_t i = 0; i < mm; ++i) text += (i ? ", " : "") + VQTextG(numberAtIndex(i).doubleValue());
    }
    return descriptionPrefix(array_->elementType()) + text;
}

VQContainerArray::Ptr VQContainerArray::mutableCopy() const {
    return VQWithTypedArray(
        array_,
        [](const auto& t) -> Ptr {
            using C = typename std::decay_t<decltype(t)>::element_type;
            // An array without storage has nothing to copy, so the result is an empty array of the
            // same type.
            if (!t->heldArray()) return createWithArray(C::createArrayOfLength(0));
            return createWithArray(C::createArrayWithMutableObject(t->heldArray()->Copy()));
        },
        [this]() -> Ptr {
            // doubleNumbers() adds its own report here and supplies an empty double array, so the
            // caller still gets a container and not null.
            VQMessageCenter::seriousErrorMessage("Invalid array type");
            return createWithArray(doubleNumbers());
        });
}

VQContainerArray::Ptr VQContainerArray::mutableArrayWithSameSizeAndType() const {
    return VQWithTypedArray(
        array_,
        [](const auto& t) -> Ptr {
            using C = typename std::decay_t<decltype(t)>::element_type;
            return createWithArray(C::createArrayOfSizeMNO(t->m(), t->n(), t->o()));
        },
        []() -> Ptr {
            VQMessageCenter::seriousErrorMessage("Unsupported type");
            return createWithArray(VQDoubleArrayContainer::createArrayOfSizeMNO(0, 0, 0));
        });
}

void VQContainerArray::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQWithTypedArray(
        array_,
        [&](const auto& t) {
            // The array writes its keys into an archiver of its own, so they cannot clash with
            // "Type". A float array gives "Type" = "Float" and, under "Float", the nested
            // dictionary. The nested root is taken only after the array has been encoded. With no
            // array nothing is written.
            platform::KeyedArchiver nested;
            t->encodeWithCoder(nested);
            const char* type = VQArrayArchiveTypeName(t->elementType());
            coder.encodeString("Type", type);
            coder.encodeObject(type, nested.root());
        },
        [] {});
}

VQContainerArray::Ptr VQContainerArray::initWithCoder(const platform::KeyedUnarchiver& coder) {
    const std::string type = coder.decodeString("Type");
    // The type name read first is itself the key of the array's dictionary. A missing entry, or
    // one that is not a dictionary, leaves array null, as an unknown name does.
    const platform::PropertyList* object = coder.decodeObject(type);
    std::shared_ptr<VQArrayContainer> array;
    if (object && object->isDictionary()) {
        const platform::KeyedUnarchiver inner(*object);
        if (type == "Double") array = VQDoubleArrayContainer::initWithCoder(inner);
        else if (type == "Float") array = VQFloatArrayContainer::initWithCoder(inner);
        else if (type == "Int") array = VQIntArrayContainer::initWithCoder(inner);
        else if (type == "Short") array = VQShortArrayContainer::initWithCoder(inner);
        else if (type == "UShort") array = VQUShortArrayContainer::initWithCoder(inner);
        else if (type == "Char") array = VQCharacterArrayContainer::initWithCoder(inner);
        else if (type == "UChar") array = VQUCharArrayContainer::initWithCoder(inner);
    }
    // The public constructor would report the null array and substitute an empty double one,
    // hiding that nothing was decoded. Plain new is used because make_shared cannot reach the
    // private constructor.
    if (!array) return Ptr(new VQContainerArray(NoArray{}));
    return std::make_shared<VQContainerArray>(std::move(array));
}
