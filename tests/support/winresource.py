"""Reads a compiled Windows resource file (.res), as a Windows resource compiler writes it: the
resources it holds, each with its type, its name or number, its language and its bytes."""

import os
import struct
import subprocess
import tempfile


def align4(offset):
    return (offset + 3) & ~3


def read_id(data, offset):
    """A resource type or name: 0xFFFF then a number, or a UTF-16 text ending in a zero."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def resources(data):
    """Every resource of the file, as (type, name, language, bytes)."""
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, after = read_id(data, offset + 8)
        name, after = read_id(data, after)
        after = align4(after)
        _data_version, _flags, language = struct.unpack_from("<IHH", data, after)
        body = offset + header_size
        yield kind, name, language, data[body : body + data_size]
        offset = align4(body + data_size)


def compile_resource(windres, script):
    """The .res file the resource compiler makes of a resource script."""
    with tempfile.TemporaryDirectory() as scratch:
        res = os.path.join(scratch, "tinctor.res")
        subprocess.run([windres, "-i", script, "-O", "res", "-o", res], check=True)
        with open(res, "rb") as f:
            return f.read()
