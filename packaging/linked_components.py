"""What a shipped binary holds of others' code, read from its link.

The x86 and x64 links (GNU ld) write a map (-Map): the archive members they pulled in, every
object file loaded and every symbol. The ARM64 link (lld, through Zig) writes a map of the
symbols and a trace (-verbose) of every file read and archive member loaded. Each input is
given to the component it belongs to: the package that installed it (dpkg), the part of the
pinned toolchain it was built from, or this project's build tree. An input no rule knows is an
error, so that a library new to a link cannot go unnamed.

Header-only libraries leave no input of their own: they are found by the symbols their code
gives the project's objects.
"""

import os
import re
import subprocess

# Files of a package, by the package's name, and the component they are.
DEBIAN_FILES = [
    (r"g\+\+-mingw-w64-.*", r"libstdc\+\+\.a|libsupc\+\+\.a", "libstdc++"),
    (r"gcc-mingw-w64-.*", r"libgcc\.a|libgcc_eh\.a|crtbegin\.o|crtend\.o|crtfastmath\.o", "libgcc"),
    (r"mingw-w64-.*-dev", r"libpthread\.a|libwinpthread\.a", "winpthreads"),
    # Libraries of the project under licences of their own, which no notice here covers yet.
    (r"mingw-w64-.*-dev", r"libwinstorecompat\.a|libmangle\.a|libpseh\.a", None),
    # The CRT, its start-up objects, and the import libraries made from its lists of exports.
    (r"mingw-w64-.*-dev", r".*\.(a|o)", "mingw-w64"),
]

# Files of the pinned Zig toolchain (built into its cache from its lib/ folder), by name.
ZIG_FILES = {
    "c++.lib": "libc++",
    "c++abi.lib": "libc++abi",
    "unwind.lib": "libunwind",
    "compiler_rt.lib": "compiler-rt",
    "mingw32.lib": "mingw-w64",
    "crt2.obj": "mingw-w64",
    "dllcrt2.obj": "mingw-w64",
}

# Archives of the build tree that are others' code built by the project (cmake/arm64_runtime.cmake).
BUILT_FROM_OTHERS = {"libpvw_unwind.a": "libunwind"}

# Header-only libraries: a symbol their code defines, as the map names it.
HEADER_ONLY = [
    ("boost", re.compile(r"5boost|\bboost::")),
    ("stb", re.compile(r"\b_?stbi_write_")),
]

# Inputs a linker makes itself, and the project's own sources it reads.
SYNTHESIZED = re.compile(r"^(dll stuff|linker stubs|internal \.obj file.*)$")


class UnknownInput(Exception):
    pass


_owners = {}


def owning_packages(paths):
    """{path: the installed package that holds it, or None}, asking dpkg once for all."""
    missing = sorted(set(path for path in paths if path not in _owners))
    if missing:
        result = subprocess.run(["dpkg", "-S", *missing], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            packages, separator, path = line.partition(": ")
            if separator and not line.startswith("diversion "):
                _owners[path.strip()] = packages.split(",")[0].split(":")[0].strip()
        for path in missing:
            _owners.setdefault(path, None)
    return {path: _owners[path] for path in paths}


def owning_package(path):
    return owning_packages([path])[path]


def gnu_inputs(map_text):
    """The files a GNU ld map says were linked: archives that gave members, and objects."""
    inputs = set()
    members = re.search(r"^Archive member included.*?\n\n(.*?)\n(?:Discarded input|Memory Configuration)",
                        map_text, re.S | re.M)
    if members:
        for line in members.group(1).splitlines():
            if line and not line[0].isspace():
                inputs.add(re.sub(r"\([^()]*\)$", "", line.strip()))
    for line in map_text.splitlines():
        if line.startswith("LOAD "):
            path = line[5:].strip()
            if not path.endswith(".a"):
                inputs.add(path)
    return inputs


def gnu_symbols(map_text):
    start = map_text.find("\nLinker script and memory map")
    return map_text[start:] if start >= 0 else ""


def lld_inputs(trace_text):
    """The files an lld trace says were linked: archives that gave members, and objects read."""
    read = {}
    inputs = set()
    for line in trace_text.splitlines():
        found = re.match(r"^lld-link: Reading (.*)$", line)
        if found and "(" not in found.group(1):
            path = found.group(1)
            read.setdefault(os.path.basename(path), path)
            if not re.search(r"\.(lib|a|dll)$", path, re.I):
                inputs.add(path)
        found = re.match(r"^lld-link: Loaded (.+?)\(([^()]*)\) for ", line)
        # A member named after a DLL is an import record: the binary calls that DLL, it holds
        # none of its code.
        if found and not found.group(2).lower().endswith(".dll"):
            inputs.add(read.get(found.group(1), found.group(1)))
    return inputs


def component_of(path, tree, source_dir, zig_dir):
    """The component an input of the link is: None for the project's own."""
    name = os.path.basename(path)
    if SYNTHESIZED.match(path):
        return None
    if name in BUILT_FROM_OTHERS:
        return BUILT_FROM_OTHERS[name]
    full = os.path.realpath(os.path.join(tree, path))
    for own in (tree, source_dir):
        if full.startswith(os.path.realpath(own) + os.sep):
            return None
    if zig_dir:
        zig = os.path.realpath(zig_dir)
        cache = os.path.realpath(os.path.join(zig_dir, "..", "zig-cache"))
        if full.startswith(zig + os.sep) or full.startswith(cache + os.sep):
            if name in ZIG_FILES:
                return ZIG_FILES[name]
            raise UnknownInput(f"{path} comes from the Zig toolchain but is none of its known libraries")
    package = owning_package(full)
    if package:
        for package_pattern, file_pattern, component in DEBIAN_FILES:
            if re.fullmatch(package_pattern, package) and re.fullmatch(file_pattern, name):
                if component:
                    return component
                break
        raise UnknownInput(f"{path} (Debian package {package}) is no known component")
    raise UnknownInput(f"{path} belongs to no package and no known component")


def zig_dir_of(tree):
    """The Zig toolchain an ARM64 tree was configured with (its CMake cache), or None."""
    try:
        with open(os.path.join(tree, "CMakeCache.txt"), encoding="utf-8") as stream:
            found = re.search(r"^PVW_ZIG_DIR:[A-Z]+=(.+)$", stream.read(), re.M)
    except OSError:
        return None
    return found.group(1) if found else None


def linked_components(map_path, source_dir):
    """{component: [inputs]} of the binary whose link wrote map_path (and map_path's .trace),
    and the Zig toolchain of its tree (None for the others)."""
    with open(map_path, encoding="utf-8", errors="replace") as stream:
        map_text = stream.read()
    tree = os.path.dirname(os.path.dirname(os.path.abspath(map_path)))
    trace_path = re.sub(r"\.map$", ".trace", map_path)
    # Only the ARM64 links are Zig's (lld's, with a trace); the x86 tree names Zig too, for
    # the ARM64 tree it makes.
    zig_dir = None
    if os.path.exists(trace_path):
        zig_dir = zig_dir_of(tree)
        with open(trace_path, encoding="utf-8", errors="replace") as stream:
            inputs = lld_inputs(stream.read())
        symbols = map_text
    else:
        inputs = gnu_inputs(map_text)
        symbols = gnu_symbols(map_text)
    if not inputs:
        raise UnknownInput(f"{map_path} names no input: not a linker map")
    owning_packages([os.path.realpath(os.path.join(tree, path)) for path in inputs])
    found = {}
    for path in sorted(inputs):
        component = component_of(path, tree, source_dir, zig_dir)
        if component:
            found.setdefault(component, []).append(path)
    for component, pattern in HEADER_ONLY:
        if pattern.search(symbols):
            found.setdefault(component, []).append("(compiled in from its headers)")
    return found, zig_dir
