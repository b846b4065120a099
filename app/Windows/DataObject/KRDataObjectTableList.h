#pragma once
// The list of the tables of the version a data-object editor shows: a click
// on a table's row shows that table's cells; a double click on its
// description opens it for typing (one undo step of the editor). Main
// thread only.
#include <functional>

#include "app/Windows/DataObject/KRDataObjectEditableList.h"

class KRDataObjectTableList : public KRDataObjectEditableList {
public:
    // The document and the source of its table list are not owned; they
    // outlive the view. `shown` is called after a table was shown or its
    // description changed.
    KRDataObjectTableList(KRDataObjectDocument& document, KRDataObjectListSource& tables, std::function<void()> shown);
};
