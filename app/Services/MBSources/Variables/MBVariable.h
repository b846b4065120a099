#pragma once
// The embedding interface's wrappers of the document's variables. The
// factory picks the class from the variable's type: "Slider" and "Date" give
// MBParameter, "String" MBStringParameter, "Value" MBConstantNumberVariable,
// "Current Time" MBConstantCurrentTimeVariable, "Color Scheme" MBColorScheme,
// any other type a plain MBVariable. Wrappers hold their variable without owning it.
//
// Threads: the host calls these on the main thread, except setString, which
// off the main thread is recorded and replayed after the host's sync.
#include <memory>
#include <optional>
#include <string>

#include "app/Services/MBSources/Actions/MBActionList.h"

class KRVariable;
namespace platform {
class Slider;
class TextField;
}  // namespace platform

class MBVariable : public MBActionLists, public std::enable_shared_from_this<MBVariable> {
public:
    // None for none.
    static std::shared_ptr<MBVariable> withControllerVariable(const std::shared_ptr<KRVariable>& variable);
    explicit MBVariable(const std::shared_ptr<KRVariable>& variable) : variable_(variable) {}
    virtual ~MBVariable() = default;

    std::shared_ptr<KRVariable> variable() const { return variable_.lock(); }
    bool wraps(const KRVariable* variable) const;
    void removedMBController() { variable_.reset(); }
    bool isDisconnected() const { return !variable(); }

    // The defaults of a kind without a wrapper of its own.
    virtual std::string name() const { return {}; }
    virtual std::string type() const { return {}; }
    virtual bool hasConnectedUI() const { return false; }
    virtual void setName(const std::optional<std::string>&) {}
    virtual std::string valueDescription() const { return {}; }

private:
    std::weak_ptr<KRVariable> variable_;
};

// Sliders, values, texts and dates: values, ranges and texts by the parameter's kind.
class MBParameter : public MBVariable {
public:
    using MBVariable::MBVariable;
    std::string name() const override;
    // "Slider", "String", "Value" or "Date" by the kind; "Unknown" for any other (or none).
    std::string type() const override;
    bool hasConnectedUI() const override;
    // With an undo step; none becomes an empty name.
    void setName(const std::optional<std::string>& name) override;
    std::string valueDescription() const override;

    // Slider, value or date.
    virtual void setDoubleValue(double value);
    // The same for a number the host may not have (none changes nothing).
    void setNumberValue(const std::optional<double>& value);
    // Slider or value: the text is evaluated; the same text as now does nothing.
    void setValue(const std::string& text);
    // Slider, no undo step.
    void setRange(const std::string& text);
    // Text parameters; recorded off the main thread.
    virtual void setString(const std::string& text);
    std::optional<double> getNumberForParameter();
    std::optional<std::string> getRangeForParameter();
    // Binding the host's own controls. A control that another object serves
    // is let go by it first. True when bound; false, with a report, for
    // another kind of parameter (and false for no control).
    bool connectSlider(const std::shared_ptr<platform::Slider>& slider);
    bool connectStringField(const std::shared_ptr<platform::TextField>& field);
    // Sliders and values.
    bool connectValueField(const std::shared_ptr<platform::TextField>& field);
    bool connectRangeField(const std::shared_ptr<platform::TextField>& field);
    // The name line, then a slider's range text or a text parameter's text,
    // with the address of the host field bound to it.
    std::string description() const;

protected:
    // The text parameter takes the text, now or (off the main thread) at the next replay.
    void takeString(const std::string& text);
};

class MBStringParameter : public MBParameter {
public:
    using MBParameter::MBParameter;
    // No kind check: the factory makes this class only for text parameters.
    void setString(const std::string& text) override;
};

class MBNumberVariable : public MBParameter {
public:
    using MBParameter::MBParameter;
};

class MBConstantNumberVariable : public MBNumberVariable {
public:
    using MBNumberVariable::MBNumberVariable;
    // Straight to the variable, which ignores a value equal to its current one.
    void setDoubleValue(double value) override;
};

class MBConstantCurrentTimeVariable : public MBNumberVariable {
public:
    using MBNumberVariable::MBNumberVariable;
};
