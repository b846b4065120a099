#!/usr/bin/python3
"""Cloud images and example sharing under a real X server (Xvfb) with real
input (XTEST through xdotool). A Python HTTP server here plays both online
services (their addresses are the settings the program reads): it hands
out image slots, takes uploads, lists what it holds, and takes shared
examples with their thumbnails and archives, keeping what it received.

Graph › Cloud Images… opens the window; Send Current Graph uploads the
graph of the opened document: the server got an SVG of the graph's size
with its checksum and no location of the document; the listing shows it
and a click on it shows its details; the document took the image's record
(quitting asks about its changes). File › Share as Example… with words
typed into its field: the server got the words, the document's own bytes
in the zipped copy and a PNG thumbnail; nowhere the document's path. The
service answering an error, or none running, is said in red in the
window. Closing the window while a slow service takes the upload stops it:
the server sees the program go, and the document is as it was (quitting
asks nothing).

    cloud_road.py AMBREL [SHOTS_FOLDER]"""
import base64
import hashlib
import io
import os
import plistlib
import select
import shutil
import socket
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display import Display  # noqa: E402
import screens  # noqa: E402
from screens import all_windows, check, shot, shot_until  # noqa: E402

PROGRAM = screens.road_arguments()
EXAMPLE = os.path.join(os.getcwd(), "examples", "lines.ambrls")
# The rows of the windows' menu items: Graph › Cloud Images…, File › Share as Example….
GRAPH_CLOUD_ROW, FILE_SHARE_ROW = 1, 10


class Service:
    """Both services on one port of 127.0.0.1; `mode` makes the upload answer
    an error ("error") or take its time ("slow")."""

    def __init__(self):
        self.lock = threading.Lock()
        self.mode = "ok"
        self.slots = {}
        self.uploads = []
        self.images = []
        self.examples = {}
        self.removed = []
        self.receiving = False
        self.abandoned = False
        service = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def reply(self, value):
                body = plistlib.dumps(value)
                self.send_response(200)
                self.send_header("Content-Type", "application/xml")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                address = urllib.parse.urlparse(self.path)
                query = dict(urllib.parse.parse_qsl(address.query))
                if address.path == "/getID.php":
                    with service.lock:
                        number = len(service.slots) + 41
                        service.slots[number] = query.get("passkey", "")
                    return self.reply({"ID": number})
                if address.path == "/listing.php":
                    with service.lock:
                        return self.reply({"List": list(service.images)})
                if address.path == "/removeID.php":
                    with service.lock:
                        kept = [i for i in service.images
                                if not (str(i["ID"]) == query.get("image") and i["passkey"] == query.get("passkey"))]
                        if len(kept) == len(service.images):
                            return self.reply({"Error": "No such image"})
                        service.images = kept
                        service.removed.append(query.get("image"))
                    return self.reply({"Removed": "Yes"})
                if address.path == "/scripts/Examples.php":
                    return self.reply({"Response": {}, "Categories": {}, "TimeStamp": time.time()})
                self.send_error(404)

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                fields = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode("utf-8"), keep_blank_values=True))
                path = urllib.parse.urlparse(self.path).path
                if path == "/submitData.php":
                    return self.upload(fields)
                name = path.rsplit("/", 1)[-1]
                with service.lock:
                    service.examples.setdefault(name, []).append(fields)
                if name == "SubmitExample.php":
                    return self.reply({"accepted": "tok-7"})
                return self.reply({"Response": "accepted"})

            def upload(self, fields):
                if service.mode == "slow":
                    service.receiving = True
                    # The answer waits; a client that goes meanwhile is noted.
                    deadline = time.time() + 20
                    while time.time() < deadline:
                        readable, _, _ = select.select([self.connection], [], [], 0.2)
                        if readable and self.connection.recv(1, socket.MSG_PEEK) == b"":
                            service.abandoned = True
                            return
                    return self.reply({"Error": "Too slow"})
                with service.lock:
                    service.uploads.append(fields)
                if service.mode == "error":
                    return self.reply({"Error": "The disk of the service is full"})
                number = int(fields["imageID"])
                with service.lock:
                    service.images.append({"ID": number, "passkey": fields["passkey"], "type": fields["type"],
                                           "width": fields["imagewidth"], "height": fields["imageheight"],
                                           "title": fields.get("title", ""),
                                           "contentsize": int(fields["datasize"]),
                                           "created": "2026-12-31 6:00:00", "modified": "2026-12-31 6:00:00"})
                self.reply({"Stored": "Yes", "ID": number})

        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        self.server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.address = f"http://127.0.0.1:{port}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


Window = screens.ModelWindow


def dark(image, box):
    return screens.dark_pixels(image, box)


def red_ink(image, box):
    x0, y0, x1, y1 = box
    region = image[y0:y1, x0:x1].astype(int)
    return int(((region[:, :, 0] > 150) & (region[:, :, 1] < 110) & (region[:, :, 2] < 110)).sum())


def set_services(display, cloud, examples):
    path = os.path.join(display.home, ".config", "ambrel", "preferences.plist")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump({"Cloud Image Service Address": cloud, "Example Service Address": examples}, f)


def start(display):
    document = os.path.join(display.folder, "lines.ambrls")
    shutil.copy(EXAMPLE, document)
    display.start([PROGRAM, document], cwd=display.folder)
    display.wait_window(r"^\*?lines.ambrls$")
    display.settle(2.0)
    return document


def open_window(display, menu, row, title):
    before = all_windows(display)
    screens.choose(display, menu, row)
    found = display.wait_for(lambda: set(display.windows(title)) - before, 20, f"the window {title}")
    display.settle(1.0)
    return Window(display, next(iter(found)))


def cloud_window(display):
    return open_window(display, "Graph", GRAPH_CLOUD_ROW, "^Cloud Images$")


# The cloud window's parts, up from its bottom: the message line, the details, the buttons' middle.
MESSAGE = (12, 90, 660, 58)
DETAILS = (12, 200, 660, 176)
BUTTONS = 26
SEND_X, CLOSE_X = 92, 628
# Remove… and, while it asks, Keep and Remove in place of Copy Link and Remove….
KEEP_X, REMOVE_X = 230, 338


def message_box(window):
    return window.box_up(*MESSAGE)


def status_box(window):
    return window.box(12, 14, 660, 36)


def list_box(window):
    return window.box(12, 48, 660, 68)


def quit_asks(display):
    """Ctrl+Q: whether the program asked about unsaved changes (answered Don't Save)."""
    # Without a window manager the keys go to the window under the pointer: the document's.
    x, y, w, h = display.geometry(display.windows(r"^\*?lines.ambrls$")[0])
    display.xdotool("mousemove", "--sync", x + w - 40, y + h // 2)
    display.settle(0.5)
    before = all_windows(display)
    display.key("ctrl+q")
    asked = display.wait_for(lambda: screens.new_window(display, before, 150, 80) or not display.running(), 15,
                             "the program to quit or ask")
    if display.running():
        screens.answer_alert(display, before, 1)
    check(display.wait_exit(30) == 0, "the program did not quit with status 0\n" + display.program_log())
    return asked is not True


def check_svg(upload):
    svg = base64.b64decode(upload["payload"], validate=True)
    check(len(svg) == int(upload["datasize"]), "the upload's size is not that of its picture")
    check(hashlib.sha256(svg).hexdigest() == upload["datachecksum"], "the upload's checksum is not its picture's")
    root = ET.fromstring(svg)
    check(root.tag.endswith("svg"), f"the upload is no SVG picture: {root.tag}")
    for side in ("width", "height"):
        declared = float(root.get(side, "0").rstrip("pt"))
        check(abs(declared - float(upload["image" + side])) < 0.5,
              f"the picture's {side} {declared} is not the graph's {upload['image' + side]}")
    check(upload["type"] == "svg" and float(upload["imagewidth"]) > 100, "the upload is not the graph's SVG")
    check(sum(1 for _ in root.iter()) > 20, "the uploaded picture holds almost nothing")
    check("Files" not in upload and "path" not in upload and "fileID" not in upload,
          f"the upload carries more than the picture: {sorted(upload)}")


def send_and_list(display):
    """With the service: the current graph sent, the server's copy checked, the listing shown."""
    service = Service()
    try:
        set_services(display, service.address, service.address)
        start(display)
        window = cloud_window(display)
        opened = shot_until(display, "c00-cloud-images", lambda i: dark(i, status_box(window)) > 100)
        check(dark(opened, status_box(window)) > 100, "the window says nothing of the service's list")
        check(dark(opened, list_box(window)) < 20, "the empty service's list shows a row")
        window.click_up(SEND_X, BUTTONS)
        display.wait_for(lambda: service.uploads, 30, "the upload of the graph")
        check(len(service.slots) == 1, "no single image slot was asked for")
        upload = service.uploads[0]
        check(int(upload["imageID"]) in service.slots and upload["passkey"] == service.slots[int(upload["imageID"])],
              "the upload is not for the slot handed out")
        check_svg(upload)
        def row_shown(image):
            return screens.changed_pixels(opened, image, list_box(window)) > 150
        listed = shot_until(display, "c01-sent-and-listed", row_shown)
        check(row_shown(listed), "the listing does not show the image sent")
        check(dark(listed, message_box(window)) > 60 and red_ink(listed, message_box(window)) < 20,
              "the window does not say that the graph was sent")
        display.click(*window.at(120, 58))
        display.settle(0.8)
        selected = shot_until(display, "c02-selected", lambda i: screens.changed_pixels(listed, i, window.box_up(*DETAILS))
                              > 100)
        check(screens.changed_pixels(listed, selected, window.box_up(*DETAILS)) > 100,
              "a click on the image does not show its details")
        # Remove…: asked in the window first; Keep keeps it, Remove takes it off the service.
        window.click_up(REMOVE_X, BUTTONS)
        asked = shot_until(display, "c02-remove-asked", lambda i: screens.changed_pixels(selected, i, message_box(window)) > 100)
        check(screens.changed_pixels(selected, asked, message_box(window)) > 100, "Remove… does not ask first")
        window.click_up(KEEP_X, BUTTONS)
        display.settle(1.0)
        check(not service.removed and service.images, "Keep removed the image")
        window.click_up(REMOVE_X, BUTTONS)
        display.settle(0.8)
        window.click_up(REMOVE_X, BUTTONS)
        display.wait_for(lambda: service.removed, 15, "the removal of the image")
        check(service.removed == [upload["imageID"]] and not service.images, f"removed {service.removed}")
        emptied = shot_until(display, "c02-removed", lambda i: not row_shown(i))
        check(not row_shown(emptied), "the removed image is still listed")
        screens.no_faults(display)
        # The graph took the record of its image: the document changed.
        window.click_up(CLOSE_X, BUTTONS)
        display.wait_for(lambda: not display.windows("^Cloud Images$"), 10, "Close to close the window")
        check(quit_asks(display), "the document did not take the record of its image on the service")
    finally:
        service.stop()


def share_example(display):
    """File › Share as Example…: the words typed, Share; the server's copy checked."""
    service = Service()
    try:
        set_services(display, service.address, service.address)
        document = start(display)
        window = open_window(display, "File", FILE_SHARE_ROW, "^Share as Example$")
        opened, _ = shot(display, "s00-share")
        picture = window.at(12, 100)
        picture_box = (picture[0] + 2, picture[1] + 2, picture[0] + 170, picture[1] + 110)
        x0, y0, x1, y1 = picture_box
        ink = int((opened[y0:y1, x0:x1] < 200).any(axis=2).sum())
        check(ink > 100, f"the window does not show the example's picture ({ink} pixels of ink)")
        display.click(*window.at(300, 62))
        display.key("ctrl+a")
        display.type("lines over time")
        display.key("Return")
        display.settle(0.5)
        window.click_up(SHARE_X, BUTTONS)
        display.wait_for(lambda: "SubmitZipFile.php" in service.examples, 30, "the shared example's archive")
        example = service.examples["SubmitExample.php"][0]
        check(example["search"] == "lines over time", f"the example is found by {example['search']!r}")
        check(example["path"] == "" and example["bookmark"] == "", "the share told where the document is kept")
        check(service.examples["SubmitZipFile.php"][0]["token"] == "tok-7", "the archive came without the token")
        archive = base64.b64decode(service.examples["SubmitZipFile.php"][0]["content"])
        check(len(archive) == int(example["size"]), "the archive is not of the size announced")
        with zipfile.ZipFile(io.BytesIO(archive)) as zipped:
            names = zipped.namelist()
            check("temp.ambrl" in names, f"the archive holds {names}")
            with open(document, "rb") as f:
                check(zipped.read("temp.ambrl") == f.read(), "the archive does not hold the document's own bytes")
        thumbnail = Image.open(io.BytesIO(base64.b64decode(service.examples["SubmitThumbnail.php"][0]["content"])))
        check(thumbnail.format == "PNG" and thumbnail.width >= 170, f"the thumbnail is {thumbnail.format} {thumbnail.size}")
        status = window.box_up(12, 100, 540, 72)
        done = shot_until(display, "s01-shared", lambda i: dark(i, status) > 60 and red_ink(i, status) < 20)
        check(dark(done, status) > 60 and red_ink(done, status) < 20, "the window does not say the example was shared")
        screens.no_faults(display)
        display.xdotool("mousemove", "--sync", *window.at(300, 200))
        display.key("Escape")
        display.wait_for(lambda: not display.windows("^Share as Example$"), 10, "Escape to close the window")
        check(not quit_asks(display), "sharing changed the document")
    finally:
        service.stop()


SHARE_X = 508


def failures(display):
    """The service answering an error, then none running: each said in red in the window."""
    service = Service()
    service.mode = "error"
    try:
        set_services(display, service.address, "http://127.0.0.1:9/")
        start(display)
        window = cloud_window(display)
        window.click_up(SEND_X, BUTTONS)
        display.wait_for(lambda: service.uploads, 30, "the upload")
        said = shot_until(display, "c03-service-error", lambda i: red_ink(i, message_box(window)) > 100)
        check(red_ink(said, message_box(window)) > 100, "the service's error is not said in the window")
        window.click_up(CLOSE_X, BUTTONS)
        display.wait_for(lambda: not display.windows("^Cloud Images$"), 10, "Close to close the window")
        # No example service at its address: the share says so.
        window = open_window(display, "File", FILE_SHARE_ROW, "^Share as Example$")
        display.click(*window.at(300, 62))
        display.type("lines")
        display.key("Return")
        display.settle(0.5)
        window.click_up(SHARE_X, BUTTONS)
        status = window.box_up(12, 100, 540, 72)
        said = shot_until(display, "s02-no-example-service", lambda i: red_ink(i, status) > 100, seconds=40)
        check(red_ink(said, status) > 100, "the share does not say that its service cannot be reached")
        check(not service.examples, "the example went to another service than its own")
        window.click_up(SHARE_X - 92, BUTTONS)
        display.wait_for(lambda: not display.windows("^Share as Example$"), 10, "Close to close the window")
        screens.no_faults(display)
        quit_asks(display)
    finally:
        service.stop()
    # No cloud service running at all.
    set_services(display, "http://127.0.0.1:9/", "http://127.0.0.1:9/")
    start(display)
    window = cloud_window(display)
    said = shot_until(display, "c04-no-service", lambda i: dark(i, status_box(window)) > 100)
    window.click_up(SEND_X, BUTTONS)
    said = shot_until(display, "c05-no-service-send", lambda i: red_ink(i, message_box(window)) > 100)
    check(red_ink(said, message_box(window)) > 100, "sending without a service says nothing in the window")
    screens.no_faults(display)
    window.click_up(CLOSE_X, BUTTONS)
    check(not quit_asks(display), "a failed upload changed the document")


def close_mid_upload(display):
    """A slow service: the window closed while it takes the upload stops it; the document is as it was."""
    service = Service()
    service.mode = "slow"
    try:
        set_services(display, service.address, service.address)
        start(display)
        window = cloud_window(display)
        window.click_up(SEND_X, BUTTONS)
        display.wait_for(lambda: service.receiving, 30, "the service to take the upload")
        shot(display, "c06-sending")
        display.xdotool("mousemove", "--sync", *window.at(300, 100))
        display.key("Escape")
        display.wait_for(lambda: not display.windows("^Cloud Images$"), 5, "Escape to close the window mid-upload")
        display.wait_for(lambda: service.abandoned, 10, "the program to stop the upload")
        screens.no_faults(display)
        check(not quit_asks(display), "the stopped upload changed the document")
    finally:
        service.stop()


if __name__ == "__main__":
    screens.run_steps([send_and_list, share_example, failures, close_mid_upload], Display)
