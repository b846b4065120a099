#pragma once
// The page printed for a graph: the graph's drawing placed 10 points inside
// a frame 20 points larger than the drawing, with crop marks at the
// drawing's corners when the print job asks for them ("MBPrintCropMarks" in
// its print information).
#include "platform/Printer/Printer.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/UI/PrintOperation.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"

class VQDrawingPathFromObj;

class KRPrintingView : public platform::View {
public:
    static constexpr double kMargin = 10;

    static std::shared_ptr<KRPrintingView> createWithGraphic(const VQDrawingGroup::Ptr& graphic, KRSize size);
    KRPrintingView(const VQDrawingGroup::Ptr& graphic, KRSize size) { initWithGraphic(graphic, size); }

    // The drawing, shifted by the margin, and its size in points.
    const VQDrawingGroup::Ptr& theGraphic() const { return graphic_; }
    KRSize drawingSize() const { return size_; }

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    std::string printJobTitle() const override { return title_; }
    void setPrintJobTitle(std::string title) { title_ = std::move(title); }

    // The four corner marks of a drawing of the size: black, 0.25 points wide.
    static std::shared_ptr<VQDrawingPathFromObj> cropMarks(KRSize size);

    // The view that prints the graph: its drawing for {"Destination": "Print"}
    // at the size and scale 1.
    static std::shared_ptr<KRPrintingView> forGraph(KRDrawingViewDelegate* graph, KRSize size);
    // What the print command prints for a graph: its drawing for
    // {"Destination": "Print"} at the size and scale 1 on one page with zero
    // margins (the print information's options are kept). Empty when the
    // document could not be made.
    static std::vector<uint8_t> printedDocument(KRDrawingViewDelegate* graph, KRSize size,
                                                const platform::PrintInfo& info);
    // printedDocument handed to a printer (the default one for an empty
    // name): the job number, or none with *error saying why.
    static std::optional<int> printGraph(KRDrawingViewDelegate* graph, KRSize size, const platform::PrintInfo& info,
                                         const std::string& printer, std::string* error = nullptr,
                                         const platform::Printer::Options& options = {});
    // The print information the print command starts from: zero margins.
    static platform::PrintInfo printInfoWithoutMargins(const platform::PrintInfo& info);

private:
    void initWithGraphic(const VQDrawingGroup::Ptr& graphic, KRSize size);

    VQDrawingGroup::Ptr graphic_;
    KRSize size_;
    std::string title_ = "Untitled";
};
