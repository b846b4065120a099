// The Import Special sheet's buttons and fields beside the file pop-up: the
// two gear buttons, Import and Save, the file-name and row-number boxes, the
// preview count and the current converter's name, extension and match.
// Their actions come back through performAction.
#include <charconv>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetTextView.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

DataDocumentTable_Import::ImportStarter& importStarter() {
    static DataDocumentTable_Import::ImportStarter starter;
    return starter;
}

std::shared_ptr<platform::Button> buttonFor(const std::string& title, platform::ControlTarget* target,
                                            const std::string& action) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(action);
    return button;
}

std::shared_ptr<platform::TextField> fieldFor(platform::ControlTarget* target, const std::string& action) {
    auto field = std::make_shared<platform::TextField>();
    field->setTarget(target);
    field->setAction(action);
    return field;
}

}  // namespace

void DataDocumentTable_Import::makeControls() {
    // A gear button sends nothing: pressed, it shows gearMenuFor(itself).
    controls_.gearMenuForConverter = buttonFor("", nullptr, "");
    controls_.gearMenuForFiles = buttonFor("", nullptr, "");
    controls_.importButton = buttonFor("Import", this, "hitImport:");
    controls_.saveDataFileButton = buttonFor("Save…", this, "hitSaveDataFile:");
    controls_.includeFileNameColumn = buttonFor("Include file name", nullptr, "");
    controls_.includeRowColumn = buttonFor("Include", this, "includeRowColumn:");
    controls_.previewLineCountField = fieldFor(this, "previewCountChanged:");
    controls_.previewLineCountField->setStringValue(std::to_string(previewLineCount_));
    controls_.nameForConverter = fieldFor(this, "nameChanged:");
    controls_.endingForConverter = fieldFor(this, "endingChanged:");
    controls_.matchForConverter = fieldFor(this, "matchChanged:");
    controls_.messageField = fieldFor(nullptr, "");
    controls_.messageField->setEditable(false);
    controls_.messageField->setTextColor(platform::TextColor::systemRed());
}

void DataDocumentTable_Import::releaseControls() {
    for (auto* button : {&controls_.gearMenuForConverter, &controls_.gearMenuForFiles, &controls_.importButton,
                         &controls_.saveDataFileButton, &controls_.includeFileNameColumn, &controls_.includeRowColumn})
        (*button)->setTarget(nullptr);
    for (auto* field : {&controls_.previewLineCountField, &controls_.nameForConverter, &controls_.endingForConverter,
                        &controls_.matchForConverter, &controls_.messageField})
        (*field)->setTarget(nullptr);
}

void DataDocumentTable_Import::showConverterFields() {
    controls_.nameForConverter->setStringValue(currentConverter_ ? currentConverter_->name() : "");
    controls_.endingForConverter->setStringValue(currentConverter_ ? currentConverter_->extension() : "");
    controls_.matchForConverter->setStringValue(currentConverter_ ? currentConverter_->match() : "");
}

std::shared_ptr<platform::View> DataDocumentTable_Import::sheetPart(SheetPart part) const {
    switch (part) {
        case SheetPart::FilePopUp: return listOfFilesForImport_;
        case SheetPart::FilesGear: return controls_.gearMenuForFiles;
        case SheetPart::ConverterGear: return controls_.gearMenuForConverter;
        case SheetPart::ImportButton: return controls_.importButton;
        case SheetPart::SaveDataFileButton: return controls_.saveDataFileButton;
        case SheetPart::IncludeFileName: return controls_.includeFileNameColumn;
        case SheetPart::IncludeRow: return controls_.includeRowColumn;
        case SheetPart::PreviewCount: return controls_.previewLineCountField;
        case SheetPart::Name: return controls_.nameForConverter;
        case SheetPart::Ending: return controls_.endingForConverter;
        case SheetPart::Match: return controls_.matchForConverter;
        case SheetPart::Message: return controls_.messageField;
        case SheetPart::TextView: return overlayView_;
        case SheetPart::PreviewTable: return columnOutput_;
        case SheetPart::ConverterTable: return converterList_;
        case SheetPart::EntryList: {
            // The view list sits in the clip view of the scroll view the sheet made for it.
            platform::View* clip = entryViewList_ ? entryViewList_->superview() : nullptr;
            platform::View* scroll = clip ? clip->superview() : nullptr;
            platform::View* holder = scroll ? scroll->superview() : nullptr;
            if (holder)
                for (const auto& sub : holder->subviews())
                    if (sub.get() == scroll) return sub;
            return nullptr;
        }
    }
    return nullptr;
}

platform::Button& DataDocumentTable_Import::includeRowColumn() const {
    // The box shows the flag, which undo may have changed since.
    controls_.includeRowColumn->setState(rowColumnIncluded_ ? platform::Button::kOn : platform::Button::kOff);
    return *controls_.includeRowColumn;
}

std::string DataDocumentTable_Import::urlForFile() const {
    if (currentFile_ < 0 || currentFile_ >= int64_t(allFiles_.size())) return {};
    return allFiles_[size_t(currentFile_)];
}

std::shared_ptr<platform::Menu> DataDocumentTable_Import::gearMenuFor(const platform::Button& button) {
    if (&button == controls_.gearMenuForConverter.get()) return gearMenuFor(GearButton::Converter);
    if (&button == controls_.gearMenuForFiles.get()) return gearMenuFor(GearButton::Files);
    return gearMenuFor(GearButton::Other);
}

void DataDocumentTable_Import::setImportStarter(ImportStarter starter) { importStarter() = std::move(starter); }

bool DataDocumentTable_Import::startImport(ImportInto into) {
    if (allFiles_.empty() || !currentConverter_) return false;
    if (!importStarter()) {
        VQMessageCenter::addMessage("");  // no background import in this program: an internal error
        return false;
    }
    return importStarter()(*this, into);
}

bool DataDocumentTable_Import::hitImport() { return startImport(ImportInto::Columns); }

bool DataDocumentTable_Import::hitSaveDataFile() { return startImport(ImportInto::DataFile); }

bool DataDocumentTable_Import::controlAction(const std::string& action, platform::ActionSender& sender) {
    auto* field = dynamic_cast<platform::TextField*>(&sender);
    if (action == "hitImport:") hitImport();
    else if (action == "hitSaveDataFile:") hitSaveDataFile();
    else if (action == "includeRowColumn:") {
        if (auto* box = dynamic_cast<platform::Button*>(&sender)) setRowColumnIncluded(box->state() != platform::Button::kOff);
    } else if (action == "previewCountChanged:" && field) {
        const std::string& text = field->stringValue();
        int64_t count = 0;
        std::from_chars(text.data(), text.data() + text.size(), count);
        previewCountChanged(count);
        field->setStringValue(std::to_string(previewLineCount_));
    } else if (action == "nameChanged:" && field) nameChanged(field->stringValue());
    else if (action == "endingChanged:" && field) endingChanged(field->stringValue());
    else if (action == "matchChanged:" && field) matchChanged(field->stringValue());
    else return false;
    return true;
}
