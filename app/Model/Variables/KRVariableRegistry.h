#pragma once
// The kinds of variables, filled at start-up (KRVariableKinds registers the
// built-in ones; the modules of the other kinds add theirs), and the two
// readers that choose a kind for a saved dictionary: the document's
// variable-list reader (by "Type" for text blocks, group markers and text
// sets, by a characteristic key for font styles and schemes) and the
// parameter factory behind it (by "Type", then by the keys older documents
// saved). Nothing is ever chosen by looking a name up at run time in any
// other way. A dictionary no registered kind takes is kept whole by a
// placeholder, so a document with kinds this build does not know saves them
// back unchanged.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class KRDocumentLink;
class KRVariable;
class KRParameterController;

class KRVariableRegistry {
public:
    // A new, empty parameter attached to the document; none when it cannot be made.
    using ParameterFactory = std::function<std::shared_ptr<KRParameterController>(KRDocumentLink*)>;
    // A variable attached to the document and filled from the dictionary.
    using VariableFactory = std::function<std::shared_ptr<KRVariable>(KRDocumentLink*, const platform::PropertyList&)>;

    // The kinds of the data-group parameters, which save a number under "Type".
    static constexpr const char* kNumberFromDataGroup = "KRParameterNumberFromDataGroup";
    static constexpr const char* kTextFromDataGroup = "KRParameterStringFromDataGroup";

    static KRVariableRegistry& shared();

    // Parameter kinds by the "Type" they save (the data-group kinds by the names above).
    void registerParameterKind(const std::string& type, ParameterFactory factory);
    bool knowsParameterKind(const std::string& type) const { return parameters_.count(type) > 0; }
    std::shared_ptr<KRParameterController> makeParameter(const std::string& type, KRDocumentLink* document) const;

    // The other variables: by "Type" ("Text Block", "Open Collapser", "Close
    // Collapser", "Text Set from Column") or by a key ("Color", "Lines",
    // "Intervals", "Markers", "First Line").
    void registerVariableType(const std::string& type, VariableFactory factory);
    // A variable of a kind registered by its "Type"; none when no module registered it.
    std::shared_ptr<KRVariable> makeVariableOfType(const std::string& type, KRDocumentLink* document,
                                                   const platform::PropertyList& dictionary) const {
        return makeVariable(variableTypes_, type, document, dictionary);
    }
    void registerVariableKey(const std::string& key, VariableFactory factory);

    // The document's variable-list reader: none (a bare report) for a value
    // that is not a dictionary.
    static std::shared_ptr<KRVariable> controllerForPropertyList(KRDocumentLink* document, const platform::PropertyList& value);

    // Whether a stored form names a kind this program holds: a "Type" text
    // that no module registered (and no key of a variable kind) does not.
    bool knowsStoredForm(const platform::PropertyList& value) const;

    // Tests only: every kind forgotten.
    void resetForTesting();

private:
    std::shared_ptr<KRVariable> makeVariable(const std::map<std::string, VariableFactory>& from, const std::string& name,
                                             KRDocumentLink* document, const platform::PropertyList& dictionary) const;

    std::map<std::string, ParameterFactory> parameters_;
    std::map<std::string, VariableFactory> variableTypes_;
    std::map<std::string, VariableFactory> variableKeys_;
};
