#!/usr/bin/env python3
"""generate_manifest.py DESCRIPTION OUTPUT.cpp

Writes the installer's compiled-in install manifest from the readable
product description, after checking it (tools/manifest/product_description.py).
A description that breaks a rule stops the build with its file and line.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import product_description  # noqa: E402


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, output = argv[1], argv[2]
    try:
        description = product_description.load(source)
    except product_description.DescriptionError as e:
        print("error: bad product description: %s" % e, file=sys.stderr)
        return 1
    lines = [
        "// Generated from %s by tools/manifest/generate_manifest.py; do not edit."
        % os.path.basename(source),
        '#include "installer/engine/install_manifest.h"',
        "",
        "const ManifestEntry InstallManifest[] = {",
    ]
    for row in description.rows:
        lines.append("    {%s, %s, %d}," % (c_string(row.name), c_string(row.folder), row.flags))
    lines += ["};", "",
              "const int ManifestCount = static_cast<int>(sizeof InstallManifest / sizeof InstallManifest[0]);",
              ""]
    text = "\n".join(lines)
    # Leave an unchanged file alone so that nothing rebuilds for nothing.
    if os.path.exists(output):
        with open(output, encoding="ascii") as f:
            if f.read() == text:
                return 0
    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
