#pragma once
// What a colour scheme or a colour-ramp variable hands a drawing command so
// that the command can ask, mark by mark, for the colour of a row: a colour,
// or none, in which case the command keeps its own colour. The objects are
// immutable after they are made and own their lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/Support/Misc/VQObjectArray.h"

class VQIntArrayContainer;

class KRColorByIndex {
public:
    using Ptr = std::shared_ptr<const KRColorByIndex>;
    virtual ~KRColorByIndex() = default;
    // The base answers black; it is not used on its own.
    virtual std::optional<VQColor> colorForIndex(int64_t index) const { return VQColor(); }
};

// The colours in turn: index i gives colour i modulo the count.
class KRColorRotation : public KRColorByIndex {
public:
    // None for an empty list.
    static std::shared_ptr<KRColorRotation> createWithColors(const std::vector<VQColor>& colors);
    explicit KRColorRotation(std::vector<VQColor> colors) : colorList_(std::move(colors)) {}
    std::optional<VQColor> colorForIndex(int64_t index) const override;
    const std::vector<VQColor>& colorList() const { return colorList_; }

private:
    std::vector<VQColor> colorList_;
};

// A line index per row and the lines' colours: the colour of the row's line,
// none for a row outside the index list or without a line (negative entry).
class KRColorByIndexDiscrete : public KRColorByIndex {
public:
    static std::shared_ptr<KRColorByIndexDiscrete> createWithIndices(std::shared_ptr<VQIntArrayContainer> indices,
                                                                     const std::vector<VQColor>& colors);
    KRColorByIndexDiscrete(std::shared_ptr<VQIntArrayContainer> indices, std::vector<VQColor> colors);
    std::optional<VQColor> colorForIndex(int64_t index) const override;
    int64_t lengthOfIndex() const { return lengthOfIndex_; }
    const std::shared_ptr<VQIntArrayContainer>& colorIndex() const { return colorIndex_; }
    const std::vector<VQColor>& colorList() const { return colorList_; }

private:
    int64_t lengthOfIndex_;
    std::shared_ptr<VQIntArrayContainer> colorIndex_;
    std::vector<VQColor> colorList_;
};

// One colour (or none) per row, read under the array's own lock because
// the array may be shared.
class KRColorFromList : public KRColorByIndex {
public:
    using Colors = std::shared_ptr<VQObjectArray<VQColor>>;
    static std::shared_ptr<KRColorFromList> createWithIndices(Colors colors);
    explicit KRColorFromList(Colors colors);
    std::optional<VQColor> colorForIndex(int64_t index) const override;
    int64_t lengthOfList() const { return lengthOfList_; }

private:
    Colors cachedColors_;
    int64_t lengthOfList_;
};
