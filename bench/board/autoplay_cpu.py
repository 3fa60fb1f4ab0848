#!/usr/bin/env python3
"""Opens a page with one board that autoplays a long generated game at the
fastest pace a page can give it (a comment on the move it starts on
starts the autoplay and paces it with a sound of two milliseconds) in the
release reader, on a virtual screen, and prints the share of a core the
reader keeps busy over 10 s, once the autoplay has run for 5 s; with SHOT
set, a screenshot to that file at the end. Needs Xvfb and xdotool, and
ImageMagick for SHOT.

  bench/board/autoplay_cpu.py [MOVES [START]]   from the project's root,
                       after the release build; a game of 20,000 moves
                       unless given, the board starting on move 1 unless
                       given (the cost of a step may grow with the moves
                       before it)

It measures time, so it is a benchmark, not a test.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from readerdisplay import RELEASE, ZVK, ReaderDisplay, cpu_seconds  # noqa: E402

SIZE = 19
LETTERS = "ABCDEFGHJKLMNOPQRSTUV"
HEAD = "19\r\n2026-12-17\r\nWhite\r\nBlack\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n"


def game(moves, start, seed=7):
    """Random legal moves with captures, no suicide; a pass when none is found."""
    rng = random.Random(seed)
    grid = [[0] * SIZE for _ in range(SIZE)]

    def group(c, r):
        colour, seen, todo, free = grid[r][c], {(c, r)}, [(c, r)], False
        while todo:
            x, y = todo.pop()
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < SIZE and 0 <= ny < SIZE and (nx, ny) not in seen:
                    if grid[ny][nx] == 0:
                        free = True
                    elif grid[ny][nx] == colour:
                        seen.add((nx, ny))
                        todo.append((nx, ny))
        return seen, free

    text, colour = [], 1
    for _ in range(moves):
        move = "WW"
        for _ in range(50):
            c, r = rng.randrange(SIZE), rng.randrange(SIZE)
            if grid[r][c]:
                continue
            grid[r][c] = colour
            for nx, ny in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)):
                if 0 <= nx < SIZE and 0 <= ny < SIZE and grid[ny][nx] == 3 - colour:
                    stones, free = group(nx, ny)
                    if not free:
                        for x, y in stones:
                            grid[y][x] = 0
            if group(c, r)[1]:
                move = LETTERS[c] + LETTERS[r]
                break
            grid[r][c] = 0
        text.append("%s[%s];" % ("B" if colour == 1 else "W", move))
        colour = 3 - colour
    text[start - 1] = text[start - 1][:-1] + "<C &#P&&#Sshort.wav& /C>;"
    body = "".join(text)
    return HEAD + "\r\n".join(body[i:i + 64] for i in range(0, len(body), 64)) + "\r\n"


def short_wav():
    samples = b"\0\0" * 16  # 2 ms at 8,000 Hz, 16 bits, mono
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16) + b"data" + struct.pack("<I", len(samples)) +
            samples)


def main():
    moves = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    start = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    work = tempfile.mkdtemp(prefix="autoplay-cpu.")
    install = os.path.join(work, "install")
    shutil.copytree(RELEASE + "/demo", install, symlinks=True)
    book = os.path.join(work, "src")
    os.makedirs(book)
    with open(os.path.join(book, "index.txt"), "w") as f:
        f.write('<TITLE>autoplay</TITLE><BOARDSHOW NAME="g" WIDTH=520 HEIGHT=342 XTYPE=1 START=%d SRC="long.wvn">'
                '</BOARDSHOW>' % start)
    with open(os.path.join(book, "long.wvn"), "w") as f:
        f.write(game(moves, start))
    with open(os.path.join(book, "short.wav"), "wb") as f:
        f.write(short_wav())
    packed = os.path.join(install, "books", "autoplay.zvk")
    subprocess.run([ZVK, "pack", book, "-o", packed], check=True, stdout=subprocess.DEVNULL)
    try:
        with ReaderDisplay(work, install, first_display=130) as screen:
            reader = screen.open_book("autoplay.zvk", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                # The sound has no card to play on: the reader says so once;
                # the autoplay takes its pace when the box is closed.
                time.sleep(3)
                subprocess.run(["xdotool", "key", "Return"], env=screen.env)
                time.sleep(5)
                before, began = cpu_seconds(reader.pid), time.monotonic()
                time.sleep(10)
                used, took = cpu_seconds(reader.pid) - before, time.monotonic() - began
                if os.environ.get("SHOT"):
                    subprocess.run(["import", "-window", "root", os.environ["SHOT"]], env=screen.env)
                print("%d moves from move %d: %.1f %% of a core over %.1f s" % (moves, start, 100 * used / took, took))
            finally:
                reader.kill()
                reader.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
