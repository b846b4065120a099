#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRTextInputController.h"

KRStyleSettingsSingleLine::KRStyleSettingsSingleLine() : text_(std::make_shared<KRTextInputController>()) {}

KRStyleSettingsSingleLine::~KRStyleSettingsSingleLine() = default;

std::shared_ptr<KRStyleSettingsSingleLine> KRStyleSettingsSingleLine::createNewFor(KRStyleSettings* parent) {
    auto line = std::make_shared<KRStyleSettingsSingleLine>();
    line->setParent(parent);
    if (parent) line->setDocument(parent->document());
    line->connectAsSupplier(line->text_.get());
    line->text_->setUsedInside(parent);
    if (parent) parent->connectAsSupplier(line.get());
    return line;
}

std::string KRStyleSettingsSingleLine::name() const { return text_->stringValue(); }

void KRStyleSettingsSingleLine::makeThisSelected() {
    if (isSelected_) return;
    isSelected_ = true;
    if (parent_) parent_->selectStyleLine(this);
}

platform::PropertyList KRStyleSettingsSingleLine::propertyList(bool forDocument) const {
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Name", text_->propertyList(platform::PropertyList()));
    if (!forDocument && isSelected_ && parent_)
        list.set("Properties", parent_->propertyListForSelectedStyle());
    else if (!propertiesToSave_.isNone())
        list.set("Properties", propertiesToSave_);
    return list;
}

void KRStyleSettingsSingleLine::fillFromPropertyList(const platform::PropertyList& list) {
    if (!list.isDictionary()) return;
    if (const platform::PropertyList* name = list.get("Name")) text_->setFromPropertyList(*name);
    const platform::PropertyList* properties = list.get("Properties");
    propertiesToSave_ = properties && properties->isDictionary() ? *properties : platform::PropertyList::dictionary();
}

void KRStyleSettingsSingleLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    text_->setDocument(document);
}

void KRStyleSettingsSingleLine::establishDependencyConnections() { text_->establishDependencyConnections(); }
