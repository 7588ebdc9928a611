"""Reads what a Windows program or DLL names in its headers: the DLLs its import table names
and its resources. For the checks on the programs that ship."""
import struct

IMPORT_DIRECTORY, RESOURCE_DIRECTORY = 1, 2
RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24


class PeError(Exception):
    pass


class PeImage:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        header = self.u32(0x3C)
        if self.data[:2] != b"MZ" or self.data[header:header + 4] != b"PE\0\0":
            raise PeError(f"{path} is no Windows program")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, header + 6)
        optional = header + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        count = self.u32(directories - 4)
        self.directories = [struct.unpack_from("<II", self.data, directories + 8 * i)
                            for i in range(count)]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", self.data, table + 40 * i)
                         for i in range(sections)]

    def u32(self, offset):
        if offset + 4 > len(self.data):
            raise PeError("a header points past the end of the file")
        return struct.unpack_from("<I", self.data, offset)[0]

    def offset(self, rva):
        for virtual_size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        raise PeError(f"address {rva:#x} lies in no section")

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii", "replace")

    def directory(self, index):
        rva, size = self.directories[index] if index < len(self.directories) else (0, 0)
        return self.offset(rva) if rva and size else None

    def imported_dlls(self):
        """The names of the DLLs the import table names, as the file writes them. (MinGW's
        delay-load libraries leave the delay-import directory empty: those are not seen.)"""
        names = []
        start = self.directory(IMPORT_DIRECTORY)
        while start is not None and any(self.data[start:start + 20]):
            names.append(self.text(self.u32(start + 12)))
            start += 20
        return names

    def resources(self):
        """{type: {name: bytes}} of the first language of each resource; named entries keyed
        by their text, numbered ones by their number."""
        root = self.directory(RESOURCE_DIRECTORY)
        if root is None:
            return {}

        def entries(at):
            named, numbered = struct.unpack_from("<12xHH", self.data, root + at)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, root + at + 16 + 8 * i)
                if key & 0x80000000:
                    length = struct.unpack_from("<H", self.data, root + (key & 0x7FFFFFFF))[0]
                    start = root + (key & 0x7FFFFFFF) + 2
                    key = self.data[start:start + 2 * length].decode("utf-16-le")
                yield key, target

        def leaf(target):
            while target & 0x80000000:
                target = next(entries(target & 0x7FFFFFFF))[1]
            rva, size = struct.unpack_from("<II", self.data, root + target)
            return self.data[self.offset(rva):self.offset(rva) + size]

        return {kind: {name: leaf(language) for name, language in entries(names & 0x7FFFFFFF)}
                for kind, names in entries(0)}
