#pragma once
// The colouring that a colour scheme or colour ramp variable gives the
// values of a column in some of its rows: what commands that colour one mark
// per data row ask, with the rows of the marks they keep.
#include <cstdint>
#include <memory>
#include <vector>

class KRColorByIndex;
class KRColumnLink;
class KRVariableLink;

// None for a variable of another kind, a missing column or variable, or no colouring.
std::shared_ptr<const KRColorByIndex> KRColouringForRows(KRVariableLink* variable, KRColumnLink* column,
                                                         const std::vector<int64_t>& rows);
