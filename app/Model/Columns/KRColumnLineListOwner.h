#pragma once
// The line list of a column group's settings (a database table group's
// filter lines, a JSON table group's argument lines): the group is the list's
// owner and keeps its undo steps; adding a line after another and removing
// one are single named undo steps; undo records name a line "Line %d".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRLineListOwner.h"

class AmbrelColumn;

class KRColumnLineListOwner : public KRLineListOwner {
public:
    explicit KRColumnLineListOwner(AmbrelColumn& group) : group_(group) {}

    KRDependencyBase& listNode() override;
    const KRDependencyBase& listNode() const override;
    KRInputOwner& listInputOwner() override;
    void announceChange() override;

protected:
    // The plus button of a line: a new line after it, one undo step named `actionName`.
    void addLineWithUndo(const KRListLine* after, const std::string& actionName);
    // A new line directly after `after` (at the end for none), with undo; the
    // selection of lines cleared.
    LinePtr insertLineAfter(const KRListLine* after);
    // Refused with a beep for the only line and in a read-only document.
    bool removeLineWithUndo(const LinePtr& line, const std::string& actionName);
    void nameUndoAction(const std::string& name) override;
    void lineWillBeRemoved(KRListLine& line) override;
    // "Line %d" of a line of the list; the line that names, none with "Out of
    // bounds" for a position outside the list; nothing for other keys.
    std::optional<std::string> keyForLine(const KRDependencyBase& object) const;
    KRDependencyBase* lineForKey(const std::string& key, bool& handled) const;

private:
    AmbrelColumn& group_;
};
