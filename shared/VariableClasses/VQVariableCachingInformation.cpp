/*
 * Keeps a byte total for cached containers in which storage shared under one serial number counts
 * once. Adding a value raises the use count of its serial number and removing it lowers the count;
 * that count decides whether the shared bytes belong to the change in the total. The counts, the
 * total and the last shared object change together under one lock, so they have to be updated as a
 * unit. Caching serial numbers come from a separate counter.
 */
#include "shared/VariableClasses/VQVariableCachingInformation.h"

#include <set>

#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Support/Misc/VQSerialNumber.h"

namespace {

// Caching serial numbers form a sequence of their own, apart from the
// process-wide counter. The first number is drawn and dropped, so the first
// one handed out is 2.
VQSerialNumber& cachingCounter() {
    static VQSerialNumber counter;
    // A static initializer runs once even when first calls race, so exactly one number is dropped.
    static const bool firstDropped = (counter.uniqueNumber(), true);
    (void)firstDropped;
    return counter;
}

}  // namespace

bool VQVariableCachingInformation::useCachingInformationFor(const std::string& typeName) {
    static const std::set<std::string> names = {
        "StructuredMesh2D",         "StructuredVectorField2D", "StructuredGrid2D",       "StructuredMesh3D",
        "StructuredVectorField3D",  "StructuredGrid3D",        "PrismGrid3D",            "PrismMesh3D",
        "PrismVectorField3D",       "TetrahedralGrid3D",       "TetrahedralMesh3D",      "TetrahedralVectorField3D",
        "Surface3D",                "Surface3DValues",         "TriangularGrid2D",       "TriangularMesh2D",
        "TriangularVectorField2D",  "PointCollection2D",       "PointValueCollection2D", "VectorCollection2D",
        "PointCollection3D",        "PointValueCollection3D",  "VectorCollection3D",     "Surface3DCoordinates",
        "Surface3DTexture"};
    return names.count(typeName) != 0;
}

int64_t VQVariableCachingInformation::newSerialNumber() { return cachingCounter().uniqueNumber(); }

int64_t VariableCachingSerialNumber() { return VQVariableCachingInformation::newSerialNumberAsInteger(); }

int64_t VQVariableCachingInformation::howMuchCached() const {
    std::lock_guard<std::mutex> guard(accessLock_);
    return howMuchCached_;
}

int VQVariableCachingInformation::countOf(int64_t serial) const {
    std::lock_guard<std::mutex> guard(accessLock_);
    auto it = howMuchForEachSerialNumber_.find(serial);
    return it == howMuchForEachSerialNumber_.end() ? 0 : it->second;
}

// The first value of a serial number brings its whole size, later ones only their unshared part.
// Two values of 100 bytes that share 60 add 100 and then 40, so the total is 140. A value without
// a serial number counts in full.
std::shared_ptr<VQContainer> VQVariableCachingInformation::addEntryModifySize(std::shared_ptr<VQContainer> c,
                                                                            int64_t* sizeTotal) {
    if (!c) return c;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto sn = c->serialNumber();
    int64_t used = c->memoryUsed();
    auto counted = [&](int64_t serial) { return howMuchForEachSerialNumber_.count(serial) != 0; };
    auto uncountShared = [&](const VQContainer& v) {
        int64_t shared = v.sharedSize();
        used -= shared;
        if (sizeTotal) *sizeTotal -= shared;
    };
    if (sn) {
        if (counted(*sn)) {
            uncountShared(*c);
        } else {
            auto portion = c->sharedPortion();
            if (!lastSharedObject_) {
                // Nothing to compare with yet, so this portion becomes the candidate for the next
                // merge.
                lastSharedObject_ = portion;
            } else if (portion && portion->isEqualTo(*lastSharedObject_)) {
                // Equal content under another serial number: the value is made to use the
                // remembered storage. Its serial number is read again because the replacement may
                // carry a different one, and the use count below must go to the number the cache
                // will really hold.
                auto replacement = c->overwriteSharedPortion(lastSharedObject_);
                if (replacement) c = replacement;
                sn = c->serialNumber();
                if (sn && counted(*sn)) uncountShared(*c);
            } else {
                // Only the latest portion is remembered. After portions A and B, a copy of A is
                // compared with B alone and is not merged.
                lastSharedObject_ = portion;
            }
        }
        if (sn) ++howMuchForEachSerialNumber_[*sn];
    }
    howMuchCached_ += used;
    return c;
}

// Mirrors the adding: while other entries hold the serial number, the shared bytes stay in the
// total. Of two 100-byte values sharing 60, the first removal takes off 40 and the last one 100,
// which brings 140 back to 0.
void VQVariableCachingInformation::removeEntryModifySize(const std::shared_ptr<VQContainer>& c, int64_t* sizeTotal) {
    if (!c) return;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto sn = c->serialNumber();
    int64_t used = c->memoryUsed();
    if (sn) {
        auto it = howMuchForEachSerialNumber_.find(*sn);
        int count = it == howMuchForEachSerialNumber_.end() ? 0 : it->second;
        if (count > 1) {
            int64_t shared = c->sharedSize();
            used -= shared;
            if (sizeTotal) *sizeTotal -= shared;
        } else if (count == 1 && lastSharedObject_ && lastSharedObject_->serialNumber() &&
                   static_cast<int32_t>(*lastSharedObject_->serialNumber()) == static_cast<int32_t>(*sn)) {
            // The last user is going, so the remembered object must not keep the shared storage
            // alive or be offered for a merge.
            lastSharedObject_.reset();
        }
        if (it != howMuchForEachSerialNumber_.end() && --it->second <= 0) howMuchForEachSerialNumber_.erase(it);
    }
    howMuchCached_ -= used;
}

// The caller must hold accessLock_; the mutex is not recursive, so the locking methods cannot be
// called from there. The count is tested before it is lowered, since a count above 1 means another
// entry still needs the shared bytes.
void VQVariableCachingInformation::uncountInsideLock(const VQContainer& v) {
    int64_t used = v.memoryUsed();
    if (auto sn = v.serialNumber()) {
        auto it = howMuchForEachSerialNumber_.find(*sn);
        if (it != howMuchForEachSerialNumber_.end()) {
            if (it->second > 1) used -= v.sharedSize();
            if (--it->second <= 0) howMuchForEachSerialNumber_.erase(it);
        }
    }
    howMuchCached_ -= used;
}

// Runs once after a batch of uncountInsideLock calls, which leave the remembered object alone.
// Serial numbers are erased when their count reaches 0, so a missing one means that no counted
// entry uses the storage.
void VQVariableCachingInformation::forgetUncountedSharedObjectInsideLock() {
    if (!lastSharedObject_) return;
    auto sn = lastSharedObject_->serialNumber();
    if (!sn || howMuchForEachSerialNumber_.count(*sn) == 0) lastSharedObject_.reset();
}

void VQVariableCachingInformation::removeAllEntries() {
    std::lock_guard<std::mutex> guard(accessLock_);
    howMuchForEachSerialNumber_.clear();
    howMuchCached_ = 0;
    lastSharedObject_.reset();
}
