#!/usr/bin/env python3
"""Checks that a folder of shipped programs starts on a bare Windows: every .exe and .dll in
its import tables (delay-loaded DLLs included) names only DLLs of Windows itself and DLLs beside
it, and is stripped of its debug information.

    check_imports.py FOLDER PROGRAM...

Each PROGRAM must be in FOLDER. Prints one line per fault (an import that Windows does not
have, naming the program and the DLL; debug information left in) and exits 1 when there is one.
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

# The API sets that every Windows from 7 on resolves, with their version: a contract that came
# later, or a later version of one of these, is missing on Windows 7 (the loader fails there).
WINDOWS_API_SETS = {f"api-ms-win-{name}.dll" for name in (
    "core-console-l1-1-0", "core-datetime-l1-1-0", "core-debug-l1-1-0",
    "core-delayload-l1-1-0", "core-errorhandling-l1-1-0", "core-fibers-l1-1-0",
    "core-file-l1-1-0", "core-handle-l1-1-0", "core-heap-l1-1-0", "core-interlocked-l1-1-0",
    "core-io-l1-1-0", "core-libraryloader-l1-1-0", "core-localization-l1-1-0",
    "core-localregistry-l1-1-0", "core-memory-l1-1-0", "core-misc-l1-1-0",
    "core-namedpipe-l1-1-0", "core-processenvironment-l1-1-0", "core-processthreads-l1-1-0",
    "core-profile-l1-1-0", "core-rtlsupport-l1-1-0", "core-string-l1-1-0",
    "core-synch-l1-1-0", "core-sysinfo-l1-1-0", "core-threadpool-l1-1-0", "core-util-l1-1-0",
    "core-xstate-l1-1-0", "security-base-l1-1-0", "security-lsalookup-l1-1-0",
    "security-sddl-l1-1-0", "service-core-l1-1-0", "service-management-l1-1-0",
    "service-management-l2-1-0", "service-winsvc-l1-1-0")}


def import_faults(folder, path):
    image = PeImage(path)
    known = WINDOWS_DLLS | WINDOWS_API_SETS | {entry.name.lower() for entry in folder.iterdir()}
    faults = [f"imports {dll}, which is neither a DLL of Windows nor shipped beside it"
              for dll in image.imported_dlls() if dll.lower() not in known]
    faults += [f"loads {dll} on its first call, which is neither a DLL of Windows nor shipped "
               f"beside it" for dll in image.delay_imported_dlls() if dll.lower() not in known]
    debug = image.debug_sections()
    if debug:
        faults.append(f"is not stripped: it still holds {', '.join(debug)}")
    return faults


def main():
    folder = pathlib.Path(sys.argv[1])
    failures = [f"{folder / name}: not there" for name in sys.argv[2:] if not (folder / name).is_file()]
    shipped = sorted(p for p in folder.glob("*") if p.suffix.lower() in (".exe", ".dll"))
    for path in shipped:
        try:
            failures += [f"{path.name} {fault}" for fault in import_faults(folder, path)]
        except (PeError, struct.error, ValueError) as error:
            failures.append(f"{path.name}: {error}")
    print("\n".join(failures) if failures else
          f"{len(shipped)} programs, stripped, imports of Windows and of their folder only: "
          + ", ".join(p.name for p in shipped))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
