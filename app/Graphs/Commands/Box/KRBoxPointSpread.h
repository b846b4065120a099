#pragma once
// Where the box plot's value markers go across the group: values whose
// drawn positions fall into one band of 1.4 marker sizes are set side by
// side, narrowed so the longest such run fits into the glyph width.
#include <cstdint>
#include <vector>

// positions: the values' coordinates along the value axis, ascending by value;
// rows: their table rows (empty for none, then runs keep the values' order);
// size: marker size; across: the glyph width in drawing units; linear: whether
// the location axis is linear (only then is the spacing narrowed).
// Answers each value's offset from the group's centre.
std::vector<double> KRBoxPointOffsets(const std::vector<double>& positions, const std::vector<int32_t>& rows,
                                      double size, double across, bool linear);
