#!/usr/bin/python3
"""A group linked to a JSON file under a real X server (Xvfb) with real input
(XTEST through xdotool):

- the table's plus button offers "Link to JSON File..."; its open panel
  takes the path of a JSON file the test wrote, and the group's details
  open beside its settings: the file's tree, the add button, the paths;
- a value of the tree's list chosen and Add pressed defines a column path
  shown in the preview; the details closed, the group converts the file
  with it;
- "Contents" lists the file's variables: "v" chosen and added is a column
  of the group holding the file's numbers (copied to the clipboard);
- the file rewritten with other numbers and the group's Refresh pressed,
  the column holds the new ones; the saved document's group holds the path;
- the file removed and Refresh pressed, the group says so in red;
- "Link to Data File..." given a text file: an alert says it is not read
  whole, and the data-file group's summary line says in red that the file
  holds no variables.

    linked_groups_road.py AMBREL [SHOTS_FOLDER]"""
import json
import os
import plistlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (ModelWindow, changed_pixels, check, log_faults, menu_item_until, save_through_panel,  # noqa: E402
                     shot, shot_until)

PROGRAM = screens.road_arguments()
PANE_LEFT = 250
PLUS, BAR_MIDDLE = PANE_LEFT + 16, 12
# The plus menu's rows of "Link to Data File..." and "Link to JSON File...", by their titles.
DATA_FILE_ITEM = screens.PLUS_MENU.index("Link to Data File...")
JSON_FILE_ITEM = screens.PLUS_MENU.index("Link to JSON File...")
DETAILS_WIDTH, CONTENTS_WIDTH = 380, 300  # the two popovers
ROW, FIRST_V_ROW = 20, 2  # the tree's rows: "rows", its first record, that record's "v"
# The group's settings in the column list (from the window's top-left): the
# buttons' middle, the Refresh and Contents rows.
SETTINGS_BUTTON_X, REFRESH_DOWN, CONTENTS_DOWN = 140, 226, 322
# The summary line below the size, where the group says what is wrong with its file.
SUMMARY_LEFT, SUMMARY_RIGHT, SUMMARY_DOWN = 80, 215, 274
DATA_SUMMARY_DOWN = 298  # the data-file group's, below its time and size
# The first data column's title in the table.
FIRST_TITLE, TITLE_DOWN = 360, 107


def write_json(path, values):
    with open(path, "w") as f:
        json.dump({"rows": [{"v": v} for v in values]}, f)


def saved_group(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        columns = plistlib.load(f).get("Columns", [])
    return [c for c in columns if c.get("Type") == "Group for File"]


def click_in(display, popover, box):
    """A click in the middle of a control of a popover (its box from the frame log)."""
    x, y, w, h = box
    display.click(popover[0] + x + w // 2, popover[1] + y + h // 2)
    display.settle(0.8)


def popover_window(display, before, width):
    found = display.wait_for(lambda: [g for g in (display.geometry(w) for w in screens.all_windows(display) - before)
                                      if abs(g[2] - width) < 4], 15, f"a popover {width} wide")
    return found[0]


def clipboard(display):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True,
                          text=True, timeout=10).stdout


def copied_column(display, window):
    """The first data column's title clicked and copied: its values."""
    display.click(*window.at(FIRST_TITLE, TITLE_DOWN))
    display.settle(0.8)
    display.key("ctrl+c")
    display.settle(0.8)
    return clipboard(display).split()


def linked_groups(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    data = os.path.join(display.folder, "readings.json")
    write_json(data, [1.5, 2.5, 3.5])
    display.start([PROGRAM], cwd=display.folder)
    window = ModelWindow(display, display.wait_window("Untitled"))
    display.settle(2.0)
    widgets = screens.LabelledWidgets(log)
    shot(display, "00-opened")

    # The plus button's "Link to JSON File...", the file typed into the open panel.
    before = screens.link_from_plus_menu(display, window.up(PLUS, BAR_MIDDLE), JSON_FILE_ITEM, data, "01-plus-menu")
    display.wait_for(lambda: "JSON Tree" in widgets.now(), 20, "the group's details with the JSON tree")
    details = popover_window(display, before, DETAILS_WIDTH)
    display.settle(1.5)
    tree_shown, _ = shot(display, "02-details")
    placed = widgets.now()
    x, y, w, h = placed["JSON Tree"]
    tree = (details[0] + x, details[1] + y, details[0] + x + w, details[1] + y + h)
    check(screens.dark_pixels(tree_shown, tree) > 300, "the details show no tree of the file")

    # The first record's "v" chosen in the tree (its third row) and added: a path, previewed.
    display.click(details[0] + x + 40, details[1] + y + FIRST_V_ROW * ROW + ROW // 2)
    display.settle(0.6)
    click_in(display, details, placed["Add Path"])
    px, py, pw, ph = placed["Preview"]
    preview = (details[0] + px, details[1] + py, details[0] + px + pw, details[1] + py + ph)
    added = shot_until(display, "03-path-added", lambda i: changed_pixels(tree_shown, i, preview) > 60)
    check(changed_pixels(tree_shown, added, preview) > 60, "Add shows no path in the preview")
    # Closed, the details' path is the group's: the file is converted with it.
    display.key("Escape")
    display.wait_for(lambda: not [g for g in (display.geometry(w) for w in screens.all_windows(display) - before)
                                  if abs(g[2] - DETAILS_WIDTH) < 4], 10, "the details to close")
    display.settle(1.5)

    # Contents: the file's variables; "v" chosen and added as a column of the group.
    before = screens.all_windows(display)
    display.click(window.x + SETTINGS_BUTTON_X, window.y + CONTENTS_DOWN)
    contents = popover_window(display, before, CONTENTS_WIDTH)
    display.settle(1.0)
    placed = widgets.now()
    shot(display, "04-contents")
    vx, vy, vw, vh = placed["Variables"]
    display.click(contents[0] + vx + 30, contents[1] + vy + ROW // 2)
    display.settle(0.6)
    click_in(display, contents, placed["Add Columns"])
    display.key("Escape")
    display.settle(1.0)
    shot(display, "05-column-added")
    values = display.wait_for(lambda: (lambda v: v if len(v) >= 3 else None)(copied_column(display, window)), 15,
                              "the group's column copied")
    check(values[-3:] == ["1.5", "2.5", "3.5"], f"the group's column holds {values}")

    # The file rewritten, Refresh: the column shows the new numbers.
    write_json(data, [10.25, 20.25, 30.25])
    display.click(window.x + SETTINGS_BUTTON_X, window.y + REFRESH_DOWN)
    display.settle(1.5)
    shot(display, "06-refreshed")
    values = display.wait_for(lambda: (lambda v: v if v[-3:] == ["10.25", "20.25", "30.25"] else None)(
        copied_column(display, window)), 15, "the refreshed column")

    path = os.path.join(display.folder, "linked.ambrl")
    save_through_panel(display, "ctrl+s", path)
    groups = saved_group(path)
    check(len(groups) == 1, f"the saved document holds {len(groups)} file groups")
    check("rows" in str(groups[0].get("JSON")), f"the group's path is not saved: {groups[0].get('JSON')}")

    # The file gone, Refresh: the group's summary line says so in red.
    os.remove(data)
    summary = window.box(SUMMARY_LEFT, SUMMARY_DOWN - 12 - screens.WINDOW_MENU_BAR, SUMMARY_RIGHT,
                         SUMMARY_DOWN + 12 - screens.WINDOW_MENU_BAR)
    display.click(window.x + SETTINGS_BUTTON_X, window.y + REFRESH_DOWN)
    gone = shot_until(display, "07-file-gone", lambda i: screens.red(i, summary) > 30)
    check(screens.red(gone, summary) > 30, "the group does not say that its file is gone")
    check(display.running(), "the program ended")
    screens.no_faults(display)


def data_file_group(display):
    data = os.path.join(display.folder, "notes.qxbin")
    with open(data, "w") as f:
        f.write("these are notes, not data\n")
    display.start([PROGRAM], cwd=display.folder)
    window = ModelWindow(display, display.wait_window("Untitled"))
    display.settle(2.0)
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), "10-plus-menu",
                    lambda: display.windows("Open"), item=DATA_FILE_ITEM, button=1)
    display.settle(1.0)
    panel = set(display.windows("Open"))
    before = screens.all_windows(display) - panel
    display.key("ctrl+l")
    display.type(data)
    display.key("Return")
    # The reader's alert that the file is not data, answered.
    display.wait_for(lambda: not set(display.windows("Open")) & panel and screens.all_windows(display) - before, 20,
                     "the alert that the file is not data")
    display.settle(1.0)
    shot(display, "11-not-data-alert")
    display.key("Return")
    display.wait_for(lambda: not screens.all_windows(display) - before, 10, "the alert to close")
    display.settle(1.5)
    shot(display, "12-alert-answered")
    # The group's lines under its title: the summary below the size.
    summary = window.box(SUMMARY_LEFT, DATA_SUMMARY_DOWN - 14 - screens.WINDOW_MENU_BAR, SUMMARY_RIGHT,
                         DATA_SUMMARY_DOWN + 14 - screens.WINDOW_MENU_BAR)
    said = shot_until(display, "13-data-file-without-variables", lambda i: screens.red(i, summary) > 30)
    check(screens.red(said, summary) > 30, "the data-file group does not say that its file holds no variables")
    check(display.running(), "the program ended")
    # The reader's alert goes to the log too, by design.
    faults = [f for f in log_faults(display.program_log()) if "was not read whole" not in f]
    check(not faults, "the log tells of faults: " + " | ".join(faults[:5]))


def main():
    screens.run_steps([linked_groups, data_file_group], Display)


if __name__ == "__main__":
    main()
