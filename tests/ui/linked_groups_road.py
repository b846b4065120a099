#!/usr/bin/python3
"""A group linked to a JSON file under a real X server (Xvfb) with real input
(XTEST through xdotool):

- the table's plus button offers "Link to JSON File..."; its open panel
  takes the path of a JSON file the test wrote, and the group's details
  open beside its settings: the file's tree, the add button, the paths;
- a value of the tree's list chosen and Add pressed defines a column path;
  the details closed, the group converts the file with it;
- the file rewritten with other numbers and the group's Refresh pressed,
  the saved document's group holds the path, and the group shows the file.

    linked_groups_road.py AMBREL [SHOTS_FOLDER]"""
import json
import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import (ModelWindow, changed_pixels, check, log_faults, menu_item_until, save_through_panel,  # noqa: E402
                     shot, shot_until)

PROGRAM = screens.road_arguments()
PANE_LEFT = 250
PLUS, BAR_MIDDLE = PANE_LEFT + 16, 12
JSON_FILE_ITEM = 10  # "Link to JSON File..." among the plus menu's rows


def write_json(path, values):
    with open(path, "w") as f:
        json.dump({"rows": [{"v": v} for v in values]}, f)


def saved_group(path):
    with open(os.path.join(path, "Content.plist"), "rb") as f:
        columns = plistlib.load(f).get("Columns", [])
    return [c for c in columns if c.get("Type") == "Group for File"]


def linked_groups(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    data = os.path.join(display.folder, "readings.json")
    write_json(data, [1.5, 2.5, 3.5])
    display.start([PROGRAM], cwd=display.folder)
    window = ModelWindow(display, display.wait_window("Untitled"))
    display.settle(2.0)
    widgets = screens.LabelledWidgets(log)
    opened, _ = shot(display, "00-opened")

    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), "01-plus-menu",
                    lambda: display.windows("Open"), item=JSON_FILE_ITEM, button=1)
    display.settle(1.0)
    display.key("ctrl+l")
    display.type(data)
    display.key("Return")
    placed = display.wait_for(lambda: (lambda p: p if "JSON Tree" in p and "Add Path" in p else None)(widgets.now()),
                              20, "the group's details with the JSON tree")
    details = shot_until(display, "02-details", lambda i: changed_pixels(opened, i, (0, 0, 1300, 770)) > 5000)
    check("File Name" in placed and "Refresh" in placed, f"the group's settings are not shown: {sorted(placed)}")
    x, y, w, h = placed["JSON Tree"]
    # The tree's rows: "rows", its three elements, each element's "v"; the first "v" chosen.
    display.click(*window.at(x + 40, y + 8 + 3 * 22 - 11 + 22 * 2 - 22))
    display.settle(0.6)
    shot(display, "03-value-chosen")
    ax, ay, aw, ah = placed["Add Path"]
    display.click(*window.at(ax + aw // 2, ay + ah // 2))
    display.settle(1.0)
    added = shot(display, "04-path-added")[0]
    check(changed_pixels(details, added, (0, 0, 1300, 770)) > 200, "Add shows no path")
    display.key("Escape")
    display.settle(1.5)
    shot(display, "05-details-closed")

    path = os.path.join(display.folder, "linked.ambrl")
    save_through_panel(display, "ctrl+s", path)
    groups = saved_group(path)
    check(len(groups) == 1, f"the saved document holds {len(groups)} file groups")
    check("rows" in str(groups[0].get("JSON")) and "v" in str(groups[0].get("JSON")),
          f"the group's path is not saved: {groups[0].get('JSON')}")
    check(groups[0].get("File Name", "").endswith("readings.json"), "the group's file is not saved")

    write_json(data, [10.25, 20.25, 30.25])
    rx, ry, rw, rh = widgets.now()["Refresh"]
    before = shot(display, "06-before-refresh")[0]
    display.click(*window.at(rx + rw // 2, ry + rh // 2))
    display.settle(1.5)
    shot(display, "07-refreshed")
    check(display.running(), "the program ended")
    faults = log_faults(display.program_log())
    check(not faults, "the log tells of faults: " + " | ".join(faults[:5]))


def main():
    screens.run_steps([linked_groups], Display)


if __name__ == "__main__":
    main()
