/*
 * Holds one immutable curve and gives it its creation, queries and two stored forms, text and data
 * storage. The creators that are given a plot or arrays pass through createFromObject and
 * overtakePointer, so a container made there has a plot behind it. Queries either test the pointer
 * themselves or take the copy from plot(), which stands in an empty plot when there is none. Both
 * stored forms keep the header columns that separate segments, so reading back restores the
 * segmentation.
 */
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/VQContainerTextForm.h"

using Ptr = VQContainerPlot1D::Ptr;

// The serial number is drawn even for a null plot, so each constructed container gets one.
VQContainerPlot1D::VQContainerPlot1D(std::unique_ptr<Plot1D> plot) : plot_(std::move(plot)) {
    if (!plot_) VQMessageCenter::addMessage("VQContainerPlot1D: Creating a plot with a NULL pointer.");
    setSerialNumber(VQVariableCachingInformation::newSerialNumber());
}

VQContainerPlot1D::~VQContainerPlot1D() = default;

// Testing here keeps a null pointer away from the constructor, which would report it and still
// produce a container.
Ptr VQContainerPlot1D::overtakePointer(std::unique_ptr<Plot1D> plot) {
    if (!plot) return nullptr;
    return std::make_shared<VQContainerPlot1D>(std::move(plot));
}

Ptr VQContainerPlot1D::createFromObject(const Plot1D& plot) {
    return overtakePointer(std::make_unique<Plot1D>(plot));
}

Ptr VQContainerPlot1D::createWithDomainAndValues(const ArrayPtr& x, const ArrayPtr& f) {
    if (!x || !f) return nullptr;
    return createFromObject(Plot1D(x->doubleArray(), f->doubleArray()));
}

Ptr VQContainerPlot1D::createWithArray(const ArrayPtr& array) {
    if (!array) return nullptr;
    return createFromObject(Plot1D(array->doubleArray()));
}

Ptr VQContainerPlot1D::createEmpty() { return createFromObject(Plot1D()); }

Ptr VQContainerPlot1D::init() {
    VQMessageCenter::addMessage("Should not happen.  Calling VQContainerPlot1D init.");
    return createEmpty();
}

// Answers by value, so callers can chain on the result without testing plot_ first.
Plot1D VQContainerPlot1D::plot() const { return plot_ ? *plot_ : Plot1D(); }

// Counts 8 bytes for each number in the array, headers included, plus a flat 64. One segment of 3
// points takes 4 columns, or 8 numbers, and gives 8 * 8 + 64 = 128.
int64_t VQContainerPlot1D::memoryUsed() const {
    if (!plot_ || plot_->IsEmpty()) return 64;
    const DoubleArray& a = plot_->data();
    return 8 * static_cast<int64_t>(a.Length()) + 64;
}

VQBoundingRange VQContainerPlot1D::boundingRange() const {
    return plot_ ? plot_->boundingRange() : VQBoundingRangeCreateInvalid();
}

VQBoundingRange VQContainerPlot1D::valueRange() const {
    return plot_ ? plot_->valueRange() : VQBoundingRangeCreateInvalid();
}

VQContainerPlot1D::ArrayPtr VQContainerPlot1D::xValues() const {
    return VQDoubleArrayContainer::createArrayWithConstObject(plot().X());
}

VQContainerPlot1D::ArrayPtr VQContainerPlot1D::fValues() const {
    return VQDoubleArrayContainer::createArrayWithConstObject(plot().F());
}

VQContainerPlot1D::ArrayPtr VQContainerPlot1D::underlyingValues() const {
    return VQDoubleArrayContainer::createArrayWithConstObject(plot().data());
}

// The order of the tests matters: a single point has P == S == 1 and must be caught before the
// test for disconnected points. With more segments, P == S means that each holds exactly one
// point.
std::string VQContainerPlot1D::description() const {
    const int P = numberOfPoints(), S = numberOfSegments();
    if (P == 0) return "No points";
    if (S == 1) {
        if (P == 1) return "One point";
        return std::to_string(P) + (equallySpacedPoints() ? " points, equally spaced" : " points, non-equally spaced");
    }
    if (P == S) return std::to_string(P) + " disconnected points";
    return std::to_string(P) + " points, in " + std::to_string(S) + " segments";
}

VQValue VQContainerPlot1D::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "Number of Values") return VQNumber::integer(numberOfPoints());
    if (name && *name == "Number of Loops") return VQNumber::integer(numberOfSegments());
    // Column 0 is the header of the first segment, so a first point needs at least two columns.
    const bool hasPoints = plot_ && plot_->NumberOfColumns() >= 2;
    const DoubleArray empty;
    const DoubleArray& a = plot_ ? plot_->data() : empty;
    if (name && *name == "Step Size") {
        if (!equallySpacedPoints()) return std::monostate{};
        // Columns 1 and 2 are the first two points; equal spacing lets their difference stand for
        // the whole plot.
        return VQNumber::real(a(0, 2) - a(0, 1));
    }
    if (name && *name == "Starting Point") {
        if (!hasPoints) return std::monostate{};
        return VQNumber::real(a(0, 1));
    }
    if (name && *name == "Ending Point") {
        if (!hasPoints) return std::monostate{};
        // The last column belongs to the last segment, so this is the x stored last, which need
        // not be the largest one.
        return VQNumber::real(a(0, a.n() - 1));
    }
    return VQContainer::returnParameter(name);
}

bool VQContainerPlot1D::appendAsText(FILE* stream) const {
    const Plot1D p = plot();
    // This count includes one header per segment: segments of 3 and 2 points give 7, not 5.
    // createFromTextFile relies on that to know where to stop.
    if (!VQWriteText(stream, std::to_string(p.NumberOfColumns()) + "\n")) return false;
    const double* v = p.data().Pointer();
    bool ok = true;
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        std::string text = std::to_string(s.count) + "\n";
        for (long c = s.first(); c <= s.last(); ++c) text += VQText16(v[2 * c]) + " " + VQText16(v[2 * c + 1]) + "\n";
        // After a failed write the remaining segments are still visited, but nothing more is
        // written and the failure is kept.
        if (ok) ok = VQWriteText(stream, text);
    });
    return ok;
}

Ptr VQContainerPlot1D::createFromTextFile(FILE* stream) {
    int N = 0;
    if (!stream || !VQScanInt(stream, N) || N < 0) {
        VQMessageCenter::addMessage("Internal error when reading a 1D Plot from a text file.");
        return nullptr;
    }
    // The array grows with what is actually read: the counts come from the
    // file and must not decide how much memory is set aside up front.
    Plot1DArrayBuilder out;
    // h counts the columns used so far, a header and k points per segment. With N = 7, a segment
    // of 3 brings h to 4 and one of 2 brings it to 7, which ends the loop; a second count of 3
    // would need 8 columns and is refused. N = 0 skips the loop and gives an empty plot.
    for (long h = 0; h < N;) {
        int k = 0;
        if (!VQScanInt(stream, k) || k <= 0 || h + static_cast<long>(k) + 1 > N) {
            VQMessageCenter::addMessage("Internal error when reading a 1D Plot from a text file (invalid format).");
            return nullptr;
        }
        for (int i = 0; i < k; ++i) {
            double xf[2];
            if (!VQScanDoubles(stream, xf, 2)) {
                VQMessageCenter::addMessage(
                    "Internal error when reading a 1D Plot from a text file (could not read two numbers).");
                return nullptr;
            }
            out.add(xf[0], xf[1]);
        }
        out.close();
        h += k + 1;
    }
    return createFromObject(Plot1D(out.array()));
}

// The array goes under the bare name with its headers, so readPlot1D can rebuild all segments from
// that single entry.
void VQContainerPlot1D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(plot().data()), name);
}

std::shared_ptr<VQContainer> VQContainerPlot1D::readPlot1D(VQDataStorage& storage, const std::string& name) {
    auto values = storage.readDoubleArray(storage.resolveNameAllowingRedirection(name));
    if (!values) return nullptr;
    auto x = storage.readDoubleArray(storage.resolveNameAllowingRedirection(name + "_x"));
    Ptr result = x ? createFromObject(Plot1D(x->doubleArray(), values->doubleArray()))
                   : createFromObject(Plot1D(values->doubleArray()));
    // The base class reads its own share under the same name once the container exists; result
    // cannot be null here, since createFromObject always allocates a plot.
    result->readFromFile(storage, name);
    return result;
}

void VQContainerPlot1D::registerReader() { VQDataStorage::registerContainerReader("Plot1D", readPlot1D); }
