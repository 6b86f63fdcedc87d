"""Checks that the third-party notices cover what the linker put into the shipped programs.

    python3 scripts/check-notices.py THIRD-PARTY-NOTICES.txt BUILD_DIR PROGRAM.map...

Each map is a GNU ld link map (-Wl,-Map) of a program of the Ninja build in BUILD_DIR.
Every input file that gave the program code or data is traced to the files its code came
from: for an object or archive that the build made, the sources that build.ninja makes it
from; for any other file, the file itself. Only what the build compiled from a file that
git tracks in this repository is the project's own (a tracked file linked as it is, such
as a prebuilt library, is not). Everything else needs a notice that covers it: one that
lists the input's name (libstdc++.a, crt2.o) on its line "Linked as: NAME..." and names
the installed Debian package that holds the file on its line "Packages: PACKAGE VERSION,
...". An archive member whose every section is an import stub (.idata$*) holds no code of
its own (that is in the DLL) and is left out; a member that also gives code counts.

A notice begins with its title, underlined with dashes, then those lines and one paragraph
of our own; every later paragraph is quoted, and must stand word for word in
/usr/share/doc/PACKAGE/copyright of each package that the notice names.

Exits 1 on a fault: an input that no notice covers, a program without start-up code
(crt2.o or dllcrt2.o), a package not installed at the version named, or a quoted paragraph
that its copyright file does not hold.
"""

import os
import re
import subprocess
import sys
from collections import defaultdict
from dataclasses import dataclass, field

REPOSITORY = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
STARTUP_OBJECTS = ("crt2.o", "dllcrt2.o")

# An input section with its size and file, on one line or with a long name on the line
# before. Its name begins with a dot, or it holds an object's common symbols; the map's
# other lines are the linker script's patterns and data ("LONG 0x0") and symbols.
SECTION_WITH_NAME = re.compile(r"^ (\.\S+|COMMON)\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$")
SECTION_NAME_ALONE = re.compile(r"^ (\.\S+|COMMON)$")
SECTION_CONTINUED = re.compile(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$")
ARCHIVE_MEMBER = re.compile(r"^(.+\.a)\((.+)\)$")
# A path in build.ninja, where "$ ", "$:" and "$$" stand for a space, a colon and a dollar,
# or one of the marks between a build statement's parts.
NINJA_TOKEN = re.compile(r"(?:\$.|[^$ :|])+|\|\||\||:")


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


def inputs_with_code(map_path):
    """The input files (objects, and archive members as "lib.a(member)") that gave bytes."""
    sections_of_input = defaultdict(list)
    for section, size, input_file in input_sections(map_path):
        # "dll stuff" is what the linker makes itself, such as the relocation table.
        if size > 0 and input_file != "dll stuff":
            sections_of_input[input_file].append(section)
    return [input_file for input_file, sections in sections_of_input.items()
            if not all(section.startswith(".idata$") for section in sections)]


def in_build(build_dir, path):
    return os.path.normpath(os.path.join(build_dir, path))


def read_build_graph(build_dir):
    """Maps each file that build.ninja makes (by its real path) to the explicit inputs it is
    made from.

    CMake writes a build statement on one line, "build OUTPUTS | IMPLICIT: RULE INPUTS |
    IMPLICIT || ORDER-ONLY", with paths relative to the build folder.
    """
    def paths(tokens):
        before_mark = []
        for token in tokens:
            if token in ("|", "||", ":"):
                break
            before_mark.append(in_build(build_dir, re.sub(r"\$(.)", r"\1", token)))
        return before_mark

    made_from = {}
    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8") as build_file:
        for line in build_file:
            if line.startswith("build "):
                tokens = NINJA_TOKEN.findall(line.removeprefix("build ").rstrip("\n"))
                sources = paths(tokens[tokens.index(":") + 2:])
                for output in paths(tokens):
                    made_from[os.path.realpath(output)] = sources
    return made_from


def origins(input_file, build_dir, made_from):
    """The name that a notice lists the input under, and the files that its code comes from,
    each with whether the build compiled the input from it (or took it as it is)."""
    archive = ARCHIVE_MEMBER.match(input_file)
    path = in_build(build_dir, archive[1] if archive else input_file)
    name = os.path.basename(path)
    objects = [path]
    if archive and (members := made_from.get(os.path.realpath(path))) is not None:
        objects = [obj for obj in members if os.path.basename(obj) == archive[2]]
        if not objects:  # a member that build.ninja does not put into the archive
            return name, [(path, False)]
    files = []
    for obj in objects:
        sources = made_from.get(os.path.realpath(obj))
        files += [(obj, False)] if sources is None else [(source, True) for source in sources]
    return name, files


@dataclass
class Notice:
    title: str
    names: set = field(default_factory=set)
    packages: dict = field(default_factory=dict)  # package name -> version
    quoted: list = field(default_factory=list)  # the paragraphs after the first of our own


def read_notices(notices_path):
    """The notices of the file, in order; the text before the first title is left out.

    A notice's first lines, up to a blank line, are its fields ("Linked as:", "Held by:",
    "Packages:"); a field goes on over the indented lines that follow it.
    """
    with open(notices_path, encoding="utf-8") as notices_file:
        lines = notices_file.read().splitlines()
    title_lines = [index for index in range(len(lines) - 1)
                   if lines[index] and lines[index + 1] == "-" * len(lines[index])]
    notices = []
    for start, end in zip(title_lines, title_lines[1:] + [len(lines)]):
        notice = Notice(lines[start])
        fields, _, text = "\n".join(lines[start + 2:end]).partition("\n\n")
        for key, _, value in (entry.partition(":") for entry in re.split(r"\n(?=\S)", fields)):
            if key == "Linked as":
                notice.names.update(value.split())
            elif key == "Packages":
                for package in value.split(","):
                    name, version = package.split()
                    notice.packages[name] = version
        paragraphs = [paragraph for paragraph in text.split("\n\n") if paragraph.strip()]
        notice.quoted = paragraphs[1:]
        notices.append(notice)
    return notices


def words(text):
    """The text as a quote is compared with its copyright file: each run of white space as one
    space, which takes away the indent of a DEP-5 field's continuation lines. Its " ." lines,
    which stand for an empty line in a field, stay: a stanza quoted as it stands keeps them,
    and a licence quoted as plain paragraphs is compared one paragraph at a time."""
    return " ".join(text.split())


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    return result.stdout if result.returncode == 0 else None


def owners(path):
    """The installed packages that hold PATH, as dpkg says it."""
    listing = run(["dpkg-query", "-S", path]) or ""
    return listing.split(": ", 1)[0].replace(",", " ").split() if listing else []


def tracked_files():
    result = subprocess.run(["git", "-C", REPOSITORY, "ls-files", "-z"],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise OSError(f"git cannot list the files of {REPOSITORY}: {result.stderr.strip()}")
    return {os.path.realpath(os.path.join(REPOSITORY, path))
            for path in result.stdout.split("\0") if path}


class Checker:
    def __init__(self, notices_path, build_dir):
        self.notices = read_notices(notices_path)
        self.build_dir = os.path.realpath(build_dir)
        self.made_from = read_build_graph(self.build_dir)
        self.tracked = tracked_files()
        self.faults = []
        # The files of each package that a notice names, read once.
        self.files_of = {}
        for notice in self.notices:
            for package in notice.packages:
                listing = run(["dpkg-query", "-L", package]) or ""
                self.files_of[package] = set(listing.splitlines())

    def fault(self, text):
        self.faults.append(text)
        print(f"  FAULT: {text}")

    def covering_notice(self, name, path):
        """The notice that covers the file PATH, linked in as NAME, or None after a fault."""
        listing = [notice for notice in self.notices if name in notice.names]
        if not listing:
            self.fault(f"{name} ({path}): no notice lists {name} on its \"Linked as\" line")
            return None
        spellings = {path, os.path.realpath(path)}
        for notice in listing:
            if any(spellings & self.files_of[package] for package in notice.packages):
                return notice
        holders = owners(path)
        held = f"belongs to {', '.join(holders)}" if holders else "belongs to no installed package"
        self.fault(f"{name}: {path} {held}, and git does not track it; "
                   f"{listing[0].title!r} names only {', '.join(listing[0].packages)}")
        return None

    def check_map(self, map_path):
        program = os.path.basename(map_path).removesuffix(".map")
        print(f"{program}:")
        try:
            inputs = inputs_with_code(map_path)
        except OSError as error:
            self.fault(f"no link map: {error}")
            return
        outside = set()
        for input_file in inputs:
            name, files = origins(input_file, self.build_dir, self.made_from)
            outside.update((name, path) for path, compiled in files
                           if not (compiled and os.path.realpath(path) in self.tracked))
        covered = {}
        for name, path in sorted(outside):
            if notice := self.covering_notice(name, path):
                covered[name] = notice.title
        for name, title in sorted(covered.items()):
            print(f"  {name:24} {title}")
        if not set(STARTUP_OBJECTS) & covered.keys():
            self.fault(f"no start-up object ({' or '.join(STARTUP_OBJECTS)}) gave code: "
                       "this is no whole program's map")

    def check_packages(self):
        print("the notices' packages:")
        copyright_words = {}
        for notice in self.notices:
            for package, version in notice.packages.items():
                installed = run(["dpkg-query", "-W", "-f=${Version}", package])
                if installed != version:
                    self.fault(f"the notices quote {package} {version}, but this machine has "
                               f"{installed or 'none'}: take its texts and version from "
                               f"/usr/share/doc/{package}/copyright again")
                    continue
                copyright_path = f"/usr/share/doc/{package}/copyright"
                if copyright_path not in copyright_words:
                    try:
                        with open(copyright_path, encoding="utf-8") as copyright_file:
                            copyright_words[copyright_path] = f" {words(copyright_file.read())} "
                    except OSError as error:
                        self.fault(f"the texts of {package} cannot be compared: {error}")
                        continue
                for paragraph in notice.quoted:
                    if f" {words(paragraph)} " not in copyright_words[copyright_path]:
                        first_line = paragraph.strip().splitlines()[0].strip()
                        self.fault(f"{notice.title!r} quotes a paragraph that is not word for word "
                                   f"in {copyright_path}: the one that begins {first_line!r}")
                print(f"  {package} {version}: {len(notice.quoted)} quoted paragraph(s) compared")


def main(notices_path, build_dir, map_paths):
    try:
        checker = Checker(notices_path, build_dir)
    except OSError as error:
        print(f"check-notices: {error}")
        return 1
    for map_path in map_paths:
        checker.check_map(map_path)
    checker.check_packages()
    if checker.faults:
        print(f"{notices_path}: {len(checker.faults)} fault(s)")
    return 1 if checker.faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
