/*
 * Turns the label settings (number format, date format, texts before and after) into formatter
 * objects and hands them out as snapshots. updateFormatters builds the objects from the selected
 * tags and from the separators and language of the graph's style; formatter() then bundles them
 * with the column's type into an instance that later rebuilds do not touch. A change of a format
 * input, a stored list or a separator notice from the document leads back to updateFormatters.
 * Separately, updateView keeps the visible tab in step with the type of the selected column.
 */
#include "app/Settings/InputControllers/KRLabelFormatter.h"

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatterEngineering.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The pattern of a "Date" tag; none for tag 1 and unknown tags.
std::optional<std::string> datePattern(int32_t tag, const std::string& custom) {
    // The shared display patterns go first, and the switch handles the tags they leave open. Tag
    // 40 passes the user's own pattern through unchanged, even an empty one.
    if (const char* fixed = KRDisplayDatePattern(tag)) return fixed;
    switch (tag) {
        case 14: return "H:mm";
        case 15: return "K:mm a";
        case 16: return "H:mm:ss";
        case 40: return custom;
        default: return std::nullopt;
    }
}

// The number formatter of a "Number" tag (not the grouped-digits or pattern ones).
std::shared_ptr<VQNumberFormatterBase> numberFormatterForTag(int32_t tag) {
    switch (tag) {
        case 12: return VQNumberFormatter::createWithSignificantDigits(2);
        case 13: return VQNumberFormatter::createWithSignificantDigits(3);
        case 14: return VQNumberFormatter::createWithSignificantDigits(4);
        case 18: return VQNumberFormatter::createWithSignificantDigits(8);
        case 102: return VQNumberFormatter::createWithScientificNotationDigits(2);
        case 104: return VQNumberFormatter::createWithScientificNotationDigits(4);
        case 108: return VQNumberFormatter::createWithScientificNotationDigits(8);
        case 115: return VQNumberFormatter::createWithScientificNotationDigits(15);
        default: break;
    }
    // The tag carries the digit count: 52 gives 52 - 50 = 2 digits after the decimal separator,
    // the menu's "#.##".
    if (tag >= 50 && tag <= 56) return VQNumberFormatter::createWithFixedDigitsAfterDecimal(tag - 50);
    // Same scheme for the engineering formats: 403 gives 3 decimals.
    if (tag >= 400 && tag <= 404) {
        auto f = VQNumberFormatterEngineering::initEngineeringAfterDecimal(tag - 400);
        f->setUnits(2);
        return f;
    }
    // Null is a normal answer. It sends updateFormatters on to the grouped and pattern tags, and
    // for tag 1 it leaves the label without a number formatter.
    return nullptr;
}

void setSeparators(VQNumberFormatterBase& f, const std::string& decimal, const std::string& thousands) {
    f.setDecimalSeparator(decimal);
    f.setThousandsSeparator(thousands);
}

}  // namespace

// The number formats by their tags (the grouped ones and the fixed decimals
// titled for a decimal point; a comma retitles them where the style has one).
KRMenuDescription KRLabelFormatter::numberFormatMenu() {
    // The tags, not the titles, are what a property list holds under "Number", so an existing tag
    // must keep its meaning. They also have to match numberFormatterForTag and the ranges in
    // updateFormatters.
    static const KRMenuDescription menu = KRMenuOf({
        {"Automatic", 1},           KRMenuEntry::separator(),
        {"2 Significant", 12},      {"3 Significant", 13},      {"4 Significant", 14},
        {"8 Significant", 18},      KRMenuEntry::separator(),   {"#", 50},
        {"#.#", 51},                {"#.##", 52},               {"#.###", 53},
        {"#.####", 54},             {"#.#####", 55},            {"#.######", 56},
        KRMenuEntry::separator(),   {"Scientific, 2 Digits", 102}, {"Scientific, 4 Digits", 104},
        {"Scientific, 8 Digits", 108}, {"Scientific, 15 Digits", 115}, KRMenuEntry::separator(),
        {"#,###", 201},             {"#,###.##", 202},          KRMenuEntry::separator(),
        {"Engineering", 400},       {"Engineering, 1 Decimal", 401}, {"Engineering, 2 Decimals", 402},
        {"Engineering, 3 Decimals", 403}, {"Engineering, 4 Decimals", 404}, KRMenuEntry::separator(),
        {"Number Format", 1000}});
    return menu;
}

KRLabelFormatter::KRLabelFormatter(int32_t numberTag)
    : numberFormatter_(std::make_shared<KRMenuInputController>(numberTag)) {
    numberFormatter_->setSharedMenuDescription(numberFormatMenu());
    // At this point the number input is the sole input, so tag 1000 falls back to the pattern
    // "0.#". finishConnections builds the formatters again when the others exist.
    updateFormatters();
}

KRLabelFormatter::~KRLabelFormatter() {
    // The document was given a plain pointer to this object and would otherwise send its notice to
    // a destroyed listener.
    if (registeredWith_) registeredWith_->removeListenerForSelector(this, KRDocumentNotice::CommaSeparatorMightHaveChanged);
}

std::shared_ptr<VQNumberFormatterBase> KRLabelFormatter::numberFormatterOfTag(int32_t tag) {
    // Gives the bare formatter, without the style's separators or the exponent and minus settings
    // that updateFormatters adds. The result is null for tag 1, the grouped tags and the pattern
    // tag.
    return numberFormatterForTag(tag);
}

std::shared_ptr<KRLabelFormatter> KRLabelFormatter::initWithFormatterTag(int32_t tag) {
    return std::make_shared<KRLabelFormatter>(tag);
}

std::shared_ptr<KRLabelFormatter> KRLabelFormatter::initForCommandLineWithColumnNumberFormatterDefault(
    KRColumnSelectorController* column, int32_t tag) {
    auto formatter = std::make_shared<KRLabelFormatter>(tag);
    // The column and the two flags must be set before finishConnections, which reads them to
    // decide whether the text and date inputs are made. Without a column the flags keep their
    // defaults.
    formatter->labelColumn_ = column;
    if (column) {
        formatter->includeDateFormatter_ = column->allowDates();
        formatter->includeTextFormatter_ = column->allowStrings();
    }
    return formatter;
}

// ---- Sub-inputs and formatters -------------------------------------------------------

void KRLabelFormatter::finishConnections() {
    // Inputs that already exist are kept; just the missing ones get defaults.
    if (!prepend_) prepend_ = std::make_shared<KRTextInputController>("");
    if (!append_) append_ = std::make_shared<KRTextInputController>("");
    if (!formatString_) formatString_ = std::make_shared<KRTextInputController>("0.#");
    // A new label of a text column draws the cells as typed (literal text);
    // a stored label keeps the form it was saved with.
    if (includeTextFormatter_ && !textFormattingOption_) textFormattingOption_ = std::make_shared<KRMenuInputController>(2);
    if (includeDateFormatter_ && !displayFormatSelector_) {
        // Tag 1 stands for no date pattern: updateFormatters makes no date formatter for it. The
        // custom pattern input is made along with the selector but is read for tag 40 alone.
        displayFormatSelector_ = std::make_shared<KRMenuInputController>(1);
        icuOutputFormat_ = std::make_shared<KRTextInputController>("H:mm:ss");
    }
    // As a supplier the column reports its changes to entryChangedAlreadySentFor, which then
    // updates the tab.
    if (labelColumn_) connectAsSupplier(labelColumn_);
    // The text and date inputs may be null here, so the loop skips empty entries. The names are
    // also the keys of the stored settings, as setFromPropertyList shows for "Number".
    const std::pair<const char*, KRInputController::Ptr> inputs[] = {
        {"Number", numberFormatter_},      {"Number Format", formatString_}, {"Prepend", prepend_},
        {"Append", append_},               {"Text Format", textFormattingOption_},
        {"Date", displayFormatSelector_},  {"ICU Output", icuOutputFormat_},
    };
    for (const auto& [name, input] : inputs)
        if (input) connectWithName(input, std::string(name));
    // The format string exists now, so a label with tag 1000 gets its real pattern in place of the
    // constructor's fallback.
    updateFormatters();
}

KRLabelFormatter::Style KRLabelFormatter::style() {
    // Read afresh on each call and not kept. Outside a drawing, or without style settings, the
    // defaults of Style stand.
    Style s;
    KRGraphLink* graph = insideDrawing();
    if (KRStyleInputSource* settings = graph ? graph->styleInputSource() : nullptr) {
        s.decimal = settings->decimalSeparator();
        s.thousands = settings->thousandsSeparator();
        s.language = settings->language();
    }
    return s;
}

void KRLabelFormatter::updateFormatters() {
    // All three are cleared first, so that at most one number formatter is set afterwards. New
    // objects are made and the old ones are not altered, because instances handed out by
    // formatter() may still hold them.
    theNumberFormatter_.reset();
    currencyFormatter_.reset();
    theFormatStringFormatter_.reset();
    Style s = style();
    int32_t tag = numberFormatter_->whichTagSelected();
    if (auto f = numberFormatterForTag(tag)) {
        f->setFancyExponent(true);
        f->setUseUnicodeMinus(true);
        setSeparators(*f, s.decimal, s.thousands);
        theNumberFormatter_ = std::move(f);
    } else if (tag >= 201 && tag <= 204) {
        // Grouped digits come from the currency formatter. Cents are the two decimals: 202,
        // "#,###.##", draws them and 201, "#,###", does not. 203 and 204 behave like 201 and 202.
        currencyFormatter_ = VQCurrencyFormatter::createForCurrencyType(0);
        currencyFormatter_->setDrawCents(tag == 202 || tag == 204);
        setSeparators(*currencyFormatter_, s.decimal, s.thousands);
    } else if (tag == 1000) {
        // The pattern itself is written with the input's text, while the separators are handed
        // over beside it from the style.
        std::string pattern = formatString_ ? formatString_->stringValue() : std::string("0.#");
        theFormatStringFormatter_.emplace(platform::NumberPatternStyle{pattern, s.decimal, s.thousands});
    }

    displayFormatter_.reset();
    if (displayFormatSelector_ && displayFormatSelector_->whichTagSelected() != 1) {
        std::string custom = icuOutputFormat_ ? icuOutputFormat_->stringValue() : std::string();
        // An unknown tag yields no pattern, and displayFormatter_ stays empty as it was reset
        // above.
        if (auto pattern = datePattern(displayFormatSelector_->whichTagSelected(), custom))
            displayFormatter_ = KRMakeDateFormatter(*pattern, s.language);
    }
}

int KRLabelFormatter::typeOfColumn() const {
    // No selector, nothing selected and a column of some other kind all end as kNoColumn. The date
    // question comes first, so a column that answered yes to more than one would count as a date
    // column.
    KRColumnLink* column = labelColumn_ && labelColumn_->somethingSelected() ? labelColumn_->selectedColumn() : nullptr;
    if (!column) return KRLabelFormatterInstance::kNoColumn;
    if (column->isDateColumn()) return KRLabelFormatterInstance::kDateColumn;
    if (column->isStringColumn()) return KRLabelFormatterInstance::kTextColumn;
    if (column->isNumberColumn()) return KRLabelFormatterInstance::kNumberColumn;
    return KRLabelFormatterInstance::kNoColumn;
}

std::shared_ptr<KRLabelFormatterInstance> KRLabelFormatter::formatter() {
    // The type is read at the time of the call, so an instance keeps the type its column had then.
    // A text column without a "Text Format" input gets the raw form too.
    int type = typeOfColumn();
    // Cells of a text column are the user's texts: literal unless the
    // label's "Text Format" asks for formatted text.
    if (type == KRLabelFormatterInstance::kTextColumn &&
        (!textFormattingOption_ || textFormattingOption_->whichTagSelected() == 2))
        return std::make_shared<KRLabelFormatterInstanceRawString>();
    // Copies of the current formatters go into the instance. A later updateFormatters replaces the
    // members here and leaves the instance as it is.
    KRLabelFormatterInstance::Formatters formatters{theNumberFormatter_, currencyFormatter_, theFormatStringFormatter_,
                                                    displayFormatter_};
    // Note the order of the texts: append comes before prepend.
    return std::make_shared<KRLabelFormatterInstance>(type, numberFormatter_->whichTagSelected(), std::move(formatters),
                                                      append_ ? append_->stringValue() : std::string(),
                                                      prepend_ ? prepend_->stringValue() : std::string(), false);
}

std::string KRLabelFormatter::stringForColumnRow(const KRColumnLink& column, int64_t row) {
    // Reports the call but still returns a usable text. Each call builds a new instance, so code
    // that draws many rows should take formatter() once and ask that.
    VQMessageCenter::seriousErrorMessage("Should not be called (label formatter)");
    return formatter()->stringForColumnRow(column, row);
}

// ---- Separators ---------------------------------------------------------------------

void KRLabelFormatter::separatorsMightHaveChanged(KRVisitedSet* visited) {
    // The current style is compared with what the built formatters carry, so no copy of the old
    // separators is needed. A missing formatter counts as unchanged.
    Style s = style();
    auto differs = [&](const VQNumberFormatterBase* f) {
        return f && (f->decimalSeparator() != s.decimal || f->thousandsSeparator() != s.thousands);
    };
    bool changed = differs(theNumberFormatter_.get()) || differs(currencyFormatter_.get()) ||
                   (theFormatStringFormatter_ && (theFormatStringFormatter_->decimalSeparator() != s.decimal ||
                                                  theFormatStringFormatter_->groupingSeparator() != s.thousands));
    // The style's language names the months and days of date labels.
    if (displayFormatter_ &&
        displayFormatter_->style().locale != KRDateLocaleForLanguageTag(s.language).value_or(std::string()))
        changed = true;
    // Snapshots keep the formatters they were given: new ones are built.
    if (changed) updateFormatters();
    if (auto popUp = numberFormatter_->popUpMenu()) {
        int index = popUp->indexOfItemWithTag(201);
        auto item = popUp->itemAtIndex(index);
        bool comma = s.decimal == ",";
        // The title tells which form the menu has now: in "#.###" the second character is a point,
        // so the menu is titled for a decimal comma; in "#,###" it is not. Titles are rewritten
        // just when this disagrees with the style, even if no formatter changed.
        bool pointSecond = item && item->title().size() > 1 && item->title()[1] == '.';
        if (item && comma != pointSecond) retitleNumberMenu(comma);
    }
    // A null visited set means a quiet refresh, as moveUIFrom uses it: formatters and titles are
    // brought up to date, but no change is announced.
    if (changed && visited) thisControllerChanged(*visited);
}

void KRLabelFormatter::retitleNumberMenu(bool comma) {
    // Works on the pop-up's own items, so without an interface there is nothing to do. Both forms
    // are listed so that a style can go back: 202 reads "#.###,##" with a decimal comma and
    // "#,###.##" with a point.
    auto popUp = numberFormatter_->popUpMenu();
    if (!popUp) return;
    const std::pair<int, const char*> titles[] = {
        {201, comma ? "#.###" : "#,###"}, {202, comma ? "#.###,##" : "#,###.##"}, {51, comma ? "#,#" : "#.#"},
        {52, comma ? "#,##" : "#.##"},    {53, comma ? "#,###" : "#.###"},       {54, comma ? "#,####" : "#.####"},
        {55, comma ? "#,#####" : "#.#####"},
    };
    for (const auto& [tag, title] : titles)
        if (auto item = popUp->itemAtIndex(popUp->indexOfItemWithTag(tag))) item->setTitle(title);
}

// ---- View, user interface and graph ------------------------------------------------------

void KRLabelFormatter::updateView() {
    if (!viewOptions_) return;
    int type = typeOfColumn();
    // The tab is switched on a change of type alone, so a repeated call does not disturb the view.
    if (type == currentType_) return;
    // The column type is the index here, so the constants of KRLabelFormatterInstance must follow
    // the order of these names: no column, number, text, date. The name is then looked up among
    // the tab identifiers, and the tabs themselves may stand in another order.
    static const char* const kTabs[] = {"Empty", "Number", "String", "Date"};
    for (int i = 0; i < viewOptions_->numberOfTabs(); ++i)
        if (viewOptions_->tabAtIndex(i).identifier == std::string(kTabs[type])) {
            viewOptions_->selectTabAtIndex(i);
            break;
        }
    currentType_ = type;
}

void KRLabelFormatter::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRLabelFormatter*>(other);
    // A null argument ends here as well, with the same report.
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    // The other formatter gives the tab view up, so that just one of the two switches its tabs.
    viewOptions_ = from->viewOptions_;
    from->viewOptions_.reset();
    // Some inputs are optional on either side, for example the date inputs of a label whose column
    // allows no dates. A pair is moved when both exist.
    const std::pair<KRInputController*, KRInputController*> pairs[] = {
        {numberFormatter_.get(), from->numberFormatter_.get()},
        {prepend_.get(), from->prepend_.get()},
        {append_.get(), from->append_.get()},
        {displayFormatSelector_.get(), from->displayFormatSelector_.get()},
        {icuOutputFormat_.get(), from->icuOutputFormat_.get()},
        {formatString_.get(), from->formatString_.get()},
        {textFormattingOption_.get(), from->textFormattingOption_.get()},
    };
    for (const auto& [mine, theirs] : pairs)
        if (mine && theirs) mine->moveUIFrom(theirs);
    // The pop-up that has just arrived may be titled for the other decimal separator. No setting
    // has changed, hence the null set.
    separatorsMightHaveChanged(nullptr);
    // -1 equals no column type, so updateView must choose a tab in the new view even if the type
    // is the same as before.
    currentType_ = -1;
    updateView();
}

void KRLabelFormatter::disconnectUI() {
    for (KRInputController* input : {static_cast<KRInputController*>(numberFormatter_.get()),
                                     static_cast<KRInputController*>(prepend_.get()),
                                     static_cast<KRInputController*>(append_.get()),
                                     static_cast<KRInputController*>(displayFormatSelector_.get()),
                                     static_cast<KRInputController*>(icuOutputFormat_.get()),
                                     static_cast<KRInputController*>(formatString_.get()),
                                     static_cast<KRInputController*>(textFormattingOption_.get())})
        if (input) input->disconnectUI();
}

bool KRLabelFormatter::answers(KROwnerQuestion question) const {
    // The yes to ValidateField belongs to validateFieldForInput; the other questions go to the
    // base.
    return question == KROwnerQuestion::ValidateField || KRInputController::answers(question);
}

void KRLabelFormatter::validateFieldForInput(platform::TextField& field, KRInputController& input) {
    // Just the custom date pattern is checked. In ICU patterns 'Y' is the year of the week and 'y'
    // the calendar year: for 30 December 2024 'Y' can give 2025. The search finds a 'Y' anywhere,
    // even inside quoted text, and the pattern is not changed.
    if (&input != icuOutputFormat_.get()) return;
    if (icuOutputFormat_->stringValue().find('Y') != std::string::npos)
        KRFloatingAlert::createAlertWithStringForView(kYWarning, &field);
}

void KRLabelFormatter::setDocument(KRDocumentLink* document) {
    // Keeps one registration at a time. A new or null document first ends the old one, and a
    // repeated call with the same document registers nothing twice. registeredWith_ has to follow
    // each step, as the destructor relies on it.
    if (registeredWith_ && registeredWith_ != document) {
        registeredWith_->removeListenerForSelector(this, KRDocumentNotice::CommaSeparatorMightHaveChanged);
        registeredWith_ = nullptr;
    }
    if (document && !registeredWith_) {
        document->addListenerForSelector(this, KRDocumentNotice::CommaSeparatorMightHaveChanged);
        registeredWith_ = document;
    }
    KRInputController::setDocument(document);
}

void KRLabelFormatter::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    // The tab depends on the selected column, so it is chosen after the base has set up the
    // connections.
    updateView();
}

void KRLabelFormatter::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Own state is refreshed before the base handles the change, so that whoever then asks for
    // formatter() gets the new formats. The prepend, append and text format inputs need no case,
    // because formatter() reads them at each call.
    if (supplier && supplier == labelColumn_)
        updateView();
    else if (supplier && (supplier == numberFormatter_.get() || supplier == displayFormatSelector_.get() ||
                          supplier == icuOutputFormat_.get() || supplier == formatString_.get()))
        updateFormatters();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRLabelFormatter::removeSupplier(KRDependencyBase* node) {
    KRInputController::removeSupplier(node);
    // The plain pointer must be forgotten with the supplier, or typeOfColumn would go on asking a
    // selector that may be gone. From then on the label counts as having no column.
    if (node && node == labelColumn_) labelColumn_ = nullptr;
}

void KRLabelFormatter::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    // A copy is changed, not the caller's list.
    platform::PropertyList list = value;
    if (const platform::PropertyList* number = list.get("Number"); number && number->isInteger()) {
        int64_t tag = number->asInteger();
        // Stored tags 203 and 204 have no menu item and become their equals 201 and 202, for
        // example 204 - 2 = 202. This has to happen before the base reads the list into the
        // inputs.
        if (tag == 203 || tag == 204) list.set("Number", platform::PropertyList::integer(tag - 2));
    }
    KRInputController::setFromPropertyList(list);
    // A language stored with the label itself is passed on to the graph's style settings, where
    // style() reads it. The value 1 is skipped, and without a document, a drawing or its settings
    // the entry has no effect.
    if (const platform::PropertyList* older = list.get("Localization"); older && older->isNumber() && older->asInteger() != 1)
        if (document())
            if (KRGraphLink* graph = insideDrawing())
                if (KRStyleInputSource* settings = graph->styleInputSource()) settings->setLanguage(older->asInteger());
    // Comes last, because the formatters must reflect both the loaded inputs and a language set
    // just above.
    updateFormatters();
}
