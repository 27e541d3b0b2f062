#!/usr/bin/env python3
"""Third-party notices and bill of materials of the shipped binaries, from their links.

  third_party.py notices --out FILE --version VERSION BINARY=MAP...
  third_party.py check --notices FILE BINARY=MAP...
  third_party.py sbom --out FILE --version VERSION --epoch SECONDS --package DIR BINARY=MAP...

BINARY is the file's path in the package (x86/pvw.dll), MAP the linker map its link wrote
(pvw.dll.map, with pvw.dll.trace beside it for an lld link); the Zig toolchain of an ARM64
link is the one its build tree was configured with. check fails when a binary holds a
component that the notices do not name for it, or an input that no component is known for.
"""

import argparse
import os
import re
import sys

import component_catalogue
import licence_texts
import linked_components
import sbom

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RULE = "=" * 78


def binaries_of(arguments):
    result = []
    for argument in arguments:
        binary, separator, map_path = argument.partition("=")
        if not separator or not map_path:
            raise SystemExit(f"third_party.py: '{argument}' is not BINARY=MAP")
        result.append((binary, map_path))
    return result


def holdings(binaries):
    """[(binary, [Component])] in the order given, components by key."""
    result = []
    for binary, map_path in binaries:
        found, zig_dir = linked_components.linked_components(map_path, SOURCE_DIR)
        components = [component_catalogue.describe(key, inputs, zig_dir)
                      for key, inputs in sorted(found.items())]
        result.append((binary, components))
    return result


def heading(number, title):
    return [f"{number}. {title}", "-" * (len(title) + 3), ""]


def notices_text(version, held):
    lines = [RULE, f"Third-party notices: Pattern Preview {version}", RULE, "",
             "Pattern Preview is under the MIT licence (LICENSE, beside this file). Its binaries",
             "also hold code of others: the compilers' runtimes, linked in statically so that a",
             "host needs no DLL beside pvw.dll, and header-only libraries compiled in. Below:",
             "which binary holds what (read from each binary's own link), what each licence",
             "asks of a binary, and the notices. Made by packaging/third_party.py from the",
             "linker maps of the build, the copyright files of the installed Debian packages",
             "and the licence files of the pinned ARM64 toolchain (Zig, zig/ below).", ""]
    lines += heading(1, "What each binary holds")
    for binary, components in held:
        lines.append(binary)
        for component in components:
            lines.append(f"    {component.key:<12} {component.title}, {component.version}")
        lines.append("")
    everything = component_catalogue.unique_components(held)
    lines += heading(2, "What each licence asks of a binary")
    done = set()
    for component in everything:
        if (component.key, component.spdx) in done:
            continue
        done.add((component.key, component.spdx))
        lines.append(f"{component.key} ({component.spdx})")
        lines += ["    " + line for line in component.terms.split("\n")]
        lines.append("")
    lines += heading(3, "Notices")
    printed = {}
    for component in everything:
        lines += [f"[{component.key}] {component.title}",
                  f"Version: {component.version}",
                  f"From: {component.origin.describe()}",
                  f"Licence: {component.spdx}",
                  f"Text from: {component.text_source}", ""]
        if component.text in printed:
            lines += [f"(The same text as [{printed[component.text]}] above.)", ""]
        else:
            printed[component.text] = component.key
            lines += [component.text, ""]
        lines += ["-" * 78, ""]
    return "\n".join(lines).rstrip("\n") + "\n"


def named_in_notices(text):
    """{binary: {keys}} of section 1 and the keys that have a notice in section 3."""
    named, binary = {}, None
    part = re.search(r"^1\. What each binary holds\n-+\n(.*?)^2\. ", text, re.S | re.M)
    if not part:
        raise SystemExit("the notices have no list of what each binary holds")
    for line in part.group(1).splitlines():
        if line and not line[0].isspace():
            binary = line.strip()
            named[binary] = set()
        elif line.strip() and binary:
            named[binary].add(line.split()[0])
    with_notice = set(re.findall(r"^\[([^\]]+)\] ", text, re.M))
    return named, with_notice


def check(notices_path, binaries):
    text = licence_texts.read(notices_path)
    named, with_notice = named_in_notices(text)
    faults = []
    for binary, map_path in binaries:
        found, _ = linked_components.linked_components(map_path, SOURCE_DIR)
        for key, inputs in sorted(found.items()):
            if key not in named.get(binary, set()):
                faults.append(f"{binary} links {key} ({inputs[0]}), which the notices do not name for it")
            elif key not in with_notice:
                faults.append(f"{binary} links {key}, whose notice is missing")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["notices", "check", "sbom"])
    parser.add_argument("--out")
    parser.add_argument("--notices")
    parser.add_argument("--version")
    parser.add_argument("--epoch", type=int)
    parser.add_argument("--package")
    parser.add_argument("binaries", nargs="+")
    arguments = parser.parse_args()
    binaries = binaries_of(arguments.binaries)
    try:
        if arguments.command == "check":
            faults = check(arguments.notices, binaries)
            for fault in faults:
                print(f"third_party.py: {fault}", file=sys.stderr)
            return 1 if faults else 0
        held = holdings(binaries)
        if arguments.command == "notices":
            text = notices_text(arguments.version, held)
        else:
            text = sbom.document(arguments.version, arguments.epoch, arguments.package, held)
        with open(arguments.out, "w", encoding="utf-8", newline="\n") as stream:
            stream.write(text)
    except (linked_components.UnknownInput, licence_texts.MissingText) as error:
        print(f"third_party.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
