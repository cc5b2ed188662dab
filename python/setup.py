"""Build hooks the declarative configuration cannot express: the version
(the CMake project's, or VELMOOR_VERSION), written into the package; the
example programs, installed as documentation in share/doc/velmoor/examples/;
and a platform-tagged wheel when VELMOOR_WHEEL_PLATFORM names a platform,
for wheels that bundle the native libraries in velmoor/_native/.
"""

from __future__ import annotations

import os
import re
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

HERE = Path(__file__).resolve().parent


def project_version() -> str:
    if os.environ.get("VELMOOR_VERSION"):
        return os.environ["VELMOOR_VERSION"]
    cmake_lists = HERE.parent / "CMakeLists.txt"
    match = re.search(r"project\(\s*Velmoor\b[^)]*\bVERSION\s+([0-9][0-9.]*)", cmake_lists.read_text())
    if not match:
        raise SystemExit(f"no project(Velmoor VERSION ...) in {cmake_lists}; set VELMOOR_VERSION")
    return match.group(1)


VERSION = project_version()


class BuildPy(build_py):
    def run(self) -> None:
        super().run()
        # Outside the source tree there is no CMakeLists.txt to read it from.
        written = Path(self.build_lib) / "velmoor" / "_version.py"
        written.write_text(f'"""The package version."""\n\n__version__ = "{VERSION}"\n')


commands = {"build_py": BuildPy}
distribution = Distribution

PLATFORM = os.environ.get("VELMOOR_WHEEL_PLATFORM")
if PLATFORM:
    from wheel.bdist_wheel import bdist_wheel

    class NativeDistribution(Distribution):
        """Carries native libraries: the wheel's root is platlib (Root-Is-Purelib: false)."""

        def has_ext_modules(self) -> bool:
            return True

    class PlatformWheel(bdist_wheel):
        """py3-none-<platform>: Python code that loads the native libraries of one platform."""

        def finalize_options(self) -> None:
            self.plat_name = PLATFORM
            super().finalize_options()

        def get_tag(self) -> tuple[str, str, str]:
            return "py3", "none", PLATFORM

    commands["bdist_wheel"] = PlatformWheel
    distribution = NativeDistribution

EXAMPLES = sorted(str(path.relative_to(HERE)) for path in (HERE / "examples").glob("*.py"))

setup(
    version=VERSION,
    cmdclass=commands,
    distclass=distribution,
    data_files=[("share/doc/velmoor/examples", EXAMPLES)],
)
