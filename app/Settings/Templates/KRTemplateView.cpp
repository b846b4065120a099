/*
 * Shows one gallery record as a card with its picture, marked title, category, age and size, and
 * passes the card's button and menu commands on. setEntry fills the card. The record and card hold
 * plain pointers to each other, so whichever goes first clears the other's: the card in its
 * destructor, the record through forgetEntry. The age text keeps itself current with a one-shot
 * timer, set for the moment the wording next changes. Opening goes through the record's path(),
 * which may start a download instead of giving a document.
 */
#include "app/Settings/Templates/KRTemplateView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KRTemplateCuratorRequests.h"
#include "app/Settings/Templates/KRTemplateEntry.h"
#include "platform/UI/Menu.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

constexpr double kDay = 86400, kHour = 3600, kMinute = 60;

// The local time zone's offset from GMT in seconds, now.
double offsetFromGMT(double since1970) {
    const std::time_t t = static_cast<std::time_t>(since1970);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of GMT, daylight saving included: two hours ahead gives 7200.
    return static_cast<double>(local.tm_gmtoff);
}

}  // namespace

KRTemplateView::KRTemplateView(KROpenTemplateController& gallery) : gallery_(gallery) {
    previewImage_.setDelegate(this);
    descriptionScroll_->setDocumentView(descriptionTextView_);
    descriptionText_.setFont(platform::GraphicsFont::userFont(13));
    gearButton_->setHidden(true);
    gearButton_->setImageName("Gear");
    openButton_.setTitle("Open");
    openButton_.setTarget(this);
    openButton_.setAction("openTemplate:");
}

// The timer's callback captures `this`, so it has to be cancelled here. The record's link is
// cleared only if it still points to this card, because another card may have taken the record
// over.
KRTemplateView::~KRTemplateView() {
    cancelAgeRefresh();
    previewImage_.setDelegate(nullptr);
    if (entry_ && entry_->templateView() == this) entry_->setTemplateView(nullptr);
}

// The gear button's delegate is given as a shared_ptr to the card, which does not exist until the
// constructor has finished; create cards through here.
std::shared_ptr<KRTemplateView> KRTemplateView::create(KROpenTemplateController& gallery) {
    auto card = std::make_shared<KRTemplateView>(gallery);
    card->gearButton_->setDelegate(card);
    return card;
}

// Called from the record's destructor, so it only compares the pointer and must not call into the
// record. A card that has since moved to another record ignores the call.
void KRTemplateView::forgetEntry(const KRTemplateEntry* entry) {
    if (entry_ != entry) return;
    entry_ = nullptr;
    cancelAgeRefresh();
}

// May be called again with the same record: the title marks, open button and category are then
// refreshed, while the picture, gear button and age are set only for a different one. The new
// record's link back to this card is not made here.
void KRTemplateView::setEntry(KRTemplateEntry* entry, const std::map<std::string, std::string>& categories) {
    const bool changed = entry != entry_;
    if (changed && entry_ && entry_->templateView() == this) entry_->setTemplateView(nullptr);
    entry_ = entry;
    if (!entry_) return cancelAgeRefresh();
    showTitle();
    if (changed) {
        previewImage_.graphicChanged();
        // The curator's menu is for the service's templates, not the installed ones.
        gearButton_->setHidden(!KROpenTemplateController::isPreRelease() || entry_->isInstalled());
        updateDateString();
    }
    openButton_.setEnabled(!entry_->downloadingFile());
    // The categories are keyed by the number written as text, so type 3 is looked up as "3". An
    // unknown number shows an empty name.
    auto found = categories.find(std::to_string(entry_->categoryType()));
    const std::string name = entry_->isInstalled()        ? std::string("Starter template")
                             : found == categories.end() ? std::string()
                                                         : found->second;
    if (categoryName_.stringValue() != name) categoryName_.setStringValue(name);
}

// Finds each word in the lower-cased search text and records (offset, length) pairs for the title.
// Words must already be lower case to match.
KRMarkedTitle KRTemplateView::markedTitle(const std::string& title, const std::string& searchText,
                                          const std::vector<std::string>& words) {
    KRMarkedTitle marked{title, {}};
    for (const auto& word : words) {
        if (word.empty()) continue;
        // The search text can run on past the title, so only hits that end within it are marked.
        // With title "Garden" and search text "garden\nplants", "den" gives (3, 3), while "plan"
        // at 7 would end at 11, beyond 6, and is left out.
        for (size_t at = searchText.find(word); at != std::string::npos; at = searchText.find(word, at + word.size()))
            if (at + word.size() <= title.size()) marked.marks.emplace_back(at, word.size());
    }
    std::sort(marked.marks.begin(), marked.marks.end());
    return marked;
}

void KRTemplateView::showTitle() {
    if (!entry_) return;
    std::vector<std::string> words;
    if (auto set = gallery_.searchWords()) words.assign(set->begin(), set->end());
    setDescription(markedTitle(entry_->textForDescription(), entry_->textForSearching(), words));
}

void KRTemplateView::setDescription(const KRMarkedTitle& title) {
    descriptionText_.setStringValue(title.text);
    descriptionTextView_->setTitle(title);
    descriptionTextView_->setDetectsLinks(true);
}

// The picture is fetched from the record when the view asks for it, so a change needs only a
// graphicChanged call.
void KRTemplateView::updateMBGraphicView(MBGraphicView& view) {
    if (!entry_) return view.setGraphic(nullptr);
    auto picture = entry_->preview();
    view.setGraphicRect(picture, picture->groupFrame());
}

void KRTemplateView::viewWillMoveToSuperview(bool none) {
    if (!none || !entry_) return;
    if (entry_->templateView() == this) entry_->setTemplateView(nullptr);
}

// ---- age and size ----

std::pair<std::string, double> KRTemplateView::ageText(double age) {
    if (age > kDay) {
        const double d = std::floor(age / kDay);
        std::string text;
        if (d == 1)
            text = "1 day ago";
        else if (d <= 39)
            text = std::to_string(static_cast<int64_t>(d)) + " days ago";
        // From 40 days on the text is empty, though a next change is still returned.
        return {text, (d + 1) * kDay};
    }
    if (age > kHour) {
        const double h = std::floor(age / kHour);
        return {std::to_string(static_cast<int64_t>(h)) + " hours ago", (h + 1) * kHour};
    }
    if (age > kMinute) {
        const double m = std::floor(age / kMinute);
        return {m == 1 ? "1 minute ago" : std::to_string(static_cast<int64_t>(m)) + " minutes ago", (m + 1) * kMinute};
    }
    // Also reached by a negative age, when the creation time lies ahead of the clock.
    return {"Just uploaded", kMinute};
}

// Harmless when no timer is pending, since a token of 0 means none.
void KRTemplateView::cancelAgeRefresh() {
    if (updateTimer_) platform::RunLoop::main().cancel(updateTimer_);
    updateTimer_ = 0;
}

// Cancels the pending timer first, so that at most one is ever waiting. A record without a
// creation date counts from 0, which makes it far older than 39 days and leaves only the size, if
// that is above 1000.
void KRTemplateView::updateDateString() {
    cancelAgeRefresh();
    if (!entry_) return;
    const double now = KROpenTemplateController::secondsSince1970();
    const double age = now - entry_->created() + offsetFromGMT(now);
    auto [text, nextChange] = ageText(age);
    if (entry_->size() > 1000) {
        const std::string size = VQNumberFormatter::sizeString(entry_->size());
        text = text.empty() ? size : size + ", " + text;
    }
    if (text.empty()) {
        if (!timeStamp_.stringValue().empty()) timeStamp_.setStringValue({});
        return;
    }
    if (timeStamp_.stringValue() != text) timeStamp_.setStringValue(text);
    // The 2 extra seconds carry the age past the boundary, as ageText compares with a strict `>`.
    // At age 200000 the delay is 259200 - 200000 + 2 = 59202 seconds.
    const double delay = nextChange - age + 2;
    if (delay <= 0) return;
    updateTimer_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(delay)), [this] {
            // The timer has fired, so its token is forgotten before anything can try to cancel it.
            updateTimer_ = 0;
            timerWentOff();
        });
}

// ---- opening and the curator's menu ----

void KRTemplateView::openTemplate() {
    if (!entry_) return;
    // Nothing is opened here while a download runs; the record opens the document itself when the
    // archive arrives. The button is read back from the record because path() may just have
    // started that download.
    const auto path = entry_->path();
    openButton_.setEnabled(!entry_->downloadingFile());
    if (path) gallery_.openTemplate(*path);
}

std::shared_ptr<platform::Menu> KRTemplateView::gearMenuFor(KRGearButton&) {
    auto menu = std::make_shared<platform::Menu>();
    menu->addItem(platform::MenuItem::createWithAction("Open original document", this, "openOriginalDocument:"));
    menu->addItem(platform::MenuItem::separatorItem());
    std::vector<std::string> keys;
    for (const auto& [key, name] : gallery_.categoryNames()) keys.push_back(key);
    // Sorted as text, which gives the menu a fixed order but puts "10" before "2".
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        auto item = platform::MenuItem::createWithAction(gallery_.categoryNames().at(key), this, "setCategoryNumber:");
        // performAction reads this back with any_cast as a std::string, so the type stored here
        // has to stay the same.
        item->setRepresentedObject(key);
        if (entry_ && std::to_string(entry_->categoryType()) == key) item->setState(platform::MenuItem::kOn);
        menu->addItem(item);
    }
    menu->addItem(platform::MenuItem::separatorItem());
    menu->addItem(platform::MenuItem::createWithAction("Remove From Server", this, "removeFromServer:"));
    return menu;
}

void KRTemplateView::performAction(const std::string& action, platform::ActionSender& sender) {
    // Handled ahead of the uuid check because local and installed templates have no uuid but can
    // still be opened. The remaining commands address the server's record and need one.
    if (action == "openTemplate:") return openTemplate();
    if (!entry_ || !entry_->uuid()) return;
    const std::string uuid = *entry_->uuid();
    if (action == "setCategoryNumber:") {
        const auto* item = dynamic_cast<platform::MenuItem*>(&sender);
        // The pointer form of any_cast gives null for another type instead of throwing, so a
        // sender without a category key is ignored.
        const auto* key = item ? std::any_cast<std::string>(&item->representedObject()) : nullptr;
        if (!key) return;
        char* end = nullptr;
        const long number = std::strtol(key->c_str(), &end, 10);
        KRTemplateCuratorRequests::setCategoryNumber(uuid, entry_->categoryType(), static_cast<int>(number));
    } else if (action == "removeFromServer:") {
        KRTemplateCuratorRequests::removeFromServer(uuid);
    } else if (action == "openOriginalDocument:") {
        KRTemplateCuratorRequests::openOriginalDocument(uuid, gallery_.window());
    }
}

// ---- the category list's cells ----

bool KRTemplateViewRowView::isEmphasized() const { return gallery_.windowIsMain(); }
