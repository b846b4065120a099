// The scratch pad's panel: the text area on top, the Import button under
// it, then the calculator's expression, its unknowns x, y and t, and the
// result. Typing in the text area is the pad's text; typing in a field
// parses it at once and shows the new result.
#include "app/Foundation/Utilities/KRAmbrelScratch.h"

#include "platform/GraphicsContext/GraphicsFont.h"

namespace {

constexpr double kWidth = 440, kHeight = 400;

std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame) {
    auto field = platform::TextField::labelWithString(text);
    field->setFrame(frame);
    return field;
}

}  // namespace

void KRAmbrelScratch::loadLayout() {
    panel_ = std::make_shared<platform::Window>();
    panel_->setTitle("Scratch");
    panel_->setFloatingPanel(true);
    panel_->setShowsMenuBar(false);  // the application's menus are the document windows'
    panel_->setFrame({80, 240, kWidth, kHeight});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, kWidth, kHeight});
    content->setAutoresizesSubviews(true);
    panel_->setContentView(content);

    fontName_ = "Marker Felt";
    fontSize_ = 18;
    textView_ = std::make_shared<platform::TextView>();
    textView_->setFrame({12, 156, kWidth - 24, kHeight - 168});
    // The text area takes what the window's height leaves above the calculator.
    textView_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    // A desktop without the pad's hand-written face shows its text in the user's font.
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::named(fontName_, fontSize_);
    textView_->setFont(font ? font : platform::GraphicsFont::userFont(fontSize_));
    textView_->setString(text_);
    textView_->setDelegate(this);
    content->addSubview(textView_);

    importButton_ = std::make_shared<platform::Button>();
    importButton_->setTitle("Import");
    importButton_->setBordered(true);
    importButton_->setFrame({kWidth - 112, 120, 100, 28});
    importButton_->setTarget(this);
    importButton_->setAction("import:");
    content->addSubview(importButton_);

    const struct {
        const char* title;
        Field field;
        platform::GraphicsRect label, frame;
    } fields[] = {{"Expression", Field::Expression, {12, 88, 80, 20}, {92, 86, kWidth - 104, 24}},
                  {"x", Field::X, {12, 54, 18, 20}, {30, 52, 112, 24}},
                  {"y", Field::Y, {156, 54, 18, 20}, {174, 52, 112, 24}},
                  {"t", Field::T, {300, 54, 18, 20}, {318, 52, kWidth - 330, 24}}};
    for (const auto& f : fields) {
        content->addSubview(label(f.title, f.label));
        const std::shared_ptr<platform::TextField>& shown =
            f.field == Field::Expression ? expressionField_
            : f.field == Field::X        ? unknownField_
            : f.field == Field::Y        ? unknownFieldY_
                                         : unknownFieldT_;
        shown->setFrame(f.frame);
        shown->setDelegate(this);
        shown->setTarget(this);
        shown->setAction("recompute:");
        content->addSubview(shown);
    }
    content->addSubview(label("Result", {12, 18, 80, 20}));
    outputField_->setEditable(false);
    outputField_->setFrame({92, 18, kWidth - 104, 20});
    content->addSubview(outputField_);
}

void KRAmbrelScratch::textDidChange(platform::TextView& view) {
    if (&view == textView_.get()) text_ = view.string();
}

void KRAmbrelScratch::controlTextDidChange(platform::TextField& field) {
    if (std::optional<Field> which = fieldOf(field)) recompute(*which);
}

std::optional<KRAmbrelScratch::Field> KRAmbrelScratch::fieldOf(const platform::TextField& field) const {
    if (&field == expressionField_.get()) return Field::Expression;
    if (&field == unknownField_.get()) return Field::X;
    if (&field == unknownFieldY_.get()) return Field::Y;
    if (&field == unknownFieldT_.get()) return Field::T;
    return std::nullopt;
}
