#!/usr/bin/env python3
"""The checks of what ships (check_imports.py, check_program_resources.py) on altered copies of
the shipped programs. Each copy carries one fault for which Windows refuses to start the
program (an import it lacks, a side-by-side error), shows it without its icon or version
information, or that ships what should not (debug information, no large icon); the check must
fail and name the program and the fault. The unaltered folder passes, and the DLLs that
Doravel loads on their first call are seen.

    shipped_checks_test.py SHIPPED_FOLDER UNSTRIPPED_KELVANE WORK_DIR
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOOLS))
from pe_image import (IMPORT_DIRECTORY, RT_GROUP_ICON, RT_MANIFEST,  # noqa: E402
                      RT_VERSION, PeImage)

SHIPPED, UNSTRIPPED, WORK = (pathlib.Path(a) for a in sys.argv[1:4])
IMPORTS = ["check_imports.py", "Kelvane.exe", "msc_x64.dll", "Doravel.exe"]
RESOURCES = ["check_program_resources.py", "Kelvane.exe", "Doravel.exe=false"]


def write(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def resource(path, kind):
    """(file offset, bytes) of the program's first resource of the kind."""
    image = PeImage(path)
    start, size = next(iter(image.resource_locations()[kind].values()))
    return start, image.data[start:start + size]


def in_manifest(old, new):
    """Replaces the text old (once in the manifest) by new, as long."""
    assert len(old) == len(new)

    def alter(path):
        start, manifest = resource(path, RT_MANIFEST)
        assert manifest.count(old.encode()) == 1, old
        write(path, start + manifest.index(old.encode()), new.encode())
    return alter


def in_resource(kind, offset, data):
    """Writes data at offset in the program's first resource of the kind."""
    def alter(path):
        write(path, resource(path, kind)[0] + offset, data)
    return alter


def version_child_length(path):
    """StringFileInfo, the first block inside the root, says it runs past the root."""
    start, version = resource(path, RT_VERSION)
    child = (version.index(b"S\0t\0r\0i\0n\0g\0F\0i\0l\0e\0I\0n\0f\0o\0") - 6)
    write(path, start + child, struct.pack("<H", len(version) - child + 4))


def icon_group_without_256(path):
    """The group names one image fewer: its last, the 256-pixel one."""
    start, group = resource(path, RT_GROUP_ICON)
    count = struct.unpack_from("<H", group, 4)[0]
    assert group[6 + 14 * (count - 1)] == 0, "the last image is not the 256-pixel one"
    write(path, start + 4, struct.pack("<H", count - 1))


def delay_import_named(name):
    """The first delay-loaded DLL's name becomes name (as long)."""
    def alter(path):
        image = PeImage(path)
        name_rva = image.u32(image.delay_import_descriptors()[0] + 4)
        assert len(image.text(name_rva)) == len(name)
        write(path, image.offset(name_rva), name.encode())
    return alter


def import_named(name):
    """The import table's first DLL becomes name, written in a run of zeros of the data."""
    def alter(path):
        image = PeImage(path)
        text = name.encode() + b"\0"
        for virtual_size, address, raw_size, raw in image.sections:
            at = image.data.find(b"\0" * (len(text) + 16), raw, raw + min(virtual_size, raw_size))
            if at >= 0:
                break
        at = (at + 8) & ~7
        write(path, at, text)
        write(path, image.directory(IMPORT_DIRECTORY) + 12, struct.pack("<I", image.rva(at)))
    return alter


def unstripped(path):
    shutil.copyfile(UNSTRIPPED, path)


def removed(path):
    path.unlink()


# (check, file altered, alteration, a line the check must print; None: it passes)
ROWS = [
    (IMPORTS, None, None, None),
    (IMPORTS, "msc_x64.dll", removed,
     "Kelvane.exe imports msc_x64.dll, which is neither a DLL of Windows nor shipped beside it"),
    (IMPORTS, "Kelvane.exe", import_named("api-ms-win-core-nosuch-l1-1-0.dll"),
     "Kelvane.exe imports api-ms-win-core-nosuch-l1-1-0.dll, which is neither"),
    # A later version of an API set: Windows 7 has l1-1-0 alone.
    (IMPORTS, "Kelvane.exe", import_named("api-ms-win-core-synch-l1-2-0.dll"),
     "Kelvane.exe imports api-ms-win-core-synch-l1-2-0.dll, which is neither"),
    (IMPORTS, "Kelvane.exe", import_named("api-ms-win-core-synch-l1-1-0.dll"), None),
    (IMPORTS, "Doravel.exe", delay_import_named("nosuch32.dll"),
     "Doravel.exe loads nosuch32.dll on its first call, which is neither"),
    (IMPORTS, "Kelvane.exe", unstripped, "Kelvane.exe is not stripped: it still holds .debug_"),
    (RESOURCES, None, None, None),
    (RESOURCES, "Kelvane.exe",
     in_manifest("Microsoft.Windows.Common-Controls", "Microsoft.Windows.Common-Contrals"),
     "Kelvane.exe: its manifest depends on the assembly Microsoft.Windows.Common-Contrals, "
     "which Windows lacks"),
    (RESOURCES, "Kelvane.exe", in_manifest('version="6.0.0.0"', 'version="5.8.0.0"'),
     'Kelvane.exe: its manifest depends on Microsoft.Windows.Common-Controls with version '
     '"5.8.0.0", Windows has "6.0.0.0"'),
    (RESOURCES, "Kelvane.exe", in_manifest('version="6.0.0.0"', 'version="6.0.0"  '),
     'Kelvane.exe: its manifest gives Microsoft.Windows.Common-Controls the version "6.0.0", '
     'not four numbers'),
    (RESOURCES, "Kelvane.exe", in_manifest("6595b64144ccf1df", "6595b64144ccf1de"),
     'Kelvane.exe: its manifest depends on Microsoft.Windows.Common-Controls with '
     'publicKeyToken "6595b64144ccf1de"'),
    (RESOURCES, "Doravel.exe", in_manifest('version="1.0.0.0"', 'version="1.0.0"  '),
     'Doravel.exe: its manifest gives Tavri.Doravel the version "1.0.0", not four numbers'),
    (RESOURCES, "Doravel.exe", in_resource(RT_GROUP_ICON, 6 + 12, struct.pack("<H", 32767)),
     "Doravel.exe: its icon group 1 names the icon 32767, which the file lacks"),
    (RESOURCES, "Doravel.exe", icon_group_without_256,
     "Doravel.exe: its icon has no 256-pixel image for the large views (it has [16, 32, 48])"),
    (RESOURCES, "Kelvane.exe", in_resource(RT_VERSION, 0, struct.pack("<H", 0xFFF0)),
     "Kelvane.exe: its version information is broken: the root block says it is 65520 bytes "
     "long"),
    (RESOURCES, "Kelvane.exe", version_child_length,
     "Kelvane.exe: its version information is broken: a block in /VS_VERSION_INFO says it is"),
    (RESOURCES, "Kelvane.exe", in_resource(RT_VERSION, 40, struct.pack("<I", 0xFEEF04BC)),
     "Kelvane.exe: its version information is broken: the fixed information's signature is "
     "0xfeef04bc"),
]


class ShippedChecks(unittest.TestCase):
    def test_each_fault_fails_its_check_naming_program_and_fault(self):
        for number, (check, altered, alter, expected) in enumerate(ROWS):
            with self.subTest(row=number, check=check[0], file=altered, expected=expected):
                folder = WORK / f"row{number}"
                shutil.rmtree(folder, ignore_errors=True)
                folder.mkdir(parents=True)
                for path in SHIPPED.iterdir():
                    if path.name == altered:
                        shutil.copyfile(path, folder / path.name)
                    else:
                        (folder / path.name).symlink_to(path.resolve())
                if alter:
                    alter(folder / altered)
                run = subprocess.run([sys.executable, TOOLS / check[0], folder, *check[1:]],
                                     capture_output=True, text=True)
                output = run.stdout + run.stderr
                if expected is None:
                    self.assertEqual(run.returncode, 0, output)
                else:
                    self.assertEqual(run.returncode, 1, output)
                    self.assertTrue(any(line.startswith(expected)
                                        for line in output.splitlines()), output)
                shutil.rmtree(folder)  # a failing row's copy stays for a look

    def test_delay_loaded_dlls_of_the_shipped_programs_are_seen(self):
        loaded = [name.lower() for name in PeImage(SHIPPED / "Doravel.exe").delay_imported_dlls()]
        self.assertEqual(sorted(loaded), ["comctl32.dll", "setupapi.dll"])
        self.assertNotIn("comctl32.dll",
                         [name.lower() for name in PeImage(SHIPPED / "Doravel.exe").imported_dlls()])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
