#!/usr/bin/env python3
"""Checks the resources that Windows reads from a shipped program: its application manifest
(run as the invoking user; the DPI awareness it declares; assembly identities the side-by-side
loader accepts), its icon (every image the group names is there; a 256-pixel one for the large
views) and its version information (well formed, naming the file).

    check_program_resources.py FOLDER PROGRAM[=DPI_AWARE]...

DPI_AWARE is the text the manifest's dpiAware element must hold; a PROGRAM without it must
declare none. Prints one line per fault and exits 1 when there is one.
"""
import pathlib
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

from pe_image import RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, PeError, PeImage

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
WINDOWS_SETTINGS = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
# The side-by-side loader refuses to start a program whose manifest gives a version of other
# than four numbers, or depends on an assembly that Windows does not have.
ASSEMBLY_VERSION = re.compile(r"(0|[1-9][0-9]{0,4})(\.(0|[1-9][0-9]{0,4})){3}")
WINDOWS_ASSEMBLIES = {
    "Microsoft.Windows.Common-Controls": {"type": "win32", "version": "6.0.0.0",
                                          "publicKeyToken": "6595b64144ccf1df"},
}
VERSION_SIGNATURE = 0xFEEF04BD


def identity_faults(identity):
    version = identity.get("version", "")
    if not ASSEMBLY_VERSION.fullmatch(version) or max(map(int, version.split("."))) > 65535:
        return [f"its manifest gives {identity.get('name')} the version \"{version}\", "
                f"not four numbers up to 65535"]
    return []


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
    for identity in root.findall(ASM_V1 + "assemblyIdentity"):
        faults += identity_faults(identity)
    for dependency in root.iter(ASM_V1 + "dependentAssembly"):
        for identity in dependency.findall(ASM_V1 + "assemblyIdentity"):
            name = identity.get("name")
            expected = WINDOWS_ASSEMBLIES.get(name)
            if expected is None:
                faults.append(f"its manifest depends on the assembly {name}, which Windows lacks")
                continue
            faults += identity_faults(identity)
            faults += [f"its manifest depends on {name} with {key} \"{identity.get(key)}\", "
                       f"Windows has \"{value}\"" for key, value in expected.items()
                       if identity.get(key, "").lower() != value.lower()]
    return faults


def icon_size(image):
    """(width, height) of an icon image: PNG, or a DIB whose height counts its mask too."""
    if image.startswith(b"\x89PNG\r\n\x1a\n") and len(image) >= 24:
        return struct.unpack_from(">II", image, 16)
    if len(image) >= 12:
        width, height = struct.unpack_from("<ii", image, 4)
        return width, height // 2
    return 0, 0


def icon_faults(groups, icons):
    if not groups:
        return ["it has no icon"]
    faults, first_sizes = [], []
    for group_name, group in groups.items():
        reserved, kind, count = struct.unpack_from("<HHH", group) if len(group) >= 6 else (0, 0, 0)
        if (reserved, kind) != (0, 1) or len(group) < 6 + 14 * count:
            faults.append(f"its icon group {group_name} is broken")
            continue
        for i in range(count):
            width, height, icon = struct.unpack_from("<BB10xH", group, 6 + 14 * i)
            size = (width or 256, height or 256)
            if icon not in icons:
                faults.append(f"its icon group {group_name} names the icon {icon}, "
                              f"which the file lacks")
            elif icon_size(icons[icon]) != size:
                faults.append(f"its icon group {group_name} says icon {icon} is {size}, "
                              f"the image is {icon_size(icons[icon])}")
            elif group_name == next(iter(groups)):
                first_sizes.append(size[0])
    # Explorer shows the program's first icon group.
    if 256 not in first_sizes:
        faults.append(f"its icon has no 256-pixel image for the large views (it has "
                      f"{sorted(first_sizes)})")
    return faults


def version_blocks(data, start, end, path):
    """[(path, key, value)] of the version information's block at start (path: the keys of the
    blocks it lies in) and of the blocks inside it; raises ValueError for a block that does not
    fit its room."""
    where = f"a block in {path}" if path else "the root block"
    if path.count("/") > 4:
        raise ValueError(f"{where} lies deeper than version information goes")
    if start + 6 > end:
        raise ValueError(f"{where} has no room for its header")
    length, value_length, kind = struct.unpack_from("<HHH", data, start)
    stop = start + length
    key_end = data.find(b"\0\0", start + 6)
    while key_end >= 0 and (key_end - start) % 2:
        key_end = data.find(b"\0\0", key_end + 1)
    if length < 6 or stop > end or key_end < 0 or key_end + 2 > stop:
        raise ValueError(f"{where} says it is {length} bytes long, {end - start} are left")
    key = data[start + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_end = value_start + value_length * (2 if kind == 1 else 1)
    if value_end > stop:
        raise ValueError(f"the value of {path}/{key} runs past its block")
    blocks = [(path, key, data[value_start:value_end])]
    child = (value_end + 3) & ~3
    while child < stop:
        blocks += version_blocks(data, child, stop, f"{path}/{key}")
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return blocks


def version_faults(version, name):
    try:
        blocks = version_blocks(version, 0, len(version), "")
    except (ValueError, struct.error, UnicodeDecodeError) as error:
        return [f"its version information is broken: {error}"]
    _, key, fixed = blocks[0]
    if key != "VS_VERSION_INFO" or len(fixed) != 52:
        return [f"its version information is broken: the root is {key!r} with {len(fixed)} bytes "
                f"of fixed information, not VS_VERSION_INFO with 52"]
    if struct.unpack_from("<I", fixed)[0] != VERSION_SIGNATURE:
        return [f"its version information is broken: the fixed information's signature is "
                f"{struct.unpack_from('<I', fixed)[0]:#x}, not {VERSION_SIGNATURE:#x}"]
    names = [value.decode("utf-16-le").rstrip("\0") for path, key, value in blocks
             if path.startswith("/VS_VERSION_INFO/StringFileInfo/") and key == "OriginalFilename"]
    if names != [name]:
        return [f"its version information names the file {names}, not {name}"]
    return []


def program_faults(path, dpi_aware):
    resources = PeImage(path).resources()
    faults = []
    manifests = resources.get(RT_MANIFEST, {})
    if 1 in manifests:
        faults += manifest_faults(manifests[1], dpi_aware)
    else:
        faults.append("it has no application manifest (resource 1 of type 24)")
    faults += icon_faults(resources.get(RT_GROUP_ICON, {}), resources.get(RT_ICON, {}))
    versions = list(resources.get(RT_VERSION, {}).values())
    if not versions:
        faults.append("it has no version information")
    else:
        faults += version_faults(versions[0], path.name)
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
