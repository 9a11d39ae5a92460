"""Checks the Lottie clips in assets/Animations: they load as JSON, carry the
bodymovin fields the player needs, name the expected sequences, and every
marker, layer and keyframe lies inside the clip's frame range.

usage: check_animations.py   (exit status 1 and a list of problems on failure)
"""
import json
import os
import sys

from svgkit import ASSETS

EXPECTED = {
    "win.json": ["win_once", "win_after_once_loop"],
    "loss.json": ["lost_once", "lost_loop"],
    "coins.json": ["com_coin_add", "com_coin_deduct"],
    "free_chips.json": ["FreeChips", "DisableFreeChips"],
    "spin_complete.json": ["spin_complete"],
}
SHAPE_TYPES = {"gr", "el", "rc", "sr", "sh", "fl", "st", "tr"}


def keyframe_times(node, found):
    if isinstance(node, dict):
        if node.get("a") == 1 and isinstance(node.get("k"), list):
            found.append([kf["t"] for kf in node["k"]])
        for v in node.values():
            keyframe_times(v, found)
    elif isinstance(node, list):
        for v in node:
            keyframe_times(v, found)


def shape_types(shapes, found):
    for s in shapes:
        found.add(s.get("ty"))
        if s.get("ty") == "gr":
            shape_types(s.get("it", []), found)


def check(name, names):
    problems = []
    path = os.path.join(ASSETS, "Animations", name)
    try:
        with open(path) as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        return [f"{name}: cannot read: {e}"]
    for key in ("v", "fr", "ip", "op", "w", "h", "layers", "markers"):
        if key not in doc:
            problems.append(f"{name}: missing '{key}'")
    if problems:
        return problems
    if not str(doc["v"]).startswith("5.5"):
        problems.append(f"{name}: version {doc['v']} is not 5.5.x")
    ip, op = doc["ip"], doc["op"]
    if not (doc["fr"] > 0 and op > ip and doc["w"] > 0 and doc["h"] > 0):
        problems.append(f"{name}: bad frame rate, range or size")
    markers = {m.get("cm"): m for m in doc["markers"]}
    for seq in names:
        m = markers.get(seq)
        if m is None:
            problems.append(f"{name}: no marker '{seq}'")
        elif not (ip <= m["tm"] and m["dr"] > 0 and m["tm"] + m["dr"] <= op):
            problems.append(f"{name}: marker '{seq}' ({m['tm']}+{m['dr']}) outside {ip}..{op}")
    if not doc["layers"]:
        problems.append(f"{name}: no layers")
    for layer in doc["layers"]:
        if layer.get("ty") != 4:
            problems.append(f"{name}: layer '{layer.get('nm')}' is not a shape layer")
        if layer.get("ip", ip) < ip or layer.get("op", op) > op:
            problems.append(f"{name}: layer '{layer.get('nm')}' outside the clip's frames")
        types = set()
        shape_types(layer.get("shapes", []), types)
        if types - SHAPE_TYPES:
            problems.append(f"{name}: layer '{layer.get('nm')}' uses {sorted(types - SHAPE_TYPES)}")
        times = []
        keyframe_times(layer.get("ks", {}), times)
        keyframe_times(layer.get("shapes", []), times)
        if any(t < ip or t > op for prop in times for t in prop):
            problems.append(f"{name}: layer '{layer.get('nm')}' has keyframes outside {ip}..{op}")
        if any(prop != sorted(prop) for prop in times):
            problems.append(f"{name}: layer '{layer.get('nm')}' has keyframes out of order")
    return problems


def main():
    problems = []
    for name, names in EXPECTED.items():
        problems += check(name, names)
    for p in problems:
        print(p)
    if not problems:
        print(f"{len(EXPECTED)} clips ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
