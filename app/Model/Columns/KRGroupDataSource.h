#pragma once
// What a group start linked to a data object serves to the columns inside
// it: the chosen element's columns by name. The link itself (resolving the
// location, reading the object, the Sequence choice) sits above the
// columns; a group start gets its link from the factory that part installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRDataColumnCollapserOpen;

class KRGroupDataSource {
public:
    virtual ~KRGroupDataSource() = default;
    // Makes the asked-for link when it is not made yet; whether an element is chosen.
    virtual bool isDataSource() = 0;
    // The URL Name or the Sequence of the group changed.
    virtual void urlNameChanged() = 0;
    virtual void sequenceChanged() = 0;
    // The group goes: its object is let go.
    virtual void disconnect() = 0;
    // The chosen element's column of that name, none when it has none of that form.
    virtual std::optional<std::vector<double>> numbersForColumn(const std::string& name) = 0;
    virtual std::optional<std::vector<std::string>> stringsForColumn(const std::string& name) = 0;
    // Whether the chosen element has a column of that name holding numbers
    // (or texts); and the chosen element's UUID, empty when it has none.
    virtual bool offersColumn(const std::string& name, bool numbers) = 0;
    virtual std::string elementID() = 0;
    // The Sequence values that choose an element: 0 to the number of
    // elements - 1 while linked, else 0 to 0.
    virtual std::pair<int64_t, int64_t> rangeOfSliderForSequence() const { return {0, 0}; }
    // The chosen element's columns holding numbers (or texts), in its
    // order; none without an element.
    virtual std::vector<std::string> columnNames(bool numbers) { return {}; }
    // Opens the linked object in its editor at the cell of the chosen
    // element's column and row; false when the object has no editor (not
    // on disk) or the cell was not found.
    virtual bool openDataObjectAndEditColumnRow(const std::string& column, int64_t row) { return false; }
    // The object's parameter records ({"Type": 0 number or 1 text, "Name",
    // "Value", "String"}), in its order; none while no object is linked.
    virtual std::optional<std::vector<platform::PropertyList>> parameterRecords() { return std::nullopt; }
    // The chosen element's description in the object's latest version; none
    // without an element.
    virtual std::optional<std::string> elementDescription() { return std::nullopt; }

    using Factory = std::function<std::shared_ptr<KRGroupDataSource>(KRDataColumnCollapserOpen&)>;
    static void setFactory(Factory factory);
    static std::shared_ptr<KRGroupDataSource> createFor(KRDataColumnCollapserOpen& group);
};
