#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the include graph of src/: no include from a lower folder to a
higher one, none into a backend but from its own kind, the backend factory
and the program's entry, and no cycle between two units (a unit is x.h with x.cpp) or two
folders. Prints each fault and exits 1 when there is one.

  python3 tools/include_check.py src
"""
import os
import re
import sys

# Lowest first; a folder may include its own files and lower folders'.
RANK = {"platform": 0, "devices": 1, "game": 1, "ai": 2, "screens": 2, "scores": 2, "flow": 3, "app": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The folder a file counts in: backends/x for a backend's files,
    backends for the factory beside them."""
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "backends" and len(parts) > 2 else parts[0]


def allowed(src, dst):
    if src == dst:
        return True
    if dst.startswith("backends/"):
        # Backends share backends/shared; the factory (backends) makes any
        # of them; the program (app) asks the factory; the browser's entry,
        # which has no factory, installs the page's backend itself.
        return ((src.startswith("backends/") and dst == "backends/shared") or src == "backends"
                or (src == "app" and dst == "backends/web"))
    if dst == "backends":
        return src == "app"
    if src.startswith("backends"):
        return dst == "platform"
    if src not in RANK or dst not in RANK:
        return False
    return RANK[dst] < RANK[src] or (RANK[dst] == RANK[src] and src != dst)


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src"
    faults = []
    units, folders = {}, {}
    for dirpath, _, names in os.walk(root):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            with open(full, encoding="utf-8") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                if not os.path.exists(os.path.join(root, inc)):
                    continue  # generated or outside src/
                src_folder, dst_folder = folder_of(rel), folder_of(inc)
                if not allowed(src_folder, dst_folder):
                    faults.append(f"{rel}: includes {inc} ({src_folder} may not include {dst_folder})")
                src_unit, dst_unit = os.path.splitext(rel)[0], os.path.splitext(inc)[0]
                if src_unit != dst_unit:
                    units.setdefault(src_unit, set()).add(dst_unit)
                if src_folder != dst_folder:
                    folders.setdefault(src_folder, set()).add(dst_folder)
    for kind, graph in (("folders", folders), ("units", units)):
        cycle = find_cycle(graph)
        if cycle:
            faults.append(f"a cycle of {kind}: " + " -> ".join(cycle))
    for fault in faults:
        print(fault)
    if not faults:
        print(f"includes in order: {sum(map(len, units.values()))} between {len(units)} units")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
