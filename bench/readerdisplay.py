"""What the benchmarks that run the release reader on a virtual screen
share: the programs of the release build, a screen of its own for each
reader, the environment that keeps the reader's home, registry and
install apart from the machine's, and the reader's CPU time.

Import it from a benchmark's folder with the bench folder on the path:

  sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
  import readerdisplay
"""
import os
import subprocess
import time

RELEASE = "build/release"
READER = RELEASE + "/apps/reader/TelvoReader.exe"
ZVK = RELEASE + "/tools/zvk/zvk"
SCRAMBLE = RELEASE + "/tools/scramble/scramble"
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """The CPU seconds of the process, all its threads, user and system."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def free_display(first):
    n = first
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return n


class ReaderDisplay:
    """A virtual screen of its own (Xvfb, 1280 x 900) for a reader of the
    install folder `install`, its home and runtime folders made in `work`.
    Use it in a with statement: the screen ends with it."""

    def __init__(self, work, install, first_display=120):
        display = free_display(first_display)
        self.env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
                        GOREADER_EXEDIR=install, DISPLAY=":%d" % display,
                        GOREADER_REGISTRY=os.path.join(work, "reg.ini"))
        self.env.pop("QT_QPA_PLATFORM", None)
        self.install = install
        self.display = display
        self.xvfb = None

    def __enter__(self):
        os.makedirs(self.env["HOME"])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.xvfb = subprocess.Popen(["Xvfb", ":%d" % self.display, "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % self.display):
                break
            time.sleep(0.1)
        return self

    def __exit__(self, *error):
        self.xvfb.terminate()
        self.xvfb.wait()

    def open_book(self, book, **popen):
        """Starts the reader on the book `book` of the install's books
        folder, as a program of the installation hands it over."""
        arg = subprocess.run([SCRAMBLE, "LOCALOPEN %s/books\\%s" % (self.install, book)], check=True,
                             capture_output=True, text=True).stdout.strip()
        return subprocess.Popen([READER, arg], env=self.env, **popen)
