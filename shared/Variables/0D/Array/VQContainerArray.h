#pragma once
// A data container that holds one array container of any of the seven
// element types, the form in which a typed array travels where the element
// type does not matter. The array is kept in its own type and converted on
// request (doubleNumbers, floatNumbers, intNumbers); the narrow types are
// handed out only as they are stored. The container never changes its array.
//
// Only a decoded archive of an unknown type name gives a container with no
// array; every operation says what it answers then.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "core/Support/QXError.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"

class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQIntArrayContainer;
class VQShortArrayContainer;
class VQUShortArrayContainer;
class VQCharacterArrayContainer;
class VQUCharArrayContainer;
class VQProgress;

class VQContainerArray : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerArray>;

    // None for none.
    static Ptr createWithArray(std::shared_ptr<VQArrayContainer> array);
    // An empty double array.
    static Ptr createEmpty();

    // A null array is taken as the empty double array (reported as a serious error).
    explicit VQContainerArray(std::shared_ptr<VQArrayContainer> array);
    std::string className() const override { return "VQContainerArray"; }

    // Type tests.
    bool hasArray() const { return array_ != nullptr; }
    bool isDouble() const { return is(VQArrayElementType::Double); }
    bool isFloat() const { return is(VQArrayElementType::Float); }
    bool isInt() const { return is(VQArrayElementType::Int); }
    bool isShort() const { return is(VQArrayElementType::Short); }
    bool isUShort() const { return is(VQArrayElementType::UShort); }
    bool isCharacter() const { return is(VQArrayElementType::Character); }
    bool isUCharacter() const { return is(VQArrayElementType::UChar); }
    int32_t savingType() const { return 0; }

    // The stored array itself; a new empty double array when there is none.
    std::shared_ptr<VQArrayContainer> numbersArray() const override;
    // Converted silently when the type differs.
    std::shared_ptr<VQDoubleArrayContainer> numbers() const { return doubleNumbers(); }
    std::shared_ptr<VQDoubleArrayContainer> doubleNumbers() const;
    std::shared_ptr<VQFloatArrayContainer> floatNumbers() const;
    // Converted with a report when the type differs.
    std::shared_ptr<VQIntArrayContainer> intNumbers() const;
    // No conversion: another stored type is reported and gives an empty array.
    std::shared_ptr<VQShortArrayContainer> shortNumbers() const;
    std::shared_ptr<VQUShortArrayContainer> unsignedShortNumbers() const;
    std::shared_ptr<VQCharacterArrayContainer> characterNumbers() const;
    std::shared_ptr<VQUCharArrayContainer> unsignedCharArrayContainer() const;

    // Element access in the element type: a real number for double and float,
    // an integer for the others. With no array numberAtIndex gives a NaN, the
    // others none.
    VQNumber numberAtIndex(int32_t index) const;
    std::optional<VQNumber> numberAtIJ(uint64_t i, uint64_t j) const;
    std::optional<VQNumber> numberAtIJK(uint64_t i, uint64_t j, uint64_t k) const;

    int64_t m() const { return array_ ? array_->m() : 0; }
    int64_t n() const { return array_ ? array_->n() : 0; }
    int64_t o() const { return array_ ? array_->o() : 0; }
    int64_t length() const { return array_ ? array_->length() : 0; }
    bool isEmpty() const override { return length() == 0; }
    int64_t memoryUsed() const override { return array_ ? array_->memoryUsed() : 0; }
    std::string checksum() const { return array_ ? array_->checksum() : std::string(); }
    std::optional<double> minimumValue() const;
    std::optional<double> maximumValue() const;
    // Computed in the element type; invalid when there is no finite value.
    VQBoundingRange valueRange() const;

    // "Length", "M", "N", "O"; anything else goes to the extra parameters.
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // Same element type and byte-for-byte the same entries.
    bool isEqualTo(const VQContainer& other) const override;
    // "double - 2 x 1 - 1.5, 2", "u short - 3 x 4", "Empty", ...
    std::string description() const;

    // A deep, writable copy in the same element type.
    Ptr mutableCopy() const;
    // A new array of the same type and size, its entries not set.
    Ptr mutableArrayWithSameSizeAndType() const;

    // Keyed archive: the type name under "Type", the array under that name.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static bool supportsSecureCoding() { return true; }

    // Data storages: the array in its element type under the name.
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    static Ptr readArray(VQDataStorage& storage, const std::string& name);
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);
    static void registerReader();

    // The text form: "m n o" and one "%.16lg" value per line, all as
    // doubles. With a progress object, more than kTextBlock values go in
    // blocks, with an abort check and a progress report before each.
    static constexpr int64_t kTextBlock = 10000;
    // The most values a text form may announce (500 MB of doubles).
    static constexpr int64_t kTextCap = 62500000;
    bool appendAsText(FILE* stream, const std::shared_ptr<VQProgress>& progress = nullptr) const;
    // Empty after a refused header (reported), none when the values cannot be read.
    static Ptr createFromTextFile(FILE* stream, const std::shared_ptr<VQProgress>& progress = nullptr);
    // A plain table, one line per column j; false for a 3D array or a file that cannot be opened.
    bool saveAsAsciiFile(const std::string& path) const;

    // Regions, subsets, thinned grids, orientations and slices: each a new
    // container of a read-only array (transpose: a writable one) or, where
    // stated, this container itself. Ranges are (start, length).
    Ptr regionIJ(QXRange i, QXRange j) const;
    // Not for 16-bit signed arrays.
    Ptr regionIJK(QXRange i, QXRange j, QXRange k) const;
    // Index lists in their storage order. A missing list gives this
    // container (reported), an empty one an empty container.
    Ptr extractSubsetOfRows(const std::shared_ptr<VQIntArrayContainer>& rows) const;
    Ptr extractSubsetOfColumns(const std::shared_ptr<VQIntArrayContainer>& columns) const;
    Ptr extractSubsetOfRowsColumns(const std::shared_ptr<VQIntArrayContainer>& rows,
                                   const std::shared_ptr<VQIntArrayContainer>& columns) const;
    // A missing list stands for every index of its dimension.
    Ptr extractSubsetOfRowsColumnsSlices(const std::shared_ptr<VQIntArrayContainer>& rows,
                                         const std::shared_ptr<VQIntArrayContainer>& columns,
                                         const std::shared_ptr<VQIntArrayContainer>& slices) const;
    // i = x0, x0 + sx, ... up to x1; j likewise.
    Ptr sparsify(int64_t x0, int64_t sx, int64_t x1, int64_t y0, int64_t sy, int64_t y1) const;
    // Every sx-th i from x0 and every sy-th j from y0 to the end.
    Ptr sparsify(int64_t x0, int64_t sx, int64_t y0, int64_t sy) const;
    // Doubles and floats; other types give this container (reported).
    Ptr transpose() const;
    // 1 this container; 2 counter-clockwise, 3 half turn, 4 clockwise, 6/7
    // mirrored along i/j, 9/10 and 12/13 mirrored then turned; other codes
    // the same array. Doubles, floats, 16- and 8-bit unsigned only.
    Ptr transformWithType(int32_t code) const;
    // 16-bit unsigned only (others give this container): o x m x n with
    // element (x, y, z) = (m - 1 - y, z, x).
    Ptr permuteReflectJKI() const;
    // 16-bit unsigned only: m x o x n, the second and third axes exchanged.
    Ptr permuteIKJ() const;
    // The slice at a grid position, interpolated linearly between whole
    // positions; 16- and 8-bit unsigned, floats and doubles (others none).
    Ptr sliceAtIGrid(double g) const;
    Ptr sliceAtJGrid(double g) const;
    Ptr sliceAtKGrid(double g) const;

private:
    Ptr self() const { return std::static_pointer_cast<VQContainerArray>(std::const_pointer_cast<VQContainer>(shared_from_this())); }
    Ptr sliceAt(int axis, double g) const;
    Ptr region(QXRange i, QXRange j, const QXRange* k) const;
    // The checks the subset forms share (a missing array, list or entry), then the extraction.
    template <class Extract>
    Ptr subset(const char* name, std::initializer_list<const VQIntArrayContainer*> lists, Extract extract) const;
    bool is(VQArrayElementType type) const { return array_ && array_->elementType() == type; }
    // An archive's container with no array.
    struct NoArray {};
    explicit VQContainerArray(NoArray) {}

    std::shared_ptr<VQArrayContainer> array_;
};
