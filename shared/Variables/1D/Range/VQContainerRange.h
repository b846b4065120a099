#pragma once
// A one-dimensional range as a data container: the data range of an axis, a
// crop range. Stored as a double array of 0 (empty) or 2 values under its
// name, archived under "minv", "maxv" and "Empty", written as one text line.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerRange : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerRange>;

    // The smaller end first, not empty.
    static Ptr initWithMinMax(double a, double b);
    static Ptr initEmpty();
    static Ptr createEmpty() { return initEmpty(); }
    // None (after a message) when either end is NaN.
    static Ptr createWithMinMax(double a, double b);
    static Ptr createWithBoundingRange(const VQBoundingRange& range);
    // Two numbers from the stream; none when they cannot be read.
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readRange(VQDataStorage& storage, const std::string& name);
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static void registerReader();

    VQContainerRange(double minV, double maxV, bool empty) : minV_(minV), maxV_(maxV), isEmpty_(empty) {}
    std::string className() const override { return "VQContainerRange"; }
    int64_t memoryUsed() const override { return 30; }

    // Widens the range to hold [a, b] (an empty range becomes [a, b]).
    void unionWithMinMax(double a, double b);
    // Stores both ends; marks the range empty when a > b (never clears the mark).
    void setMinMax(double a, double b);
    // The overlap of the two: the other when it is empty, this one when this
    // one is, an empty range when they do not meet.
    Ptr cropWith1D(const Ptr& other);

    bool isEmpty() const override { return isEmpty_; }
    double minV() const { return minV_; }
    double maxV() const { return maxV_; }
    VQBoundingRange boundingRange() const;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // "min" or "max"; any other name is reported and gives NaN.
    VQNumber numericalPropertyNamed(const std::string& name) const;
    static bool componentIsNumber(const std::string& name) { return name == "min" || name == "max"; }
    std::optional<VQNumber> componentAsANumber(const std::string& name) const;
    // "Empty", or "[min,max]" with enough digits to tell the ends apart.
    std::string description() const;
    std::string variableDescription() const { return description(); }

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;

private:
    double minV_, maxV_;
    bool isEmpty_;
};
