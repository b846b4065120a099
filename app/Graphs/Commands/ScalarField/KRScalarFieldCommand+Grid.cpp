// The grid of the scalar field from the columns and settings: node positions
// (uniform or structured), the node each value row fills, and the category
// names of text axes. Each path records what it was built from and returns
// at once while that is unchanged.
#include <algorithm>
#include <cmath>
#include <map>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Foundation/Utilities/Dependency/KRVariableColumn.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"

namespace {
constexpr double kUniformRatioTolerance = 1e-4;

// The step of increasing values when every gap equals the first within
// the tolerance; 1 for a single value; NaN otherwise.
double stepOfUniformValues(const std::vector<double>& values) {
    // An empty list also gives 1, so callers test for emptiness themselves. Each gap is compared
    // with the first by ratio: {0, 1, 2.00005} passes with step 1, {0, 1, 3} gives NaN. If the
    // first two values are equal, 0 / 0 is NaN, and the negated test counts that as a failure.
    if (values.size() < 2) return 1;
    const double step0 = values[1] - values[0];
    for (size_t i = 1; i < values.size(); ++i)
        if (!(std::fabs((values[i] - values[i - 1]) / step0 - 1) <= kUniformRatioTolerance)) return NAN;
    return step0;
}

// Turns a size setting into a node count. A non-finite size gives 0, which callers reject as below
// 1, and the clamp precedes the cast because converting an out-of-range double to int32_t is
// undefined. 2.5 becomes 3.
int32_t roundedCount(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::round(v);
    return r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : int32_t(r));
}

std::shared_ptr<VQContainerMesh2DGrid> uniformGrid(double x0, double y0, double dx, double dy, int64_t nx,
                                                   int64_t ny) {
    return VQContainerMesh2DGrid::createWithGrid(ChangeSize(VQMesh2DGrid(x0, y0, dx, dy), nx, ny));
}

// X an m x 1 column (or m x n array), Y a 1 x n row (or m x n array).
std::shared_ptr<VQContainerStructuredGrid2D> structuredGrid(const FloatArray& X, const FloatArray& Y) {
    return std::make_shared<VQContainerStructuredGrid2D>(std::make_unique<StructuredGrid2D>(X, Y));
}

FloatArray floats(const std::vector<double>& values, long m, long n) {
    MutableFloatArray out(m, n, 1);
    // Filling by a single running index lets the same list become a column (m, 1) or a row (1, n).
    // Values are narrowed to float.
    for (long k = 0; k < m * n && k < long(values.size()); ++k) out(k) = float(values[size_t(k)]);
    return out;
}

// One axis of the column-list layout: per row either a coordinate (number
// column) or a category index (text column), -1 / NaN where the row has none.
struct AxisRows {
    bool text = false;
    std::vector<double> coordinate;
    std::vector<int32_t> category;
    // names[c] is the text of category c; a number axis leaves this empty.
    std::vector<std::string> names;
};

// The categories of a text column: in the order in which the texts first
// appear in the order column, else the distinct texts sorted.
AxisRows readTextAxis(KRColumnLink& column, KRColumnLink* order, int64_t rows) {
    AxisRows axis;
    axis.text = true;
    std::map<std::string, int32_t> map;
    // emplace() succeeds only for a text not seen before, and the index it stores is the size of
    // names before the push, so both stay in step. An order column of "b", "a", "b" gives b = 0
    // and a = 1.
    if (order) {
        for (int64_t r = 0; r < order->howManyEntries(); ++r) {
            const std::optional<std::string> text = order->stringVersionForRow(r);
            if (text && !text->empty() && map.emplace(*text, int32_t(axis.names.size())).second)
                axis.names.push_back(*text);
        }
    }
    const std::optional<KRColumnUniqueTexts> unique = column.uniqueTextsView();
    std::vector<int32_t> translate;
    if (unique) {
        if (!order) {
            axis.names = unique->texts;
            std::sort(axis.names.begin(), axis.names.end());
            // Empty texts never enter the map, so their rows keep the category -1 and are not
            // used.
            axis.names.erase(std::remove(axis.names.begin(), axis.names.end(), std::string()), axis.names.end());
            for (size_t k = 0; k < axis.names.size(); ++k) map.emplace(axis.names[k], int32_t(k));
        }
        // Translates positions in unique->texts to categories once, which spares a map search per
        // row. Texts {"b", "", "a"} without an order column give {1, -1, 0}. A text that the order
        // column lacks also gets -1, so its rows drop out.
        for (const std::string& text : unique->texts) {
            const auto it = map.find(text);
            translate.push_back(it == map.end() ? -1 : it->second);
        }
    }
    axis.category.assign(size_t(rows), -1);
    for (int64_t r = 0; unique && r < rows && r < unique->indices.size(); ++r) {
        const int32_t position = unique->indices[r];
        if (position >= 0 && size_t(position) < translate.size()) axis.category[size_t(r)] = translate[size_t(position)];
    }
    return axis;
}

AxisRows readNumberAxis(KRColumnLink& column, int64_t rows) {
    AxisRows axis;
    // NaN is the mark for "no coordinate": rows that are excluded, not finite or past the end of
    // either view keep it, and rowIsUsed() tests for it.
    axis.coordinate.assign(size_t(rows), NAN);
    const KRColumnNumbers numbers = column.numbersView(rows);
    const KRColumnFlags included = column.includedView(rows);
    for (int64_t r = 0; r < rows && r < numbers.size(); ++r)
        if (r < included.size() && included[r] && std::isfinite(numbers[r])) axis.coordinate[size_t(r)] = numbers[r];
    return axis;
}

bool rowIsUsed(const AxisRows& axis, size_t r) {
    return axis.text ? axis.category[r] >= 0 : std::isfinite(axis.coordinate[r]);
}

// Sorted coordinates of the used rows grouped into nodes: values within
// the tolerance of the value that opened a group join it. The group of
// every used row goes into `node`.
std::vector<double> groupCoordinates(const AxisRows& axis, const std::vector<size_t>& used, bool withTolerance,
                                     std::vector<int32_t>& node) {
    // Row numbers are sorted, not the values, so that each node index can be written back to its
    // row. The rows in `used` must have finite coordinates, or the comparison would not be a valid
    // ordering.
    std::vector<size_t> order(used);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return axis.coordinate[a] < axis.coordinate[b]; });
    std::vector<double> distinct;
    if (order.empty()) return distinct;
    // The tolerance is a billionth of the data range: over 0 to 100 it is 1e-7, so 0 and 5e-8
    // share a node. Comparing with the value that opened the group, not the previous one, stops a
    // chain of tiny steps from growing one group without end.
    const double tolerance =
        withTolerance ? (axis.coordinate[order.back()] - axis.coordinate[order.front()]) * 1e-9 : 0;
    double opened = axis.coordinate[order.front()];
    distinct.push_back(opened);
    for (size_t r : order) {
        const double v = axis.coordinate[r];
        if (v - opened > tolerance) {
            opened = v;
            distinct.push_back(v);
        }
        // Entries of rows not in `used` are not touched and keep what the caller put there.
        node[r] = int32_t(distinct.size() - 1);
    }
    return distinct;
}
}  // namespace

void KRScalarFieldCommand::updateGrid() {
    // A variable column as the value column takes precedence over the layout setting, which is
    // then not consulted.
    KRColumnLink* valueColumn = value_->selectedColumn();
    if (valueColumn && valueColumn->isVariableColumn()) {
        updateGridFromMeshColumn(*valueColumn);
        return;
    }
    switch (layout_->whichTagSelected()) {
        case kLayoutColumnLists: updateGridFromColumnLists(); return;
        case kLayoutUniform: updateGridUniform(); return;
        case kLayoutCoordinateLists: updateGridCoordinateLists(); return;
        case kLayoutScattered: updateGridScattered(); return;
        default:
            setErrorExplanation(std::nullopt);
            clearGridCache();
    }
}

// A column holding a whole mesh brings its own grid. A structured or
// triangle mesh is drawn as it is too: only a uniform grid is kept as the
// grid, the structured one for the location columns.
void KRScalarFieldCommand::updateGridFromMeshColumn(KRColumnLink& column) {
    // The serial number is the key for the column's content. It is written after clearGridCache(),
    // so the clearing cannot remove it, and before the mesh is examined, so a column without a
    // usable mesh is not examined again on each call.
    if (cache_.grid.variableGridSerial == column.serialNumber()) return;
    clearGridCache();
    cache_.grid.variableGridSerial = column.serialNumber();
    const std::shared_ptr<VQContainer> mesh = meshOfColumn(column);
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) {
        cache_.grid.uniformGrid = uniform->grid();
    } else if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh)) {
        cache_.grid.structuredGrid = structured->grid();
    }
}

std::shared_ptr<VQContainer> KRScalarFieldCommand::meshOfColumn(KRColumnLink& column) {
    auto* variable = dynamic_cast<KRVariableColumn*>(&column);
    // Null covers both a column of another class and a variable of another type; the caller then
    // sets no grid.
    if (!variable || variable->variableType() != "Mesh") return nullptr;
    return variable->variableWithType("Mesh");
}

void KRScalarFieldCommand::updateGridFromColumnLists() {
    KRColumnLink* X = x_->selectedColumn();
    KRColumnLink* Y = y_->selectedColumn();
    if (!X || !Y) {
        clearGridCache();
        return;
    }
    KRColumnLink* xOrder = X->isStringColumn() ? xOrder_->selectedColumn() : nullptr;
    KRColumnLink* yOrder = Y->isStringColumn() ? yOrder_->selectedColumn() : nullptr;
    // The order columns are part of the key because they decide the category numbers; 0 stands for
    // an absent one. They count only beside a text column.
    const std::array<int64_t, 4> serials{X->serialNumber(), Y->serialNumber(), xOrder ? xOrder->serialNumber() : 0,
                                         yOrder ? yOrder->serialNumber() : 0};
    if (cache_.grid.flattenedSerials == serials) return;
    clearGridCache();
    cache_.grid.flattenedSerials = serials;

    // Rows pair up by index, so those beyond the shorter column have no partner and are ignored.
    const int64_t N = std::min(X->howManyEntries(), Y->howManyEntries());
    const AxisRows ax = X->isStringColumn() ? readTextAxis(*X, xOrder, N) : readNumberAxis(*X, N);
    const AxisRows ay = Y->isStringColumn() ? readTextAxis(*Y, yOrder, N) : readNumberAxis(*Y, N);
    std::vector<size_t> used;
    for (size_t r = 0; r < size_t(N); ++r)
        if (rowIsUsed(ax, r) && rowIsUsed(ay, r)) used.push_back(r);
    if (ax.text) cache_.grid.xStrings = ax.names;
    if (ay.text) cache_.grid.yStrings = ay.names;
    // Two text axes go on even without a used row, because their nodes come from the names; a
    // number axis has no nodes without rows.
    if (used.empty() && !(ax.text && ay.text)) return;

    // For row r, mapping[0][r] and mapping[1][r] are the zero-based node indices in x and y. -1 in
    // both marks a row that fills no node.
    std::array<std::vector<int32_t>, 2> mapping{std::vector<int32_t>(size_t(N), -1),
                                                std::vector<int32_t>(size_t(N), -1)};
    // Two number axes merge values within a tolerance of the data range; a
    // number axis beside a text axis takes its values exactly.
    const bool tolerance = !ax.text && !ay.text;
    std::vector<double> px, py;
    if (ax.text) {
        for (size_t r : used) mapping[0][r] = ax.category[r];
        // Category k sits at coordinate k + 1, while the mapping holds k itself: names {"a", "b"}
        // give positions 1 and 2 and indices 0 and 1. A category without used rows still gets a
        // node.
        for (size_t k = 0; k < ax.names.size(); ++k) px.push_back(double(k + 1));
    } else {
        px = groupCoordinates(ax, used, tolerance, mapping[0]);
    }
    if (ay.text) {
        for (size_t r : used) mapping[1][r] = ay.category[r];
        for (size_t k = 0; k < ay.names.size(); ++k) py.push_back(double(k + 1));
    } else {
        py = groupCoordinates(ay, used, tolerance, mapping[1]);
    }
    cache_.grid.xCount = int64_t(px.size());
    cache_.grid.yCount = int64_t(py.size());
    // One uneven axis is enough for a structured grid. X values 0, 0, 1, 3 form the nodes {0, 1,
    // 3}, whose gaps 1 and 2 give NaN.
    const double dx = stepOfUniformValues(px), dy = stepOfUniformValues(py);
    if (px.empty() || py.empty()) {
        // Text axes without names leave nothing to draw.
    } else if (std::isfinite(dx) && std::isfinite(dy)) {
        cache_.grid.uniformGrid = uniformGrid(px[0], py[0], dx, dy, long(px.size()), long(py.size()));
    } else {
        cache_.grid.structuredGrid =
            structuredGrid(floats(px, long(px.size()), 1), floats(py, 1, long(py.size())));
    }
    cache_.grid.mapping = std::move(mapping);
    setErrorExplanation(std::nullopt);
}

void KRScalarFieldCommand::updateGridUniform() {
    const std::shared_ptr<VQContainerPoint2D> origin = uniformOrigin_->point();
    const std::shared_ptr<VQContainerPoint2D> size = uniformSize_->point();
    const std::optional<std::vector<double>> steps = uniformStep_->numbers();
    KRScalarFieldGridCache& grid = cache_.grid;
    // A setting that cannot be read leaves no grid: the row says which.
    std::optional<std::string> why = KRSettingProblem(*uniformOrigin_, "grid origin");
    if (!why) why = KRSettingProblem(*uniformSize_, "grid size");
    if (!why) why = KRSettingProblem(*uniformStep_, "grid step");
    if (why || !origin || !size || !steps || steps->empty()) {
        clearGridCache();
        setErrorExplanation(why ? why : std::optional<std::string>("The grid needs an origin, a size and a step"));
        return;
    }
    // These settings are compared by value, having no serial number here. The whole cache is
    // rebuilt on any difference, and the new key is stored before the checks below can return.
    if (!(grid.uniformOrigin && grid.uniformOrigin->x == origin->x() && grid.uniformOrigin->y == origin->y() &&
                 grid.uniformSize && grid.uniformSize->x == size->x() && grid.uniformSize->y == size->y() &&
                 grid.uniformSteps == steps && grid.uniformRowCol == colVsRow_->whichTagSelected())) {
        clearGridCache();
        grid.uniformOrigin = _Point2D{origin->x(), origin->y()};
        grid.uniformSize = _Point2D{size->x(), size->y()};
        grid.uniformSteps = steps;
        grid.uniformRowCol = colVsRow_->whichTagSelected();
        const double dx = (*steps)[0];
        // Exactly two numbers give separate steps; otherwise the first serves both axes.
        const double dy = steps->size() == 2 ? (*steps)[1] : dx;
        const int32_t nx = roundedCount(size->x()), ny = roundedCount(size->y());
        if (!std::isfinite(dx) || !std::isfinite(dy) || dx == 0 || dy == 0) {
            setErrorExplanation(std::string("The grid step must be a finite number other than 0"));
            return;
        }
        if (!std::isfinite(origin->x()) || !std::isfinite(origin->y()) || nx < 1 || ny < 1) {
            setErrorExplanation(std::string("The grid needs a finite origin and a size of at least 1 by 1"));
            return;
        }
        // The stored grid has positive steps, so a negative step moves the origin to the other end
        // and sets a flag. Origin 10, step -2 and 4 nodes mean 10, 8, 6, 4; they are stored as x0
        // = 4 with step 2 and uniformFlipX set.
        grid.uniformFlipX = dx < 0;
        grid.uniformFlipY = dy < 0;
        const double x0 = dx < 0 ? origin->x() + dx * (nx - 1) : origin->x();
        const double y0 = dy < 0 ? origin->y() + dy * (ny - 1) : origin->y();
        grid.uniformGrid = uniformGrid(x0, y0, std::fabs(dx), std::fabs(dy), nx, ny);
        grid.xCount = nx;
        grid.yCount = ny;
    } else if (!grid.uniformGrid) {
        // Unchanged settings without a grid mean that the checks failed earlier; returning here
        // leaves their message in place.
        return;
    }
    grid.uniformLayout = colVsRow_->whichTagSelected() == 1 ? "Rows First" : "Columns First";
    setErrorExplanation(std::nullopt);
}

namespace {
// Both vectors have one entry per row of the column, which lets the checks index them together.
struct ListColumn {
    std::vector<double> values;
    std::vector<char> included;
    std::string name;
};

ListColumn readList(KRColumnLink& column) {
    ListColumn list;
    const int64_t rows = column.howManyEntries();
    const KRColumnNumbers numbers = column.numbersView(rows);
    const KRColumnFlags included = column.includedView(rows);
    for (int64_t r = 0; r < rows; ++r) {
        // Rows past the end of a view become NaN and excluded, so checkRows() reports them instead
        // of the list getting shorter.
        list.values.push_back(r < numbers.size() ? numbers[r] : NAN);
        list.included.push_back(r < included.size() ? included[r] : 0);
    }
    list.name = column.name();
    return list;
}

// The complaint about a coordinate list that is masked, incomplete or not
// strictly monotone; none for a usable list. `decreasing` is set.
std::optional<std::string> checkList(const ListColumn& list, bool& decreasing) {
    const size_t n = list.values.size();
    decreasing = false;
    // Looks at the first two rows only, as they fix the direction; checkRows() and checkMonotone()
    // cover the rest. Equal values count as decreasing, so {5, 5} is turned down later by
    // checkMonotone() at row 2. A list of fewer than two rows has no direction and passes.
    if (n >= 2) {
        if (!list.included[0] || !list.included[1])
            return "The first two rows in " + list.name + " can not be masked out.";
        decreasing = !(list.values[1] > list.values[0]);
    }
    return std::nullopt;
}

std::optional<std::string> checkRows(const ListColumn& list) {
    for (size_t r = 0; r < list.values.size(); ++r)
        if (!list.included[r] || !std::isfinite(list.values[r]))
            return "Row " + std::to_string(r + 1) + " in " + list.name + " is missing";
    return std::nullopt;
}

std::optional<std::string> checkMonotone(const ListColumn& list, bool decreasing) {
    // Equal neighbours fail in both directions, so a list that passes has distinct coordinates.
    for (size_t r = 1; r < list.values.size(); ++r) {
        const bool ok = decreasing ? list.values[r] < list.values[r - 1] : list.values[r] > list.values[r - 1];
        if (!ok)
            return "Row " + std::to_string(r + 1) + " in " + list.name + " fails to be " +
                   (decreasing ? "smaller" : "larger") + " than the previous row";
    }
    return std::nullopt;
}

// A list of one coordinate per grid line, or one per node reshaped to nx x ny.
std::optional<FloatArray> listCoordinates(const ListColumn& list, int64_t lineCount, bool column, int64_t nx,
                                          int64_t ny, bool rowsFirst) {
    const int64_t rows = int64_t(list.values.size());
    // One value per grid line stays one-dimensional. Otherwise the length must be nx * ny, and the
    // order decides the index: for nx = 3 and ny = 2, node (1, 1) reads entry 1 + 3 * 1 = 4 with
    // rows first and 1 + 2 * 1 = 3 with columns first.
    if (rows == lineCount) return column ? floats(list.values, long(rows), 1) : floats(list.values, 1, long(rows));
    if (rows != nx * ny) return std::nullopt;
    MutableFloatArray out(long(nx), long(ny), 1);
    for (int64_t j = 0; j < ny; ++j)
        for (int64_t i = 0; i < nx; ++i)
            out(long(i), long(j)) = float(list.values[size_t(rowsFirst ? i + nx * j : j + ny * i)]);
    return FloatArray(out);
}
}  // namespace

void KRScalarFieldCommand::updateGridCoordinateLists() {
    KRColumnLink* XL = xList_->selectedColumn();
    KRColumnLink* YL = yList_->selectedColumn();
    if (!XL || !YL) {
        clearGridCache();
        return;
    }
    KRScalarFieldGridCache& grid = cache_.grid;
    const int32_t rowCol = colVsRow_->whichTagSelected();
    const std::string layoutName = rowCol == 1 ? "Rows First" : "Columns First";
    // Type 1 holds one coordinate per grid line and takes the counts from the list lengths; any
    // other type needs the size setting to interpret the lists.
    if (xyListType_->whichTagSelected() == 1) {
        const std::array<int64_t, 3> key{XL->serialNumber(), YL->serialNumber(), rowCol};
        // An unchanged key returns even if the lists were found faulty before, so the message set
        // then stays.
        if (grid.rowColSerials == key) return;
        clearGridCache();
        grid.rowColSerials = key;
        const ListColumn xl = readList(*XL), yl = readList(*YL);
        bool xDecreasing = false, yDecreasing = false;
        std::optional<std::string> problem = checkList(xl, xDecreasing);
        // The first problem found wins, so the order matters: missing values are looked for before
        // the direction is checked, because a NaN fails every comparison and would be reported as
        // a wrong order.
        if (!problem) problem = checkList(yl, yDecreasing);
        if (!problem) problem = checkRows(xl);
        if (!problem) problem = checkRows(yl);
        if (!problem) problem = checkMonotone(xl, xDecreasing);
        if (!problem) problem = checkMonotone(yl, yDecreasing);
        if (problem) {
            setErrorExplanation(problem);
            return;
        }
        std::vector<double> px = xl.values, py = yl.values;
        // Reversing makes both lists ascend, so that px[0] is the smallest coordinate. The list 6,
        // 4, 2 becomes 2, 4, 6 with dx = 2 and uniformFlipX set, as for a negative step in the
        // uniform layout.
        if (xDecreasing) std::reverse(px.begin(), px.end());
        if (yDecreasing) std::reverse(py.begin(), py.end());
        const double dx = stepOfUniformValues(px), dy = stepOfUniformValues(py);
        const long nx = long(xl.values.size()), ny = long(yl.values.size());
        // Must come before px[0] and py[0] are read, since an empty list passes the checks and
        // gets the finite step 1.
        if (nx < 1 || ny < 1) return;
        if (std::isfinite(dx) && std::isfinite(dy)) {
            grid.uniformGrid = uniformGrid(px[0], py[0], std::fabs(dx), std::fabs(dy), nx, ny);
            grid.uniformFlipX = xDecreasing;
            grid.uniformFlipY = yDecreasing;
        } else {
            // The structured grid takes the lists in their given order, not the reversed copies,
            // so no flip flag is set.
            grid.structuredGrid = structuredGrid(floats(xl.values, nx, 1), floats(yl.values, 1, ny));
        }
        grid.xCount = nx;
        grid.yCount = ny;
        grid.uniformLayout = layoutName;
        setErrorExplanation(std::nullopt);
        return;
    }
    const std::shared_ptr<VQContainerPoint2D> size = uniformSize_->point();
    if (!size) {
        setErrorExplanation(std::string("Invalid size"));
        clearGridCache();
        return;
    }
    const std::array<int64_t, 3> key{XL->serialNumber(), YL->serialNumber(), rowCol};
    // The size belongs to the key as well, because the same columns reshape differently under
    // another nx and ny.
    if (grid.rowArraySerials == key && grid.rowArraySize && grid.rowArraySize->x == size->x() &&
        grid.rowArraySize->y == size->y())
        return;
    clearGridCache();
    grid.rowArraySerials = key;
    grid.rowArraySize = _Point2D{size->x(), size->y()};
    const int64_t nx = roundedCount(size->x()), ny = roundedCount(size->y());
    if (nx < 1 || ny < 1) {
        setErrorExplanation(std::string("Invalid size"));
        return;
    }
    // The last argument only matters for a list with one value per node. An x list may have one
    // value per line while the y list has one per node, as each is shaped on its own.
    const std::optional<FloatArray> X = listCoordinates(readList(*XL), nx, true, nx, ny, rowCol == 1);
    if (!X) {
        setErrorExplanation(std::string("Length of x column incorrect"));
        return;
    }
    const std::optional<FloatArray> Y = listCoordinates(readList(*YL), ny, false, nx, ny, rowCol == 1);
    if (!Y) {
        setErrorExplanation(std::string("Length of y column incorrect"));
        return;
    }
    grid.structuredGrid = structuredGrid(*X, *Y);
    grid.xCount = nx;
    grid.yCount = ny;
    grid.uniformLayout = layoutName;
    setErrorExplanation(std::nullopt);
}
