#pragma once
// The template gallery on a display: the gallery's categories on the left
// (each with its count; a press chooses one), the search field and the
// count of what it found at the top, and the cards of the chosen templates
// (their pictures, titles, categories and ages) with an Open button each; a
// double click on a card opens it too. Opening makes a new untitled
// document from the template; the Blank Document card, always first, makes
// an empty one. With no template to show the window says why. Below the
// categories the user's own templates folder is flipped through. The window follows the gallery's model: a list that came from the
// example service, a picture that arrived, a download that ended.
#include <memory>
#include <string>
#include <vector>

#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KROpenTemplateController;
class KRTemplateCardView;
class KRTemplateCategoryList;
class KRTemplateFolderView;

class KRTemplateGalleryWindow : public KRPanelWindow {
public:
    // Never destroyed, as the gallery it shows.
    static KRTemplateGalleryWindow& shared() { return neverDestroyed<KRTemplateGalleryWindow>(); }

    // Shows the shared gallery (made the first time), its list asked of the
    // example service again.
    void show();
    void close() override;

    // The Blank Document card and the cards of the chosen category's
    // templates, the first row at the top of the scrolled list.
    const std::vector<std::shared_ptr<KRTemplateCardView>>& cards() const { return cards_; }
    // What the window says when it shows no card (empty while it shows some).
    std::string emptyListText() const;
    platform::TextField& searchField() { return *search_; }
    // The folder of the user's templates, shown below the categories as a
    // folder view when it holds templates (looked at as the window opens).
    void setTemplatesFolder(std::string folder) { templatesFolder_ = std::move(folder); }
    // None while the folder holds no template.
    const std::shared_ptr<KRTemplateFolderView>& folderView() const { return folderView_; }
    // Lays the cards out again and redraws when the gallery changed.
    void follow();

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void build();
    void makeCards();
    void layOutCards();
    void openBlankDocument();
    // What the list shows (its records, category, search), and how it looks
    // (the cards' pictures and texts).
    std::string listSignature() const;
    std::string lookSignature() const;

    std::shared_ptr<KROpenTemplateController> gallery_;
    std::shared_ptr<platform::View> cardArea_;
    std::shared_ptr<platform::ScrollView> cardScroll_;
    std::shared_ptr<KRTemplateCategoryList> categories_;
    std::shared_ptr<KRTemplateFolderView> folderView_;
    std::string templatesFolder_;
    std::shared_ptr<platform::TextField> search_, found_, empty_;
    std::shared_ptr<platform::Button> importButton_, closeButton_;
    std::vector<std::shared_ptr<KRTemplateCardView>> cards_;
    std::string shownList_, shownLook_;
};
