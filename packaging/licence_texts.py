"""Licence texts as the installed packages and the pinned toolchain ship them.

Debian's copyright files are read in their machine-readable form (paragraphs of fields, the
body of a field indented, "." for an empty line); GCC's is free text, cut at its headings.
Every cut names a heading or field that must be there: a file whose layout changed stops the
build of the notices rather than giving a shortened text.
"""

import os
import re
import textwrap


class MissingText(Exception):
    pass


def read(path):
    try:
        with open(path, encoding="utf-8") as stream:
            return stream.read()
    except OSError as error:
        raise MissingText(f"cannot read {path}: {error.strerror}")


def debian_copyright(package):
    return f"/usr/share/doc/{package}/copyright"


def paragraphs(text):
    """The paragraphs of a machine-readable copyright file, each {field: value}."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text):
        fields = {}
        name = None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        if fields:
            result.append(fields)
    return result


def body(value):
    """A field's text without its first line, as it reads: indentation and "." lines undone."""
    lines = value.split("\n")[1:]
    return "\n".join("" if line.strip() == "." else line[1:] if line[:1] == " " else line
                     for line in lines).strip("\n")


def licence_name(stanza):
    return stanza["License"].split("\n", 1)[0].strip()


def stanza_text(stanza):
    """A Files paragraph as a reader wants it: the files, their copyright and licence name."""
    files = textwrap.fill(" ".join(stanza["Files"].split()), width=78, initial_indent="Files: ",
                          subsequent_indent="       ", break_on_hyphens=False)
    copyright_lines = [line.strip() for line in stanza.get("Copyright", "").split("\n")]
    lines = [files] + [f"Copyright: {line}" for line in copyright_lines if line]
    lines.append(f"License: {licence_name(stanza)}")
    text = body(stanza["License"])
    if text:
        lines += ["", text]
    return "\n".join(lines)


def licence_bodies(all_paragraphs, names):
    """The full text of each licence named, from the paragraphs that define it."""
    found = {}
    for fields in all_paragraphs:
        if "License" not in fields:
            continue
        name = licence_name(fields)
        text = body(fields["License"])
        if name in names and text and name not in found:
            found[name] = text
    return found


def selected_stanzas(path, keep):
    """The Files paragraphs of a copyright file for which keep(files) holds, with the texts of
    the licences they name: (text, [licence names])."""
    all_paragraphs = paragraphs(read(path))
    stanzas = [p for p in all_paragraphs if "Files" in p and keep(p["Files"].split())]
    if not stanzas:
        raise MissingText(f"{path} has none of the parts looked for")
    names = []
    for stanza in stanzas:
        for name in re.split(r"\s+(?:and|or)\s+", licence_name(stanza)):
            if name not in names:
                names.append(name)
    texts = [stanza_text(stanza) for stanza in stanzas]
    own_bodies = {licence_name(s) for s in stanzas if body(s["License"])}
    for name, text in licence_bodies(all_paragraphs, names).items():
        if name not in own_bodies:
            texts.append(f"License: {name}\n\n{text}")
    return "\n\n".join(texts), names


def between(text, path, start, end):
    """The part of free text from the line starting with start to the line before end."""
    begin = text.find(start)
    finish = text.find(end, begin + 1) if begin >= 0 else -1
    if begin < 0 or finish < 0:
        raise MissingText(f"{path} has no part from '{start}' to '{end}'")
    return text[begin:finish].strip("\n")


def gcc_runtime(package):
    """GCC's copyright statement, the list of runtime libraries under the exception, and the
    exception itself."""
    path = debian_copyright(package)
    text = read(path)
    parts = [
        between(text, path, "GCC is Copyright", "\n\n"),
        between(text, path, "The following runtime libraries are licensed", "The libbacktrace library"),
        between(text, path, "GCC RUNTIME LIBRARY EXCEPTION", "\nlibquadmath/"),
    ]
    return "\n\n".join(parts)


def mingw_crt(package):
    return selected_stanzas(debian_copyright(package),
                            lambda files: files[0] == "*" or files[0].startswith("mingw-w64-crt/"))


def winpthreads(package):
    return selected_stanzas(
        debian_copyright(package),
        lambda files: files[0].startswith("mingw-w64-libraries/winpthreads/")
        and not files[0].startswith("mingw-w64-libraries/winpthreads/tests"))


def whole_file(path):
    text = read(path).strip("\n")
    if not text:
        raise MissingText(f"{path} is empty")
    return text


def zig_file(zig_dir, relative):
    return whole_file(os.path.join(zig_dir, relative))
