// A data-store object as the linking group sees it: the structure of the
// object and, for every element of its latest version, its columns.
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace KRDataObjectPackage {

// Fills the same Object that read() gives, but from an object already open in the store, so no
// checksum is tested here.
std::optional<Object> fromStoreObject(DSObject& object) {
    std::shared_ptr<DSObjectInstanceSequence> version = object.latestVersion();
    if (!version) {
        VQMessageCenter::addMessage("The data object \"" + object.descriptionName() + "\" has no version to read");
        return std::nullopt;
    }
    Object out;
    for (int64_t i = 0; i < object.numberOfParameters(); ++i) out.parameters.push_back(object.parameterNumber(i));
    // An object without a structure leaves the list empty.
    if (const auto& structure = object.structure())
        for (int64_t i = 0; i < structure->numberOfColumns(); ++i)
            out.structure.emplace_back(structure->nameOfColumnNumber(i), structure->typeOfColumnNumber(i));
    for (int64_t e = 0; e < version->howManyElements(); ++e) {
        std::shared_ptr<DSElement> element = version->elementNumber(e);
        // One missing element refuses the whole object. The message counts from 1, so index 0 is
        // reported as element 1.
        if (!element) {
            VQMessageCenter::addMessage("The data object \"" + object.descriptionName() + "\" lacks its element " +
                                        std::to_string(e + 1));
            return std::nullopt;
        }
        // A missing description becomes an empty string.
        Element item{element->uuid(), version->descriptionForElementAtIndex(e).value_or(""), {}};
        for (const std::string& name : element->columnNames()) {
            // Numbers are tried first and texts only when there are none. A column that gives
            // neither is left out, so the item can have fewer columns than the element has names.
            if (auto numbers = element->numbersForColumn(name))
                item.columns.push_back(Column{name, "Binary", *numbers});
            else if (auto texts = element->stringsForColumn(name))
                item.columns.push_back(Column{name, "String", *texts});
        }
        out.elements.push_back(std::move(item));
    }
    return out;
}

}  // namespace KRDataObjectPackage
