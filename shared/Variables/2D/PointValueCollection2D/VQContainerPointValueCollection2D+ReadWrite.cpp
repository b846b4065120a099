// The point-value collection in data storages and in its text form.
#include <algorithm>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/PointValueCollection2D/VQContainerPointValueCollection2D.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// Heading shared by the two messages of the reader below.
const char* const kFormatError = "Format error for 2D Point Value Collection";


}  // namespace

void VQContainerPointValueCollection2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    const long n = points_->Length();
    if (n == 0) {
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(0), name);
        return;
    }
    const PointCollection2D& pc = points_->Points();
    // Only numbers that are really stored get written, so an unnumbered collection does not gain a
    // "_ptN" variable by being saved.
    if (pc.HasPointNumbers())
        storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(pc.StoredPointNumbers()), name + "_ptN");
    storage.writeDoubleArray(*valuesArray(), name + "_V");
    // One column per point, x above y: the points (1,2) and (3,4) are stored as 1, 2, 3, 4.
    auto xy = VQDoubleArrayContainer::createArrayOfSizeMN(2, static_cast<uint64_t>(n));
    double* to = xy->mutableDoublePointer();
    for (long i = 0; i < n; ++i) {
        to[2 * i] = pc.Points().Pointer()[i].x;
        to[2 * i + 1] = pc.Points().Pointer()[i].y;
    }
    storage.writeDoubleArray(*xy, name);
}

// The points are read first by the point collection's own reader; the values are then looked up
// beside them and matched by count. Unreadable points or values give null.
VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::readPointValueCollection2D(
    VQDataStorage& storage, const std::string& name, VQDataStorageSharedReadWrite* info) {
    auto read = std::dynamic_pointer_cast<VQContainerPointCollection2D>(
        VQContainerPointCollection2D::readPointCollection2D(storage, name, info));
    if (!read) return nullptr;
    const PointCollection2D points = read->pointCollection();
    std::string valuesName = name + "_V";
    if (!storage.contains(valuesName)) {
        // "_V" is preferred and "_val" is accepted as a second name. Only when both are absent is
        // the reading given up.
        if (!storage.contains(name + "_val")) {
            VQMessageCenter::addMessageLongVersion(kFormatError,
                                                   "The list of values \"" + name + "_V\" needs to exist.");
            return nullptr;
        }
        valuesName = name + "_val";
    }
    auto values = storage.readDoubleArray(storage.resolveNameAllowingRedirection(valuesName));
    if (!values) return nullptr;
    if (points.Length() == 0 && values->m() == 0) return createEmpty();
    // Both tests together admit a single column only, as the pairing constructor does. Checking
    // here lets the message name the variable and the expected count.
    if (values->m() == points.Length() && values->length() == points.Length())
        return createWithObject(PointValueCollection2D(points, values->doubleArray()));
    VQMessageCenter::addMessageLongVersion(
        kFormatError, "The list of values \"" + name +
                          "_V\" needs to have the same number of values as there are points in the point collection (" +
                          std::to_string(points.Length()) + ").");
    // A wrong count yields an empty container, whereas missing values yield null, so callers must
    // tell the two apart.
    return createEmpty();
}

// Works from the stored dimensions alone, without loading the data. The column count is the number
// of points, so a 2 x 7 variable reads "7 points".
std::string VQContainerPointValueCollection2D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(storage.resolveNameAllowingRedirection(name), m, n, o)) return "(Empty)";
    if (n == 0 || m == 0) return "No points";
    if (n == 1) return "1 point";
    return std::to_string(n) + " points";
}

void VQContainerPointValueCollection2D::registerReader() {
    // The lambda is needed because the reader has a third, defaulted parameter and returns the
    // derived pointer type.
    VQDataStorage::registerContainerReader("PointValueCollection2D", [](VQDataStorage& s, const std::string& n) {
        return std::shared_ptr<VQContainer>(readPointValueCollection2D(s, n));
    });
}

// The whole text is assembled in memory and handed over in one write, whose result is returned. An
// empty collection gives just the count line with 0.
bool VQContainerPointValueCollection2D::appendAsText(FILE* stream) const {
    const long n = points_->Length();
    std::string text = std::to_string(n) + "\n";
    for (long i = 0; i < n; ++i) {
        const _Point2D p = points_->Points().Points().Pointer()[i];
        text += VQText16(p.x) + " " + VQText16(p.y) + " " + VQText16(points_->Values().Pointer()[i]) + "\n";
    }
    return VQWriteText(stream, text);
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::createFromTextFile(FILE* stream) {
    int count = 0;
    if (!stream || !VQScanInt(stream, count) || count < 0) {
        VQMessageCenter::addMessage("Error when reading a 2D Point Collection from a text file (invalid length).");
        return nullptr;
    }
    // The count is not trusted for memory: a point takes at least six
    // characters ("0 0 0" and a separator), so no more is reserved than the
    // rest of the file can hold; the values that are really there decide.
    const long left = VQBytesLeftInStream(stream);
    // The added 1 allows for a last point without a separator: two points "0 0 0" need only 11
    // characters, and (11 + 1) / 6 = 2. If the remaining size is unknown, room for 65536 points is
    // assumed.
    const int64_t room = left >= 0 ? (static_cast<int64_t>(left) + 1) / 6 : int64_t(1) << 16;
    std::vector<double> triples;
    // This limits only the first reservation; the vector still grows if more triples arrive. A
    // count of 1000000 with 11 characters left reserves 6 doubles.
    triples.reserve(static_cast<size_t>(std::min<int64_t>(count, room)) * 3);
    for (int i = 0; i < count; ++i) {
        double v[3];
        // Values that run out discard the points already read; no partial collection is returned.
        if (!VQScanDoubles(stream, v, 3)) {
            VQMessageCenter::addMessage("Internal error when reading a 2D Point Collection from a text file (file ended).");
            return nullptr;
        }
        triples.insert(triples.end(), v, v + 3);
    }
    // Allocated only after the loop, when exactly 3 * count values are known to exist. The triples
    // already have the column layout the array constructor expects, and a count of 0 gives the
    // empty collection.
    MutableDoubleArray array(3, count, 1);
    std::copy(triples.begin(), triples.end(), array.Pointer());
    return createWithObject(PointValueCollection2D(array));
}
