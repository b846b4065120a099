#pragma once
// What a column that holds a whole variable of a data file (a mesh rather
// than a list of cells) answers besides the column questions: the kind of
// variable it holds and the variable itself. Readers that accept such
// columns (the scalar field's "Value") find it by a cast from KRColumnLink.
#include <memory>
#include <string>

class VQContainer;

class KRVariableColumn {
public:
    virtual ~KRVariableColumn() = default;
    // "Mesh" for a mesh column.
    virtual std::string variableType() const = 0;
    // The variable for that type, none when the column holds none yet.
    virtual std::shared_ptr<VQContainer> variableWithType(const std::string& type) const = 0;
};
