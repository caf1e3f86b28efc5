#!/usr/bin/env python3
"""Hostile data folders as a whole: copies of data/ whose files each keep their own limit but
together cost far more than their bytes (many sounds, long texts, large pictures, a block file of
braces, glyphs at the largest size, every budget of the data nearly full at once). Each folder is
run beside the unchanged one, in turns, in the same run, and measured against it:

- the peak resident memory of the run, to the end of its frames on the main menu, as a ratio
  (goal: at most 1.5);
- the time from the start to the main menu, as a ratio (goal: at most 1.2);
- the CPU time of a frame of the main menu once it has come (the whole process over MENU_FRAMES
  frames), as a ratio (goal: at most 1.2);
- the time a quit takes: in another start of the same folder, SIGTERM sent while it is being
  loaded, in seconds (goal: at most 0.5 s more than the unchanged folder's, printed beside). A
  folder whose start peaked past 1.25 times the unchanged one's gets it as its resident memory
  passes the middle of that climb (the hostile part being decoded); any other at half the time the
  turn's start took to the menu;
- the lines the game printed, and of them the refusals (a line naming one of the case's own files):
  the goal is a line for each refusal, a file named at most once, and no other line.

    bench/hostile_data.py [build/quiltora [TURNS [CASE ...]]]

TURNS (default 3) runs of each folder and of the unchanged one, interleaved; the figures are their
medians. CASE picks cases by a word of their names ("effects", "png"...); all run when none is
given. A run that does not reach the main menu within LIMIT_S seconds (times the machine's time
scale, QUILTORA_TEST_TIME_SCALE) is killed and reported. Every run's last frame is checked, whatever
its case's files are: the exit status is 1 when a run crashed, never reached the menu or ended on a
blank frame, the unchanged folder's run printed a line (what bench/gamerun.py refuses a run for),
or a case missed a goal. The budgets
"every budget nearly full" fills are read from platform/DataBudget.h, the largest font size from
platform/Font.h.
Needs build/bench/ogg_silence (make build); standard library otherwise. The figures vary with the
machine's load, printed at the start and the end: compare runs made under a like load.

Why half the time to the menu: a hostile part's extra time is one stretch of the start, so when it
takes longer than the rest (the cases where a quit would wait on it), the middle of the whole
falls inside it; a decode on another thread can end before that middle, which the climb of the
memory does not miss.
"""
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from gamerun import BLANK, DATA, EXE, data_copy, help_asked, refusal, time_scale

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OGG_SILENCE = os.path.join(ROOT, "build", "bench", "ogg_silence")
MENU = os.path.join("Screens", "MainMenu", "MainMenu.AppScreen")
PANEL = os.path.join("Screens", "MainMenu", "Panel.png")
MAIN_MENU_TEXT = os.path.join("Local", "en", "MainMenu.txt")
CLASSES = os.path.join("App", "Data", "Classes.dat")
# The pictures loaded outside any screen: the particles' and the arrow cursor's.
PARTICLES = [os.path.join("Particles", name + ".png") for name in ("Dot", "Petal", "Star")]
CURSOR = os.path.join("App", "Cursors", "Arrow.png")
LIMIT_S = 120
# The goals: peak and menu time as ratios to the unchanged folder, a quit in seconds.
PEAK_GOAL, MENU_GOAL, FRAME_GOAL, QUIT_GOAL = 1.5, 1.2, 1.2, 0.5
# The effect: 5.4 seconds in eight channels at 48 kHz, 4,147,200 bytes of samples (just under an
# effect's cap); the track: four minutes in stereo at 48 kHz, 46,080,000 (a music track's cap).
EFFECT = (5.4, 48000, 8)
TRACK = (240, 48000, 2)
# The lines of the harness (--timings), not the game's own.
HARNESS_LINE = re.compile(r"^(timing|memory|memory-parts|hooks|loading-items|frames|switch|draws|frame-cache|"
                          r"frame-path|frame-work|last-frame-commonest-colour) ")
# The text files of lines a start reads before the main menu comes: the texts of the screens and
# pop-ups, and the main menu's list of the pictures in its buttons' texture (lines past the list's
# count are read and left unused).
TEXTS = [os.path.join("Local", "en", name + ".txt") for name in (
    "AwardsShow", "Continue", "EnterName", "GameScreen", "GiveAward", "HelpScreen", "InfoPopUp", "Kingdom",
    "KingdomHelpScreen", "LevelNames", "LevelSummary", "LoadingScreen", "LoseSCreen", "MainMenu", "Options",
    "Paused", "Profiles", "RateScreen", "Stages", "credits")]
TEXTS.append(os.path.join("Screens", "MainMenu", "buttonsatlas.txt"))
MORE_LINES = 262000
MORE_ENTRIES = 120000
# What the shipped data takes of each budget at most (platform/DataBudget.h's account): every text
# and block file's lines and bytes, every block file's blocks and entries and values, the sounds of
# the main menu, the main menu's pictures, the pictures outside a screen.
SHIPPED_TEXT_LINES, SHIPPED_TEXT_BYTES = 35500, 830000
SHIPPED_BLOCK_NODES, SHIPPED_BLOCK_VALUES = 26000, 66000
SHIPPED_SOUND_BYTES = 1900000
SHIPPED_MENU_PIXELS, SHIPPED_LOOSE_PIXELS = 1049088, 200000
# The files "every budget nearly full" fills: texts and block files read before the main menu.
TEXTS_FILLED = [os.path.join("Local", "en", name + ".txt") for name in ("Stages", "Kingdom")]
BLOCKS_FILLED = ["Awards.txt", os.path.join("Sound", "Tracks.txt")]
# The frames the main menu is run for once it has come: its frames' CPU is measured between the
# harness's usage lines at the menu's first frame and USAGE_FRAMES later.
MENU_FRAMES, USAGE_FRAMES = 130, 120
# "200 emitters": copies of the main menu's petals, each at the most particles a pool may hold.
EMITTERS, POOL_LIMIT = 200, 16384
# "12,000 game objects": empty objects after the main menu's own, three blocks and entries each
# (within what one block file may hold of all of them).
OBJECTS = 12000
# "100 short-claiming effects": the effect's last page claims a tenth of a second.
SHORT_CLAIM = 0.1
# The text at its own line limit (kMaxDataTextLines) beside the shipped ones.
LONG_TEXT = os.path.join("Local", "en", "Stages.txt")


def full_effect():
    """The effect of "every budget nearly full": (seconds, hertz, channels), eight channels at 48
    kHz as long as nine tenths of what the sounds' budget leaves beside the shipped sounds allow
    (its samples and its copy for the device, 16-bit stereo at 44.1 kHz)."""
    hertz, channels = 48000, 8
    each_second = hertz * channels * 2 + 44100 * 4
    room = data_budgets()["kMaxSoundBytes"] - SHIPPED_SOUND_BYTES
    return (round(0.9 * room / each_second, 2), hertz, channels)


# --- Building the folders -------------------------------------------------------------------------

def replace_file(folder, path, data):
    """Writes data (bytes) at path inside folder in place of data/'s file (a link: data/'s own
    file stays as it is)."""
    target = os.path.join(folder, path)
    if os.path.exists(target):
        os.remove(target)
    with open(target, "wb") as f:
        f.write(data)


def sound_object(n, url, music):
    return ('\tGameObject{\n\t\tBasic{\n\t\t\tName = "Hostile%d"\n\t\t\tId = %d\n\t\t\tType = 8\n\t\t\tEnabled = 1\n'
            '\t\t}\n\t\tOwnData{\n\t\t\tSoundUrl = "%s"\n\t\t\tisLooped = %d\n\t\t\tisMusic = %d\n\t\t}\n\t}\n'
            % (n, 9000 + n, url, music, music))


def sounds_folder(dst, silence, urls, music):
    """data/ with the main menu holding a sound object for each url ("#BDIR#"-relative), each
    sound file named there a copy of silence (the same url more than once: one file)."""
    with open(os.path.join(DATA, MENU), encoding="latin-1") as f:
        menu = f.read()
    objects = "".join(sound_object(n, "#BDIR#" + url, music) for n, url in enumerate(urls))
    folder = data_copy(dst, {MENU: menu.replace("Objects{\n", "Objects{\n" + objects, 1)})
    for url in urls:
        target = os.path.normpath(os.path.join(folder, url))
        if not os.path.exists(target):
            shutil.copyfile(silence, target)
    return folder


def emitters_folder(dst, count, pool):
    """data/ with the main menu holding count more copies of its petals' emitter object, each
    with a pool of `pool` particles."""
    with open(os.path.join(DATA, MENU), encoding="latin-1") as f:
        menu = f.read()
    at = menu.index('Name = "Petals"')
    start = menu.rindex("\tGameObject{\n", 0, at)
    end = menu.index("\n\tGameObject{\n", at) + 1
    petals = menu[start:end].replace("MaxParticles = 96", "MaxParticles = %d" % pool)
    copies = "".join(petals.replace('Name = "Petals"', 'Name = "Petals%d"' % n, 1)
                     .replace("Id = ", "Id = 8%03d" % n, 1) for n in range(count))
    return data_copy(dst, {MENU: menu[:end] + copies + menu[end:]})


def objects_folder(dst, count):
    """data/ with the main menu's file holding count more game objects, each an empty one."""
    with open(os.path.join(DATA, MENU), encoding="latin-1") as f:
        menu = f.read().rstrip()
    assert menu.endswith("}")
    return data_copy(dst, {MENU: menu[:-1] + "GameObject{ Basic{ Type = 0 } }\n" * count + "}\n"})


def line_limit_folder(dst, path):
    """data/ with the text at path grown to the most lines a text may hold (kMaxDataTextLines)."""
    folder = data_copy(dst)
    with open(os.path.join(DATA, path), "rb") as f:
        text = f.read()
    more = data_budgets()["kMaxDataTextLines"] - text.count(b"\n") - 1
    replace_file(folder, path, text + b"x\n" * more)
    return folder


def glyph_buttons_folder(dst, size, letters):
    """data/ with the main menu's four button texts each `letters` distinct Cyrillic letters (UTF-8
    with its mark), drawn in the button's class at `size`."""
    with open(os.path.join(DATA, MAIN_MENU_TEXT), "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    for n in range(4):
        lines[1 + n] = "".join(chr(0x410 + letters * n + k) for k in range(letters))
    folder = data_copy(dst)
    replace_file(folder, MAIN_MENU_TEXT, b"\xef\xbb\xbf" + "\n".join(lines).encode("utf-8"))
    replace_file(folder, CLASSES, button_font_classes(size))
    return folder


def replaced_folder(dst, path, data):
    """data/ with data (bytes) in place of the file at path."""
    folder = data_copy(dst)
    replace_file(folder, path, data)
    return folder


def appended_folder(dst, paths, tail):
    """data/ with tail (bytes) added at the end of each of paths."""
    folder = data_copy(dst)
    for path in paths:
        with open(os.path.join(DATA, path), "rb") as f:
            replace_file(folder, path, f.read() + tail)
    return folder


def png_file(path, width, height, rows, level):
    """Writes an 8-bit RGBA PNG of rows (an iterable of height rows of width * 4 bytes), its
    pixels deflated at level, or stored when level is None (noise does not shrink, and storing
    it is quick)."""
    def chunk_head(kind, length):
        f.write(struct.pack(">I", length) + kind)
        return zlib.crc32(kind)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
        f.write(struct.pack(">I", len(head)) + b"IHDR" + head + struct.pack(">I", zlib.crc32(b"IHDR" + head)))
        if level is None:
            # A zlib stream of stored blocks, each at most 65,535 bytes.
            size = height * (1 + width * 4)
            blocks = (size + 65534) // 65535
            crc = chunk_head(b"IDAT", 2 + size + 5 * blocks + 4)
            adler, pending, left = 1, bytearray(), size

            def put(data):
                nonlocal crc
                f.write(data)
                crc = zlib.crc32(data, crc)

            put(b"\x78\x01")
            for row in rows:
                line = b"\x00" + row
                adler = zlib.adler32(line, adler)
                pending += line
                while len(pending) >= 65535 or (pending and len(pending) == left):
                    block = bytes(pending[:65535])
                    del pending[:65535]
                    left -= len(block)
                    put(struct.pack("<BHH", 1 if left == 0 else 0, len(block), 0xFFFF ^ len(block)) + block)
            put(struct.pack(">I", adler))
            f.write(struct.pack(">I", crc))
        else:
            packer = zlib.compressobj(level)
            idat = b"".join(packer.compress(b"\x00" + row) for row in rows) + packer.flush()
            f.write(struct.pack(">I", len(idat)) + b"IDAT" + idat + struct.pack(">I", zlib.crc32(b"IDAT" + idat)))
        f.write(struct.pack(">I", 0) + b"IEND" + struct.pack(">I", zlib.crc32(b"IEND")))


def noise_rows(width, height, bpp):
    """height rows of width pixels of bpp bytes each, of noise (slices of a few MiB of random bytes
    at offsets far apart, so that no row repeats another nearby)."""
    noise = os.urandom(1 << 22)
    size = width * bpp
    for y in range(height):
        offset = (y * 12289 * bpp) % (len(noise) - size)
        yield noise[offset:offset + size]


def flat_rows(width, height):
    """height rows of width RGBA pixels, one colour but for a stripe every 4096 rows."""
    flat, stripe = bytes([200, 180, 150, 255]) * width, bytes([40, 60, 90, 255]) * width
    for y in range(height):
        yield stripe if y % 4096 == 0 else flat


def panel_png_folder(dst, width, height, rows, level):
    """data/ with the main menu's panel a width x height PNG."""
    folder = data_copy(dst)
    os.remove(os.path.join(folder, PANEL))
    png_file(os.path.join(folder, PANEL), width, height, rows, level)
    return folder


def panel_bmp_folder(dst, width, height):
    """data/ with the main menu's panel a width x height BMP of 24-bit noise, named by the panel's
    own imageUrl (the picture beside the screen is looked for as PNG or JPEG only)."""
    with open(os.path.join(DATA, MENU), encoding="latin-1") as f:
        menu = f.read()
    at = menu.index('Name = "Panel"')
    own = menu.index("OwnData{\n", at) + len("OwnData{\n")
    menu = menu[:own] + '\t\t\timageUrl = "#BDIR#Screens/MainMenu/Panel.bmp"\n' + menu[own:]
    folder = data_copy(dst, {MENU: menu})
    os.remove(os.path.join(folder, PANEL))
    row = (width * 3 + 3) // 4 * 4
    with open(os.path.join(folder, "Screens", "MainMenu", "Panel.bmp"), "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + row * height, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 2835, 2835, 0, 0))
        for line in noise_rows(row // 3, height, 3):
            f.write(line + bytes(row - len(line)))
    return folder


def cjk_buttons_folder(dst):
    """data/ with the main menu's four button texts as 1,000 distinct CJK code points each (UTF-8
    with its mark), drawn in the button's class at the largest font size."""
    with open(os.path.join(DATA, MAIN_MENU_TEXT), "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    for n in range(4):
        lines[1 + n] = "".join(chr(0x4E00 + 1000 * n + k) for k in range(1000))
    folder = data_copy(dst)
    replace_file(folder, MAIN_MENU_TEXT, b"\xef\xbb\xbf" + "\n".join(lines).encode("utf-8"))
    replace_file(folder, CLASSES, button_font_classes(largest_font_size()))
    return folder


def long_lines_folder(dst, paths, lines, width):
    """data/ with each of paths given `lines` more lines of `width` characters."""
    return appended_folder(dst, paths, (b"x" * width + b"\n") * lines)


def block_value_folder(dst, paths, length):
    """data/ with each of paths given one more entry whose value is a quoted text of `length`
    characters."""
    return appended_folder(dst, paths, b'Hostile = "' + b"x" * length + b'"\n')


def flat_pictures_folder(dst, paths, side):
    """data/ with each of paths a side x side PNG of one colour (but for a stripe every 4096 rows)."""
    folder = data_copy(dst)
    for path in paths:
        os.remove(os.path.join(folder, path))
        png_file(os.path.join(folder, path), side, side, flat_rows(side, side), 9)
    return folder


def data_budgets():
    """The budgets of the data (platform/DataBudget.h, the one place that lists them), by name."""
    with open(os.path.join(ROOT, "platform", "DataBudget.h"), encoding="utf-8") as f:
        text = f.read()
    found = {"KiB": 1 << 10, "MiB": 1 << 20}
    for declared in re.findall(r"^constexpr (?:int64_t|int) (k\w+ = [^;{]+);", text, re.M):
        # One constant or several ("kA = 1, kB = 2").
        for name, expression in re.findall(r"(k\w+) = ([^,]+)(?:,\s*|$)", declared):
            expression = re.sub(r"(?:int64_t|databudget::)", "", expression).replace("sizeof(void*)", "8")
            found[name] = int(eval(expression, {}, dict(found)))  # the header's own integer expressions
    return found


def largest_font_size():
    """The largest pixel size a font is drawn at (kMaxFontSize, platform/Font.h)."""
    with open(os.path.join(ROOT, "platform", "Font.h"), encoding="utf-8") as f:
        return int(re.search(r"^constexpr int kMaxFontSize = (\d+);", f.read(), re.M).group(1))


def full_budgets_folder(dst, silence):
    """data/ with every budget of the data nearly full at once, no file refused (each filled up to
    what is left of it less what all the shipped files take): sounds on the main menu, two texts
    near the budgets of lines and bytes, two block files near those of blocks and entries and of
    values, the main menu's panel a picture of noise near the budget of a screen's pictures, the
    arrow cursor one of noise near the budget of pictures outside a screen, and the buttons'
    texts in distinct letters at half the largest size, most of what the glyph atlas holds."""
    b = data_budgets()
    # Sounds: effects of `each` bytes of samples and their copy for the device (16-bit stereo at
    # 44.1 kHz, counted when made).
    seconds, hertz, channels = silence[1]
    each = int(seconds * hertz) * channels * 2 + int(seconds * 44100) * 4
    effects = ["Sound/sfx/full%d.ogg" % n for n in range((b["kMaxSoundBytes"] - SHIPPED_SOUND_BYTES) // each)]
    folder = sounds_folder(dst, silence[0], effects, 0)
    # Block files: entries of two values, and a line of values, in two files.
    nodes = b["kMaxFolderBlockFileNodes"] - SHIPPED_BLOCK_NODES - 1000
    values = b["kMaxFolderBlockFileValues"] - SHIPPED_BLOCK_VALUES - 1000
    block = "Full{\n" + "".join("\te%d = 1, 2\n" % n for n in range(nodes // 2 - 2)) + "}\n"
    line = "Values{\n\tv = " + ",".join(["1"] * max(values - nodes, 1)) + "\n}\n"
    block_bytes = 2 * len(block) + len(line)
    for path, tail in ((BLOCKS_FILLED[0], block + line), (BLOCKS_FILLED[1], block)):
        with open(os.path.join(DATA, path), "rb") as f:
            replace_file(folder, path, f.read() + tail.encode())
    # Texts: lines of one length, as many as the lines and the bytes left allow, in two files.
    lines = b["kMaxFolderTextLines"] - SHIPPED_TEXT_LINES - nodes - 1000
    room = b["kMaxFolderTextBytes"] - SHIPPED_TEXT_BYTES - block_bytes - 64 * 1024
    width = max(room // lines - 1, 1)
    for path in TEXTS_FILLED:
        with open(os.path.join(DATA, path), "rb") as f:
            replace_file(folder, path, f.read() + (b"x" * width + b"\n") * (lines // len(TEXTS_FILLED)))
    # Pictures: the panel and the cursor as noise (the panel's room less what the menu loads as it
    # is entered).
    side = int((b["kScreenPicturePixels"] - SHIPPED_MENU_PIXELS - 300000) ** 0.5)
    os.remove(os.path.join(folder, PANEL))
    png_file(os.path.join(folder, PANEL), side, side, noise_rows(side, side, 4), None)
    side = int((b["kLoosePicturePixels"] - SHIPPED_LOOSE_PIXELS) ** 0.5) - 16
    os.remove(os.path.join(folder, CURSOR))
    png_file(os.path.join(folder, CURSOR), side, side, noise_rows(side, side, 4), None)
    # The glyph atlas: distinct letters at half the largest size, two a button for each page of
    # the atlas, some three quarters of it.
    with open(os.path.join(folder, MAIN_MENU_TEXT), "rb") as f:
        texts = f.read().decode("latin-1").split("\n")
    letters = 2 * b["kGlyphAtlasPages"]
    for n in range(4):
        texts[1 + n] = "".join(chr(0x410 + letters * n + k) for k in range(letters))
    replace_file(folder, MAIN_MENU_TEXT, b"\xef\xbb\xbf" + "\n".join(texts).encode("utf-8"))
    replace_file(folder, CLASSES, button_font_classes(largest_font_size() // 2))
    return folder


def button_font_classes(size):
    """Classes.dat with the buttons' class in a font of that size."""
    with open(os.path.join(DATA, CLASSES), encoding="latin-1") as f:
        classes = f.read()
    at = classes.index('id = "Button"')
    font = classes.index("Font = ", at)
    end = classes.index("\n", font)
    return (classes[:font] + classes[font:end].rsplit(",", 1)[0] + ", %d" % size + classes[end:]).encode("latin-1")


def block_files():
    """The block files a start reads before the main menu: the screens and pop-ups, the awards,
    the music tracks, the tiles' colours and the application's classes, emitters, fonts and
    cursors."""
    found = []
    for kind in ("Screens", "PopUps"):
        for top, _, names in sorted(os.walk(os.path.join(DATA, kind))):
            found += [os.path.relpath(os.path.join(top, n), DATA) for n in sorted(names)
                      if n.endswith((".AppScreen", ".AppPopUp"))]
    found += ["Awards.txt", os.path.join("Sound", "Tracks.txt"), os.path.join("Game", "PlayField", "RGBS.txt")]
    app = ("Classes", "EmitterPresets", "Fonts", "Mouse")
    return found + [os.path.join("App", "Data", name + ".dat") for name in app]


def cases(base):
    """(name, how to build its folder at a path, the names of the case's own files) for each case."""
    effect, track = os.path.join(base, "effect.ogg"), os.path.join(base, "track.ogg")

    def silence(path, shape):
        """An Ogg file of silence of shape (seconds, hertz, channels[, the seconds it claims])."""
        if not os.path.exists(path):
            subprocess.run([OGG_SILENCE, path] + [str(v) for v in shape], check=True)
        return path

    def sounds(urls, kind, music):
        return (lambda dst: sounds_folder(dst, silence(*kind), urls, music),
                sorted({os.path.basename(url) for url in urls}))

    full = os.path.join(base, "full.ogg")
    short = os.path.join(base, "short.ogg")
    effects = lambda count: ["Sound/sfx/h%d.ogg" % n for n in range(count)]
    blocks = block_files()
    local = [p for p in TEXTS if p.startswith("Local")]
    entries = ("Hostile{\n" + "".join("\tentry%d = 1\n" % n for n in range(MORE_ENTRIES)) + "}\n").encode()
    table = [
        ("100 effects", *sounds(effects(100), (effect, EFFECT), 0)),
        ("300 effects", *sounds(effects(300), (effect, EFFECT), 0)),
        ("24 music tracks", *sounds(["Sound/Music/h%d.ogg" % n for n in range(24)], (track, TRACK), 1)),
        ("100 short-claiming effects", *sounds(effects(100), (short, EFFECT + (SHORT_CLAIM,)), 0)),
        ("one effect named 100 ways", *sounds(["Sound/sfx/" + "./" * n + "m0.ogg" for n in range(100)],
                                              (effect, EFFECT), 0)),
        ("Awards.txt 16 MiB of {", lambda dst: replaced_folder(dst, "Awards.txt", b"{" * (16 << 20)), ["Awards.txt"]),
        ("%d texts +%d lines" % (len(TEXTS), MORE_LINES), lambda dst: appended_folder(dst, TEXTS, b"x\n" * MORE_LINES),
         [os.path.basename(p) for p in TEXTS]),
        ("%d block files +%d entries" % (len(blocks), MORE_ENTRIES), lambda dst: appended_folder(dst, blocks, entries),
         [os.path.basename(p) for p in blocks]),
        ("panel 16384x4096 noisy PNG", lambda dst: panel_png_folder(dst, 16384, 4096, noise_rows(16384, 4096, 4), None),
         ["Panel.png"]),
        ("panel 4096x16384 flat PNG", lambda dst: panel_png_folder(dst, 4096, 16384, flat_rows(4096, 16384), 9),
         ["Panel.png"]),
        ("panel 8192x8192 BMP", lambda dst: panel_bmp_folder(dst, 8192, 8192), ["Panel.bmp"]),
        ("CJK button texts at size %d" % largest_font_size(), cjk_buttons_folder, ["MainMenu.txt", "Classes.dat"]),
        ("%d texts 4000x4000 chars" % len(local), lambda dst: long_lines_folder(dst, local, 4000, 4000),
         [os.path.basename(p) for p in local]),
        ("%d block files one 16 MB value" % len(blocks), lambda dst: block_value_folder(dst, blocks, 16000000),
         [os.path.basename(p) for p in blocks]),
        ("particles 8192x8192", lambda dst: flat_pictures_folder(dst, PARTICLES, 8192),
         [os.path.basename(p) for p in PARTICLES]),
        ("cursor 8192x8192", lambda dst: flat_pictures_folder(dst, [CURSOR], 8192), [os.path.basename(CURSOR)]),
        ("%d emitters at the pool limit" % EMITTERS, lambda dst: emitters_folder(dst, EMITTERS, POOL_LIMIT),
         [os.path.basename(MENU)]),
        ("{:,} game objects".format(OBJECTS), lambda dst: objects_folder(dst, OBJECTS), [os.path.basename(MENU)]),
        # More distinct letters than the atlas's two pages hold at once (18 cells of 128, 4 of 256).
        ("button texts at 128, 24 letters", lambda dst: glyph_buttons_folder(dst, 128, 6), ["MainMenu.txt", "Classes.dat"]),
        ("button texts at 256, 8 letters", lambda dst: glyph_buttons_folder(dst, 256, 2), ["MainMenu.txt", "Classes.dat"]),
        ("a text at its line limit", lambda dst: line_limit_folder(dst, LONG_TEXT), [os.path.basename(LONG_TEXT)]),
        ("every budget nearly full",
         lambda dst: full_budgets_folder(dst, (silence(full, full_effect()), full_effect())), []),
    ]
    return table


# --- Running the game -----------------------------------------------------------------------------

def game_command(exe, data, user):
    return [exe, "--data", data, "--user-dir", user, "--timings", "--fixed-delta", "--menu-frames", str(MENU_FRAMES),
            "--frames", "3000"]


def game_env():
    return dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


class Start:
    """One start to the main menu and MENU_FRAMES frames of it: peak (kB, the whole run's), menu
    (ms from main entered), frame (CPU ms of a menu frame), the game's own lines, and what went
    wrong (None, "crash ...", "no menu ..." or, for the unchanged folder, any reason
    bench/gamerun.py refuses a run for: an error line, a blank last frame)."""

    def __init__(self, exe, data, unchanged=False):
        limit = LIMIT_S * time_scale()
        self.peak = self.menu = self.frame = None
        with tempfile.TemporaryDirectory(prefix="quiltora-bench-") as user:
            try:
                done = subprocess.run(game_command(exe, data, user), env=game_env(), stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True, errors="replace", timeout=limit)
                out, status = done.stdout, done.returncode
            except subprocess.TimeoutExpired as late:
                out, status = late.output or "", None
                if isinstance(out, bytes):
                    out = out.decode("utf-8", "replace")
        blank = re.search(r"^last-frame-commonest-colour (\S+)$", out, re.M)
        self.blank = blank is None or float(blank.group(1)) >= BLANK
        peak = re.search(r"^memory run-peak-kb (\d+)", out, re.M) or re.search(r"^memory peak-kb (\d+)", out, re.M)
        # The harness's usage lines: "frames FRAME MS CPU-MS RSS-KB ...", from the menu's first frame.
        usage = [(int(f), float(c)) for f, c in re.findall(r"^frames (\d+) \S+ (\S+) ", out, re.M)]
        if len(usage) >= 2 and usage[-1][0] - usage[0][0] >= USAGE_FRAMES:
            self.frame = (usage[-1][1] - usage[0][1]) / (usage[-1][0] - usage[0][0])
        began = re.search(r"^timing main (\S+)", out, re.M)
        menu = re.search(r"^timing main-menu (\S+)", out, re.M)
        self.lines = [line for line in out.splitlines() if line.strip() and not HARNESS_LINE.match(line)]
        if peak and began and menu:
            self.peak, self.menu = int(peak.group(1)), float(menu.group(1)) - float(began.group(1))
        if status is None:
            self.wrong = "no menu: killed after %.0f s" % limit if self.menu is None else "killed after %.0f s" % limit
        elif status != 0:
            self.wrong = "crash: status %d" % status
        elif self.menu is None:
            self.wrong = "no menu: ended with status 0 before it"
        else:
            self.wrong = refusal("the unchanged folder", status, out, "") if unchanged else None


def resident_kb(pid):
    """The process's resident memory now (kB), or None when it has gone."""
    try:
        with open("/proc/%d/status" % pid, encoding="ascii") as f:
            found = re.search(r"^VmRSS:\s+(\d+)", f.read(), re.M)
    except OSError:
        return None
    return int(found.group(1)) if found else None


def quit_seconds(exe, data, at_ms, climb_kb=None):
    """Seconds from a SIGTERM to the game's end (None: it had ended before; the bound when it had
    to be killed). The SIGTERM comes at_ms after the start, or, with climb_kb, as soon as the
    resident memory reaches climb_kb (the middle of a climb a hostile part's decoding makes), at
    at_ms at the latest."""
    with tempfile.TemporaryDirectory(prefix="quiltora-bench-") as user:
        began = time.monotonic()
        game = subprocess.Popen(game_command(exe, data, user), env=game_env(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            deadline = began + at_ms / 1000.0
            while time.monotonic() < deadline and game.poll() is None:
                if climb_kb is not None and (resident_kb(game.pid) or 0) >= climb_kb:
                    break
                time.sleep(0.005 if climb_kb is not None else max(0.0, deadline - time.monotonic()))
            if game.poll() is not None:
                return None
            game.send_signal(signal.SIGTERM)
            sent = time.monotonic()
            limit = LIMIT_S * time_scale()
            try:
                game.wait(timeout=limit)
            except subprocess.TimeoutExpired:
                return limit
            return time.monotonic() - sent
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()


def named(line, names):
    """The names of names that line names (whole file names, not parts of longer ones)."""
    return [n for n in names if re.search(r"(?<![\w.-])" + re.escape(n) + r"(?![\w.])", line)]


def lines_verdict(lines, names):
    """(refusals, other lines, files named more than once)."""
    refusals, other, seen, twice = 0, 0, set(), set()
    for line in lines:
        found = named(line, names)
        if not found:
            other += 1
            continue
        refusals += 1
        twice |= seen & set(found)
        seen |= set(found)
    return refusals, other, twice


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def show(value, form):
    return "-" if value is None else form % value


def main(doc=__doc__, words=None):
    """Runs the cases that words pick (those the command line names when None: all when it names
    none), with the executable and turns the command line gives."""
    if help_asked(doc):
        return
    exe = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else EXE
    turns = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    picked = [w.lower() for w in (sys.argv[3:] if words is None else words)]
    failed = False
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="quiltora-hostile-data-") as base:
        table = [c for c in cases(base) if not picked or any(w in c[0].lower() for w in picked)]
        print("%s, %d turns, load %.1f %.1f %.1f" % ((exe, turns) + os.getloadavg()))
        print("goals: peak <= %.1f x, menu <= %.1f x, a menu frame's CPU <= %.1f x, quit <= the unchanged folder's "
              "+ %.1f s, a line for each refusal and no other" % (PEAK_GOAL, MENU_GOAL, FRAME_GOAL, QUIT_GOAL))
        head = "%-32s %8s %6s %7s %6s %7s %7s %7s %6s %8s  %s"
        print(head % ("case", "peak MB", "peak x", "menu s", "menu x", "frame x", "quit s", "clean q", "lines",
                      "refused", "goals"))
        for name, build, names in table:
            folder = build(os.path.join(base, "case"))
            clean, hostile, clean_quit, hostile_quit = [], [], [], []
            for _ in range(turns):
                clean.append(Start(exe, DATA, unchanged=True))
                hostile.append(Start(exe, folder))
                late = LIMIT_S * time_scale() * 1000
                clean_quit.append(quit_seconds(exe, DATA, (clean[-1].menu or late) / 2))
                # A folder that took memory far past the unchanged one's is stopped halfway up its
                # climb, while that part is decoded; else halfway to the menu.
                climb = None
                if hostile[-1].peak and clean[-1].peak and hostile[-1].peak > 1.25 * clean[-1].peak:
                    climb = (hostile[-1].peak + clean[-1].peak) // 2
                at = hostile[-1].menu or late
                hostile_quit.append(quit_seconds(exe, folder, at if climb else at / 2, climb))
            shutil.rmtree(folder)
            refusals, other, twice = lines_verdict(hostile[0].lines, names)
            wrong = [s.wrong for s in clean + hostile if s.wrong]
            wrong += ["the last frame is blank: no main menu"] if any(s.blank for s in hostile) else []
            failed |= bool(wrong)
            peak, menu = median(s.peak for s in hostile), median(s.menu for s in hostile)
            clean_peak, clean_menu = median(s.peak for s in clean), median(s.menu for s in clean)
            frame, clean_frame = median(s.frame for s in hostile), median(s.frame for s in clean)
            peak_x = peak / clean_peak if peak and clean_peak else None
            menu_x = menu / clean_menu if menu and clean_menu else None
            frame_x = frame / clean_frame if frame and clean_frame else None
            quit_s, clean_q = median(hostile_quit), median(clean_quit)
            # Judged as printed: the runs' spread is far wider than the rounding. (A quit that found
            # the start over, None, waited on nothing.)
            quit_met = quit_s is None or round(quit_s - (clean_q or 0.0), 2) <= QUIT_GOAL
            missed = [goal for goal, met in (("peak", peak_x is not None and round(peak_x, 2) <= PEAK_GOAL),
                                             ("menu", menu_x is not None and round(menu_x, 2) <= MENU_GOAL),
                                             ("frame", frame_x is not None and round(frame_x, 2) <= FRAME_GOAL),
                                             ("quit", quit_met),
                                             ("lines", other == 0 and not twice)) if not met]
            failed |= bool(missed)
            verdict = "met" if not missed else "not met: " + ", ".join(missed)
            print(head % (name, show(peak and peak / 1024.0, "%.0f"), show(peak_x, "%.2f"),
                          show(menu and menu / 1000.0, "%.1f"), show(menu_x, "%.2f"), show(frame_x, "%.2f"),
                          show(quit_s, "%.2f"),
                          show(clean_q, "%.2f"), len(hostile[0].lines), refusals, verdict))
            if twice:
                print("    named more than once: %s" % ", ".join(sorted(twice)[:5]))
            for line in [line for line in hostile[0].lines if not named(line, names)][:3]:
                print("    other line: %s" % line[:200])
            for why in wrong:
                print("    %s" % why)
            sys.stdout.flush()
        unchanged = (show(clean_peak and clean_peak / 1024.0, "%.0f"), show(clean_menu and clean_menu / 1000.0, "%.2f"),
                     show(clean_frame, "%.1f"))
        print("unchanged folder: peak %s MB, menu after %s s, %s CPU ms a menu frame (the last case's turns); "
              "load %.1f %.1f %.1f; "
              "%.0f s in all" % (unchanged + os.getloadavg() + (time.monotonic() - began,)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
