#!/usr/bin/env python3
"""Checks the resources that Windows reads from a shipped program: its application manifest
(run as the invoking user; the DPI awareness it declares), its icon and its version information.

    check_program_resources.py FOLDER PROGRAM[=DPI_AWARE]...

DPI_AWARE is the text the manifest's dpiAware element must hold; a PROGRAM without it must
declare none. Prints one line per fault and exits 1 when there is one.
"""
import pathlib
import struct
import sys
import xml.etree.ElementTree as ElementTree

from pe_image import RT_GROUP_ICON, RT_MANIFEST, RT_VERSION, PeError, PeImage

ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
WINDOWS_SETTINGS = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"


def manifest_faults(manifest, dpi_aware):
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        return [f"its manifest is no XML ({error})"]
    faults = []
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        faults.append(f"its manifest asks for the execution levels {levels}, not asInvoker alone")
    declared = [(e.text or "").strip() for e in root.iter(WINDOWS_SETTINGS + "dpiAware")]
    if declared != ([dpi_aware] if dpi_aware else []):
        faults.append(f"its manifest declares dpiAware {declared}, expected {dpi_aware or 'none'}")
    return faults


def program_faults(path, dpi_aware):
    resources = PeImage(path).resources()
    faults = []
    manifests = resources.get(RT_MANIFEST, {})
    if 1 in manifests:
        faults += manifest_faults(manifests[1], dpi_aware)
    else:
        faults.append("it has no application manifest (resource 1 of type 24)")
    if not resources.get(RT_GROUP_ICON):
        faults.append("it has no icon")
    versions = list(resources.get(RT_VERSION, {}).values())
    if not versions:
        faults.append("it has no version information")
    elif path.name.encode("utf-16-le") not in versions[0]:
        faults.append(f"its version information does not name the file {path.name}")
    return faults


def main():
    folder = pathlib.Path(sys.argv[1])
    failures = []
    for argument in sys.argv[2:]:
        name, _, dpi_aware = argument.partition("=")
        try:
            faults = program_faults(folder / name, dpi_aware)
        except (OSError, PeError, struct.error, ValueError) as error:
            faults = [str(error)]
        failures += [f"{name}: {fault}" for fault in faults]
    print("\n".join(failures) if failures else
          "manifest, icon and version information: " + ", ".join(sys.argv[2:]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
