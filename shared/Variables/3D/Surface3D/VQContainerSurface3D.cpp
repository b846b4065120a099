/*
 * Wraps a surface in a shared container and carries it between memory, text files, data storage
 * and keyed archives. Creation functions end in the constructor, which guarantees that a surface
 * object exists, and the accessors and measures forward to it. Storage splits a surface into a
 * triangle array under its name plus companion variables for points and normals, and reading puts
 * them together again. The text, storage and archive readers send indexed triangles through one
 * helper that drops those naming missing points. Text files count corners from 1, the other forms
 * from 0 as in memory.
 */
#include "shared/Variables/3D/Surface3D/VQContainerSurface3D.h"

#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "shared/Classes/ArrayOfConversions.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"
#include "shared/Variables/3D/PointCollection3D/VQArchiveKeys3D.h"
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"
#include "shared/Variables/VQContainerTextForm.h"

using Ptr = VQContainerSurface3D::Ptr;

namespace {

// Title shared by the size and content errors of the storage reader.
const char* const kFormatError = "Format error for 3D Surface.";

// Corner indices from outside (files, texts, archives) keep only the
// triangles whose corners name points that exist.
VQSurface3D surfaceFromOutside(const IntArray& triangles, const PointCollection3D& points,
                               const ArrayOf<_Vector3D>& normals, const char* where) {
    // The point count has to belong to the same points that go into the surface, since the corners
    // are checked against it.
    return VQSurface3D(ValidTrianglesOnly(triangles, points.NumberOfPoints(), where), points, normals);
}

// count numbers of the text form, read one by one so that a count the
// text does not back asks for no memory up front.
template <class T>
bool readNumbers(FILE* stream, long count, std::vector<T>& out) {
    out.clear();
    for (long i = 0; i < count; ++i) {
        double v;
        if (!VQScanDouble(stream, v)) return false;
        // For corners a NaN, a negative or a too large number becomes 0, and the cast is reached
        // only by values it can hold. A value of 2.7 is cut to 2. The caller subtracts 1, so 0
        // turns into −1, which names no point.
        if constexpr (std::is_integral_v<T>) {
            // A corner number that is no positive integer of the range names
            // no point: 0, which the form (counting from 1) never uses.
            out.push_back(v >= 1 && v <= double(std::numeric_limits<T>::max()) ? static_cast<T>(v) : T(0));
        } else {
            out.push_back(static_cast<T>(v));
        }
    }
    return true;
}

FloatArray vectorsAsArray(const ArrayOf<_Vector3D>& v) {
    MutableFloatArray a(3, v.Length(), 1);
    // Copies the vectors as one block, which relies on _Vector3D being three floats with no
    // padding. The length test keeps memcpy away from empty arrays.
    if (v.Length() > 0) std::memcpy(a.Pointer(), v.Pointer(), sizeof(_Vector3D) * v.Length());
    return a;
}

}  // namespace

// A null pointer is replaced by an empty surface, so the other methods can use surface_ without a
// test. The body has to read surface_, because the parameter has been moved from by then. A serial
// number of 0 is not taken over.
VQContainerSurface3D::VQContainerSurface3D(std::unique_ptr<VQSurface3D> surface)
    : surface_(surface ? std::move(surface) : std::make_unique<VQSurface3D>()) {
    if (surface_->SerialNumber() != 0) setSerialNumber(surface_->SerialNumber());
}

// The container gets its own VQSurface3D object, constructed from the argument.
Ptr VQContainerSurface3D::createWithObject(const VQSurface3D& surface) {
    return std::make_shared<VQContainerSurface3D>(std::make_unique<VQSurface3D>(surface));
}

Ptr VQContainerSurface3D::overtakePointer(std::unique_ptr<VQSurface3D> surface) {
    // A null pointer is reported but still gives a container, holding an empty surface; the result
    // is never null.
    if (!surface) VQMessageCenter::addMessage("VQContainerSurface3D: Creating a surface with a NULL pointer.");
    return std::make_shared<VQContainerSurface3D>(std::move(surface));
}

Ptr VQContainerSurface3D::createSurfaceFromArray(const std::shared_ptr<VQFloatArrayContainer>& corners) {
    if (!corners) return createEmpty();
    // The array lists corner coordinates triangle by triangle, the form that the storage reader
    // recognises by its nine rows.
    return createWithObject(VQSurface3D(corners->floatArray(), 1));
}

Ptr VQContainerSurface3D::createSurfaceFromConnections(const std::shared_ptr<VQIntArrayContainer>& connections,
                                                       const std::shared_ptr<VQFloatArrayContainer>& points,
                                                       const std::shared_ptr<VQFloatArrayContainer>& normals) {
    // Each array may be missing and then counts as empty; the surface is built from whatever is
    // there.
    const IntArray triangles = connections ? connections->intArray() : IntArray();
    const ArrayOf<_Point3D> list = points ? ConvertToPoint3DArray(points->floatArray()) : ArrayOf<_Point3D>();
    const ArrayOf<_Vector3D> vectors = normals ? ConvertToVector3DArray(normals->floatArray()) : ArrayOf<_Vector3D>();
    return createWithObject(VQSurface3D(triangles, list, vectors));
}

std::shared_ptr<VQIntArrayContainer> VQContainerSurface3D::connectionsArray() const {
    return VQIntArrayContainer::createArrayWithConstObject(surface_->Triangles());
}

std::shared_ptr<VQFloatArrayContainer> VQContainerSurface3D::pointArray() const {
    return VQContainerPointCollection3D::createWithObject(surface_->PointCollection())->pointsAsAnArray();
}

std::shared_ptr<VQFloatArrayContainer> VQContainerSurface3D::normalsArray() const {
    return VQFloatArrayContainer::createArrayWithConstObject(vectorsAsArray(surface_->Normals()));
}

std::shared_ptr<VQContainerPointCollection3D> VQContainerSurface3D::pointCollection3D() const {
    return VQContainerPointCollection3D::createWithObject(surface_->PointCollection());
}

double VQContainerSurface3D::area() const { return Area(*surface_); }

VQBoundingBox3D VQContainerSurface3D::boundingBox3D() const {
    // Answered before the surface is asked, so an empty surface gives the empty box of the
    // container layer.
    if (isEmpty()) return VQBoundingBox3DCreateEmpty();
    const Box3D& b = surface_->BoundingBox();
    return VQBoundingBox3DCreate(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
}

std::shared_ptr<VQContainerPath3D> VQContainerSurface3D::wireframe() const {
    return VQContainerPath3D::createPathFromObject(Wireframe(*surface_));
}

std::shared_ptr<VQContainerPath3D> VQContainerSurface3D::edge() const {
    return VQContainerPath3D::createPathFromObject(SurfaceEdge(*surface_));
}

bool VQContainerSurface3D::isEqualTo(const VQContainer& other) const {
    auto o = dynamic_cast<const VQContainerSurface3D*>(&other);
    // The cast fails for another container type. That is reported and counts as unequal instead of
    // throwing.
    if (!o) {
        VQMessageCenter::addMessage("VQContainerSurface3D-isEqual called with an incompatible type.");
        return false;
    }
    return *surface_ == *o->surface_;
}

VQValue VQContainerSurface3D::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "Number Of Triangles") return VQNumber::real(numberOfTriangles());
    if (name && *name == "Number Of Vertices") return VQNumber::real(numberOfPoints());
    // Names other than the two counts are left to the base class.
    return VQContainer::returnParameter(name);
}

std::shared_ptr<VQContainer> VQContainerSurface3D::sharedPortion() const {
    // The whole container is its own shared portion. The cast removes const only because the
    // interface hands out a non-const pointer.
    return std::const_pointer_cast<VQContainer>(shared_from_this());
}

std::shared_ptr<VQContainer> VQContainerSurface3D::overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) {
    // Nothing is copied into this object: the shared surface is returned in its place, or this one
    // if the other is no surface. The caller has to go on with the returned pointer.
    if (std::dynamic_pointer_cast<VQContainerSurface3D>(shared)) return shared;
    return shared_from_this();
}

std::string VQContainerSurface3D::description() const {
    if (isEmpty()) return "Empty";
    // Handled apart to get the singular; larger counts go through the localized formatter.
    if (numberOfTriangles() == 1) return std::to_string(numberOfPoints()) + " points, 1 triangle";
    return VQNumberFormatter::convertToLocalizedCount(numberOfPoints()) + " points, " +
           VQNumberFormatter::convertToLocalizedCount(numberOfTriangles()) + " triangles";
}

std::string VQContainerSurface3D::descriptionFor(const std::string& name, VQDataStorage& storage) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    int64_t m = 0, n = 0, o = 0, pm = 0, pn = 0, po = 0;
    // Only the stored sizes are looked up, so no surface is built for a description. The second
    // dimension of the triangle array is the number of triangles, and that of the \"_P\" variable
    // the number of points.
    if (!storage.getSizeOfVariable(resolved, m, n, o)) return "Empty";
    if (!storage.getSizeOfVariable(resolved + "_P", pm, pn, po)) return "Invalid";
    return std::to_string(pn) + " points, " + std::to_string(n) + " triangles";
}

bool VQContainerSurface3D::appendAsText(FILE* stream) const {
    const ArrayOf<_Point3D> points = surface_->Points();
    const IntArray& t = surface_->Triangles();
    const ArrayOf<_Vector3D>& normals = surface_->Normals();
    // Points, triangles and normals all count as 0 for an empty surface, so the text then consists
    // of the header line alone.
    const long N = isEmpty() ? 0 : points.Length(), T = isEmpty() ? 0 : surface_->NumberOfTriangles();
    const long K = isEmpty() ? 0 : normals.Length();
    // The header comes first because the reader needs all three counts before it can read on.
    // Points, corners and normals must follow in this order.
    bool ok = VQWriteText(stream, std::to_string(N) + " " + std::to_string(T) + " " + std::to_string(K) + "\n");
    auto triple = [](float x, float y, float z) { return VQTextE(x, 8) + " " + VQTextE(y, 8) + " " + VQTextE(z, 8) + "\n"; };
    // Each loop tests ok first, so writing stops at the first failure and the result tells the
    // caller about it.
    for (long i = 0; ok && i < N; ++i) ok = VQWriteText(stream, triple(points(i).x, points(i).y, points(i).z));
    // Corners are written counting from 1: triangle (0, 1, 2) becomes \"1 2 3\".
    for (long k = 0; ok && k < T; ++k)
        ok = VQWriteText(stream, std::to_string(t(3 * k) + 1) + " " + std::to_string(t(3 * k + 1) + 1) + " " +
                                     std::to_string(t(3 * k + 2) + 1) + "\n");
    for (long i = 0; ok && i < K; ++i) ok = VQWriteText(stream, triple(normals(i).x, normals(i).y, normals(i).z));
    return ok;
}

Ptr VQContainerSurface3D::createFromTextFile(FILE* stream) {
    // All three counts must be positive, and there must be as many normals as points. The tests
    // run from left to right, so a null stream is never read.
    int N = 0, T = 0, K = 0;
    if (!stream || !VQScanInt(stream, N) || !VQScanInt(stream, T) || !VQScanInt(stream, K) || !(N > 0 && T > 0 && K > 0) ||
        K != N) {
        VQMessageCenter::addMessage("Internal error when reading a 3D surface from a text file.");
        return nullptr;
    }
    std::vector<float> points, normals;
    std::vector<int> corners;
    // The product is formed in long, and the three blocks are read in the order appendAsText
    // writes them. If one of them ends early, no surface is made.
    if (!readNumbers(stream, 3L * N, points) || !readNumbers(stream, 3L * T, corners) ||
        !readNumbers(stream, 3L * K, normals))
        return nullptr;
    MutableIntArray triangles(3, T, 1);
    // Back to counting from 0. An unusable corner, read as 0, becomes −1 here, and its triangle is
    // dropped in surfaceFromOutside.
    for (size_t i = 0; i < corners.size(); ++i) triangles.Pointer()[i] = corners[i] - 1;
    ArrayOf<_Point3D> list(N);
    // The flat numbers are copied over the points in one go, which holds as long as _Point3D is
    // exactly three floats.
    std::memcpy(list.Pointer(), points.data(), sizeof(float) * points.size());
    ArrayOf<_Vector3D> vectors(K);
    std::memcpy(vectors.Pointer(), normals.data(), sizeof(float) * normals.size());
    return createWithObject(surfaceFromOutside(triangles, PointCollection3D(list), vectors, "Reading a 3D surface text"));
}

void VQContainerSurface3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    // The base class saves its part first. The triangles then go under the plain name, the points
    // under name + \"_P\" and the normals under name + \"_N\", and readSurface3D looks for the
    // same suffixes.
    VQContainer::saveIntoFile(storage, name);
    storage.writeIntArray(*connectionsArray(), name);
    pointCollection3D()->saveIntoFile(storage, name + "_P");
    storage.writeFloatArray(*normalsArray(), name + "_N");
}

std::shared_ptr<VQContainer> VQContainerSurface3D::readSurface3D(VQDataStorage& storage, const std::string& name,
                                                                 VQDataStorageSharedReadWrite* info) {
    // With shared read information the reading is handed over completely, and the code below is
    // not reached.
    if (info) return VQAsContainer(info->readType("Surface3D", name));
    const std::string F = storage.resolveNameAllowingRedirection(name);
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(F, m, n, o)) return nullptr;
    Ptr container;
    // The number of rows tells the form: 9 for corner coordinates per triangle, 3 for corner
    // indices with separate points, 0 for an empty surface. Other sizes are reported and give an
    // empty container, whereas errors inside the indexed form give null.
    if (m == 9) {
        container = createSurfaceFromArray(storage.readFloatArray(F));
    } else if (m == 0) {
        container = createEmpty();
    } else if (m != 3) {
        VQMessageCenter::addMessage("Incorrect format when reading a surface variable.");
        return createEmpty();
    } else {
        auto indices = storage.readIntArray(F);
        if (!indices) return nullptr;
        PointCollection3D points;
        // The points saved by saveIntoFile come first; a plain 3 x N array under \"_points\" is
        // accepted only when there is no \"_P\" variable. Without either one the indices have
        // nothing to refer to, and reading stops.
        if (storage.contains(F + "_P")) {
            points = VQContainerPointCollection3D::readPointCollection3D(storage, F + "_P")->pointCollection();
        } else if (storage.contains(F + "_points")) {
            auto array = storage.readFloatArray(F + "_points");
            if (!array || array->m() != 3 || array->o() != 1) {
                VQMessageCenter::addMessageLongVersion(kFormatError,
                                                       "The point array for \"" + F + "_P\" need to have the size 3xN");
                return nullptr;
            }
            points = PointCollection3D(ConvertToPoint3DArray(array->floatArray()));
        } else {
            VQMessageCenter::addMessageLongVersion("Format error for 3D Surface",
                                                   "The points for \"" + F + "\" need to be saved as \"" + F + "_P\"");
            return nullptr;
        }
        // The short suffix wins here too. Normals may be missing altogether, and the surface is
        // then built with an empty normal array.
        const std::string normalsName = storage.contains(F + "_N") ? F + "_N" : F + "_normals";
        auto normals = storage.contains(normalsName) ? storage.readFloatArray(normalsName) : nullptr;
        // The sizes are checked before the surface is built, because the index list is read in
        // groups of three.
        if (indices->m() != 3 || indices->o() != 1) {
            VQMessageCenter::addMessageLongVersion(kFormatError, "The integer array for \"" + F +
                                                                     "\" needs needs to have the size 3xM");
            return nullptr;
        }
        // Normals that are present must match the points one to one: 100 points need a 3 x 100
        // array.
        if (normals && (normals->n() != points.NumberOfPoints() || normals->m() != 3 || normals->o() != 1)) {
            VQMessageCenter::addMessageLongVersion(kFormatError, "The normal array \"" + F +
                                                                     "_N\" needs needs to have the size 3xN");
            return nullptr;
        }
        const ArrayOf<_Vector3D> vectors = normals ? ConvertToVector3DArray(normals->floatArray()) : ArrayOf<_Vector3D>();
        VQSurface3D surface = surfaceFromOutside(indices->intArray(), points, vectors, "Reading a 3D surface");
        // This also catches the case where every triangle was dropped for naming missing points.
        if (surface.IsEmpty()) {
            VQMessageCenter::addMessageLongVersion(kFormatError, "Could not create a surface from \"" + F + "\"");
            return nullptr;
        }
        container = createWithObject(surface);
    }
    // The three accepted forms meet here, and the rest of the container is read under the resolved
    // name, not the one passed in.
    container->readFromFile(storage, F);
    return container;
}

void VQContainerSurface3D::encodeWithCoder(platform::KeyedArchiver& coder) const {
    encodeSerialNumber(coder);
    // Points, triangles and normals each get an archive of their own that is nested under one key,
    // so the keys they use inside cannot clash.
    platform::KeyedArchiver points, offsets;
    pointCollection3D()->encodeWithCoder(points);
    coder.encodeObject("Points", points.root());
    connectionsArray()->encodeWithCoder(offsets);
    coder.encodeObject("Offsets", offsets.root());
    // Normals are left out when there are none; initWithCoder then finds no such entry and keeps
    // its empty array.
    if (surface_->Normals().Length() > 0) {
        platform::KeyedArchiver normals;
        normalsArray()->encodeWithCoder(normals);
        coder.encodeObject("Normals", normals.root());
    }
}

Ptr VQContainerSurface3D::initWithCoder(const platform::KeyedUnarchiver& coder) {
    const char* owner = "3D Surface";
    PointCollection3D points;
    IntArray triangles;
    ArrayOf<_Vector3D> normals;
    // A missing entry leaves its array empty, so the tests below decide what can still be built.
    if (auto nested = DecodeNestedArchive(coder, "Points", owner))
        points = VQContainerPointCollection3D::initWithCoder(*nested)->pointCollection();
    if (auto nested = DecodeNestedArchive(coder, "Offsets", owner))
        triangles = VQIntArrayContainer::initWithCoder(*nested)->intArray();
    if (auto nested = DecodeNestedArchive(coder, "Normals", owner))
        normals = ConvertToVector3DArray(VQFloatArrayContainer::initWithCoder(*nested)->floatArray());
    VQSurface3D surface;
    // Only a 3 x T index array is used. Another non-empty size is reported, while an empty one
    // passes silently; in both cases the surface stays empty.
    if (triangles.Length() > 0 && triangles.m() == 3 && triangles.o() == 1)
        surface = surfaceFromOutside(triangles, points, normals, "Decoding a 3D surface");
    else if (triangles.Length() > 0)
        VQPutErrorMessage("Surface(Triangles,Points) - Invalid size of triangle array.");
    // A container comes back even when no surface could be decoded, and it still gets the archived
    // serial number.
    auto container = createWithObject(surface);
    container->setSerialNumber(DecodeArchivedSerialNumber(coder, owner));
    return container;
}

void VQContainerSurface3D::registerReaders() {
    // Stored variables of type \"Surface3D\" are read through readSurface3D from here on.
    VQDataStorage::registerContainerReader(
        "Surface3D", [](VQDataStorage& s, const std::string& n) { return readSurface3D(s, n); });
    // Point collections and paths are registered along with surfaces, since this container reads
    // the one and produces the other.
    VQContainerPointCollection3D::registerReader();
    VQContainerPath3D::registerReader();
}
