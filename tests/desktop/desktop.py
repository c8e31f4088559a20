"""A real desktop for the programs: a virtual X display with a window manager, real input and
what a user can see.

Xvfb runs on a display number it picks itself, openbox manages the windows, the programs are
started directly (not through a shell) so that their pid finds their windows, input goes through
XTEST (xdotool) at a person's pace, and the outcome is read from the window list, the clipboard
and screenshots of the root window. Every wait polls with a deadline.

Windows programs run under Wine on the same desktop (Wine's windows are X windows, and carry
the pid of the process that Wine started): each in a Wine prefix of its own (WinePrefix).

Needs the Debian packages xvfb, openbox, xdotool, xclip, x11-utils, x11-apps (xwd) and
imagemagick (for PNG files); for Windows programs wine and what scripts/wine-prefix.sh puts into
a prefix.
"""

import fcntl
import hashlib
import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time

# A person's pace: the pause between two keys, and between moving the mouse and clicking.
KEY_DELAY_MS = 60
MOUSE_PAUSE_S = 0.08


def wait_until(condition, timeout=10.0, what="the condition", interval=0.05):
    """Polls condition() until it returns something true and returns that; fails at the
    deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited {timeout:g} s for {what} in vain")
        time.sleep(interval)


class Geometry:
    """A window's place on the screen: its client area and the frame the window manager put
    around it (left, right, top, bottom)."""

    def __init__(self, x, y, width, height, frame):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.frame = frame

    @property
    def outer(self):
        """(left, top, width, height) of the window with its frame and title bar."""
        left, right, top, bottom = self.frame
        return (self.x - left, self.y - top, self.width + left + right,
                self.height + top + bottom)

    def __repr__(self):
        return (f"Geometry(client {self.width}x{self.height}+{self.x}+{self.y}, "
                f"frame {self.frame}, outer {self.outer})")


class Image:
    """A screenshot: width, height and RGB bytes, row by row."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def region(self, area):
        """The pixels of area (left, top, width, height), row by row."""
        left, top, width, height = area
        return b"".join(self.data[(y * self.width + left) * 3:(y * self.width + left + width) * 3]
                        for y in range(top, top + height))

    def find_rectangles(self, colour, area=None, minimum=(4, 4)):
        """Rectangles filled with exactly this colour, found in area (left, top, width,
        height; the whole image by default): each as (left, top, width, height), top to
        bottom. A rectangle is found by its first row of at least minimum[0] pixels of the
        colour and followed downwards while its left edge keeps the colour, so that text
        written inside does not cut it short."""
        left, top, width, height = area or (0, 0, self.width, self.height)
        right = min(left + width, self.width)
        bottom = min(top + height, self.height)
        target = bytes(colour)
        pattern = target * minimum[0]
        found = []
        for y in range(top, bottom):
            row = self.data[(y * self.width + left) * 3:(y * self.width + right) * 3]
            at = row.find(pattern)
            while at >= 0:
                if at % 3:
                    at = row.find(pattern, at + 1)
                    continue
                end = at + len(pattern)
                while row[end:end + 3] == target:
                    end += 3
                x = left + at // 3
                inside = any(r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3] for r in found)
                if not inside:
                    low = y
                    while low < bottom and self.pixel(x, low) == colour:
                        low += 1
                    if low - y >= minimum[1]:
                        found.append((x, y, (end - at) // 3, low - y))
                at = row.find(pattern, end)
        return found

    def runs_in_column(self, x, top, bottom, is_inside):
        """The vertical runs (top, height) of pixels of column x for which is_inside(pixel)
        holds."""
        runs = []
        start = None
        for y in range(top, bottom):
            inside = is_inside(self.pixel(x, y))
            if inside and start is None:
                start = y
            elif not inside and start is not None:
                runs.append((start, y - start))
                start = None
        if start is not None:
            runs.append((start, bottom - start))
        return runs

    def ink_clusters(self, area, axis, gap, is_ink):
        """Groups of ink within area (left, top, width, height) along one axis ("x" for words
        on a line, "y" for lines of a list): each (start, length), separated by at least gap
        pixels without ink."""
        left, top, width, height = area
        if axis == "x":
            marks = [any(is_ink(self.pixel(x, y)) for y in range(top, top + height))
                     for x in range(left, left + width)]
            origin = left
        else:
            marks = [any(is_ink(self.pixel(x, y)) for x in range(left, left + width))
                     for y in range(top, top + height)]
            origin = top
        clusters = []
        start = last = None
        for i, mark in enumerate(marks):
            if not mark:
                continue
            if start is not None and i - last > gap:
                clusters.append((origin + start, last - start + 1))
                start = None
            if start is None:
                start = i
            last = i
        if start is not None:
            clusters.append((origin + start, last - start + 1))
        return clusters


def dark(pixel):
    return sum(pixel) < 3 * 110


class Started:
    """A context manager that starts in _start() and ends in close(), which also cleans up after
    a start that failed half-way."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()


class Desktop(Started):
    """Xvfb with openbox on a display of its own, with the X tools to look at it and to drive
    it. Use as a context manager; everything started here ends with it. Without window_manager
    the display starts bare, and start_window_manager() brings openbox later."""

    def __init__(self, width=1920, height=1080, folder=None, window_manager=True):
        self.width, self.height = width, height
        self.window_manager = None
        self._with_window_manager = window_manager
        self._processes = []
        self._own_folder = None
        if folder is None:
            self._own_folder = tempfile.TemporaryDirectory(prefix="symptra-desktop-")
            folder = self._own_folder.name
        self.folder = folder
        self.display = None
        self.env = None

    # Start and stop

    def _start(self):
        self._start_display()
        if self._with_window_manager:
            self.start_window_manager()

    def _start_display(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._processes.append(xvfb)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode()
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(name, None)
        env["DISPLAY"] = self.display
        env["LC_ALL"] = "C.UTF-8"
        env["HOME"] = self.folder
        env["XDG_CONFIG_HOME"] = os.path.join(self.folder, ".config")
        env["XDG_RUNTIME_DIR"] = self._runtime_dir()
        # Under AddressSanitizer (the asan preset), strict string checks take libxkbcommon-x11's
        # strndup of an unterminated X reply, legal C, for an overflow, and every program on the
        # display would stop before its first window.
        if "strict_string_checks=1" in env.get("ASAN_OPTIONS", ""):
            env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"].replace("strict_string_checks=1",
                                                              "strict_string_checks=0")
        self.env = env

    def _runtime_dir(self):
        path = os.path.join(self.folder, ".runtime")
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def start_window_manager(self):
        """Starts openbox and waits until it manages the display; its process is
        self.window_manager."""
        self.window_manager = self.start(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
        wait_until(lambda: re.search(r"window id # 0x", self.x(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)),
            what="openbox to manage the display")

    def start(self, command, cwd=None, **options):
        """Starts a program directly on this display and returns its process; its input is empty
        unless options say otherwise."""
        options.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(command, cwd=cwd or self.folder, env=self.env, **options)
        self._processes.append(process)
        return process

    def close(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self._processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self._processes.clear()
        if self._own_folder:
            self._own_folder.cleanup()
            self._own_folder = None

    # The X tools

    def x(self, *command, check=True, input=None):
        """Runs an X tool on this display and returns its standard output."""
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                input=input, timeout=20)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    # Windows

    def windows_of(self, pid):
        """The visible top-level windows of a process, by the pid they carry."""
        out = self.x("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
        return [int(line) for line in out.split()]

    def window_name(self, window):
        return self.x("xdotool", "getwindowname", str(window), check=False).strip()

    def find_window(self, pid, name, timeout=10.0):
        """Waits for a visible window of the process with exactly this title."""
        return wait_until(
            lambda: next((w for w in self.windows_of(pid) if self.window_name(w) == name), None),
            timeout, f'the window "{name}"')

    def find_window_of_class(self, name, timeout=10.0):
        """Waits for a visible window of this window class, for programs that do not tell
        their pid (xmessage and other Xt programs)."""
        def search():
            out = self.x("xdotool", "search", "--onlyvisible", "--class", name, check=False)
            return int(out.split()[0]) if out.split() else None

        return wait_until(search, timeout, f'a window of class "{name}"')

    def geometry(self, window):
        info = self.x("xwininfo", "-id", str(window))

        def field(label):
            return int(re.search(label + r":\s+(-?\d+)", info).group(1))

        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                        field("Width"), field("Height"), self.frame_extents(window))

    def frame_extents(self, window):
        out = self.x("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
        numbers = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def wait_framed(self, window, timeout=10.0):
        """Waits until the window manager has framed the window and returns its geometry."""
        return wait_until(lambda: any(self.frame_extents(window)) and self.geometry(window),
                          timeout, "the window manager's frame")

    def active_window(self):
        out = self.x("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    def active_windows_seen(self):
        """Starts following the active window as the window manager announces it; returns a
        function that gives every active window announced since, in order, the one active at the
        start first. Unlike polling, it misses no announcement; but each one reads the property
        when it is taken, so on a busy machine a window active only for a moment can be read as
        the one after it."""
        spy = self.start(["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        seen = []

        def follow():
            for line in spy.stdout:
                found = re.search(r"window id # (0x[0-9a-fA-F]+)", line)
                seen.append(int(found.group(1), 16) if found else None)

        threading.Thread(target=follow, daemon=True).start()
        wait_until(lambda: seen, what="the active window to be announced")
        return lambda: list(seen)

    def transient_for(self, window):
        """The window that window is transient for (its owner), or None."""
        out = self.x("xprop", "-id", str(window), "WM_TRANSIENT_FOR", check=False)
        found = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
        return int(found.group(1), 16) if found else None

    def window_states(self, window):
        """The names of the window's _NET_WM_STATE atoms."""
        out = self.x("xprop", "-id", str(window), "_NET_WM_STATE", check=False)
        return set(re.findall(r"_NET_WM_STATE_\w+", out.split("=", 1)[1])) if "=" in out else set()

    def window_icons(self, window):
        """The icons a window gives the window manager (_NET_WM_ICON), as (width, height, pixels)
        with the pixels as ARGB numbers, row after row."""
        # The largest icon alone is 256 × 256 numbers, more than xprop shows by default.
        out = self.x("xprop", "-len", "4000000", "-id", str(window), "-notype", "32c",
                     "_NET_WM_ICON", check=False)
        if "=" not in out:
            return []
        numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
        icons = []
        at = 0
        while at + 2 <= len(numbers):
            width, height = numbers[at], numbers[at + 1]
            icons.append((width, height, numbers[at + 2:at + 2 + width * height]))
            at += 2 + width * height
        return icons

    def stacking(self):
        """The managed windows, bottom to top."""
        out = self.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False)
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]

    def is_on_top(self, window):
        order = self.stacking()
        return bool(order) and order[-1] == window

    def work_area(self):
        """(left, top, width, height) of the area the window manager leaves to windows."""
        out = self.x("xprop", "-root", "_NET_WORKAREA", check=False)
        numbers = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else []
        return tuple(numbers[:4]) if len(numbers) >= 4 else (0, 0, self.width, self.height)

    # Input

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", "--sync", str(int(x)), str(int(y)),
               "sleep", str(MOUSE_PAUSE_S), "click", str(button))

    def move(self, x, y):
        self.x("xdotool", "mousemove", "--sync", str(int(x)), str(int(y)))

    def key(self, *keys):
        """Presses keys one after the other, each a name like "Return", "ctrl+a" or
        "shift+Return"."""
        self.x("xdotool", "key", "--clearmodifiers", "--delay", str(KEY_DELAY_MS), *keys)

    def type(self, text):
        """Types text key by key at a person's pace. Keep to the letters of the keyboard's
        layout: xdotool types any other letter by mapping it to a spare key for a moment, and
        the program can miss such keys and the next click; paste() those."""
        self.x("xdotool", "type", "--clearmodifiers", "--delay", str(KEY_DELAY_MS * 2), text)

    def paste(self, text):
        """Puts text on the clipboard and pastes it with Ctrl+V where the focus is."""
        self.set_clipboard(text)
        self.key("ctrl+v")

    # Clipboard

    def clipboard(self):
        """The clipboard's text, or None while nobody holds it."""
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=20)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def set_clipboard(self, text):
        """Holds text on the clipboard (xclip serves it until someone else takes it)."""
        holder = subprocess.Popen(["xclip", "-i", "-selection", "clipboard", "-quiet"],
                                  env=self.env, stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._processes.append(holder)
        holder.stdin.write(text.encode("utf-8"))
        holder.stdin.close()
        wait_until(lambda: self.clipboard() == text, what="the clipboard to hold the text")

    # Screen

    def screenshot(self, path=None):
        """The whole screen as an Image; also saved as a PNG file when a path is given.

        The root window's picture is put together window by window (ImageMagick's import),
        since X may keep a window's pixels apart from the screen's: a plain dump of the root
        window (xwd -root) can show a freshly opened window black. A window's own picture
        (import -window ID) can be black too when X reuses its id."""
        raw = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True, timeout=60, check=True).stdout
        if len(raw) != self.width * self.height * 3:
            raise RuntimeError(f"a screenshot of {len(raw)} bytes for a {self.width}x"
                               f"{self.height} screen")
        if path:
            subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                            "rgb:-", path], input=raw, check=True, timeout=60)
        return Image(self.width, self.height, raw)

    def window_image(self, window):
        """A window's own picture, in its coordinates (a plain dump of the window: for a menu
        or list that has just opened)."""
        raw = subprocess.run(["xwd", "-id", str(window), "-silent"], env=self.env,
                             capture_output=True, timeout=30, check=True).stdout
        return _read_xwd(raw)


def _read_xwd(raw):
    # An X window dump: a header of 32-bit big-endian fields, the window name, the colour
    # map, then the pixels of a true-colour screen, three or four bytes each, in the byte
    # order the header names.
    fields = struct.unpack(">25I", raw[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = (fields[7], fields[11], fields[12],
                                                           fields[19])
    size = bits_per_pixel // 8
    if size not in (3, 4):
        raise RuntimeError(f"screenshots need a 24-bit screen, not {bits_per_pixel} bits")
    start = header_size + 12 * colours
    pixels = raw[start:start + bytes_per_line * height]
    if bytes_per_line != width * size:
        pixels = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + width * size]
                          for y in range(height))
    red, green, blue = (2, 1, 0) if byte_order == 0 else (size - 3, size - 2, size - 1)
    rgb = bytearray(width * height * 3)
    rgb[0::3] = pixels[red::size]
    rgb[1::3] = pixels[green::size]
    rgb[2::3] = pixels[blue::size]
    return Image(width, height, bytes(rgb))


SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
# A Russian Windows: Wine takes the ANSI code page, 1251, from the locale.
WINE_LOCALE = "ru_RU.UTF-8"
WINE_CODE_PAGE = "cp1251"


class WinePrefix(Started):
    """A Wine prefix of the desktop's own for the Windows programs started on it, as a fresh
    Windows with the fonts of scripts/wine-prefix.sh, under a Russian locale, at the given dots
    per inch (LogPixels). It is a copy of a template prepared once in the folder that
    SYMPTRA_WINE_TEMPLATE names (a fresh prefix each time without it): preparing takes tens of
    seconds, copying a few. Its Wine server ends with it."""

    def __init__(self, desktop, dpi=96):
        self.desktop = desktop
        self.dpi = dpi
        self.path = os.path.join(desktop.folder, "wine")
        self.env = desktop.env
        self.env.update(WINEPREFIX=self.path, WINEDEBUG="-all", LC_ALL=WINE_LOCALE)

    def _start(self):
        template = os.environ.get("SYMPTRA_WINE_TEMPLATE")
        if template:
            shutil.copytree(_prepared_template(template, self.env), self.path, symlinks=True)
        else:
            _prepare_prefix(self.env)
        if self.dpi != 96:
            self.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", self.dpi)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, check=False, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, *command):
        """Runs a Windows program to its end and returns its exit code."""
        return subprocess.run(["wine", *command], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300).returncode

    def reg_add(self, key, name, kind, value):
        if self.run("reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f") != 0:
            raise RuntimeError(f"reg add {key} {name} failed")

    def drive(self, *parts):
        """A path on the prefix's drive C:, as a Linux path."""
        return os.path.join(self.path, "drive_c", *parts)


def _prepare_prefix(env):
    subprocess.run(["bash", os.path.join(SCRIPTS, "wine-prefix.sh")], env=env, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=300)


def _prepared_template(folder, env):
    """The template prefix in folder/prefix, prepared by the first test that needs it (the others
    wait for it) and again when scripts/wine-prefix.sh has changed."""
    with open(os.path.join(SCRIPTS, "wine-prefix.sh"), "rb") as script:
        key = hashlib.sha256(script.read()).hexdigest()
    os.makedirs(folder, exist_ok=True)
    prefix = os.path.join(folder, "prefix")
    marker = os.path.join(folder, "prepared-by")
    with open(os.path.join(folder, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(marker):
            with open(marker) as file:
                if file.read() == key:
                    return prefix
        shutil.rmtree(prefix, ignore_errors=True)
        own = dict(env, WINEPREFIX=prefix)
        _prepare_prefix(own)
        subprocess.run(["wineserver", "-k"], env=own, check=False, timeout=60)
        with open(marker, "w") as file:
            file.write(key)
    return prefix


class Program:
    """One of our executables running on a desktop in a working folder of its own; a Windows
    one (.exe) under Wine, in the desktop's Wine prefix."""

    def __init__(self, desktop, executable, folder):
        self.desktop = desktop
        self.folder = folder
        command = [os.path.abspath(executable)]
        # Wine starts its own services in a new prefix first: a first window takes longer.
        self.patience = 15.0
        if executable.lower().endswith(".exe"):
            command.insert(0, "wine")
            self.patience = 60.0
        self.process = desktop.start(command, cwd=folder, stdout=subprocess.DEVNULL,
                                     stderr=None)

    @property
    def pid(self):
        return self.process.pid

    def window(self, name, timeout=None):
        return self.desktop.find_window(self.pid, name, timeout or self.patience)

    def windows(self):
        return self.desktop.windows_of(self.pid)

    def wait_exit(self, timeout=10.0):
        wait_until(lambda: self.process.poll() is not None, timeout, "the program to end")
        return self.process.returncode

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
