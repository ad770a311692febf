"""Printing from the menus by mouse: a worksheet of each kind the range menus
lead to (the first with copies and pages asked for, which still print each
page once), a colouring picture, and a cancelled print dialog, each dialog
answered with a click on its OK or Cancel button; the PDF files of the
print folder are then read back."""
import os
import re
import subprocess

from menu_walk import Walk
from trace_lines import dialogs, events, last_event


def pdf_text(path, page=1, *layout):
    return subprocess.run(["pdftotext", *layout, "-f", str(page), "-l", str(page), path, "-"],
                          capture_output=True, text=True, check=True).stdout


def pdf_info(path):
    return subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout


class Printing(Walk):
    """The walk with the print dialogs counted and the print folder read."""

    def __init__(self, p, folder):
        super().__init__(p)
        self.folder, self.dialogs = folder, 0

    def dialog(self):
        """The print dialog is open, one more than before; a screenshot of it."""
        self.p.wait(1)
        opened = len([d for d in dialogs(self.p.trace()) if d.name == "PRINTDLG"])
        assert opened == self.dialogs + 1, f"no print dialog opened (dialog {self.dialogs + 1})"
        self.dialogs = opened
        self.p.keep(f"print-dialog-{opened}")

    def type_into(self, control_id, text):
        """A click into a field of the print dialog, then text typed."""
        self.p.press_in_dialog("PRINTDLG", control_id)
        self.p.send(f"type {text}")

    def printed(self, name, pages, text=None):
        """The file is in the print folder with its pages, page 1 showing text; its path."""
        pdf = os.path.join(self.folder, name)
        assert os.path.exists(pdf), f"no {name} in the print folder: {os.listdir(self.folder)}"
        assert re.search(rf"^Pages: +{pages}$", pdf_info(pdf), re.M), f"{name}: not {pages} pages"
        assert text is None or text in pdf_text(pdf), f"{name}: page 1 does not show '{text}'"
        return pdf


def test_printing_from_the_menus(program, work_dir):
    folder = os.path.join(work_dir, "printed")
    with program("print") as p:
        w = Printing(p, folder)
        w.expect("main", 6)
        w.go(4, "worksheet_operation", 5)
        w.go(3, "ranges_3", 5)
        w.choose(2)  # Factors 3-7
        w.dialog()
        w.type_into(102, 3)  # copies, pages from and to: shown, and not used
        w.type_into(103, 2)
        w.type_into(104, 2)
        p.keep("print-dialog-copies")
        w.print_ok()
        w.expect("main", 6)
        pdf = w.printed("Worksheet.pdf", 2, "Worksheet for: Multiplication Facts with Factors 3 - 7")
        assert "Answer sheet for: Multiplication Facts with Factors 3 - 7" in pdf_text(pdf, 2), \
            "page 2 is not the answer sheet"
        assert any(e.startswith('print-job "Worksheet" pages 2 to "PDF file"') for e in events(p.trace()))

        w.go(4, "worksheet_operation", 5)
        w.go(4, "ranges_4", 4)
        w.choose(1)  # Quotients 3-7, the first of division's ranges
        w.dialog()
        w.print_ok()
        w.expect("main", 6)
        w.printed("Worksheet (2).pdf", 2, "Worksheet for: Division Facts with Quotients 3 - 7")

        w.go(2, "progress_report", 1)  # the Print plate
        w.choose(1)
        w.dialog()
        w.print_ok()
        w.expect("progress_report", 1)  # waiting again
        pdf = w.printed("Worksheet (3).pdf", 1, "Progress Report for Numbrook")
        assert re.search("Numbers to Objects +0/ 0", pdf_text(pdf, 1, "-layout")), "the report has no guest's row"
        p.key("ESCAPE")  # the Menu icon
        w.expect("main", 6)

        w.go(3, "coloring_book", 6)
        w.choose(5)  # Print Bead Bars
        w.dialog()
        w.print_ok()
        w.expect("coloring_book", 6)
        pdf = w.printed("Rexo 5.pdf", 1)
        assert re.search(r"^Title: +Rexo 5$", pdf_info(pdf), re.M), "Rexo 5.pdf is not titled Rexo 5"
        images = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True, check=True).stdout
        assert "image" in images, "Rexo 5.pdf holds no picture"
        assert "open NbkPak\\REXO5.PCX" in events(p.trace())
        w.choose(2)  # Print Rexo #2, cancelled
        w.dialog()
        w.print_cancel()
        w.expect("coloring_book", 6)
        w.go(6, "main", 6)
        w.choose(6)  # Quit
    assert p.status == 0, f"Quit: exit code {p.status}"
    assert last_event(p.trace()) == "exit 0"
    assert "live dcs 0 objects 0" in events(p.trace()), "the jobs left a context or an object behind"
    pdfs = sorted(f for f in os.listdir(folder) if f.endswith(".pdf"))
    assert len(pdfs) == 4, f"the cancelled dialog printed: {pdfs}"
    assert len([e for e in events(p.trace()) if e.startswith("print-job ")]) == 4, "not four print jobs in the trace"
    for pdf in pdfs:  # pictures of the pages, to be looked at
        page = os.path.join(work_dir, "page-" + re.sub(r"[ ()]", "", pdf[:-4]))
        subprocess.run(["pdftoppm", "-png", "-r", "50", os.path.join(folder, pdf), page], check=True)
