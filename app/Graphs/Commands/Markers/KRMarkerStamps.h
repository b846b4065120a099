#pragma once
// Many markers of one type, size and style as one stamp node: the marker
// is built once about the centre of a square that holds it and its
// outline, and that square is placed at every centre, in order.
#include <memory>
#include <vector>

class VQDrawingGroup;
class VQDrawingRepeated;

class KRMarkerStamps {
public:
    // The side of the square for a marker of this size (its full width)
    // and outline width, room for mitred corners included.
    static double sideFor(double size, double lineWidth);
    // The node placing the marker (built about (side/2, side/2)) at the
    // centres, x and y one after the other; none without a marker or centres.
    static std::shared_ptr<VQDrawingRepeated> place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                    const std::vector<float>& centres);
};
