#pragma once
// The kinds of settings the streamed "set" command changes, and how the
// debug window shows a setting's value: as text in the syntax "set" takes.
#include <string>

class KRInputController;

// Column, command and axis selectors, check boxes, menus, segmented
// controls, dynamic menus, ranges, numbers, number lists, points, texts,
// token texts, functions, line styles, rotations and colour selectors.
bool KRStreamingIsSettable(const KRInputController& setting);
// Font and mask settings: left out of the key list without a word.
bool KRStreamingIsLeftOutQuietly(const KRInputController& setting);
// The value in "set" syntax; "Not done" for a kind "set" does not take.
std::string KRStreamingValueText(KRInputController& setting);
// The line style as "style;colour;width".
std::string KRStreamingLineStyleText(KRInputController& setting);
