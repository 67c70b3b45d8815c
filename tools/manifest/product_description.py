"""Reads the readable description of the product (sample_product.txt) into
the rows of the install manifest and checks the rules the installer relies
on. Shared by the manifest generator and the installation-source generator.
"""
import re

INST_FONT = 1
INST_SELFREG = 2
INST_NOLOG = 4
INST_DIRECTORY = 8
INST_SYSTEM = 16
INST_IGNORE = 32
INST_OPTIONAL = 64

NAME_LIMIT = 100
FOLDER_LIMIT = 102
# Characters that no Windows file name may hold.
FORBIDDEN = set('\\/:*?"<>|')


class DescriptionError(Exception):
    pass


class Row:
    """One manifest entry, with the placeholder size of a product file."""

    def __init__(self, name, folder, flags, size, line):
        self.name = name
        self.folder = folder
        self.flags = flags
        self.size = size  # bytes of placeholder content; None for folders, fonts, DLLs
        self.line = line

    @property
    def path(self):
        return self.folder + "/" + self.name


class Description:
    def __init__(self, rows, expectations):
        self.rows = rows
        self.expectations = expectations


def _fail(source, number, message):
    raise DescriptionError("%s:%d: %s" % (source, number, message))


def _check_name(source, number, name):
    if not name:
        _fail(source, number, "empty name")
    if len(name) > NAME_LIMIT:
        _fail(source, number, "name longer than %d characters: %r" % (NAME_LIMIT, name))
    for ch in name:
        if ch in FORBIDDEN or ord(ch) < 32 or ord(ch) > 126:
            _fail(source, number, "name %r holds the character %r, which a file name cannot hold"
                  % (name, ch))
    if name[-1] in ". ":
        _fail(source, number, "name %r ends in a dot or a space" % name)


def _split_folder(source, number, path):
    if path == "/":
        return "", None
    if not path.startswith("/") or path.endswith("/") or "//" in path or "\\" in path:
        _fail(source, number, "folder %r is not of the form /A/B (forward slashes, "
              "no trailing one)" % path)
    parent, _, name = path.rpartition("/")
    return parent, name


def parse(text, source="description"):
    rows = []
    expectations = []
    folders = {"": 0}  # folder path -> flags of its directory entry (0 for the root)
    current = None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "expect":
            expectations.append((number, words[1:]))
            continue

        kind = None
        for prefix, flags in (("optional folder ", INST_OPTIONAL | INST_DIRECTORY),
                              ("source folder ", INST_IGNORE | INST_DIRECTORY),
                              ("folder ", INST_DIRECTORY)):
            if line.startswith(prefix):
                kind = "folder"
                path = line[len(prefix):].strip()
                parent, name = _split_folder(source, number, path)
                if name is None:
                    _fail(source, number, "the root is not a folder entry")
                _check_name(source, number, name)
                if parent not in folders:
                    _fail(source, number, "folder %r comes before its parent %r" % (path, parent))
                if path in folders:
                    _fail(source, number, "folder %r appears twice" % path)
                if len(parent) > FOLDER_LIMIT:
                    _fail(source, number, "folder %r is longer than %d characters"
                          % (parent, FOLDER_LIMIT))
                parent_flags = folders[parent]
                if parent_flags & INST_OPTIONAL and not flags & INST_OPTIONAL:
                    _fail(source, number, "folder %r lies in an optional folder but is not "
                          "optional" % path)
                if parent_flags & INST_IGNORE and not flags & INST_IGNORE:
                    _fail(source, number, "folder %r lies in a source-only folder but would "
                          "be created" % path)
                rows.append(Row(name, parent, flags, None, number))
                folders[path] = flags
                current = path
                break
        if kind:
            continue

        if words[0] == "in":
            path = line[2:].strip()
            if path != "/" and path not in folders:
                _fail(source, number, "'in %s' names a folder not described above" % path)
            current = "" if path == "/" else path
            continue
        if current is None:
            _fail(source, number, "a file line before any 'in' or folder line")
        folder_flags = folders[current]
        folder = current

        if words[0] == "file":
            if len(words) < 3 or not words[1].isdigit():
                _fail(source, number, "expected 'file SIZE NAME'")
            name = line.split(None, 2)[2]
            entries = [(name, int(words[1]))]
        elif words[0] == "files":
            m = re.match(r"files\s+(\d+)-(\d+)\s+(\d+)\s+(.+)$", line)
            if not m:
                _fail(source, number, "expected 'files FIRST-LAST SIZE PATTERN'")
            first, last, size, pattern = int(m[1]), int(m[2]), int(m[3]), m[4]
            if first > last:
                _fail(source, number, "empty range %d-%d" % (first, last))
            try:
                entries = [(pattern % n, size) for n in range(first, last + 1)]
            except (TypeError, ValueError):
                _fail(source, number, "pattern %r needs exactly one number" % pattern)
        elif line.startswith("font "):
            entries = [(line[5:].strip(), None)]
        elif line.startswith("system file "):
            entries = [(line[12:].strip(), None)]
        elif line.startswith("shared dll "):
            entries = [(line[11:].strip(), None)]
        else:
            _fail(source, number, "unknown line %r" % line)

        if words[0] in ("file", "files"):
            flags = INST_OPTIONAL if folder_flags & INST_OPTIONAL else 0
            if folder_flags & INST_IGNORE:
                _fail(source, number, "a product file in the source-only folder %r would "
                      "have no target folder" % folder)
        elif words[0] == "font":
            flags = INST_FONT
        elif words[0] == "system":
            flags = INST_SYSTEM
        else:
            flags = INST_SYSTEM | INST_NOLOG | INST_SELFREG
        for name, size in entries:
            _check_name(source, number, name)
            rows.append(Row(name, folder, flags, size, number))

    _check_unique(rows, source)
    return Description(rows, expectations)


def _check_unique(rows, source):
    seen = {}
    for row in rows:
        key = row.path.lower()  # Windows names ignore case
        if key in seen:
            raise DescriptionError("%s:%d: %r is described twice (first at line %d)"
                                   % (source, row.line, row.path, seen[key]))
        seen[key] = row.line


def check_expectations(description, source="description"):
    rows = description.rows
    facts = {
        "entries": len(rows),
        "longest name": max((len(r.name) for r in rows), default=0),
        "longest folder": max((len(r.folder) for r in rows), default=0),
        "longest path": max((len(r.path) for r in rows), default=0),
    }
    for number, words in description.expectations:
        if len(words) == 4 and words[0] == "flags" and words[2] == "count":
            flags, wanted = int(words[1]), int(words[3])
            actual = sum(1 for r in rows if r.flags == flags)
            what = "entries with flags %d" % flags
        elif len(words) >= 2 and " ".join(words[:-1]) in facts:
            what = " ".join(words[:-1])
            wanted, actual = int(words[-1]), facts[what]
        else:
            _fail(source, number, "unknown expectation %r" % " ".join(words))
        if actual != wanted:
            _fail(source, number, "expected %s %d, the description gives %d"
                  % (what, wanted, actual))


def load(path):
    with open(path, encoding="ascii") as f:
        text = f.read()
    description = parse(text, path)
    check_expectations(description, path)
    return description
