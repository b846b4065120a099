#pragma once
// What a variable asks of the entries (settings) it connects by name: the
// owner link, the end of their set-up, their saved form, whether they show
// controls, and the refreshes a variable passes on to all of its entries.
// The input controllers answer it.
#include <cstdint>

#include "platform/PropertyList/PropertyList.h"

class KRDependencyBase;
class KRColumnLink;

class KRVariableEntry {
public:
    virtual ~KRVariableEntry() = default;

    virtual void setUsedInside(KRDependencyBase* owner) = 0;
    virtual void finishConnections() = 0;
    // The value saved under the entry's name; none to leave the key out.
    virtual platform::PropertyList propertyList(const platform::PropertyList& context) = 0;
    // An absent value, or one of the wrong kind, changes nothing.
    virtual void setFromPropertyList(const platform::PropertyList& value) = 0;
    virtual bool hasConnectedUI() const = 0;

    virtual void establishDependencyConnections() = 0;
    virtual void drawingCommandsWereReordered() = 0;
    virtual void parametersAddedOrRemoved() = 0;
    virtual void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) = 0;
    virtual void columnChangedToString(int64_t position) = 0;
    virtual void updateAllColumnMenus() = 0;
};
