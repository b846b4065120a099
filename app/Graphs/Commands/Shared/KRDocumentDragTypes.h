#pragma once
// The drag types of what a command's rows and lists take: each names the
// document it comes from, so that a drag between documents is refused.
#include <string>

class KRDocumentLink;
struct KRRowDrop;

// The prefix and the document's serial number (0 without a document), as
// "KRColumns-12".
std::string KRDocumentDragType(const KRDocumentLink* document, const std::string& prefix);
// The drop carries a group of the document's columns ("KRColumnsGroup-").
bool KRDropsColumnGroup(const KRDocumentLink* document, const KRRowDrop& drop);
