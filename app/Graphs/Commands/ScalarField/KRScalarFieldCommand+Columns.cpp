// The columns the scalar field offers the table: the x and y location of
// every node in the order of the value column, and the x, y and level of
// every contour point (pieces separated by one blank row).
#include <cmath>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"

namespace {
// The mask holds 1 for a row that counts and 0 for a blank one, and should be as long as the
// values. Two empty lists make the empty column that the methods below return when there is
// nothing to offer.
KRDerivedColumn numbers(const std::vector<double>& values, const std::vector<char>& mask) {
    KRDerivedColumn answer;
    answer.values = VQDoubleArrayContainer::createArrayOfLength(values.size());
    answer.mask = VQCharacterArrayContainer::createArrayOfLength(int64_t(mask.size()));
    std::copy(values.begin(), values.end(), answer.values->mutableDoublePointer());
    std::copy(mask.begin(), mask.end(), answer.mask->mutableCharPointer());
    return answer;
}

// A column as it stands: its texts, or its numbers and inclusion flags.
KRDerivedColumn columnAsItStands(KRColumnLink* column) {
    if (!column) return numbers({}, {});
    const int64_t rows = column->howManyEntries();
    if (column->isStringColumn()) {
        KRDerivedColumn answer;
        const std::optional<KRColumnUniqueTexts> unique = column->uniqueTextsView();
        answer.uniqueStrings = unique ? unique->texts : std::vector<std::string>{};
        // The rows are limited to the indices present, so the loop below cannot read past them. A
        // column without a text view gives no rows.
        const int64_t n = unique ? std::min(rows, unique->indices.size()) : 0;
        answer.stringReferences = VQIntArrayContainer::createArrayOfLength(n);
        for (int64_t r = 0; r < n; ++r) answer.stringReferences->mutableIntPointer()[r] = unique->indices[r];
        return answer;
    }
    const KRColumnNumbers values = column->numbersView(rows);
    const KRColumnFlags flags = column->includedView(rows);
    if (!values || !flags) return numbers({}, {});
    std::vector<double> v(values.data(), values.data() + std::min(rows, values.size()));
    std::vector<char> m(flags.data(), flags.data() + std::min(rows, flags.size()));
    // Values without a flag count as excluded: five values with three flags get the mask of those
    // three followed by 0, 0.
    m.resize(v.size(), 0);
    return numbers(v, m);
}
}  // namespace

std::vector<std::string> KRScalarFieldCommand::columnNamesExtractedFromCommand() {
    return {"X Location", "Y Location", "", "Contour X", "Contour Y", "Contour Value"};
}

KRDerivedColumn KRScalarFieldCommand::locationColumn(bool x) {
    const KRScalarFieldGridCache& grid = cache_.grid;
    // With a mapping, the nodes were found from the selected X and Y columns row by row, so those
    // columns already are the answer. With neither mapping nor layout there is no order to list
    // nodes in. Past this block uniformLayout is set, which the dereference below needs.
    if (grid.mapping || !grid.uniformLayout) {
        if (!grid.mapping) return numbers({}, {});
        return columnAsItStands((x ? x_ : y_)->selectedColumn());
    }
    const int64_t nx = grid.xCount, ny = grid.yCount;
    // Dividing the limit by ny tests the node count without computing nx * ny, which could
    // overflow. The test ny < 1 has to stand before it to keep zero out of the division.
    if ((!grid.uniformGrid && !grid.structuredGrid) || nx < 1 || ny < 1 || nx > kNodeLimit / ny)
        return numbers({}, {});
    std::vector<double> values;
    values.reserve(size_t(nx * ny));
    auto at = [&](int64_t i, int64_t j) {
        if (grid.uniformGrid) {
            const VQMesh2DGrid g = grid.uniformGrid->gridClass();
            return x ? g.xzero() + double(i) * g.dx() : g.yzero() + double(j) * g.dy();
        }
        const StructuredGrid2D g = grid.structuredGrid->grid();
        const FloatArray& A = x ? g.X() : g.Y();
        // A structured grid holds its coordinates either as one vector per axis or as a full array
        // with a value for each node, and the array's shape tells which.
        if (x) return double(A.n() == 1 ? A(long(i)) : A(long(i), long(j)));
        return double(A.m() == 1 ? A(long(j)) : A(long(i), long(j)));
    };
    // "Columns First" lets y run fastest: a grid of 2 by 3 nodes is listed as (0,0), (0,1), (0,2),
    // (1,0) and so on, while the other layout begins (0,0), (1,0), (0,1).
    const bool columnsFirst = *grid.uniformLayout == "Columns First";
    for (int64_t outer = 0; outer < (columnsFirst ? nx : ny); ++outer)
        for (int64_t inner = 0; inner < (columnsFirst ? ny : nx); ++inner)
            values.push_back(columnsFirst ? at(outer, inner) : at(inner, outer));
    return numbers(values, std::vector<char>(values.size(), 1));
}

KRDerivedColumn KRScalarFieldCommand::contourColumn(int which) {
    const KRColorRamp::Ptr theRamp = ramp();
    const std::vector<KRScalarFieldContour>& all = contours(theRamp.get());
    if (!cache_.mesh.meshes[0]) return numbers({}, {});
    std::vector<double> values;
    std::vector<char> mask;
    bool first = true;
    for (const KRScalarFieldContour& contour : all) {
        if (!contour.path) continue;
        const DoubleArray loops = MatlabFormat(contour.path->path2D());
        // Each piece is a header column, with its point count in row 1, followed by its points. A
        // first piece of 4 points has its header at 0, points at 1 to 4, and the next header at 5.
        // Raising a negative count to 0 makes c always advance.
        for (long c = 0; c < loops.n();) {
            const long count = std::max(0L, long(loops(1, c)));
            // The blank row is written whichever column is asked for, also between the pieces of
            // different contours, so the rows of the three contour columns stay aligned.
            if (!first) {
                values.push_back(NAN);
                mask.push_back(0);
            }
            first = false;
            for (long k = 1; k <= count && c + k < loops.n(); ++k) {
                values.push_back(which == 0 ? loops(0, c + k) : which == 1 ? loops(1, c + k) : contour.value);
                mask.push_back(1);
            }
            c += count + 1;
        }
    }
    return numbers(values, mask);
}

std::optional<KRDerivedColumn> KRScalarFieldCommand::derivedColumnWithName(const std::string& name) {
    std::optional<KRDerivedColumn> answer = derivedDataGuard_.tryRun([&]() -> KRDerivedColumn {
        // The update comes before the lookup because it can drop levels of the cache, and a column
        // stored for an earlier grid or mesh must not be returned.
        updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
        const bool location = name == "X Location" || name == "Y Location";
        std::map<std::string, KRDerivedColumn>& stored = location ? cache_.grid.derived : cache_.contours.derived;
        if (auto it = stored.find(name); it != stored.end()) return it->second;
        KRDerivedColumn made;
        if (location) made = locationColumn(name == "X Location");
        else if (name == "Contour X") made = contourColumn(0);
        else if (name == "Contour Y") made = contourColumn(1);
        else if (name == "Contour Value") made = contourColumn(2);
        // Other names are answered (and kept) empty.
        else made = numbers({}, {});
        stored[name] = made;
        return made;
    });
    // No answer from the guard means the column was requested while it was already being worked
    // out, which is reported as a circular reference.
    return answer ? std::move(*answer) : KRDerivedColumn::circularAnswer();
}

void KRScalarFieldCommand::appendContourColumns() {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    KRDataTableLink* table = doc->table();
    if (!table) return;
    // The scope stays open until the method returns, so the three appended columns belong to one
    // undo stream.
    KRUndoStreamScope stream(doc);
    for (const char* name : {"Contour X", "Contour Y", "Contour Value"}) table->appendColumnFromCommand(*this, name);
}
