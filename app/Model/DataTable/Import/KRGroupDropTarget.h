#pragma once
// What a group's view in the column list does while files are dragged over
// it: it takes them (the generic operation), opens the group while they
// hover, and imports them into the group when they are dropped.
#include <string>
#include <vector>

class DataDocumentTable;
class KRDataColumnCollapserOpen;

class KRGroupDropTarget {
public:
    KRGroupDropTarget(DataDocumentTable& table, KRDataColumnCollapserOpen& group) : table_(table), group_(group) {}
    unsigned dragEntered() const;
    void dragHovering();
    void dragExited() {}
    // The dropped files into the group (see KRTableImporter::importFilesIntoGroup).
    void dragReleased(const std::vector<std::string>& files);

private:
    DataDocumentTable& table_;
    KRDataColumnCollapserOpen& group_;
};
