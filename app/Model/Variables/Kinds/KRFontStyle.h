#pragma once
// A named font with a colour that text-drawing commands refer to ("Font").
// The font is kept by name and size and resolved among the installed faces;
// a name the system does not know leaves the font as it was. A drag through
// the font panel is one undo step back to the font from before.
//
// The colour is saved in the form of the colour setting ({"Color", "Which"})
// and written back as read; a new style is black.
#include <memory>
#include <string>

#include "app/Model/Variables/KRVariable.h"

class KRColorWell;
class KRFontSample;
class VQColor;

class KRFontStyle : public KRVariable {
public:
    KRFontStyle();
    static std::shared_ptr<KRFontStyle> createFontStyleFor(KRDocumentLink* document);
    static std::shared_ptr<KRFontStyle> createFor(KRDocumentLink* document, const platform::PropertyList& dictionary);

    std::string className() const override { return "KRFontStyle"; }
    std::string type() const override { return "Font"; }
    std::string returnType() const override { return "Font"; }
    std::string imageName() const override { return "Parameter - Font"; }
    const std::string& fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    // "%@ - %g pts": the font's name as stored and its size.
    std::string fontDescription() const;
    const platform::PropertyList& colorPropertyList() const { return color_; }

    // The undo target: {"Font Name", "Font Size"}.
    void setNewFont(const platform::PropertyList& font);
    // The font field's action after a font was chosen in the font panel.
    void fontChanged(const std::string& name, double size);
    void mouseWasReleased(const platform::PropertyList& font);
    // The colour setting's saved form (the undo target of colour changes).
    void setColorPropertyList(const platform::PropertyList& color);

    void containingView() override;
    void disconnectUI() override;
    // The row's lines: the font's button (a press opens the font panel,
    // whose choice is the style's font: one undo step), its size (a typed
    // size is one undo step) and the colour (a colour picked in the well is
    // one undo step).
    std::vector<RowLine> rowLines() override;
    const std::shared_ptr<KRFontSample>& fontSample() const { return fontSample_; }
    const std::shared_ptr<platform::TextField>& sizeField() const { return sizeField_; }
    const std::shared_ptr<KRColorWell>& colorWell() const { return colorWell_; }
    // The size typed in the size field; refused (shown as it was) unless a
    // positive number of a size the font has.
    void sizeEntered(const std::string& text);
    // The colour picked in the well.
    void colorPicked(const VQColor& color);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    platform::PropertyList currentFont() const;
    bool refuseChange();
    void show();

    std::string fontName_ = "Helvetica";
    double fontSize_ = 12;
    platform::PropertyList color_;
    std::shared_ptr<KRFontSample> fontSample_;
    std::shared_ptr<platform::TextField> sizeField_;
    std::shared_ptr<KRColorWell> colorWell_;
};
