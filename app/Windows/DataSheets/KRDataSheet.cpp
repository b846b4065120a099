/*
 * Hosts a sheet's window and runs the loop its subclasses share. A control's action arrives in
 * performAction(), which calls cancel(), confirm() or controlChanged(); after that the window
 * closes if the model has ended, or refresh() shows the model's new state. Keys take a second
 * path: SheetWindow hands those without a first responder to the content view, which calls
 * cancel() or confirm() itself. Subclasses build their controls with the add methods, which make
 * the sheet the target, and the destructor undoes that tie.
 */
#include "app/Windows/DataSheets/KRDataSheet.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"

namespace {

constexpr double kMessageSize = 11;
// The band along the window's top that the menu bar of every window takes.
constexpr double kMenuBand = 26;

}  // namespace

// The notice of the sheet: one line of text, red for a fault.
class KRSheetMessageView : public platform::View {
public:
    // Takes 0.7 of the font size as the text's height to centre it: in the 20 high notice the
    // baseline is at (20 - 7.7) / 2 = 6.15.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kMessageSize);
        if (!font || text.empty()) return;
        context.setFillColor(fault ? platform::GraphicsColor{0.8, 0, 0, 1}
                                   : platform::Appearance::color(platform::InterfaceColor::Text));
        context.showText(text, *font, {0, (height() - 0.7 * kMessageSize) / 2});
    }
    std::string text;
    bool fault = false;
};

// The sheet's content: its background, Escape and Return, presses beside the controls.
class KRDataSheetContent : public platform::View {
public:
    explicit KRDataSheetContent(KRDataSheet& sheet) : sheet_(sheet) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        context.setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
        context.fillRect(bounds());
        sheet_.drawContent(context);
    }
    void keyDown(const platform::Event& event) override {
        if (event.keyCode == platform::KeyCode::kEscape || event.characters == "\x1b") sheet_.cancel();
        else if (event.characters == "\r" || event.characters == "\n") sheet_.confirm();
        else return platform::View::keyDown(event);
        // cancel() or confirm() may have ended the model. When confirm() refuses, as the merge
        // sheet does without a match, the model is still open and the window stays.
        sheet_.closeIfEnded();
    }
    void mouseDown(const platform::Event& event) override {
        sheet_.pressInContent(event);
        setNeedsDisplay();
    }
    void mouseDragged(const platform::Event& event) override {
        sheet_.dragInContent(event);
        setNeedsDisplay();
    }
    // Called from SheetWindow::sendEvent() with the left releases of the window, also those over a
    // control. refresh() can therefore run outside performAction(), without its check that the
    // model is still open.
    void mouseUp(const platform::Event& event) {
        sheet_.releaseInContent(event);
        sheet_.refresh();
        setNeedsDisplay();
    }

private:
    KRDataSheet& sheet_;
};

namespace {

// Keys that no control takes go to the sheet itself: Escape and Return. The
// release of a press on the sheet goes to it too.
class SheetWindow : public platform::Window {
public:
    void sendEvent(const platform::Event& event) override {
        // With a first responder the key goes the normal way, so that a field being edited gets
        // its Return and Escape first.
        if (event.type == platform::EventType::KeyDown && !firstResponder() && contentView()) {
            contentView()->keyDown(event);
            return;
        }
        // The window deals with the release before the content does, so the refresh in mouseUp()
        // comes after whatever the release set off.
        platform::Window::sendEvent(event);
        if (event.type == platform::EventType::LeftMouseUp)
            if (auto* content = dynamic_cast<KRDataSheetContent*>(contentView().get())) content->mouseUp(event);
    }
};

}  // namespace

// The menu band is added on top: a sheet of height 400 gets a window of 426, and subclasses lay
// out in 0 to 400 with y going up. refresh() is pure virtual and the subclass's controls don't
// exist yet, so the model's state has to wait for show().
KRDataSheet::KRDataSheet(const std::string& title, double width, double height)
    : width_(width), height_(height), window_(std::make_shared<SheetWindow>()) {
    window_->setTitle(title);
    window_->setFrame({0, 0, width, height + kMenuBand});
    content_ = std::make_shared<KRDataSheetContent>(*this);
    content_->setFrame({0, 0, width, height + kMenuBand});
    window_->setContentView(content_);
    message_ = std::make_shared<KRSheetMessageView>();
    message_->setFrame({16, 46, width - 32, 20});
    content_->addSubview(message_);
}

KRDataSheet::~KRDataSheet() {
    // The controls outlive no target.
    std::vector<platform::View*> open{content_.get()};
    // Walks the whole tree, since a control may sit inside a view that was added. The controls are
    // shared and can live longer than the sheet, so a target or delegate left in place would
    // dangle. Those that point elsewhere are kept.
    while (!open.empty()) {
        platform::View* view = open.back();
        open.pop_back();
        for (const auto& sub : view->subviews()) {
            if (auto* control = dynamic_cast<platform::Control*>(sub.get()); control && control->target() == this)
                control->setTarget(nullptr);
            if (auto* field = dynamic_cast<platform::TextField*>(sub.get()); field && field->delegate() == this)
                field->setDelegate(nullptr);
            open.push_back(sub.get());
        }
    }
    close();
}

// The state goes in before the window comes to the front, so the sheet doesn't appear with empty
// controls.
void KRDataSheet::show() {
    refresh();
    window_->orderFront();
    redraw();
}

void KRDataSheet::close() {
    if (!window_->isClosed()) window_->close();
}

bool KRDataSheet::isClosed() const { return window_->isClosed(); }

// Only two action names are told apart here. The others, such as "menuChanged:" or
// "importSelection:", end in controlChanged(), which has to recognise the control by its sender.
void KRDataSheet::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "cancel:") cancel();
    else if (action == "confirm:") confirm();
    else controlChanged(sender);
    // Once the model has ended there is no state to show, so refresh() is skipped.
    if (!modelIsOpen()) return closeIfEnded();
    refresh();
    redraw();
}

// Comes through the delegate as the text changes, while "fieldChanged:" comes through the target;
// controlChanged() sees the same field as sender either way.
void KRDataSheet::controlTextDidChange(platform::TextField& field) {
    controlChanged(field);
    refresh();
    redraw();
}

void KRDataSheet::closeIfEnded() {
    if (!modelIsOpen()) close();
}

std::shared_ptr<platform::TextField> KRDataSheet::addLabel(const std::string& text, platform::GraphicsRect frame) {
    auto label = std::make_shared<platform::TextField>();
    label->setEditable(false);
    label->setStringValue(text);
    label->setFrame(frame);
    content_->addSubview(label);
    return label;
}

// The sheet becomes both delegate and target, and the destructor clears the two separately.
std::shared_ptr<platform::TextField> KRDataSheet::addField(platform::GraphicsRect frame) {
    auto field = std::make_shared<platform::TextField>();
    field->setFrame(frame);
    field->setDelegate(this);
    field->setTarget(this);
    field->setAction("fieldChanged:");
    content_->addSubview(field);
    return field;
}

std::shared_ptr<platform::Button> KRDataSheet::addCheckBox(const std::string& title, platform::GraphicsRect frame) {
    auto box = std::make_shared<platform::Button>();
    box->setImageName("Check Box");
    box->setBordered(false);
    box->setTitle(title);
    box->setFrame(frame);
    box->setTarget(this);
    box->setAction("boxChanged:");
    content_->addSubview(box);
    return box;
}

// The tag, not the title, identifies an item to the subclass, so two items may carry the same
// title. The first item starts selected until refresh() chooses another.
std::shared_ptr<platform::PopUpButton> KRDataSheet::addPopUp(const std::vector<std::pair<std::string, int>>& items,
                                                             platform::GraphicsRect frame) {
    auto popUp = std::make_shared<platform::PopUpButton>();
    for (const auto& [title, tag] : items) popUp->addItemWithTitle(title, tag);
    popUp->selectItemAtIndex(0);
    popUp->setFrame(frame);
    popUp->setTarget(this);
    popUp->setAction("menuChanged:");
    content_->addSubview(popUp);
    return popUp;
}

// "cancel:" and "confirm:" are handled by performAction(); a button with another action needs a
// branch in the subclass's controlChanged().
std::shared_ptr<platform::Button> KRDataSheet::addButton(const std::string& title, const std::string& action,
                                                         platform::GraphicsRect frame) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    button->setBordered(true);
    button->setFrame(frame);
    button->setTarget(this);
    button->setAction(action);
    content_->addSubview(button);
    return button;
}

void KRDataSheet::addView(const std::shared_ptr<platform::View>& view) { content_->addSubview(view); }

// Replaces the earlier notice; drawRect() draws nothing for an empty text.
void KRDataSheet::showMessage(const std::string& text, bool fault) {
    message_->text = text;
    message_->fault = fault;
    message_->setNeedsDisplay();
}

const std::string& KRDataSheet::message() const { return message_->text; }

void KRDataSheet::redraw() { content_->setNeedsDisplay(); }
