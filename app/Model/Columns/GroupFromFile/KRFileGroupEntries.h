#pragma once
// Reading one member entry X of a file group's data file, as the columns
// and the stacked copies both do: "X_T" names the kind ("Number", "Date",
// "Indexed", "UTF8"), X holds the values, "X_mask" the valid rows of numbers
// and dates, and "X_S" the unique texts of the indexed form.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDataStorage;
class VQDoubleArrayContainer;
class VQUCharArrayContainer;

namespace file_group_entries {

std::optional<std::string> typeOf(VQDataStorage& file, const std::string& name);

struct Values {
    std::shared_ptr<VQDoubleArrayContainer> values;
    std::shared_ptr<VQUCharArrayContainer> mask;  // none: every row valid (also for a mask of the wrong length)
};
// The values when "_T" says `typeText`, or (`untypedToo`) when there is no
// type entry; none for another type or missing values.
std::optional<Values> valuesOf(VQDataStorage& file, const std::string& name, const std::string& typeText,
                               bool untypedToo);

// The texts of each row: "Indexed" (a negative index gives an empty text,
// one past the unique texts `pastList`) or "UTF8"; with `untypedIntArrays`
// also an untyped entry the file holds as an integer array. None otherwise.
std::optional<std::vector<std::string>> textRowsOf(VQDataStorage& file, const std::string& name,
                                                   const std::string& pastList, bool untypedIntArrays);

}  // namespace file_group_entries
