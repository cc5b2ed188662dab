import numpy as np
import pytest

import velmoor
from velmoor import _lib

from conftest import PACKAGE_ROOT, run_python

W, H = 61, 43
# Commands that do not overlap: where GPU commands overlap, which one wins
# is not defined.
COMMANDS = velmoor.commands(
    [
        velmoor.rect(3, 4, 20, 10, 0xFF00FF00),  # the GPU keeps the top byte
        velmoor.disc(30, 5, 15, 0x123456),
        velmoor.line(0, 42, 60, 30, 0xABCDEF, 3),
    ]
)
# Operations overlap one another and the commands, so all draw in one colour.
INK = 0x80FF80
OPERATIONS = velmoor.operations(
    [
        velmoor.operation(velmoor.OperationKind.STARFIELD, 500, 3, INK, 0, 0),
        velmoor.operation(velmoor.OperationKind.CUBE_FIELD, 4, 17, INK, 0, 2),
        velmoor.operation(velmoor.OperationKind.RECT_FIELD, 50, 9, INK, INK, 3),
    ]
)
INKED_COMMANDS = COMMANDS.copy()
INKED_COMMANDS["color"] = INK
# Without commands of the caller's, every insert_at must be 0.
OPERATIONS_ALONE = OPERATIONS.copy()
OPERATIONS_ALONE["insert_at"] = 0


def popcounts(masks, query):
    return np.unpackbits((masks & np.uint64(query)).view(np.uint8)).reshape(-1, 64).sum(axis=1).astype(np.uint32)


@pytest.fixture
def scratch():
    return np.full((H, W), 0xDEADBEEF, dtype=np.uint32)


def test_render_commands_gives_the_exports_pixels(gpu, scratch):
    theirs = scratch.copy()
    result = _lib.GPU.functions().VelmoorGpu_RenderCommands(
        COMMANDS.ctypes.data, 3, W, H, 0xFF101010, theirs.ctypes.data, 2**64 - 1
    )
    assert result == 0
    ours = velmoor.gpu.render_commands(COMMANDS, W, H, 0xFF101010)
    np.testing.assert_array_equal(ours, theirs)
    assert ours.shape == (H, W) and ours[5, 5] == 0xFF00FF00 and ours[0, 0] == 0x101010
    assert velmoor.gpu.render_commands(COMMANDS, W, H, 0x101010, out=scratch) is scratch
    np.testing.assert_array_equal(scratch, theirs)
    listed = velmoor.describe(COMMANDS)  # the same commands as a list of records
    np.testing.assert_array_equal(velmoor.gpu.render_commands(listed, W, H, (16, 16, 16)), theirs)


def test_render_operations_gives_the_exports_pixels(gpu, scratch):
    native = _lib.GPU.functions()
    for operations, commands in ((OPERATIONS, INKED_COMMANDS), (OPERATIONS_ALONE, None)):
        theirs = scratch.copy()
        pointer, count = (None, 0) if commands is None else (commands.ctypes.data, 3)
        result = native.VelmoorGpu_RenderOperations(
            operations.ctypes.data, 3, pointer, count, W, H, 0x202020, theirs.ctypes.data, 2**64 - 1
        )
        assert result == 0
        np.testing.assert_array_equal(velmoor.gpu.render_operations(operations, commands, W, H, 0x202020), theirs)


BUDGETED = {
    "render_commands": (
        lambda budget: velmoor.gpu.render_commands(COMMANDS, W, H, 0, memory_budget=budget),
        3 * 28 + 8 * W * H,
    ),
    "render_operations": (
        lambda budget: velmoor.gpu.render_operations(OPERATIONS, INKED_COMMANDS, W, H, 0, memory_budget=budget),
        (3 + 500 + 4 * 12 + 50) * 28 + 8 * W * H,
    ),
    "render_operations without commands": (
        lambda budget: velmoor.gpu.render_operations(OPERATIONS_ALONE[:2], None, W, H, 0, memory_budget=budget),
        (500 + 4 * 12) * 28 + 8 * W * H,
    ),
    "score_tags": (
        lambda budget: velmoor.gpu.score_tags(np.arange(1, 1001, dtype=np.uint64), 0xFF, memory_budget=budget),
        16 * 1000,
    ),
}


@pytest.mark.parametrize("name", BUDGETED)
def test_the_default_budget_is_exactly_what_the_call_needs(gpu, name):
    call, need = BUDGETED[name]
    np.testing.assert_array_equal(call(None), call(need))
    for too_little in (need - 1, 0):
        with pytest.raises(velmoor.OverBudget):
            call(too_little)


def test_an_out_array_that_does_not_fit_is_refused_before_the_call(gpu, monkeypatch):
    monkeypatch.setattr(
        _lib.GPU.functions(), "VelmoorGpu_RenderCommands", lambda *a: pytest.fail("the export was called")
    )
    for out, error in [
        (np.zeros((W, H), np.uint32), ValueError),
        (np.zeros((H, W + 1), np.uint32)[:, :W], ValueError),
        (np.zeros((H, W), np.int64), TypeError),
    ]:
        with pytest.raises(error):
            velmoor.gpu.render_commands(COMMANDS, W, H, 0, out=out)
    with pytest.raises(ValueError):
        velmoor.gpu.score_tags(np.ones(5, np.uint64), 1, out=np.zeros(4, np.uint32))


@pytest.mark.parametrize(
    "call",
    [
        lambda: velmoor.gpu.render_commands(COMMANDS[:0], W, H, 0),
        lambda: velmoor.gpu.render_commands(COMMANDS, 16385, 1, 0),
        lambda: velmoor.gpu.render_commands(COMMANDS, 0, H, 0),
        lambda: velmoor.gpu.render_operations(OPERATIONS[:0], COMMANDS, W, H, 0),
        lambda: velmoor.gpu.render_operations(velmoor.operations([(9, 1, 0, 0, 0, 0)]), None, W, H, 0),
        lambda: velmoor.gpu.render_operations(velmoor.operations([(1, 1, 0, 0, 0, 4)]), COMMANDS, W, H, 0),
        lambda: velmoor.gpu.score_tags(np.ones(3, np.uint64), 0),
        lambda: velmoor.gpu.score_tags(np.ones(0, np.uint64), 1),
    ],
)
def test_refusals_raise_invalid_argument(gpu, call):
    with pytest.raises(velmoor.InvalidArgument):
        call()


def test_score_tags_is_the_popcount_of_mask_and_query(gpu):
    masks = np.random.default_rng(3).integers(0, 2**64, size=1000, dtype=np.uint64)
    masks[:3] = [0, 2**63, 2**64 - 1]
    for query in (1, 2**63, 2**64 - 1, 0x0F0F_0000_FFFF_1234):
        np.testing.assert_array_equal(velmoor.gpu.score_tags(masks, query), popcounts(masks, query))
    frozen = masks.copy()
    frozen.flags.writeable = False
    out = np.zeros(1000, np.uint32)
    assert velmoor.gpu.score_tags(frozen, 7, out=out) is out


def reference_top(masks, query, k):
    scores = popcounts(masks, query)
    order = np.lexsort((np.arange(len(masks)), -scores.astype(np.int64)))  # best first, ties by index
    order = order[scores[order] > 0][:k]
    return order.astype(np.uint32), scores[order]


def test_top_tags_is_the_score_tags_selection_with_ties_in_record_order(gpu, tmp_path):
    rng = np.random.default_rng(11)
    masks = rng.integers(0, 2**64, size=3000, dtype=np.uint64) & rng.integers(0, 2**64, size=3000, dtype=np.uint64)
    masks[100:110] = 0  # records that share no tag are never returned
    path = tmp_path / "índex ✓.vmgi"  # the path crosses the boundary as UTF-16
    velmoor.tags.write_index(path, masks)
    query = 0x00FF_F0F0_0F0F_FF00
    for k in (1, 10, 500, 5000):
        indices, scores = velmoor.gpu.top_tags(path, query, k)
        expected_indices, expected_scores = reference_top(masks, query, k)
        np.testing.assert_array_equal(indices, expected_indices)
        np.testing.assert_array_equal(scores, expected_scores)
        np.testing.assert_array_equal(scores, velmoor.gpu.score_tags(masks, query)[indices])


def test_top_tags_budget_and_file_errors(gpu, tmp_path):
    path = tmp_path / "tags.vmgi"
    velmoor.tags.write_index(path, np.arange(1, 101, dtype=np.uint64))
    velmoor.gpu.top_tags(path, 3, 4, memory_budget=1600)
    with pytest.raises(velmoor.OverBudget):
        velmoor.gpu.top_tags(path, 3, 4, memory_budget=1599)
    for bad in (tmp_path / "missing.vmgi", tmp_path):
        with pytest.raises(velmoor.FileInvalid):
            velmoor.gpu.top_tags(bad, 3, 4)
    with pytest.raises(ValueError):
        velmoor.gpu.top_tags(str(path) + "\0.txt", 3, 4)
    with pytest.raises(velmoor.InvalidArgument):
        velmoor.gpu.top_tags(path, 3, 0)


def test_without_an_adapter_the_probe_and_scorer_say_no_adapter_and_a_render_fails(library_folder, tmp_path):
    code = """
import numpy as np, velmoor
def outcome(call):
    try:
        call()
        return "ok"
    except velmoor.VelmoorError as error:
        return type(error).__name__
print(outcome(velmoor.gpu.probe),
      outcome(lambda: velmoor.gpu.score_tags(np.ones(4, np.uint64), 1)),
      outcome(lambda: velmoor.gpu.render_commands(velmoor.commands([velmoor.rect(0, 0, 1, 1, 1)]), 4, 4, 0)))
"""
    ran = run_python(
        code,
        {
            "PYTHONPATH": str(PACKAGE_ROOT),
            "VELMOOR_LIBRARY_PATH": str(library_folder),
            "VK_ICD_FILENAMES": str(tmp_path / "no-such-driver.json"),
            "XDG_CACHE_HOME": str(tmp_path),
        },
    )
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.split() == ["NoAdapter", "NoAdapter", "GpuFailure"]


def test_trim_then_render_again(gpu):
    first = velmoor.gpu.render_commands(COMMANDS, W, H, 0)
    velmoor.gpu.trim()
    velmoor.gpu.trim()
    np.testing.assert_array_equal(velmoor.gpu.render_commands(COMMANDS, W, H, 0), first)
