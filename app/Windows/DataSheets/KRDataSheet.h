#pragma once
// A sheet of the data table on the display: a window of standard controls
// (labels, fields, check boxes, pop-ups, buttons, a preview) over one of the
// table's headless sheet models. The controls change the model; refresh()
// shows the model's state in them. Escape and the close box cancel,
// Return confirms, as the sheet's Cancel and default buttons do. The sheet
// closes once its model is closed. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI/Control.h"
#include "platform/UI/Geometry.h"
#include "platform/UI/TextField.h"

namespace platform {
class Button;
class GraphicsContext;
struct Event;
class PopUpButton;
class View;
class Window;
}  // namespace platform
class KRSheetMessageView;

class KRDataSheet : public platform::ControlTarget, public platform::TextFieldDelegate {
public:
    KRDataSheet(const std::string& title, double width, double height);
    ~KRDataSheet() override;
    KRDataSheet(const KRDataSheet&) = delete;
    KRDataSheet& operator=(const KRDataSheet&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    // Whether the model still has its sheet up.
    virtual bool modelIsOpen() const = 0;
    // Cancel: the model's sheet ends, the document as it was.
    virtual void cancel() = 0;
    // The default button: the model's action when the sheet's input allows it.
    virtual void confirm() = 0;

    // Brought to the front with the model's state shown.
    void show();
    // Called while the sheet is up: a sheet whose model can change from
    // elsewhere (another file opened into it) shows the change here.
    virtual void follow() {}
    // Closes the window (the model is left as it is).
    void close();
    // True when the window went (closed by the user or after the model ended).
    bool isClosed() const;

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidChange(platform::TextField& field) override;

protected:
    // A control changed: the model follows it.
    virtual void controlChanged(platform::ActionSender& sender) = 0;
    // The model's state into the controls and the preview.
    virtual void refresh() = 0;
    // What the sheet draws under its controls, and a press beside them
    // (window coordinates); nothing by default.
    virtual void drawContent(platform::GraphicsContext& context) {}
    virtual void pressInContent(const platform::Event& event) {}
    // The drag after such a press, and its release.
    virtual void dragInContent(const platform::Event& event) {}
    virtual void releaseInContent(const platform::Event& event) {}
    friend class KRDataSheetContent;

    // Builders; frames in the window's coordinates (y up).
    std::shared_ptr<platform::TextField> addLabel(const std::string& text, platform::GraphicsRect frame);
    std::shared_ptr<platform::TextField> addField(platform::GraphicsRect frame);
    std::shared_ptr<platform::Button> addCheckBox(const std::string& title, platform::GraphicsRect frame);
    std::shared_ptr<platform::PopUpButton> addPopUp(const std::vector<std::pair<std::string, int>>& items,
                                                    platform::GraphicsRect frame);
    std::shared_ptr<platform::Button> addButton(const std::string& title, const std::string& action,
                                                platform::GraphicsRect frame);
    void addView(const std::shared_ptr<platform::View>& view);
    // The notice along the sheet's bottom (red when it reports a fault); empty hides it.
    void showMessage(const std::string& text, bool fault);
    const std::string& message() const;
    void redraw();
    double width() const { return width_; }
    double height() const { return height_; }
    platform::View& content() { return *content_; }

private:
    // Closes the window once the model ended.
    void closeIfEnded();

    double width_, height_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::View> content_;
    std::shared_ptr<KRSheetMessageView> message_;
};
