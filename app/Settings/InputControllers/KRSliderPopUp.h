#pragma once
// The small slider icon next to a number field. A click opens a floating
// vertical slider with its knob under the pointer; dragging sets the number
// while the graph follows, and releasing the mouse closes the slider. The
// first change of a drag is one undo step; the later changes of the same
// drag are applied without undo steps, so one undo restores the value from
// before the drag. The pop-up edits a number input, or works for any
// delegate that answers the range, value and new-value questions.
//
// In a window a press on the icon runs the whole drag from the window's
// events. Headless, a drag is also played with mouseDown(x, y),
// mouseDraggedTo() and mouseUp(); what the floating slider and the icon draw
// is kept as a list of shapes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Classes/VQBoundingRange.h"

class KRDocumentLink;
class KRNumberInputController;
class KRSliderPopUp;

// What the pop-up asks of the object it works for. Each question the
// delegate does not answer (answers()) gets the pop-up's own neutral answer.
class KRSliderPopUpDelegate {
public:
    enum class Question {
        NumberInputController,
        AllowChangeToUI,
        RangeForPopUpSlider,
        CurrentValueForSlider,
        ValueForSliderRangeProposedValue,
        SliderNewValueFirstTime,
        Document,
        AllowPopUpSlider,
    };
    virtual ~KRSliderPopUpDelegate() = default;
    virtual bool answersSliderQuestion(Question question) const { return false; }

    // An input to edit instead of asking the questions below.
    virtual KRNumberInputController* numberInputController(KRSliderPopUp& slider) { return nullptr; }
    virtual bool allowChangeToUI() { return true; }
    virtual VQBoundingRange rangeForPopUpSlider(KRSliderPopUp& slider) { return VQBoundingRangeCreateInvalid(); }
    virtual double currentValueForSlider(KRSliderPopUp& slider) { return 0; }
    // The value for a slider position; the delegate may round or restrict it.
    virtual double valueForSliderRangeProposedValue(KRSliderPopUp& slider, const VQBoundingRange& range,
                                                    double proposed) {
        return proposed;
    }
    // firstTime: the first change of a drag.
    virtual void sliderNewValueFirstTime(KRSliderPopUp& slider, double value, bool firstTime) {}
    virtual KRDocumentLink* document() { return nullptr; }
    virtual bool allowPopUpSlider(KRSliderPopUp& slider) { return false; }
};

// One shape of a picture, in the coordinates of its view (y upwards).
struct KRSliderShape {
    enum class Kind { RoundedRectangle, Circle, Line };
    struct Color {
        double red, green, blue, alpha;
        bool operator==(const Color&) const = default;
    };
    static constexpr Color kBlack70{0, 0, 0, 0.7};
    static constexpr Color kWhite{1, 1, 1, 1};
    static constexpr Color kBlue{0, 0, 1, 1};
    static Color controlText(bool dark) { return dark ? kWhite : Color{0, 0, 0, 1}; }

    Kind kind;
    double x = 0, y = 0, width = 0, height = 0;  // rectangle, or a line from (x, y) to (x + width, y + height)
    double radius = 0;                           // corners, or the circle's radius around (x, y)
    bool filled = false;
    Color color{0, 0, 0, 1};
    double lineWidth = 1;
};

// The floating panel that holds the slider while a drag lasts.
struct KRSliderPopUpWindow {
    double x = 0, y = 0, width = 0, height = 0;  // screen frame
    bool opaque = false;
    double alpha = 1;
    bool floating = true;
    bool hasShadow = true;
    std::vector<KRSliderShape> picture;
};

class KRSliderPopUp : public platform::View, public KRSliderPopUpDelegate {
public:
    static constexpr double kWidth = 20;
    static constexpr double kHeight = 100;
    static constexpr double kMargin = 10;

    ~KRSliderPopUp() override;

    // The delegate (not owned), accepted whatever it answers.
    void setDelegate(KRSliderPopUpDelegate* delegate) { delegate_ = delegate; }
    KRSliderPopUpDelegate* delegate() const { return delegate_; }
    void setTheSlider(const std::shared_ptr<platform::Slider>& slider) { theSlider_ = slider; }
    void setNumberField(const std::shared_ptr<platform::TextField>& field) { numberField_ = field; }
    std::shared_ptr<platform::TextField> numberField() const { return numberField_.lock(); }
    // The input edited when there is no field (not owned); none is reported.
    void setWithoutUINumberInput(KRNumberInputController* input);
    // No longer supported: reported.
    void setNumberInput(KRNumberInputController* input);
    KRNumberInputController* theNumberInput();
    KRDocumentLink* document() override;

    // The icon, drawn in the view's bounds (KRSliderPopUp+Screen.cpp).
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // A press in the window: the floating slider opens under the pointer,
    // follows the drags the window's events bring and closes at the release.
    void mouseDown(const platform::Event& event) override;
    // A click at a point of the screen: answers whether the slider opened.
    bool mouseDown(double screenX, double screenY);
    // The pointer is dragged to a height in the slider's own view.
    void mouseDraggedTo(double y);
    void mouseUp();
    const std::optional<KRSliderPopUpWindow>& sliderWindow() const { return sliderWindow_; }
    double knobPosition() const { return knob_; }

    // The ordinary slider's action.
    void sliderChanged(platform::Slider& slider);
    // The icon drawn in the view's bounds.
    std::vector<KRSliderShape> iconShapes() const;
    // What follows the end of a slider change in the document (none: nothing):
    // the column formulas and the table's sync, the out-of-date menus, the
    // graph, the table's search, the other commands and the views.
    static void updateSequence(KRDocumentLink* document);

private:
    struct Drag {
        KRNumberInputController* input = nullptr;
        KRDocumentLink* document = nullptr;
        VQBoundingRange range{};
        bool firstChange = true;
        std::optional<double> lastPointer;
        std::optional<double> lastValue;
    };
    bool delegateAnswers(Question question) const { return delegate_ && delegate_->answersSliderQuestion(question); }
    // The field's target when it cannot serve: reported.
    KRNumberInputController* fieldTargetInput(bool& reported);
    void drawPicture();
    platform::GraphicsPoint onScreen(platform::GraphicsPoint inWindow) const;
    // The floating window that holds the slider while the press lasts.
    std::shared_ptr<platform::Window> showSlider() const;
    void changeThroughInput(double proposed);
    void changeThroughDelegate(double proposed);

    KRNumberInputController* withoutUINumberInput_ = nullptr;
    std::optional<KRSliderPopUpWindow> sliderWindow_;
    std::weak_ptr<platform::Slider> theSlider_;
    std::weak_ptr<platform::TextField> numberField_;
    KRSliderPopUpDelegate* delegate_ = nullptr;
    Drag drag_;
    double knob_ = 0;
};
