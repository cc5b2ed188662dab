import importlib.util
import os

import pytest
from PIL import Image

import velmoor

from conftest import PACKAGE_ROOT, run_python


@pytest.fixture
def run(library_folder):
    def run_example(script, *arguments, **environment):
        environment.update(PYTHONPATH=str(PACKAGE_ROOT), VELMOOR_LIBRARY_PATH=str(library_folder))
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


def test_the_first_program_saves_the_frame_it_drew(tmp_path, run):
    ran = run("first_png.py", tmp_path / "first.png")
    assert ran.returncode == 0, ran.stderr
    with Image.open(tmp_path / "first.png") as image:
        assert image.size == (320, 200) and image.mode == "RGB"
        assert image.getpixel((30, 30)) == (255, 128, 0) and image.getpixel((200, 60)) == (0, 0xC0, 0xFF)


def test_the_zero_copy_routes_share_the_pixel_array(tmp_path, run):
    missing = [name for name in ("cairo", "pygame") if importlib.util.find_spec(name) is None]
    if missing:
        pytest.skip(f"not installed here: {', '.join(missing)} (scripts/install-deps installs them)")
    ran = run("zero_copy.py", tmp_path)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.split() == ["pillow:", "shared", "pycairo:", "shared", "pygame_surface:", "shared"]
    assert sorted(os.listdir(tmp_path)) == ["pillow.png", "pycairo.png", "pygame.png"]


def test_the_window_loop_runs_its_frames(display, run):
    ran = run("window_loop.py", 5, DISPLAY=display)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.split() == ["5", "frames"]


def test_the_readme_first_program_runs_as_written(tmp_path, library_folder):
    text = (PACKAGE_ROOT / "README.md").read_text()
    block = text.split("## A first program", 1)[1].split("```python\n", 1)[1].split("```", 1)[0]
    environment = {"PYTHONPATH": str(PACKAGE_ROOT), "VELMOOR_LIBRARY_PATH": str(library_folder)}
    ran = run_python(f"import os; os.chdir({str(tmp_path)!r})\n" + block, environment)
    assert ran.returncode == 0, ran.stderr
    with Image.open(tmp_path / "first.png") as image:
        assert image.size == (320, 200) and image.getpixel((30, 30)) == (255, 128, 0)
