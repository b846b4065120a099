#!/usr/bin/python3
"""A document made by real input under a real X server, saved, and opened
again by a new process of the program: the table's plus button › Expression
Column with "time_h/24" typed as its formula, Commands › Histogram with
that column as its Data, the row's gear › "Extract histogram data as
columns" (Location and Value in the table), Ctrl+S into a package, Ctrl+Q.
A new process opens the package: its window comes, named after the file,
with no alert; the program keeps running while it draws the table (the
expression column's cells among them) and the histogram's bars, which are
drawn as they were before the save.

    reopen_road.py AMBREL [SCREENSHOT_FOLDER]

Run from the source folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import changed_pixels, check, pick_from_pop_up, save_through_panel, shot, shot_until  # noqa: E402
from guide_road import Road  # noqa: E402
from guide_figures_road import EXTRACT_ITEM, HISTOGRAM_ROW, bar_blue, gear_item  # noqa: E402
from table_menus_road import expression_column_from_plus  # noqa: E402

PROGRAM = screens.road_arguments()
HOURS = list(range(48))
TEMPERATURES = [30 + (h * 7 % 11) / 4 for h in HOURS]
# The Data pop-up's items: "#", time_h, the expression column, temp_C.
EXPRESSION_DATA_ITEM = 2
# The name field of the column list's third row (the new expression column's).
NAME_FIELD = (86, 179)


def document_saved_and_opened_again(display):
    road = Road(display, "r", "time_h,temp_C\n" + "".join(f"{h},{t}\n" for h, t in zip(HOURS, TEMPERATURES)))
    window = screens.ModelWindow(display, road.window)
    opened, _ = shot(display, "r02-opened")
    # 1. The plus button › Expression Column, its formula typed at once.
    expression_column_from_plus(display, window, opened, "r03-plus-menu")
    display.type("time_h/24")
    display.key("Return")
    display.settle(1.0)
    # Its name typed into its row's name field (the third row of the column list).
    display.click(*NAME_FIELD)
    display.settle(0.5)
    display.key("ctrl+a")
    display.type("days")
    display.key("Return")
    display.settle(1.0)
    # 2. Commands › Histogram of the expression column: bars.
    lines = road.add(HISTOGRAM_ROW, "histogram")
    pick_from_pop_up(display, "r05-data-pop-up", lines.at("Data"), EXPRESSION_DATA_ITEM)
    bars = shot_until(display, "r06-bars", lambda i: bar_blue(i, road.graph).sum() > 2000)
    drawn = int(bar_blue(bars, road.graph).sum())
    check(drawn > 2000, f"the histogram of the expression column draws no bars ({drawn} blue pixels)")
    # 3. The gear's "Extract histogram data as columns".
    table = (220, 100, 900, 130)
    before, _ = shot(display, "r07-before-extract")
    gear_item(display, road, EXTRACT_ITEM, "r08-gear-menu")
    extracted = shot_until(display, "r09-extracted", lambda i: changed_pixels(before, i, table) > 200)
    check(changed_pixels(before, extracted, table) > 200, "no columns were added to the table's header")
    # 4. Saved as a package, the program quit.
    package = os.path.join(display.folder, "binned.ambrl")
    save_through_panel(display, "ctrl+s", package)
    display.key("ctrl+q")
    check(display.wait_exit(30) is not None, "the program did not end after Ctrl+Q")
    histograms = screens.saved_graph_dicts(package, lambda d: d.get("Type") == "Histogram")
    check(len(histograms) == 1, f"the saved document holds {len(histograms)} histograms, not one")
    data = screens.saved_column_at(package, histograms[0].get("Data"))
    check(data == "days", f"the saved histogram's Data is {data!r}, not the expression column \"days\"")

    # 5. A new process opens the package.
    display.start([PROGRAM, package], cwd=display.folder)
    reopened = display.wait_window("^binned")
    display.settle(3.0)
    alerts = screens.alert_blocks(display)
    check(not alerts, f"opening the saved document showed {len(alerts)} alerts: {alerts}")
    _, _, w, h = display.geometry(reopened)
    # Its histogram: the second graph's card chosen as it was saved, its bars drawn.
    again = shot_until(display, "r10-reopened", lambda i: bar_blue(i, (975, 110, w - 10, h // 2)).sum() > 2000)
    redrawn = int(bar_blue(again, (975, 110, w - 10, h // 2)).sum())
    check(display.running(), "the program ended after opening the saved document:\n" + display.program_log())
    check(redrawn > 2000, f"the reopened histogram draws no bars ({redrawn} blue pixels)")
    # The table's cells, the expression column's among them, drawn without a fault.
    cells = (250, 130, 900, 400)
    check(screens.dark_pixels(again, cells) > 1500, "the reopened table shows no cells")
    display.settle(2.0)
    check(display.running(), "the program ended while showing the reopened document:\n" + display.program_log())
    screens.no_faults(display)


def main():
    screens.run_steps([document_saved_and_opened_again], Display)


if __name__ == "__main__":
    main()
