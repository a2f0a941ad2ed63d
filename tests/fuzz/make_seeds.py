#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/.

data_set: small data sets (files joined by 0x1E, each "name\\n" + bytes), a
clean one, variants at the table bounds, and the text files of the bundled
data/ when it is there. script: replay scripts that pass the start-up waits with
keys of every kind of word and then play. bmp, pcx: small images of the kinds the loaders meet,
well-formed and odd (top-down, RLE, 4 and 24 bits, odd widths, short palettes),
and a few images of data/. wav: small sound files in the encodings SDL decodes,
well-formed and odd (extra chunks, extensible format, a short data chunk), and
two sounds of data/.
Run it again after changing it; the output is committed.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "corpus")


def put(target, name, data):
    os.makedirs(os.path.join(OUT, target), exist_ok=True)
    with open(os.path.join(OUT, target, name), "wb") as f:
        f.write(data)


def joined(files):
    return b"\x1e".join(n.encode() + b"\n" + (d if isinstance(d, bytes) else d.encode()) for n, d in files)


def class_file(mounts, factory=0):
    s = "Fighter\r\n1,0,0,30,0,0,%d\r\n" % len(mounts)
    for m in mounts:
        s += "%d,0,0,0,30,0,0,0,0,%d,1,0,10,0\r\n" % m
    s += "%d,1,0,0,1,10,0,0,3,3\r\n" % factory
    s += ",".join(["0"] * 17) + "\r\n"
    return s


def geometry(faces, texture=1):
    s = "%d\r\n" % faces
    for _ in range(faces):
        s += "0,-5,20,10,0,-10,-10,0,-10,32,0,63,63,0,63,%d,0\r\n" % texture
    return s


def clean_set(**over):
    files = {
        "shpmdl.lst": "3\r\na.mdl,a.cls\r\nb.mdl,b.cls\r\nc.mdl,c.cls\r\n",
        "a.mdl": geometry(2), "b.mdl": geometry(3, 13), "c.mdl": geometry(1, 5),
        "a.cls": class_file([(2, 5)]), "b.cls": class_file([(2, 5), (3, 6)], 1), "c.cls": class_file([]),
        "Tactics.tqm": "\r\n".join(",".join(str((t * 5 + k) % 7 - 3) for k in range(15)) for t in range(10)) + "\r\n",
        "icons.lst": "img.bmp\r\nimg.pcx\r\nnone.bmp\r\n",
        "buttons.lst": "3\r\nimg.bmp\r\n\"img.pcx\"\r\nIMG.BMP\r\n",
        "tqimg.lst": "12\r\n" + "".join("%s,0,0\r\n" % ("img.bmp" if i % 2 else "img.pcx") for i in range(12)),
        "scenario.tqm": "2\r\n0,0,0,90,0,1,100,0\r\n0,0,900,359.5,0.5,2,300,1\r\n",
    }
    files.update(over)
    return joined(sorted((k, v) for k, v in files.items() if v is not None))


def data_sets():
    put("data_set", "clean", clean_set())
    put("data_set", "faces30", clean_set(**{"a.mdl": geometry(30)}))
    put("data_set", "faces31", clean_set(**{"a.mdl": geometry(31)}))
    put("data_set", "mounts5", clean_set(**{"a.cls": class_file([(2, 5)] * 5)}))
    put("data_set", "mounts6", clean_set(**{"a.cls": class_file([(2, 5)] * 6)}))
    put("data_set", "buttons2", clean_set(**{"buttons.lst": "2\r\nimg.bmp\r\nimg.bmp\r\nimg.bmp\r\n"}))
    put("data_set", "textures40", clean_set(**{"tqimg.lst": "40\r\n" + "img.bmp,0,0\r\n" * 40}))
    ships = "".join("%d,0,0,0,0,1,100,%d\r\n" % (i * 10, i % 2) for i in range(101))
    put("data_set", "ships101", clean_set(**{"scenario.tqm": "101\r\n" + ships}))
    put("data_set", "ships100", clean_set(**{"scenario.tqm": "100\r\n" + ships}))
    put("data_set", "short_scenario", clean_set(**{"scenario.tqm": "3\r\n1,2,3,4.5,6\r\n"}))
    put("data_set", "no_tactics", clean_set(**{"Tactics.tqm": None}))
    put("data_set", "odd_items", clean_set(**{"shpmdl.lst": "3.5 ,\"a.mdl\",a.cls\rb.mdl,b.cls\nc.mdl,c.cls,,extra\r\n",
                                              "scenario.tqm": "1\r\n99999,-99999,1e3,-0.5,1.5e400,0,-1,7\r\n"}))
    put("data_set", "zero_classes", clean_set(**{"shpmdl.lst": "0\r\n", "icons.lst": ""}))
    data = os.path.join(ROOT, "data")
    if os.path.isdir(data):
        texts = []
        for name in sorted(os.listdir(data)):
            path = os.path.join(data, name)
            if os.path.isfile(path) and not name.lower().endswith((".bmp", ".pcx", ".wav")) and name != "tqfiles.lst":
                with open(path, "rb") as f:
                    texts.append((name, f.read()))
        if texts:
            put("data_set", "bundled", joined(texts))


def scripts():
    def put_text(name, text):
        put("script", name, text.encode())
    names = ["Esc", "Enter", "Backspace", "Tab", "Up", "Down", "Left", "Right", "Home", "End", "PgUp",
             "PgDn", "Insert", "Delete"] + ["F%d" % n for n in range(1, 13)]
    put_text("every_key_word", "key Up\nkey Tab\nkey scan 30\nframes 1\n" +
        "".join("key %s\nframes 1\n" % n for n in names[1:]) + "key scan 0\nkey scan 255\nkey  \nkey a\n")
    put_text("pointer", "text abc\nmouse 300 110\npress left\nframes 2\nrelease left\n"
        "move 2147483647 -2147483648\nframes 1\nmove -2147483648 2147483647\npress right\nframes 3\n")
    put_text("screenshot", "text abc\nframes 2\nkey 0\ntext shot.bmp\nkey Enter\nframes 2\n"
        "key 0\nkey Esc\nframes 1\nkey q\n")
    put_text("comments_and_ends", "# a comment\r\n\r\n  key F1  \r\nkey F12\r\nkey End\r\nframes 0\r\n")


def bmp(w, h, bits=8, top_down=False, rle=False, colours=256, pixels=None, header_size=40):
    stride = ((w * bits + 31) // 32) * 4
    if pixels is None:
        rows = []
        for y in range(h):
            row = bytearray()
            if bits == 8:
                row += bytes((x + y) & 255 for x in range(w))
            elif bits == 4:
                for x in range(0, w, 2):
                    row.append(((x + y) & 15) << 4 | ((x + 1 + y) & 15))
            elif bits == 24:
                for x in range(w):
                    row += bytes((x & 255, y & 255, (x + y) & 255))
            rows.append(bytes(row).ljust(stride, b"\0"))
        if not top_down:
            rows.reverse()
        pixels = b"".join(rows)
        if rle:  # RLE8: every row as runs of 2, then end of line, end of bitmap
            out = bytearray()
            for y in range(h):
                for x in range(0, w, 2):
                    out += bytes((2, (x + y) & 255))
                out += b"\0\0"
            out += b"\0\1"
            pixels = bytes(out)
    pal = b"".join(bytes((c, c, c, 0)) for c in range(colours)) if bits <= 8 else b""
    offset = 14 + header_size + len(pal)
    info = struct.pack("<IiiHHIIiiII", header_size, w, -h if top_down else h, 1, bits, 1 if rle else 0,
                       len(pixels), 2835, 2835, colours if bits <= 8 else 0, 0)
    info = info.ljust(header_size, b"\0")
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + pal + pixels


def pcx(w, h, runs=True, palette=True, bytes_per_line=None, version=5):
    bpl = bytes_per_line if bytes_per_line is not None else w + (w & 1)
    head = struct.pack("<BBBBHHHHHH", 10, version, 1, 8, 0, 0, w - 1, h - 1, 72, 72) + b"\0" * 48
    head += struct.pack("<BBHH", 0, 1, bpl, 1)
    head = head.ljust(128, b"\0")
    body = bytearray()
    for y in range(h):
        x = 0
        while x < bpl:
            v = (x // 4 + y) & 255
            if runs:
                n = min(4 - x % 4, bpl - x)
                body += bytes((0xC0 | n, v))
                x += n
            else:
                if v >= 0xC0:
                    body.append(0xC1)
                body.append(v)
                x += 1
    tail = b"\x0c" + bytes(c // 4 * 4 for c in range(256) for _ in range(3)) if palette else b""
    return head + bytes(body) + tail


def images():
    put("bmp", "8bit_64", bmp(64, 64))
    put("bmp", "8bit_odd_width", bmp(41, 21))
    put("bmp", "8bit_top_down", bmp(66, 36, top_down=True))
    put("bmp", "8bit_rle", bmp(16, 8, rle=True))
    put("bmp", "8bit_few_colours", bmp(8, 8, colours=16))
    put("bmp", "4bit", bmp(16, 16, bits=4, colours=16))
    put("bmp", "24bit", bmp(8, 8, bits=24))
    put("bmp", "8bit_large", bmp(330, 210))
    put("bmp", "8bit_core_header", bmp(8, 8, header_size=12)[:14] + struct.pack("<IHHHH", 12, 8, 8, 1, 8) +
        bytes(c for c in range(256) for _ in range(3)) + bytes(64))
    put("bmp", "truncated", bmp(64, 64)[:600])
    put("pcx", "runs_64", pcx(64, 64))
    put("pcx", "plain_odd_width", pcx(41, 21, runs=False))
    put("pcx", "no_palette", pcx(8, 8, palette=False))
    put("pcx", "large", pcx(330, 210))
    put("pcx", "short_lines", pcx(16, 4, bytes_per_line=8))
    put("pcx", "version3", pcx(8, 8, version=3))
    put("pcx", "truncated", pcx(64, 64)[:300])
    data = os.path.join(ROOT, "data")
    if os.path.isdir(data):
        sizes = set()  # one image of each kind and size is enough
        for name in sorted(os.listdir(data)):
            path = os.path.join(data, name)
            low = name.lower()
            kind = (low[-4:], os.path.getsize(path))
            if kind not in sizes and os.path.getsize(path) <= 80000 and low.endswith((".bmp", ".pcx")):
                sizes.add(kind)
                with open(path, "rb") as f:
                    put("bmp" if low.endswith(".bmp") else "pcx", "data_" + low, f.read())


def wav(rate=22050, bits=16, channels=1, frames=64, encoding=1, extra=b"", fmt_extra=b"", data=None, size=None):
    block = channels * bits // 8
    if data is None:
        data = bytes((i * 37) & 255 for i in range(frames * block))
    fmt = struct.pack("<HHIIHH", encoding, channels, rate, rate * block, block, bits) + fmt_extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra
    body += b"data" + struct.pack("<I", len(data) if size is None else size) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def sounds():
    put("wav", "pcm16_mono_22050", wav())
    put("wav", "pcm8_mono_8000", wav(rate=8000, bits=8))
    put("wav", "pcm16_stereo_44100", wav(rate=44100, channels=2))
    put("wav", "pcm24_mono", wav(bits=24))
    put("wav", "float32_stereo", wav(bits=32, channels=2, encoding=3, data=struct.pack("<128f", *[(i % 9) / 9 - 0.5 for i in range(128)])))
    put("wav", "mulaw", wav(bits=8, encoding=7))
    put("wav", "alaw", wav(bits=8, encoding=6))
    # Extensible: 22 bytes more, valid bits, channel mask and the PCM sub-format GUID.
    guid = struct.pack("<IHH", 1, 0, 0x10) + bytes((0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71))
    put("wav", "extensible", wav(encoding=0xFFFE, fmt_extra=struct.pack("<HHI", 22, 16, 4) + guid))
    put("wav", "list_chunk", wav(extra=b"LIST" + struct.pack("<I", 9) + b"INFOxyzab" + b"\0"))
    put("wav", "short_data", wav(frames=64, size=4096))
    put("wav", "odd_rate", wav(rate=11025, frames=33))
    put("wav", "empty_data", wav(frames=0))
    data = os.path.join(ROOT, "data")
    for name in ("select.wav", "order_move.wav"):
        path = os.path.join(data, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                put("wav", "data_" + name, f.read())


if __name__ == "__main__":
    data_sets()
    scripts()
    images()
    sounds()
    sys.exit(0)
