#pragma once
// A setting that holds a token text: literal text pieces between tokens that
// stand for values looked up each time the text is rendered, a label of a
// drawing command, a document variable or a column of the table, each with
// its own number or date format. Legends, axis titles, labels and the rows
// of text-expression columns are token texts.
//
// The input parses texts with "<Label>" and "<Parameter>" markup into token
// lists, renders them (KRTokenInputController+Rendering.cpp), edits them in
// a token field with copy, paste and drag of tokens (+Field.cpp), offers the
// menus that insert tokens and set their formats (+Menus.cpp), and keeps
// its references to commands and columns valid while they move, disappear,
// are copied, pasted and saved (+References.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRTokenList.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

namespace platform {
class Pasteboard;
class PlatformDateFormatter;
}  // namespace platform
class KRAddTokenButton;
class KRColumnLink;

class KRTokenInputController : public KRInputController,
                               public platform::TokenFieldDelegate,
                               public platform::MenuDelegate {
public:
    using Tokens = platform::PropertyList::Array;
    using Ptr = std::shared_ptr<KRTokenInputController>;
    using Range = platform::TokenField::Range;

    KRTokenInputController() = default;
    ~KRTokenInputController() override;
    std::string className() const override { return "KRTokenInputController"; }

    // ---- Creating and setting the token list ---------------------------------

    // Sets the owner, then the tokens of the text with its markup parsed.
    static Ptr initWithStringUsedInside(const std::string& text, KRDependencyBase* owner);
    // The normalising copy of the list; identities and supplier links are
    // brought up to date. No undo step, no broadcast, no field update.
    void setTokens(const Tokens& tokens);
    // A step that can be undone (when asked), shown in the fields, broadcast.
    void setObjectValueRecordUndo(const Tokens& tokens, bool recordUndo);
    // The undo and redo step.
    void setObjectValue(const Tokens& tokens) { setObjectValueRecordUndo(tokens, true); }
    // The list becomes the one text piece; no undo step, no broadcast.
    void setStringValue(const std::string& text);
    void setStringValueRecordUndo(const std::string& text, bool recordUndo);
    // The text with its markup parsed; the streamed command language's "set".
    void setXMLFormRecordUndo(const std::string& text, bool recordUndo);

    // ---- Reading -------------------------------------------------------------

    const Tokens& tokensToReturn() const { return tokensToReturn_; }
    const Tokens& tokensInField() const { return tokensInField_; }
    std::string stringValue() { return stringValueWithConstants(nullptr); }
    // The rendered text with the given values of labels (a dictionary or none).
    std::string stringValueWithConstants(const platform::PropertyList* constants);
    // The plain text form of the streamed command language.
    std::string xmlForm();
    bool fieldEmpty() const { return tokensToReturn_.empty(); }
    bool allowStringParameters() const { return true; }
    // Not meant to be called on an input: reported, and a copy of the list answered.
    Tokens objectValue() const;
    const std::optional<std::string>& lastString() const { return lastString_; }
    bool labelMightBeOutOfDate() const { return labelMightBeOutOfDate_; }

    // ---- Class operations ----------------------------------------------------

    // The pieces and tokens of a text: with the markup parsed, "<Label>…</Label>"
    // and "<Parameter>…</Parameter>" pairs become tokens.
    static Tokens tokenizeUsedInsideInInit(const std::string& text, KRDependencyBase* owner, bool parseMarkup);
    // The rendered text. Constants and strings are dictionaries keyed by label
    // names and by column identities (keyForColumnSerial) or none; the
    // command is asked for label values; the caller for columns by identity.
    static std::string computeStringWithTokens(const Tokens& tokens, const platform::PropertyList* constants,
                                               const platform::PropertyList* strings, KRDependencyBase* command,
                                               KRDependencyBase* calledBy, KRDocumentLink* document);
    static std::string formatNumberBasedOnSeparators(double value, const platform::PropertyList& token,
                                                     const std::string& decimalSeparator,
                                                     const std::string& thousandsSeparator);
    static std::string formatNumberBasedOnDecimalSeparatorIsComma(double value, const platform::PropertyList& token, bool comma);
    // The value after the token's map (an expression in x); none when the
    // map is not an expression in x alone; NaN when it gives no number.
    static std::optional<double> mapValueBasedOn(double value, const platform::PropertyList& token);
    static platform::PlatformDateFormatter dateFormatterFromLanguage(const platform::PropertyList& token, int64_t language);
    // The date pattern of a "Date Format" tag (2 to 29); "yyyy/M/d" otherwise.
    static std::string datePatternForTag(std::optional<int64_t> tag);
    static std::string keyForColumnSerial(int64_t serial) { return std::to_string(serial); }
    static void clearMapCacheForTesting();

    // ---- Token queries -------------------------------------------------------

    bool isANumber(const platform::PropertyList& token);
    bool isADate(const platform::PropertyList& token);
    bool isAText(const platform::PropertyList& token);
    std::optional<double> representativeNumber(const platform::PropertyList& token);

    // ---- The field -------------------------------------------------------------

    // Takes the field; its first element, parsed, becomes the token list.
    void setField(const std::shared_ptr<platform::TokenField>& field);
    // Takes the field without touching the token list.
    void connectField(const std::shared_ptr<platform::TokenField>& field);
    void setFieldEntries();
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TokenField>& field() const { return field_; }
    // The field takes the keys, its text selected (as a click into it and
    // Select All would): what is typed replaces the text.
    void selectText();
    // A normalising copy of the main field's contents; the list without a field.
    Tokens tokenListInField();
    void setTokenMenu(const std::shared_ptr<KRAddTokenButton>& button);
    const std::shared_ptr<KRAddTokenButton>& tokenMenu() const { return tokenMenu_; }
    // The mini panel ("Tokenized text"): a field of the text with its
    // add-token button, which takes the keys with the text selected, so
    // what is typed replaces it; the edit is taken as the field's is.
    static constexpr double kMiniFieldWidth = 260, kMiniFieldHeight = 22;
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    // The mini panel's field and add-token button (not owned).
    void connectToMiniField(const std::shared_ptr<platform::TokenField>& field,
                            const std::shared_ptr<KRAddTokenButton>& button);
    void disconnectFromMiniView() override;
    platform::TokenField* miniField() const { return miniField_.lock().get(); }

    // Editing.
    void fieldChanged(platform::TokenField& field);
    bool commitEditing() override;
    void discardEditing() override;
    void abortAllEditing() override;
    platform::TokenField* editingField() const { return editingField_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Insertion at the caret of the field being edited, else at the end.
    void insertTokenWithActionName(const platform::PropertyList& token, const std::optional<std::string>& actionName);
    void insertStringSelect(const std::string& text, Range select);
    void insertFormatting(int tag);
    void insertSpecialCharacters(int tag);
    void overwriteTokenFieldWithToken(platform::TokenField& field, const platform::PropertyList& token);
    void overwriteTokenFieldWithStringSelect(platform::TokenField& field, const std::string& text, Range select);

    // The token field's questions.
    void controlTextDidBeginEditing(platform::TokenField& field) override;
    void controlTextDidChange(platform::TokenField& field) override;
    void controlTextDidEndEditing(platform::TokenField& field) override;
    bool doCommandBySelector(platform::TokenField& field, const std::string& command) override;
    std::string displayStringForRepresentedObject(platform::TokenField& field, const platform::PropertyList& object) override;
    std::optional<std::string> editingStringForRepresentedObject(platform::TokenField& field,
                                                                 const platform::PropertyList& object) override;
    platform::PropertyList representedObjectForEditingString(platform::TokenField& field, const std::string& text) override;
    platform::TokenStyle styleForRepresentedObject(platform::TokenField& field, const platform::PropertyList& object) override;
    bool hasMenuForRepresentedObject(platform::TokenField& field, const platform::PropertyList& object) override { return true; }
    std::shared_ptr<platform::Menu> menuForRepresentedObject(platform::TokenField& field, const platform::PropertyList& object,
                                                             size_t index) override;
    bool writeRepresentedObjectsToPasteboard(platform::TokenField& field, const Tokens& objects,
                                             platform::Pasteboard& pasteboard) override;
    std::optional<Tokens> readFromPasteboard(platform::TokenField& field, platform::Pasteboard& pasteboard) override;
    bool shouldNotOverwriteCompletion() const override { return true; }

    // ---- Menus -----------------------------------------------------------------

    // The add menu: empty, filled each time it opens.
    std::shared_ptr<platform::Menu> addTokensMenu();
    void menuNeedsUpdate(platform::Menu& menu) override;
    // The image name standing for a type name.
    static std::string imageForType(const std::string& type);
    bool mappingWindowIsOpen() const { return mappingExpressionField_ != nullptr; }
    platform::TextField* mappingExpressionField() const { return mappingExpressionField_.get(); }
    void changeExpressionField(platform::TextField& field);
    // The mapping window stops being the key window: it closes.
    void windowDidResignKey();

    // ---- References, stored forms and dependencies ---------------------------

    // A copy with label references normalised against the owner's graph.
    Tokens tokenCopy(const Tokens& tokens);
    // The context of a copy (copy lists, duplicates, snapshots): identities
    // stay. Any other context means a document file: identities are dropped.
    static platform::PropertyList copyContext();
    static bool isCopyContext(const platform::PropertyList& context);
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // An array or a text; references are resolved later.
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    void updateDependencies();
    void updateUnknowns();
    void setDocument(KRDocumentLink* document) override;
    void removingDrawingCommand(KRCommandLink& command) override;
    void drawingCommandsWereReordered() override;
    void columnsWereReordered() override;
    void columnsWillBeRemoved(const std::set<int64_t>& positions) override;
    void updateAllColumnMenus() override;
    using KRInputController::replacedColumnWithColumn;
    void replacedColumnWithColumn(const KRColumnLink& oldColumn, const KRColumnLink& newColumn);
    void columnChangedToString(int64_t position) override {}
    void checkIfLabelChanged() override { labelMightBeOutOfDate_ = true; }
    void updateContentThatNeedsComputation() override;

    bool answers(KROwnerQuestion question) const override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    struct MenuToken {
        platform::TokenField* field = nullptr;
        size_t index = 0;
        platform::PropertyList copy;  // the token when the menu opened
    };

    // Field.
    void takeField(platform::TokenField& field);
    void releaseField(std::shared_ptr<platform::TokenField>& field);
    platform::TokenField* fieldBeingEdited() const;
    void closeEdit();
    void broadcastWithUndoName(bool opened, const std::optional<std::string>& name);
    std::string displayText(const platform::PropertyList& token);
    bool dragging(const platform::Pasteboard& pasteboard) const;

    // Menus.
    void fillAddMenu(platform::Menu& menu);
    void fillColumnGroupMenu(platform::Menu& menu, int64_t groupPosition);
    void fillCommandMenu(platform::Menu& menu, int64_t position);
    void updateVariableSubmenuForItem(platform::Menu& menu, platform::MenuItem* groupItem);
    void addToMenuCommandDepthStartingAt(platform::Menu& menu, int64_t start);
    std::shared_ptr<platform::Menu> buildTokenMenu(const platform::PropertyList& token);
    void addNumberFormattingToMenu(platform::Menu& menu, double value, const platform::PropertyList& token);
    void addDateFormattingToMenu(platform::Menu& menu, double value, const platform::PropertyList& token);
    void addTextFormattingToMenu(platform::Menu& menu, const platform::PropertyList& token);
    int64_t addSubmenuToMenu(platform::Menu& menu, int64_t groupStart, const std::string& label, int64_t ownNumber,
                             bool& marked);
    std::shared_ptr<platform::Menu> newDelegatedMenu(const std::string& title);
    bool performMenuAction(const std::string& action, platform::MenuItem& item);
    platform::PropertyList* menuTokenInField();
    void changeMenuToken(const std::function<void(platform::PropertyList&)>& change);
    KRCommandLink* commandOfToken(const platform::PropertyList& token);
    void switchToCommand(int tag);
    void selectLabel(int index);
    void selectLabelInCommand(int tag);
    void selectColumnLabel(int position);
    void selectParameterVariable(platform::MenuItem& item);
    void openMappingWindow();
    void closeMappingWindow();
    std::string styleDecimalSeparator();
    std::string styleThousandsSeparator();
    int64_t styleLanguage();

    // References.
    void registerListeners(KRDocumentLink* document);
    void unregisterListeners();
    bool ownerIsColumn() const;
    std::optional<int64_t> ownerPosition();
    platform::PropertyList resolveToken(const platform::PropertyList& token, KRGraphLink* graph, int64_t count);
    void refreshFields();

    Tokens tokensToReturn_;
    Tokens tokensInField_;
    std::optional<std::string> lastString_;
    bool labelMightBeOutOfDate_ = false;
    std::vector<std::string> labels_;

    std::shared_ptr<platform::TokenField> field_;
    std::shared_ptr<KRAddTokenButton> tokenMenu_;
    std::weak_ptr<platform::TokenField> miniField_;
    std::weak_ptr<KRAddTokenButton> miniTokenMenu_;
    platform::TokenField* editingField_ = nullptr;

    std::optional<MenuToken> menuForToken_;
    bool miniFieldClicked_ = false;
    std::vector<std::weak_ptr<platform::Menu>> delegatedMenus_;
    // The submenus of variable groups and the items they hang from.
    std::vector<std::pair<std::weak_ptr<platform::Menu>, std::weak_ptr<platform::MenuItem>>> variableGroupMenus_;
    std::shared_ptr<platform::TextField> mappingExpressionField_;
    Tokens tokensDuringMappingChange_;
    std::optional<size_t> tokenChangedByMapping_;

    KRDocumentLink* listenersRegisteredWith_ = nullptr;
};
