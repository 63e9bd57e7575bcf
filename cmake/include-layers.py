#!/usr/bin/env python3
"""Checks that the parts include only downwards and that no files include each other in a circle.

The parts, lowest first; a part may include its own files and those of the parts below it, never
one beside it or above it. Within every folder (and across them) the files' includes must form no
circle. Prints each fault and exits with 1, else one line with what it checked.
"""
import os
import re
import sys

LAYERS = [["machine"], ["pages"], ["teaching"], ["ownversion", "worksheets"], ["commandline"],
          ["ui"]]
LEVEL = {part: level for level, parts in enumerate(LAYERS) for part in parts}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(root):
    graph = {}
    faults = []
    for part in LEVEL:
        for folder, _, names in os.walk(os.path.join(root, part)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    text = source.read()
                targets = []
                for include in INCLUDE.findall(text):
                    if include.endswith(".moc") or include.startswith("ui_"):
                        continue
                    target = include if "/" in include else os.path.join(part, include)
                    if not os.path.exists(os.path.join(root, target)):
                        continue  # a generated header
                    targets.append(target)
                    other = target.split("/")[0]
                    if other not in LEVEL:
                        faults.append(f"{path}: includes {include}, which belongs to no part")
                    elif other != part and LEVEL[other] >= LEVEL[part]:
                        where = "beside" if LEVEL[other] == LEVEL[part] else "above"
                        faults.append(f"{path}: includes {include}, from a part {where} {part}/")
                graph[path] = targets

    # A circle shows up as an include back to a file still being walked.
    state = {}

    def walk(node, trail):
        state[node] = "open"
        for target in graph.get(node, []):
            if state.get(target) == "open":
                circle = trail[trail.index(target):] + [target]
                faults.append("a circle: " + " -> ".join(circle))
            elif target not in state:
                walk(target, trail + [target])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            walk(node, [node])

    for fault in faults:
        print(fault)
    if faults:
        return 1
    arrows = sum(len(targets) for targets in graph.values())
    print(f"includes: {len(graph)} files, {arrows} includes, all downwards, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
