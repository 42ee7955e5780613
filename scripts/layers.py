#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not use, or when a library's
link line names a layer its own may not use. The table below is the structure of src/."""
import pathlib
import re
import sys

ALLOWED = {
    "core": set(),
    "sound": {"core"},
    "speech": {"core", "sound"},
    "braille": {"core"},
    "runtime": {"core", "speech", "sound", "braille"},
    "basic": {"runtime", "core", "sound"},
    "platform": {"core", "speech", "sound", "braille", "platform"},
    "ui": {"core", "speech", "sound", "braille", "runtime", "platform/qt"},
    "app": {"core", "speech", "sound", "braille", "runtime", "basic", "platform",
            "ui"},
}

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"


def layer_of(path):
    """The layer of a path below src/, with platform/<technology> as its own name."""
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == "platform":
        return "platform/" + parts[1]
    return parts[0]


def allows(user, used):
    if user == used:
        return True
    base = user.split("/")[0]
    allowed = ALLOWED[base]
    return used in allowed or used.split("/")[0] in allowed


def check_includes():
    faults = []
    for source in sorted(SRC.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        user = layer_of(source.relative_to(SRC))
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = re.match(r'#include "([^"]+)"', line)
            if not match or "/" not in match.group(1):
                continue
            used = layer_of(match.group(1))
            if not allows(user, used):
                faults.append(f"{source.relative_to(SRC.parent)}:{number}: {user} may not use {used}")
    return faults


def library_layer(name):
    layer = name.removeprefix("pavena_")
    return "platform/" + layer.removeprefix("platform_") if layer.startswith("platform_") else layer


def check_links():
    faults = []
    cmake = (SRC / "CMakeLists.txt").read_text(encoding="utf-8")
    for match in re.finditer(r"target_link_libraries\((\w+)\s+(?:PUBLIC|PRIVATE)([^)]*)\)", cmake):
        if not match.group(1).startswith("pavena_") or match.group(1) == "pavena":
            continue
        user = library_layer(match.group(1))
        for used in re.findall(r"\bpavena_\w+", match.group(2)):
            if not allows(user, library_layer(used)):
                faults.append(f"src/CMakeLists.txt: {match.group(1)} may not link {used}")
    return faults


def main():
    faults = check_includes() + check_links()
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} forbidden uses", file=sys.stderr)
        return 1
    print("layer check: every include and link follows the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
