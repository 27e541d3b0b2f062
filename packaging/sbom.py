"""The package's bill of materials, CycloneDX 1.5 JSON: this product, every component linked
into a shipped binary (version, SPDX licence, Debian package URL), every shipped file with its
SHA-256, and which binary holds which component.

The same package gives the same bytes: the time is the package's epoch and the serial number
is derived from the rest of the document.
"""

import datetime
import hashlib
import json
import os
import re
import urllib.parse
import uuid

import component_catalogue

SPEC_VERSION = "1.5"
OWN_FILE = "sbom.cdx.json"
# Written after the bill, and listing it.
LATER_FILES = {OWN_FILE, "SHA256SUMS"}


def licences(expression):
    if re.fullmatch(r"[A-Za-z0-9.+-]+", expression) and not expression.startswith("LicenseRef-"):
        return [{"license": {"id": expression}}]
    return [{"expression": expression}]


def package_url(origin):
    """The package URL of a Debian package; the Zig toolchain's parts have none."""
    if origin.kind != "debian":
        return None
    version = urllib.parse.quote(origin.version, safe=".~-_")
    return f"pkg:deb/debian/{origin.name}@{version}"


def shipped_files(package_dir):
    result = []
    for folder, _, names in os.walk(package_dir):
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, package_dir).replace(os.sep, "/")
            if relative not in LATER_FILES:
                result.append(relative)
    return sorted(result)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


def document(version, epoch, package_dir, held):
    own = "pattern-preview"
    components = []
    for component in component_catalogue.unique_components(held):
        entry = {"type": "library", "bom-ref": component.reference, "name": component.key,
                 "version": component.version, "description": component.title,
                 "licenses": licences(component.spdx)}
        purl = package_url(component.origin)
        if purl:
            entry["purl"] = purl
        components.append(entry)
    components.sort(key=lambda entry: entry["bom-ref"])
    files = []
    for relative in shipped_files(package_dir):
        files.append({"type": "file", "bom-ref": f"file:{relative}", "name": relative,
                      "hashes": [{"alg": "SHA-256",
                                  "content": sha256(os.path.join(package_dir, relative))}]})
    dependencies = [{"ref": own, "dependsOn": [f"file:{binary}" for binary, _ in held]}]
    for binary, held_components in held:
        dependencies.append({"ref": f"file:{binary}",
                             "dependsOn": sorted(c.reference for c in held_components)})
    time = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    bom = {
        "bomFormat": "CycloneDX",
        "specVersion": SPEC_VERSION,
        "version": 1,
        "metadata": {
            "timestamp": time.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "component": {"type": "library", "bom-ref": own, "name": own, "version": version,
                          "description": "Pattern Preview: the preview plug-in (pvw.dll) of a "
                                         "printer driver's settings dialog",
                          "licenses": [{"license": {"id": "MIT"}}]},
        },
        "components": components + files,
        "dependencies": dependencies,
    }
    body = json.dumps(bom, indent=2, ensure_ascii=False)
    serial = uuid.uuid5(uuid.NAMESPACE_URL, "urn:sha256:" + hashlib.sha256(body.encode()).hexdigest())
    bom = {"bomFormat": bom.pop("bomFormat"), "specVersion": bom.pop("specVersion"),
           "serialNumber": f"urn:uuid:{serial}", **bom}
    return json.dumps(bom, indent=2, ensure_ascii=False) + "\n"
