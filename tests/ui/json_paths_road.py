#!/usr/bin/python3
"""A JSON group's details saying what is wrong, under a real X server (Xvfb)
with real input (XTEST through xdotool):

- the plus button's "Link to JSON File..." given a file that is cut short:
  the details open with a red line above the empty tree;
- the file written whole and the group's Details pressed: two values of the
  tree chosen (a click, a Ctrl-click) and added are two paths in the
  preview; the second path's gear and its "Remove Path" take it away;
- the file rewritten without the path's key and the details opened again:
  the path's row shows the red dot;
- "Link to JSON Folder..." given a zip archive of two JSON files: the
  details list the files, and the one clicked shows its tree;
- "Link to JSON Folder..." again, the open panel shown a folder of two JSON
  files and its Choose Folder button pressed (Alt+F): the new group's
  details list the folder's files.

    json_paths_road.py AMBREL [SHOTS_FOLDER]"""
import json
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import ModelWindow, changed_pixels, check, log_faults, menu_item_until, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
PANE_LEFT = 250
PLUS, BAR_MIDDLE = PANE_LEFT + 16, 12
# The plus menu's rows of "Link to JSON File..." and "Link to JSON Folder...", by their titles.
JSON_FILE_ITEM = screens.PLUS_MENU.index("Link to JSON File...")
JSON_FOLDER_ITEM = screens.PLUS_MENU.index("Link to JSON Folder...")
DETAILS_WIDTH = 380
ROW = 20  # the tree's rows: "rows", its first record, that record's "a" and "b"
A_ROW, B_ROW = 2, 3
# The group's Details button in the column list (from the window's top-left).
SETTINGS_BUTTON_X, DETAILS_DOWN = 140, 297


def write_json(path, value):
    with open(path, "w") as f:
        json.dump(value, f)


def popover_window(display, before):
    found = display.wait_for(lambda: [g for g in (display.geometry(w) for w in screens.all_windows(display) - before)
                                      if abs(g[2] - DETAILS_WIDTH) < 4], 15, "the details")
    return found[0]


def details_closed(display, before):
    display.key("Escape")
    display.wait_for(lambda: not [g for g in (display.geometry(w) for w in screens.all_windows(display) - before)
                                  if abs(g[2] - DETAILS_WIDTH) < 4], 10, "the details to close")
    display.settle(1.5)


def screen_box(popover, box):
    x, y, w, h = box
    return (popover[0] + x, popover[1] + y, popover[0] + x + w, popover[1] + y + h)


def json_paths(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    data = os.path.join(display.folder, "records.json")
    with open(data, "w") as f:
        f.write('{"rows": [{"a": 1, "b": 2}, {"a": ')
    display.start([PROGRAM], cwd=display.folder)
    window = ModelWindow(display, display.wait_window("Untitled"))
    display.settle(2.0)
    widgets = screens.LabelledWidgets(log)

    # The file cut short: the details say so in red above the tree.
    before = screens.link_from_plus_menu(display, window.up(PLUS, BAR_MIDDLE), JSON_FILE_ITEM, data, "00-plus-menu")
    # The line as the details lay it out in their window (a frame drawn
    # while the window was still taking its size places it off the window).
    display.wait_for(lambda: widgets.now().get("JSON Problem", (0, -1))[1] >= 0, 20, "the details' problem line")
    details = popover_window(display, before)
    problem = screen_box(details, widgets.now()["JSON Problem"])
    said = shot_until(display, "01-not-json", lambda i: screens.red(i, problem) > 30)
    check(screens.red(said, problem) > 30, "the details do not say that the file is not JSON")
    details_closed(display, before)

    # The file whole, the details again: "a" and "b" of the first record added.
    write_json(data, {"rows": [{"a": 1, "b": 2}, {"a": 3, "b": 4}]})
    display.click(window.x + SETTINGS_BUTTON_X, window.y + DETAILS_DOWN)
    details = popover_window(display, before)
    display.settle(1.5)
    placed = widgets.now()
    whole, _ = shot(display, "02-whole")
    check(screens.red(whole, problem) == 0, "the problem line stays for a file that is JSON")
    preview = screen_box(details, placed["Preview"])
    x, y, _, _ = placed["JSON Tree"]
    display.click(details[0] + x + 40, details[1] + y + A_ROW * ROW + ROW // 2)
    display.settle(0.5)
    display.xdotool("keydown", "shift")
    display.click(details[0] + x + 40, details[1] + y + B_ROW * ROW + ROW // 2)
    display.xdotool("keyup", "shift")
    display.settle(0.5)
    empty, _ = shot(display, "03-chosen")
    ax, ay, aw, ah = placed["Add Path"]
    display.click(details[0] + ax + aw // 2, details[1] + ay + ah // 2)
    two = shot_until(display, "04-two-paths", lambda i: changed_pixels(empty, i, preview) > 120)
    check(changed_pixels(empty, two, preview) > 120, "Add shows no paths in the preview")

    # The second path's gear: "Remove Path" takes its column out of the preview.
    gx, gy, gw, gh = widgets.now()["Path Actions"]
    menu_item_until(display, (details[0] + gx + gw // 2, details[1] + gy + gh // 2), "05-gear",
                    lambda: changed_pixels(two, shot(display, "06-removed")[0], preview) > 30, item=0, button=1)
    one, _ = shot(display, "06-removed")
    check(changed_pixels(two, one, preview) > 30, "Remove Path leaves the preview as it was")
    details_closed(display, before)

    # Records without "a": the path's row shows the red dot.
    write_json(data, {"rows": [{"b": 5}]})
    display.click(window.x + SETTINGS_BUTTON_X, window.y + DETAILS_DOWN)
    details = popover_window(display, before)
    display.settle(1.5)
    paths = screen_box(details, widgets.now()["Paths"])
    flagged = shot_until(display, "07-path-finds-nothing", lambda i: screens.red(i, paths) > 15)
    check(screens.red(flagged, paths) > 15, "a path that finds nothing shows no red dot")
    check(display.running(), "the program ended")
    # The reader's words about the file cut short go to the log by design.
    faults = [f for f in log_faults(display.program_log()) if not f.startswith("error = ")]
    check(not faults, "the log tells of faults: " + " | ".join(faults[:5]))


def json_folder(display):
    log = os.path.join(display.folder, "frames.log")
    display.env["AMBREL_FRAME_LOG"] = log
    archive = os.path.join(display.folder, "runs.zip")
    with zipfile.ZipFile(archive, "w") as z:
        for name, values in (("a.json", [1, 2]), ("b.json", [3, 4, 5])):
            z.writestr(name, json.dumps({"rows": [{"v": v} for v in values]}))
    display.start([PROGRAM], cwd=display.folder)
    window = ModelWindow(display, display.wait_window("Untitled"))
    display.settle(2.0)
    widgets = screens.LabelledWidgets(log)
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), "10-plus-menu",
                    lambda: display.windows("Open"), item=JSON_FOLDER_ITEM, button=1)
    display.settle(1.0)
    before = screens.all_windows(display) - set(display.windows("Open"))
    display.key("ctrl+l")
    display.type(archive)
    display.key("Return")
    display.wait_for(lambda: "Files" in widgets.now(), 20, "the folder group's details with its files")
    details = popover_window(display, before)
    display.settle(1.5)
    placed = widgets.now()
    files = screen_box(details, placed["Files"])
    tree = screen_box(details, placed["JSON Tree"])
    listed, _ = shot(display, "11-folder-files")
    check(screens.dark_pixels(listed, files) > 20, "the details list no files of the archive")
    # The second file clicked: its tree shows.
    display.click(files[0] + 40, files[1] + ROW + ROW // 2)
    shown = shot_until(display, "12-second-file", lambda i: screens.dark_pixels(i, tree) > 300)
    check(screens.dark_pixels(shown, tree) > 300, "the file clicked shows no tree")
    details_closed(display, before)
    chosen_folder(display, window, widgets)
    check(display.running(), "the program ended")
    screens.no_faults(display)


def chosen_folder(display, window, widgets):
    """A folder of two JSON files shown in the open panel (typed into its
    location) and taken by the panel's Choose Folder button: the new
    group's details list the folder's files."""
    folder = os.path.join(display.folder, "runs")
    os.makedirs(folder, exist_ok=True)
    for name, values in (("c.json", [6]), ("d.json", [7, 8])):
        write_json(os.path.join(folder, name), {"rows": [{"v": v} for v in values]})
    menu_item_until(display, window.up(PLUS, BAR_MIDDLE), "13-plus-menu",
                    lambda: display.windows("Open"), item=JSON_FOLDER_ITEM, button=1)
    display.settle(0.8)
    before = screens.all_windows(display) - set(display.windows("Open"))
    display.key("ctrl+l")
    display.type(folder + "/")
    display.settle(0.4)
    shot(display, "14-folder-shown")
    display.key("alt+f")  # Choose Folder
    display.wait_for(lambda: "Files" in widgets.now(), 20, "the chosen folder's group's details with its files")
    details = popover_window(display, before)
    display.settle(0.5)
    files = screen_box(details, widgets.now()["Files"])
    listed, _ = shot(display, "15-chosen-folder-files")
    check(screens.dark_pixels(listed, files) > 20, "the details list no files of the chosen folder")


def main():
    screens.run_steps([json_paths, json_folder], Display)


if __name__ == "__main__":
    main()
