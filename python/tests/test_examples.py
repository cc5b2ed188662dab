import pytest
from PIL import Image

import velmoor

from conftest import PACKAGE_ROOT, run_python


@pytest.fixture
def run(library_folder):
    def run_example(script, *arguments):
        environment = {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(library_folder)}
        return run_python("", environment, str(PACKAGE_ROOT / "examples" / script), *map(str, arguments))

    return run_example


def test_the_gallery_writes_its_png(tmp_path, gpu, run):
    ran = run("gallery.py", tmp_path / "gallery.png")
    assert ran.returncode == 0, ran.stderr
    with Image.open(tmp_path / "gallery.png") as image:
        assert image.size == (960, 2 * 216)
        assert len(image.getcolors(2**16)) > 8, "the panels are not drawn"


def test_tag_search_agrees_with_the_scores(tmp_path, gpu, run):
    ran = run("tag_search.py", tmp_path / "tags.vmgi")
    assert ran.returncode == 0, ran.stderr
    assert "top_tags agrees" in ran.stdout and velmoor.tags.index_info(tmp_path / "tags.vmgi").record_count == 100_000
