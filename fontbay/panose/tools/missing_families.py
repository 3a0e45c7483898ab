#!/usr/bin/env python3
"""Writes fontbay/panose/data/missing_fonts.inc: PANOSE rows for families that documents often
name and this machine lacks (the families fontconfig's 45-latin.conf and 60-latin.conf classify,
those the other loaded configuration files give a generic default, and common families of the Windows, Mac OS, office and foundry catalogues).

Run from the repository root on a machine with the test font set installed:
    python3 fontbay/panose/tools/missing_families.py > fontbay/panose/data/missing_fonts.inc

A family with an installed clone or the same design takes the digits of the clone's 'OS/2'
table (one file per style, found with fc-match); any other takes the digits of its class.
Names the built-in database or installed_fonts.inc already file (under any spelling that
normalises alike), and installed families, get no row."""
import os
import re
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
DATA = os.path.join(ROOT, "fontbay", "panose", "data")
CONF_DIRS = ["/usr/share/fontconfig/conf.avail", "/etc/fonts/conf.d"]
GENERIC = {"serif": "serif", "sans-serif": "sans", "monospace": "monospace", "cursive": "script",
           "fantasy": None, "system-ui": "sans"}

# Class numbers by design: family, serif style, weight, proportion, contrast, stroke variation,
# arm style, letterform, midline, x-height.
CLASS = {
    "serif": [2, 2, 6, 3, 5, 4, 5, 2, 3, 4],      # cove serif text face
    "sans": [2, 11, 6, 4, 2, 2, 2, 2, 2, 4],      # normal sans, modern proportion
    "monospace": [2, 7, 4, 9, 2, 2, 5, 2, 4, 4],  # square serif, monospaced
    "monosans": [2, 11, 6, 9, 2, 2, 4, 3, 2, 4],  # sans, monospaced
    "script": [3, 2, 6, 2, 4, 4, 5, 8, 5, 4],     # informal script
    "symbol": [5, 0, 5, 0, 0, 0, 0, 0, 0, 0],     # pictorial symbols
}
KIND_OF_CLASS = {"monosans": "monospace"}

# Families of the fantasy and system-ui generics and the common catalogues: (name, class,
# installed clone or same design or None).
COMMON = [
    # Mac OS
    ("Geneva", "sans", None), ("New York", "serif", None), ("Monaco", "monosans", None),
    ("Chicago", "sans", None), ("Charcoal", "sans", None), ("Lucida Grande", "sans", None),
    ("Helvetica Neue", "sans", "Liberation Sans"), ("Menlo", "monosans", "DejaVu Sans Mono"),
    ("Optima", "sans", None), ("Futura", "sans", None), ("Gill Sans", "sans", None),
    ("Baskerville", "serif", None), ("Didot", "serif", None), ("Hoefler Text", "serif", None),
    ("American Typewriter", "serif", None), ("Cochin", "serif", None), ("Big Caslon", "serif", None),
    ("Apple Chancery", "script", None), ("Snell Roundhand", "script", None),
    ("Bradley Hand", "script", None), ("Skia", "sans", None), ("Avenir", "sans", None),
    # Windows and office
    ("Lucida Sans", "sans", None), ("Lucida Sans Unicode", "sans", None),
    ("Lucida Console", "monosans", None), ("Lucida Calligraphy", "script", None),
    ("Lucida Handwriting", "script", None), ("Lucida Bright", "serif", None),
    ("Lucida Fax", "serif", None), ("Lucida Typewriter", "monospace", None),
    ("Franklin Gothic Medium", "sans", None), ("Franklin Gothic Book", "sans", None),
    ("Segoe Print", "script", None), ("Segoe Script", "script", None),
    ("Brush Script MT", "script", None), ("Mistral", "script", None),
    ("Monotype Corsiva", "script", None), ("Freestyle Script", "script", None),
    ("French Script MT", "script", None), ("Palace Script MT", "script", None),
    ("Kunstler Script", "script", None), ("Edwardian Script ITC", "script", None),
    ("Vivaldi", "script", None), ("Kristen ITC", "script", None), ("Script MT Bold", "script", None),
    ("Wingdings", "symbol", None), ("Wingdings 2", "symbol", None), ("Wingdings 3", "symbol", None),
    ("Webdings", "symbol", None), ("MT Extra", "symbol", None), ("Marlett", "symbol", None),
    ("Bookman Old Style", "serif", None), ("Century Schoolbook", "serif", None),
    ("Century", "serif", None), ("Perpetua", "serif", None), ("Rockwell", "serif", None),
    ("Goudy Old Style", "serif", None), ("Baskerville Old Face", "serif", None),
    ("Bodoni MT", "serif", None), ("Californian FB", "serif", None), ("Calisto MT", "serif", None),
    ("Cambria Math", "serif", None), ("Sylfaen", "serif", None), ("Aptos", "sans", None),
    ("Gill Sans MT", "sans", None), ("Tw Cen MT", "sans", None), ("Segoe UI Light", "sans", None),
    ("Arial Unicode", "sans", "Liberation Sans"), ("Microsoft Sans Serif", "sans", None),
    ("Leelawadee", "sans", None), ("Ebrima", "sans", None), ("Gadugi", "sans", None),
    ("Courier Prime", "monospace", "Liberation Mono"),
    # type foundries
    ("Frutiger", "sans", None), ("Univers", "sans", None), ("Myriad Pro", "sans", None),
    ("Minion Pro", "serif", None), ("Caslon", "serif", None), ("Adobe Caslon Pro", "serif", None),
    ("Adobe Garamond Pro", "serif", None), ("Sabon", "serif", None), ("Stempel Garamond", "serif", None),
    ("ITC Officina Sans", "sans", None), ("ITC Officina Serif", "serif", None),
    ("Trajan Pro", "serif", None), ("Letter Gothic", "monosans", None),
    ("Letter Gothic Std", "monosans", None), ("Prestige Elite", "monospace", None),
    ("Orator", "monosans", None), ("OCR A", "monosans", None), ("OCR B", "monosans", None),
    ("Courier 10 Pitch", "monospace", "Liberation Mono"), ("Bitstream Charter", "serif", None),
    ("Charter", "serif", None), ("Dingbats", "symbol", "D050000L"),
    ("Zapf Dingbats", "symbol", "D050000L"), ("ITC Zapf Dingbats", "symbol", "D050000L"),
    ("Source Sans Pro", "sans", None), ("Source Serif Pro", "serif", None),
    ("Source Code Pro", "monosans", None), ("Roboto", "sans", None), ("Roboto Mono", "monosans", None),
    ("Open Sans", "sans", None), ("Lato", "sans", None), ("Fira Sans", "sans", None),
    ("Fira Mono", "monosans", None), ("Ubuntu", "sans", None), ("Ubuntu Mono", "monosans", None),
    ("PT Sans", "sans", None), ("PT Serif", "serif", None), ("PT Mono", "monosans", None),
    ("Droid Sans", "sans", None), ("Droid Serif", "serif", None),
    ("Droid Sans Mono", "monosans", None), ("Arimo", "sans", "Liberation Sans"),
    ("Tinos", "serif", "Liberation Serif"), ("Cousine", "monospace", "Liberation Mono"),
    ("Gentium", "serif", None), ("Impact", "sans", None), ("Bauhaus Std", "sans", None),
    ("Cooper Std", "serif", None), ("Copperplate Gothic Std", "serif", None),
    ("Cantarell", "sans", None),
]

# Families of the fontconfig files with a clone or the same design installed here.
CLONES = {
    "Albany": "Liberation Sans", "Albany AMT": "Liberation Sans",
    "Thorndale": "Liberation Serif", "Thorndale AMT": "Liberation Serif",
    "Cumberland": "Liberation Mono", "Cumberland AMT": "Liberation Mono",
    "Bitstream Vera Sans": "DejaVu Sans", "Bitstream Vera Serif": "DejaVu Serif",
    "Bitstream Vera Sans Mono": "DejaVu Sans Mono", "Nimbus Sans L": "Liberation Sans",
    "Nimbus Roman No9 L": "Liberation Serif", "Nimbus Mono L": "Liberation Mono",
    "Nimbus Mono": "Liberation Mono", "Courier Std": "Liberation Mono",
    "Arial Unicode MS": "Liberation Sans",
}
# Fontconfig families whose class by design is not that of their generic.
MONO_SANS = {"Andale Mono", "Consolas", "Inconsolata", "Luxi Mono", "Noto Sans Mono", "Fixedsys",
             "Terminal", "Bitstream Vera Sans Mono", "DejaVu Sans Mono"}

STYLES = [("", "", False, False), ("-Bold", "Bold", True, False),
          ("-Italic", "Italic", False, True), ("-BoldItalic", "Bold Italic", True, True)]


def normalised(name):
    n = name.replace(" ", "").replace("-", "").upper()
    return n[:-6] if n.endswith("NORMAL") and len(n) > 6 and "-Normal" in name else n


def filed_names():
    names = set()
    for inc in ("builtin_fonts.inc", "installed_fonts.inc"):
        for m in re.finditer(r'^\{"([^"]+)"', open(os.path.join(DATA, inc)).read(), re.M):
            names.add(normalised(m.group(1)))
    return names


def installed_families():
    out = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True).stdout
    return {f.strip() for line in out.splitlines() for f in line.split(",")}


def config_files():
    """45-latin.conf and 60-latin.conf, and every other file fontconfig loads here."""
    paths = []
    for name in ("45-latin.conf", "60-latin.conf"):
        path = next((os.path.join(d, name) for d in CONF_DIRS
                     if os.path.exists(os.path.join(d, name))), None)
        if not path:
            sys.exit("no " + name)
        paths.append(path)
    loaded = "/etc/fonts/conf.d"
    if os.path.isdir(loaded):
        paths += [os.path.join(loaded, f) for f in sorted(os.listdir(loaded))
                  if f.endswith(".conf") and f not in ("45-latin.conf", "60-latin.conf")]
    return paths


def fontconfig_families():
    found = {}
    for path in config_files():
        text = open(path).read()
        for alias in re.findall(r"<alias[^>]*>(.*?)</alias>", text, re.S):
            head = re.match(r"\s*<family>([^<]+)</family>", alias)
            if not head:
                continue
            head = head.group(1)
            for m in re.finditer(r"<default>\s*<family>([^<]+)</family>", alias):
                found.setdefault(head, m.group(1))
            if head in GENERIC:
                for block in re.findall(r"<prefer>(.*?)</prefer>", alias, re.S):
                    for fam in re.findall(r"<family>([^<]+)</family>", block):
                        found.setdefault(fam, head)
    return found


def os2_panose(family, style):
    query = family + (":style=" + style if style else ":style=Regular")
    path = subprocess.run(["fc-match", "-f", "%{file}", query], capture_output=True,
                          text=True).stdout
    data = open(path, "rb").read()
    tables = struct.unpack(">H", data[4:6])[0]
    for i in range(tables):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"OS/2" and length >= 42:
            return list(data[offset + 32:offset + 42]), os.path.basename(path)
    sys.exit("no OS/2 table in " + path)


def class_style(base, kind, bold, italic):
    digits = list(base)
    if kind in ("symbol",):
        return digits
    if bold:
        digits[2] = 8
    if italic and kind != "script":
        digits[7] = digits[7] + 7 if digits[7] <= 8 else digits[7]
    return digits


COMMON_CLASS = {n: c for n, c, _ in COMMON}


def main():
    filed = filed_names()
    installed = installed_families()
    rows = []
    families = []
    for fam, generic in sorted(fontconfig_families().items()):
        if generic not in GENERIC:
            continue
        cls = GENERIC[generic] or COMMON_CLASS.get(fam, "sans")
        if fam in MONO_SANS:
            cls = "monosans"
        families.append((fam, cls, CLONES.get(fam), "fontconfig " + generic))
    seen = {f[0] for f in families}
    families += [(n, c, x, "catalogue") for n, c, x in COMMON if n not in seen]
    count = 0
    for fam, cls, clone, origin in families:
        if fam in installed:
            continue
        names = [fam + s[0] for s in STYLES]
        if normalised(names[0]) in filed:
            continue
        kind = KIND_OF_CLASS.get(cls, cls)
        count += 1
        for (suffix, style, bold, italic), name in zip(STYLES, names):
            if normalised(name) in filed:
                continue  # the built-in database files this style under another spelling
            if clone and kind != "symbol":
                digits, source = os2_panose(clone, style)
                note = "%s; OS/2 of %s%s" % (kind, clone, " " + style if style else "")
            elif clone:
                digits = [5, 5, 1, 2, 1, 8, 4, 8, 7, 8]
                note = "%s; class: dingbats, as %s" % (kind, clone)
            elif not suffix:
                digits = CLASS[cls]
                note = "%s; class: %s" % (kind, {"monosans": "monospaced sans"}.get(cls, cls))
            else:
                digits = class_style(CLASS[cls], kind, bold, italic)
                note = "%s; from %s" % (kind, fam)
            rows.append('{"%s", {%s}}, // %s' % (name, ", ".join(map(str, digits)), note))
    print("// Families documents often name that this machine lacks, generated by")
    print("// fontbay/panose/tools/missing_families.py (%d families). Each note gives the kind" % count)
    print("// (sans, serif, monospace, script, symbol) and where the digits come from.")
    print("\n".join(rows))


main()
