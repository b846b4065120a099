"""A real X display for the interactive program's tests: Xvfb started in a
temporary folder on a display number it picks itself, the program run
under a session bus of its own with a temporary home, and XTEST input and
screenshots through xdotool and Pillow's X grab. Every tool is required: a
missing one fails the test."""
import os
import plistlib
import shutil
import signal
import subprocess
import tempfile
import time

from PIL import ImageGrab, features

TOOLS = ("Xvfb", "xdotool", "dbus-run-session", "dbus-daemon", "xclip")


def require_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if not features.check("xcb"):
        missing.append("Pillow with XCB (python3-pil)")
    if missing:
        raise SystemExit("missing tools (scripts/install-deps installs them): " + ", ".join(missing))


# Two monitors need an X server with two outputs (Xvfb has one): the X.Org
# server with its dummy video driver, which has sixteen.
MONITOR_TOOLS = ("Xorg", "xrandr")
DUMMY_CONFIG = """Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual {width} {height}
  EndSubSection
EndSection
"""


class Display:
    def __init__(self, width=1600, height=1000, monitors=1):
        """With monitors > 1 the screen (width x height) is made of that many
        monitors side by side, each as high and an equal part as wide."""
        require_tools()
        self.folder = tempfile.mkdtemp(prefix="ambrel-ui-")
        read, write = os.pipe()
        if monitors > 1:
            missing = [t for t in MONITOR_TOOLS if shutil.which(t) is None]
            if missing:
                raise SystemExit("missing tools (scripts/install-deps installs them): " + ", ".join(missing))
            config = os.path.join(self.folder, "xorg.conf")
            with open(config, "w") as out:
                out.write(DUMMY_CONFIG.format(width=width, height=height))
            os.makedirs(os.path.join(self.folder, "xorg.conf.d"))
            command = ["Xorg", "-displayfd", str(write), "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts",
                       "-config", config, "-configdir", os.path.join(self.folder, "xorg.conf.d"),
                       "-logfile", os.path.join(self.folder, "xorg.log")]
        else:
            # -noreset: a server that resets when its last client leaves (our
            # readiness probe) turns away the clients that come during the reset.
            command = ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset",
                       "-screen", "0", f"{width}x{height}x24"]
        self.server = subprocess.Popen(command, pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(self.folder, "xvfb.log"), "w"))
        os.close(write)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise SystemExit("Xvfb did not start: " + open(os.path.join(self.folder, "xvfb.log")).read())
        self.name = ":" + number.decode().strip()
        self.home = os.path.join(self.folder, "home")
        for sub in ("", ".config", ".local/share", ".cache", "runtime"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        self.env = dict(os.environ, DISPLAY=self.name, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"),
                        GDK_BACKEND="x11", GTK_A11Y="none", NO_AT_BRIDGE="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        # The program lists its menus' titles in its frame log, so that a road
        # chooses a menu item by its title (screens.choose with a title).
        self.env.setdefault("AMBREL_FRAME_LOG", os.path.join(self.folder, "frames.log"))
        # GTK's settings kept in memory: no settings service is started on
        # the program's bus, to outlive it.
        self.env["GSETTINGS_BACKEND"] = "memory"
        # A session bus of the display's own for every other client of the
        # display (the helper programs, the batch runs): without one, the
        # libraries start a bus of their own for the X display, which stays
        # after the display has gone. The program gets one of its own.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        address = self.bus.stdout.readline().decode().strip()
        if not address:
            raise SystemExit("the display's session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.program = None
        # The server names its display as it starts listening; on a loaded
        # machine its first clients can still be turned away, so the program
        # starts only once a client of ours has been answered.
        deadline = time.time() + 30
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env,
                             capture_output=True).returncode != 0:
            if time.time() > deadline:
                raise SystemExit("Xvfb does not answer: " + open(os.path.join(self.folder, "xvfb.log")).read())
            time.sleep(0.1)
        if monitors > 1:
            self.set_monitors(width, height, monitors)

    def set_monitors(self, width, height, count):
        """The dummy driver's first outputs lit, side by side, one mode each."""
        each = width // count
        name = f"{each}x{height}"
        # A mode of the size: the timings only have to be within the monitor's ranges.
        self.xrandr("--newmode", name, "100", str(each), str(each + 48), str(each + 80), str(each + 160),
                    str(height), str(height + 3), str(height + 9), str(height + 30), "+hsync", "-vsync")
        arguments = []
        for i in range(count):
            self.xrandr("--addmode", f"DUMMY{i}", name)
            arguments += ["--output", f"DUMMY{i}", "--mode", name, "--pos", f"{i * each}x0"]
        self.xrandr(*arguments)
        listed = self.xrandr("--listmonitors").splitlines()
        if not listed or listed[0].strip() != f"Monitors: {count}":
            raise SystemExit(f"the display does not show {count} monitors: " + " | ".join(listed))

    def xrandr(self, *args):
        result = subprocess.run(["xrandr"] + list(args), env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"xrandr {' '.join(args)} failed: {result.stderr}")
        return result.stdout

    def without_leak_check(self):
        """The sanitizer build's leak check off for the programs started
        from now on: for a program that loads WebKit, whose uninstrumented
        libraries (and the GL and network modules it loads and unloads) leave
        allocations the leak checker cannot tell from the program's own."""
        options = self.env.get("ASAN_OPTIONS", "")
        self.env["ASAN_OPTIONS"] = ":".join([o for o in options.split(":") if o and not o.startswith("detect_leaks=")]
                                            + ["detect_leaks=0"])

    # ---- the program ----
    # Started without files the program makes an untitled document, which
    # the roads work in; a road that wants the template gallery there instead
    # sets the preference itself.
    LAUNCH_PREFERENCES = {"Open Template Window On Launch": False}

    def keep_launch_preferences(self):
        """The launch preferences put into the preferences file where it has
        no value of its own for them (a road may have written the file
        anew); a file that cannot be read is left as it is."""
        path = os.path.join(self.env.get("XDG_CONFIG_HOME", os.path.join(self.home, ".config")), "ambrel",
                            "preferences.plist")
        settings = {}
        if os.path.exists(path):
            try:
                with open(path, "rb") as f:
                    settings = plistlib.load(f)
            except Exception:
                return
        missing = {k: v for k, v in self.LAUNCH_PREFERENCES.items() if k not in settings}
        if not missing or not isinstance(settings, dict):
            return
        settings.update(missing)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            plistlib.dump(settings, f)

    def launch(self, argv, cwd, stdin=None):
        self.keep_launch_preferences()
        self.log = open(os.path.join(self.folder, "program.log"), "w")
        self.program = subprocess.Popen(["dbus-run-session", "--"] + argv, cwd=cwd, env=self.env, stdin=stdin,
                                        stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)

    def start(self, argv, cwd=None, stdin=None):
        """Starts the program; `stdin` as subprocess takes it (PIPE: the
        program's standard input is `self.program.stdin`)."""
        self.launch(argv, cwd, stdin)
        # Under the sanitizers on a loaded machine the program has, rarely,
        # found no display on a server that answers our own clients. That is
        # told, with the server's state, and the program started once more;
        # a second failure fails the test as any other.
        deadline = time.time() + 10
        while self.program.poll() is None and time.time() < deadline and not self.windows("."):
            time.sleep(0.1)
        if self.program.poll() is not None and "no display" in self.program_log():
            answers = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env, capture_output=True,
                                     text=True)
            print(f"the program found no display on {self.name} (server running: {self.server.poll() is None}, "
                  f"answering: {answers.returncode == 0} {answers.stdout.strip()}); started again", flush=True)
            print(open(os.path.join(self.folder, "xvfb.log")).read(), flush=True)
            self.launch(argv, cwd, stdin)

    def running(self):
        return self.program is not None and self.program.poll() is None

    def wait_exit(self, seconds):
        try:
            return self.program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def program_log(self):
        self.log.flush()
        return open(os.path.join(self.folder, "program.log")).read()

    # ---- input and windows ----
    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))} failed: {result.stderr}")
        return result.stdout

    def windows(self, name):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
                             capture_output=True, text=True).stdout
        return [w for w in out.split() if w]

    def wait_for(self, condition, seconds=20, what="a condition"):
        # The waits are for what the program does next, not limits of its
        # speed (the benches time that): a machine loaded by other tests
        # gets twice the time, or AMBREL_UI_WAIT_SCALE times, before a wait
        # fails. A wait that is met returns at once.
        deadline = time.time() + seconds * float(os.environ.get("AMBREL_UI_WAIT_SCALE", "2"))
        while time.time() < deadline:
            value = condition()
            if value:
                return value
            if self.program is not None and not self.running():
                raise AssertionError(f"the program ended while waiting for {what}:\n" + self.program_log())
            time.sleep(0.1)
        raise AssertionError(f"timed out waiting for {what}\n" + self.program_log())

    def wait_window(self, name, seconds=60):
        return self.wait_for(lambda: self.windows(name), seconds, f"a window named {name!r}")[0]

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", button)

    def drag(self, x0, y0, x1, y1, steps=8):
        self.xdotool("mousemove", "--sync", x0, y0)
        self.xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", "--sync", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.03)
        self.xdotool("mouseup", 1)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        # The root window read by Pillow over the X connection (XCB) and
        # written as a PNG at zlib's fastest level: the same pixels as
        # ImageMagick's "import -window root" gave, in 0.04 instead of 0.12
        # processor-seconds a shot, and the roads take thousands of shots.
        image = ImageGrab.grab(xdisplay=self.name).convert("RGB")
        if path.endswith(".png"):
            image.save(path, compress_level=1)
        else:
            image.save(path)
        return image

    def settle(self, seconds=0.6):
        time.sleep(seconds)

    def close(self):
        if self.running():
            os.killpg(self.program.pid, signal.SIGKILL)
            self.program.wait()
        self.bus.terminate()
        try:
            self.bus.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.bus.kill()
        self.server.terminate()
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()
        shutil.rmtree(self.folder, ignore_errors=True)
