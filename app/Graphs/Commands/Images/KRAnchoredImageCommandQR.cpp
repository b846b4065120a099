/*
 * Turns text into a square grid of module values, and such a grid into a path of filled
 * rectangles. The two steps share only the matrix, and an empty one stands for no code: it passes
 * through the second step as an empty path.
 */
#include "app/Graphs/Commands/Images/KRAnchoredImageCommandQR.h"

#include <qrcodegen/qrcodegen.hpp>

#include <exception>

KRAnchoredImageCommandQR::Matrix KRAnchoredImageCommandQR::ComputeQR(const std::string& utf8Text, int32_t qualityTag) {
    if (utf8Text.empty()) return {};
    using qrcodegen::QrCode;
    QrCode::Ecc level = QrCode::Ecc::MEDIUM;
    switch (qualityTag) {
    case 1: level = QrCode::Ecc::LOW; break;
    case 3: level = QrCode::Ecc::QUARTILE; break;
    case 4: level = QrCode::Ecc::HIGH; break;
    default: break;
    }
    try {
        const std::vector<qrcodegen::QrSegment> segments = qrcodegen::QrSegment::makeSegments(utf8Text.c_str());
        const QrCode code = QrCode::encodeSegments(segments, level, 1, 40, 3, true);
        const int size = code.getSize();
        Matrix matrix(static_cast<size_t>(size), std::vector<uint8_t>(static_cast<size_t>(size), 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) matrix[size_t(y)][size_t(x)] = code.getModule(x, y) ? 1 : 0;
        return matrix;
    } catch (const std::exception&) {
        // The library throws for text that no symbol holds
        // (data_too_long): no code rather than a stopped graph.
        return {};
    }
}

VQBezierPath KRAnchoredImageCommandQR::darkModulesPath(const Matrix& matrix, double x, double y, double side) {
    VQBezierPath modules;
    const size_t n = matrix.size();
    if (n == 0) return modules;
    const double m = side / double(n);
    for (size_t row = 0; row < n; ++row) {
        // Row 0 gets the largest y: with n = 21, side = 42 and y = 0, m is 2, so row 0 lies at 40
        // and row 20 at 0.
        const double rowY = y + double(n - 1 - row) * m;
        for (size_t col = 0; col < n;) {
            if (!matrix[row][col]) {
                ++col;
                continue;
            }
            // After the scan end is one past the run, so dark columns 0 to 6 give a single
            // rectangle 7 modules wide, without seams between neighbours.
            size_t end = col;
            while (end < n && matrix[row][end]) ++end;
            modules.path.addRect(platform::GraphicsRect{x + double(col) * m, rowY, double(end - col) * m, m});
            col = end;
        }
    }
    return modules;
}
