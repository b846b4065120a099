/*
 * Looks up a colour by index in three ways: wrapping round a list, through a table of line
 * numbers, or straight from a shared array. The last two check the index against a length taken
 * once at construction, and an index without a colour gives nullopt.
 */
#include "app/Model/Schemes/KRColorByIndex.h"

#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

std::shared_ptr<KRColorRotation> KRColorRotation::createWithColors(const std::vector<VQColor>& colors) {
    if (colors.empty()) return nullptr;
    return std::make_shared<KRColorRotation>(colors);
}

std::optional<VQColor> KRColorRotation::colorForIndex(int64_t index) const {
    if (colorList_.empty()) return std::nullopt;
    const int64_t n = int64_t(colorList_.size());
    int64_t k = index % n;
    // The remainder keeps the sign of the index in C++: with 3 colours, -1 gives -1 and becomes 2.
    if (k < 0) k += n;
    return colorList_[size_t(k)];
}

std::shared_ptr<KRColorByIndexDiscrete> KRColorByIndexDiscrete::createWithIndices(
    std::shared_ptr<VQIntArrayContainer> indices, const std::vector<VQColor>& colors) {
    return std::make_shared<KRColorByIndexDiscrete>(std::move(indices), colors);
}

// The length is declared first in the class, so it is read before indices is moved from. A null
// list gets length 0, which stops colorForIndex before it uses the pointer.
KRColorByIndexDiscrete::KRColorByIndexDiscrete(std::shared_ptr<VQIntArrayContainer> indices,
                                               std::vector<VQColor> colors)
    : lengthOfIndex_(indices ? indices->length() : 0), colorIndex_(std::move(indices)),
      colorList_(std::move(colors)) {}

std::optional<VQColor> KRColorByIndexDiscrete::colorForIndex(int64_t index) const {
    if (index < 0 || index >= lengthOfIndex_) return std::nullopt;
    const int32_t* p = colorIndex_->constIntPointer();
    if (!p) return std::nullopt;
    const int32_t line = p[index];
    if (line < 0 || size_t(line) >= colorList_.size()) return std::nullopt;
    return colorList_[size_t(line)];
}

std::shared_ptr<KRColorFromList> KRColorFromList::createWithIndices(Colors colors) {
    return std::make_shared<KRColorFromList>(std::move(colors));
}

// Here the length reads the member, so cachedColors_ must stay declared before it.
KRColorFromList::KRColorFromList(Colors colors)
    : cachedColors_(std::move(colors)), lengthOfList_(cachedColors_ ? int64_t(cachedColors_->length()) : 0) {}

std::optional<VQColor> KRColorFromList::colorForIndex(int64_t index) const {
    if (index < 0 || index >= lengthOfList_) return std::nullopt;
    auto color = cachedColors_->objectAtIndexInsideLock(uint64_t(index));
    if (!color) return std::nullopt;
    return *color;
}
