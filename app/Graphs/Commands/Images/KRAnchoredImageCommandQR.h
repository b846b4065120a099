#pragma once
// The module matrix of a QR code (qrcodegen): the text's UTF-8 bytes in the
// mode the library chooses, error-correction level by tag (1 low, 2 medium,
// 3 quartile, 4 high, any other tag medium), versions 1 to 40, mask pattern 3
// and the level raised when it costs no version. Element (x, y) of the
// answer is 1 for a dark module at column x, row y (row 0 at the top).
// Empty text, or a text too long for a version-40 symbol at that level,
// gives an empty matrix: the code is then not drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingPathQuartz.h"

class KRAnchoredImageCommandQR {
public:
    using Matrix = std::vector<std::vector<uint8_t>>;  // [row][column]
    static Matrix ComputeQR(const std::string& utf8Text, int32_t qualityTag);
    // The dark modules of the matrix in the square of that side whose
    // lower-left corner is (x, y): row 0 at the top, as drawing y grows
    // upwards; each run of dark modules in a row is one rectangle.
    static VQBezierPath darkModulesPath(const Matrix& matrix, double x, double y, double side);
};
