#pragma once
// A free-text note placed among the variables ("Text Block"). It shows no
// name and gives nothing to expressions. An edit of its text is one undo
// step; while the text is being edited, saving takes the live text.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Variables/KRVariable.h"

class KRVariableTextBlock : public KRVariable {
public:
    static constexpr double kDefaultHeight = 12;

    static std::shared_ptr<KRVariableTextBlock> createEmptyFor(KRDocumentLink* document);

    std::string className() const override { return "KRVariableTextBlock"; }
    std::string type() const override { return "Text Block"; }
    std::string imageName() const override { return "Column Divider Drag"; }
    std::string displayName() const { return {}; }
    const std::string& stringVersion() const { return currentContentString_; }
    double height() const { return hForText_; }
    void setContentString(const std::string& text) { currentContentString_ = text; }
    // The undo target of text edits: {"Content", "Height"}.
    void setFromDict(const platform::PropertyList& state);

    // Editing, as the text view reports it.
    void beginTextEditing();
    void textDidChange(const std::string& liveText);
    void endTextEditing();
    bool textIsBeingEdited() const { return liveText_.has_value(); }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    platform::PropertyList state() const;

    std::string currentContentString_ = "Text";
    double hForText_ = kDefaultHeight;
    std::optional<std::string> liveText_;
    std::string textBeforeEdit_;
};
