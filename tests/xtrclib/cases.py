#!/usr/bin/env python3
"""Archives and lists for the extraction library's tests.

    cases.py sorting OUTDIR           sort.zip: entries that every order puts differently;
                                      prints each entry's compression rate
    cases.py odd OUTDIR               good archives that are built unusually
    cases.py hostile OUTDIR           archives whose central directory or end records lie
    cases.py attacks OUTDIR           archives aimed at the reader's checks, good and bad
    cases.py peculiar OUTDIR          archives other tools read although their end records are
                                      odd; prints what Python's zipfile lists of each, a line
                                      each: file TAB names joined by "|" (or "-" if it refuses)
    cases.py sparse PATH              a sparse 4 GiB file whose end record declares a 4 GiB
                                      directory
    cases.py random OUTDIR SEED N     N random archives by zip, 7z, bsdtar and Python; prints
                                      what Python's zipfile lists of each, a line per entry:
                                      file TAB path TAB size
    cases.py too-many PATH            a sparse file declaring 2,147,483,648 entries
    cases.py wrapped OUTDIR           65,538 entries under a 16-bit count that wrapped
    cases.py entries PATH N           an archive of N stored entries at PATH
    cases.py replace PATH N           another such archive in its place, same size and time
    cases.py wide PATH N BYTES        N empty entries whose names take about BYTES bytes each
"""
import io
import struct
import sys
import zipfile

END = b"PK\x05\x06"


def archive(entries, method=zipfile.ZIP_STORED, comment=b""):
    """An archive in memory of (name, data, date_time[, method]) entries."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as z:
        for entry in entries:
            name, data, date_time = entry[:3]
            z.writestr(zipfile.ZipInfo(name, date_time), data, *entry[3:])
        z.comment = comment
    return bytearray(buffer.getvalue())


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def sorting(out):
    # Names, folders, times, sizes and rates all in different orders; two entries tie on
    # every key but the archive order.
    rep = b"a" * 1000
    half = bytes(range(256)) * 2 + b"b" * 512  # deflates to roughly half
    entries = [
        ("b/zeta.txt", b"x" * 30, (2021, 5, 5, 5, 5, 4), zipfile.ZIP_STORED),
        ("a/c/alpha.txt", rep, (2023, 1, 1, 0, 0, 0), zipfile.ZIP_DEFLATED),
        ("a/beta.txt", half, (2020, 1, 1, 0, 0, 2), zipfile.ZIP_DEFLATED),
        ("top.txt", b"", (2022, 12, 31, 23, 59, 58), zipfile.ZIP_STORED),
        ("a/", b"", (2019, 6, 1, 12, 0, 0), zipfile.ZIP_STORED),
        ("b/zeta.txt", b"y" * 30, (2021, 5, 5, 5, 5, 4), zipfile.ZIP_STORED),
        ("A.txt", b"z" * 5, (2021, 5, 5, 5, 5, 2), zipfile.ZIP_STORED),
    ]
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the duplicate name is meant
        data = archive(entries)
    # The twin of entry 0 is told apart by its encrypted flag, which no order looks at.
    flags = record_at(data, 5) + 8
    struct.pack_into("<H", data, flags, struct.unpack_from("<H", data, flags)[0] | 1)
    write(f"{out}/sort.zip", data)
    # The rate of each entry, as the library is to work it out.
    with zipfile.ZipFile(f"{out}/sort.zip") as z:
        for info in z.infolist():
            saved = info.file_size - info.compress_size
            stored = info.compress_type == zipfile.ZIP_STORED
            rate = 0 if stored or info.file_size == 0 or saved <= 0 else \
                min(100, int(100 * saved / info.file_size + 0.5))
            print(rate)


def end_record(data):
    at = data.rfind(END)
    count, size, offset = struct.unpack_from("<HII", data, at + 10)
    return at, count, size, offset


def zip64_record(count, size, offset, record_size=44):
    """A zip64 end record without its extensible data."""
    return struct.pack("<4sQHHIIQQQQ", b"PK\x06\x06", record_size, 45, 45, 0, 0, count, count,
                       size, offset)


def carrier():
    """An archive whose second entry's data hold a whole archive listing FAKE.exe, with 80
    bytes to spare after it: the archive, where the inner one's end record stands, and its
    directory's size and offset in the file."""
    inner = archive([("FAKE.exe", b"MZ", (2024, 1, 1, 0, 0, 0))])
    data = archive([("one.txt", b"1" * 10, (2024, 1, 1, 0, 0, 0)),
                    ("carrier.bin", bytes(inner) + b"\0" * 80, (2024, 1, 1, 0, 0, 0))])
    inner_at = data.find(inner)
    i_end, _, i_size, i_offset = end_record(inner)
    return data, inner_at + i_end, i_size, inner_at + i_offset


def zip64_parts(count, size, offset, record_at, extra=b""):
    """A zip64 end record, its locator pointing at record_at, and an end record of saturated
    fields."""
    record = zip64_record(count, size, offset, 44 + len(extra)) + extra
    locator = struct.pack("<4sIQI", b"PK\x06\x07", 0, record_at, 1)
    end = struct.pack("<4sHHHHIIH", END, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return record, locator, end


def with_zip64(data, count=None, size=None, offset=None, record_at=None):
    """data with a zip64 end record and locator before its end record, which then holds
    0xFFFF and 0xFFFFFFFF for what the zip64 record gives."""
    at, real_count, real_size, real_offset = end_record(data)
    record, locator, end = zip64_parts(real_count if count is None else count,
                                       real_size if size is None else size,
                                       real_offset if offset is None else offset,
                                       at if record_at is None else record_at)
    return data[:at] + record + locator + end


def base():
    return archive([("one.txt", b"1" * 10, (2024, 1, 1, 0, 0, 0)),
                    ("dir/two.txt", b"2" * 20, (2024, 1, 1, 0, 0, 0)),
                    ("dir/three.txt", b"3" * 30, (2024, 1, 1, 0, 0, 0))])


def set_end(data, field, value):
    """Overwrites a field of the end record: 'count' (both counts), 'size' or 'offset'."""
    at = data.rfind(END)
    if field == "count":
        struct.pack_into("<HH", data, at + 8, value, value)
    else:
        struct.pack_into("<I", data, at + {"size": 12, "offset": 16}[field], value)
    return data


def record_at(data, n):
    """Offset of the n-th central directory record."""
    at = end_record(data)[3]
    for _ in range(n):
        names, extra, comment = struct.unpack_from("<HHH", data, at + 28)
        at += 46 + names + extra + comment
    return at


def odd(out):
    plain = base()
    # A stub put before the archive without adjusting its offsets.
    write(f"{out}/shifted-stub.zip", b"#!/bin/sh\nexit 0\n" * 3 + plain)
    write(f"{out}/shifted-stub64.zip", b"#!/bin/sh\nexit 0\n" * 3 + with_zip64(base()))
    # A comment that holds the end record's signature.
    write(f"{out}/comment-signature.zip",
          archive([("one.txt", b"1", (2024, 1, 1, 0, 0, 0))], comment=END + b"\0" * 30))
    # Bytes appended after the archive.
    write(f"{out}/trailing.zip", plain + b"\n\n--appended--\n")
    # The end record's comment runs past the end of the file: damage, as peers judge it.
    data = base()
    struct.pack_into("<H", data, len(data) - 2, 40)
    write(f"{out}/comment-past-end.zip", data)
    # Only the end record: an empty archive.
    write(f"{out}/end-only.zip", END + b"\0" * 18)
    # Names longer than the record's fields, cut inside a multi-byte character.
    write(f"{out}/long.zip", archive([
        ("d/" + "n" * 254 + "é.txt", b"x", (2024, 1, 1, 0, 0, 0)),
        ("é" * 2100 + "/" + "f.txt", b"x", (2024, 1, 1, 0, 0, 0)),
        ("back\\slash\\name.txt", b"x", (2024, 1, 1, 0, 0, 0)),
    ]))


def hostile(out):
    def case(name, data):
        write(f"{out}/{name}.zip", data)

    _, count, size, offset = end_record(base())
    case("count-larger", set_end(base(), "count", count + 1))
    case("count-huge", set_end(base(), "count", 0xFFFF))
    case("count-smaller", set_end(base(), "count", count - 1))
    case("offset-past-end", set_end(base(), "offset", len(base()) + 100))
    case("offset-into-data", set_end(base(), "offset", offset - 7))
    case("size-past-end", set_end(base(), "size", 0xFFFFFF00))

    data = base()
    struct.pack_into("<H", data, record_at(data, 2) + 28, 0xFFFF)
    case("name-past-end", data)
    data = base()
    struct.pack_into("<H", data, record_at(data, 2) + 30, 0x8000)
    case("extra-past-end", data)
    data = base()
    data[record_at(data, 1):record_at(data, 1) + 4] = b"PK\x09\x09"
    case("record-signature", data)
    data = base()
    struct.pack_into("<I", data, record_at(data, 1) + 42, len(data) + 1000)
    case("local-offset-past-end", data)
    data = base()
    struct.pack_into("<I", data, record_at(data, 0) + 20, 0x7FFFFFFF)
    case("compressed-size-past-end", data)

    # An end record whose comment runs past the end of the file, after a whole archive whose
    # own end record would hold.
    data = base()
    case("comment-cut-after-record", data + data[data.rfind(END):-2] + struct.pack("<H", 100))
    case("zip64-record-outside", with_zip64(base(), record_at=1 << 40))
    case("zip64-record-after-locator", with_zip64(base(), record_at=len(base()) + 60))
    case("zip64-count-huge", with_zip64(base(), count=1 << 60))
    case("zip64-offset-outside", with_zip64(base(), offset=(1 << 64) - 16))
    case("zip64-size-outside", with_zip64(base(), size=(1 << 63)))
    # A zip64 extra field that gives a local header offset outside the file.
    data = base()
    at = record_at(data, 0)
    names, extra = struct.unpack_from("<HH", data, at + 28)
    field = struct.pack("<HHQ", 1, 8, 1 << 50)
    struct.pack_into("<HI", data, at + 30, extra + len(field), 0)
    struct.pack_into("<I", data, at + 42, 0xFFFFFFFF)
    data[at + 46 + names:at + 46 + names] = field
    end = data.rfind(END)
    struct.pack_into("<I", data, end + 12, size + len(field))
    case("zip64-extra-offset-outside", data)


def wrapped(out):
    """65,538 entries under an end record that holds their count modulo 65,536 and no zip64
    records, as old writers made them; and the same with a count that is one off."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
        for i in range(65538):
            z.writestr(zipfile.ZipInfo(f"w{i:05d}", (2024, 1, 1, 0, 0, 0)), b"")
    data = buffer.getvalue()
    at = data.find(b"PK\x06\x06")
    _, _, _, _, _, _, count, _, size, offset = struct.unpack_from("<4sQHHIIQQQQ", data, at)
    for name, declared in [("wrapped", count & 0xFFFF), ("wrapped-off", (count + 1) & 0xFFFF),
                           ("saturated", 0xFFFF)]:
        end = struct.pack("<4sHHHHIIH", END, 0, 0, declared, declared, size, offset, 0)
        write(f"{out}/{name}.zip", data[:at] + end)


def unicode_path(stored, text):
    """An Info-ZIP Unicode Path extra field giving text for the stored name."""
    import zlib
    data = struct.pack("<BI", 1, zlib.crc32(stored.encode())) + text.encode()
    return struct.pack("<HH", 0x7075, len(data)) + data


def attacks(out):
    def case(name, data):
        write(f"{out}/{name}.zip", data)

    _, count, size, offset = end_record(base())

    # A zip64 end record claiming 4 billion entries and a directory to match, alone: 98 bytes.
    n = 4_000_000_000
    record, locator, end = zip64_parts(n, n * 46, 0, 0)
    case("zip64-count-billions", record + locator + end)

    # The locator points at a zip64 record inside the last entry's comment, which declares a
    # directory of that one entry; the real record stands right before the locator.
    data = base()
    last = record_at(data, 2)
    names, extra, comment = struct.unpack_from("<HHH", data, last + 28)
    fake = zip64_record(1, len(data) - 22 - last, last)
    comment_at = last + 46 + names + extra
    data[comment_at:comment_at] = fake
    struct.pack_into("<H", data, last + 32, len(fake))
    struct.pack_into("<I", data, data.rfind(END) + 12, size + len(fake))
    real = with_zip64(data)
    struct.pack_into("<Q", real, real.find(b"PK\x06\x07") + 8, comment_at)
    case("zip64-locator-in-comment", real)

    # The locator points at a fake zip64 record in an entry's data, after a fake directory
    # that lists FAKE.exe; the real record stands right before the locator.
    data, fake_at, fake_size, fake_offset = carrier()
    data[fake_at:fake_at + 56] = zip64_record(1, fake_size, fake_offset)
    real = with_zip64(data)
    struct.pack_into("<Q", real, real.find(b"PK\x06\x07") + 8, fake_at)
    case("zip64-locator-in-data", real)

    # A zip64 end record with a little extensible data, where writers put it: a good archive.
    data = base()
    at = data.rfind(END)
    record, locator, end = zip64_parts(count, size, offset, at, extra=b"\x99\x99\x04\x00abcd")
    case("zip64-extensible", data[:at] + record + locator + end)

    # A zip64 record planted in an entry's data claims all that follows, the archive's own
    # directory included, as its extensible data; the locator points at it.
    data, fake_at, fake_size, fake_offset = carrier()
    end_at = data.rfind(END)
    data[fake_at:fake_at + 56] = zip64_record(1, fake_size, fake_offset, end_at - fake_at - 12)
    _, locator, end = zip64_parts(0, 0, 0, fake_at)
    case("zip64-extensible-covers-directory", data[:end_at] + locator + end)

    # zip64 end records that CPython's tests call corrupt: a wrong size field, a locator that
    # points past itself, a record whose signature is gone (with and without extensible data),
    # and extensible data under data put before the archive, so that the locator's offset is
    # off and the record is not right before it.
    extensible = b"\xca\xfe\x04\x00\x00\x00data"
    case("cpython-zip64-size-0", cpython_zip64(record_size=0))
    case("cpython-zip64-size-100", cpython_zip64(record_size=100))
    case("cpython-zip64-locator-1000", cpython_zip64(locator_offset=1000))
    case("cpython-zip64-no-record", cpython_zip64().replace(b"PK\x06\x06", b"\0" * 4))
    case("cpython-zip64-extensible-no-record",
         cpython_zip64(extensible=extensible).replace(b"PK\x06\x06", b"\0" * 4))
    case("cpython-zip64-extensible-prepended", b"prepended" + cpython_zip64(extensible=extensible))

    # An end record that calls the archive disk 2 of a set, whose entries start on disk 1.
    case("entries-on-another-disk", on_disk_two(base(), records=False))

    # End records that disagree with the zip64 record.
    data = with_zip64(base())
    struct.pack_into("<HH", data, data.rfind(END) + 8, 1, 1)
    case("zip64-count-disagrees", data)
    data = with_zip64(base())
    struct.pack_into("<I", data, data.rfind(END) + 12, size - 1)
    case("zip64-size-disagrees", data)

    # A size of 0xFFFFFFFF whose zip64 extra field holds only four bytes.
    data = base()
    at = record_at(data, 0)
    names, extra = struct.unpack_from("<HH", data, at + 28)
    field = struct.pack("<HHI", 1, 4, 10)
    struct.pack_into("<H", data, at + 30, extra + len(field))
    struct.pack_into("<I", data, at + 24, 0xFFFFFFFF)
    data[at + 46 + names:at + 46 + names] = field
    struct.pack_into("<I", data, data.rfind(END) + 12, size + len(field))
    case("zip64-extra-short", data)

    # Junk end records in the comment, the last one reaching exactly to the end of the file.
    junk = struct.pack("<4sHHHHIIH", END, 0, 0, 7, 7, 1000, 5, 0)
    good = archive([("only.txt", b"only", (2024, 1, 1, 0, 0, 0))], comment=b"x" + junk + b"y" + junk)
    case("junk-end-records", good)

    # Bytes after the last record, counted in the directory's size.
    data = base()
    end = data.rfind(END)
    data[end:end] = b"\0" * 10
    struct.pack_into("<I", data, end + 10 + 12, size + 10)
    case("bytes-after-records", data)

    # The directory's size cuts its last record short.
    data = base()
    cut = record_at(data, 2) + 40
    data = data[:cut] + data[data.rfind(END):]
    struct.pack_into("<I", data, data.rfind(END) + 12, cut - offset)
    case("record-cut", data)

    # An entry whose compressed size runs into the central directory, still inside the file.
    data = base()
    struct.pack_into("<I", data, record_at(data, 2) + 20, 30 + len(data) - offset)
    case("data-into-directory", data)

    # Unicode Path fields that try to change what an entry is, and one that may stand.
    import warnings
    entries = []
    for stored, text in [("dir/", "file"), ("file.txt", "folder/"), ("safe1.txt", "../../evil.txt"),
                         ("root.txt", "/etc/evil"), ("plain.txt", "pl\u00e4in.txt")]:
        info = zipfile.ZipInfo(stored, (2024, 1, 1, 0, 0, 0))
        info.extra = unicode_path(stored, text)
        entries.append(info)
    buffer = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with zipfile.ZipFile(buffer, "w") as z:
            for info in entries:
                z.writestr(info, b"")
    case("unicode-path", buffer.getvalue())

    # Names that hold control bytes, and a path longer than the record's fields.
    entries = [("new\nline.txt", b""), ("tab\there.txt", b""), ("\x1b[31mred\x1b[0m.txt", b""),
               ("d" * 5000 + "/" + "n" * 300, b"x")]
    case("control-names", archive([(n, d, (2024, 1, 1, 0, 0, 0)) for n, d in entries]))


def cpython_zip64(size_set=False, compressed_set=False, offset_set=False, extensible=b"", record_size=None,
                  locator_offset=None):
    """One stored entry of 8 bytes at offset 0 under zip64 end records, built as CPython's tests
    build them: the marked 32-bit fields hold 0xFFFFFFFF and the zip64 extra fields hold just
    those values, in their fixed order; the zip64 end record counts them in the directory's size
    and offset, while the end record keeps the 32-bit values of an archive without them. The
    zip64 record's size field and the locator's offset can be set wrong."""
    import zlib
    content, name = b"test1234", b"test.txt"
    local_fields = [8 for flag in (size_set, compressed_set) if flag]
    central_fields = local_fields + ([0] if offset_set else [])
    local_extra = struct.pack("<HH" + "Q" * len(local_fields), 1, 8 * len(local_fields), *local_fields)
    central_extra = struct.pack("<HH" + "Q" * len(central_fields), 1, 8 * len(central_fields), *central_fields)
    crc = zlib.crc32(content)
    compressed = 0xFFFFFFFF if compressed_set else 8
    size = 0xFFFFFFFF if size_set else 8
    offset = 0xFFFFFFFF if offset_set else 0
    local = struct.pack("<4sHHHHHIIIHH", b"PK\x03\x04", 45, 0, 0, 0, 0x21, crc, compressed, size,
                        len(name), len(local_extra)) + name + local_extra + content
    central = struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\x01\x02", 0x032D, 45, 0, 0, 0, 0x21, crc, compressed,
                          size, len(name), len(central_extra), 0, 0, 0, 0o100644 << 16, offset) + name + central_extra
    record_at = len(local) + len(central)
    record = zip64_record(1, len(central), len(local), 44 + len(extensible) if record_size is None else record_size)
    locator = struct.pack("<4sIQI", b"PK\x06\x07", 0, record_at if locator_offset is None else locator_offset, 1)
    end = struct.pack("<4sHHHHIIH", END, 0, 0, 1, 1, 46 + len(name) + 4, 30 + len(name) + 4 + 8, 0)
    return bytearray(local + central + record + extensible + locator + end)


def with_name_tail(tail):
    """An archive whose last entry's name ends with the bytes tail, right before the end
    record (put in after writing, as Python cuts a name at a NUL byte)."""
    placeholder = b"#" * len(tail)
    data = archive([("one.txt", b"1" * 10, (2024, 1, 1, 0, 0, 0)),
                    ("two-" + placeholder.decode(), b"2" * 20, (2024, 1, 1, 0, 0, 0))])
    return bytearray(bytes(data).replace(placeholder, tail))


def on_disk_two(data, records=True):
    """data with an end record that calls it disk 2 of a set holding the directory, and (with
    records) every entry starting on that disk."""
    for n in range(end_record(data)[1] if records else 0):
        struct.pack_into("<H", data, record_at(data, n) + 34, 1)
    struct.pack_into("<HH", data, data.rfind(END) + 4, 1, 1)
    return data


def peculiar(out):
    import os
    import warnings
    cases = {}
    inner = archive([("inner.txt", b"inner", (2024, 1, 1, 0, 0, 0))])
    # A whole archive in the comment: its end record also ends the file.
    cases["archive-in-comment"] = archive([("outer.txt", b"outer", (2024, 1, 1, 0, 0, 0))], comment=bytes(inner))
    # The same in the comment of an empty archive.
    cases["empty-with-archive-in-comment"] = archive([], comment=bytes(inner))
    # An end record of an empty archive appended after the real one.
    cases["stray-empty-after"] = base() + END + b"\0" * 18
    # A real end record that declares entries whose directory is lost, and a stray empty end
    # record in its comment: damaged, not empty.
    data = archive([("lost.txt", b"lost", (2024, 1, 1, 0, 0, 0))])
    data[record_at(data, 0):record_at(data, 0) + 4] = b"PK\x09\x09"
    struct.pack_into("<H", data, len(data) - 2, 22)
    data += END + b"\0" * 18
    cases["stray-empty-in-comment"] = data
    # A name ending in bytes that look like a zip64 locator right before the end record; an
    # entry comment ending in a zip64 end record and a locator that points at it.
    cases["locator-in-name"] = with_name_tail(b"PK\x06\x07abcdefghijklmnop")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr(zipfile.ZipInfo("one.txt", (2024, 1, 1, 0, 0, 0)), b"1" * 10)
        info = zipfile.ZipInfo("two.txt", (2024, 1, 1, 0, 0, 0))
        info.comment = zip64_record(1, 46, 0) + struct.pack("<4sIQI", b"PK\x06\x07", 0, 0, 1)
        z.writestr(info, b"2" * 20)
    data = bytearray(buffer.getvalue())
    struct.pack_into("<Q", data, data.rfind(b"PK\x06\x07") + 8, data.rfind(b"PK\x06\x06"))
    cases["zip64-records-in-comment"] = data
    # zip64 extra fields in every combination of saturated fields.
    for mask in range(1, 8):
        size_set, compressed_set, offset_set = bool(mask & 1), bool(mask & 2), bool(mask & 4)
        tag = "".join(t for t, on in (("s", size_set), ("c", compressed_set), ("o", offset_set)) if on)
        cases[f"zip64-extra-{tag}"] = cpython_zip64(size_set, compressed_set, offset_set)
    # The same with a locator that points where the record stands when no field is saturated,
    # as CPython's tests once wrote them all.
    cases["zip64-extra-sco-locator-off"] = cpython_zip64(True, True, True, locator_offset=108)
    # Bytes between the directory and the end record.
    data = base()
    at = data.rfind(END)
    cases["gap-before-end"] = data[:at] + b"\0" * 32 + data[at:]
    # The end record's directory size too small and too large.
    _, _, size, _ = end_record(base())
    cases["size-too-small"] = set_end(base(), "size", size - 10)
    cases["size-too-large"] = set_end(base(), "size", size + 10)
    # A stub before an archive whose offsets count from its own start.
    cases["stub-unadjusted"] = b"\x7fELF" + b"\0" * 200 + base()
    # End records that call the archive disk 2 of a set while all of it is here: every entry
    # starts on that disk.
    cases["one-disk-of-a-set"] = on_disk_two(base())
    data = with_zip64(on_disk_two(base()))
    struct.pack_into("<I", data, data.rfind(b"PK\x06\x07") + 16, 2)
    struct.pack_into("<II", data, data.rfind(b"PK\x06\x06") + 16, 1, 1)
    cases["zip64-one-disk-of-a-set"] = data
    for name, data in cases.items():
        write(f"{out}/{name}.zip", data)
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                with zipfile.ZipFile(f"{out}/{name}.zip") as z:
                    listed = "|".join(z.namelist())
        except Exception:
            listed = "-"
        print(f"{name}\t{listed}")


def sparse(path):
    """A 4 GiB file of nothing but an end record at its end declaring a 4 GiB directory."""
    end = struct.pack("<4sHHHHIIH", END, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0)
    with open(path, "wb") as f:
        f.truncate((1 << 32) + len(end))
        f.seek(1 << 32)
        f.write(end)


def utf8_name(info):
    """The name zipfile read, taken as UTF-8 where zipfile took CP437 for bytes that are UTF-8
    (Info-ZIP zip writes them so on Unix, without the UTF-8 flag)."""
    if info.flag_bits & 0x800:
        return info.filename
    try:
        return info.filename.encode("cp437").decode("utf-8")
    except UnicodeError:
        return info.filename


def random_archives(out, seed, count):
    """Archives of random trees written by each tool in turn, and zipfile's listing of them."""
    import os
    import random
    import shutil
    import subprocess
    rng = random.Random(seed)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    letters = "abcxyz019 _-.éßü漢"
    tools = ["python", "zip", "7z", "bsdtar"]
    for n in range(count):
        tool = tools[n % len(tools)]
        tree = f"{out}/tree{n}"
        shutil.rmtree(tree, ignore_errors=True)
        os.makedirs(tree)
        names = set()
        for _ in range(rng.randint(1, 12)):
            depth = rng.randint(0, 3)
            parts = ["".join(rng.choice(letters) for _ in range(rng.randint(1, 12))).strip(" .") or "d"
                     for _ in range(depth + 1)]
            names.add("/".join(parts))
        files = []
        for name in sorted(names):
            path = f"{tree}/{name}"
            if any(path.startswith(f"{tree}/{f}/") for f in files) or os.path.isdir(path):
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(rng.randbytes(rng.choice([0, 1, 100, 5000])) * rng.choice([1, 3]))
            files.append(name)
        archive = f"{out}/random{n}-{tool}.zip"
        if os.path.exists(archive):
            os.remove(archive)
        if tool == "python":
            method = rng.choice([zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED])
            with zipfile.ZipFile(archive, "w", method) as z:
                for name in files:
                    z.write(f"{tree}/{name}", name)
        elif tool == "zip":
            subprocess.run(["zip", "-qr", "-" + str(rng.randint(0, 9)), archive, "."], cwd=tree, check=True, env=env)
        elif tool == "7z":
            subprocess.run(["7z", "a", "-tzip", "-bso0", "-bsp0", archive, "."], cwd=tree, check=True, env=env)
        else:
            subprocess.run(["bsdtar", "--format", "zip", "-cf", archive, "."], cwd=tree, check=True, env=env)
        shutil.rmtree(tree)
        with zipfile.ZipFile(archive) as z:
            for info in z.infolist():
                print(f"{os.path.basename(archive)}\t{utf8_name(info)}\t{info.file_size}")


def too_many(path):
    """A sparse file whose zip64 end record declares 2,147,483,648 entries and a directory
    large enough for them, all within the file."""
    count = 1 << 31
    size = count * 46
    record, locator, end = zip64_parts(count, size, 0, size)
    with open(path, "wb") as f:
        f.truncate(size)
        f.seek(size)
        f.write(record + locator + end)


def entries(path, n, prefix="e"):
    write(path, archive([(f"{prefix}{i:05d}.txt", b"x" * i, (2024, 1, 1, 0, 0, 0))
                         for i in range(n)]))


def replace(path, n):
    """Puts in place of the archive at path another of n entries with the same size and
    modification time: only its inode tells it from the old one."""
    import os
    old = os.stat(path)
    entries(path + ".new", n, prefix="r")
    os.utime(path + ".new", ns=(old.st_atime_ns, old.st_mtime_ns))
    os.rename(path + ".new", path)


def wide(path, n, name_bytes):
    """An archive whose directory is large for its entry count: names of 200-byte folders."""
    folder = "w" * 199 + "/"
    tail = folder * (name_bytes // len(folder))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for i in range(n):
            z.writestr(zipfile.ZipInfo(f"{tail}{i:06d}", (2024, 1, 1, 0, 0, 0)), b"")


COMMANDS = {
    "sorting": sorting,
    "odd": odd,
    "hostile": hostile,
    "attacks": attacks,
    "peculiar": peculiar,
    "sparse": sparse,
    "too-many": too_many,
    "random": lambda out, seed, n: random_archives(out, int(seed), int(n)),
    "wrapped": wrapped,
    "entries": lambda path, n: entries(path, int(n)),
    "replace": lambda path, n: replace(path, int(n)),
    "wide": lambda path, n, name_bytes: wide(path, int(n), int(name_bytes)),
}


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    COMMANDS[sys.argv[1]](*sys.argv[2:])


if __name__ == "__main__":
    main()
