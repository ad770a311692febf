"""Copies by mouse, run inside the CUPS scheduler of print_cups_scheduler.sh:
a worksheet with 3 copies typed in the print dialog arrives at the queue as
one job of its 2 pages, and the server's attributes of the job say 3 copies;
the PDF file, whose copies field is disabled and shows 1, writes one file."""
import getpass
import os
import shutil
import socket
import struct
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "")
DATA = os.environ.get("NUMBROOK_DATA", "")
WORK = os.environ.get("NUMBROOK_WORK", "")
JOBS = os.environ.get("NUMBROOK_CUPS_JOBS", "")
pytestmark = pytest.mark.skipif(not (NUMBROOK and JOBS), reason="needs the program and the private scheduler")

QUEUE = "numbrook-test"
WORKSHEETS = 4  # the main menu's plate
PRINTER_LIST, COPIES, IDOK = 101, 102, 1


def ipp_attribute(tag, name, value):
    name, value = name.encode(), value if isinstance(value, bytes) else value.encode()
    return bytes([tag]) + struct.pack(">H", len(name)) + name + struct.pack(">H", len(value)) + value


def job_attributes(job):
    """The server's attributes of a job (Get-Job-Attributes over its socket):
    name -> first value, integers as int."""
    request = struct.pack(">BBHI", 2, 0, 0x0009, 1) + b"\x01"
    request += ipp_attribute(0x47, "attributes-charset", "utf-8")
    request += ipp_attribute(0x48, "attributes-natural-language", "en")
    request += ipp_attribute(0x45, "job-uri", f"ipp://localhost/jobs/{job}")
    request += ipp_attribute(0x42, "requesting-user-name", getpass.getuser())
    request += ipp_attribute(0x44, "requested-attributes", "all") + b"\x03"
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.connect(os.environ["CUPS_SERVER"])
        s.sendall(b"POST /jobs HTTP/1.0\r\nHost: localhost\r\nContent-Type: application/ipp\r\n"
                  + f"Content-Length: {len(request)}\r\n\r\n".encode() + request)
        reply = b""
        while chunk := s.recv(65536):
            reply += chunk
    head, body = reply.split(b"\r\n\r\n", 1)
    assert head.split()[1] == b"200", head
    status = struct.unpack(">H", body[2:4])[0]
    assert status < 0x100, f"IPP status {status:#x}"
    attributes, at = {}, 8
    while at < len(body) and body[at] != 0x03:
        tag = body[at]
        at += 1
        if tag < 0x10:
            continue  # a group begins
        n = struct.unpack(">H", body[at:at + 2])[0]
        name = body[at + 2:at + 2 + n].decode()
        at += 2 + n
        n = struct.unpack(">H", body[at:at + 2])[0]
        value = body[at + 2:at + 2 + n]
        at += 2 + n
        if name and name not in attributes:
            attributes[name] = struct.unpack(">i", value)[0] if tag in (0x21, 0x23) else value.decode(errors="replace")
    return attributes


def dialog_places(p):
    """The controls and the printer lines of the print dialog last opened, from the trace."""
    p.wait(1)
    items, lines = {}, {}
    for line in p.trace():
        words = line.split()
        if len(words) > 2 and words[1] == "dialog" and words[2] == '"PRINTDLG"':
            items, lines = {}, {}
        elif len(words) > 7 and words[1] == "dialog-item":
            items[int(words[2])] = ((int(words[4]) + int(words[6])) // 2, (int(words[5]) + int(words[7])) // 2)
        elif len(words) > 8 and words[1] == "dialog-line" and words[2] == str(PRINTER_LIST):
            name = line.split(" ", 8)[8].strip('"')
            lines[name] = ((int(words[4]) + int(words[6])) // 2, (int(words[5]) + int(words[7])) // 2)
    return items, lines


def print_worksheet(name, printer, copies):
    """Addends 1-5 printed by mouse to printer with copies typed; the program
    and a screenshot of the dialog just before OK."""
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    p = game.Program(NUMBROOK, DATA, work, name)
    p.start_as_guest()
    p.choose_plate(WORKSHEETS)
    p.choose_plate(1)  # Addition
    p.choose_plate(1)  # Addends 1-5
    items, lines = dialog_places(p)
    assert printer in lines, f"{printer} is not offered: {list(lines)}"
    p.click(lines[printer])
    p.send(f"dblclick {items[COPIES][0]} {items[COPIES][1]}")
    p.send(f"type {copies}")
    shot = p.look("dialog")
    p.keep("dialog")
    p.click(items[IDOK])
    p.wait(500)
    return p, shot, items


def arrived(queue, count):
    folder = os.path.join(JOBS, queue)
    for _ in range(200):
        kept = sorted(f for f in os.listdir(folder) if f.endswith(".pdf"))
        if len(kept) >= count:
            return [os.path.join(folder, f) for f in kept]
        time.sleep(0.05)
    raise AssertionError(f"{count} jobs never arrived at {queue}: {os.listdir(folder)}")


def pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def test_three_copies_typed_make_one_job_of_three_copies():
    p, _, _ = print_worksheet("copies", QUEUE, 3)
    with p:
        p.close()
    assert p.status == 0
    sent = [line for line in p.trace() if " print-job " in line]
    assert len(sent) == 1 and sent[0].endswith(" copies 3") and f'to "{QUEUE}" job ' in sent[0], sent
    job = int(sent[0].split(" job ")[1].split()[0])
    kept = arrived(QUEUE, 1)
    assert len(kept) == 1, kept
    assert pages(kept[0]) == 2
    attributes = job_attributes(job)
    assert attributes.get("copies") == 3, attributes
    assert attributes.get("job-name") == "Worksheet", attributes


def test_the_pdf_file_writes_one_file_and_its_copies_field_shows_one():
    before = len(os.listdir(os.path.join(JOBS, QUEUE)))
    p, dialog, items = print_worksheet("pdf-file", "PDF file", 3)
    with p:
        p.close()
    assert p.status == 0
    # the field shows 1 in grey: no black ink in it
    left, top = items[COPIES][0] - 8, items[COPIES][1] - 5
    field = dialog.ink((left, top, left + 16, top + 10), (0, 0, 0))
    assert not field, f"the copies field takes typing ({dialog.path})"
    printed = os.listdir(os.path.join(p.work, "printed"))
    assert printed == ["Worksheet.pdf"], printed
    assert pages(os.path.join(p.work, "printed", "Worksheet.pdf")) == 2
    sent = [line for line in p.trace() if " print-job " in line]
    assert len(sent) == 1 and sent[0].endswith('to "PDF file" file "' + os.path.join(p.work, "printed",
                                                                                     "Worksheet.pdf") + '"'), sent
    assert len(os.listdir(os.path.join(JOBS, QUEUE))) == before, "the queue got a job"
