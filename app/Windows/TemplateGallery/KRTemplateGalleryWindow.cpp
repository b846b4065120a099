#include "app/Windows/TemplateGallery/KRTemplateGalleryWindow.h"

#include <algorithm>
#include <functional>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "app/Windows/TemplateGallery/KRTemplateCardView.h"
#include "app/Windows/TemplateGallery/KRTemplateCategoryList.h"
#include "app/Windows/TemplateGallery/KRTemplateFolderView.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

constexpr double kWidth = 820, kHeight = 520;
constexpr double kListWidth = 160, kGap = 12, kBottom = 52;
// The folder view of the user's templates: a picture 160 x 120 and its label.
constexpr double kFolderHeight = 120 + KRTemplateFolderView::kLabelHeight;
// What keeps to the top, and the lists that give up height, when the window's menu bar takes its height.
constexpr unsigned kAtTop = platform::AutoresizingMask::kMinYMargin;
constexpr unsigned kTaller = platform::AutoresizingMask::kHeightSizable;

using platform::GraphicsRect;

std::shared_ptr<platform::TextField> label(const GraphicsRect& frame) { return KRPanelContent::label({}, frame); }

// The search field: Escape while typing in it puts back what it held (as
// every field does) and closes the gallery, as Escape does outside it.
class GallerySearchField : public platform::TextField {
public:
    explicit GallerySearchField(std::function<void()> escape) : escape_(std::move(escape)) {}
    bool doCommandBySelector(const std::string& command) override {
        if (command == "cancelOperation:") escape_();
        return false;
    }

private:
    std::function<void()> escape_;
};

// The list of cards, which lays them out again whenever its frame changes
// (the window's menu bar taking its height as the window is first laid
// out, before the first frame), keeping the cards it has.
class CardScrollView : public platform::ScrollView {
public:
    explicit CardScrollView(std::function<void()> resized) : resized_(std::move(resized)) {}

protected:
    void frameDidChange(const platform::GraphicsRect& oldFrame) override {
        if (oldFrame.width != width() || oldFrame.height != height()) resized_();
    }

private:
    std::function<void()> resized_;
};

}  // namespace

void KRTemplateGalleryWindow::build() {
    makeWindow("Templates", kWidth, kHeight);
    const double listHeight = kHeight - kBottom - 48;
    // The user's templates below the categories, when there are any.
    folderView_.reset();
    double folderHeight = 0;
    if (!templatesFolder_.empty()) {
        auto folder = std::make_shared<KRTemplateFolderView>(templatesFolder_, [this] {
            platform::RunLoop::main().perform([this] { close(); });
        });
        if (!folder->isEmpty()) {
            folderHeight = kFolderHeight + kGap;
            folder->setFrame({kGap, kBottom, kListWidth, kFolderHeight});
            content_->addSubview(folder);
            folderView_ = folder;
        }
    }
    categories_ = std::make_shared<KRTemplateCategoryList>(*gallery_);
    categories_->setFrame({kGap, kBottom + folderHeight, kListWidth, listHeight - folderHeight});
    categories_->setAutoresizingMask(kTaller);
    content_->addSubview(categories_);
    const platform::GraphicsRect cards{kListWidth + 2 * kGap, kBottom, kWidth - kListWidth - 3 * kGap, listHeight};
    cardScroll_ = std::make_shared<CardScrollView>([this] { layOutCards(); });
    cardScroll_->setFrame(cards);
    cardScroll_->setAutoresizingMask(kTaller);
    cardArea_ = std::make_shared<platform::View>();
    cardArea_->setFrame({0, 0, cards.width, cards.height});
    cardScroll_->setDocumentView(cardArea_);
    cardScroll_->setContentSize(cards.width, cards.height);
    content_->addSubview(cardScroll_);
    found_ = label({kListWidth + 2 * kGap, kHeight - 36, 300, 22});
    found_->setAutoresizingMask(kAtTop);
    content_->addSubview(found_);
    search_ = std::make_shared<GallerySearchField>([this] {
        // After the field editor's key: the window goes with the field.
        platform::RunLoop::main().perform([this] { close(); });
    });
    search_->setFrame({kWidth - kGap - 240, kHeight - 38, 240, 24});
    search_->setTarget(this);
    search_->setAction("search:");
    search_->setAutoresizingMask(kAtTop);
    content_->addSubview(search_);
    // Below the Blank Document card, which shows even then.
    empty_ = label({cards.x + kGap, kBottom + listHeight - KRTemplateCardView::kHeight - 48, cards.width - 2 * kGap, 22});
    empty_->setAutoresizingMask(kAtTop);
    content_->addSubview(empty_);
    importButton_ = KRPanelContent::button("Import File\u2026", {kGap, 12, 120, 28}, this, "importFile:");
    closeButton_ = KRPanelContent::button("Close", {kWidth - 92, 12, 80, 28}, this, "closeGallery:");
    content_->addSubview(importButton_);
    content_->addSubview(closeButton_);
    controls_ = {search_, importButton_, closeButton_};
}

void KRTemplateGalleryWindow::show() {
    MBDocumentController::showTemplateGallery();
    gallery_ = KROpenTemplateController::sharedTemplateController();
    if (!gallery_) return;
    if (!window_ || window_->isClosed()) build();
    shownList_.clear();
    shownLook_.clear();
    follow();
    orderFrontFollowing([this] { follow(); });
}

void KRTemplateGalleryWindow::close() {
    stopFollowing();
    if (gallery_) gallery_->windowWillClose();
    closeWindow();
    cards_.clear();
}

// The gallery closes first: the card that asked is one of its own.
void KRTemplateGalleryWindow::openBlankDocument() {
    std::shared_ptr<KROpenTemplateController> gallery = gallery_;
    platform::RunLoop::main().perform([this, gallery] {
        close();
        gallery->newDocument();
    });
}

std::string KRTemplateGalleryWindow::emptyListText() const {
    if (!gallery_ || gallery_->numberOfFileRows() > 0) return {};
    if (gallery_->checkingExamplesOnServer()) return "Asking the example service for its templates\u2026";
    if (!gallery_->combinedListOfEntries().empty()) return "No template matches the search in this category.";
    if (KROpenTemplateController::serviceAddress().empty())
        return "No templates yet: no example service is set to fetch them from.";
    return "No templates yet: the example service at " + KROpenTemplateController::serviceAddress() +
           " could not be reached.";
}

std::string KRTemplateGalleryWindow::listSignature() const {
    return std::to_string(gallery_->fileListReloads()) + "/" + std::to_string(gallery_->numberOfFileRows()) + "/" +
           std::to_string(gallery_->selectedCategoryRow().value_or(-1)) + "/" + gallery_->searchResultLabel() + "/" +
           std::to_string(gallery_->numberOfCategoryRows()) + "/" + std::to_string(gallery_->fileListScrollsToTop());
}

std::string KRTemplateGalleryWindow::lookSignature() const {
    std::string made;
    for (const auto& card : cards_)
        if (card->card())
            made += "/" + std::to_string(card->card()->previewImage().redrawRequests()) +
                card->card()->timeStamp().stringValue() + std::to_string(card->card()->openButton().isEnabled());
    return made;
}

// The Blank Document card first, then the cards of the templates.
void KRTemplateGalleryWindow::makeCards() {
    for (const auto& card : cards_) card->removeFromSuperview();
    cards_.clear();
    const int64_t count = gallery_->numberOfFileRows() + 1;
    for (int64_t i = 0; i < count; ++i) {
        std::shared_ptr<KRTemplateCardView> card;
        if (i == 0) {
            card = KRTemplateCardView::blankDocument([this] { openBlankDocument(); });
        } else if (std::shared_ptr<KRTemplateView> model = gallery_->viewForFileRow(i - 1)) {
            card = std::make_shared<KRTemplateCardView>(model);
        } else {
            continue;
        }
        cardArea_->addSubview(card);
        cards_.push_back(card);
    }
    layOutCards();
}

// The cards in rows of as many as the list is wide, the first row at the
// top; the list is scrolled back to it.
void KRTemplateGalleryWindow::layOutCards() {
    if (!cardArea_) return;
    const double visibleWidth = cardScroll_->width(), visibleHeight = cardScroll_->height();
    const int columns = std::max(1, int((visibleWidth + kGap) / (KRTemplateCardView::kWidth + kGap)));
    const int64_t rows = (int64_t(cards_.size()) + columns - 1) / columns;
    const double height = std::max(visibleHeight, double(rows) * (KRTemplateCardView::kHeight + kGap) - kGap);
    cardArea_->setFrame({0, 0, visibleWidth, height});
    cardScroll_->setContentSize(visibleWidth, visibleHeight);
    for (size_t i = 0; i < cards_.size(); ++i) {
        const int64_t column = int64_t(i) % columns, row = int64_t(i) / columns;
        cards_[i]->setFrameOrigin({double(column) * (KRTemplateCardView::kWidth + kGap),
                                   height - double(row + 1) * KRTemplateCardView::kHeight - double(row) * kGap});
    }
    cardScroll_->contentView()->scrollToPoint({0, height - visibleHeight});
}

void KRTemplateGalleryWindow::follow() {
    if (!gallery_ || !window_ || window_->isClosed()) return;
    if (const std::string list = listSignature(); list != shownList_) {
        makeCards();
        shownList_ = list;
        shownLook_.clear();
    }
    // The texts follow the example service's answer too, which leaves the cards as they are.
    if (const std::string found = gallery_->searchResultLabel(); found_->stringValue() != found)
        found_->setStringValue(found);
    if (const std::string empty = emptyListText(); empty_->stringValue() != empty) empty_->setStringValue(empty);
    if (const bool none = gallery_->numberOfFileRows() == 0; empty_->isHidden() == none) empty_->setHidden(!none);
    if (const std::string look = lookSignature(); look != shownLook_) {
        for (const auto& card : cards_) card->follow();
        shownLook_ = lookSignature();
        content_->setNeedsDisplay();
    }
}

void KRTemplateGalleryWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "search:") {
        gallery_->applySearch(search_->stringValue());
        // The field is left: Escape closes the window again.
        window_->makeFirstResponder(content_.get());
    } else if (action == "importFile:") {
        std::shared_ptr<KROpenTemplateController> gallery = gallery_;
        close();
        gallery->importFile();
        return;
    } else if (action == "closeGallery:") {
        return close();
    }
    follow();
}
