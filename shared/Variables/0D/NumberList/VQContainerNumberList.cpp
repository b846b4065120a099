/*
 * Presents one shared array container, of any of seven element types, as a list of numbers. The
 * container's element type picks the cast in each access: some paths convert to double or float,
 * while the typed getters demand an exact match. The factories replace missing numbers with an
 * empty double array and flatten double matrices into a column. Text output goes through doubles,
 * whereas storage takes the container as it is and is read back through a double array and the
 * same flattening factory.
 */
#include "shared/Variables/0D/NumberList/VQContainerNumberList.h"

#include <cstdio>
#include <cstring>

#include "platform/Files/AtomicFile.h"
#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

const char* const kInconsistent = "Internal error, inconsistent array container";

// The cast is unchecked, so callers must have tested elementType first; a wrong C would be
// undefined behaviour.
template <class C>
std::shared_ptr<C> as(const std::shared_ptr<VQArrayContainer>& a) {
    return std::static_pointer_cast<C>(a);
}

// The stored values as doubles, whatever their type.
DoubleArray asDoubles(const std::shared_ptr<VQArrayContainer>& a) {
    switch (a->elementType()) {
        case VQArrayElementType::Double: return as<VQDoubleArrayContainer>(a)->doubleArray();
        case VQArrayElementType::Float: return ConvertToDoubleArray(as<VQFloatArrayContainer>(a)->floatArray());
        case VQArrayElementType::Int: return ConvertToDoubleArray(as<VQIntArrayContainer>(a)->intArray());
        case VQArrayElementType::Short: return ConvertToDoubleArray(as<VQShortArrayContainer>(a)->shortArray());
        case VQArrayElementType::UShort: return ConvertToDoubleArray(as<VQUShortArrayContainer>(a)->UShortArray());
        case VQArrayElementType::Character:
            return ConvertToDoubleArray(as<VQCharacterArrayContainer>(a)->characterArray());
        case VQArrayElementType::UChar: return ConvertToDoubleArray(as<VQUCharArrayContainer>(a)->uCharArray());
    }
    // Reached only for a type the switch does not name, which then reads as an empty list.
    return DoubleArray();
}

// The float counterpart of asDoubles. A float has 24 significant bits, so larger integers and most
// doubles lose precision: 16777217 cannot be held and its neighbour 16777216 can.
FloatArray asFloats(const std::shared_ptr<VQArrayContainer>& a) {
    switch (a->elementType()) {
        case VQArrayElementType::Double: return ConvertToFloatArray(as<VQDoubleArrayContainer>(a)->doubleArray());
        case VQArrayElementType::Float: return as<VQFloatArrayContainer>(a)->floatArray();
        case VQArrayElementType::Int: return ConvertToFloatArray(as<VQIntArrayContainer>(a)->intArray());
        case VQArrayElementType::Short: return ConvertToFloatArray(as<VQShortArrayContainer>(a)->shortArray());
        case VQArrayElementType::UShort: return ConvertToFloatArray(as<VQUShortArrayContainer>(a)->UShortArray());
        case VQArrayElementType::Character:
            return ConvertToFloatArray(as<VQCharacterArrayContainer>(a)->characterArray());
        case VQArrayElementType::UChar: return ConvertToFloatArray(as<VQUCharArrayContainer>(a)->uCharArray());
    }
    return FloatArray();
}

// The stored container when it has the type; else the message and an empty one.
template <class C>
std::shared_ptr<C> typed(const std::shared_ptr<VQArrayContainer>& a, VQArrayElementType type, const char* message) {
    // Exact match only, with no conversion. The caller gets a usable container in either case and
    // need not test for null, but an empty result may mean the wrong type and not an empty list.
    if (a && a->elementType() == type) return as<C>(a);
    VQMessageCenter::addMessage(message);
    return C::createArrayOfLength(0);
}

// T must be the value type that C's calculateMinAndMax writes. When that reports no result, lo and
// hi stay as the caller set them.
template <class C, class T>
bool minAndMax(const std::shared_ptr<VQArrayContainer>& a, double& lo, double& hi) {
    T mn{}, mx{};
    if (!as<C>(a)->calculateMinAndMax(mn, mx)) return false;
    lo = static_cast<double>(mn);
    hi = static_cast<double>(mx);
    return true;
}

}  // namespace

VQContainerNumberList::Ptr VQContainerNumberList::initWithNumberList(std::shared_ptr<VQArrayContainer> numbers) {
    // Lists made through the factories therefore have a container; the null tests in the methods
    // cover a list constructed directly with none.
    if (!numbers) numbers = VQDoubleArrayContainer::createArrayOfLength(0);
    return std::make_shared<VQContainerNumberList>(std::move(numbers));
}

VQContainerNumberList::Ptr VQContainerNumberList::createWithNumber(double value) {
    auto a = VQDoubleArrayContainer::createArrayOfLength(1);
    a->setValueAtIndex(value, 0);
    return initWithNumberList(a);
}

VQContainerNumberList::Ptr VQContainerNumberList::createWithArray(std::shared_ptr<VQArrayContainer> numbers) {
    if (!numbers) return nullptr;
    // An empty array or a single column is wrapped as it is, whatever its element type, and stays
    // shared with the caller.
    if (numbers->length() == 0 || (numbers->n() == 1 && numbers->o() == 1)) return initWithNumberList(numbers);
    // Flattening below copies raw doubles, so a matrix of another type gives no list.
    if (numbers->elementType() != VQArrayElementType::Double) return nullptr;
    const int64_t n = numbers->length();
    auto column = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n));
    // Values keep their stored order: a 2 by 3 matrix becomes a column of 6, copied as 48 bytes.
    // The new column is independent of the matrix.
    std::memcpy(column->mutableDoublePointer(), numbers->rawBytes(), static_cast<size_t>(n) * sizeof(double));
    return initWithNumberList(column);
}

VQContainerNumberList::Ptr VQContainerNumberList::createEmpty() {
    // An empty list is of type Double, so isDouble holds for it and doubleNumbers needs no
    // conversion.
    return initWithNumberList(VQDoubleArrayContainer::createArrayOfLength(0));
}

std::string VQContainerNumberList::descriptionFor(const std::string& name, VQDataStorage& storage) {
    std::string resolved = storage.resolveNameAllowingRedirection(name);
    int64_t m = 0, n = 0, o = 0;
    // Only the stored size is asked for, so the numbers need not be loaded. An unknown name and a
    // variable with no rows both read as "Empty"; 10 by 3 by 1 gives "30 numbers".
    if (resolved.empty() || !storage.getSizeOfVariable(resolved, m, n, o) || m == 0) return "Empty";
    return std::to_string(m * n * o) + " numbers";
}

VQValue VQContainerNumberList::returnParameter(const std::optional<std::string>& name) const {
    // The count is given for Double lists, and other element types answer 0. Other parameter names
    // go to the base class.
    if (name && *name == "Length") return VQNumber::integer(isDouble() ? length() : 0);
    return VQContainer::returnParameter(name);
}

std::string VQContainerNumberList::description() const {
    const int64_t n = length();
    if (n == 0) return "No Numbers";
    DoubleArray v = asDoubles(numbers_);
    // Up to five values are written out in full. Six values 1 to 6 show the count, then 1, 2, an
    // ellipsis, 5 and 6, so a long list stays on a short line.
    if (n > 5)
        return "(# = " + VQNumberFormatter::convertToLocalizedCount(n) + "): " + VQTextG(v(0)) + ", " + VQTextG(v(1)) +
               ", ..., " + VQTextG(v(n - 2)) + ", " + VQTextG(v(n - 1));
    std::string text = VQTextG(v(0));
    for (int64_t i = 1; i < n; ++i) text += ", " + VQTextG(v(i));
    return text;
}

// Reads the one element in its own type instead of converting the whole array: Double and Float
// come back as real numbers, the integer types and both character types as integers. The index is
// passed on as given, so its range is the container's matter.
VQValue VQContainerNumberList::numberAtIndex(int32_t index) const {
    if (!numbers_) return {};
    switch (numbers_->elementType()) {
        case VQArrayElementType::Double: return VQNumber::real(as<VQDoubleArrayContainer>(numbers_)->valueAtIndex(index));
        case VQArrayElementType::Float: return VQNumber::real(as<VQFloatArrayContainer>(numbers_)->valueAtIndex(index));
        case VQArrayElementType::Int: return VQNumber::integer(as<VQIntArrayContainer>(numbers_)->valueAtIndex(index));
        case VQArrayElementType::Short: return VQNumber::integer(as<VQShortArrayContainer>(numbers_)->valueAtIndex(index));
        case VQArrayElementType::UShort:
            return VQNumber::integer(as<VQUShortArrayContainer>(numbers_)->valueAtIndex(index));
        case VQArrayElementType::Character:
            return VQNumber::integer(as<VQCharacterArrayContainer>(numbers_)->valueAtIndex(index));
        case VQArrayElementType::UChar: return VQNumber::integer(as<VQUCharArrayContainer>(numbers_)->valueAtIndex(index));
    }
    return {};
}

std::shared_ptr<VQContainerArray> VQContainerNumberList::asArray() const {
    if (!numbers_) {
        VQMessageCenter::seriousErrorMessage("Missing case");
        return VQContainerArray::createEmpty();
    }
    // The container is handed over with its element type unchanged.
    return VQContainerArray::createWithArray(numbers_);
}

// For a Double list the result is the stored container itself, so changes made through it show in
// this list. Other element types are converted, and changes to the result do not reach the stored
// values.
std::shared_ptr<VQDoubleArrayContainer> VQContainerNumberList::doubleNumbers() const {
    if (!numbers_) {
        VQMessageCenter::addMessage(kInconsistent);
        return VQDoubleArrayContainer::createArrayOfLength(0);
    }
    if (isDouble()) return as<VQDoubleArrayContainer>(numbers_);
    if (isFloat()) return as<VQFloatArrayContainer>(numbers_)->convertToDouble();
    return VQDoubleArrayContainer::createArrayWithConstObject(asDoubles(numbers_));
}

std::shared_ptr<VQFloatArrayContainer> VQContainerNumberList::floatNumbers() const {
    if (!numbers_) {
        VQMessageCenter::addMessage(kInconsistent);
        return VQFloatArrayContainer::createArrayOfLength(0);
    }
    // As with doubleNumbers, a matching type gives the stored container itself; the other types,
    // Double included, are converted through asFloats and may lose precision.
    if (isFloat()) return as<VQFloatArrayContainer>(numbers_);
    return VQFloatArrayContainer::createArrayWithConstObject(asFloats(numbers_));
}

// Unlike doubleNumbers and floatNumbers, this getter and the four after it never convert. Check
// the element type before calling, or the user sees a message and the result is empty.
std::shared_ptr<VQIntArrayContainer> VQContainerNumberList::intNumbers() const {
    return typed<VQIntArrayContainer>(
        numbers_, VQArrayElementType::Int,
        "Asking an array container for a integer array, but this arrays has a different type");
}

std::shared_ptr<VQShortArrayContainer> VQContainerNumberList::shortNumbers() const {
    return typed<VQShortArrayContainer>(
        numbers_, VQArrayElementType::Short,
        "Asking an array container for a short integer array, but this arrays has a different type");
}

std::shared_ptr<VQUShortArrayContainer> VQContainerNumberList::unsignedShortNumbers() const {
    return typed<VQUShortArrayContainer>(
        numbers_, VQArrayElementType::UShort,
        "Asking an array container for an unsigned short array, but this arrays has a different type");
}

// Character and UChar are separate types here, so a UChar list is refused even though both hold
// single bytes.
std::shared_ptr<VQCharacterArrayContainer> VQContainerNumberList::characterNumbers() const {
    return typed<VQCharacterArrayContainer>(
        numbers_, VQArrayElementType::Character,
        "Asking an array container for a character array, but this arrays has a different type");
}

std::shared_ptr<VQUCharArrayContainer> VQContainerNumberList::unsignedCharArrayContainer() const {
    return typed<VQUCharArrayContainer>(
        numbers_, VQArrayElementType::UChar,
        "Asking an array container for an unsigned character array, but this arrays has a different type");
}

bool VQContainerNumberList::isEqualTo(const VQContainer& other) const {
    auto list = dynamic_cast<const VQContainerNumberList*>(&other);
    if (!list) {
        VQMessageCenter::addMessage("Internal error, not comparing to number list, please report");
        return false;
    }
    const auto& a = numbers_;
    const auto& b = list->numbers_;
    // Tested before the shortcuts below, so a list without a container equals nothing, not even
    // itself, and two empty lists of different types are unequal.
    if (!a || !b || a->elementType() != b->elementType()) return false;
    if (a == b || (a->length() == 0 && b->length() == 0)) return true;
    // The shape has to agree as well as the count: 6 by 1 and 2 by 3 hold the same number of
    // values but differ. It also makes the byte lengths equal for the comparison below.
    if (a->m() != b->m() || a->n() != b->n() || a->o() != b->o()) return false;
    if (a->rawBytes() == b->rawBytes()) return true;
    // Compares bits, not numeric values: 0.0 and -0.0 differ, while two NaNs with the same bits
    // are equal, which the == operator would deny.
    return std::memcmp(a->rawBytes(), b->rawBytes(), static_cast<size_t>(a->length()) * a->bytesPerElement()) == 0;
}

// Answers for Double lists alone; none stands for an empty list as well as for another element
// type. valueRange covers the other types.
std::optional<double> VQContainerNumberList::minimumValue() const {
    if (!isDouble() || length() == 0) return std::nullopt;
    return as<VQDoubleArrayContainer>(numbers_)->minValue();
}

std::optional<double> VQContainerNumberList::maximumValue() const {
    if (!isDouble() || length() == 0) return std::nullopt;
    return as<VQDoubleArrayContainer>(numbers_)->maxValue();
}

// Finds both ends in the stored type and widens them to double afterwards, so no converted copy of
// the array is needed. Without a container, or when no minimum and maximum are found, the range is
// the invalid one, which callers must expect.
VQBoundingRange VQContainerNumberList::valueRange() const {
    if (!numbers_) return VQBoundingRangeCreateInvalid();
    double lo = 0, hi = 0;
    bool found = false;
    switch (numbers_->elementType()) {
        case VQArrayElementType::Double: found = minAndMax<VQDoubleArrayContainer, double>(numbers_, lo, hi); break;
        case VQArrayElementType::Float: found = minAndMax<VQFloatArrayContainer, float>(numbers_, lo, hi); break;
        case VQArrayElementType::Int: found = minAndMax<VQIntArrayContainer, int32_t>(numbers_, lo, hi); break;
        case VQArrayElementType::Short: found = minAndMax<VQShortArrayContainer, short>(numbers_, lo, hi); break;
        case VQArrayElementType::UShort:
            found = minAndMax<VQUShortArrayContainer, unsigned short>(numbers_, lo, hi);
            break;
        case VQArrayElementType::Character: found = minAndMax<VQCharacterArrayContainer, char>(numbers_, lo, hi); break;
        case VQArrayElementType::UChar: found = minAndMax<VQUCharArrayContainer, unsigned char>(numbers_, lo, hi); break;
    }
    return found ? VQBoundingRangeCreate(lo, hi) : VQBoundingRangeCreateInvalid();
}

void VQContainerNumberList::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    // The base class saves its part first, then the array goes under the same name. readNumberList
    // reads both back from one resolved name.
    VQContainer::saveIntoFile(storage, name);
    if (numbers_) storage.writeArray(*numbers_, name);
}

// Writes the count on the first line and then one value a line, so three numbers take four lines;
// a list without a container writes a count of 0. It stops at the first failed write, and the
// stream stays open for the caller.
bool VQContainerNumberList::appendAsText(FILE* stream) const {
    if (!stream) return false;
    DoubleArray v = numbers_ ? asDoubles(numbers_) : DoubleArray();
    bool ok = VQWriteText(stream, std::to_string(v.Length()) + "\n");
    for (long i = 0; ok && i < v.Length(); ++i) ok = VQWriteText(stream, VQText16(v(i)) + "\n");
    return ok;
}

bool VQContainerNumberList::saveAsAsciiFile(const std::string& path) const {
    // A new version beside the path, renamed into place only when whole, so a
    // failed write leaves an earlier file as it was.
    platform::AtomicFile file(path);
    std::FILE* f = file.openStream();
    if (!f) return false;
    DoubleArray v = numbers_ ? asDoubles(numbers_) : DoubleArray();
    bool ok = true;
    // The values alone, without the leading count that appendAsText writes.
    for (long i = 0; ok && i < v.Length(); ++i) ok = VQWriteText(f, VQText16(v(i)) + "\n");
    // Closing comes first in the condition so that it happens even after a failed write. Buffered
    // data may reach the disk only now, so a failed close also counts as a failed save.
    ok = std::fclose(f) == 0 && ok;
    // Must come before commit, which decides whether the new version takes the place of the
    // earlier file.
    if (!ok) file.markFailed("Could not write the numbers");
    return file.commit();
}

std::shared_ptr<VQContainer> VQContainerNumberList::readNumberList(VQDataStorage& storage, const std::string& name) {
    // Redirections are followed once, and the resolved name serves both reads below, so the array
    // and the base class data come from the same variable.
    std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto array = storage.readDoubleArray(resolved);
    if (!array) return nullptr;
    // A stored matrix comes back as a single column, by the flattening in createWithArray.
    auto list = createWithArray(array);
    if (list) list->readFromFile(storage, resolved);
    return list;
}

// Has to run before stored variables of type "NumberList" are read, as it is what links that type
// name to readNumberList.
void VQContainerNumberList::registerReader() { VQDataStorage::registerContainerReader("NumberList", readNumberList); }
