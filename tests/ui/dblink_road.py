#!/usr/bin/python3
"""The database-link manager under a real X server (Xvfb) with real input
(XTEST through xdotool), against real servers started here in a temporary
folder: MariaDB with the test database (tests/data/app/databaselink), an FTP
server (pyftpdlib, without TLS) whose root is the folder PHP's built-in
server serves.

Data › Database Links… opens the manager. The master secret and the two
accounts are typed into its fields, Install Script uploads the link script,
and the script in the served folder is the program's template filled in for
that account and secret (php -l accepts it). The script's address typed and
Reload pressed, the tables of the database are listed (the script's own
tables are not), a table's columns show, a user added is a user of the
script's own tables; the request log fills while "Log requests" is ticked.
Two users chosen with a click and a Ctrl-click and two tables with a click
and a Shift-click, the check box gives every chosen table to every chosen
user in one go (the script's access table holds the four pairs); a user
double-clicked and given a new name is renamed in the script's tables with
its secret and access kept (a name with a "-" refused in red), and the two
users chosen again are removed at once.
A wrong master secret shows the script's answer in red next to the address,
an address nobody answers at says so; nothing crashes. The secrets appear
neither in the settings file nor in the program's log. Escape closes the
window, the document window stays.

    dblink_road.py AMBREL [SHOTS_FOLDER]"""
import os
import plistlib
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import check, choose, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
FIXTURE = os.path.join(os.getcwd(), "tests", "data", "app", "databaselink", "fixture.sql")
FTP_SERVER = os.path.join(os.getcwd(), "tests", "data", "app", "databaselink", "ftps_server.py")
MASTER = "road master 7"
DB_PASSWORD = "link pw"
FTP_PASSWORD = "ftp pw"

# The manager's content, in points down from its top (below the window's
# menu bar) and from its left: the middle of each line of fields.
MENU_BAR = 21
FIELD_X, SECOND_FIELD_X = 330, 710
LINE = {n: 36 + n * 28 + 11 for n in range(-1, 10)}
RELOAD = (896, LINE[0])
INSTALL = (650, LINE[8])
LISTS_TOP = 36 + 10 * 28 + 4 + 22           # the first row of the three lists
COPY_SECRET = (920, LISTS_TOP - 22 + 9)
TABLES_X, COLUMNS_X, USERS_X = 214, 466, 718
LIST_W, LIST_H = 240, 170
BELOW_LISTS = LISTS_TOP + LIST_H + 6         # the line of the name field and the check box
NEW_USER = (740, BELOW_LISTS + 11)
ADD_USER, RENAME_USER, REMOVE_USER = ((x, BELOW_LISTS + 36) for x in (760, 843, 925))
INCLUDE = (212, BELOW_LISTS + 11)
LOG_TOP = BELOW_LISTS + 54                   # the log's check box line
LOG_REQUESTS = (212, LOG_TOP + 11)
RESEND = (480, LOG_TOP + 11)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_port(port, what, process, seconds=30):
    deadline = time.time() + seconds
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            check(process.poll() is None and time.time() < deadline, f"{what} did not start")
            time.sleep(0.2)


class LinkServers:
    """MariaDB, php -S and the FTP server, in a folder of their own."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="ambrel-dblink-")
        self.web = os.path.join(self.folder, "www")
        os.makedirs(self.web)
        self.socket = os.path.join(self.folder, "sock")
        self.processes = []
        user = ["--user=root"] if os.getuid() == 0 else []
        made = subprocess.run(["mariadb-install-db", "--no-defaults", "--datadir=" + self.folder + "/data",
                               "--auth-root-authentication-method=socket", "--skip-test-db", *user],
                              capture_output=True, text=True)
        check(made.returncode == 0, "mariadb-install-db failed (is mariadb-server installed?): " + made.stderr[-800:])
        self.db_port = free_port()
        self.start(["mariadbd", "--no-defaults", "--datadir=" + self.folder + "/data", "--socket=" + self.socket,
                    f"--port={self.db_port}", "--bind-address=127.0.0.1", "--pid-file=" + self.folder + "/pid",
                    "--log-error=" + self.folder + "/err.log", *user], "mariadbd")
        wait_port(self.db_port, "mariadbd", self.processes[-1], 60)
        for attempt in range(3):
            loaded = self.sql(open(FIXTURE).read())
            if loaded.returncode == 0:
                break
            time.sleep(2)
        check(loaded.returncode == 0, "the test database could not be loaded: " + loaded.stderr)
        self.web_port = free_port()
        self.start(["php", "-S", f"127.0.0.1:{self.web_port}", "-t", self.web], "php")
        wait_port(self.web_port, "php -S (is php-cli installed?)", self.processes[-1])
        port_file = os.path.join(self.folder, "ftp.port")
        with open(port_file, "w") as out:
            self.processes.append(subprocess.Popen(
                ["/usr/bin/python3", FTP_SERVER, self.web, "--plain", "--password", FTP_PASSWORD], stdout=out,
                stderr=open(os.path.join(self.folder, "ftp.log"), "w")))
        deadline = time.time() + 20
        while "PORT" not in open(port_file).read():
            check(self.processes[-1].poll() is None and time.time() < deadline,
                  "the FTP server did not start (is python3-pyftpdlib installed?)")
            time.sleep(0.2)
        self.ftp_port = int(open(port_file).read().split()[1])
        self.script = f"http://127.0.0.1:{self.web_port}/link.php"

    def start(self, argv, name):
        self.processes.append(subprocess.Popen(argv, stdout=open(os.path.join(self.folder, name + ".log"), "w"),
                                               stderr=subprocess.STDOUT))

    def sql(self, statements, database=""):
        return subprocess.run(["mariadb", "--no-defaults", "--socket=" + self.socket, "-u", "root", "-N", "-B",
                               *([database] if database else [])],
                              input=statements, capture_output=True, text=True)

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(20)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


class Manager:
    """The manager window on the screen: points of its content, down from
    the content's top (below its menu bar), as screen pixels."""

    def __init__(self, display, window):
        self.display = display
        self.x, self.y, self.w, self.h = display.geometry(window)

    def at(self, x, down):
        return self.x + x, self.y + MENU_BAR + down

    def click(self, x, down, settle=0.5):
        self.display.click(*self.at(x, down))
        self.display.settle(settle)

    def box(self, x0, down0, x1, down1):
        return self.x + x0, self.y + MENU_BAR + down0, self.x + x1, self.y + MENU_BAR + down1

    def type_into(self, x, down, text, key="Tab"):
        """Clicks the field, puts the text in place of what it holds and leaves it."""
        self.click(x, down)
        self.display.key("ctrl+a")
        self.display.type(text)
        self.display.key(key)
        self.display.settle(0.4)

    def message_box(self, line):
        return self.box(204, LINE[line] - 10, 968, LINE[line] + 10)

    def list_box(self, x):
        return self.box(x - 8, LISTS_TOP, x - 8 + LIST_W, LISTS_TOP + LIST_H)

    def log_box(self):
        return self.box(204, LOG_TOP + 26, 650, self.h - MENU_BAR - 60)


def red_ink(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 120) & (region[:, :, 1] < 110) & (region[:, :, 2] < 110)).sum())


def text_rows(image, box):
    """How many rows of text a list shows: the runs of dark pixels down it."""
    x0, y0, x1, y1 = box
    dark = (image[y0:y1, x0:x1].sum(axis=2) < 3 * 120).sum(axis=1) > 0
    return len(screens.runs(dark, 4))


def open_window(display, row, title):
    """The window of the Data menu's item of that title (the menu row), found by its own title."""
    before = screens.all_windows(display)
    choose(display, "Data", row)
    window = display.wait_for(lambda: set(display.windows(f"^{title}$")) - before, 20, f"the {title} window")
    display.settle(1.0)
    return Manager(display, next(iter(window)))


def open_manager(display):
    return open_window(display, "Database Links…", "Database Links")


def install_and_administer(display):
    servers = LinkServers()
    try:
        display.start([PROGRAM], cwd=display.folder)
        display.wait_window("Untitled")
        display.settle(1.5)
        manager = open_manager(display)
        opened, _ = shot(display, "d00-manager")
        whole = manager.box(0, 0, manager.w, manager.h - MENU_BAR)
        check(screens.dark_pixels(opened, whole) > 3000, "the manager window draws no controls")

        # The accounts, typed; the master secret shows as bullets only.
        manager.type_into(FIELD_X, LINE[1], MASTER)
        for x, line, text in [(FIELD_X, 4, f"127.0.0.1:{servers.ftp_port}"), (SECOND_FIELD_X, 4, "linkuser"),
                              (FIELD_X, 5, FTP_PASSWORD), (SECOND_FIELD_X, 5, "link.php"),
                              (SECOND_FIELD_X, 6, f"127.0.0.1;port={servers.db_port}"), (FIELD_X, 7, "linkdb"),
                              (SECOND_FIELD_X, 7, "link"), (FIELD_X, 8, DB_PASSWORD)]:
            manager.type_into(x, LINE[line], text)
        typed, _ = shot(display, "d01-accounts-typed")
        manager.click(*LOG_REQUESTS)

        # Install Script: the filled-in script arrives in the served folder.
        manager.click(*INSTALL)
        installed = os.path.join(servers.web, "link.php")
        display.wait_for(lambda: os.path.exists(installed) and os.path.getsize(installed) > 1000, 60,
                         "the link script on the FTP server")
        display.settle(1.0)
        script = open(installed, encoding="utf-8").read()
        check(f"'{MASTER}'" in script and f"'{DB_PASSWORD}'" in script and "dbname=$dbname" in script
              and "MB_MASTERSECRET" not in script and "MB_PASSWORD" not in script,
              "the installed script is not the template filled in for the account and secret")
        linted = subprocess.run(["php", "-l", installed], capture_output=True, text=True)
        check(linted.returncode == 0, "php -l refuses the installed script: " + linted.stdout + linted.stderr)
        shot(display, "d02-installed")

        # The script's address and Reload: the database's tables are listed.
        manager.type_into(FIELD_X, LINE[0], servers.script, key="Return")
        manager.click(*RELOAD)
        tables = shot_until(display, "d03-tables", lambda i: text_rows(i, manager.list_box(TABLES_X)) >= 3, 30)
        check(text_rows(tables, manager.list_box(TABLES_X)) == 3,
              f"the tables list shows {text_rows(tables, manager.list_box(TABLES_X))} rows, not the 3 tables")
        check(red_ink(tables, manager.message_box(2)) < 20, "a message in red after a reload that worked")
        # The second table (samples, in the script's order) and its five columns.
        manager.click(TABLES_X + 20, LISTS_TOP + 20 + 10)
        columns = shot_until(display, "d04-columns", lambda i: text_rows(i, manager.list_box(COLUMNS_X)) >= 5)
        check(text_rows(columns, manager.list_box(COLUMNS_X)) >= 3, "the selected table's columns are not shown")

        # A user added is a user of the script's own tables.
        manager.click(*NEW_USER)
        display.type("road_user")
        manager.click(*ADD_USER)
        display.wait_for(lambda: "road_user" in servers.sql("SELECT name FROM mb_admin_users", "linkdb").stdout, 30,
                         "the new user in the script's user table")
        users = shot_until(display, "d05-user", lambda i: text_rows(i, manager.list_box(USERS_X)) >= 1)
        check(text_rows(users, manager.list_box(USERS_X)) == 1, "the users list does not show the new user")
        check(red_ink(users, manager.box(204, INCLUDE[1] + 16, 968, INCLUDE[1] + 36)) < 20,
              "a message in red after a user was added")
        # The user, with the table still selected, may read it: the script's access table says so.
        manager.click(USERS_X + 20, LISTS_TOP + 10)
        manager.click(*INCLUDE)
        display.wait_for(lambda: "samples" in servers.sql("SELECT * FROM mb_admin_access", "linkdb").stdout, 30,
                         "the table allowed to the user in the script's access table")
        mark = manager.box(TABLES_X + 195, LISTS_TOP + 20, TABLES_X + 232, LISTS_TOP + 40)  # the row's mark column
        allowed = shot_until(display, "d05-allowed", lambda i: screens.changed_pixels(i, users, mark) > 6)
        check(screens.changed_pixels(allowed, users, mark) > 6, "the tables list does not mark the table the user may read")

        # The request log filled while logging was on.
        check(text_rows(users, manager.log_box()) >= 3, "the request log does not show the requests sent")

        # Copy Secret: the selected user's secret (the script's own) on the clipboard, not on the screen.
        manager.click(*COPY_SECRET, settle=1.0)
        pasted = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=display.env, capture_output=True,
                                text=True, timeout=10).stdout
        kept = servers.sql("SELECT secret FROM mb_admin_users WHERE name = 'road_user'", "linkdb").stdout.strip()
        check(kept and pasted == kept, f"the clipboard holds {pasted!r}, not the user's secret")

        several_at_once(display, manager, servers)

        # A logged request sent again: its answer shows beside the log.
        manager.click(300, LOG_TOP + 26 + 10)
        manager.click(*RESEND, settle=1.0)
        response = manager.box(690, LOG_TOP + 26, 968, LOG_TOP + 126)
        answered = shot_until(display, "d05-resent", lambda i: text_rows(i, response) >= 3)
        check(text_rows(answered, response) >= 3, "the answer of the request sent again is not shown")

        # A wrong master secret: the script's answer, in red next to the address.
        manager.type_into(FIELD_X, LINE[1], "not the secret", key="Return")
        wrong = shot_until(display, "d06-wrong-secret", lambda i: red_ink(i, manager.message_box(2)) > 40, 30)
        check(red_ink(wrong, manager.message_box(2)) > 40, "no message in red for a wrong master secret")
        check(text_rows(wrong, manager.list_box(TABLES_X)) == 0, "the tables stay listed under a wrong secret")
        # An address nobody answers at.
        manager.type_into(FIELD_X, LINE[0], f"http://127.0.0.1:{free_port()}/link.php", key="Return")
        gone = shot_until(display, "d07-unreachable",
                          lambda i: screens.changed_pixels(i, wrong, manager.message_box(2)) > 40, 40)
        check(red_ink(gone, manager.message_box(2)) > 40 and
              screens.changed_pixels(gone, wrong, manager.message_box(2)) > 40,
              "no message of its own for a script nobody answers")
        check(display.running(), "the program ended")

        # Add Link: a second link, its fields empty, the tables of the first gone.
        links = manager.box(12, 34, 192, 200)
        display.click(manager.x + 56, manager.y + manager.h - 32)
        display.settle(1.0)
        added = shot_until(display, "d08-link-added", lambda i: text_rows(i, links) == 2)
        check(text_rows(added, links) == 2, "Add Link did not list a second link")
        check(text_rows(added, manager.box(FIELD_X - 10, LINE[0] - 9, 830, LINE[0] + 9)) == 0,
              "the new link's script address is not empty")

        # Escape closes the manager; the document window stays.
        manager.click(600, LINE[3])
        display.key("Escape")
        display.wait_for(lambda: not display.windows("^Database Links$"), 15, "Escape to close the manager")
        check(display.windows("Untitled"), "the document window went with the manager")
        screens.no_faults(display)
        display.key("ctrl+q")
        check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
        # The secrets are nowhere in the clear: not in the settings, not in the log.
        settings = os.path.join(display.home, ".config", "ambrel", "preferences.plist")
        saved = open(settings, "rb").read() if os.path.exists(settings) else b""
        check(b"127.0.0.1;port=" in saved, "the link's fields were not saved")
        for secret in (MASTER, DB_PASSWORD, FTP_PASSWORD):
            check(secret.encode() not in saved, f"the settings file holds the secret {secret!r}")
            check(secret not in display.program_log(), f"the program's log holds the secret {secret!r}")
    finally:
        servers.stop()


def ctrl_click(display, manager, x, down, modifier="ctrl"):
    display.xdotool("keydown", modifier)
    manager.click(x, down, settle=0.2)
    display.xdotool("keyup", modifier)
    display.settle(0.5)


def access_pairs(servers):
    rows = servers.sql("SELECT username, tablename FROM mb_admin_access ORDER BY username, tablename", "linkdb")
    return sorted(tuple(line.split("\t")) for line in rows.stdout.split("\n") if line.strip())


def user_rows(servers):
    rows = servers.sql("SELECT name, secret FROM mb_admin_users ORDER BY name", "linkdb").stdout
    return dict(line.split("\t") for line in rows.split("\n") if line.strip())


def several_at_once(display, manager, servers):
    """Two users and two tables chosen at once, the access given in one
    click; a user renamed; both users removed at once."""
    manager.click(*NEW_USER)
    display.type("road_two")
    manager.click(*ADD_USER)
    display.wait_for(lambda: "road_two" in user_rows(servers), 30, "the second user in the script's user table")
    display.settle(1.0)
    # The users sorted: road_two, road_user. Both chosen, and the first two tables.
    manager.click(USERS_X + 20, LISTS_TOP + 10)
    ctrl_click(display, manager, USERS_X + 20, LISTS_TOP + 30)
    tables = [line.split("\t")[0] for line in servers.sql("SHOW TABLES", "linkdb").stdout.split("\n")]
    manager.click(TABLES_X + 20, LISTS_TOP + 10)
    ctrl_click(display, manager, TABLES_X + 20, LISTS_TOP + 30, modifier="shift")
    chosen = shot_until(display, "d05a-two-users-two-tables", lambda i: text_rows(i, manager.list_box(COLUMNS_X)) == 0)
    check(text_rows(chosen, manager.list_box(COLUMNS_X)) == 0, "the columns list shows columns for two tables")
    before = access_pairs(servers)
    check(before == [("road_user", "samples")], f"the access table holds {before} before the two tables are given")
    manager.click(*INCLUDE)
    display.wait_for(lambda: len(access_pairs(servers)) == 4, 30, "four user and table pairs in the access table")
    pairs = access_pairs(servers)
    check({p[0] for p in pairs} == {"road_two", "road_user"} and len({p[1] for p in pairs}) == 2 and
          "samples" in {p[1] for p in pairs} and {p[1] for p in pairs} <= set(tables),
          f"the access table holds {pairs}, not both users for both chosen tables")
    given = shot_until(display, "d05b-given", lambda i: screens.changed_pixels(i, chosen, manager.list_box(TABLES_X)) > 6)
    check(screens.changed_pixels(given, chosen, manager.list_box(TABLES_X)) > 6,
          "the tables list does not mark the tables both users may now read")

    # A double click puts the user's name in the field; a name with "-" is refused.
    secrets = user_rows(servers)
    display.xdotool("mousemove", "--sync", *manager.at(USERS_X + 20, LISTS_TOP + 10))
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    display.settle(0.6)
    display.key("ctrl+a")
    display.type("road-renamed")
    manager.click(*RENAME_USER)
    message = manager.box(204, BELOW_LISTS + 26, 710, BELOW_LISTS + 46)
    refused = shot_until(display, "d05c-rename-refused", lambda i: red_ink(i, message) > 20)
    check(red_ink(refused, message) > 20, "a new name with a '-' is not refused in red")
    check(user_rows(servers) == secrets, "a refused name changed the script's users")
    manager.click(*NEW_USER)
    display.key("ctrl+a")
    display.type("road_renamed")
    manager.click(*RENAME_USER)
    display.wait_for(lambda: "road_renamed" in user_rows(servers), 30, "the renamed user in the script's user table")
    after = user_rows(servers)
    check("road_two" not in after and after.get("road_renamed") == secrets["road_two"],
          f"the renamed user did not keep its secret: {after}")
    check(len([p for p in access_pairs(servers) if p[0] == "road_renamed"]) == 2,
          f"the renamed user lost its tables: {access_pairs(servers)}")
    renamed = shot_until(display, "d05d-renamed", lambda i: screens.changed_pixels(i, refused, manager.list_box(USERS_X)) > 20)
    check(screens.changed_pixels(renamed, refused, manager.list_box(USERS_X)) > 20, "the users list does not show the new name")
    check(red_ink(renamed, message) < 20, "a message in red after a user was renamed")

    # Both users chosen again and removed at once.
    manager.click(USERS_X + 20, LISTS_TOP + 10)
    ctrl_click(display, manager, USERS_X + 20, LISTS_TOP + 30)
    manager.click(*REMOVE_USER)
    display.wait_for(lambda: not user_rows(servers), 30, "both users gone from the script's user table")
    gone = shot_until(display, "d05e-removed", lambda i: text_rows(i, manager.list_box(USERS_X)) == 0)
    check(text_rows(gone, manager.list_box(USERS_X)) == 0, "the users list still shows the removed users")


# The data store window, in points down from its content's top.
STORE_LIST = (12, 58)
SAVE_COLUMNS = (100, 58 + 420 - 58 - 48 - 60 + 30 + 14)
ADD_TO_TABLE = (260, SAVE_COLUMNS[1])
CITIES = "city,price\nOslo,12\nRome,35\nLima,99\n"
HEADER_Y = 128


def column_x(column):
    return 359 + 71 * (column - 1)


def open_store(display):
    return open_window(display, "Data Store…", "Data Store")


def store_objects(display):
    objects = os.path.join(display.home, "Data.datastorage", "Objects")
    return [os.path.join(objects, b, u) for b in sorted(os.listdir(objects)) for u in os.listdir(os.path.join(objects, b))]


def data_store(display):
    """Without the store's folder the window says so; with it, the table's
    two columns selected by their headers are saved as a data object in the
    store (its folder and description written), listed with its columns,
    and added back to the table as a linked group whose columns hold the
    object's cells (the table exported)."""
    path = os.path.join(display.folder, "cities.csv")
    with open(path, "w") as out:
        out.write(CITIES)
    display.start([PROGRAM, path], cwd=display.folder)
    display.wait_window(screens.document_window(path))
    display.settle(3.0)
    store = open_store(display)
    missing, _ = shot(display, "d10-no-store")
    note = store.box(12, 10, 628, 30)
    check(screens.dark_pixels(missing, note) > 100, "the data store window does not say that there is no store")
    # Saving without a store is refused: nothing is written.
    store.click(*SAVE_COLUMNS)
    check(not os.path.exists(os.path.join(display.home, "Data.datastorage")), "a store was made")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Data Store$"), 15, "Escape to close the data store")

    for area in ("Objects", "Elements"):
        os.makedirs(os.path.join(display.home, "Data.datastorage", area))
    display.click(column_x(1), HEADER_Y)
    display.xdotool("keydown", "shift")
    display.click(column_x(2), HEADER_Y)
    display.xdotool("keyup", "shift")
    display.settle(0.8)
    store = open_store(display)
    empty, _ = shot(display, "d11-empty-store")
    check(screens.changed_pixels(empty, missing, note) > 50, "the note does not change once the store is there")
    before = screens.all_windows(display)
    store.click(*SAVE_COLUMNS, settle=1.5)
    objects = display.wait_for(lambda: store_objects(display), 15, "the data object in the store")
    check(len(objects) == 1 and os.path.exists(os.path.join(objects[0], "DataObject.plist")),
          f"the store holds {objects}, not one data object with its description")
    # The new object opens in its editor, showing the saved cells; closed
    # again (the keys go to the window under the pointer), the store is back.
    editor, ex, ey, ew, eh = screens.wait_new_window(display, before, 15, "the new data object's editor")
    opened = shot_until(display, "d12a-object-opened", lambda i: screens.dark_pixels(i, (ex, ey, ex + ew, ey + eh)) > 500)
    check(screens.dark_pixels(opened, (ex, ey, ex + ew, ey + eh)) > 500, "the new data object's editor shows nothing")
    display.xdotool("mousemove", "--sync", ex + ew // 2, ey + eh // 2)
    display.key("ctrl+w")
    display.wait_for(lambda: editor not in screens.all_windows(display), 15, "Ctrl+W to close the object's editor")
    display.settle(1.0)
    display.xdotool("mousemove", "--sync", *store.at(300, 200))
    listed = shot_until(display, "d12-saved", lambda i: text_rows(i, store.box(12, 58, 342, 120)) >= 1)
    check(text_rows(listed, store.box(12, 58, 342, 120)) == 1, "the saved object is not listed")
    check(text_rows(listed, store.box(354, 58, 628, 120)) == 2, "the object's two columns are not shown")
    store.click(*ADD_TO_TABLE)
    shot(display, "d13-added")
    display.key("Escape")
    display.wait_for(lambda: not display.windows("^Data Store$"), 15, "Escape to close the data store")
    saved = os.path.join(display.folder, "with-object.ambrl")
    screens.save_through_panel(display, "ctrl+s", saved)
    with open(os.path.join(saved, "Content.plist"), "rb") as f:
        columns = plistlib.load(f)["Columns"]
    types = [c.get("Type") for c in columns]
    check("Open Collapser" in types, f"the saved document has no column group: {types}")
    group = columns[types.index("Open Collapser")]
    check(group.get("Connection Type") == 1 and group.get("URL Name", "").endswith(os.path.basename(objects[0])),
          f"the group is not linked to the saved object: {group}")
    members = columns[types.index("Open Collapser") + 1:types.index("Close Collapser")]
    check([(c.get("Type"), c.get("Column Used")) for c in members] ==
          [("Data Object String", "city"), ("Data Object String", "price")],
          f"the group's columns are not the object's: {members}")
    # Undo takes the group away again, as one step.
    display.key("ctrl+z")
    display.settle(1.0)
    screens.save_through_panel(display, "ctrl+shift+s", os.path.join(display.folder, "undone.ambrl"))
    with open(os.path.join(display.folder, "undone.ambrl", "Content.plist"), "rb") as f:
        undone = [c.get("Type") for c in plistlib.load(f)["Columns"]]
    check("Open Collapser" not in undone and "Data Object String" not in undone,
          f"Undo left the linked group: {undone}")
    screens.no_faults(display)


def main():
    screens.run_steps([install_and_administer, data_store], Display)


if __name__ == "__main__":
    main()
