#pragma once
// The document's table of parameters by full name (the names of the
// enclosing group markers and the parameter's own name joined by ":"), with
// the verdict on every name: empty, reserved, or used by more than one
// parameter. The document rebuilds it after every change of its variable
// list, of a name or of a validity, and answers the value look-ups of
// expressions, texts and batch runs through it. The table holds its
// parameters weakly: one that went is simply no longer found.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class KRVariable;
class KRParameterController;

class KRParameterNameTable {
public:
    static constexpr const char* kNoName = "No name specified";
    static constexpr const char* kReserved = "A reserved name";
    static constexpr const char* kUsedTwice = "Name used for more than one parameter";
    static bool isReservedName(const std::string& name);

    // Walks the list, gives every parameter (and the animation slider) its
    // name verdict and validity, and enters the included ones. Answers the
    // names that appeared and went since the previous build.
    KRParameterListChange rebuild(const std::vector<KRVariable*>& list, KRParameterController* animation);
    bool isCurrent() const { return current_; }
    void markOutOfDate() { current_ = false; }

    // The table's parameter of that full name, or none.
    KRParameterController* parameterForFullName(const std::string& name) const;
    // The number of a numeric parameter (NaN without one); none for another name.
    std::optional<double> valueForParameter(const std::string& name) const;
    std::optional<std::string> stringForParameter(const std::string& name) const;
    KRParameterController* valueParameterForName(const std::string& name) const;
    KRParameterController* stringParameterForName(const std::string& name) const;
    bool parameterIsNumber(const std::string& name) const;
    bool parameterIsString(const std::string& name) const;
    bool parameterIsDate(const std::string& name) const;
    bool valueParameterIsValid(const std::string& name) const;
    bool valueParameterIsCyclic(const std::string& name) const;
    // Sorted as a user reads them (case ignored, digit runs by value).
    std::vector<std::string> listOfNumericalParameters() const;
    std::vector<std::string> listOfParameterNames() const;
    // The table's name of a parameter (a serious report and none otherwise).
    std::optional<std::string> fullNameOfVariable(const KRVariable* variable) const;
    // The first included parameter of the list with that full name, else the
    // animation slider when its name matches.
    KRParameterController* parameterWithName(const std::string& name) const;
    // Batch runs ("-v name=value"): setValue on every included parameter of
    // that plain name, and on the animation slider when its name matches and
    // it is valid. Answers how many were set.
    int changeParameterWithValue(const std::string& name, const std::string& value) const;

private:
    struct Listed {
        std::weak_ptr<KRDependencyBase> node;
        KRParameterController* parameter = nullptr;
        std::string fullName;
    };
    KRParameterController* live(const Listed& entry) const;

    std::vector<Listed> listed_;
    std::map<std::string, Listed> table_;
    std::optional<Listed> animation_;
    bool current_ = false;
};
