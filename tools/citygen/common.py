"""Shared helpers of the content generators: deterministic JSON output."""
import json
import os


def write_json(path, data):
    """Writes `data` as indented JSON with a trailing newline (stable output, clean diffs)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
