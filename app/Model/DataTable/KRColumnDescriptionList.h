#pragma once
// The columns an importer hands to the table, in one of three forms: a tree
// of named nodes ("List": each node a group title with its own "Column
// List" or a nested "List"), a flat "Column List", or parallel arrays
// ("Headers", "Columns" of numbers or texts, "Masks"). A list may also say
// that its numbers want binary columns ("Binary").
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Model/DataTable/KRColumnDescription.h"
#include "platform/PropertyList/PropertyList.h"

class KRColumnDescriptionList {
public:
    enum class Form { Tree, Flat, Parallel };

    // A node of the tree form: its title and either nested nodes or columns.
    struct Node {
        std::optional<std::string> name;
        std::optional<std::vector<Node>> list;
        std::optional<std::vector<KRColumnDescription>> columnList;
    };
    // One column of the parallel form: numbers or texts.
    using ParallelContent = std::variant<KRColumnDescription::Numbers, KRColumnDescription::Strings>;

    Form form = Form::Flat;
    std::vector<Node> list;                        // tree form
    std::vector<KRColumnDescription> columnList;   // flat form
    std::vector<std::string> headers;              // parallel form
    std::vector<ParallelContent> columns;          // parallel form
    std::vector<KRColumnDescription::Bytes> masks; // parallel form (may be shorter or empty)
    bool binary = false;

    static KRColumnDescriptionList flat(std::vector<KRColumnDescription> descriptions);

    // The descriptions of the flat form, or the tree's depth-first in the
    // order it lists them (node titles dropped); none for the parallel form.
    std::optional<std::vector<KRColumnDescription>> flattened() const;
    // The parallel form's column i as a description (title, content, mask).
    KRColumnDescription parallelColumn(size_t i) const;

    // Recognised in the order tree ("List"), flat ("Column List"), parallel;
    // none for what is not a dictionary.
    static std::optional<KRColumnDescriptionList> fromPropertyList(const platform::PropertyList& list);
    platform::PropertyList toPropertyList() const;
};
