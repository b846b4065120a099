#!/usr/bin/python3
"""The multivariable fit's panel by real input under a real X server (Xvfb,
XTEST through xdotool).

A CSV of x1, x2 and y = 2·x1 + 3·x2 + 1 is opened as the program starts, a
new graph added, and Commands › Multivariable Fit adds its row, opened by
its triangle. The input row stands under the titles of its controls (Name
over the name field, Column over the column pop-up, x over the radio that
draws it on the x axis) with its − and + as small buttons. "y" picked in Y
Column, "x1" in the row's column pop-up, + adds a second row (named x2) whose
column pop-up takes "x2": the fitted function then shows on its line (ink
where it was blank) and the parameter table, its rows chosen by a click on
the first and a Shift-click on the last and copied with Ctrl+C, holds the
constant 1, the coefficients 2 and 3 under the inputs' names, R² 1 and the
sample size 6. Edit stands beside the function only once Fit Type is
"Arbitrary"; the expression "a*x1 + b*x2 + c" typed then fits the same
plane: the function shows it in numbers and the copied table holds a 2,
b 3, c 1 with their errors. Edit then selects the expression: "a*x1 + b"
typed replaces it, and the table holds that line's a and b and no c.
Before the expression, the inputs' cards are edited by real input: + on the
second card adds a third under it, − on it takes it away, the drawn card's
− changes nothing, and the second card dragged above the first moves its
input first in the copied table; Edit › Undo puts it back.

    ndfit_panel_road.py AMBREL [SCREENSHOT_FOLDER]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from guide_road import Road  # noqa: E402
from follow_road import click_control  # noqa: E402
from popups_road import TitledMenus, pick_titled  # noqa: E402
from screen_features_road import held_drag  # noqa: E402
from screens import check, ink, shot  # noqa: E402

ROWS = ((0, 1), (1, 0), (2, 2), (3, 5), (4, 1), (1, 3))
CSV = "x1,x2,y\n" + "".join(f"{a},{b},{2 * a + 3 * b + 1}\n" for a, b in ROWS)
TITLE = "Multivariable Fit"
# An input row's height in the list: the second row lies this far under the first (and the list's spacing).
INPUT_ROW = 26


def clipboard_text(display):
    read = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], env=display.env,
                          capture_output=True, timeout=30)
    return read.stdout.decode("utf-8", errors="replace") if read.returncode == 0 else ""


def pick_column(display, menus, at, title, name):
    """The column pop-up at the point opened and the title's row clicked
    near the titles' start: a column list is narrow, its "#" grey."""
    pick_titled(display, menus, at, title, name, dx=6, ink=230)


def middle(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


def over(title, control):
    """The title stands over the control: above it, and across the control's start."""
    tx, ty, tw, th = title
    cx, cy, cw, ch = control
    return ty + th <= cy + 2 and tx < cx + cw and cx - 4 <= tx


def boxes_of(lines, label):
    """Every control in sight that carries the label (the rows' controls share theirs), top first."""
    lines.widgets.now()
    named = label.replace(" ", "_")
    return sorted({tuple(int(f[k]) for k in ("x", "y", "w", "h")) for f in lines.widgets.placed.values()
                   if f.get("label") == named and f["shown"] == "1"}, key=lambda b: b[1])


def labelled(lines, names, what):
    lines.display.wait_for(lambda: all(n in lines.widgets.now() for n in names), 15, what)
    return lines.widgets.now()


def titles_over_the_row(lines):
    shown = labelled(lines, ("Inputs Name", "Inputs Column", "Inputs x", "Input Name", "Input Column",
                             "Drawn on the x axis", "Remove Input", "Add Input"), "the input row and its titles")
    for title, control in (("Inputs Name", "Input Name"), ("Inputs Column", "Input Column"),
                           ("Inputs x", "Drawn on the x axis")):
        check(over(shown[title], shown[control]), f"{title!r} {shown[title]} is not over {control!r} {shown[control]}")
    for button in ("Remove Input", "Add Input"):
        _, _, w, h = shown[button]
        check(w <= 24 and h <= 24, f"the {button!r} button is {w}×{h}, not a small button")
    return shown


def road(display):
    r = Road(display, "n", CSV)
    menus = TitledMenus(r.log)
    lines = r.add(TITLE, "ndfit")
    window = lines.window
    lines.at("Y Column", group="Data")
    shown = titles_over_the_row(lines)
    shot(display, "n-10-titles")
    function = shown.get("Fitted Function")
    check(function is not None, f"no fitted function's line on the panel ({sorted(shown)})")
    blank, _ = shot(display, "n-11-no-fit-yet")
    fx, fy, fw, fh = function
    unfitted = ink(blank, (*window.at(fx, fy), *window.at(fx + fw, fy + fh)))
    check(unfitted < 10, f"the fitted function's line shows ink ({unfitted}) before any column is chosen")

    pick_column(display, menus, lines.at("Y Column"), "y", "Y Column")
    shown = labelled(lines, ("Input Column", "Add Input"), "the input row")
    first = shown["Input Column"]
    pick_column(display, menus, window.at(*middle(first)), "x1", "the first input's column")
    display.click(*window.at(*middle(lines.widgets.now()["Add Input"])))
    # The list follows the grown panel: the rows are found again, the new one under the first.
    display.wait_for(lambda: len(boxes_of(lines, "Input Column")) == 2, 10, "a second input row")
    shot(display, "n-12-second-row")
    upper, lower = boxes_of(lines, "Input Column")
    check(INPUT_ROW <= lower[1] - upper[1] <= INPUT_ROW + 4,
          f"the second input row is not right under the first: {upper} {lower}")
    pick_column(display, menus, window.at(*middle(lower)), "x2", "the second input's column")
    display.xdotool("mousemove", 2, 2)

    # The fitted function fills its line once the fit is done.
    shown = labelled(lines, ("Fitted Function", "Parameters"), "the fit's results")
    fx, fy, fw, fh = shown["Fitted Function"]
    box = (*window.at(fx, fy), *window.at(fx + fw, fy + fh))
    fitted = screens.shot_until(display, "n-13-fitted", lambda i: ink(i, box) > 60, 15)
    check(ink(fitted, box) > 60, "the fitted function's line stays blank after the fit")

    # The table's values on the clipboard, as its rows show them.
    table_holds(display, lines, "n-14-table-copied",
                {"Constant": "1", "C x1": "2", "C x2": "3", "R\u00B2": "1", "Sample Size": "6"})
    check("Edit" not in lines.widgets.now(), "Edit shows for a linear model")
    cards_edited(display, lines, menus)

    # The arbitrary expression: Edit comes, and the fit of the typed expression fills the table.
    pick_titled(display, menus, lines.at("Fit Type"), "Arbitrary", "Fit Type")
    click_control(lines, "Arbitrary Expression")
    display.type("a*x1 + b*x2 + c")
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    display.wait_for(lambda: "Edit" in lines.widgets.now(), 10, "Edit beside the fitted function")
    rows = table_holds(display, lines, "n-15-expression-fitted",
                       {"a": "2", "b": "3", "c": "1", "R\u00B2": "1", "Sample Size": "6"})
    for error in ("SE a", "SE b", "SE c"):
        check(error in rows, f"the table has no {error!r} row: {rows}")
    lines.at("Fitted Function")
    shot(display, "n-16-expression-function")

    # Edit selects the expression for typing: what is typed then replaces it.
    click_control(lines, "Edit")
    display.type("a*x1 + b")
    display.key("Return")
    display.xdotool("mousemove", 2, 2)
    # The least-squares line of y on x1 alone: a = 202/65, b = 323/65.
    rows = table_holds(display, lines, "n-17-edited", {"Sample Size": "6"}, lambda r: "c" not in r)
    for name, value in (("a", 202 / 65), ("b", 323 / 65)):
        check(abs(float(rows.get(name, "nan")) - value) < 1e-5, f"the table gives {name} as {rows.get(name)!r}: {rows}")
    screens.no_faults(display)


def cards_edited(display, lines, menus):
    """+ on the second card puts a third under it, − on that one takes it
    away, the drawn first card's − is off, and the second card carried by
    its grip (between its include box and its −) above the first moves its
    input first: the copied table then lists its coefficient first."""
    window = lines.window
    display.click(*window.at(*middle(boxes_of(lines, "Add Input")[1])))
    display.wait_for(lambda: len(boxes_of(lines, "Input Column")) == 3, 10, "a third input row")
    display.xdotool("mousemove", 2, 2)
    shot(display, "n-14a-third-row")
    second, third = boxes_of(lines, "Input Column")[1:]
    check(INPUT_ROW <= third[1] - second[1] <= INPUT_ROW + 4, f"the third input row is not under the second: {third}")
    display.click(*window.at(*middle(boxes_of(lines, "Remove Input")[2])))
    display.wait_for(lambda: len(boxes_of(lines, "Input Column")) == 2, 10, "the third input row taken away")
    # The drawn input stays: its − is off.
    display.click(*window.at(*middle(boxes_of(lines, "Remove Input")[0])))
    display.settle(0.8)
    check(len(boxes_of(lines, "Input Column")) == 2, "the drawn input's − took it away")
    display.xdotool("mousemove", 2, 2)
    shot(display, "n-14b-back-to-two")
    upper, lower = boxes_of(lines, "Input Column")
    # The grip: right of the include box, left of −, on the card's middle line.
    _, _, _, ch = lower
    grip = window.at(lower[0] + 140, lower[1] + ch // 2)
    # Carried onto the first card's upper half: the list puts it before that card.
    held_drag(display, grip, (grip[0], window.at(0, upper[1] + 2)[1]), 16)
    shot(display, "n-14c-card-carried")
    display.xdotool("mouseup", 1)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    rows = table_holds(display, lines, "n-14d-card-moved", {"C x1": "2", "C x2": "3"},
                       lambda r: [k for k in r if k.startswith("C ")] == ["C x2", "C x1"])
    check([k for k in rows if k.startswith("C ")] == ["C x2", "C x1"], f"the moved input is not listed first: {rows}")
    # Edit › Undo takes the move back in one step: x1 is listed first again.
    edit = menus.rows("Edit")
    check(edit is not None, "the program listed no Edit menu")
    undo = next((t for t in edit if t.startswith("Undo")), None)
    check(undo is not None, f"the Edit menu has no Undo item: {edit}")
    screens.choose_titled(display, "Edit", edit, undo)
    display.xdotool("mousemove", 2, 2)
    display.settle(1.0)
    table_holds(display, lines, "n-14e-move-undone", {"C x1": "2", "C x2": "3"},
                lambda r: [k for k in r if k.startswith("C ")] == ["C x1", "C x2"])


def copied_table(display, lines):
    """Every row of the table chosen (a click on the first, a Shift-click on
    the last) and copied by Ctrl+C: the rows the clipboard then holds, by name."""
    lines.at("Parameters")
    tx, ty, tw, th = lines.widgets.now()["Parameters"]
    window = lines.window
    display.click(*window.at(tx + tw // 3, ty + 10))
    display.settle(0.4)
    display.xdotool("keydown", "shift")
    display.click(*window.at(tx + tw // 3, ty + th - 10))
    display.xdotool("keyup", "shift")
    display.settle(0.4)
    display.key("ctrl+c")
    display.settle(0.6)
    return dict(line.split("\t", 1) for line in clipboard_text(display).splitlines() if "\t" in line)


def table_holds(display, lines, name, want, also=lambda rows: True):
    """The copied table holds the rows wanted (the fit may still be on its
    way: copied again until it does, and `also` holds)."""
    rows = {}
    for _ in range(8):
        rows = copied_table(display, lines)
        if all(rows.get(k) == v for k, v in want.items()) and also(rows):
            break
        display.settle(0.8)
    shot(display, name)
    for key, value in want.items():
        check(rows.get(key) == value, f"the table gives {key!r} as {rows.get(key)!r}, not {value!r}: {rows}")
    check(also(rows), f"the table is not as it should be: {rows}")
    return rows


def main():
    screens.road_arguments()
    screens.run_steps([road], lambda: Display(1600, 1000))


if __name__ == "__main__":
    main()
