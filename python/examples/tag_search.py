#!/usr/bin/python3
"""Write a tag index of generated records, search it on the GPU, and check the
answer against the scores and a numpy selection.

    VELMOOR_LIBRARY_PATH=build/linux/bin PYTHONPATH=python \\
        /usr/bin/python3 python/examples/tag_search.py out/python_tags.vmgi
"""

from __future__ import annotations

import sys
from pathlib import Path

import numpy as np

import velmoor

TAGS = ["red", "green", "blue", "round", "square", "large", "small", "sweet", "sour", "ripe"]


def mask_of(names: list[str]) -> int:
    return sum(1 << TAGS.index(name) for name in names)


def main() -> None:
    path = Path(sys.argv[1] if len(sys.argv) > 1 else "out/python_tags.vmgi")
    path.parent.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(5)
    count = 100_000
    # Each record has each tag with probability 0.3.
    bits = rng.random((count, len(TAGS))) < 0.3
    masks = (bits * (1 << np.arange(len(TAGS), dtype=np.uint64))).sum(axis=1, dtype=np.uint64)
    velmoor.tags.write_index(path, masks, ids=[f"item-{i}" for i in range(count)])
    print(f"{path}: {velmoor.tags.index_info(path).record_count} records")

    query = mask_of(["red", "round", "sweet", "ripe"])
    indices, scores = velmoor.gpu.top_tags(path, query, k=8)
    on_disk = velmoor.tags.open_index(path)
    for index, score in zip(indices, scores):
        tags = [name for bit, name in enumerate(TAGS) if int(on_disk[index]) >> bit & 1]
        print(f"  record {index:6d}  score {score}  {' '.join(tags)}")

    # The same answer from the scores: best first, ties in record order.
    all_scores = velmoor.gpu.score_tags(np.ascontiguousarray(on_disk), query)
    order = np.lexsort((np.arange(count), -all_scores.astype(np.int64)))[:8]
    assert np.array_equal(order, indices) and np.array_equal(all_scores[order], scores)
    print("top_tags agrees with score_tags and a numpy selection")


if __name__ == "__main__":
    main()
