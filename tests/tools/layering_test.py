#!/usr/bin/env python3
"""Holds the code to its layers (docs/architecture.md): every #include "folder/..." of a source
folder must name a folder that folder may include. Usage: layering_test.py SOURCE_ROOT"""
import os
import re
import sys

ALLOWED = {
    "base": {"base"},
    "prompts": {"prompts"},
    "platform": {"platform", "base"},
    "link": {"link", "prompts", "platform", "base"},
    "printerdata": {"printerdata", "link", "prompts", "platform", "base"},
    "status": {"status", "printerdata", "link", "prompts", "platform", "base"},
    "settings": {"settings", "printerdata", "link", "prompts", "platform", "base"},
    "startup": {"startup", "status", "settings", "printerdata", "link", "prompts", "platform", "base"},
    "watch": {"watch", "status", "printerdata", "link", "prompts", "platform", "base"},
    "ui": {"ui", "base"},
    "tools": {"tools", "watch", "startup", "status", "settings", "printerdata", "link", "prompts", "platform", "base"},
    "bench": {"bench", "watch", "startup", "status", "settings", "printerdata", "link", "prompts", "platform", "base"},
    # The tests' shared fakes serve every layer but the window's.
    "tests/support": {"tests", "startup", "status", "settings", "printerdata", "link", "prompts", "platform", "base", "ui"},
    "fuzz": {"fuzz", "tests", "sim", "startup", "status", "settings", "printerdata", "link", "prompts", "platform", "base"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main():
    root = sys.argv[1]
    faults = checked = bad_files = 0
    for folder, allowed in ALLOWED.items():
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                checked += 1
                before = faults
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if match and match.group(1) not in allowed:
                            faults += 1
                            print("%s:%d: %s may not include %s/" % (os.path.relpath(path, root), number, folder,
                                                                    match.group(1)))
                bad_files += faults > before
    print("%d passed, %d failed" % (checked - bad_files, bad_files))
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
