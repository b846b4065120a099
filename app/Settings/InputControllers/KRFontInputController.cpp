/*
 * Works out the font and text colour of one font setting, which comes from a style sheet, from a
 * font variable of the document, or from values of its own (a user font, a LaTeX font or a
 * standard font). The style tag decides the route: the setting's own kinds build their font from
 * their own sub-inputs, while sheet fonts and variables are linked as suppliers and then changed
 * by size, style and colour overrides. Sub-inputs are made when a style first needs them, so many
 * of the pointers may be null. Results are cached until a supplier reports a change. Changes go
 * through undo records holding an operation name and a property list, which come back through the
 * operation table at the end.
 */
#include "app/Settings/InputControllers/KRFontInputController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRFontStyleSource.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const VQColor kBlack = VQColor::rgb(0, 0, 0);

// The last resort when a setting has no font at all or its source gives none.
platform::GraphicsFont::Ptr systemFont12() { return platform::GraphicsFont::userFont(12); }

// A null title makes a separator, and its tag is then ignored; the menus below write such entries
// as {0, nullptr}.
KRMenuDescription describe(std::initializer_list<std::pair<int32_t, const char*>> entries) {
    auto list = std::make_shared<std::vector<KRMenuEntry>>();
    for (const auto& [tag, title] : entries)
        list->push_back(title ? KRMenuEntry{std::string(title), tag} : KRMenuEntry::separator());
    return list;
}

// The tags do not follow the order of size, so the menu lists them as 11, 9, 4, 3, 2 and so on.
// The factors lie near the percentages shown, and the caller rounds the product to whole points:
// tag 9 on a 12 point font gives 12 * 0.667 = 8.004, so 8, and tag 5 gives 13.08, so 13.
double sizeFactor(int32_t tag) {
    switch (tag) {
        case 11: return 0.556;
        case 9: return 0.667;
        case 4: return 0.77;
        case 3: return 0.83;
        case 2: return 0.9;
        case 5: return 1.09;
        case 6: return 1.2;
        case 7: return 1.3;
        case 8: return 1.5;
        case 10: return 1.8;
        default: return 1;
    }
}

// The font with the traits of a style override; the font itself when unchanged.
platform::GraphicsFont::Ptr withStyleOverride(const platform::GraphicsFont::Ptr& font, int32_t tag) {
    // Starting from the font's own traits lets tags 2 and 3 add one trait and keep the other:
    // "Italic" on a bold font gives bold italic. Tags 5 and 6 take one trait away in the same
    // manner, while 4 and 7 set both.
    bool bold = font->isBold(), italic = font->isItalic();
    switch (tag) {
        case 2: italic = true; break;
        case 3: bold = true; break;
        case 4: bold = italic = true; break;
        case 5: italic = false; break;
        case 6: bold = false; break;
        case 7: bold = italic = false; break;
        default: return font;
    }
    // An override that changes nothing, such as "Bold" on a bold font, gives back the same object
    // and needs no conversion.
    if (bold == font->isBold() && italic == font->isItalic()) return font;
    platform::GraphicsFont::Ptr converted = font->convertTraits(bold, italic);
    // A family without the wanted variant keeps the font it had, so the caller gets no null from a
    // failed conversion.
    return converted ? converted : font;
}
}  // namespace

KRMenuDescription KRFontInputController::sizeOverrideMenu() {
    // Built once and then shared by the controllers that use it, so the entries must not be
    // changed in place. The tags are what sizeFactor reads and what the size input holds; a new
    // entry needs a factor there too, and a tag within the range that overriddenFont accepts.
    static const KRMenuDescription menu =
        describe({{11, "-44%"}, {9, "-33%"}, {4, "-23%"}, {3, "-17%"}, {2, "-9%"}, {0, nullptr}, {1, "Same"},
                  {0, nullptr}, {5, "+10%"}, {6, "+20%"}, {7, "+30%"}, {8, "+50%"}, {10, "+80%"}});
    return menu;
}

KRMenuDescription KRFontInputController::styleOverrideMenu() {
    static const KRMenuDescription menu =
        describe({{1, "Same Style"}, {0, nullptr}, {2, "Italic"}, {3, "Bold"}, {4, "Bold & Italic"}, {0, nullptr},
                  {5, "Not Italic"}, {6, "Not Bold"}, {7, "Plain"}});
    return menu;
}

// Tags count from 1, so tag 4 reads index 3, "Palatino". A tag outside 1 to 8 gives Helvetica and
// does not read past the table.
std::string KRFontInputController::standardFamily(int32_t tag) {
    static const char* families[] = {"Helvetica", "Courier", "Lucida Grande", "Palatino",
                                     "Times",     "Gill Sans", "Gill Sans Light", "Arial"};
    return tag >= 1 && tag <= 8 ? families[tag - 1] : families[0];
}

// Picks the font cut for the size e, or a neighbouring one where the style has no cut for it.
// Style 1 at 10 gives "LMRoman10-Regular", at 14 "LMRoman12-Regular" and at 17
// "LMRoman17-Regular". Only the name is chosen here: latexFontNow still asks for the font at size
// e, and falls back to Helvetica when the name cannot be found.
std::string KRFontInputController::latexFontName(int32_t style, int32_t e) {
    // The pattern must contain "%d"; without it find returns npos and replace throws.
    auto sized = [&](const char* pattern, int32_t size) {
        std::string text = pattern;
        return text.replace(text.find("%d"), 2, std::to_string(size));
    };
    switch (style) {
        case 1:
            if (e >= 5 && e <= 12) return sized("LMRoman%d-Regular", e);
            return e >= 15 ? "LMRoman17-Regular" : "LMRoman12-Regular";
        case 2: return e >= 5 && e <= 12 ? sized("LMRoman%d-Bold", e) : "LMRoman12-Bold";
        case 3:
            if (e < 7) return "LMRoman7-Italic";
            return e <= 12 ? sized("LMRoman%d-Italic", e) : "LMRoman12-Italic";
        case 5:
            if (e < 8) return "LMRomanSlant8-Regular";
            if (e <= 12) return sized("LMRomanSlant%d-Regular", e);
            return e <= 15 ? "LMRomanSlant12-Regular" : "LMRomanSlant17-Regular";
        case 6: return "LMRomanCaps10-Regular";
        case 10:
            if (e < 8) return "LMMono8-Regular";
            return e <= 12 ? sized("LMMono%d-Regular", e) : "LMMono12-Regular";
        case 11: return "LMMonoProp10-Regular";
        case 12: return "LMMonoSlant10-Regular";
        case 20:
            if (e < 8) return "LMSans10-Regular";
            if (e <= 12) return sized("LMSans%d-Regular", e);
            return e <= 14 ? "LMSans12-Regular" : "LMSans17-Regular";
        case 21:
            if (e < 8) return "LMSans8-Oblique";
            if (e <= 12) return sized("LMSans%d-Oblique", e);
            return e <= 14 ? "LMSans12-Oblique" : "LMSans17-Oblique";
        case 22: return "LMSans10-Bold";
        default: return "CMR17";
    }
}

// ---- Creation and connection ------------------------------------------------------

KRFontInputController::KRFontInputController() : currentFont_(platform::GraphicsFont::named("Helvetica", 12)) {}

// Only this constructor makes the style menu. A controller made without one is a plain font
// holder: font() then answers currentFont_ whatever the tag, and sources are not linked.
KRFontInputController::KRFontInputController(int32_t defaultTag) : KRFontInputController() {
    fontStyle_ = std::make_shared<KRMenuInputController>(defaultTag);
    defaultTag_ = defaultTag;
}

KRFontInputController::~KRFontInputController() {
    // The delayed call was registered with this object as its key, so it is withdrawn before the
    // object goes.
    if (haveAddedCallback_) platform::RunLoop::main().cancelPrevious(this);
    // A sample is shared and may outlive this controller, so its plain pointer back has to be
    // cleared. The test of the target leaves a sample alone that has since been given to another
    // controller.
    for (auto* s : {fontSample_.get(), miniFontSample_.get()})
        if (s && s->target() == this) {
            s->setTarget(nullptr);
            s->setDelegate(nullptr);
        }
}

void KRFontInputController::setDefaultTagMenuDescription(int32_t tag, KRMenuDescription description) {
    if (description && fontStyle_) fontStyle_->setSharedMenuDescription(std::move(description));
    // The tag is kept even without a description. It is the first choice of updateMenu when the
    // selected variable has left the document.
    defaultTag_ = tag;
}

template <class T>
std::shared_ptr<T> KRFontInputController::addSubInput(std::shared_ptr<T> input, const std::string& name) {
    // The name is also the key under which setFromPropertyList looks for the input's saved value,
    // so changing one of these strings makes existing saved settings lose that value.
    connectWithName(input, name);
    return input;
}

void KRFontInputController::finishConnections() {
    // Connected under "Font", the key that setFromPropertyList reads ahead of the others.
    if (fontStyle_) connectWithName(fontStyle_, std::string("Font"));
    // -1 stands for no variable selected; otherwise this holds the index of the variable in
    // fontStyles().
    whichFontStyleSelected_ = -1;
    updateInlineView();
}

void KRFontInputController::loadSpecifiedStyle() {
    if (!specifyColor_) specifyColor_ = addSubInput(std::make_shared<KRColorSelectorController>(kBlack), "Color");
}

void KRFontInputController::loadLaTeXStyle() {
    // The three LaTeX inputs are made together, so the size stands for all of them. The early
    // return matters because updateInlineView comes here on each change of style, and a second set
    // would replace the user's values.
    if (latexSize_) return;
    latexSize_ = addSubInput(std::make_shared<KRMenuInputController>(12), "LaTeX Size");
    latexStyle_ = addSubInput(std::make_shared<KRMenuInputController>(1), "LaTeX Style");
    latexColor_ = addSubInput(std::make_shared<KRColorSelectorController>(kBlack), "LaTeX Color");
}

void KRFontInputController::loadStandardStyle() {
    if (standardFont_) return;
    standardFont_ = addSubInput(std::make_shared<KRMenuInputController>(1), "Standard Font");
    standardSize_ = addSubInput(std::make_shared<KRNumberInputController>("12"), "Standard Size");
    standardColor_ = addSubInput(std::make_shared<KRColorSelectorController>(kBlack), "Standard Color");
}

void KRFontInputController::loadOverwriteStyle() {
    if (overwriteSize_) return;
    overwriteSize_ = std::make_shared<KRMenuInputController>(1);
    overwriteSize_->setSharedMenuDescription(sizeOverrideMenu());
    overwriteStyle_ = std::make_shared<KRMenuInputController>(1);
    overwriteStyle_->setSharedMenuDescription(styleOverrideMenu());
    overwriteColor_ = std::make_shared<KRColorSelectorController>();
    // The colour starts as pass-through, so an override that nobody has touched shows the source's
    // colour, which passthroughColorFor supplies.
    overwriteColor_->shouldAllowPassThroughColor();
    overwriteColor_->setInitialColorType(KRColorSelectorController::kPassThrough);
    addSubInput(overwriteSize_, "Overwrite Size");
    addSubInput(overwriteStyle_, "Overwrite Style");
    addSubInput(overwriteColor_, "Overwrite Color");
}

// Makes the inputs of the current style and leaves those of other styles in place, so going back
// to an earlier style finds its values again. Sheet fonts and variables share one set of
// overrides, hence the default case.
void KRFontInputController::updateInlineView() {
    switch (styleTag()) {
        case kUserFont: return loadSpecifiedStyle();
        case kLaTeX: return loadLaTeXStyle();
        case kStandard: return loadStandardStyle();
        default: return loadOverwriteStyle();
    }
}

KRInputController* KRFontInputController::subInput(const std::string& name) const { return objectWithName(name); }

void KRFontInputController::setDocument(KRDocumentLink* document) {
    notices_.follow(document);
    // Without a document the samples must stop sending here, and the plain pointers to sources are
    // forgotten because the objects behind them may go with the document.
    if (!document) {
        for (auto* s : {fontSample_.get(), miniFontSample_.get()})
            if (s) {
                s->setTarget(nullptr);
                s->setDelegate(nullptr);
            }
        standardFontController_ = nullptr;
        selectedParameterFont_ = nullptr;
        selectedParameterNode_ = nullptr;
    }
    KRInputController::setDocument(document);
}

void KRFontInputController::setUsedInside(KRDependencyBase* owner) {
    // The links are released before the base class changes the owner. With a new owner the menu is
    // brought up to date afterwards, since the variables on offer may differ.
    if (!owner) unlinkSources();
    KRInputController::setUsedInside(owner);
    if (owner) updateMenu();
}

// ---- Sources ----------------------------------------------------------------------

std::vector<KRFontStyleSource*> KRFontInputController::fontStyles() {
    std::vector<KRFontStyleSource*> list;
    if (KRDocumentLink* doc = document())
        for (KRVariableLink* v : doc->definedObjects())
            if (auto* f = dynamic_cast<KRFontStyleSource*>(v)) list.push_back(f);
    return list;
}

KRFontStyleSource* KRFontInputController::selectedVariable() const {
    // The font pointer is a plain one and may dangle once its variable is destroyed; the weak
    // pointer tells whether it still lives. Anything that calls into the variable must get it from
    // here, while updateMenu uses the plain pointer only to compare addresses.
    return selectedParameterAlive_.expired() ? nullptr : selectedParameterFont_;
}

void KRFontInputController::unlinkSources() {
    if (standardFontController_) disconnectAsSupplier(standardFontController_);
    // A variable that is already destroyed must not be touched, so it is only forgotten.
    // whichFontStyleSelected_ keeps its value; callers that need -1 set it themselves.
    if (selectedParameterNode_ && !selectedParameterAlive_.expired()) disconnectAsSupplier(selectedParameterNode_);
    standardFontController_ = nullptr;
    selectedParameterFont_ = nullptr;
    selectedParameterNode_ = nullptr;
}

void KRFontInputController::removeSupplier(KRDependencyBase* node) {
    // Cleared at once, because overriddenFont and sourceColor use this pointer with no further
    // test that the object lives.
    if (node && node == standardFontController_) standardFontController_ = nullptr;
    // A selected variable that is unlinked stays selected until the menu
    // learns that it left the document.
    KRInputController::removeSupplier(node);
}

// Connects the one source that the current tag names, after releasing the earlier one. With
// establishing true, as when connections are set up, a missing source is reported or replaced;
// with false, after a change of the menu, the setting is quietly left unlinked.
void KRFontInputController::linkSource(bool establishing) {
    unlinkSources();
    int32_t tag = styleTag();
    if (tag == kUserFont || tag == kLaTeX || tag == kStandard) return;
    if (tag < kFirstVariable) {
        KRStyleInputSource* style = nullptr;
        if (KRGraphLink* graph = insideDrawing()) style = graph->styleInputSource();
        // A setting that is not inside a drawing may belong directly to a style sheet, which then
        // serves as the source of its fonts.
        if (!style && establishing) style = dynamic_cast<KRStyleInputSource*>(usedInside());
        if (!style) return;
        KRFontInputController* source = nullptr;
        switch (tag) {
            case 1: source = style->mainFont(); break;
            case 2: source = style->titleFont(); break;
            case 3: source = style->axisFont(); break;
            case 4: source = style->labelFont(); break;
            case 5: source = style->userFont(); break;
            default:
                if (!establishing) return;
                VQMessageCenter::seriousErrorMessage("Invalid font tag");
                source = style->mainFont();
        }
        if (!source && establishing) {
            // A sheet that offers fonts but not this one is damaged; a sheet
            // that offers none (its fonts are stored values) leaves the
            // setting with its own font.
            source = style->mainFont();
            if (source) VQMessageCenter::seriousErrorMessage("No font controller");
        }
        // A sheet's own main font with tag 1 would find itself here. Linking it would make font()
        // call itself without end through overriddenFont.
        if (source && source != this) {
            standardFontController_ = source;
            connectAsSupplier(source);
        }
        return;
    }
    std::vector<KRFontStyleSource*> styles = fontStyles();
    // Variables are numbered in document order: kFirstVariable + 2 is the third entry of
    // fontStyles(). The number therefore shifts when variables are added, removed or moved, which
    // updateMenu makes good.
    size_t i = static_cast<size_t>(tag - kFirstVariable);
    if (i < styles.size()) {
        selectedParameterFont_ = styles[i];
        selectedParameterNode_ = dynamic_cast<KRDependencyBase*>(styles[i]);
        selectedParameterAlive_ = selectedParameterNode_ ? selectedParameterNode_->weak_from_this()
                                                         : std::weak_ptr<KRDependencyBase>();
        whichFontStyleSelected_ = static_cast<int32_t>(i);
        if (selectedParameterNode_) connectAsSupplier(selectedParameterNode_);
    } else if (establishing && fontStyle_) {
        // The variable that was saved or selected is not there, so the setting goes to the main
        // font. The second call ends because tag 1 takes the sheet branch above.
        fontStyle_->setTagNoNotification(1);
        linkSource(true);
    }
}

void KRFontInputController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    if (fontStyle_) linkSource(true);
}

// Rebuilds the menu for the variables now in the document and keeps the selection on the same
// variable. True means that the selected tag was changed, so the caller has to announce it; new
// titles alone do not count.
bool KRFontInputController::updateMenu() {
    if (!fontStyle_) return false;
    std::vector<KRFontStyleSource*> styles = fontStyles();
    bool changed = false;
    // A variable counts as gone when it was destroyed, or when it still lives, perhaps held by an
    // undo record, but is no longer in the document's list.
    bool gone = selectedParameterFont_ && (!selectedVariable() || std::find(styles.begin(), styles.end(),
                                                                             selectedParameterFont_) == styles.end());
    if (gone) {
        unlinkSources();
        whichFontStyleSelected_ = -1;
        // The replacement must be a tag the menu offers: the default tag first, then 1, then the
        // user font.
        int32_t tag = defaultTag_ > 0 && fontStyle_->containsTag(defaultTag_) ? defaultTag_
                      : fontStyle_->containsTag(1)                           ? 1
                                                                             : kUserFont;
        fontStyle_->setTagRecordUndo(tag, true);
        changed = true;
    }
    KRMenuDescription current = fontStyle_->currentMenuDescription();
    if (!current) return changed;
    const std::vector<KRMenuEntry>& d = *current;
    std::vector<KRMenuEntry> tail;
    // The closing "user font" entry is remembered here because the copy below stops at the first
    // separator, and the entry has to come after the variables again.
    if (!d.empty() && d.back().tag == kUserFont && !d.back().isSeparator() && d.size() >= 2)
        tail = {d[d.size() - 2], d.back()};
    auto n = std::make_shared<std::vector<KRMenuEntry>>();
    // Only the fixed entries at the top are kept. With variables A and B, the menu Main, Title,
    // separator, A, separator, Specify becomes Main, Title, separator, A, B, separator, Specify.
    for (const auto& e : d) {
        if (e.isSeparator() || e.tag >= kFirstVariable) break;
        n->push_back(e);
    }
    if (!styles.empty()) {
        if (!n->empty()) n->push_back(KRMenuEntry::separator());
        for (size_t i = 0; i < styles.size(); ++i)
            n->push_back(KRMenuEntry{styles[i]->fontStyleName(), kFirstVariable + static_cast<int32_t>(i)});
    }
    if (!tail.empty() && !n->empty()) {
        n->push_back(KRMenuEntry::separator());
        n->push_back(tail.back());
    }
    if (selectedParameterFont_) {
        // A variable that has gone was cleared above, so the search succeeds. If the selected
        // variable moved from second to first place, the index goes from 1 to 0 and the tag from
        // kFirstVariable + 1 to kFirstVariable.
        auto it = std::find(styles.begin(), styles.end(), selectedParameterFont_);
        int32_t index = static_cast<int32_t>(it - styles.begin());
        if (index != whichFontStyleSelected_) {
            whichFontStyleSelected_ = index;
            fontStyle_->setTagRecordUndo(kFirstVariable + index, true);
            changed = true;
        }
    }
    // The menu is replaced only when a title or tag differs. Comparing the sizes first keeps the
    // loop from reading past the end of the new list.
    bool differs = n->size() != d.size();
    for (size_t i = 0; !differs && i < d.size(); ++i)
        differs = (*n)[i].title != d[i].title || (*n)[i].tag != d[i].tag;
    if (differs) fontStyle_->changeMenuDescription(n);
    return changed;
}

void KRFontInputController::parameterVariablesMightHaveChanged() {
    if (updateMenu()) thisControllerChanged();
}

// ---- The effective font -----------------------------------------------------------

void KRFontInputController::dropCaches() {
    // All four go together. The override result is found again by its base font alone, so a
    // changed size or style override would go unnoticed if the pair were kept.
    cachedLaTeXFont_.reset();
    cachedStandardFont_.reset();
    fontAfterOverwrite_.reset();
    fontBeforeOverwrite_.reset();
}

platform::GraphicsFont::Ptr KRFontInputController::standardFontNow() {
    if (cachedStandardFont_) return cachedStandardFont_;
    loadStandardStyle();
    std::optional<double> n = standardSize_->number();
    // An empty, infinite or zero entry counts as 12, and a negative one loses its sign: -14 gives
    // 14 points.
    double size = n && std::isfinite(*n) && *n != 0 ? std::fabs(*n) : 12;
    platform::GraphicsFont::Ptr f = platform::GraphicsFont::named(standardFamily(standardFont_->whichTagSelected()), size);
    if (!f) f = platform::GraphicsFont::named("Helvetica", size);
    cachedStandardFont_ = f;
    return f;
}

platform::GraphicsFont::Ptr KRFontInputController::latexFontNow() {
    if (cachedLaTeXFont_) return cachedLaTeXFont_;
    loadLaTeXStyle();
    // The size menu's tag is itself the size in points, so tag 12 asks for 12 points.
    int32_t e = latexSize_->whichTagSelected();
    platform::GraphicsFont::Ptr f = platform::GraphicsFont::named(latexFontName(latexStyle_->whichTagSelected(), e), e);
    // Set only when the font is really looked up; an answer from the cache leaves it as it was.
    // True means that the LaTeX font was not found and Helvetica stands in.
    getButtonShown_ = !f;
    if (!f) f = platform::GraphicsFont::named("Helvetica", e);
    cachedLaTeXFont_ = f;
    return f;
}

platform::GraphicsFont::Ptr KRFontInputController::overriddenFont() {
    platform::GraphicsFont::Ptr base;
    if (standardFontController_)
        base = standardFontController_->font();
    else if (KRFontStyleSource* v = selectedVariable())
        base = v->fontStyleFont();
    // Reached when linkSource left the setting without a source, or when a variable has no font to
    // give.
    if (!base) {
        VQMessageCenter::seriousErrorMessage("No font selected");
        return systemFont12();
    }
    // The base is compared by pointer: a source that answers a new font object makes the overrides
    // run again.
    if (base == fontBeforeOverwrite_ && fontAfterOverwrite_) return fontAfterOverwrite_;
    loadOverwriteStyle();
    platform::GraphicsFont::Ptr f = withStyleOverride(base, overwriteStyle_->whichTagSelected());
    int32_t sizeTag = overwriteSize_->whichTagSelected();
    // Tags 2 to 11 are scaled and rounded to whole points, so 10.5 with tag 5 becomes 11.445, then
    // 11. Tag 1 skips this step and keeps a size such as 10.5 as it is.
    if (f && sizeTag >= 2 && sizeTag <= 11) f = f->withSize(std::round(f->pointSize() * sizeFactor(sizeTag)));
    if (!f) {
        VQMessageCenter::seriousErrorMessage("Invalid font");
        return systemFont12();
    }
    fontBeforeOverwrite_ = base;
    fontAfterOverwrite_ = f;
    return f;
}

platform::GraphicsFont::Ptr KRFontInputController::font() {
    // Without a style menu there is no source to choose, so the stored font is the answer.
    if (!fontStyle_) {
        if (currentFont_) return currentFont_;
        VQMessageCenter::seriousErrorMessage("No font");
        return systemFont12();
    }
    switch (styleTag()) {
        case kUserFont: return currentFont_ ? currentFont_ : systemFont12();
        case kStandard: return standardFontNow();
        case kLaTeX: return latexFontNow();
        default: return overriddenFont();
    }
}

std::optional<VQColor> KRFontInputController::color() {
    switch (styleTag()) {
        case kStandard: return standardColor_ ? standardColor_->color() : kBlack;
        case kLaTeX: return latexColor_ ? latexColor_->color() : kBlack;
        case kUserFont: return specifyColor_ && fontStyle_ ? specifyColor_->color() : kBlack;
        // The override inputs may not have been made yet, so they are made before the colour is
        // read. In the other cases a missing input simply means black.
        default: loadOverwriteStyle(); return overwriteColor_->color();
    }
}

VQDrawingStyleFont::Ptr KRFontInputController::drawingStyle() { return VQDrawingStyleFont::styleWithFont(font(), color()); }

double KRFontInputController::fontSize() {
    platform::GraphicsFont::Ptr f = font();
    return f ? f->pointSize() : 0;
}

double KRFontInputController::capHeight() {
    platform::GraphicsFont::Ptr f = font();
    return f ? f->capHeight() : 0;
}

std::string KRFontInputController::fontDescription() {
    int32_t tag = styleTag();
    switch (tag) {
        case 1: return "Main Font";
        case 2: return "Title Font";
        case 3: return "Axis Font";
        case 4: return "Label Font";
        case kUserFont: return currentFont_ ? KRFontSample::textForFont(*currentFont_) : "Unknown";
        case kLaTeX: return "LaTeX font";
        case kStandard: return "Standard font";
        default: break;
    }
    if (tag >= kFirstVariable) {
        std::vector<KRFontStyleSource*> styles = fontStyles();
        // The list is read afresh, so a tag left over from a removed variable may lie past its end
        // and gets the text for an invalid number.
        size_t i = static_cast<size_t>(tag - kFirstVariable);
        return i < styles.size() ? "User font - \"" + styles[i]->fontStyleName() + "\"" : "Invalid font number";
    }
    return "Unknown";
}

std::optional<VQColor> KRFontInputController::sourceColor() {
    // At most one of the two sources is linked at a time. With none there is no colour, and both
    // callers turn that into black.
    if (standardFontController_) return standardFontController_->color();
    if (KRFontStyleSource* v = selectedVariable()) return v->fontStyleColor();
    return std::nullopt;
}

std::optional<VQColor> KRFontInputController::passthroughColorFor(KRColorSelectorController&) {
    return sourceColor().value_or(kBlack);
}

VQColor KRFontInputController::colorToOverwrite() { return sourceColor().value_or(kBlack); }

bool KRFontInputController::answers(KROwnerQuestion question) const {
    // Sub-inputs ask their owner only what it says it answers, so an override of such a method
    // needs its question listed here too.
    return question == KROwnerQuestion::PassthroughColorFor || question == KROwnerQuestion::RangeOfSlider ||
           question == KROwnerQuestion::ValueForSlider || KRInputController::answers(question);
}

double KRFontInputController::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                                 double proposed) {
    // The only number input made here is the standard size, so its slider moves in whole points:
    // 11.6 becomes 12.
    return std::round(proposed);
}

// ---- Changing the user font -------------------------------------------------------

void KRFontInputController::showInSamples() {
    for (auto* s : {fontSample_.get(), miniFontSample_.get()})
        if (s) s->setCurrentFont(currentFont_);
}

void KRFontInputController::setFont(const platform::GraphicsFont::Ptr& font) {
    // Sets the font without undo or notice, as loading needs. Changes made by the user go through
    // setFontRecordUndo or fontChanged.
    if (!font) return;
    currentFont_ = font;
    showInSamples();
}

// Also the operation that undo records name. Since it records undo itself, undoing a change leaves
// a record for redoing it.
void KRFontInputController::setNewFont(const platform::GraphicsFont::Ptr& font) { setFontRecordUndo(font, true); }

namespace {
// Undo keeps the name and size, not the font object. A null font gives an empty dictionary, which
// fontOfArgument reads back as null and setFontRecordUndo then ignores.
platform::PropertyList fontArgument(const platform::GraphicsFont::Ptr& font) {
    platform::PropertyList a = platform::PropertyList::dictionary();
    if (font) {
        a.set("Name", platform::PropertyList::string(font->fontName()));
        a.set("Size", platform::PropertyList::real(font->pointSize()));
    }
    return a;
}
platform::GraphicsFont::Ptr fontOfArgument(const platform::PropertyList& a) {
    const platform::PropertyList* name = a.get("Name");
    const platform::PropertyList* size = a.get("Size");
    if (!name || !name->isString() || !size || !size->isNumber()) return nullptr;
    return platform::GraphicsFont::named(name->asString(), size->asReal());
}
}  // namespace

void KRFontInputController::setFontRecordUndo(const platform::GraphicsFont::Ptr& font, bool recordUndo) {
    if (!font) return;
    // The record must hold the old font, so it comes before the assignment.
    if (recordUndo) recordUndoWithMethodArgument("setNewFont:", fontArgument(currentFont_));
    currentFont_ = font;
    showInSamples();
    thisControllerChanged();
}

void KRFontInputController::changeFontName(const std::string& family) {
    if (!currentFont_) return;
    platform::GraphicsFont::Ptr f = platform::GraphicsFont::named(family, currentFont_->pointSize());
    // A change of family keeps the size, and bold and italic where the new family has them. If the
    // conversion fails, the family's font is used as found.
    if (f && (f->isBold() != currentFont_->isBold() || f->isItalic() != currentFont_->isItalic()))
        if (auto t = f->convertTraits(currentFont_->isBold(), currentFont_->isItalic())) f = t;
    // Choosing the font already in use leaves no undo step and sends no notice.
    if (!f || f->fontName() == currentFont_->fontName()) return;
    recordUndoWithMethodArgument("setNewFont:", fontArgument(currentFont_));
    currentFont_ = f;
    showInSamples();
    thisControllerChanged();
    if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
}

void KRFontInputController::fontChanged(KRFontSample& sample) {
    if (!sample.currentFont()) return;
    // Only the first change of a gesture remembers the old font and style and schedules the
    // callback. Later ones skip this block until it has run, so going through three fonts leaves
    // one undo step back to the font before the first.
    if (!haveAddedCallback_) {
        haveAddedCallback_ = true;
        // The callback holds a weak pointer, so waiting for it does not keep the controller alive.
        std::weak_ptr<KRDependencyBase> weak = weak_from_this();
        platform::GraphicsFont::Ptr old = currentFont_;
        // A font chosen while the style menu is on another source is the
        // user's font from now on, so that it shows: the menu goes to
        // "Specify...", and the gesture's one undo step takes both back.
        const int32_t oldStyle = styleTag();
        // No undo is recorded here; mouseWasReleased records the old style together with the old
        // font.
        if (fontStyle_ && oldStyle != kUserFont) fontStyle_->setTagRecordUndo(kUserFont, false);
        platform::RunLoop::main().performAfterDelay(
            [weak, old, oldStyle] {
                if (auto self = std::dynamic_pointer_cast<KRFontInputController>(weak.lock()))
                    self->mouseWasReleased(old, oldStyle);
            },
            std::chrono::milliseconds(0), this);
    }
    currentFont_ = sample.currentFont();
    // The sending sample already shows the font; only the other one has to follow.
    for (auto* s : {fontSample_.get(), miniFontSample_.get()})
        if (s && s != &sample) s->setCurrentFont(currentFont_);
    KRDependencyBase::setShouldExpectChanges(true);
    thisControllerChanged();
    KRDependencyBase::setShouldExpectChanges(false);
    if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
}

void KRFontInputController::mouseWasReleased(const platform::GraphicsFont::Ptr& oldFont, int32_t oldStyle) {
    // Cleared before the test for a document, since otherwise a controller without one would take
    // no further gesture as new.
    haveAddedCallback_ = false;
    KRDocumentLink* doc = document();
    if (!doc) return;
    // The stream joins the font and the style into one step. The style is recorded only if the
    // gesture moved the menu, and with its old tag, because the menu already stands on the user
    // font.
    doc->startingAnUndoStream();
    recordUndoWithMethodArgument("setNewFont:", fontArgument(oldFont));
    if (fontStyle_ && oldStyle != styleTag())
        fontStyle_->recordUndoWithMethodArgument("setTagObject:", platform::PropertyList::integer(oldStyle));
    if (platform::UndoManager* u = undoManager()) u->setActionName("Font Change");
    doc->endingAnUndoStream();
}

void KRFontInputController::setFromPropertyListWithUndo(const platform::PropertyList& list) {
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    // The whole setting is recorded before it is replaced, under this method's own name, so undo
    // passes through here again and can be redone.
    recordUndoWithMethodArgument("setFromPropertyListWithUndo:", propertyList(options));
    setFromPropertyList(list);
    // Reading the list does not link sources by itself, so a newly read tag needs this before
    // font() can find its source.
    establishDependencyConnections();
    thisControllerChanged();
}

void KRFontInputController::setSizeTagDuringInitialization(int32_t tag) {
    // Works only once the override inputs exist; before that the tag is dropped.
    // setOverwriteSizeTagRecordUndo makes them first.
    if (overwriteSize_) overwriteSize_->setTagNoNotification(tag);
}

void KRFontInputController::setOverwriteSizeTagRecordUndo(int32_t tag, bool recordUndo) {
    loadOverwriteStyle();
    overwriteSize_->setTagRecordUndo(tag, recordUndo);
}

// ---- Samples ----------------------------------------------------------------------

void KRFontInputController::setFontSample(const std::shared_ptr<KRFontSample>& sample) {
    // No sample means no change here, whereas connectToMini takes it as the order to let go of the
    // sample it has.
    if (!sample) return;
    fontSample_ = sample;
    sample->setCurrentFont(currentFont_);
    sample->setTarget(this);
    sample->setAction("fontChanged:");
}

void KRFontInputController::connectToMini(const std::shared_ptr<KRFontSample>& sample) {
    if (!sample) {
        if (miniFontSample_) {
            miniFontSample_->setTarget(nullptr);
            miniFontSample_->setDelegate(nullptr);
        }
        miniFontSample_.reset();
        return;
    }
    // A sample of another class is ignored, and the mini sample already connected stays.
    if (!dynamic_cast<KRFontViewSelector*>(sample.get())) return;
    miniFontSample_ = sample;
    sample->setCurrentFont(currentFont_);
    sample->setTarget(this);
    sample->setAction("fontChanged:");
}

void KRFontInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    // The text must match the one given to setAction, as the sample sends its action by name.
    if (action == "fontChanged:")
        if (auto* sample = dynamic_cast<KRFontSample*>(&sender)) fontChanged(*sample);
}

// ---- Saving -------------------------------------------------------------------------

platform::PropertyList KRFontInputController::propertyList(const platform::PropertyList& context) {
    if (!currentFont_) return platform::PropertyList::dictionary();
    platform::PropertyList list = KRInputController::propertyList(context);
    // The user font is saved whatever the style is, so it is still there when the menu goes back
    // to it.
    list.set("Name", platform::PropertyList::string(currentFont_->fontName()));
    list.set("Size", platform::PropertyList::real(currentFont_->pointSize()));
    return list;
}

void KRFontInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    platform::PropertyList list = value;
    // A list may give the colour override as "Modify Color" and "Specified Color"; both are
    // rewritten into the form that the colour input reads. "Modify Color" 2 with a colour becomes
    // "Overwrite Color" with that colour and "Which" 17, in place of an entry of that name already
    // in the list.
    if (const platform::PropertyList* modify = value.get("Modify Color")) {
        platform::PropertyList overwrite = platform::PropertyList::dictionary();
        if (const platform::PropertyList* specified = value.get("Specified Color")) overwrite.set("Color", *specified);
        switch (modify->asInteger(-1)) {
            case 0: overwrite.set("Which", platform::PropertyList::integer(100)); break;
            case 1: overwrite.set("Which", platform::PropertyList::integer(1)); break;
            case 2: overwrite.set("Which", platform::PropertyList::integer(17)); break;
            case 10: overwrite.set("Which", platform::PropertyList::integer(0)); break;
            default: break;
        }
        list.set("Overwrite Color", overwrite);
    }
    // The style is read first because it decides which inputs updateInlineView makes, and the loop
    // below fills only inputs that exist. In the other order the values of a LaTeX setting could
    // find no input to go to.
    if (fontStyle_)
        if (const platform::PropertyList* tag = list.get("Font")) fontStyle_->setFromPropertyList(*tag);
    updateInlineView();
    // Each existing sub-input reads its key; missing keys leave it as it is.
    for (const std::string& name : objectNames()) {
        if (name == "Font") continue;
        if (const platform::PropertyList* entry = list.get(name)) objectWithName(name)->setFromPropertyList(*entry);
    }
    dropCaches();
    const platform::PropertyList* name = list.get("Name");
    const platform::PropertyList* size = list.get("Size");
    // A font that cannot be found leaves the current one in place.
    if (name && name->isString() && size && size->isNumber())
        if (platform::GraphicsFont::Ptr f = platform::GraphicsFont::named(name->asString(), size->asReal())) setFont(f);
}

void KRFontInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A change can arrive by several paths; once this controller is among the visited, the work is
    // not repeated.
    if (supplier && !visited.contains(this)) {
        if (overwriteColor_ && ((supplier == standardFontController_ && styleTag() <= 9) ||
                                (supplier == selectedParameterNode_ && selectedParameterNode_)))
            overwriteColor_->redrawPassthroughColor();
        // A new style needs its inputs and its source before the base class passes the change on,
        // so that dependents asking for font() get the new one.
        if (supplier == fontStyle_.get()) {
            updateInlineView();
            linkSource(false);
        }
        // The colour of the user font has no part in a cached font, so the caches survive its
        // changes.
        if (supplier != specifyColor_.get()) dropCaches();
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

// Converts the inputs made so far; those of styles not yet used are null and are passed over. The
// same holds for the two methods below.
void KRFontInputController::setAllColorsToRGB() {
    for (auto* c : {specifyColor_.get(), latexColor_.get(), standardColor_.get(), overwriteColor_.get()})
        if (c) c->setAllColorsToRGB();
}
void KRFontInputController::setAllColorsToGrayscale() {
    for (auto* c : {specifyColor_.get(), latexColor_.get(), standardColor_.get(), overwriteColor_.get()})
        if (c) c->setAllColorsToGrayscale();
}
void KRFontInputController::setAllColorsToCMYK() {
    for (auto* c : {specifyColor_.get(), latexColor_.get(), standardColor_.get(), overwriteColor_.get()})
        if (c) c->setAllColorsToCMYK();
}

namespace {
// Maps the names used in undo records to methods. They must match the strings given to
// recordUndoWithMethodArgument above, or the undo step finds nothing to call.
const KROperationTable<KRFontInputController>& operations() {
    static const KROperationTable<KRFontInputController> table{
        {"setNewFont:", [](KRFontInputController& self, const platform::PropertyList& a) { self.setNewFont(fontOfArgument(a)); }},
        {"setFromPropertyListWithUndo:",
         [](KRFontInputController& self, const platform::PropertyList& a) { self.setFromPropertyListWithUndo(a); }},
    };
    return table;
}
}  // namespace

bool KRFontInputController::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRFontInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The own table is tried first and the base class gets what it does not know, in the same
    // order as in answersOperation.
    return operations().perform(*this, operation, argument) || KRInputController::performOperation(operation, argument);
}
