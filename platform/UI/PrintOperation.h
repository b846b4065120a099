#pragma once
// Printing a view: its pages, as the view cuts them (or its bounds as one
// page), drawn through the graphics layer onto a PDF document of the paper's
// size. Paper, margins and scaling are the print information's.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {

class GraphicsContext;
class View;

struct PrintInfo {
    // US Letter with the toolkit's default margins, in points.
    double paperWidth = 612, paperHeight = 792;
    double leftMargin = 72, rightMargin = 72, topMargin = 90, bottomMargin = 90;
    double scalingFactor = 1;
    // Options that panels add to a print job (keys of their own), read by
    // the printed view while it draws.
    PropertyList dictionary = PropertyList::dictionary();
};

class PrintOperation {
public:
    // The document's bytes; empty when the view has no page or the document
    // could not be made.
    static std::vector<uint8_t> printViewToPDF(View& view, const PrintInfo& info);
    // The number of pages the view would print.
    static int pageCount(View& view, const PrintInfo& info);
    // Draws one of those pages (from 0) into a page of the paper's size, as
    // printViewToPDF draws it (a printer's page, for one).
    static void drawViewPage(GraphicsContext& context, View& view, const PrintInfo& info, int page);
    // The print information of the job being drawn on this thread; none
    // outside printViewToPDF.
    static const PrintInfo* currentPrintInfo();
};

}  // namespace platform
