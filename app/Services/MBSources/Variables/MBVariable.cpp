/*
 * Chooses a wrapper for a document variable and passes the host's calls on to the variable behind
 * it. Calls lock the weak reference and then test the variable's C++ class with dynamic_cast, so a
 * variable that is gone fails the same tests as one of the wrong kind. Setters, getters and
 * bindings that find no fitting kind mostly send a message to the error channel and change
 * nothing. Text is the one value with a second path: off the main thread it is recorded and
 * applied later.
 */
#include "app/Services/MBSources/Variables/MBVariable.h"

#include <map>

#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"

namespace {

using Maker = std::shared_ptr<MBVariable> (*)(const std::shared_ptr<KRVariable>&);

// One signature for every class, so that the table can hold plain function pointers. The object
// has to be made as a shared_ptr, because takeString later calls shared_from_this().
template <class T>
std::shared_ptr<MBVariable> make(const std::shared_ptr<KRVariable>& v) {
    return std::make_shared<T>(v);
}

// Keys are compared exactly, so a type spelled in another case finds no entry and gets the plain
// wrapper.
const std::map<std::string, Maker>& wrapperClasses() {
    static const std::map<std::string, Maker> table{
        {"Slider", &make<MBParameter>},
        {"Date", &make<MBParameter>},
        {"String", &make<MBStringParameter>},
        {"Value", &make<MBConstantNumberVariable>},
        {"Current Time", &make<MBConstantCurrentTimeVariable>},
        {"Color Scheme", &make<MBColorScheme>},
    };
    return table;
}

// Builds, for example, setRange: "Speed" needs to be a slider. For a variable that is gone the
// quotes are empty, since name() then returns an empty text.
void report(const std::string& operation, const std::string& name, const std::string& needs) {
    MBErrorChannel::errorMessage(operation + " \"" + name + "\" needs to be " + needs);
}

}  // namespace

// Nothing is cached here: two calls with the same variable give two separate wrappers, so compare
// by wraps() and not by wrapper pointer.
std::shared_ptr<MBVariable> MBVariable::withControllerVariable(const std::shared_ptr<KRVariable>& variable) {
    if (!variable) return nullptr;
    const auto& table = wrapperClasses();
    auto it = table.find(variable->type());
    return it == table.end() ? std::make_shared<MBVariable>(variable) : it->second(variable);
}

// The test of held matters for null: without it, a wrapper whose variable is gone would match a
// null argument.
bool MBVariable::wraps(const KRVariable* variable) const {
    auto held = variable_.lock();
    return held && held.get() == variable;
}

// ---- MBParameter ----

std::string MBParameter::name() const {
    auto v = variable();
    return v ? v->nameOfVariable() : std::string();
}

// Reads the variable's class, whereas the factory reads its type text, so the answer need not be
// the key that picked the wrapper.
std::string MBParameter::type() const {
    KRVariable* v = variable().get();
    if (dynamic_cast<KRParameterSlider*>(v)) return "Slider";
    if (dynamic_cast<KRParameterString*>(v)) return "String";
    if (dynamic_cast<KRParameterValue*>(v)) return "Value";
    if (dynamic_cast<KRParameterDate*>(v)) return "Date";
    return "Unknown";
}

bool MBParameter::hasConnectedUI() const {
    auto v = variable();
    return v && v->hasConnectedUI();
}

void MBParameter::setName(const std::optional<std::string>& text) {
    if (auto v = variable()) v->setNameField(text.value_or(std::string()));
}

std::string MBParameter::valueDescription() const {
    auto* p = dynamic_cast<KRParameterController*>(variable().get());
    return p ? p->valueDescription().value_or(std::string()) : std::string();
}

// The kinds are tried in turn and the first match returns; the report is reached only when none
// fits, including when the variable is gone.
void MBParameter::setDoubleValue(double value) {
    auto v = variable();
    if (auto* s = dynamic_cast<KRParameterSlider*>(v.get())) return s->setNumber(value);
    if (auto* n = dynamic_cast<KRParameterValue*>(v.get())) return n->setNumber(value);
    if (auto* d = dynamic_cast<KRParameterDate*>(v.get())) return d->setNumber(value);
    report("setDoubleValue:", name(), "a slider, value or date");
}

void MBParameter::setNumberValue(const std::optional<double>& value) {
    auto v = variable();
    auto* s = dynamic_cast<KRParameterSlider*>(v.get());
    auto* n = dynamic_cast<KRParameterValue*>(v.get());
    auto* d = dynamic_cast<KRParameterDate*>(v.get());
    // The kind is checked before the number, so a wrong kind is reported even when the host passes
    // no number.
    if (!s && !n && !d) return report("setNumberValue:", name(), "a slider, value or date");
    if (!value) return;
    if (s) return s->setNumber(*value);
    if (n) return n->setNumber(*value);
    d->setNumber(*value);
}

// Replaces the kind check and report of the base method: a variable that is gone or is no
// parameter controller is skipped silently. setNumberValue does not come through here; it calls
// setNumber itself.
void MBConstantNumberVariable::setDoubleValue(double value) {
    if (auto* p = dynamic_cast<KRParameterController*>(variable().get())) p->setDoubleValue(value);
}

void MBParameter::setValue(const std::string& text) {
    auto v = variable();
    auto* p = dynamic_cast<KRParameterController*>(v.get());
    // Also covers a null p, as a cast of null gives null; past this test p can be used without
    // another check.
    if (!dynamic_cast<KRParameterSlider*>(p) && !dynamic_cast<KRParameterValue*>(p)) {
        report("setValue:", name(), "a slider or a value parameter");
        return;
    }
    // Texts are compared, not numbers: with "2" as the current text, "2.0" counts as a change and
    // is passed on.
    if (p->valueOfString() == text) return;  // no change, no broadcast
    p->setValue(text);
}

void MBParameter::setRange(const std::string& text) {
    auto* s = dynamic_cast<KRParameterSlider*>(variable().get());
    if (!s) return report("setRange:", name(), "a slider");
    s->setRangeStringRecordUndo(text, false);
}

// The kind is tested at the time of the call, on the calling thread, so a wrong kind is reported
// at once and never recorded.
void MBParameter::setString(const std::string& text) {
    if (!dynamic_cast<KRParameterString*>(variable().get())) return report("setString:", name(), "a text parameter");
    takeString(text);
}

void MBStringParameter::setString(const std::string& text) { takeString(text); }

void MBParameter::takeString(const std::string& text) {
    // The text is captured by value because a replay runs after the caller's string may be gone.
    // The variable is looked up again inside, so one removed before the replay is skipped without
    // a report.
    auto apply = [text](MBVariable& self) {
        if (auto* p = dynamic_cast<KRParameterString*>(self.variable().get())) p->setValue(text);
    };
    if (runningInMainThread()) return apply(*this);
    // shared_from_this() throws unless a shared_ptr owns the wrapper, so one built on the stack
    // cannot take this path.
    waitingForSync().recordFor(shared_from_this(), apply);
}

std::optional<double> MBParameter::getNumberForParameter() {
    auto* p = dynamic_cast<KRParameterController*>(variable().get());
    if (dynamic_cast<KRParameterSlider*>(p) || dynamic_cast<KRParameterValue*>(p) || dynamic_cast<KRParameterDate*>(p))
        return p->valueOfVariable();
    report("getNumberForParameter:", name(), "a slider, value or date");
    return std::nullopt;
}

std::optional<std::string> MBParameter::getRangeForParameter() {
    if (auto* s = dynamic_cast<KRParameterSlider*>(variable().get())) return s->valueOfRange();
    report("getRangeForParameter:", name(), "a slider");
    return std::nullopt;
}

// Values and dates give the name line alone. The two labels are both ten characters long, so the
// texts after them start in the same column.
std::string MBParameter::description() const {
    auto v = variable();
    if (!v) return "Empty parameter";
    std::string text = "Parameter Name = \"" + name() + "\"\n";
    std::string line;
    const void* field = nullptr;
    if (auto* s = dynamic_cast<KRParameterSlider*>(v.get())) {
        line = "range   : " + s->valueOfRange();
        field = s->sliderRange() ? s->sliderRange()->field().get() : nullptr;
    } else if (auto* p = dynamic_cast<KRParameterString*>(v.get())) {
        line = "string  : " + p->valueOfString();
        field = p->stringField().get();
    } else {
        return text;
    }
    if (!field) return text + line + "\n";
    return text + MBEntrySettings::padded(line, 27) + MBEntrySettings::addressOf(field, " 0x", "\n");
}

bool MBParameter::connectSlider(const std::shared_ptr<platform::Slider>& slider) {
    auto* s = dynamic_cast<KRParameterSlider*>(variable().get());
    // The comma runs the report and then returns false. A wrong kind is reported even when no
    // control is given; a missing control alone returns false without a report.
    if (!s) return report("connectSlider:", name(), "a slider"), false;
    if (!slider) return false;
    MBEntrySettings::releaseFromTarget(*slider);
    s->connectSlider(slider);
    return true;
}

bool MBParameter::connectStringField(const std::shared_ptr<platform::TextField>& field) {
    auto* p = dynamic_cast<KRParameterString*>(variable().get());
    if (!p) return report("connectStringField:", name(), "a string"), false;
    if (!field) return false;
    MBEntrySettings::releaseFromTarget(*field);
    p->connectStringField(field);
    return true;
}

bool MBParameter::connectValueField(const std::shared_ptr<platform::TextField>& field) {
    auto v = variable();
    auto* s = dynamic_cast<KRParameterSlider*>(v.get());
    auto* n = dynamic_cast<KRParameterValue*>(v.get());
    if (!s && !n) {
        // Written out instead of using report() because the wording differs: "has to be", with two
        // spaces after the colon.
        MBErrorChannel::errorMessage("connectValueField:  \"" + name() + "\" has to be a slider or value parameter");
        return false;
    }
    if (!field) return false;
    MBEntrySettings::releaseFromTarget(*field);
    s ? s->connectValueField(field) : n->connectValueField(field);
    return true;
}

bool MBParameter::connectRangeField(const std::shared_ptr<platform::TextField>& field) {
    auto* s = dynamic_cast<KRParameterSlider*>(variable().get());
    if (!s) return report("connectRangeField:", name(), "a slider"), false;
    if (!field) return false;
    MBEntrySettings::releaseFromTarget(*field);
    s->connectRangeField(field);
    return true;
}
