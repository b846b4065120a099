#pragma once
// The columns of a JSON table group: each shows one source column of the
// group's current content, taken from the content file as one UTF-8 string
// list, as numbers, texts or dates. They hold no data of their own in a
// document: restored or recreated, a column asks its group for its texts on
// first use. They cannot be edited; without texts they have no rows and say
// "Column missing".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRHeaderDot.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

// What the group needs of each kind, whatever it is built on.
class KRJSONColumnAccess {
public:
    virtual ~KRJSONColumnAccess() = default;
    virtual const std::string& columnName() const = 0;
    virtual void setColumnName(const std::string& name) = 0;
    // The source column's texts, each followed by a zero byte; none when
    // the content lacks it. True when the column's content changed.
    virtual bool replaceUTF8Bytes(const AmbrelColumn::Bytes& bytes) = 0;
    virtual bool validConnection() const = 0;
    // The group's content type the icon is chosen for ("JSON", "CSV" or none).
    virtual void setColumnImageForType(const std::optional<std::string>& type) = 0;
    virtual std::string imageForType(const std::optional<std::string>& type) const = 0;
    virtual std::string currentImage() const = 0;
    // The texts last received (none without), and the content type of the icon.
    virtual const AmbrelColumn::Bytes& sourceBytes() const = 0;
    virtual const std::optional<std::string>& contentType() const = 0;
};

class KRJSONColumnSupport {
public:
    // The nearest enclosing JSON table group hands the column its texts
    // (nothing outside one).
    static void askGroup(AmbrelColumn& column);
    // The same object, or both present and equal byte for byte.
    static bool sameBytes(const AmbrelColumn::Bytes& a, const AmbrelColumn::Bytes& b);
};

template <class Base>
class KRJSONColumnKind : public Base, public KRJSONColumnAccess {
public:
    using Base::Base;
    const std::string& columnName() const override { return columnName_; }
    void setColumnName(const std::string& name) override {
        columnName_ = name;
        if (columnNameField_) columnNameField_->setStringValue(name);
    }
    bool validConnection() const override { return validConnection_; }
    bool replaceUTF8Bytes(const AmbrelColumn::Bytes& bytes) override {
        needToReloadContent_ = false;
        if (KRJSONColumnSupport::sameBytes(bytes, bytes_)) return false;
        bytes_ = bytes;
        validConnection_ = bytes != nullptr;
        // A column without texts lost its source column: the red dot says so.
        redDot_.setShown(*this, !validConnection_);
        if (!take(bytes)) return false;
        this->updateSerialNumber();
        if (this->hasClients()) this->thisControllerChanged();
        if (KRDocumentLink* d = this->document())
            if (KRDataTableLink* t = d->table()) t->redrawDataColumn(this);
        return true;
    }
    void setColumnImageForType(const std::optional<std::string>& type) override {
        if (type == imageType_ && !image_.empty()) return;
        imageType_ = type;
        image_ = imageForType(type);
    }
    std::string currentImage() const override { return image_; }
    const AmbrelColumn::Bytes& sourceBytes() const override { return bytes_; }
    const std::optional<std::string>& contentType() const override { return imageType_; }

    void makeSureThingsAreUpToDate() override {
        if (needToReloadContent_) {
            needToReloadContent_ = false;
            KRJSONColumnSupport::askGroup(*this);
        }
    }
    int64_t howManyEntries() override {
        makeSureThingsAreUpToDate();
        return Base::howManyEntries();
    }
    std::optional<std::string> stringVersionForRow(int64_t row) override {
        makeSureThingsAreUpToDate();
        return Base::stringVersionForRow(row);
    }
    std::optional<double> valueAtRow(int64_t row) override {
        makeSureThingsAreUpToDate();
        return Base::valueAtRow(row);
    }
    int64_t serialNumber() override {
        makeSureThingsAreUpToDate();
        return Base::serialNumber();
    }
    std::optional<std::string> whatIsTheError() override {
        makeSureThingsAreUpToDate();
        if (!validConnection_) return std::string("Column missing");
        return std::nullopt;
    }
    bool canBeModified() override { return false; }
    void reorderRows(const std::vector<int32_t>&) override {}
    void moveUIFrom(KRDependencyBase* other) override {
        if (auto* from = dynamic_cast<KRJSONColumnKind*>(other); from && from != this) from->redDot_.detach();
        Base::moveUIFrom(other);
        redDot_.setShown(*this, !validConnection_);
    }
    const KRHeaderDot& redDot() const { return redDot_; }
    // The panel's field that shows the source column's name (none without a panel).
    const std::shared_ptr<platform::TextField>& columnNameField() const { return columnNameField_; }
    std::optional<std::string> secondaryName() override { return columnName_; }

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override {
        platform::PropertyList p = Base::propertyListDescription(nullptr);
        p.set("JSON Column Name", platform::PropertyList::string(columnName_));
        return p;
    }
    void setFromPropertyList(const platform::PropertyList& list) override {
        Base::setFromPropertyList(list);
        if (const auto* name = list.get("JSON Column Name"); name && name->isString()) columnName_ = name->asString();
        needToReloadContent_ = true;
    }
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage&) override {
        setFromPropertyList(list);
    }
    KRPackageData propertyToSaveWithInfo(KRSaveInfo&) override { return {platform::PropertyList::dictionary(), nullptr}; }
    bool addIntoBinaryContent(KRSaveInfo&, platform::PropertyList& content) override {
        content.set("JSON Column Name", platform::PropertyList::string(columnName_));
        return true;
    }

protected:
    // The panel is the kind's own: the source column's name, and the red dot
    // while the content lacks it.
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override { return nullptr; }
    void loadSettingsView() override {
        AmbrelColumn::loadSettingsView();
        auto inputs = std::make_shared<platform::View>();
        inputs->setFrameSize(260, 28);
        columnNameField_ = std::make_shared<platform::TextField>();
        columnNameField_->setEditable(false);
        columnNameField_->setStringValue(columnName_);
        columnNameField_->setFrame({8, 4, 240, 20});
        inputs->addSubview(columnNameField_);
        inputs->setFrameSize(260, addPanelInputs(*inputs, 28));
        this->setViewInsideToggleView(inputs);
        redDot_.setShown(*this, !validConnection_);
    }

    // The kind's own inputs from `top` down; the height used in all.
    virtual double addPanelInputs(platform::View& inputs, double top) { return top; }

    // The kind takes the texts; false when what it shows did not change.
    virtual bool take(const AmbrelColumn::Bytes& bytes) = 0;

    std::string columnName_;
    AmbrelColumn::Bytes bytes_;
    bool needToReloadContent_ = true;
    bool validConnection_ = false;
    std::optional<std::string> imageType_;
    std::string image_;
    KRHeaderDot redDot_{"RedDot"};
    std::shared_ptr<platform::TextField> columnNameField_;
};

class KRDataColumnJSONNumber : public KRJSONColumnKind<KRDataColumnBinary> {
public:
    using KRJSONColumnKind::KRJSONColumnKind;
    std::string className() const override { return "KRDataColumnJSONNumber"; }
    std::string type() const override { return "JSON Number"; }
    static std::shared_ptr<KRDataColumnJSONNumber> createEmptyFor(KRDocumentLink* document);
    std::string imageForType(const std::optional<std::string>& type) const override {
        return type == "JSON" ? "Column Number JSON" : "QXBin Number";
    }
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    // A row's number: C decimal reading from its start, blanks allowed
    // around it; anything else is not a number (NaN, mask 0).
    static std::optional<double> parse(const char* text);

protected:
    bool take(const Bytes& bytes) override;
};

class KRDataColumnJSONText : public KRJSONColumnKind<KRDataColumnString> {
public:
    using KRJSONColumnKind::KRJSONColumnKind;
    std::string className() const override { return "KRDataColumnJSONText"; }
    std::string type() const override { return "JSON Text"; }
    static std::shared_ptr<KRDataColumnJSONText> createEmptyFor(KRDocumentLink* document);
    std::string imageForType(const std::optional<std::string>& type) const override {
        return type == "JSON" ? "Column Text JSON" : "QXBin Text";
    }
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;

protected:
    bool take(const Bytes& bytes) override;
};

class KRDataColumnJSONDate : public KRJSONColumnKind<KRDataColumnDate> {
public:
    using KRJSONColumnKind::KRJSONColumnKind;
    std::string className() const override { return "KRDataColumnJSONDate"; }
    std::string type() const override { return "JSON Date"; }
    static std::shared_ptr<KRDataColumnJSONDate> createEmptyFor(KRDocumentLink* document);
    std::string imageForType(const std::optional<std::string>& type) const override {
        return type == "JSON" ? "Column Date JSON" : "QXBin Date";
    }
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    // The panel's controls of the date settings, by setting name (none without a panel).
    std::shared_ptr<platform::View> settingControl(const std::string& name) const;

protected:
    bool take(const Bytes& bytes) override;
    // Every date-reading and display setting as a pop-up or a field.
    double addPanelInputs(platform::View& inputs, double top) override;

private:
    std::map<std::string, std::shared_ptr<platform::View>> controls_;
};
