/*
 * Reads and changes the parameters of the fit command behind the wrapper, found by casting
 * command() to KRFitCommandLink. Queries need their answer at once, so off the main thread they
 * report an error and return nothing. Changes need no answer and go through directly(), which can
 * record them for later. When the command is no fit, parameter queries return none and changes do
 * nothing.
 */
#include "app/Services/MBSources/Commands/MBFitCommand.h"

#include <charconv>
#include <variant>

#include "app/Graphs/Commands/Shared/KRFitCommandLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

std::shared_ptr<MBLineStyleSettings> MBFitCommand::guessLine() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call guessLine from a second thread.");
        return nullptr;
    }
    return lineSettingsForEntry("Guess Style");
}

std::optional<std::vector<std::string>> MBFitCommand::parameterList() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("parameterList can not be called outside the main thread");
        return std::nullopt;
    }
    auto* fit = dynamic_cast<KRFitCommandLink*>(command().get());
    if (!fit) return std::nullopt;
    return fit->parameterInfo();
}

// Shared path of the parameter changes. The work may run after the setter has returned, so it
// captures its values by copy, as [text, name] does; a reference to the caller's strings could
// dangle by then.
template <class F>
void MBFitCommand::directly(F work) {
    // A detached wrapper drops the change here, before it is performed or recorded.
    if (isDisconnected()) return;
    performOrRecord(std::static_pointer_cast<MBFitCommand>(shared_from_this()), std::move(work));
}

void MBFitCommand::setInitialGuessForParameter(const std::string& text, const std::string& name) {
    directly([text, name](MBFitCommand& self) {
        // The cast sits inside the work, so it looks at the command as it is when the change runs,
        // not when it was asked for.
        auto* fit = dynamic_cast<KRFitCommandLink*>(self.command().get());
        if (fit) self.inChangeEvent([&] { fit->setInitialGuessForParameterRecordUndo(text, name, false); });
    });
}

void MBFitCommand::setOptimizeForParameter(bool flag, const std::string& name) {
    directly([flag, name](MBFitCommand& self) {
        auto* fit = dynamic_cast<KRFitCommandLink*>(self.command().get());
        if (fit) self.inChangeEvent([&] { fit->setOptimizeForParameterRecordUndo(flag, name, false); });
    });
}

namespace {

// A value object's text: strings as they are, numbers in the C locale's shortest exact form.
std::string stringValue(const platform::PropertyList& value) {
    if (value.isString()) return value.asString();
    if (value.isInteger()) return std::to_string(value.asInteger());
    if (value.isReal()) {
        // The shortest round-trip text of a double has at most 24 characters, so the buffer is
        // large enough and the error code need not be looked at. 0.1 gives "0.1" and 100000.0
        // gives "1e+05", which is shorter than the plain digits.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.asReal()).ptr;
        return std::string(buffer, end);
    }
    if (value.isBoolean()) return value.asBool() ? "1" : "0";
    // Any other kind of value becomes empty text, which is still passed on as the starting value.
    return std::string();
}

}  // namespace

void MBFitCommand::setArbitraryParameterInitialValueOptimize(const std::string& name,
                                                             const platform::PropertyList& value, bool optimize) {
    // These are two separate changes, each with its own change event. The integer 2 with optimize
    // true switches the parameter on and then sets "2".
    setOptimizeForParameter(optimize, name);
    setInitialGuessForParameter(stringValue(value), name);
}

std::optional<std::vector<std::string>> MBFitCommand::arbitraryParameterNames() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call arbitraryParameterNames from a second thread.");
        return std::nullopt;
    }
    auto* fit = dynamic_cast<KRFitCommandLink*>(command().get());
    if (!fit) return std::nullopt;
    return fit->arbitraryFitParameterNames();
}

std::optional<double> MBFitCommand::valueForParameter(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("valueForParameter: can not be called outside the main thread");
        return std::nullopt;
    }
    auto* fit = dynamic_cast<KRFitCommandLink*>(command().get());
    const auto value = fit ? fit->publishedValue(name) : std::nullopt;
    // The published value may hold something other than a double; testing the alternative first
    // keeps std::get from throwing.
    if (!value || !std::holds_alternative<double>(*value)) return std::nullopt;
    return std::get<double>(*value);
}
