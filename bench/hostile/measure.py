#!/usr/bin/env python3
"""Opens each hostile book of books.py in the release reader, on an install
that holds a saved record, a downloaded book in data\\ and the sample book,
both on the shelf, each on its own virtual screen, and measures the reader
over its first 15 s: CPU seconds (all its threads), peak memory, bytes
written, the cores it uses in the last 5 s, then the time from TERM to its
end, and whether the user's files are whole after it.

  bench/hostile/measure.py [NAME...]      from the project's root, after the
                                          release build; all books without names

Prints one row a book; screenshots at 14 s go to build/release/hostile/NAME.png.
It measures time, so it is a benchmark, not a test.
"""
import hashlib
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from readerdisplay import RELEASE, ZVK, ReaderDisplay, cpu_seconds  # noqa: E402

SHELFFILE = RELEASE + "/tools/shelffile/shelffile"
HERE = os.path.dirname(os.path.abspath(__file__))
RUN_SECONDS = int(os.environ.get("RUN_SECONDS", "15"))
PLAYERS = 20000


def tree(pid):
    """The process and its threads: CPU seconds, peak resident MB, bytes written."""
    cpu = cpu_seconds(pid)
    peak = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1]) / 1024
    written = 0
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            if line.startswith("write_bytes:"):
                written = int(line.split()[1])
    return cpu, peak, written / (1 << 20)


def ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def make_install(work):
    install = os.path.join(work, "install")
    shutil.copytree(RELEASE + "/demo", install, symlinks=True)
    data = os.path.join(install, "data")
    os.makedirs(data, exist_ok=True)
    shutil.copy(os.path.join(install, "system", "help.zvk"), os.path.join(data, "5071234.zvk"))
    with open(os.path.join(data, "indexFile.idx"), "wb") as f:
        f.write(b"1$game$")
    shutil.copy("samples/records/ko.wvn", os.path.join(data, "1.WVN"))
    # The sample shelf with the downloaded book on its first shelf.
    with open("samples/shelf/tryShell.txt", "rb") as f:
        lines = [line.rstrip(b"\r") for line in f.read().split(b"\n") if line.strip()]
    first = lines[0].rsplit(b";", 2)
    lines[0] = first[0] + b";2;"
    lines.insert(2, b"FBook;2026;2026-12-01 10:00:00;Au;Go;data\\5071234.zvk;2;")
    plain = os.path.join(work, "shelf.txt")
    with open(plain, "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")
    subprocess.run([SHELFFILE, plain, "-o", os.path.join(install, "system", "tryShell.shl")], check=True,
                   stdout=subprocess.DEVNULL)
    return install


def user_files(install):
    """The user's files: their bytes' digests, the shelf by its plain lines."""
    kept = {}
    for name in ("books/gobook.zvk", "data/5071234.zvk", "data/indexFile.idx", "data/1.WVN"):
        path = os.path.join(install, name)
        kept[name] = hashlib.sha256(open(path, "rb").read()).hexdigest() if os.path.exists(path) else "(gone)"
    shelf = open(os.path.join(install, "system", "tryShell.shl"), "rb").read()
    kept["shelf"] = [line[1::2] for line in shelf.split(b"\r\n") if line]
    return kept


class GoServer:
    """Sends a list of 20,000 players at every connection and notes when a
    line asking to observe a game arrives."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.port = self.sock.getsockname()[1]
        self.observed = None
        self.seen = ""
        self.sent = None
        lines = ["210003 --start--"] + ["210003 p%d Player%d 1200 5d 10 3 2 CHN p1 0 5 1" % (k, k)
                                         for k in range(PLAYERS)] + ["210003 --stop--"]
        self.list = ("\r\n".join(lines) + "\r\n").encode()
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            conn.sendall(b"200002")
            got = b""
            used = 0
            while True:
                try:
                    chunk = conn.recv(4096)
                except OSError:
                    break
                if not chunk:
                    break
                got += chunk
                # The login, then the lists when the client asks for them.
                while b"\r" in got[used:]:
                    end = got.index(b"\r", used)
                    line = got[used:end].strip()
                    used = end + 1
                    if line.startswith(b"300002 "):
                        conn.sendall(b"200003")
                    elif line.startswith(b"300003 "):
                        conn.sendall(b"200004\r\n")
                    elif line == b"310012":
                        conn.sendall(self.list)
                        self.sent = time.monotonic()
                    elif line.startswith(b"observe 7") and self.observed is None:
                        self.observed = time.monotonic()
                        self.seen = line[len(b"observe 7"):].decode()


def red_squares(png):
    """The separate red squares of a screenshot: the drawing's items shown."""
    ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    header, pixels = ppm.split(b"\n", 3)[:3], ppm.split(b"\n", 3)[3]
    width, height = map(int, header[1].split())
    red = bytearray(1 if pixels[i] > 200 and pixels[i + 1] < 60 and pixels[i + 2] < 60 else 0
                    for i in range(0, 3 * width * height, 3))
    squares = 0
    for start in range(width * height):
        if not red[start]:
            continue
        squares += 1
        red[start] = 0
        stack = [start]
        while stack:
            at = stack.pop()
            x, y = at % width, at // width
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < width and 0 <= ny < height and red[ny * width + nx]:
                    red[ny * width + nx] = 0
                    stack.append(ny * width + nx)
    return squares


def run(name, books, shots):
    work = tempfile.mkdtemp(prefix="hostile-%s." % name)
    install = make_install(work)
    # "sample" is the sample book as the install holds it.
    book = "gobook.zvk" if name == "sample" else name + ".zvk"
    server = None
    if name == "players":
        server = GoServer()
        subprocess.run([sys.executable, os.path.join(HERE, "books.py"), "--players", str(server.port), books, ZVK],
                       check=True, stdout=subprocess.DEVNULL)
    if name != "sample":
        shutil.copy(os.path.join(books, book), os.path.join(install, "books", book))
    before = user_files(install)
    log = open(os.path.join(work, "reader.log"), "wb")
    with ReaderDisplay(work, install) as screen:
        env = screen.env
        start = time.monotonic()
        reader = screen.open_book(book, stdout=log, stderr=subprocess.STDOUT)
        row = {"name": name}
        clicked = None
        at10 = None
        try:
            while time.monotonic() - start < RUN_SECONDS and not ended(reader.pid):
                elapsed = time.monotonic() - start
                if at10 is None and elapsed >= 10:
                    at10 = (elapsed, tree(reader.pid)[0])
                if server and clicked is None and server.sent and time.monotonic() - server.sent > float(os.environ.get("CLICK_AFTER", "0.5")):
                    # The link stands at the top left of the window's page.
                    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(reader.pid)], env=env,
                                             capture_output=True, text=True).stdout.split()
                    place = subprocess.run(["xdotool", "getwindowgeometry"] + windows[:1], env=env, capture_output=True,
                                           text=True).stdout
                    if windows and "Position: " in place:
                        x, y = place.split("Position: ")[1].split()[0].split(",")
                        clicked = time.monotonic()
                        subprocess.run(["xdotool", "mousemove", str(int(x) + 40), str(int(y) + 13), "click", "1"],
                                       env=env)
                if shots and elapsed >= 14 and not os.path.exists(os.path.join(shots, name + ".png")):
                    subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], env=env)
                time.sleep(0.05)
            if ended(reader.pid):
                row["note"] = "ended by itself after %.1f s" % (time.monotonic() - start)
                reader.wait()
            else:
                cpu, peak, written = tree(reader.pid)
                elapsed = time.monotonic() - start
                row.update(cpu=cpu, peak=peak, written=written)
                if at10:
                    row["cores"] = (cpu - at10[1]) / (elapsed - at10[0])
                term = time.monotonic()
                reader.terminate()
                while not ended(reader.pid) and time.monotonic() - term < 20:
                    time.sleep(0.005)
                row["term"] = time.monotonic() - term
                if not ended(reader.pid):
                    reader.kill()
                    row["note"] = "killed 20 s after TERM"
                reader.wait()
        finally:
            if reader.poll() is None:
                reader.kill()
                reader.wait()
    if server:
        row["click"] = (server.observed - clicked) if server.observed and clicked else None
        row["note"] = "events handled before the click:" + server.seen
        if not server.sent:
            row["note"] = "the reader never connected"
        elif not clicked:
            row["note"] = "no window to click"
        server.sock.close()
    if name == "drawing" and shots and os.path.exists(os.path.join(shots, name + ".png")):
        row["note"] = "%d of its 1,000 squares shown" % red_squares(os.path.join(shots, name + ".png"))
    after = user_files(install)
    row["whole"] = "yes" if after == before else "NO: " + ", ".join(k for k in before if before[k] != after[k])
    shutil.rmtree(work, ignore_errors=True)
    return row


def show(row):
    def f(key, form):
        return form % row[key] if row.get(key) is not None else "-"
    print("| %-11s | %6s | %7s | %9s | %5s | %5s | %s | %s %s" % (
        row["name"], f("cpu", "%.2f"), f("peak", "%.0f"), f("written", "%.1f"), f("cores", "%.2f"),
        f("term", "%.2f"), row["whole"], ("click %.2f s" % row["click"]) if row.get("click") is not None else "",
        row.get("note", "")), flush=True)


def main():
    books = os.path.join(RELEASE, "hostile", "books")
    shots = os.path.join(RELEASE, "hostile")
    os.makedirs(books, exist_ok=True)
    # The books are written once; delete the folder to write them again.
    if not os.path.exists(os.path.join(books, "drawing.zvk")):
        subprocess.run([sys.executable, os.path.join(HERE, "books.py"), books, ZVK, shutil.which("convert")],
                       check=True, stdout=subprocess.DEVNULL)
    names = sorted(f[:-4] for f in os.listdir(books) if f.endswith(".zvk") and f != "players.zvk") + ["players"]
    names = sys.argv[1:] or ["sample"] + names
    for name in names:
        if os.path.exists(os.path.join(shots, name + ".png")):
            os.remove(os.path.join(shots, name + ".png"))
    print("| input       | CPU s  | peak MB | written MB| cores | TERM s | user's files whole")
    for name in names:
        show(run(name, books, shots))


if __name__ == "__main__":
    main()
