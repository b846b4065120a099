// A binary column's settings view as a model: one labelled line per setting
// (the digits shown, whether the values are numbers or dates, the date
// display, its pattern and its language), opened under the column's row.
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace binarypanel {
// These are the names under which finishConnections connects the controls. Building, moving and
// disconnecting the view share this one list, so they cover the same settings.
const std::vector<std::string>& settingKeys() {
    static const std::vector<std::string> keys{"Digits", "Return Type", "Date Format", "ICU Output", "Localization"};
    return keys;
}

KRMenuEntry item(const char* title, int32_t tag) { return {std::string(title), tag}; }
}  // namespace binarypanel

void KRDataColumnBinary::setMenuDescriptions() {
    using binarypanel::item;
    // The descriptions are static, so they are built once and shared by the columns. Here each tag
    // is the digit count itself, which entryChangedAlreadySentFor passes straight to
    // setNumberOfDigits.
    static const KRMenuDescription digits =
        KRMenuOf({item("2 Digits", 2), item("3 Digits", 3), item("4 Digits", 4), item("5 Digits", 5),
                  item("6 Digits", 6), item("8 Digits", 8), item("10 Digits", 10), item("15 Digits", 15)});
    static const KRMenuDescription returns = KRMenuOf({item("Numbers", 1), item("Dates", 2)});
    // recomputeDisplayFormatter acts on these tags: 1 means no date pattern, 40 takes the text of
    // "ICU Output", and the others are looked up in datePattern. A new item needs a pattern there
    // too.
    static const KRMenuDescription dates =
        KRMenuOf({item("As Numbers", 1), KRMenuEntry::separator(), item("yyyy/M/d", 2), item("yyyy/M", 3),
                  item("M/d", 4), item("d/M", 5), item("yyyy/M/d H:mm", 6), item("yyyy/M/d H:mm:ss", 7),
                  item("M/d H:mm:ss", 8), item("d/M H:mm:ss", 9), item("yy MMM d", 22), KRMenuEntry::separator(),
                  item("Pattern (ICU Output)", 40)});
    formatSelector_->setSharedMenuDescription(digits);
    typeSelector_->setSharedMenuDescription(returns);
    dateFormatSelector_->setSharedMenuDescription(dates);
    localization_->setSharedMenuDescription(KRDataColumnDate::menuDescriptionFor("Localization"));
}

// The template has no document, so code that runs on it must accept a null document().
std::shared_ptr<AmbrelColumn> KRDataColumnBinary::templateForSettingsView() { return createEmptyFor(nullptr); }

void KRDataColumnBinary::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    setViewInsideToggleView(krdataobject::settingsView(*this, binarypanel::settingKeys(), nullptr));
}

void KRDataColumnBinary::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnBinary*>(other);
    // A column of another kind is reported and left alone, before the base class moves anything.
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    krdataobject::moveSettingsUI(*this, *from, binarypanel::settingKeys());
    AmbrelColumn::moveUIFrom(other);
}

void KRDataColumnBinary::disconnectUI() {
    // The settings' own controls are released before the base class disconnects, the reverse of
    // the order in loadSettingsView.
    krdataobject::disconnectSettingsUI(*this, binarypanel::settingKeys());
    AmbrelColumn::disconnectUI();
}
