#pragma once
// What the embedding interface asks of a curve fit: its parameters by name,
// their starting guesses and whether each is optimised, and the values the
// fit publishes. The fit answers it, so the interface reaches a fit without
// linking the family.
#include <optional>
#include <string>
#include <variant>
#include <vector>

class KRFitCommandLink {
public:
    virtual ~KRFitCommandLink() = default;
    // The names of the values the fit shows in its table.
    virtual std::vector<std::string> parameterInfo() const = 0;
    // The constants of an arbitrary fit's expression.
    virtual std::vector<std::string> arbitraryFitParameterNames() const = 0;
    virtual void setInitialGuessForParameterRecordUndo(const std::string& text, const std::string& name,
                                                       bool recordUndo) = 0;
    virtual void setOptimizeForParameterRecordUndo(bool flag, const std::string& name, bool recordUndo) = 0;
    // A number or a text; none for a name the fit does not publish.
    virtual std::optional<std::variant<double, std::string>> publishedValue(const std::string& name) = 0;
};
