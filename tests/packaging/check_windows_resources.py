#!/usr/bin/env python3
"""Compiles the Windows resource script with windres and reads the result back:
version numbers and strings, the icon group against the .ico, the manifest."""
import argparse
import struct
import subprocess
import sys
from pathlib import Path

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def align4(n):
    return (n + 3) & ~3


def read_name(data, pos):
    """A resource type or name: 0xFFFF and an ordinal, or a UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, pos)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def read_res(data):
    """The entries of a 32-bit .res file as {(type, name): bytes}."""
    entries = {}
    pos = 0
    while pos + 8 <= len(data):
        size, header_size = struct.unpack_from("<II", data, pos)
        rtype, p = read_name(data, pos + 8)
        name, _ = read_name(data, p)
        body = data[pos + header_size:pos + header_size + size]
        if not (rtype == 0 and name == 0):  # the empty entry that starts every .res
            check((rtype, name) not in entries, f"resource {rtype}/{name} appears twice")
            entries[(rtype, name)] = body
        pos = align4(pos + header_size + size)
    return entries


def read_version_node(data, pos):
    """One node of VS_VERSIONINFO: (key, value bytes, text?, children)."""
    length, value_length, text = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    key_end = pos + 6
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[pos + 6:key_end].decode("utf-16-le")
    p = align4(key_end + 2)
    value_bytes = value_length * 2 if text else value_length
    value = data[p:p + value_bytes]
    p = align4(p + value_bytes)
    children = []
    while p < end:
        child, child_end = read_version_node(data, p)
        children.append(child)
        p = align4(child_end)
    return (key, value, text, children), end


def version_strings(root):
    strings = {}
    for key, _, _, tables in root[3]:
        if key == "StringFileInfo":
            for _, _, _, values in tables:
                for name, value, _, _ in values:
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
    return strings


def check_version(entries, name, version):
    data = entries.get((RT_VERSION, 1))
    check(data is not None, "no version resource (VS_VERSION_INFO)")
    if data is None:
        return
    root, _ = read_version_node(data, 0)
    check(root[0] == "VS_VERSION_INFO", f"version resource key is {root[0]!r}")
    fixed = root[1]
    check(len(fixed) == 52, f"VS_FIXEDFILEINFO has {len(fixed)} bytes")
    if len(fixed) == 52:
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        check(signature == 0xFEEF04BD, f"bad VS_FIXEDFILEINFO signature {signature:#x}")
        parts = [int(x) for x in version.split(".")]
        want_ms, want_ls = (parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]
        check((file_ms, file_ls) == (want_ms, want_ls),
              f"FILEVERSION is {file_ms >> 16},{file_ms & 0xFFFF},{file_ls >> 16},{file_ls & 0xFFFF}")
        check((product_ms, product_ls) == (want_ms, want_ls),
              f"PRODUCTVERSION is {product_ms >> 16},{product_ms & 0xFFFF},"
              f"{product_ls >> 16},{product_ls & 0xFFFF}")
    strings = version_strings(root)
    for key, want in (("FileVersion", version), ("ProductVersion", version),
                      ("FileDescription", name), ("ProductName", name)):
        check(strings.get(key) == want, f"{key} is {strings.get(key)!r}, expected {want!r}")
    check(any(key == "VarFileInfo" for key, _, _, _ in root[3]), "no VarFileInfo (Translation)")


def ico_images(data):
    """The images of an .ico file as [(width, height, bytes)]."""
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    check(kind == 1, "the .ico file is not an icon")
    images = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images.append((w or 256, h or 256, data[offset:offset + size]))
    return images


def check_icon(entries, ico_path, sizes):
    group = entries.get((RT_GROUP_ICON, "IDI_ICON1"))
    check(group is not None, "no icon group IDI_ICON1")
    if group is None:
        return
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    check(kind == 1, "IDI_ICON1 is not an icon group")
    want = ico_images(Path(ico_path).read_bytes())
    got = []
    for i in range(count):
        w, h, _, _, _, _, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        image = entries.get((RT_ICON, icon_id))
        check(image is not None and len(image) == size, f"icon image {icon_id} missing or cut")
        got.append((w or 256, h or 256, image))
    check(sorted((w, h) for w, h, _ in got) == sorted((s, s) for s in sizes),
          f"icon sizes are {[(w, h) for w, h, _ in got]}, expected {sizes}")
    check(sorted(got) == sorted(want), "icon images differ from the .ico file")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windres", required=True)
    parser.add_argument("--rc", required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--ico", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    out = Path(args.out)
    out.unlink(missing_ok=True)
    run = subprocess.run([args.windres, "--input-format=rc", "--output-format=res",
                          "-i", args.rc, "-o", str(out)], capture_output=True, text=True)
    if run.returncode != 0 or not out.exists():
        print(f"windres failed ({run.returncode}):\n{run.stdout}{run.stderr}", file=sys.stderr)
        return 1

    entries = read_res(out.read_bytes())
    check_version(entries, args.name, args.version)
    check_icon(entries, args.ico, [16, 32, 48, 256])
    manifest = entries.get((RT_MANIFEST, 1))
    check(manifest == Path(args.manifest).read_bytes(),
          "manifest resource 1 (type 24) missing or not the manifest file")

    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    if not failures:
        print(f"{args.rc}: {len(entries)} resources; version {args.version}, icon, manifest")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
