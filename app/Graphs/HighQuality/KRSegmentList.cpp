/*
 * Unpacks the collected coordinates into a 4-by-n table, makes a path from the table and a styled
 * node from the path, and returns null as soon as one of these stages yields nothing.
 */
#include "app/Graphs/HighQuality/KRSegmentList.h"

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

VQDrawingPathFromObj::Ptr KRSegmentList::pathNode(const VQDrawingStyleCurve::Ptr& style,
                                                  const std::string& label) const {
    // Four rows (x1, y1, x2, y2), one column per segment.
    auto table = VQDoubleArrayContainer::createArrayOfSizeMN(4, count());
    if (!table) return nullptr;
    // The values are already stored segment by segment, so with one column per segment value i
    // belongs at index i: value 4 is the x1 of the second segment.
    for (size_t i = 0; i < values_.size(); ++i) table->setValueAtIndex(values_[i], i);
    auto path = VQContainerPath2D::createPathFromArray(table);
    if (!path) return nullptr;
    auto node = VQDrawingPathFromObj::createFromPath(path);
    if (!node) return nullptr;
    node->setStyle(style);
    if (!label.empty()) node->setDescriptionString(label);
    return node;
}
