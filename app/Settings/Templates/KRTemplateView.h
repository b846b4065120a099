#pragma once
// The template gallery's cells: the card of one template in the file list
// (its picture, the title with the search matches marked, the category, age
// and size, the open button and, in pre-release builds, the curator's gear
// menu), the category list's cell and its row view. A card is reused for
// any record; setEntry() binds it.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KROpenTemplateController;
class KRTemplateEntry;

// A title with the byte ranges that the search matched (shown on the
// selected-text background colour).
struct KRMarkedTitle {
    std::string text;
    std::vector<std::pair<size_t, size_t>> marks;  // start and length
    bool operator==(const KRMarkedTitle&) const = default;
};

// The card's scroll view around its title: the wheel scrolls the file list
// (its next responder), never the title.
class KRDisabledScrollView : public platform::ScrollView {
public:
    using Responder = std::function<void(const platform::Event&)>;
    void setNextResponder(Responder responder) { next_ = std::move(responder); }
    void scrollWheel(const platform::Event& event) {
        if (next_) next_(event);
    }

private:
    Responder next_;
};

// The card's title text with its marked matches and detected links; a press
// goes to the card, not into the text.
class KRDisabledTextView : public platform::View {
public:
    const KRMarkedTitle& title() const { return title_; }
    void setTitle(KRMarkedTitle title) { title_ = std::move(title); }
    bool detectsLinks() const { return detectsLinks_; }
    void setDetectsLinks(bool flag) { detectsLinks_ = flag; }
    void mouseDown(const platform::Event& event) override {
        if (superview()) superview()->mouseDown(event);
    }

private:
    KRMarkedTitle title_;
    bool detectsLinks_ = false;
};

class KRTemplateView : public MBGraphicViewDelegate,
                       public KRGearButtonDelegate,
                       public platform::ControlTarget,
                       public std::enable_shared_from_this<KRTemplateView> {
public:
    static constexpr const char* kIdentifier = "SingleFile";

    explicit KRTemplateView(KROpenTemplateController& gallery);
    ~KRTemplateView() override;
    static std::shared_ptr<KRTemplateView> create(KROpenTemplateController& gallery);

    void setEntry(KRTemplateEntry* entry, const std::map<std::string, std::string>& categories);
    KRTemplateEntry* entry() const { return entry_; }
    // The record goes: the card shows nothing more of it.
    void forgetEntry(const KRTemplateEntry* entry);
    // The title (with the matches of the search words marked) into both text views.
    void showTitle();
    void setDescription(const KRMarkedTitle& title);
    static KRMarkedTitle markedTitle(const std::string& title, const std::string& searchText,
                                     const std::vector<std::string>& words);

    // The picture view asks for its graphic: the record's picture in its frame.
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView& view) override;
    std::string delegateClassName() const override { return "KRTemplateView"; }
    void graphicChanged() { previewImage_.graphicChanged(); }
    // The slide show moved the strip: the picture view is marked for display.
    void redrawThumbnail() {
        ++thumbnailRedraws_;
        previewImage_.setNeedsDisplay();
    }
    int thumbnailRedraws() const { return thumbnailRedraws_; }

    // The file list lets go of the card: the record forgets it.
    void viewWillMoveToSuperview(bool none);

    // The age and size label, refreshed when the age text changes.
    void updateDateString();
    void timerWentOff() { updateDateString(); }
    bool ageRefreshPending() const { return updateTimer_ != 0; }
    // "1 day ago" ... "Just uploaded" for an age in seconds, and the delay
    // until that text changes; no text beyond 39 days.
    static std::pair<std::string, double> ageText(double age);

    // The gear button's menu: the curator requests.
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton& button) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void openTemplate();

    MBGraphicView& previewImage() { return previewImage_; }
    platform::TextField& descriptionText() { return descriptionText_; }
    const KRMarkedTitle& descriptionTextView() const { return descriptionTextView_->title(); }
    bool descriptionDetectsLinks() const { return descriptionTextView_->detectsLinks(); }
    // The scroll view that holds the title's text view.
    KRDisabledScrollView& descriptionScrollView() { return *descriptionScroll_; }
    KRDisabledTextView& descriptionTextViewView() { return *descriptionTextView_; }
    KRGearButton& gearButton() { return *gearButton_; }
    platform::Button& openButton() { return openButton_; }
    platform::TextField& categoryName() { return categoryName_; }
    platform::TextField& timeStamp() { return timeStamp_; }

private:
    void cancelAgeRefresh();

    KROpenTemplateController& gallery_;
    KRTemplateEntry* entry_ = nullptr;
    MBGraphicView previewImage_{180, 120};
    platform::TextField descriptionText_;
    std::shared_ptr<KRDisabledScrollView> descriptionScroll_ = std::make_shared<KRDisabledScrollView>();
    std::shared_ptr<KRDisabledTextView> descriptionTextView_ = std::make_shared<KRDisabledTextView>();
    std::shared_ptr<KRGearButton> gearButton_ = std::make_shared<KRGearButton>();
    platform::Button openButton_;
    platform::TextField categoryName_;
    platform::TextField timeStamp_;
    platform::RunLoop::Token updateTimer_ = 0;
    int thumbnailRedraws_ = 0;
};

// A row of the category list: its name and the number of templates in it.
class KRTemplateCategoryView {
public:
    static constexpr const char* kIdentifier = "SingleCategory";
    void setName(const std::string& name) { categoryName_.setStringValue(name); }
    void setCount(int64_t count) { countField_.setStringValue(std::to_string(count)); }
    platform::TextField& categoryName() { return categoryName_; }
    platform::TextField& countField() { return countField_; }

private:
    platform::TextField categoryName_;
    platform::TextField countField_;
};

// The category list's row view: its selection is drawn emphasised exactly
// while the gallery's window is the main window.
class KRTemplateViewRowView {
public:
    static constexpr const char* kIdentifier = "singleRowForEntry";
    explicit KRTemplateViewRowView(const KROpenTemplateController& gallery) : gallery_(gallery) {}
    bool isEmphasized() const;

private:
    const KROpenTemplateController& gallery_;
};
