#!/usr/bin/env python3
"""Checks that tools/debian-packages.txt names every Debian package the build depends on.

    tools/check-packages.py BUILD_DIR [--list FILE]

After a configure, BUILD_DIR/dependency-files.txt holds every file the build found (libraries,
headers, tools, and the fonts, sound fonts and graphics driver files the app and build open). Each
file's owning package (dpkg -S) must be listed in the package list or be pulled in by one listed
there through Depends and Pre-Depends (apt-cache depends --recurse; recommended packages do not
count, since tools/setup.sh installs without them). Prints each missing package with the files
that need it and exits 1; exits 0 when the list is complete and 77 where dpkg is not available.
"""

import argparse
import os
import shutil
import subprocess
import sys


def read_package_list(path):
    packages = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                packages.append(line)
    return packages


def read_dependency_files(build_dir):
    path = os.path.join(build_dir, "dependency-files.txt")
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, _, file = line.partition("|")
            if file:
                entries.append((name, file))
    return entries


def strip_arch(package):
    return package.split(":", 1)[0].strip()


def candidates(path):
    """The names dpkg may know a file by: as found, its merged-/usr twin, and its resolved path."""
    names = [path]
    if path.startswith("/usr/lib/") or path.startswith("/usr/bin/") or path.startswith("/usr/sbin/"):
        names.append(path[len("/usr"):])
    elif path.startswith("/lib/") or path.startswith("/bin/") or path.startswith("/sbin/"):
        names.append("/usr" + path)
    real = os.path.realpath(path)
    if real != path:
        names.extend(candidates(real))
    seen = []
    for n in names:
        if n not in seen:
            seen.append(n)
    return seen


def owners(paths):
    """Maps each path dpkg knows to the set of packages that own it."""
    result = {}
    if not paths:
        return result
    proc = subprocess.run(["dpkg-query", "-S", *paths], capture_output=True, text=True)
    for line in proc.stdout.splitlines():
        # "pkg1:amd64, pkg2: /path"; diversions print "diversion by ..." lines.
        if line.startswith("diversion "):
            continue
        head, sep, path = line.rpartition(": ")
        if not sep:
            continue
        result.setdefault(path.strip(), set()).update(strip_arch(p) for p in head.split(","))
    return result


def closure(packages):
    """Every installed package that the listed ones pull in through Depends and Pre-Depends."""
    if not packages:
        return set()
    proc = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *packages],
        capture_output=True, text=True)
    pulled = set(packages)
    for line in proc.stdout.splitlines():
        if line and not line.startswith(" ") and not line.startswith("<"):
            pulled.add(strip_arch(line))
    return pulled


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--list", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "debian-packages.txt"))
    args = parser.parse_args()

    if not shutil.which("dpkg-query") or not shutil.which("apt-cache"):
        print("check-packages: no dpkg here; nothing to check")
        return 77

    entries = read_dependency_files(args.build_dir)
    listed = read_package_list(args.list)
    allowed = closure(listed)

    all_candidates = sorted({c for _, f in entries for c in candidates(f)})
    known = owners(all_candidates)

    missing = {}   # package -> files that need it
    unowned = []
    for name, file in entries:
        owning = set()
        for c in candidates(file):
            if c in known:
                owning = known[c]
                break
        if not owning:
            unowned.append((name, file))
            continue
        # A file owned by several packages (a shared folder's file) is covered when any one is.
        if not owning & allowed:
            for package in sorted(owning):
                missing.setdefault(package, []).append(f"{file} ({name})")

    for name, file in unowned:
        # Files no package owns (a local build of a tool, say) cannot be checked; say so.
        print(f"check-packages: note: {file} ({name}) belongs to no Debian package")
    if missing:
        print(f"check-packages: {args.list} lacks packages the build uses:")
        for package, files in sorted(missing.items()):
            print(f"  {package}: {', '.join(files)}")
        return 1
    print(f"check-packages: every one of {len(entries)} dependency files comes from the listed packages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
