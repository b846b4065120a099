#pragma once
// A number set with a slider between the two ends of a range text ("a,b"),
// with a value text beside it that can also be typed ("Slider"). It can be
// restricted to whole numbers (expressions then get the value rounded down),
// handles date ranges (calendar-friendly steps, shown as dates), and exports
// every graph that depends on it once for every whole value of its range.
// The document's animation slider is one too.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/Variables/KRVariable.h"
#include "platform/UI/Slider.h"

class KRButtonInputController;
class KRRangeInputController;
class KRGraphLink;

class KRParameterSlider : public KRParameterController {
public:
    static constexpr const char* kOutsideRange =
        "You need to increase the range to change the value smoothly using the slider.";
    // At most this many whole values are exported.
    static constexpr int64_t kMaxExportValues = 10000;

    KRParameterSlider();
    ~KRParameterSlider() override;
    static std::shared_ptr<KRParameterSlider> initForCommandLine() { return std::make_shared<KRParameterSlider>(); }
    static std::shared_ptr<KRParameterSlider> createSliderFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterSlider"; }
    std::string description() const override;
    std::string type() const override { return "Slider"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    bool isDate() const override { return sliderIsDate_; }
    // The value handed to expressions (rounded down with the integer option); NaN without one.
    double valueOfVariable() const override;
    double rawValueOfVariable() const;
    std::string valueOfString() const override { return contentOfValue_; }
    const std::string& valueContent() const { return contentOfValue_; }
    std::optional<std::string> valueDescription() const override;
    std::string valueOfRange() const;
    double minValue() const { return minSliderValue_; }
    double maxValue() const { return maxSliderValue_; }
    double sliderPosition() const { return currentSliderValue_; }
    bool sliderIsValid() const { return sliderIsValid_; }
    bool restrictedToInteger() const;
    bool localValidity() const override;
    std::optional<std::string> whyIsThisInvalid() const override;
    const std::shared_ptr<KRButtonInputController>& integerOption() const { return integerOption_; }
    const std::shared_ptr<KRRangeInputController>& sliderRange() const { return sliderRange_; }

    // ---- setters ----
    void setValue(const std::optional<std::string>& text) override;
    void setValueStringRecordUndo(const std::string& text, bool recordUndo);
    void setDoubleValue(double value) override;
    void setNumber(double number);
    void setNumberRecordUndo(double number, bool recordUndo);
    void setNumberValue(double value);
    void setStringRecordUndo(const std::string& text, bool recordUndo);
    void setRangeStringRecordUndo(const std::string& text, bool recordUndo);
    platform::PropertyList currentValueState() const;
    void setValueState(const platform::PropertyList& state);
    void changeValueState(const platform::PropertyList& state);
    void mouseWasReleased(const platform::PropertyList& state);

    // ---- actions ----
    // The slider control was moved (one step of a drag).
    void sliderChanged();
    // The value field's action.
    void valueChanged(platform::TextField& field);
    bool commitEditing() override;

    // ---- internal steps ----
    void adjustSliderRange();
    void setDateInfo();
    void setReturnValue();
    void setValueFieldString();
    void forceViewReset() override;
    bool shouldUpdateSlider() const { return shouldUpdateSlider_; }
    // Significant digits of value texts for the current ends.
    int significantDigits() const;
    // The step of a date slider for the current ends.
    double dateStep() const;

    // ---- export of every graph for every whole value ----
    // The whole values lo..hi the export runs over: none without the integer
    // option, for ends that are not finite, or for no or more than 10,000 values.
    std::optional<std::pair<int64_t, int64_t>> exportValueRange() const;
    // "%@ - %d", the graph's name ("Untitled" when empty) with every "/" as ":".
    static std::string exportFileName(const std::string& graphName, int64_t value);
    struct ExportGraph {
        KRGraphLink* graph = nullptr;
        std::string name;
    };
    // Writes one graph to a file (the format and ending from the settings;
    // the path has no ending yet). The graph export fills this slot.
    using GraphSaver = std::function<void(KRGraphLink& graph, const std::string& path, const platform::PropertyList& settings)>;
    static void setGraphSaver(GraphSaver saver);
    // The gear menu: the export items (integer option on, at most 10,000
    // whole values, some dependent graph named or current), then the
    // variable's own items. Each export item asks for a folder and runs
    // saveAllFiguresIntoFolderSettings with its graphs under their names in
    // the document's graph list.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    // The export item's action: its graphs, once per value, into a folder.
    void exportAllGraphs(platform::ActionSender& sender);
    // Every whole value in turn, every graph saved once per value; the
    // values from before are restored at the end. Answers the files written.
    int saveAllFiguresIntoFolderSettings(const std::vector<ExportGraph>& graphs, const std::string& folder,
                                         const platform::PropertyList& settings);

    // ---- set-up, row and saving ----
    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void containingView() override;
    std::vector<RowLine> rowLines() override;
    void disconnectUI() override;
    bool hasConnectedUI() const override;
    const std::shared_ptr<platform::Slider>& slider() const { return slider_; }
    bool sliderEnabled() const { return sliderEnabled_; }
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }
    void connectSlider(const std::shared_ptr<platform::Slider>& slider);
    void connectValueField(const std::shared_ptr<platform::TextField>& field);
    void connectRangeField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void moveControlTo(double value);
    void broadcastInsideExpectedChanges();
    void quickRefresh();
    void afterOutsideSet();

    std::shared_ptr<platform::Slider> slider_;
    std::shared_ptr<platform::TextField> valueField_;
    bool sliderEnabled_ = true;
    double minSliderValue_;
    double maxSliderValue_;
    double currentSliderValue_ = 0;
    std::optional<std::string> errorWhenEvaluatingRange_;
    std::string contentOfValue_;
    bool contentWasSet_ = false;
    std::shared_ptr<KRButtonInputController> integerOption_;
    std::shared_ptr<KRRangeInputController> sliderRange_;
    bool shouldUpdateSlider_ = true;
    std::optional<double> valueOfVariable_;
    std::optional<double> valueToReturn_;
    bool sliderIsValid_ = true;
    bool sliderIsDate_ = false;
};
