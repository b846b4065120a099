#pragma once
// The setting behind every text font: a command's labels, a legend, the
// five fonts of the graph's style sheet. A style menu chooses where the font
// comes from: one of the style sheet's fonts (tags 1-5) or a font-style
// variable of the document (1000 + its index among them), each changed in
// size, style and colour by three overrides; a font given directly by the
// user (10); a LaTeX font by style and size (20); or one of eight common
// families with a size (30). Each group of sub-inputs is made when the menu
// first needs it. The effective font is computed once per change.
//
// Saved as {"Font": the style tag, "Name": the user font's PostScript name,
// "Size": its point size} plus each existing sub-input under its name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class KRFontStyleSource;
class KRFontSample;

class KRFontInputController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRFontInputController>;
    static constexpr int32_t kUserFont = 10;
    static constexpr int32_t kLaTeX = 20;
    static constexpr int32_t kStandard = 30;
    static constexpr int32_t kFirstVariable = 1000;

    // init: the user font is Helvetica 12, no style menu (a template gives it).
    KRFontInputController();
    // initForCommandLineWithDefault: a style menu at the tag, which is also the default.
    explicit KRFontInputController(int32_t defaultTag);
    ~KRFontInputController() override;
    std::string className() const override { return "KRFontInputController"; }

    void setDefaultTagMenuDescription(int32_t tag, KRMenuDescription description);
    void setDefaultTag(int32_t tag) { defaultTag_ = tag; }
    int32_t defaultTag() const { return defaultTag_; }
    void finishConnections() override;
    void establishDependencyConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void setUsedInside(KRDependencyBase* owner) override;

    // ---- Values for owners ----
    platform::GraphicsFont::Ptr font();
    std::optional<VQColor> color();
    VQDrawingStyleFont::Ptr drawingStyle();
    double fontSize();
    double capHeight();
    std::string fontDescription();
    std::optional<VQColor> passthroughColorFor(KRColorSelectorController& input) override;
    VQColor colorToOverwrite();
    int32_t styleTag() const { return fontStyle_ ? fontStyle_->whichTagSelected() : kUserFont; }
    const platform::GraphicsFont::Ptr& userFont() const { return currentFont_; }
    KRMenuInputController* fontStyle() const { return fontStyle_.get(); }
    // Whether the "Get" button of missing LaTeX fonts shows.
    bool getButtonShown() const { return getButtonShown_; }
    int32_t whichFontStyleSelected() const { return whichFontStyleSelected_; }
    // The font name of a LaTeX style at a size.
    static std::string latexFontName(int32_t style, int32_t size);
    static std::string standardFamily(int32_t tag);

    // ---- Changing the user font ----
    void setFont(const platform::GraphicsFont::Ptr& font);
    // The undo and redo target of every font change.
    void setNewFont(const platform::GraphicsFont::Ptr& font);
    void setFontRecordUndo(const platform::GraphicsFont::Ptr& font, bool recordUndo);
    void changeFontName(const std::string& family);
    // A font-panel gesture: each change shows at once, one undo step
    // "Font Change" comes when the run loop next turns. A style menu on
    // another source goes to the user's font, and the step restores it too.
    void fontChanged(KRFontSample& sample);
    void mouseWasReleased(const platform::GraphicsFont::Ptr& oldFont, int32_t oldStyle = kUserFont);
    bool haveAddedCallback() const { return haveAddedCallback_; }
    void setFromPropertyListWithUndo(const platform::PropertyList& list);
    void setSizeTagDuringInitialization(int32_t tag);
    void setOverwriteSizeTagRecordUndo(int32_t tag, bool recordUndo);

    // ---- Samples ----
    void setFontSample(const std::shared_ptr<KRFontSample>& sample);
    void connectToMini(const std::shared_ptr<KRFontSample>& sample);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool hasConnectedUI() const override { return fontSample_ != nullptr; }

    // ---- Sub-inputs by name ----
    KRInputController* subInput(const std::string& name) const;
    void updateInlineView();
    // Merges the document's font-style variables into the style menu;
    // answers whether the selection changed.
    bool updateMenu();
    void parameterVariablesMightHaveChanged() override;
    void forceColumnSelectorUpdate() override {}

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void setAllColorsToRGB() override;
    void setAllColorsToGrayscale() override;
    void setAllColorsToCMYK() override;
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override { return VQBoundingRange{6, 60, false, true}; }
    double valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&, double proposed) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The shared menus of the overrides.
    static KRMenuDescription sizeOverrideMenu();
    static KRMenuDescription styleOverrideMenu();

private:
    template <class T>
    std::shared_ptr<T> addSubInput(std::shared_ptr<T> input, const std::string& name);
    void loadSpecifiedStyle();
    void loadLaTeXStyle();
    void loadStandardStyle();
    void loadOverwriteStyle();
    void dropCaches();
    void linkSource(bool establishing);
    void unlinkSources();
    std::vector<KRFontStyleSource*> fontStyles();
    platform::GraphicsFont::Ptr overriddenFont();
    platform::GraphicsFont::Ptr standardFontNow();
    platform::GraphicsFont::Ptr latexFontNow();
    void showInSamples();
    std::optional<VQColor> sourceColor();
    KRFontStyleSource* selectedVariable() const;

    std::shared_ptr<KRFontSample> miniFontSample_;
    platform::GraphicsFont::Ptr currentFont_;
    bool haveAddedCallback_ = false;
    std::shared_ptr<KRMenuInputController> fontStyle_;
    int32_t whichFontStyleSelected_ = -1;
    KRFontStyleSource* selectedParameterFont_ = nullptr;
    KRDependencyBase* selectedParameterNode_ = nullptr;
    // Whether the selected variable still exists (it may go before it is unselected).
    std::weak_ptr<KRDependencyBase> selectedParameterAlive_;
    KRFontInputController* standardFontController_ = nullptr;
    std::shared_ptr<KRFontSample> fontSample_;
    std::shared_ptr<KRColorSelectorController> specifyColor_;
    std::shared_ptr<KRMenuInputController> latexSize_, latexStyle_;
    std::shared_ptr<KRColorSelectorController> latexColor_;
    bool getButtonShown_ = false;
    platform::GraphicsFont::Ptr cachedLaTeXFont_;
    std::shared_ptr<KRMenuInputController> standardFont_;
    std::shared_ptr<KRNumberInputController> standardSize_;
    std::shared_ptr<KRColorSelectorController> standardColor_;
    platform::GraphicsFont::Ptr cachedStandardFont_;
    std::shared_ptr<KRMenuInputController> overwriteSize_, overwriteStyle_;
    std::shared_ptr<KRColorSelectorController> overwriteColor_;
    platform::GraphicsFont::Ptr fontBeforeOverwrite_, fontAfterOverwrite_;
    int32_t defaultTag_ = 0;
    KRNoticeFollowing notices_{this,
                                  {KRDocumentNotice::ParameterVariablesMightHaveChanged,
                                   KRDocumentNotice::ForceColumnSelectorUpdate}};
};
