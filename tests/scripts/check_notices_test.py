"""Link maps forged by hand that scripts/check-notices.py must refuse, beside the small one
that it passes; each refused map differs from that one by a single way around a looser
check. The real maps of the build are checked by the test command's notices step.

    python3 tests/scripts/check_notices_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-notices.py")
with open(os.path.join(ROOT, "THIRD-PARTY-NOTICES.txt"), encoding="utf-8") as notices_file:
    NOTICES = notices_file.read()
MINGW = "/usr/i686-w64-mingw32/lib"


def map_line(input_file, section=".text"):
    """A line of a link map's memory map: an input section of 0x200 bytes from INPUT_FILE."""
    return f" {section:14} 0x00402000      0x200 {input_file}\n"


# A program's start-up code, an object and an archive member of its own, a member of a
# covered archive, and an import stub of comctl32.dll, which gives no code of its own (and
# so needs no notice).
PASSING_MAP = "Linker script and memory map\n\n" + "".join([
    map_line(f"{MINGW}/crt2.o"),
    map_line("CMakeFiles/Lexamber.dir/ui/win_main.cpp.obj"),
    " .text._ZN8lexamber19find_language_codesERNS_8PlatformE\n"
    "                0x00401570      0x2c4 liblexamber_core.a(language_codes.cpp.obj)\n",
    map_line(f"{MINGW}/libmingwex.a(lib32_libmingwex_a-strnlen.o)"),
    map_line(f"{MINGW}/libcomctl32.a(libcomctl32s00012.o)", ".idata$7"),
    map_line(f"{MINGW}/libcomctl32.a(libcomctl32s00012.o)", ".idata$5"),
])
CORE_OBJECT = "CMakeFiles/lexamber_core.dir/workflow/language_codes.cpp.obj"
PASSING_BUILD = f"""\
build CMakeFiles/Lexamber.dir/ui/win_main.cpp.obj: CXX {ROOT}/ui/win_main.cpp || order
build {CORE_OBJECT}: CXX {ROOT}/workflow/language_codes.cpp
build liblexamber_core.a: AR {CORE_OBJECT}
"""


def installed_file(package, name):
    listing = subprocess.run(["dpkg-query", "-L", package],
                             capture_output=True, text=True, check=True)
    return next(path for path in listing.stdout.splitlines() if os.path.basename(path) == name)


def replaced(old, new):
    def edit(text):
        assert old and old in text, f"the notices no longer hold {old!r}"
        return text.replace(old, new)
    return edit


def unchanged(text):
    return text


def added(*lines):
    return lambda text: text + "".join(lines)


# (case, the map's edit, build.ninja's edit, the notices' edit, what the check must say)
REFUSED = [
    ("a libpthread.a from another folder",
     added(map_line("/opt/toolchain/lib/libpthread.a(thread.o)")), unchanged, unchanged,
     "libpthread.a: /opt/toolchain/lib/libpthread.a belongs to no installed package"),
    ("an object compiled from a third-party source in the tree",
     added(map_line("CMakeFiles/Lexamber.dir/third_party/miniz.c.obj")),
     added("build CMakeFiles/Lexamber.dir/third_party/miniz.c.obj: "
           f"CC {ROOT}/third_party/miniz.c\n"),
     unchanged,
     "no notice lists miniz.c.obj"),
    ("an object that the build does not make, in the place of one of a tracked source",
     added(map_line("CMakeFiles/Lexamber.dir/ui/main_window.cpp.obj")), unchanged, unchanged,
     "no notice lists main_window.cpp.obj"),
    ("an archive member with code and one .idata$7 section",
     added(map_line("/opt/sdk/lib/libsteam_api.a(steam_api.o)"),
           map_line("/opt/sdk/lib/libsteam_api.a(steam_api.o)", ".idata$7")),
     unchanged, unchanged,
     "no notice lists libsteam_api.a"),
    ("an empty map",
     lambda text: "", unchanged, unchanged,
     "no start-up object (crt2.o or dllcrt2.o) gave code"),
    ("a quoted licence text with a word set right",
     unchanged, unchanged, replaced('"AS IS" AN ANY EXPRESS', '"AS IS" AND ANY EXPRESS'),
     "a paragraph that is not word for word in /usr/share/doc/mingw-w64-i686-dev/copyright"),
    ("an input of a package that the notices do not name",
     added(map_line(f"{installed_file('libgtest-dev', 'libgtest.a')}(gtest-all.cc.o)")),
     unchanged, unchanged,
     "belongs to libgtest-dev"),
    ("a package named at a version that is not installed",
     unchanged, unchanged, replaced("googletest 1.12.1-0.2", "googletest 1.12.1-0.3"),
     "the notices quote googletest 1.12.1-0.3, but this machine has 1.12.1-0.2"),
]

# The expat licence of the mingw-w64 runtime's notice as plain paragraphs, without the
# DEP-5 format's indent and its " ." for an empty line.
EXPAT_START = NOTICES.index("License: expat\n Permission")
EXPAT_AS_DEP5 = NOTICES[EXPAT_START:NOTICES.index(" SOFTWARE.\n", EXPAT_START) + len(" SOFTWARE.")]
EXPAT_AS_PLAIN_TEXT = "\n".join(
    line.strip() for line in EXPAT_AS_DEP5.replace(" .\n", "\n").splitlines())

PASSED = [
    ("the map that every refused one starts from", unchanged, unchanged, unchanged),
    ("a quoted licence as plain paragraphs", unchanged, unchanged,
     replaced(EXPAT_AS_DEP5, EXPAT_AS_PLAIN_TEXT)),
]


def run_check(edit_map, edit_build, edit_notices):
    with tempfile.TemporaryDirectory() as folder:
        files = {"build.ninja": edit_build(PASSING_BUILD),
                 "Lexamber.exe.map": edit_map(PASSING_MAP),
                 "notices.txt": edit_notices(NOTICES)}
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                file.write(text)
        return subprocess.run(
            [sys.executable, CHECK, os.path.join(folder, "notices.txt"), folder,
             os.path.join(folder, "Lexamber.exe.map")],
            capture_output=True, text=True, check=False)


class CheckNoticesTest(unittest.TestCase):
    def test_refuses_each_way_around_the_check(self):
        for case, edit_map, edit_build, edit_notices, message in REFUSED:
            with self.subTest(case):
                result = run_check(edit_map, edit_build, edit_notices)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stdout)

    def test_passes_a_whole_program_whose_outside_code_has_notices(self):
        for case, edit_map, edit_build, edit_notices in PASSED:
            with self.subTest(case):
                result = run_check(edit_map, edit_build, edit_notices)
                self.assertEqual(result.returncode, 0, result.stdout)
                self.assertIn("crt2.o ", result.stdout)


if __name__ == "__main__":
    unittest.main()
