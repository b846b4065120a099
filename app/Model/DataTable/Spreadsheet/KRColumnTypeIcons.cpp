// Drawn with the graphics context like the other small pictures of the
// program (the dragged column's sheet, the menu marks), so they need no
// image files and stay sharp at twice the resolution.
#include "app/Model/DataTable/Spreadsheet/KRColumnTypeIcons.h"

#include <utility>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"

using platform::GraphicsColor;
using platform::GraphicsContext;

namespace {

constexpr double kSide = KRColumnTypeIcons::kSize;
const GraphicsColor kNumbers{0.25, 0.45, 0.85, 1};
const GraphicsColor kTexts{0.25, 0.65, 0.3, 1};
const GraphicsColor kDates{0.9, 0.55, 0.15, 1};
const GraphicsColor kMeshes{0.55, 0.35, 0.75, 1};
const GraphicsColor kWhite{1, 1, 1, 1};

using Mark = void (*)(GraphicsContext&);

void roundedSquare(GraphicsContext& c, double inset, double radius) {
    const double a = inset, b = kSide - inset;
    c.beginPath();
    c.moveTo(a + radius, a);
    c.lineTo(b - radius, a);
    c.quadCurveTo(b, a, b, a + radius);
    c.lineTo(b, b - radius);
    c.quadCurveTo(b, b, b - radius, b);
    c.lineTo(a + radius, b);
    c.quadCurveTo(a, b, a, b - radius);
    c.lineTo(a, a + radius);
    c.quadCurveTo(a, a, a + radius, a);
    c.closePath();
}

// ---- the marks (white, inside the badge; y grows upward) ----

// A calendar sheet: its frame and the binding along the top.
void calendar(GraphicsContext& c) {
    c.beginPath();
    c.addRect({2.5, 2, 5, 4.5});
    c.strokePath();
    c.fillRect({2, 6, 6, 1.8});
}

// A capital T: the typed-in text.
void letterT(GraphicsContext& c) {
    c.fillRect({2.2, 6.6, 5.6, 1.3});
    c.fillRect({4.35, 2, 1.3, 5});
}

// Four cells: values kept as binary numbers.
void cells(GraphicsContext& c) {
    for (double x : {2.4, 5.2})
        for (double y : {2.4, 5.2}) c.fillRect({x, y, 2.4, 2.4});
}

// An equals sign: one expression for every row.
void equalsSign(GraphicsContext& c) {
    c.fillRect({2.2, 5.6, 5.6, 1.2});
    c.fillRect({2.2, 3.2, 5.6, 1.2});
}

// A box seen from above the front: the document's data store.
void box(GraphicsContext& c) {
    c.beginPath();
    c.addRect({2.3, 2.3, 4, 4});
    c.moveTo(2.3, 6.3);
    c.lineTo(3.9, 7.7);
    c.lineTo(7.7, 7.7);
    c.lineTo(7.7, 3.9);
    c.lineTo(6.3, 2.3);
    c.moveTo(6.3, 6.3);
    c.lineTo(7.7, 7.7);
    c.strokePath();
}

// A cylinder: a database.
void cylinder(GraphicsContext& c) {
    c.beginPath();
    c.addEllipseInRect({2.3, 6, 5.4, 2});
    c.moveTo(2.3, 7);
    c.lineTo(2.3, 3);
    c.curveTo(2.3, 1.7, 7.7, 1.7, 7.7, 3);
    c.lineTo(7.7, 7);
    c.strokePath();
}

// Curly braces: a JSON document.
void braces(GraphicsContext& c) {
    c.beginPath();
    c.moveTo(4, 8);
    c.curveTo(2.8, 8, 3.6, 5, 2.2, 5);
    c.curveTo(3.6, 5, 2.8, 2, 4, 2);
    c.moveTo(6, 8);
    c.curveTo(7.2, 8, 6.4, 5, 7.8, 5);
    c.curveTo(6.4, 5, 7.2, 2, 6, 2);
    c.strokePath();
}

// A page with a folded corner: a data file.
void page(GraphicsContext& c) {
    c.beginPath();
    c.moveTo(2.8, 1.8);
    c.lineTo(7.2, 1.8);
    c.lineTo(7.2, 6.4);
    c.lineTo(5.6, 8.2);
    c.lineTo(2.8, 8.2);
    c.closePath();
    c.moveTo(5.6, 8.2);
    c.lineTo(5.6, 6.4);
    c.lineTo(7.2, 6.4);
    c.strokePath();
}

std::shared_ptr<platform::BitmapImage> badge(const GraphicsColor& colour, Mark mark) {
    const int pixels = int(kSide) * KRColumnTypeIcons::kPixelsPerPoint;
    auto context = GraphicsContext::createBitmap(pixels, pixels, kSide, kSide);
    if (!context) return nullptr;
    context->setFillColor(colour);
    roundedSquare(*context, 0.5, 2.2);
    context->fillPath();
    context->setFillColor(kWhite);
    context->setStrokeColor(kWhite);
    context->setLineWidth(1);
    context->setLineJoin(1);
    context->setLineCap(1);
    mark(*context);
    return context->bitmapImage();
}

struct Kind {
    const char* type;
    const GraphicsColor* colour;
    Mark mark;
};

const Kind kKinds[] = {
    {"String", &kTexts, letterT},
    {"Date", &kDates, calendar},
    {"Binary", &kNumbers, cells},
    // Computed columns, by what they give.
    {"Expression", &kNumbers, equalsSign},
    {"Number from String", &kNumbers, equalsSign},
    {"Masked Column", &kNumbers, equalsSign},
    {"Redirected Column", &kNumbers, equalsSign},
    {"From Command", &kNumbers, equalsSign},
    {"Plot Action", &kNumbers, equalsSign},
    {"Category Interpolation", &kNumbers, equalsSign},
    {"String Expression", &kTexts, equalsSign},
    {"Map Text", &kTexts, equalsSign},
    // Columns whose values live elsewhere, by their source.
    {"Data Object Binary", &kNumbers, box},
    {"Data Object String", &kTexts, box},
    {"Database Number", &kNumbers, cylinder},
    {"Database Text", &kTexts, cylinder},
    {"Database Date", &kDates, cylinder},
    {"JSON Number", &kNumbers, braces},
    {"JSON Text", &kTexts, braces},
    {"JSON Date", &kDates, braces},
    {"QXBin Number", &kNumbers, page},
    {"QXBin Text", &kTexts, page},
    {"QXBin Date", &kDates, page},
    {"QXBin Mesh 2D", &kMeshes, page},
    {"QXBin File Number", &kNumbers, page},
    {"QXBin File Text", &kTexts, page},
    {"QXBin File Date", &kDates, page},
    {"QXBin File Mesh 2D", &kMeshes, page},
};

}  // namespace

KRColumnTypeIcons::Table KRColumnTypeIcons::make() {
    // Kinds that share a colour and a mark share one picture.
    std::map<std::pair<const GraphicsColor*, Mark>, std::shared_ptr<platform::BitmapImage>> drawn;
    Table table;
    for (const Kind& kind : kKinds) {
        std::shared_ptr<platform::BitmapImage>& picture = drawn[{kind.colour, kind.mark}];
        if (!picture) picture = badge(*kind.colour, kind.mark);
        if (picture) table[kind.type] = picture;
    }
    return table;
}
