/*
 * Builds a page view around a graph's drawing, renders it to PDF and hands that to a printer.
 * printGraph calls printedDocument, which gets the view from forGraph and prints it with zero
 * margins. The page's own margin is part of the view's frame, and the crop marks are drawn in it.
 * Whether they appear is decided in drawRect from the running print job, not stored in the view.
 */
#include "app/Foundation/Views/Printing/KRPrintingView.h"

#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Foundation/Views/Printing/MBPrintPanelAccessoryController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Printer/Printer.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

std::shared_ptr<KRPrintingView> KRPrintingView::createWithGraphic(const VQDrawingGroup::Ptr& graphic, KRSize size) {
    return std::make_shared<KRPrintingView>(graphic, size);
}

void KRPrintingView::initWithGraphic(const VQDrawingGroup::Ptr& graphic, KRSize size) {
    setFrame({0, 0, size.width + 2 * kMargin, size.height + 2 * kMargin});
    graphic_ = VQDrawingGroup::createWithCapacity(1);
    // The graphic goes into a group of this view's own, so the shift is set on the group and not
    // on the graphic passed in. A null graphic leaves the group empty. A drawing of 200x100 gets a
    // frame of 220x120.
    if (graphic) graphic_->addObject(graphic);
    graphic_->setShiftBy({kMargin, kMargin});
    size_ = size;
}

std::shared_ptr<VQDrawingPathFromObj> KRPrintingView::cropMarks(KRSize size) {
    // Here w and h are the drawing's right and top edges within the frame, not its size. For
    // 200x100 they are 210 and 110, so the upper right mark runs (220, 110), (210, 110), (210,
    // 120): its bend is on the drawing's corner and both arms point outward into the margin.
    const double w = size.width + kMargin, h = size.height + kMargin, m = kMargin;
    const double corners[4][3][2] = {
        {{0, m}, {m, m}, {m, 0}},                  // lower left
        {{w + m, m}, {w, m}, {w, 0}},              // lower right
        {{w + m, h}, {w, h}, {w, h + m}},          // upper right
        {{0, h}, {m, h}, {m, h + m}},              // upper left
    };
    // Loop form: a header column (0, point count) before each polyline.
    MutableDoubleArray array(2, 16, 1);
    long c = 0;
    for (const auto& mark : corners) {
        array(0, c) = 0;
        array(1, c++) = 3;
        for (const auto& p : mark) {
            array(0, c) = p[0];
            array(1, c++) = p[1];
        }
    }
    auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
    if (path) path->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::calibratedWhite(0, 1), 0.25));
    return path;
}

void KRPrintingView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    View::drawRect(context, dirty);
    // No current print information means no crop marks, so the drawing appears alone outside a
    // print job.
    const platform::PrintInfo* info = platform::PrintOperation::currentPrintInfo();
    const bool marks = info && MBPrintPanelAccessoryController::cropMarksIn(*info);
    platform::GraphicsContextScope current(&context);
    auto drawing = VQDrawingContext::createWithContext(&context);
    drawing->setFontSettings();
    graphic_->drawThisObject(*drawing);
    if (!marks) return;
    if (auto path = cropMarks(size_)) path->drawToCurrentContext(*drawing);
}

platform::PrintInfo KRPrintingView::printInfoWithoutMargins(const platform::PrintInfo& info) {
    // Working on a copy leaves the caller's margins alone and carries the dictionary along, where
    // drawRect looks up the crop marks option.
    platform::PrintInfo zero = info;
    zero.leftMargin = zero.rightMargin = zero.topMargin = zero.bottomMargin = 0;
    return zero;
}

std::shared_ptr<KRPrintingView> KRPrintingView::forGraph(KRDrawingViewDelegate* graph, KRSize size) {
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph, size, false));
    return createWithGraphic(exporter.graphFor("Print", 1), size);
}

std::vector<uint8_t> KRPrintingView::printedDocument(KRDrawingViewDelegate* graph, KRSize size,
                                                     const platform::PrintInfo& info) {
    return platform::PrintOperation::printViewToPDF(*forGraph(graph, size), printInfoWithoutMargins(info));
}

std::optional<int> KRPrintingView::printGraph(KRDrawingViewDelegate* graph, KRSize size,
                                              const platform::PrintInfo& info, const std::string& printer,
                                              std::string* error, const platform::Printer::Options& options) {
    const std::vector<uint8_t> pdf = printedDocument(graph, size, info);
    // An empty document stops here with no job number, before the printer is called. The error
    // pointer may be null.
    if (pdf.empty()) {
        if (error) *error = "The graph could not be laid out for printing";
        return std::nullopt;
    }
    return platform::Printer::printPDF(pdf, printer, "Graph", error, options);
}
