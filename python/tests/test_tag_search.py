"""velmoor.tags.search against a numpy selection over random shards."""

import numpy as np
import pytest

import velmoor
from velmoor import tags


def popcounts(masks, query):
    return np.unpackbits((masks & np.uint64(query)).view(np.uint8)).reshape(-1, 64).sum(axis=1).astype(np.uint32)


def reference_search(shard_masks, query, k):
    """Best first, ties by file then index, zero scores left out."""
    files = np.concatenate([np.full(len(m), i, np.uint32) for i, m in enumerate(shard_masks)])
    indices = np.concatenate([np.arange(len(m), dtype=np.uint32) for m in shard_masks])
    scores = np.concatenate([popcounts(m, query) for m in shard_masks])
    order = np.lexsort((indices, files, -scores.astype(np.int64)))
    order = order[scores[order] > 0][:k]
    hits = np.empty(len(order), dtype=tags.HIT)
    hits["file"], hits["index"], hits["score"] = files[order], indices[order], scores[order]
    return hits


def write_shards(folder, count, records, seed):
    rng = np.random.default_rng(seed)
    paths, masks = [], []
    for i in range(count):
        # Sparse masks, so there are many ties and many zero scores.
        shard = rng.integers(0, 2**64, size=records, dtype=np.uint64) & rng.integers(
            0, 2**64, size=records, dtype=np.uint64
        )
        shard &= rng.integers(0, 2**64, size=records, dtype=np.uint64)
        path = folder / f"shard-{i:02d}.vmgi"
        tags.write_index(path, shard)
        paths.append(path)
        masks.append(shard)
    return paths, masks


@pytest.fixture(scope="module")
def shards(tmp_path_factory):
    return write_shards(tmp_path_factory.mktemp("shards"), 6, 5000, seed=21)


QUERY = 0x0F0F_F0F0_00FF_FF00


@pytest.mark.parametrize("k, threads", [(1, None), (25, 1), (2000, 3), (10**6, None)])
def test_search_is_the_numpy_selection_over_all_files(searchable, shards, k, threads):
    paths, masks = shards
    found = tags.search([str(p) for p in paths], QUERY, k, threads=threads)
    expected = reference_search(masks, QUERY, k)
    assert found.dtype == tags.HIT and found.flags.c_contiguous
    assert found.tobytes() == expected.tobytes()


def test_a_path_given_twice_counts_as_two_files(searchable, shards):
    paths, masks = shards
    found = tags.search([paths[1], paths[0], paths[1]], QUERY, 50)
    assert found.tobytes() == reference_search([masks[1], masks[0], masks[1]], QUERY, 50).tobytes()
    assert tags.search(paths[2], QUERY, 5).tobytes() == reference_search([masks[2]], QUERY, 5).tobytes()


def test_search_refusals_name_the_argument_or_the_file(searchable, shards, tmp_path):
    paths, _ = shards
    for call, error, words in [
        (lambda: tags.search([], QUERY, 5), velmoor.InvalidArgument, "paths is empty"),
        (lambda: tags.search(paths, 0, 5), velmoor.InvalidArgument, "query is 0"),
        (lambda: tags.search(paths, QUERY, 0), velmoor.InvalidArgument, "k is 0"),
        (lambda: tags.search(paths, QUERY, 5, threads=-1), velmoor.InvalidArgument, "threads is -1"),
        (lambda: tags.search([paths[0], 7], QUERY, 5), TypeError, "paths[1] must be a path"),
        (lambda: tags.search([paths[0], tmp_path / "gone.vmgi"], QUERY, 5), velmoor.FileMissing, "gone.vmgi"),
        (lambda: tags.search([tmp_path], QUERY, 5), velmoor.FileInvalid, "is not a regular file"),
    ]:
        with pytest.raises(error) as caught:
            call()
        assert words in str(caught.value)


def test_a_file_the_library_refuses_is_named_by_its_position(searchable, shards, monkeypatch, tmp_path):
    paths, _ = shards
    victim = tmp_path / "victim.vmgi"
    victim.write_bytes(paths[3].read_bytes())
    checked = tags.index_info

    def read_then_cut(path):
        # The header reads fine here; then the file is cut before the library reads it.
        info = checked(path)
        if path == victim:
            with open(path, "r+b") as stream:
                stream.truncate(info.file_size - 24)
        return info

    monkeypatch.setattr(velmoor.tags._search, "index_info", read_then_cut)
    with pytest.raises(velmoor.FileInvalid) as caught:
        tags.search([paths[0], victim], QUERY, 5)
    assert caught.value.filename == str(victim) and str(victim) in str(caught.value)
