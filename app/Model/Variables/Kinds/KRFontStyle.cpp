/*
 * Holds a font name, a size and a colour dictionary, and keeps them in step with three controls
 * that exist only while the row has a view. A control's action arrives in performAction, is
 * checked, changes the fields and ends in show(), which writes the fields back to the controls; a
 * refused input takes the same last step, so the control drops what was entered. Undo entries name
 * an operation by text and carry the earlier value as a property list, and performOperation turns
 * that text back into a call.
 */
#include "app/Model/Variables/Kinds/KRFontStyle.h"

#include <cmath>
#include <cstdlib>

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {
// The names must match the texts given to recordUndoWithSelectorArgument exactly, since an undo
// entry holds only the text and its argument.
const KROperationTable<KRFontStyle>& operations() {
    static const KROperationTable<KRFontStyle> table{
        {"setNewFont:", [](KRFontStyle& s, const platform::PropertyList& a) { s.setNewFont(a); }},
        {"setColorPropertyList:", [](KRFontStyle& s, const platform::PropertyList& a) { s.setColorPropertyList(a); }},
    };
    return table;
}

// The dictionary has the colour one level down: "Color" here holds the colour's own list, next to
// "Which". Because a saved style stores this whole dictionary under its own "Color", the colour
// itself sits at "Color", then "Color".
platform::PropertyList black() {
    platform::PropertyList color = platform::PropertyList::dictionary();
    color.set("Color", VQColor::grey(0).propertyList());
    color.set("Which", platform::PropertyList::integer(0));
    return color;
}
}  // namespace

KRFontStyle::KRFontStyle() : color_(black()) {}

std::shared_ptr<KRFontStyle> KRFontStyle::createFontStyleFor(KRDocumentLink* document) {
    auto style = std::make_shared<KRFontStyle>();
    style->setDocument(document);
    return style;
}

std::shared_ptr<KRFontStyle> KRFontStyle::createFor(KRDocumentLink* document, const platform::PropertyList& dictionary) {
    auto style = createFontStyleFor(document);
    style->fillFromPropertyList(dictionary);
    return style;
}

std::string KRFontStyle::fontDescription() const {
    return fontName_ + " - " + VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(fontSize_) + " pts";
}

platform::PropertyList KRFontStyle::currentFont() const {
    platform::PropertyList font = platform::PropertyList::dictionary();
    font.set("Font Name", platform::PropertyList::string(fontName_));
    font.set("Font Size", platform::PropertyList::real(fontSize_));
    return font;
}

// Copies the fields to whichever controls exist. It records no undo and tells no clients, so it
// can also be used to put back the old values after a refusal.
void KRFontStyle::show() {
    if (fontSample_) fontSample_->setCurrentFont(platform::GraphicsFont::named(fontName_, fontSize_));
    if (sizeField_) sizeField_->setStringValue(VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(fontSize_));
    if (const platform::PropertyList* color = color_.get("Color"); colorWell_ && color)
        colorWell_->setColor(VQColor::fromPropertyList(*color));
    // Drawn again as they are now.
    for (platform::View* shown : {static_cast<platform::View*>(fontSample_.get()),
                                  static_cast<platform::View*>(sizeField_.get()),
                                  static_cast<platform::View*>(colorWell_.get())})
        if (shown) shown->setNeedsDisplay();
}

// Gives true when the change must not happen. A read-only document refuses silently, while a
// locked style also shows an alert at the font button, so callers ask this only once there is a
// real change to make.
bool KRFontStyle::refuseChange() {
    if (documentIsReadOnly()) return true;
    if (!allowChangeToUI()) {
        showLockedAlert(fontSample_.get());
        return true;
    }
    return false;
}

void KRFontStyle::setNewFont(const platform::PropertyList& font) {
    if (refuseChange()) return;
    const platform::PropertyList* name = font.get("Font Name");
    const platform::PropertyList* size = font.get("Font Size");
    if (!name || !name->isString() || !size || !size->isNumber()) return;
    // Recorded before the fields change, so the entry holds the old font. Going from 12 to 18
    // stores 12; undoing runs this method with 12 and by the same line records 18.
    recordUndoWithSelectorArgument("setNewFont:", currentFont());
    fontName_ = name->asString();
    fontSize_ = size->asReal();
    show();
    if (hasClients()) thisControllerChanged();
}

void KRFontStyle::fontChanged(const std::string& name, double size) {
    // Refused, the button shows the style's font again.
    if (refuseChange() || !platform::GraphicsFont::named(name, size)) {
        show();
        return;
    }
    // Taken before the fields are overwritten and captured by value, so the release handler still
    // has the earlier font when it runs.
    platform::PropertyList before = currentFont();
    scheduleMouseRelease([this, before] { mouseWasReleased(before); });
    fontName_ = name;
    fontSize_ = size;
    show();
    KRDocumentLink* doc = document();
    // The client notification is bracketed as one change event of the document. The undo entry is
    // not made here but in mouseWasReleased.
    if (doc) doc->startingAChangeEvent();
    if (hasClients()) thisControllerChanged();
    if (doc) doc->endingAChangeEvent();
}

void KRFontStyle::mouseWasReleased(const platform::PropertyList& font) {
    // The pending call is dropped first, so a direct call to this method does not leave a second
    // one waiting to record the same change.
    cancelPendingMouseRelease();
    insideUndoStream([&] {
        // The new font is already in the fields, so only the way back is recorded and nothing is
        // applied again.
        recordUndoWithSelectorArgument("setNewFont:", font);
        setActionName("Font Change");
    });
}

void KRFontStyle::setColorPropertyList(const platform::PropertyList& color) {
    if (!color.isDictionary()) return;
    recordUndoWithSelectorArgument("setColorPropertyList:", color_);
    color_ = color;
    show();
    if (hasClients()) thisControllerChanged();
}

void KRFontStyle::sizeEntered(const std::string& text) {
    char* end = nullptr;
    const double size = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "14" passes, "14pt" stops at the "p", and an empty text
    // leaves end at the start. strtod also reads "inf" and "nan", which isfinite turns away.
    const bool number = end != text.c_str() && end && *end == '\0' && std::isfinite(size) && size > 0;
    // refuseChange comes last so that a typing error or an unchanged size does not raise the
    // locked alert. An unchanged size still goes through show(), which rewrites the field in its
    // usual format.
    if (!number || size == fontSize_ || !platform::GraphicsFont::named(fontName_, size) || refuseChange()) {
        show();
        return;
    }
    platform::PropertyList font = currentFont();
    font.set("Font Size", platform::PropertyList::real(size));
    insideUndoStream([&] {
        setNewFont(font);
        setActionName("Font Change");
    });
}

void KRFontStyle::colorPicked(const VQColor& color) {
    if (refuseChange()) {
        show();
        return;
    }
    // Starting from a copy of the present dictionary keeps "Which" and whatever else was read with
    // it; only the colour is replaced.
    platform::PropertyList picked = color_;
    picked.set("Color", color.propertyList());
    insideUndoStream([&] {
        setColorPropertyList(picked);
        setActionName("Color Change");
    });
}

void KRFontStyle::performAction(const std::string& action, platform::ActionSender& sender) {
    // An action counts only when it comes from this style's own control, compared by address.
    // Anything else goes to the base class.
    if (action == "sizeEntered:" && sizeField_ && &sender == sizeField_.get())
        sizeEntered(sizeField_->stringValue());
    else if (action == "fontChanged:" && fontSample_ && &sender == fontSample_.get() && fontSample_->currentFont())
        fontChanged(fontSample_->currentFont()->fontName(), fontSample_->currentFont()->pointSize());
    else if (action == "colorPicked:" && colorWell_ && &sender == colorWell_.get())
        colorPicked(colorWell_->color());
    else
        KRVariable::performAction(action, sender);
}

void KRFontStyle::containingView() {
    // Asked before the base call, so it tells whether a view existed before this request. Controls
    // are made only for a new view, and not if a font button is already there.
    bool fresh = !viewExists();
    KRVariable::containingView();
    if (fresh && !fontSample_) {
        fontSample_ = KRSettingControls::fontButton();
        fontSample_->setTarget(this);
        fontSample_->setAction("fontChanged:");
        sizeField_ = std::make_shared<platform::TextField>();
        sizeField_->setTarget(this);
        sizeField_->setAction("sizeEntered:");
        colorWell_ = std::make_shared<KRColorWell>();
        colorWell_->setTarget(this);
        colorWell_->setAction("colorPicked:");
        show();
    }
}

std::vector<KRVariable::RowLine> KRFontStyle::rowLines() {
    // The pointers are null until containingView has made the controls, and again after
    // disconnectUI.
    return {{"Font", fontSample_}, {"Size", sizeField_}, {"Color", colorWell_}};
}

void KRFontStyle::disconnectUI() {
    for (const std::shared_ptr<platform::Control>& control :
         {std::static_pointer_cast<platform::Control>(fontSample_), std::static_pointer_cast<platform::Control>(sizeField_),
          std::static_pointer_cast<platform::Control>(colorWell_)})
        if (control && control->target() == this) control->setTarget(nullptr);
    fontSample_.reset();
    sizeField_.reset();
    colorWell_.reset();
    KRVariable::disconnectUI();
}

platform::PropertyList KRFontStyle::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRVariable::propertyList(context);
    dict.set("Color", color_);
    dict.set("Font Name", platform::PropertyList::string(fontName_));
    dict.set("Font Size", platform::PropertyList::real(fontSize_));
    return dict;
}

void KRFontStyle::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRVariable::fillFromPropertyList(dictionary);
    const platform::PropertyList* name = dictionary.get("Font Name");
    const platform::PropertyList* size = dictionary.get("Font Size");
    // Name and size are taken together or not at all. A dictionary with a name but no size, or a
    // pair that gives no font, leaves both fields as they were.
    if (name && name->isString() && size && size->isNumber() && platform::GraphicsFont::named(name->asString(), size->asReal())) {
        fontName_ = name->asString();
        fontSize_ = size->asReal();
    }
    show();
    if (const platform::PropertyList* color = dictionary.get("Color"); color && color->isDictionary()) color_ = *color;
}

bool KRFontStyle::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRVariable::answersOperation(operation);
}

bool KRFontStyle::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is asked only when this table did not perform the operation.
    return operations().perform(*this, operation, argument) || KRVariable::performOperation(operation, argument);
}
