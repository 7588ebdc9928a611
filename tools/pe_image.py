"""Reads what a Windows program or DLL names in its headers: the DLLs its import tables name,
its resources and whether it still carries debug information. For the checks on the programs
that ship."""
import re
import struct

IMPORT_DIRECTORY, RESOURCE_DIRECTORY, DELAY_IMPORT_DIRECTORY = 1, 2, 13
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

# A delay-import descriptor's first field: its addresses are RVAs.
DELAY_ATTRIBUTES = re.compile(rb"\x01\0\0\0")
DLL_NAME = re.compile(r"[A-Za-z0-9_.\-]+\.(dll|drv)", re.IGNORECASE)


class PeError(Exception):
    pass


class PeImage:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        header = self.u32(0x3C)
        if self.data[:2] != b"MZ" or self.data[header:header + 4] != b"PE\0\0":
            raise PeError(f"{path} is no Windows program")
        (sections, self.symbol_table, self.symbol_count,
         optional_size) = struct.unpack_from("<H4xIIH", self.data, header + 6)
        optional = header + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        self.pointer_size = 8 if magic == 0x20B else 4
        directories = optional + (112 if magic == 0x20B else 96)
        count = self.u32(directories - 4)
        self.directories = [struct.unpack_from("<II", self.data, directories + 8 * i)
                            for i in range(min(count, 16))]
        table = optional + optional_size
        self.section_names = [self.data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0")
                              for i in range(sections)]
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

    def rva(self, offset):
        """The address at which the file's byte OFFSET is mapped, None where it is not."""
        for virtual_size, address, raw_size, raw in self.sections:
            if raw <= offset < raw + min(virtual_size, raw_size):
                return address + offset - raw
        return None

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii", "replace")

    def directory(self, index):
        rva, size = self.directories[index] if index < len(self.directories) else (0, 0)
        return self.offset(rva) if rva and size else None

    def imported_dlls(self):
        """The names of the DLLs the import table names, as the file writes them."""
        names = []
        start = self.directory(IMPORT_DIRECTORY)
        while start is not None and any(self.data[start:start + 20]):
            names.append(self.text(self.u32(start + 12)))
            start += 20
        return names

    def delay_imported_dlls(self):
        """The names of the DLLs loaded on a first call, from the delay-import directory and
        from the descriptors found in the image (see delay_import_descriptors)."""
        names = []
        start = self.directory(DELAY_IMPORT_DIRECTORY)
        while start is not None and any(self.data[start:start + 32]):
            names.append(self.text(self.u32(start + 4)))
            start += 32
        names += [self.text(self.u32(at + 4)) for at in self.delay_import_descriptors()]
        return list(dict.fromkeys(names))

    def delay_import_descriptors(self):
        """The file offsets of the delay-import descriptors in the image: GNU ld leaves the
        delay-import directory empty and puts each descriptor (attributes 1, then the RVAs of
        the DLL's name, its module handle, its address table and its name table) where the
        delay-import library's code lies."""
        return [match.start() for match in DELAY_ATTRIBUTES.finditer(self.data)
                if match.start() % 4 == 0 and self.is_delay_descriptor(match.start())]

    def is_delay_descriptor(self, at):
        if at + 32 > len(self.data) or self.rva(at) is None:
            return False
        name, module, address_table, name_table = struct.unpack_from("<IIII", self.data, at + 4)
        try:
            if not DLL_NAME.fullmatch(self.text(name)):
                return False
            first_name = self.offset(name_table)
            self.offset(module)
            self.offset(address_table)
        except (PeError, ValueError):
            return False
        if first_name + self.pointer_size > len(self.data):
            return False
        entry = int.from_bytes(self.data[first_name:first_name + self.pointer_size], "little")
        if entry >> (8 * self.pointer_size - 1):
            return True  # by ordinal
        try:
            return entry != 0 and self.text(entry + 2) != ""
        except (PeError, ValueError):
            return False

    def debug_sections(self):
        """The names of the sections that hold debug information (long names as the string
        table gives them), and "symbol table" when the file keeps symbols. A stripped image
        may still point at a string table with no symbols: the long names of its sections
        (static Qt's ".qtmimedatabase")."""
        names = []
        strings = self.symbol_table + 18 * self.symbol_count
        for name in self.section_names:
            if name.startswith(b"/") and name[1:].isdigit() and self.symbol_table:
                start = strings + int(name[1:])
                name = self.data[start:self.data.find(b"\0", start)]
            if name.startswith((b".debug", b".zdebug")):
                names.append(name.decode("ascii", "replace"))
        return names + (["symbol table"] if self.symbol_count else [])

    def resource_locations(self):
        """{type: {name: (file offset, size)}} of the first language of each resource, in the
        order of the resource directory; named entries keyed by their text, numbered ones by
        their number."""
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
            start = self.offset(rva)
            if start + size > len(self.data):
                raise PeError(f"a resource at {rva:#x} runs past the end of the file")
            return start, size

        return {kind: {name: leaf(language) for name, language in entries(names & 0x7FFFFFFF)}
                for kind, names in entries(0)}

    def resources(self):
        """As resource_locations, with the bytes of each resource."""
        return {kind: {name: self.data[start:start + size] for name, (start, size) in named.items()}
                for kind, named in self.resource_locations().items()}
