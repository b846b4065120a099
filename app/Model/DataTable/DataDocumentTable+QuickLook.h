#pragma once
// What a quick look of the table shows: its selected columns, a group's
// selection standing for the columns inside it, else the shown columns.
#include <vector>

class AmbrelColumn;
class DataDocumentTable;

namespace KRTableQuickLook {
std::vector<AmbrelColumn*> whatToPutInQuickLook(DataDocumentTable& table);
}
