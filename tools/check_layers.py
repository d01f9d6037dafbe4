#!/usr/bin/env python3
"""Checks the layers of src/: every #include "folder/file.h" of a file under src/ names its
own folder or one below it, and no files include each other in a circle.

    check_layers.py SRC_DIR FOLDER...   (the folders from the ground floor up)

Program code never includes the test support (src/testing/). Tests (*_test.cpp) and the
test support may include it; the test support and src/main*.cpp may include every folder.
Prints each fault as FILE:LINE and exits 1 when there is one."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TESTING = "testing"


def sources(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, src).replace(os.sep, "/")


def includes(src, path):
    with open(os.path.join(src, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def layer_fault(path, target, floors):
    """Why path may not include target, or None when it may."""
    folder = path.split("/")[0] if "/" in path else None
    wanted = target.split("/")[0] if "/" in target else None
    is_test = path.endswith("_test.cpp")
    if folder is None or folder == TESTING:  # main*.cpp and the test support stand on top
        if wanted == TESTING and folder is None:
            return "the program never includes the test support"
        return None if wanted in floors or wanted == TESTING else f"{wanted}/ is no layer"
    if folder not in floors:
        return f"{folder}/ is no layer: add it to the list of folders"
    if wanted == TESTING:
        return None if is_test else "only tests include the test support"
    if wanted not in floors:
        return f"{wanted}/ is no layer"
    if floors.index(wanted) > floors.index(folder):
        return f"{wanted}/ stands above {folder}/"
    return None


def room(path):
    """A source file and its header are one room."""
    return re.sub(r"\.(h|cpp)$", "", path)


def circles(graph):
    """Each circle of rooms, once, as a list that starts and ends with the same room."""
    found, state, trail = [], {}, []

    def visit(node):
        state[node] = "open"
        trail.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                found.append(trail[trail.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        trail.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src, floors = argv[1], argv[2:]
    faults, graph = [], {}
    for path in sources(src):
        for number, target in includes(src, path):
            if not os.path.exists(os.path.join(src, target)):
                continue  # not one of ours
            reason = layer_fault(path, target, floors)
            if reason:
                faults.append(f"src/{path}:{number}: includes {target}: {reason}")
            if room(path) != room(target) and not path.endswith("_test.cpp"):
                graph.setdefault(room(path), set()).add(room(target))
    for circle in circles(graph):
        faults.append("circle: " + " -> ".join(f"src/{r}" for r in circle))
    for fault in faults:
        print(fault)
    if not faults:
        print(f"layers: {len(floors)} folders, no include runs up, no circle")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
