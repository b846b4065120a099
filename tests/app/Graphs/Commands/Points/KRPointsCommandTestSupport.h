#pragma once
// A document with a data table and a graph holding one points command, the
// columns the tests fill, and a drawing information that maps data
// [0, 10] x [0, 10] linearly onto a 100 x 100 point region.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/Support/DataTableFixture.h"

namespace points_test {

// The document of the points tests: the real data table.
using PointsDocument = command_test::DataTableTestDocument;

struct PointsFixture : command_test::DataTableFixture {
    PointsFixture() { command = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get()); }

    KRInputController& setting(const std::string& name) { return *command->objectWithName(name); }
    KRColumnSelectorController& column(const std::string& name) {
        return dynamic_cast<KRColumnSelectorController&>(setting(name));
    }
    void choose(const std::string& name, int64_t position) { column(name).setSelectionRecordUndo(position, false); }
    void setNumber(const std::string& name, const std::string& text) {
        dynamic_cast<KRNumberInputController&>(setting(name)).setNumberStringRecordUndo(text, false);
    }
    void setTag(const std::string& name, int32_t tag) {
        dynamic_cast<KRMenuInputController&>(setting(name)).setTagRecordUndo(tag, false);
    }
    // The admitted points of the cache with their rows.
    struct Cached {
        std::vector<_Point2D> points;
        std::vector<int> rows;  // empty: point i is row i
    };
    Cached cached() {
        Cached out;
        if (!command->cachedPoints()) return out;
        const PointCollection2D pc = command->cachedPoints()->pointCollection();
        for (long i = 0; i < pc.Length(); ++i) out.points.push_back(pc.Points().Pointer()[i]);
        const IntArray rows = pc.StoredPointNumbers();
        for (long i = 0; i < rows.Length(); ++i) out.rows.push_back(rows(i));
        return out;
    }

    std::shared_ptr<KRPointsCommand> command;
};

// Data [0, 10] on both axes onto the region (0, 0, 100, 100).
inline std::shared_ptr<VQ1DAdezDrawingInfo> tenByTen() {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 10);
    info->setYLinearShiftScale(0, 10);
    info->setBoundingBox(Box2D{0, 10, 0, 10, 0});
    info->setGraphRegion(VQRect{0, 0, 100, 100});
    info->setDrawRegion(VQRect{0, 0, 100, 100});
    info->setPrepareForScale(1);
    return info;
}

// The centres of the closed loops of every path leaf below the node (each centre once).
inline std::set<std::pair<double, double>> loopCentres(const VQDrawingBasic::Ptr& node) {
    std::set<std::pair<double, double>> out;
    // A stamp's copies: its marker's centre shifted to each.
    if (auto stamps = std::dynamic_pointer_cast<VQDrawingRepeated>(node)) {
        const std::set<std::pair<double, double>> marker = loopCentres(stamps->object());
        const float* at = stamps->offsets()->floatArrayPointer()->Pointer();
        for (long i = 0; i < stamps->count(); ++i)
            for (const auto& [x, y] : marker)
                out.insert({std::round((at[2 * i] + x - stamps->shift().x) * 1e6) / 1e6,
                            std::round((at[2 * i + 1] + y - stamps->shift().y) * 1e6) / 1e6});
        return out;
    }
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node)) {
        for (const auto& child : group->children()) out.merge(loopCentres(child));
        return out;
    }
    auto leaf = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node);
    if (!leaf || !leaf->path()) return out;
    const DoubleArray a = MatlabFormat(leaf->path()->path2D());
    for (long h = 0; h < a.n();) {
        const long n = static_cast<long>(a(1, h));
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (long i = 1; i <= n; ++i) {
            x0 = std::min(x0, a(0, h + i)), x1 = std::max(x1, a(0, h + i));
            y0 = std::min(y0, a(1, h + i)), y1 = std::max(y1, a(1, h + i));
        }
        out.insert({std::round((x0 + x1) / 2 * 1e6) / 1e6, std::round((y0 + y1) / 2 * 1e6) / 1e6});
        h += n + 1;
    }
    return out;
}

}  // namespace points_test
