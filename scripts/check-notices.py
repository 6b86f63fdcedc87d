"""Checks that the third-party notices cover what the linker put into the shipped programs.

    python3 scripts/check-notices.py THIRD-PARTY-NOTICES.txt PROGRAM.map...

Each map is a GNU ld link map (-Wl,-Map) of one program. Every input file from outside
the project that gave the program code or data is listed with the notice that covers it:
an archive by its name (libstdc++.a), a start-up object by its own (crt2.o). The project's
own inputs are its object and resource files (*.obj, *.res) and its libraries (liblexamber_*.a). An import
library's members, which hold only the stubs of a DLL's functions, give no code of their
own and are left out. Each notice names what it covers on a line "Linked as: NAME...", and
the Debian packages that its texts come from on a line "Packages: PACKAGE VERSION, ...".

Exits 1 when an input has no notice, or when a package named in the notices is not
installed at that version, as then the notices no longer describe what builds a release.
"""

import os
import re
import subprocess
import sys
from collections import defaultdict

# An input section with its size and file, on one line or with a long name on the line
# before. Its name begins with a dot, or it holds an object's common symbols; the map's
# other lines are the linker script's patterns and data ("LONG 0x0") and symbols.
SECTION_WITH_NAME = re.compile(r"^ (\.\S+|COMMON)\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$")
SECTION_NAME_ALONE = re.compile(r"^ (\.\S+|COMMON)$")
SECTION_CONTINUED = re.compile(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$")
ARCHIVE_MEMBER = re.compile(r"^(.+\.a)\((.+)\)$")


def input_sections(map_path):
    """Yields (section, size, input file) for each input section of the memory map."""
    with open(map_path, encoding="utf-8", errors="replace") as map_file:
        lines = iter(map_file.read().split("Linker script and memory map\n", 1)[-1].splitlines())
    for line in lines:
        if match := SECTION_WITH_NAME.match(line):
            yield match[1], int(match[2], 16), match[3].strip()
        elif match := SECTION_NAME_ALONE.match(line):
            following = next(lines, "")
            if continued := SECTION_CONTINUED.match(following):
                yield match[1], int(continued[1], 16), continued[2].strip()


def is_the_projects_own(name):
    return name.endswith((".obj", ".res")) or (name.startswith("liblexamber_") and name.endswith(".a"))


def outside_code(map_path):
    """The names of the outside archives and objects that gave the program code or data."""
    sections_of_member = defaultdict(list)
    for section, size, input_file in input_sections(map_path):
        if size > 0:
            sections_of_member[input_file].append(section)
    names = set()
    for input_file, sections in sections_of_member.items():
        if input_file == "dll stuff":
            continue  # what the linker makes itself, such as the relocation table
        if any(section.startswith(".idata$") for section in sections):
            continue  # an import library's stub: the code is in the DLL
        archive = ARCHIVE_MEMBER.match(input_file)
        name = os.path.basename(archive[1] if archive else input_file)
        if not is_the_projects_own(name):
            names.add(name)
    return names


def read_notices(notices_path):
    """Maps each covered name to its notice's title, and each package to its version.

    A notice begins with its title, underlined with dashes.
    """
    covered, packages = {}, {}
    title = None
    with open(notices_path, encoding="utf-8") as notices:
        lines = notices.read().splitlines()
    for previous, line in zip([""] + lines, lines):
        if previous and line == "-" * len(previous):
            title = previous
        elif line.startswith("Linked as:"):
            for name in line.removeprefix("Linked as:").split():
                covered[name] = title
        elif line.startswith("Packages:"):
            for package in line.removeprefix("Packages:").split(","):
                name, version = package.split()
                packages[name] = version
    return covered, packages


def installed_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                            capture_output=True, text=True, check=False)
    return result.stdout if result.returncode == 0 else None


def main(notices_path, map_paths):
    covered, packages = read_notices(notices_path)
    faults = 0
    for map_path in map_paths:
        program = os.path.basename(map_path).removesuffix(".map")
        print(f"{program}:")
        for name in sorted(outside_code(map_path)):
            notice = covered.get(name)
            print(f"  {name:24} {notice or 'NO NOTICE'}")
            faults += notice is None
    for package, version in sorted(packages.items()):
        installed = installed_version(package)
        if installed != version:
            print(f"the notices quote {package} {version}, but this machine has "
                  f"{installed or 'none'}: take its texts and version from "
                  f"/usr/share/doc/{package}/copyright again")
            faults += 1
    if faults:
        print(f"{notices_path}: {faults} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
