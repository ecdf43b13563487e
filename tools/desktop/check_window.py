#!/usr/bin/env python3
"""Drives the windowed game the way a desktop player does, with real X events on a virtual
screen (Xvfb) under a window manager (openbox), and checks what the player would see:

  1. in a landscape window the portrait picture stands between black bars;
  2. holding the space bar starts the run and drives the car;
  3. P opens the pause window (the picture dims) and Escape closes it again;
  4. F11 (or Alt+Enter) fills the screen and again gives the window its size back;
  5. the window reopens at the size and place it was closed at, and there the play button,
     pressed with the mouse, starts the run;
  6. closed in full screen it reopens in full screen, and leaves it for its old place.

Needs Xvfb, openbox, xdotool and xwd (tools/setup.sh installs them); exits 77 (skipped) when one
is missing, 1 on a failed check.
    python3 tools/desktop/check_window.py build/crossway [--shots DIR]"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xshot  # noqa: E402

SCREEN = (1600, 1000)
LANDSCAPE = (1200, 600)
SKIP = 77


class Failed(Exception):
    pass


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        raise Failed(what)


class Desktop:
    """A virtual screen with a window manager; everything it starts it stops."""

    def __init__(self):
        self.processes = []
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN,
                                 "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, ALSOFT_DRIVERS="null", LP_NUM_THREADS="2")
        for name in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        # Under the sanitizers a windowed game's exit shows the X, D-Bus and GL driver libraries'
        # own leftovers, not the game's: memory errors still fail it, leak reports are not asked.
        self.env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        self.processes.append(subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        time.sleep(1.0)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, stdout=subprocess.PIPE,
                              text=True, timeout=30).stdout

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


class Game:
    def __init__(self, desktop, binary, data):
        self.desktop = desktop
        self.process = subprocess.Popen([binary, "--data-dir", data, "--report"], env=desktop.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        desktop.processes.append(self.process)
        self.window = None
        deadline = time.time() + 30
        while time.time() < deadline and not self.window:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Crossway$"], env=desktop.env,
                                   stdout=subprocess.PIPE, text=True).stdout.split()
            self.window = found[0] if found else None
            time.sleep(0.3)
        check(self.window is not None, "the game opens its window")
        desktop.xdotool("windowactivate", "--sync", self.window)
        time.sleep(2.0)  # the title settles

    def geometry(self):
        values = dict(line.split("=") for line in self.desktop.xdotool("getwindowgeometry", "--shell",
                                                                       self.window).split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def key(self, *keys):
        self.desktop.xdotool("key", "--window", self.window, *keys)

    def hold(self, key, seconds):
        self.desktop.xdotool("keydown", "--window", self.window, key)
        time.sleep(seconds)
        self.desktop.xdotool("keyup", "--window", self.window, key)

    def click(self, x, y):
        self.desktop.xdotool("mousemove", "--window", self.window, x, y, "click", 1)

    def quit(self):
        """Closed as a window manager closes it; returns the report."""
        self.key("alt+F4")
        out, err = self.process.communicate(timeout=60)
        if self.process.returncode != 0:
            print(err[-3000:])
        check(self.process.returncode == 0, "the game ends cleanly when its window is closed (%d)"
              % self.process.returncode)
        try:
            return json.loads(out.strip().splitlines()[-1])
        except (ValueError, IndexError):
            raise Failed("no report at exit:\n" + err[-2000:])


def picture_in(width, height):
    """Where the game puts its picture in a window of that size (as engine/render/Letterbox)."""
    if width * 16 > height * 9:
        w = (height * 9 + 8) // 16
        return (width - w) // 2, 0, w, height
    h = (width * 16 + 4) // 9
    return 0, (height - h) // 2, width, h


def look(desktop, shots, name):
    """A quick look at the screen (every 4th pixel); the full picture kept when asked for."""
    if shots:
        w, h, rows = xshot.grab(desktop.display)
        xshot.write_png(os.path.join(shots, name + ".png"), w, h, rows)
        return [row[::4] for row in rows[::4]]
    return xshot.grab(desktop.display, 4)[2]


def mean(rows, x0, y0, x1, y1):
    """Mean brightness (0-255) of a screen rectangle in a quick look."""
    values = [sum(px) / 3 for row in rows[y0 // 4:y1 // 4] for px in row[x0 // 4:x1 // 4]]
    return sum(values) / max(1, len(values))


def run(binary, shots):
    desktop = Desktop()
    data = tempfile.mkdtemp(prefix="crossway-window-")
    try:
        game = Game(desktop, binary, data)
        desktop.xdotool("windowsize", "--sync", game.window, *LANDSCAPE)
        time.sleep(1.5)
        x, y, w, h = game.geometry()
        check((w, h) == LANDSCAPE, "the window takes a landscape size (%dx%d)" % (w, h))
        px, py, pw, ph = picture_in(w, h)
        rows = look(desktop, shots, "landscape")
        left = mean(rows, x + 4, y + 40, x + px - 4, y + h - 40)
        right = mean(rows, x + px + pw + 4, y + 40, x + w - 4, y + h - 40)
        middle = mean(rows, x + px + 8, y + 8, x + px + pw - 8, y + h - 8)
        check(left < 3 and right < 3, "the bars beside the picture are black (%.1f, %.1f)" % (left, right))
        check(middle > 60, "the picture fills its place in the middle (brightness %.0f)" % middle)

        game.hold("space", 3.0)
        time.sleep(0.5)
        game.key("p")
        time.sleep(1.0)
        # The road below the pause panel and above the banner: scene only, dimmed or not.
        band = (x + px, y + int(h * 0.68), x + px + pw, y + int(h * 0.85))
        paused = mean(look(desktop, shots, "paused"), *band)
        game.key("Escape")
        time.sleep(1.0)
        resumed = mean(look(desktop, shots, "resumed"), *band)
        check(paused < resumed * 0.75, "P dims the picture under the pause window and Escape closes it "
              "(brightness %.0f, then %.0f)" % (paused, resumed))

        game.key("F11")
        time.sleep(1.5)
        full = game.geometry()
        check(full[2:] == SCREEN, "F11 fills the screen (%dx%d)" % full[2:])
        look(desktop, shots, "fullscreen")
        game.key("F11")
        time.sleep(1.5)
        back = game.geometry()
        check(back[2:] == LANDSCAPE, "F11 again gives the window its size back (%dx%d)" % back[2:])
        game.key("alt+Return")
        time.sleep(1.5)
        full = game.geometry()
        game.key("alt+Return")
        time.sleep(1.5)
        back = game.geometry()
        check(full[2:] == SCREEN and back[2:] == LANDSCAPE, "Alt+Enter does the same (%dx%d, then %dx%d)"
              % (full[2:] + back[2:]))

        desktop.xdotool("windowmove", "--sync", game.window, 120, 90)
        time.sleep(1.0)
        placed = game.geometry()
        report = game.quit()
        check(report.get("runsStarted") == 1, "holding space started the run")
        check(report.get("score", 0) >= 3, "holding space drove the car (score %s)" % report.get("score"))
        check("UI/UIPause" in report.get("windowsOpened", []), "the pause window was opened")

        game = Game(desktop, binary, data)
        again = game.geometry()
        check(again == placed, "the window reopens where it was closed (%s, was %s)" % (again, placed))
        px, py, pw, ph = picture_in(again[2], again[3])
        # The play button: 138 reference pixels up from the bottom, in the middle.
        game.click(px + pw // 2, again[3] - round(138 * ph / 1920))
        time.sleep(1.5)
        game.key("F11")
        time.sleep(1.5)
        report = game.quit()
        check(report.get("runsStarted") == 1 and report.get("score") == 0,
              "in the landscape window the play button, clicked, starts the run")

        # Closed in full screen: it reopens so, and leaving full screen gives back the window's place.
        game = Game(desktop, binary, data)
        check(game.geometry()[2:] == SCREEN, "closed in full screen, the game reopens in full screen")
        game.key("F11")
        time.sleep(1.5)
        check(game.geometry() == placed, "out of full screen the window is where it was (%s)" % (game.geometry(),))
        game.quit()
    finally:
        desktop.close()
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--shots", help="keep full screenshots in this folder")
    args = parser.parse_args()
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "xwd") if not shutil.which(tool)]
    if missing:
        print("skipped: %s not installed (tools/setup.sh installs them)" % ", ".join(missing))
        return SKIP
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    try:
        run(os.path.abspath(args.binary), args.shots)
    except (Failed, subprocess.SubprocessError) as e:
        print("window check failed: %s" % e)
        return 1
    print("window check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
