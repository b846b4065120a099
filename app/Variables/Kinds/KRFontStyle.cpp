/*
 * Keeps a font name, a font size and a colour as one document variable, and shows the font as a
 * line of text while its view exists. Changes arrive as property lists, which is also the form
 * undo steps take: each step stores the old value with an operation name, and performOperation
 * finds the setter for that name. A font picked interactively takes another path, changing at once
 * and leaving its undo step to the mouse release. Clients are told after the fields have been set.
 */
#include "app/Variables/Kinds/KRFontStyle.h"

#include "app/Utilities/Dependency/KROperationTable.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {
// These names have to match the ones given to recordUndoWithSelectorArgument, or a recorded step
// would find no setter here.
const KROperationTable<KRFontStyle>& operations() {
    static const KROperationTable<KRFontStyle> table{
        {"setNewFont:", [](KRFontStyle& s, const PropertyList& a) { s.setNewFont(a); }},
        {"setColorPropertyList:", [](KRFontStyle& s, const PropertyList& a) { s.setColorPropertyList(a); }},
    };
    return table;
}

PropertyList black() {
    PropertyList color = PropertyList::dictionary();
    color.set("Color", VQColor::grey(0).propertyList());
    color.set("Which", PropertyList::integer(0));
    return color;
}
}  // namespace

KRFontStyle::KRFontStyle() : color_(black()) {}

std::shared_ptr<KRFontStyle> KRFontStyle::createFontStyleFor(KRDocumentLink* document) {
    auto style = std::make_shared<KRFontStyle>();
    style->setDocument(document);
    return style;
}

std::shared_ptr<KRFontStyle> KRFontStyle::createFor(KRDocumentLink* document, const PropertyList& dictionary) {
    auto style = createFontStyleFor(document);
    style->fillFromPropertyList(dictionary);
    return style;
}

std::string KRFontStyle::fontDescription() const {
    return fontName_ + " - " + VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(fontSize_) + " pts";
}

PropertyList KRFontStyle::currentFont() const {
    PropertyList font = PropertyList::dictionary();
    font.set("Font Name", PropertyList::string(fontName_));
    font.set("Font Size", PropertyList::real(fontSize_));
    return font;
}

void KRFontStyle::show() {
    if (fontSample_) fontSample_->setStringValue(fontDescription());
}

// True means the caller must leave the font alone. A read-only document refuses silently, while a
// locked variable also shows the alert.
bool KRFontStyle::refuseChange() {
    if (documentIsReadOnly()) return true;
    if (!allowChangeToUI()) {
        showLockedAlert(fontSample_.get());
        return true;
    }
    return false;
}

void KRFontStyle::setNewFont(const PropertyList& font) {
    if (refuseChange()) return;
    const PropertyList* name = font.get("Font Name");
    const PropertyList* size = font.get("Font Size");
    // Name and size are taken together: a dictionary lacking either, or holding the wrong type,
    // changes nothing and records no undo step.
    if (!name || !name->isString() || !size || !size->isNumber()) return;
    // Has to come before the fields are overwritten, since currentFont reads them.
    recordUndoWithSelectorArgument("setNewFont:", currentFont());
    fontName_ = name->asString();
    fontSize_ = size->asReal();
    show();
    if (hasClients()) thisControllerChanged();
}

void KRFontStyle::fontChanged(const std::string& name, double size) {
    if (refuseChange()) return;
    // A name and size for which no font can be made are ignored, before anything is scheduled or
    // changed.
    if (!GraphicsFont::named(name, size)) return;
    // The old font is copied into the callback because the fields already hold the new one when
    // the mouse is released. The undo step is recorded there and not here.
    PropertyList before = currentFont();
    scheduleMouseRelease([this, before] { mouseWasReleased(before); });
    fontName_ = name;
    fontSize_ = size;
    show();
    KRDocumentLink* doc = document();
    // The change event brackets the notification, so both calls depend on the same document check.
    // Without a document the clients are still told.
    if (doc) doc->startingAChangeEvent();
    if (hasClients()) thisControllerChanged();
    if (doc) doc->endingAChangeEvent();
}

void KRFontStyle::mouseWasReleased(const PropertyList& font) {
    cancelPendingMouseRelease();
    // The step is being recorded now, so a release still pending must not record it a second time.
    insideUndoStream([&] {
        recordUndoWithSelectorArgument("setNewFont:", font);
        setActionName("Font Change");
    });
}

void KRFontStyle::setColorPropertyList(const PropertyList& color) {
    if (!color.isDictionary()) return;
    recordUndoWithSelectorArgument("setColorPropertyList:", color_);
    color_ = color;
    if (hasClients()) thisControllerChanged();
}

void KRFontStyle::containingView() {
    // Read before the base call, so that a view made by that call still counts as fresh and gets
    // its sample text.
    bool fresh = !viewExists();
    KRVariable::containingView();
    if (fresh && !fontSample_) {
        fontSample_ = std::make_shared<platform::TextField>();
        show();
    }
}

void KRFontStyle::disconnectUI() {
    fontSample_.reset();
    KRVariable::disconnectUI();
}

PropertyList KRFontStyle::propertyList(const PropertyList& context) {
    PropertyList dict = KRVariable::propertyList(context);
    dict.set("Color", color_);
    dict.set("Font Name", PropertyList::string(fontName_));
    dict.set("Font Size", PropertyList::real(fontSize_));
    return dict;
}

void KRFontStyle::fillFromPropertyList(const PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRVariable::fillFromPropertyList(dictionary);
    const PropertyList* name = dictionary.get("Font Name");
    const PropertyList* size = dictionary.get("Font Size");
    // Stored name and size are used only as a pair, and only if that font can be made here.
    // Otherwise the present font stays, while the colour below is still read.
    if (name && name->isString() && size && size->isNumber() && GraphicsFont::named(name->asString(), size->asReal())) {
        fontName_ = name->asString();
        fontSize_ = size->asReal();
    }
    show();
    if (const PropertyList* color = dictionary.get("Color"); color && color->isDictionary()) color_ = *color;
}

bool KRFontStyle::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRVariable::answersOperation(operation);
}

bool KRFontStyle::performOperation(const std::string& operation, const PropertyList& argument) {
    // The base class gets the operation only if the table did not perform it.
    return operations().perform(*this, operation, argument) || KRVariable::performOperation(operation, argument);
}
