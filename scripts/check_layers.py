#!/usr/bin/env python3
"""Lists the include edges between the folders of src/ and fails on one that
goes up.

Each folder of src/ is one layer, built as one library by velmar_layer() in
its CMakeLists.txt; the DEPENDS of that call name the layers it may use. A
file may include headers of its own layer and of every layer its layer
depends on, directly or through others. Anything else (an include of a layer
above, or of a sibling it does not depend on) is an upward edge. The
dependencies themselves must not form a cycle.

A layer may keep its files in sub-folders, its rooms (platform/terminal,
platform/files, ...). Rooms include each other freely, but not in a loop,
so that each room can be read from the ones it stands on. An include that
climbs out of its folder with "../" is refused outright: it would reach a
layer above past the include roots of the build, which only know paths
from a layer's name down ("platform/terminal/terminal.h"). The tests are
held to the same: a test names a fixture from the folder of tests/ that
holds it ("state/shell_world.h"), so that a fixture borrowed from a layer
above shows in its path.

The build runs this check before it compiles anything (CMakeLists.txt).

Usage: scripts/check_layers.py [--quiet]   (exit status 1 on a fault)
"""

import re
import sys
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
TESTS = ROOT / "tests"
LAYER_CALL = re.compile(r"velmar_layer\(\s*(\w+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def read_layers():
    """Maps each layer to the layers its DEPENDS names."""
    layers = {}
    for cmake in sorted(SRC.glob("*/CMakeLists.txt")):
        for name, body in LAYER_CALL.findall(cmake.read_text()):
            depends = body.split("DEPENDS", 1)[1].split() if "DEPENDS" in body else []
            layers[name] = [d[len("velmar_"):] for d in depends if d.startswith("velmar_")]
    return layers


def find_cycle(layers):
    """A dependency cycle as a list of layers, or None."""
    done = set()

    def visit(path):
        for below in layers.get(path[-1], []):
            if below in path:
                return path[path.index(below):] + [below]
            if below not in done:
                found = visit(path + [below])
                if found:
                    return found
        done.add(path[-1])
        return None

    for layer in layers:
        found = None if layer in done else visit([layer])
        if found:
            return found
    return None


def reachable(layers, layer):
    seen, todo = set(), [layer]
    while todo:
        for below in layers.get(todo.pop(), []):
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def folder_of_include(source, included):
    """The src/ folder an include names, or None when it names none."""
    target = (source.parent / included).resolve()
    if not target.exists():
        target = (SRC / included).resolve()
    try:
        parts = target.relative_to(SRC).parts
    except ValueError:
        return None
    return parts[0] if len(parts) > 1 else None


def room_of(path):
    """(layer, room) of a file or folder below src/; room None for the layer's root."""
    parts = path.relative_to(SRC).parts
    if len(parts) < 2:
        return None, None
    return parts[0], (parts[1] if len(parts) > 2 else None)


def room_cycle(edges):
    """A cycle among the rooms of one layer, as a list, or None."""
    graph = {}
    for (layer, source, target) in edges:
        graph.setdefault((layer, source), []).append((layer, target))
    return find_cycle({k: v for k, v in graph.items()}) if graph else None


def is_relative(included):
    return included.startswith("../") or "/../" in included


def relative_test_includes():
    """The faults for the tests' includes that climb out with "../"."""
    faults = []
    for source in sorted(TESTS.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for included in INCLUDE.findall(source.read_text(errors="replace")):
            if is_relative(included):
                faults.append(f'relative include: {source.relative_to(ROOT)} includes "{included}"; '
                              f"name the fixture from its folder of tests/ down")
    return faults


def main():
    quiet = "--quiet" in sys.argv[1:]
    layers = read_layers()
    faults = []
    cycle = find_cycle(layers)
    if cycle:
        faults.append("the layers depend on each other in a cycle: " + " -> ".join(cycle))

    edges = Counter()
    room_edges = Counter()
    for source in sorted(SRC.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        relative = source.relative_to(SRC)
        folder = relative.parts[0] if len(relative.parts) > 1 else None
        for included in INCLUDE.findall(source.read_text(errors="replace")):
            if is_relative(included):
                faults.append(f'relative include: src/{relative} includes "{included}"; '
                              f"name the header from its layer down")
            target = folder_of_include(source, included)
            resolved = (SRC / included).resolve()
            if target == folder and folder is not None and resolved.exists():
                layer, from_room = room_of(source)
                _, to_room = room_of(resolved)
                if from_room is not None and to_room is not None and from_room != to_room:
                    room_edges[(layer, from_room, to_room)] += 1
            if target is None or target == folder:
                continue
            edges[(folder or "main", target)] += 1
            if folder is None:
                continue  # main() may use any layer
            if folder not in layers:
                faults.append(f"src/{relative}: folder {folder} is not a layer (no velmar_layer)")
            elif target not in reachable(layers, folder):
                faults.append(f'upward include: src/{relative} includes "{included}", '
                              f"but layer {folder} does not depend on {target}")

    faults += relative_test_includes()
    cycle = room_cycle(room_edges)
    if cycle:
        faults.append("the rooms of a layer include each other in a cycle: " +
                      " -> ".join(f"{layer}/{room}" for layer, room in cycle))

    if not quiet:
        print("include edges between the folders of src/ (files including, count):")
        for (source, target), count in sorted(edges.items()):
            print(f"  {source:>10} -> {target:<10} {count}")
        print("include edges between the rooms of a layer:")
        for (layer, source, target), count in sorted(room_edges.items()):
            print(f"  {layer + '/' + source:>20} -> {layer + '/' + target:<20} {count}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
