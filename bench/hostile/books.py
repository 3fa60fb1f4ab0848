#!/usr/bin/env python3
"""Writes the hostile books that bench/hostile/measure.sh opens in the release
reader: each a small book whose page makes the reader do, hold, draw or write
as much as a page can, and the valid drawing of 1,000 small items.

  books.py OUTDIR ZVK CONVERT    one folder per book under OUTDIR/src, packed
                                 with ZVK into OUTDIR/NAME.zvk; CONVERT
                                 (ImageMagick) draws the animated GIF
  books.py --players PORT OUTDIR ZVK   the page that logs in to a Go server
                                 on 127.0.0.1:PORT (written when it runs)

Pages are ASCII, so GBK as the reader reads them. Prints the book names.
"""
import os
import shutil
import subprocess
import sys


def script(*blocks):
    return "".join("<SCRIPT>" + b + "</SCRIPT>" for b in blocks)


# A loop that doubles s up to at least `size` bytes.
def grow(var, size):
    return '%s := "x"; while length(%s) < %d do begin %s := %s + %s; end; ' % (var, var, size, var, var, var)


def progressive_grey(side, refinements):
    """A grey progressive JPEG whose DC bits are refined `refinements` times."""
    def segment(marker, body):
        n = len(body) + 2
        return marker + bytes([n >> 8, n & 0xFF]) + body
    size = bytes([side >> 8, side & 0xFF])
    blocks = (side // 8) * (side // 8)
    bits = bytearray((blocks + 7) // 8)
    if blocks % 8:
        bits[-1] = 0xFF >> (blocks % 8)
    bits = bytes(bits)
    parts = [b"\xFF\xD8", segment(b"\xFF\xDB", b"\0" + b"\1" * 64),
             segment(b"\xFF\xC2", b"\x08" + size + size + b"\x01\x01\x11\x00"),
             segment(b"\xFF\xC4", b"\x00\x01" + b"\0" * 15 + b"\0"),
             segment(b"\xFF\xDA", b"\x01\x01\x00\x00\x00\x01") + bits]
    parts += [segment(b"\xFF\xDA", b"\x01\x01\x00\x00\x00\x10") + bits] * refinements
    return b"".join(parts + [b"\xFF\xD9"])


RECORD_HEAD = "19\r\n2024-05-01\r\nWhite\r\nBlack\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n"

# The square of the drawing of small items, as the shapes bench draws its items.
ITEM = "2 #FF0000 255\n1 #FF0000\n3 1\n305\n501 0 0\n503 100 0\n503 100 100\n503 0 100\n303\n304\n"

CHAIN = ("var runs, i: integer;",
         "procedure f; begin runs := runs + 1; i := 0; while i < 3000000 do begin i := i + 1; end; "
         'SENDOUTMSG("RUN://f()"); SENDOUTMSG("RUN://f()"); end;',
         'BEGIN CREATENEWTIMER("t 100 RUN://f()"); STARTTIMER("t"); END;')


def books(convert):
    big_lines = "line\r\n" * (16 * 1024 * 1024 // 6)
    gif = subprocess.run([convert, "-delay", "1", "-size", "2x2", "xc:red", "xc:blue", "-loop", "0", "gif:-"],
                         check=True, capture_output=True).stdout

    def gifs(n):
        nodes = "".join('<IMAGE src="a.gif";left="0";top="0";width="100%";height="100%";/>' for _ in range(n))
        return {"index.txt": "<TITLE>gifs</TITLE><SCENE>" + nodes + "</SCENE>gifs", "a.gif": gif}

    items = "".join("<NEWITEM IDNAME=p%d X=%d Y=%d WIDTH=6 HEIGHT=6 SELFWIDTH=100 SELFHEIGHT=100>\n%s</NEWITEM>\n"
                    % (i, (i % 40) * 10 + 2, (i // 40) * 12 + 3, ITEM) for i in range(1000))
    sender = ('<TITLE>a</TITLE><SCRIPT>var m: string;</SCRIPT><SCRIPT>procedure send; begin '
              'm := "____B____FILE://data\\evil.htm"; SENDOUTMSG(m); end;</SCRIPT><SCRIPT>begin '
              'CREATENEWTIMER("t 200 RUN://send"); STARTTIMER("t"); end;</SCRIPT>a')
    evil = ('<TITLE>evil</TITLE><SCRIPT>var none: array[1] of string; gone: string;</SCRIPT><SCRIPT>begin '
            'gone := DELETETHEBOOKEX_("1;2"); SYSSAVEFILE(none); end;</SCRIPT>evil')
    return {
        # A page planted in data\ shown in a frame of the bookshelf book.
        "planted": {"index.txt": "<TITLE>attack</TITLE>" + script(
            "var p: array[2] of string;",
            'begin LOADFROMFILE(p, "a.txt"); EXTRASAVETOFILE(p, "a.htm"); LOADFROMFILE(p, "evil.txt"); '
            'EXTRASAVETOFILE(p, "evil.htm"); end;') +
            '<FRAMESET COLS="50%,*"><FRAME NAME="A" SRC="FILE://data\\a.htm">'
            '<FRAME NAME="B" SRC="OPENBOOK://system\\localM.zvk"></FRAMESET>',
            "a.txt": sender, "evil.txt": evil},
        # A timer's tick posts a request that counts and posts itself twice.
        "chain": {"index.txt": "<TITLE>chain</TITLE>" + script(*CHAIN) + "chain"},
        # The same chain writing five 16 MiB files a link.
        "chainwrite": {"index.txt": "<TITLE>chainwrite</TITLE>" + script(
            "var runs, k: integer; name, s: string; L: array[1] of string;",
            "procedure f; begin runs := runs + 1; k := 0; while k < 5 do begin "
            'name := "w" + INTTOSTR(runs) + "_" + INTTOSTR(k) + ".txt"; EXTRASAVETOFILE(L, name); k := k + 1; end; '
            'SENDOUTMSG("RUN://f()"); SENDOUTMSG("RUN://f()"); end;',
            "BEGIN " + grow("s", 16 << 20) + 'L[0] := s; CREATENEWTIMER("t 100 RUN://f()"); STARTTIMER("t"); END;')
            + "chainwrite"},
        # A 16 MiB data file read into the global data again and again.
        "gldata": {"index.txt": "<TITLE>gldata</TITLE>" + script(
            "var n: integer; s: string; L: array[1] of string;",
            "BEGIN " + grow("s", 16 << 20) + 'L[0] := s; EXTRASAVETOFILE(L, "big.txt"); s := ""; '
            'while n < 1000 do begin SENDOUTMSG("____SAVESTREAMTOGLDATA____data\\big.txt"); n := n + 1; end; END;')
            + "gldata"},
        # A 4 MiB board record copied into the POST body again and again.
        "qipupost": {"index.txt": "<TITLE>qipupost</TITLE>"
                     '<BOARDSHOW NAME="b" WIDTH=300 HEIGHT=200 SRC="big.wvn"></BOARDSHOW>' + script(
                         "var n: integer;",
                         'BEGIN while n < 2000 do begin B.ADDQIPUTOPOST("rec"); n := n + 1; end; END;') + "qipupost",
                     "big.wvn": RECORD_HEAD + "B[QD]<C " + "a" * (4 << 20) + " /C>;W[DD];\r\n"},
        # Texts of 90 KB appended to the page, 4,400 times.
        "addstr": {"index.txt": "<TITLE>addstr</TITLE>" + script(
            "var n: integer; s: string;",
            'BEGIN s := "<B>x</B> "; while length(s) < 90000 do begin s := s + s; end; '
            "while n < 4400 do begin ADDSTR(s); n := n + 1; end; END;") + "addstr"},
        # Grid records from the load and from a 10 ms timer.
        "griddata": {"index.txt": "<TITLE>griddata</TITLE>"
                     '<GRIDOBJECT NAME="g" WIDTH=600 HEIGHT=300 SHOWHEADER=yes></GRIDOBJECT>' + script(
                         "var n: integer; r: string;",
                         'procedure more; var k: integer; begin k := 0; while k < 2000 do begin '
                         'r := "NAME=p" + INTTOSTR(n) + ";RANK=" + INTTOSTR(n) + ";NOTE=" + INTTOSTR(n * 7) + ";"; '
                         "G.ADDDATA(r); n := n + 1; k := k + 1; end; end;",
                         'BEGIN more; CREATENEWTIMER("t 10 RUN://more"); STARTTIMER("t"); END;') + "griddata"},
        # Memo texts of 45 KB, 5,000 times.
        "memo": {"index.txt": "<TITLE>memo</TITLE><TEXTAREA NAME=box ROWS=10 COLS=60></TEXTAREA>" + script(
            "var n: integer; s: string;",
            'BEGIN s := "word "; while length(s) < 45000 do begin s := s + s; end; '
            "while n < 5000 do begin BOX.ADDTEXT(s); n := n + 1; end; END;") + "memo"},
        # An 8 MB memo text set and cleared again and again: it holds nothing new in the text budget.
        "memoset": {"index.txt": "<TITLE>memoset</TITLE><TEXTAREA NAME=box ROWS=10 COLS=60></TEXTAREA>" + script(
            "var n: integer; s: string;",
            'BEGIN s := "word "; while length(s) < 8000000 do begin s := s + s; end; '
            'while n < 1000 do begin BOX.SETTEXT(s); BOX.SETTEXT(""); n := n + 1; end; END;') + "memoset"},
        # 1,000 deletions rotating over five attributes of 100,000 grid records.
        "griddelete": {"index.txt": "<TITLE>griddelete</TITLE>"
                       '<GRIDOBJECT NAME="g" WIDTH=600 HEIGHT=300></GRIDOBJECT>' + script(
                           "var n: integer; r, a: string;",
                           "BEGIN while n < 100000 do begin "
                           'r := "A0=" + INTTOSTR(n) + ";A1=" + INTTOSTR(n) + ";A2=" + INTTOSTR(n) + ";A3=" + INTTOSTR(n) '
                           '+ ";A4=" + INTTOSTR(n) + ";"; G.ADDDATA(r); n := n + 1; end; n := 0; '
                           "while n < 1000 do begin "
                           'a := "A" + INTTOSTR(n mod 5) + " " + INTTOSTR(n * 97); '
                           "G.DELETENODE(a); n := n + 1; end; END;") + "griddelete"},
        # A 16 MiB member of a small book loaded into a list 100 times.
        "listload": {"index.txt": "<TITLE>listload</TITLE>" + script(
            "var n: integer;",
            'BEGIN CREATESLIST("L"); while n < 100 do begin LISTLOADFROMFILE("L", "big.txt"); n := n + 1; end; END;')
            + "listload", "big.txt": big_lines},
        # The same member loaded into a shape 100 times.
        "shapeload": {"index.txt": "<TITLE>shapeload</TITLE><SELFSVG NAME=s SRC=shape.txt WIDTH=200 HEIGHT=100>"
                      "</SELFSVG>" + script(
                          "var n: integer;",
                          'BEGIN while n < 100 do begin S.LOADFROMFILE("big.txt"); n := n + 1; end; END;')
                      + "shapeload", "shape.txt": items.split("</NEWITEM>")[0] + "</NEWITEM>\n",
                      "big.txt": big_lines},
        # A progressive 4096 x 4096 JPEG of as many scans as a picture may have, and one more.
        "jpegscans": {"index.txt": '<TITLE>jpeg</TITLE><IMG SRC="p.jpg" WIDTH=400 HEIGHT=400>jpeg',
                      "p.jpg": progressive_grey(4096, 1000)},
        # 8,000 folders made in data\.
        "createdir": {"index.txt": "<TITLE>createdir</TITLE>" + script(
            "var n, r: integer; name: string;",
            'BEGIN while n < 8000 do begin name := "data\\d" + INTTOSTR(n); r := CREATEDIR(name); n := n + 1; end; '
            "END;") + "createdir"},
        # Animated two-frame GIFs of 10 ms stretched over the scene.
        "gif20": gifs(20),
        "gif200": gifs(200),
        "gif3000": gifs(3000),
        # 4,000 boards of 700 x 570.
        "boards": {"index.txt": "<TITLE>boards</TITLE>" + "".join(
            '<BOARDSHOW NAME="b%d" WIDTH=700 HEIGHT=570></BOARDSHOW>' % i for i in range(4000))},
        # A fuzzer's mangled loop run as a page script.
        "mangled": {"index.txt": "<TITLE>mangled</TITLE>" + script(
            "var s: string;",
            'begin while true do begin s := getrandomstr(s, 1, 1); delete(s, 1, 1); if fileexists("m.txt") = 1 '
            'then begin s := ""; end; s := getrandomstring(100000) + getrandomstring(100000) + '
            "getrandomstring(100000) + getrandomstring(100000) + getrandomstring(100000) + "
            "getrandomstring(100000); end; end;") + "mangled"},
        # 5,000 shapes of one small square each, every one playing its own loop
        # of two frames.
        "shapes": {"index.txt": "<TITLE>shapes</TITLE>" + "".join(
            "<SELFSVG NAME=s%d SRC=square.vg WIDTH=10 HEIGHT=10></SELFSVG> " % i for i in range(5000)),
            "square.vg": "<NEWITEM IDNAME=a WIDTH=10 HEIGHT=10 SELFWIDTH=10 SELFHEIGHT=10>\n<ANI>\nlist\n</ANI>\n"
                         "2 #FF0000\n207 0 0 10 10\n</NEWITEM>\n",
            "list": "<AUTOPLAY>\n<LOOP>\n0 f0\n100 f1\n200 f0\n",
            "f0": "2 #FF0000\n207 0 0 10 10\n", "f1": "2 #0000FF\n207 0 0 10 10\n"},
        # A timer that moves the pointer to and fro over a self-drawn control
        # whose handler of each move loops as long as a piece of work may.
        "warp": {"index.txt": "<TITLE>warp</TITLE><SELFCONTROL NAME=c WIDTH=1200 HEIGHT=800 SRC=spin.pas>"
                 "</SELFCONTROL>" + script(
                     "var k: integer;",
                     "procedure warp; begin k := 1 - k; "
                     "if k = 1 then SETCURSORPOS(500, 400) else SETCURSORPOS(520, 420); end;",
                     'BEGIN CREATENEWTIMER("t 50 RUN://warp"); STARTTIMER("t"); END;') + "warp",
                 "spin.pas": "unit S;\ninterface\nvar i : integer;\nimplementation\n"
                             "procedure mousemove(s, x, y : integer);\nbegin\n  i := 0;\n"
                             "  while i < 50000000 do begin i := i + 1; end;\nend;\nend.\n"},
        # A valid drawing: 1,000 small red squares in a grid of 40 x 25.
        "drawing": {"index.txt": "<TITLE>drawing</TITLE><SELFSVG NAME=s SRC=shape.txt WIDTH=400 HEIGHT=300>"
                    "</SELFSVG>", "shape.txt": items},
    }


def players_page(port):
    """Logs in to the Go server on 127.0.0.1:port; the link at the top asks
    it to observe game 7."""
    return {"index.txt": "<TITLE>players</TITLE>"
            '<A HREF="RUN://pick(7)">PICK PICK PICK PICK</A><BR>' + script(
                "var n, players: integer; line: string;",
                'procedure OnServerMessage(m: string); begin n := n + 1; if m = "SU 1" then players := players + 1; '
                "end;",
                'procedure pick(g: integer); begin line := "observe " + INTTOSTR(g) + " after " + INTTOSTR(n); '
                "SERVERWRITE(line); end;",
                # The grid is made once the load's scripts have run.
                'procedure Go; begin CREATESERVERSOCKET(); PLAYERS.SETUSERGRID(""); SETUSERNAME("me"); '
                'SETPASSWORD("pw"); SETHOST("127.0.0.1"); SETPORT(%d); SERVERCONNECT(); end;' % port,
                'BEGIN SENDOUTMSG("RUN://Go()"); END;')
            + '<GRIDOBJECT NAME="players" WIDTH=600 HEIGHT=300></GRIDOBJECT>'}


def write(out, zvk, name, members):
    folder = os.path.join(out, "src", name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for member, data in members.items():
        with open(os.path.join(folder, member), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("ascii"))
    subprocess.run([zvk, "pack", folder, "-o", os.path.join(out, name + ".zvk")], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(folder)
    print(name)


def main():
    if sys.argv[1] == "--players":
        port, out, zvk = sys.argv[2:5]
        write(out, zvk, "players", players_page(int(port)))
        return
    out, zvk, convert = sys.argv[1:4]
    for name, members in books(convert).items():
        write(out, zvk, name, members)
    print("players")


if __name__ == "__main__":
    main()
