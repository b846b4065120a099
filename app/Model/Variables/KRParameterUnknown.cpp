/*
 * Stands in for a parameter that cannot be interpreted, answering from the dictionary it keeps.
 */
#include "app/Model/Variables/KRParameterUnknown.h"

std::string KRParameterUnknown::type() const {
    const platform::PropertyList* t = original_.get("Type");
    return t && t->isString() ? t->asString() : std::string();
}

std::optional<std::string> KRParameterUnknown::whyIsThisInvalid() const {
    // The kind is empty when "Type" is missing or not a string; the message then names none.
    std::string kind = type();
    return kind.empty() ? std::string("This kind of variable is not known")
                        : "This kind of variable (\"" + kind + "\") is not known";
}

platform::PropertyList KRParameterUnknown::propertyList(const platform::PropertyList& context) {
    // Starts from a copy of what was read, so "Locked" and "Comment Note" must be removed when no
    // longer set, or the old values would be saved again.
    platform::PropertyList dict = original_.isDictionary() ? original_ : platform::PropertyList::dictionary();
    dict.set("Name", platform::PropertyList::string(name()));
    if (isLocked())
        dict.set("Locked", platform::PropertyList::string("YES"));
    else
        dict.remove("Locked");
    if (commentNote() && !commentNote()->empty())
        dict.set("Comment Note", platform::PropertyList::string(*commentNote()));
    else
        dict.remove("Comment Note");
    return dict;
}
