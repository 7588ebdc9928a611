#!/usr/bin/env python3
"""Checks that a folder of shipped programs starts on a bare Windows: every .exe and .dll in
its import table names only DLLs of Windows itself and DLLs beside it.

    check_imports.py FOLDER PROGRAM...

Each PROGRAM must be in FOLDER. Prints one line per import that Windows does not have, naming
the program and the DLL, and exits 1 when there is one.
"""
import pathlib
import struct
import sys

from pe_image import PeError, PeImage

# In the system folder of every Windows from 7 on (lower case).
WINDOWS_DLLS = {
    "advapi32.dll", "bcrypt.dll", "bluetoothapis.dll", "cfgmgr32.dll", "comctl32.dll",
    "comdlg32.dll", "crypt32.dll", "d3d11.dll", "d3d9.dll", "dnsapi.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "gdiplus.dll", "hid.dll", "imm32.dll",
    "iphlpapi.dll", "kernel32.dll", "mpr.dll", "msimg32.dll", "msvcrt.dll", "ncrypt.dll",
    "netapi32.dll", "ntdll.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll", "opengl32.dll",
    "powrprof.dll", "rpcrt4.dll", "secur32.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "usp10.dll", "uxtheme.dll", "version.dll", "winhttp.dll",
    "wininet.dll", "winmm.dll", "winspool.drv", "ws2_32.dll", "wsock32.dll", "wtsapi32.dll",
}


def foreign_imports(folder, path):
    beside = {entry.name.lower() for entry in folder.iterdir()}
    return [dll for dll in PeImage(path).imported_dlls()
            if dll.lower() not in WINDOWS_DLLS | beside and not dll.lower().startswith("api-ms-win-")]


def main():
    folder = pathlib.Path(sys.argv[1])
    failures = [f"{folder / name}: not there" for name in sys.argv[2:] if not (folder / name).is_file()]
    shipped = sorted(p for p in folder.glob("*") if p.suffix.lower() in (".exe", ".dll"))
    for path in shipped:
        try:
            failures += [f"{path.name} imports {dll}, which is neither a DLL of Windows nor "
                         f"shipped beside it" for dll in foreign_imports(folder, path)]
        except (PeError, struct.error, ValueError) as error:
            failures.append(f"{path.name}: {error}")
    print("\n".join(failures) if failures else
          f"{len(shipped)} programs, imports of Windows and of their folder only: "
          + ", ".join(p.name for p in shipped))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
