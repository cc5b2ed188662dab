"""velmoor.tags.dask on clusters of this machine only (127.0.0.1): a LocalCluster
of three worker processes, and a scheduler with two workers started as
processes of their own. The answer must be byte for byte the local one,
whole or not at all when a worker is killed, and a file missing under one
worker must raise what it raises locally."""

import logging
import os
import shutil
import signal
import socket
import subprocess
import threading
import time

import pytest

import velmoor
from velmoor import tags

from conftest import PACKAGE_ROOT, run_python
from test_tag_search import QUERY, write_shards


def test_importing_velmoor_never_imports_dask(library_folder):
    ran = run_python(
        "import sys, velmoor, velmoor.tags; print(sorted(m for m in ('dask', 'distributed') if m in sys.modules))",
        {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(library_folder)},
    )
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.split() == ["[]"]


distributed = pytest.importorskip("distributed", reason="python3-distributed is not installed")
vdask = pytest.importorskip("velmoor.tags.dask")


@pytest.fixture(scope="module")
def worker_environment(library_folder, tmp_path_factory):
    """What a worker needs to import velmoor and load VelmoorGpu."""
    path = os.pathsep.join(filter(None, [str(PACKAGE_ROOT), os.environ.get("PYTHONPATH")]))
    return {
        "PYTHONPATH": path,
        "VELMOOR_LIBRARY_PATH": str(library_folder),
        "XDG_CACHE_HOME": str(tmp_path_factory.mktemp("worker-cache")),
    }


@pytest.fixture(scope="module")
def shards(tmp_path_factory, searchable):
    return write_shards(tmp_path_factory.mktemp("dask-shards"), 8, 20_000, seed=5)


@pytest.fixture(scope="module")
def local_cluster(worker_environment, searchable):
    # The worker processes take the environment when they start.
    with pytest.MonkeyPatch.context() as patch:
        for name, value in worker_environment.items():
            patch.setenv(name, value)
        cluster = distributed.LocalCluster(
            n_workers=3,
            threads_per_worker=1,
            processes=True,
            host="127.0.0.1",
            dashboard_address=None,
            silence_logs=logging.ERROR,
        )
        client = distributed.Client(cluster)
    yield client
    client.close()
    cluster.close()


@pytest.mark.parametrize("files_per_task", [None, 1, 3, 100])
def test_the_cluster_answer_is_the_local_answer(local_cluster, shards, files_per_task):
    paths, _ = shards
    for k in (1, 40, 10**6):
        local = tags.search(paths, QUERY, k)
        remote = vdask.search(local_cluster, paths, QUERY, k, files_per_task=files_per_task)
        assert remote.dtype == tags.HIT and remote.tobytes() == local.tobytes()


def test_a_worker_killed_mid_query_leaves_the_answer_whole(local_cluster, shards):
    paths, _ = shards
    many = [str(path) for path in paths] * 60  # 480 one-file tasks
    expected = tags.search(many, QUERY, 200)
    pids = local_cluster.run(os.getpid)
    outcome = {}

    def query():
        try:
            outcome["answer"] = vdask.search(local_cluster, many, QUERY, 200, files_per_task=1)
        except BaseException as error:  # reported below
            outcome["error"] = error

    running = threading.Thread(target=query)
    running.start()
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and sum(map(len, local_cluster.has_what().values())) < 30:
        time.sleep(0.002)
    victim = sorted(pids.values())[0]
    os.kill(victim, signal.SIGKILL)
    killed_mid_query = running.is_alive()
    running.join(180)
    assert not running.is_alive(), "the query did not finish"
    assert killed_mid_query, "the query was over before the worker was killed"
    assert "error" not in outcome, outcome.get("error")
    assert outcome["answer"].tobytes() == expected.tobytes()
    assert victim not in local_cluster.run(os.getpid).values()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture(scope="module")
def process_cluster(worker_environment, shards, tmp_path_factory, searchable):
    """A scheduler and workers "a" and "b", each a process of its own, each
    worker in a folder of its own with a copy of the shards under shards/."""
    dask = shutil.which("dask")
    if dask is None:
        pytest.skip("no dask command (python3-distributed) on PATH")
    paths, _ = shards
    environment = {**os.environ, **worker_environment}
    logs = tmp_path_factory.mktemp("dask-logs")
    folders = {}
    for name in ("a", "b"):
        folder = tmp_path_factory.mktemp(f"worker-{name}")
        (folder / "shards").mkdir()
        for path in paths:
            shutil.copyfile(path, folder / "shards" / path.name)
        folders[name] = folder
    port = free_port()
    started = []

    def start(command, cwd, log):
        with open(logs / log, "w") as output:
            started.append(subprocess.Popen(command, cwd=cwd, env=environment, stdout=output, stderr=subprocess.STDOUT))

    start([dask, "scheduler", "--host", "127.0.0.1", "--port", str(port), "--no-dashboard"], logs, "scheduler.log")
    for name, folder in folders.items():
        worker = [dask, "worker", f"tcp://127.0.0.1:{port}", "--host", "127.0.0.1", "--nthreads", "1"]
        start(worker + ["--no-nanny", "--no-dashboard", "--name", name], folder, f"worker-{name}.log")
    client = None
    try:
        client = distributed.Client(f"tcp://127.0.0.1:{port}", timeout=60)
        client.wait_for_workers(2, timeout=60)
        addresses = {info["name"]: address for address, info in client.scheduler_info()["workers"].items()}
        yield client, addresses, folders
    finally:
        if client is not None:
            client.close()
        for process in reversed(started):  # each stopped by its own PID
            process.terminate()
            try:
                process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def pin_to(client, address, monkeypatch):
    """Run every task of the next searches on the worker at ``address``."""
    for name in ("submit", "map"):
        original = getattr(client, name)

        def pinned(*arguments, _original=original, **options):
            return _original(*arguments, workers=[address], allow_other_workers=False, **options)

        monkeypatch.setattr(client, name, pinned)


def test_separate_processes_give_the_local_answer(process_cluster, shards):
    client, _, _ = process_cluster
    paths, _ = shards
    for files_per_task in (None, 2):
        local = tags.search(paths, QUERY, 300)
        assert vdask.search(client, paths, QUERY, 300, files_per_task=files_per_task).tobytes() == local.tobytes()


def test_a_file_removed_under_one_worker_raises_as_locally_naming_it(process_cluster, shards, monkeypatch):
    client, addresses, folders = process_cluster
    paths, _ = shards
    relative = [f"shards/{path.name}" for path in paths]  # each worker reads the copies in its own folder
    (folders["b"] / relative[3]).unlink()
    with pytest.raises(velmoor.FileMissing) as local:
        tags.search([folders["b"] / r for r in relative], QUERY, 10)
    with monkeypatch.context() as patch:
        pin_to(client, addresses["b"], patch)
        with pytest.raises(velmoor.FileMissing) as remote:
            vdask.search(client, relative, QUERY, 10, files_per_task=2)
    assert remote.value.filename == relative[3] and relative[3] in str(remote.value)
    assert type(remote.value) is type(local.value)
    with monkeypatch.context() as patch:
        pin_to(client, addresses["a"], patch)
        expected = tags.search([folders["a"] / r for r in relative], QUERY, 10)
        assert vdask.search(client, relative, QUERY, 10, files_per_task=2).tobytes() == expected.tobytes()
