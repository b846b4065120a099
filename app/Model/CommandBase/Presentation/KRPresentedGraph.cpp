/*
 * Supplies the default presentation picture by handing the graph's drawing delegate, the graph's
 * size and the view's size to DataDocumentDrawing.
 */
#include "app/Model/CommandBase/Presentation/KRPresentedGraph.h"

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "platform/UI/View.h"

VQDrawingGroup::Ptr KRPresentedGraph::presentationGraphicFor(const platform::View& view) {
    const KRSize size = drawingViewSize();
    return DataDocumentDrawing::presentationGraphic(drawingDelegate(), size.width, size.height, view.width(),
                                                    view.height());
}
