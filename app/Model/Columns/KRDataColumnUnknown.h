#pragma once
// A column of a kind this program does not know (a document written by a
// newer version, or a kind not built in): it keeps the stored settings and
// writes them back unchanged, so nothing is lost by opening and saving.
// It holds no rows the table can show.
#include <memory>
#include <string>

#include "app/Model/Columns/KRDataColumnCollapser.h"

class KRDataColumnUnknown : public KRDataColumnNoRows {
public:
    explicit KRDataColumnUnknown(KRDocumentLink* document) : KRDataColumnNoRows(document) {}
    std::string className() const override { return "KRDataColumnUnknown"; }
    // The column that stands for the stored entry (its "Type" kept).
    static std::shared_ptr<KRDataColumnUnknown> createWithPropertyList(const platform::PropertyList& stored,
                                                                      KRDocumentLink* document);
    std::string type() const override;
    std::optional<std::string> name() override;
    bool shouldShow() override { return false; }
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override { return stored_; }
    void setFromPropertyList(const platform::PropertyList& list) override { stored_ = list; }
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage&) override { stored_ = list; }
    bool addIntoBinaryContent(KRSaveInfo&, platform::PropertyList&) override { return true; }
    platform::PropertyList versionForCopy() override;
    std::string description() override { return "Column of an unknown kind (" + type() + ")"; }
    const platform::PropertyList& storedPropertyList() const { return stored_; }

protected:
    std::string misuse(const char* what) const override {
        return std::string("Internal error, should not be called (unknown column kind) (") + what + ")";
    }

private:
    platform::PropertyList stored_ = platform::PropertyList::dictionary();
};
