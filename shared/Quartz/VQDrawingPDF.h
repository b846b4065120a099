#pragma once
// Leaves that put ready-made pictures into a drawing: a PDF page scaled
// into a rectangle (it stays vector graphics in every output, and is
// written into descriptions and SVG), and a screen-only image (icons,
// backgrounds) that no description or SVG holds.
#include <memory>

#include "shared/Quartz/VQDrawingBasic.h"

namespace platform {
class BitmapImage;
class GraphicsPDFDocument;
}  // namespace platform

class VQDrawingPDF : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingPDF>;
    using Document = std::shared_ptr<const platform::GraphicsPDFDocument>;

    // None without a document.
    static Ptr createWithPDF(Document pdf, const VQRect& rect);
    // None when the data is not a PDF poppler can open.
    static Ptr createWithPDFData(std::vector<uint8_t> data, const VQRect& rect);
    // None for a description of another shape, an empty or non-finite
    // rectangle, or a "PDF" entry that is not an archived PDF page.
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    VQDrawingPDF(Document pdf, const VQRect& rect) : pdf_(std::move(pdf)), inside_(rect) {}
    std::string className() const override { return "VQDrawingPDF"; }

    const Document& pdf() const { return pdf_; }
    const VQRect& drawInside() const { return inside_; }

    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override { return inside_; }
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    std::string textDescription() const override { return labelled("PDF"); }
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

private:
    Ptr onRect(const VQRect& rect, bool keepLabel) const;

    Document pdf_;
    VQRect inside_;
};

class VQDrawingImage : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingImage>;
    using Image = std::shared_ptr<const platform::BitmapImage>;

    // At the point, with the image's own size (one unit per pixel); none without an image.
    static Ptr createFromImage(Image image, _Point2D at);
    VQDrawingImage(Image image, const VQRect& rect) : image_(std::move(image)), inside_(rect) {}
    std::string className() const override { return "VQDrawingImage"; }

    const Image& image() const { return image_; }
    const VQRect& drawInside() const { return inside_; }
    Ptr withOrigin(_Point2D origin) const;

    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override { return inside_; }
    std::string textDescription() const override { return labelled("Image"); }
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    // The moved node, whole; none when it does not meet R.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;

private:
    Ptr onRect(const VQRect& rect) const;

    Image image_;
    VQRect inside_;
};
