/*
 * Keeps an interval as two ends plus a separate empty mark, and orders, widens, crops and stores
 * it. The ends hold numbers even while the mark is set, so union, crop and bounding range test the
 * mark before they use them. The factories put two numbers in order through initWithMinMax, while
 * the archive decoder hands ends and mark to the constructor as stored. A data file tells an empty
 * range by the array length alone, and readRange turns that back once registerReader has tied it
 * to the type name.
 */
#include "shared/Variables/1D/Range/VQContainerRange.h"

#include <algorithm>
#include <cmath>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/VQContainerTextForm.h"

VQContainerRange::Ptr VQContainerRange::initWithMinMax(double a, double b) {
    return std::make_shared<VQContainerRange>(std::min(a, b), std::max(a, b), false);
}

VQContainerRange::Ptr VQContainerRange::initEmpty() { return std::make_shared<VQContainerRange>(0, 0, true); }

VQContainerRange::Ptr VQContainerRange::createWithMinMax(double a, double b) {
    // Tested before ordering because std::min and std::max compare with <, which is false for a
    // NaN: (1, NaN) would quietly become the range 1 to 1.
    if (std::isnan(a) || std::isnan(b)) {
        VQMessageCenter::addMessageLongVersion("Internal error",
                                               "+ (VQContainerRange *)createWithMin:max: called with NaN arguments.");
        return nullptr;
    }
    return initWithMinMax(a, b);
}

VQContainerRange::Ptr VQContainerRange::createWithBoundingRange(const VQBoundingRange& range) {
    // A bounding range that could not be found counts as empty too, and its ends are not read.
    if (!range.couldBeFound || range.isEmpty) return createEmpty();
    return initWithMinMax(range.minR, range.maxR);
}

VQContainerRange::Ptr VQContainerRange::createFromTextFile(FILE* stream) {
    double v[2];
    if (!VQScanDoubles(stream, v, 2)) return nullptr;
    return createWithMinMax(v[0], v[1]);
}

void VQContainerRange::unionWithMinMax(double a, double b) {
    // The ends of an empty range must not take part: the 0 and 0 from initEmpty joined with 5 and
    // 8 would give 0 to 8 instead of 5 to 8.
    if (isEmpty_) {
        minV_ = a;
        maxV_ = b;
        isEmpty_ = false;
        return;
    }
    minV_ = std::min(minV_, a);
    maxV_ = std::max(maxV_, b);
}

void VQContainerRange::setMinMax(double a, double b) {
    minV_ = a;
    maxV_ = b;
    if (a > b) isEmpty_ = true;
}

VQContainerRange::Ptr VQContainerRange::cropWith1D(const Ptr& other) {
    if (!other) return nullptr;
    // Both empty tests come before the comparison of ends. Two of these exits return an existing
    // object, not a copy, so a later setMinMax on the result also changes that operand.
    if (other->isEmpty_) return other;
    if (isEmpty_) return std::static_pointer_cast<VQContainerRange>(shared_from_this());
    // The comparisons are strict, so ranges that just touch still meet: 0 to 2 cropped with 2 to 5
    // gives the non-empty range 2 to 2.
    if (other->minV_ > maxV_ || minV_ > other->maxV_) return createEmpty();
    return initWithMinMax(std::max(minV_, other->minV_), std::min(maxV_, other->maxV_));
}

VQBoundingRange VQContainerRange::boundingRange() const {
    return isEmpty_ ? VQBoundingRangeCreateEmpty() : VQBoundingRangeCreate(minV_, maxV_);
}

VQValue VQContainerRange::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "Left") return VQNumber::real(minV_);
    if (name && *name == "Right") return VQNumber::real(maxV_);
    if (name && *name == "Width") return VQNumber::real(maxV_ - minV_);
    return VQContainer::returnParameter(name);
}

VQNumber VQContainerRange::numericalPropertyNamed(const std::string& name) const {
    if (auto v = componentAsANumber(name)) return *v;
    VQMessageCenter::seriousErrorMessage("Asking for an invalid extension for range - " + name);
    return VQNumber::real(std::nan(""));
}

std::optional<VQNumber> VQContainerRange::componentAsANumber(const std::string& name) const {
    if (name == "min") return VQNumber::real(minV_);
    if (name == "max") return VQNumber::real(maxV_);
    return std::nullopt;
}

std::string VQContainerRange::description() const { return isEmpty_ ? "Empty" : VQRangeText(minV_, maxV_); }

void VQContainerRange::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto a = VQDoubleArrayContainer::createArrayOfLength(isEmpty_ ? 0 : 2);
    if (!isEmpty_) {
        a->setValueAtIndex(minV_, 0);
        a->setValueAtIndex(maxV_, 1);
    }
    storage.writeDoubleArray(*a, name);
}

bool VQContainerRange::appendAsText(FILE* stream) const {
    return VQWriteText(stream, VQText16(minV_) + " " + VQText16(maxV_) + "\n");
}

void VQContainerRange::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQContainer::encodeWithCoder(coder);
    // Unlike the stored array, the archive keeps the ends of an empty range as well as its mark.
    coder.encodeDouble("minv", minV_);
    coder.encodeDouble("maxv", maxV_);
    coder.encodeBool("Empty", isEmpty_);
}

VQContainerRange::Ptr VQContainerRange::initWithCoder(const platform::KeyedUnarchiver& coder) {
    auto r = std::make_shared<VQContainerRange>(coder.decodeDouble("minv"), coder.decodeDouble("maxv"),
                                                coder.decodeBool("Empty"));
    r->initWithSerialNumberCoder(coder);
    return r;
}

std::shared_ptr<VQContainer> VQContainerRange::readRange(VQDataStorage& storage, const std::string& name) {
    auto a = storage.readDoubleArray(storage.resolveNameAllowingRedirection(name));
    if (!a) return nullptr;
    if (a->length() == 0) return createEmpty();
    if (a->length() != 2) {
        VQMessageCenter::addMessage("Error when reading a range, incorrect length stored in file.");
        return nullptr;
    }
    double lo = a->valueAtIndex(0), hi = a->valueAtIndex(1);
    // NaN ends from a file become an empty range without a message; createWithMinMax would report
    // them and return none.
    if (std::isnan(lo) || std::isnan(hi)) return createEmpty();
    return createWithMinMax(lo, hi);
}

void VQContainerRange::registerReader() { VQDataStorage::registerContainerReader("Range", readRange); }
