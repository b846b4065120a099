#pragma once
// What the embedding interface asks of simple bars: their bars, each with its
// column, error columns, error type and label column, and the bars added,
// moved and removed. The command and its bars answer it, so the interface
// reaches them without linking the family.
#include <cstdint>
#include <memory>
#include <vector>

class KRColumnLink;
class KRColumnSelectorController;
class KRMenuInputController;

// One bar of the command.
class KRSimpleBarLink {
public:
    virtual ~KRSimpleBarLink() = default;
    virtual KRColumnSelectorController& column() const = 0;
    virtual KRColumnSelectorController& positiveError() const = 0;
    virtual KRColumnSelectorController& negativeError() const = 0;
    virtual KRMenuInputController& errorType() const = 0;
    virtual KRColumnSelectorController& label() const = 0;
};

class KRSimpleBarsLink {
public:
    virtual ~KRSimpleBarsLink() = default;
    virtual std::vector<std::shared_ptr<KRSimpleBarLink>> barLinks() const = 0;
    virtual void appendBar() = 0;
    virtual void moveBarFrom(int64_t from, int64_t to) = 0;
    virtual bool removeBarNumber(int64_t n) = 0;
    // The column selector of bar n; none outside the bars.
    virtual KRColumnSelectorController* columnNumber(int64_t n) const = 0;
    virtual void setColumnSelection(const std::vector<KRColumnLink*>& columns) = 0;
};
