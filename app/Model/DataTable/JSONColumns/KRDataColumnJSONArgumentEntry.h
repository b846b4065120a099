#pragma once
// One key/value line of a JSON table group's query.
#include <memory>
#include <string>

#include "app/Model/Columns/KRColumnListLine.h"

class KRDataColumnJSONTable;
class KRTextInputController;

class KRDataColumnJSONArgumentEntry : public KRColumnListLine {
public:
    using Ptr = std::shared_ptr<KRDataColumnJSONArgumentEntry>;
    static constexpr const char* kDragType = "KRColumnJSONTableArgument";

    KRDataColumnJSONArgumentEntry();
    ~KRDataColumnJSONArgumentEntry() override;
    std::string className() const override { return "KRDataColumnJSONArgumentEntry"; }
    // A line with empty texts, its parent and document set, its settings connected.
    static Ptr createNewCommandLineFor(KRDataColumnJSONTable* table);
    void finishConnections() override;
    KRDataColumnJSONTable* parent() const;

    const std::string& key() const;
    const std::string& value() const;
    void setKeyValue(const std::string& key, const std::string& value);
    // "key=value" split at its first "=" (no "=": all of it is the key);
    // percent escapes are kept as they stand.
    void setArgumentAtCreation(const std::string& part);

    // The plus and minus buttons.
    void addLine();
    void removeLine();

private:
    std::shared_ptr<KRTextInputController> keyEntry_;
    std::shared_ptr<KRTextInputController> valueEntry_;
};
