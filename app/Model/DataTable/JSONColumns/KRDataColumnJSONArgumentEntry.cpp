/*
 * Holds one key and one value text of a table group's query and passes the line's plus and minus
 * buttons on to that group. createNewCommandLineFor builds a line in order: inputs registered,
 * then owner, then document. The owner is what parent() later finds, and without it the buttons do
 * nothing.
 */
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONArgumentEntry.h"

#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"
#include "app/Settings/InputControllers/KRTextInputController.h"

KRDataColumnJSONArgumentEntry::KRDataColumnJSONArgumentEntry()
    : keyEntry_(std::make_shared<KRTextInputController>("")), valueEntry_(std::make_shared<KRTextInputController>("")) {}

KRDataColumnJSONArgumentEntry::~KRDataColumnJSONArgumentEntry() = default;

KRDataColumnJSONArgumentEntry::Ptr KRDataColumnJSONArgumentEntry::createNewCommandLineFor(KRDataColumnJSONTable* table) {
    auto line = std::make_shared<KRDataColumnJSONArgumentEntry>();
    line->finishConnections();
    line->setListOwner(table);
    // A line may be made without a table; it then has no parent and gets no document here.
    if (table) line->setDocument(table->document());
    return line;
}

void KRDataColumnJSONArgumentEntry::finishConnections() { addInputs({{"Key", keyEntry_}, {"Value", valueEntry_}}); }

KRDataColumnJSONTable* KRDataColumnJSONArgumentEntry::parent() const {
    // Gives null when there is no owner or the owner is not a JSON table group, so callers must
    // test it.
    return dynamic_cast<KRDataColumnJSONTable*>(listOwner());
}

const std::string& KRDataColumnJSONArgumentEntry::key() const { return keyEntry_->stringValue(); }
const std::string& KRDataColumnJSONArgumentEntry::value() const { return valueEntry_->stringValue(); }

void KRDataColumnJSONArgumentEntry::setKeyValue(const std::string& key, const std::string& value) {
    keyEntry_->setStringValueNoNotification(key);
    valueEntry_->setStringValueNoNotification(value);
}

// Only the first "=" separates: "a=b=c" gives the key "a" and the value "b=c". Both "a" and "a="
// give an empty value.
void KRDataColumnJSONArgumentEntry::setArgumentAtCreation(const std::string& part) {
    const size_t equals = part.find('=');
    if (equals == std::string::npos) setKeyValue(part, "");
    else setKeyValue(part.substr(0, equals), part.substr(equals + 1));
}

void KRDataColumnJSONArgumentEntry::addLine() {
    if (KRDataColumnJSONTable* table = parent(); table && buttonsMayAct()) table->addLine(this);
}

void KRDataColumnJSONArgumentEntry::removeLine() {
    // The shared pointer made for the call keeps this line alive until removeLine returns, even if
    // the table drops its own.
    if (KRDataColumnJSONTable* table = parent(); table && buttonsMayAct())
        table->removeLine(std::static_pointer_cast<KRDataColumnJSONArgumentEntry>(shared_from_this()));
}
