#pragma once
// A class's table of the operations that undo and redo steps name: each
// entry maps an operation name ("setStringValue:") to the call that performs
// it with one argument. Steps are replayed through these tables, never by
// looking the name up at run time in any other way.
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

template <class C>
class KROperationTable {
public:
    using Call = void (*)(C&, const platform::PropertyList&);

    KROperationTable(std::initializer_list<std::pair<std::string_view, Call>> entries) : entries_(entries) {}

    bool contains(std::string_view operation) const { return find(operation) != nullptr; }
    // False when the operation is not in the table.
    bool perform(C& object, std::string_view operation, const platform::PropertyList& argument) const {
        Call call = find(operation);
        if (!call) return false;
        call(object, argument);
        return true;
    }

private:
    Call find(std::string_view operation) const {
        for (const auto& [name, call] : entries_)
            if (name == operation) return call;
        return nullptr;
    }
    std::vector<std::pair<std::string_view, Call>> entries_;
};
