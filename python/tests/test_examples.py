import subprocess
import sys

from PIL import Image

import velmoor

from conftest import PACKAGE_ROOT

EXAMPLES = PACKAGE_ROOT / "examples"


def run(script, *arguments):
    return subprocess.run(
        [sys.executable, str(EXAMPLES / script), *map(str, arguments)], capture_output=True, text=True, timeout=300
    )


def test_the_gallery_writes_its_png(tmp_path, gpu):
    ran = run("gallery.py", tmp_path / "gallery.png")
    assert ran.returncode == 0, ran.stderr
    with Image.open(tmp_path / "gallery.png") as image:
        assert image.size == (960, 2 * 216)
        assert len(image.getcolors(2**16)) > 8, "the panels are not drawn"


def test_tag_search_agrees_with_the_scores(tmp_path, gpu):
    ran = run("tag_search.py", tmp_path / "tags.vmgi")
    assert ran.returncode == 0, ran.stderr
    assert "top_tags agrees" in ran.stdout and velmoor.tags.index_info(tmp_path / "tags.vmgi").record_count == 100_000
