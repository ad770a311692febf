// The common print dialog: the printers to choose from (the CUPS server's
// destinations and the PDF file), copies and pages, OK and Cancel, as a modal
// dialog of the dialog manager. The choice is kept in hDevNames and hDevMode
// for the next dialog; with PD_RETURNDC the result holds a printer context.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/screen.h"
#include "printing/destinations.h"
#include "printing/pdf_job.h"
#include "user/dialog_internal.h"

namespace w16::commdlg {
namespace {

using printing::Destination;

constexpr WORD kPrinterList = 101, kCopies = 102, kFromPage = 103, kToPage = 104;
// Shared by the labels, which are never looked up by number.
constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

const DLGITEMDEF kItems[] = {
    {"STATIC", kNoId, 6, 5, 120, 10, kShown | SS_LEFT, "Printer:"},
    {"LISTBOX", kPrinterList, 6, 16, 140, 44, kShown | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, ""},
    {"STATIC", kNoId, 6, 67, 30, 10, kShown | SS_LEFT, "Copies:"},
    {"EDIT", kCopies, 36, 65, 20, 13, kShown | WS_BORDER | WS_TABSTOP | ES_LEFT, ""},
    {"STATIC", kNoId, 64, 67, 42, 10, kShown | SS_LEFT, "Pages from:"},
    {"EDIT", kFromPage, 106, 65, 16, 13, kShown | WS_BORDER | WS_TABSTOP | ES_LEFT, ""},
    {"STATIC", kNoId, 126, 67, 12, 10, kShown | SS_LEFT, "to:"},
    {"EDIT", kToPage, 138, 65, 16, 13, kShown | WS_BORDER | WS_TABSTOP | ES_LEFT, ""},
    {"BUTTON", IDOK, 156, 16, 40, 14, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"},
    {"BUTTON", IDCANCEL, 156, 34, 40, 14, kShown | WS_TABSTOP | BS_PUSHBUTTON, "Cancel"},
};
const DLGTEMPLATEDEF kPrintDialog = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                     0,
                                     0,
                                     202,
                                     86,
                                     "Print",
                                     kItems,
                                     int(sizeof kItems / sizeof kItems[0])};

// What one dialog works on.
struct Run {
    // The caller's record: it supplies the starting values, and the dialog procedure writes to it
    // only on OK.
    LPPRINTDLG pd;
    // In the order of the rows. The list box has no LBS_SORT style, so row i is dests[i], and
    // adding that style would break the lookup.
    std::vector<Destination> dests;
    size_t chosen;
};

// Reads the printer name out of an earlier DEVNAMES block. A missing or too small block, or an
// offset past its end, gives an empty name, and the length is bounded by the block in case the
// terminator is missing.
std::string deviceNameIn(HGLOBAL names) {
    if (!names || GlobalSize(names) < sizeof(DEVNAMES)) return "";
    const char *base = static_cast<const char *>(GlobalLock(names));
    if (!base) return "";
    DWORD size = GlobalSize(names);
    WORD offset = reinterpret_cast<const DEVNAMES *>(base)->wDeviceOffset;
    std::string name = offset < size ? std::string(base + offset, strnlen(base + offset, size - offset)) : "";
    GlobalUnlock(names);
    return name;
}

// Replaces a block of the record with new contents; the old one is freed.
template <class Fill> void replaceBlock(HGLOBAL &h, DWORD size, Fill &&fill) {
    // The new block is allocated before the old one is freed, so the earlier choice survives when
    // memory runs out. GHND clears the block, and the fill functions rely on that for whatever
    // they do not write.
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return;
    if (void *p = GlobalLock(block)) {
        fill(static_cast<char *>(p));
        GlobalUnlock(block);
    }
    if (h) GlobalFree(h);
    h = block;
}

void keepChoice(LPPRINTDLG pd, const Destination &dest, bool isDefault, int copies) {
    const std::string driver = dest.pdfFile ? printing::kPdfDriver : printing::kCupsDriver;
    // Header, driver name, device name and an empty output name, each with its terminator. With an
    // 8-byte header, a 4-letter driver and a 7-letter device, the offsets are 8, 13 and 21 and the
    // size is 22.
    DWORD size = DWORD(sizeof(DEVNAMES) + driver.size() + 1 + dest.name.size() + 1 + 1);
    replaceBlock(pd->hDevNames, size, [&](char *p) {
        auto *dn = reinterpret_cast<DEVNAMES *>(p);
        dn->wDriverOffset = sizeof(DEVNAMES);
        dn->wDeviceOffset = WORD(dn->wDriverOffset + driver.size() + 1);
        // Points at the last byte of the block, which is already zero and so reads as an empty
        // string.
        dn->wOutputOffset = WORD(dn->wDeviceOffset + dest.name.size() + 1);
        dn->wDefault = isDefault ? 1 : 0;
        std::memcpy(p + dn->wDriverOffset, driver.c_str(), driver.size() + 1);
        std::memcpy(p + dn->wDeviceOffset, dest.name.c_str(), dest.name.size() + 1);
    });
    printing::Paper paper = printing::paperFor(dest);
    replaceBlock(pd->hDevMode, sizeof(DEVMODE), [&](char *p) {
        auto *dm = reinterpret_cast<DEVMODE *>(p);
        // Copies at most one byte less than the field holds; the last byte stays zero from the
        // allocation and ends a long name.
        std::strncpy(dm->dmDeviceName, dest.name.c_str(), sizeof dm->dmDeviceName - 1);
        dm->dmSpecVersion = 0x30A;
        dm->dmSize = sizeof(DEVMODE);
        dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
        dm->dmOrientation = DMORIENT_PORTRAIT;
        // Sizes are in millimetres and compared with some slack, since Letter is 215.9 by 279.4
        // and rounded values must still match.
        bool letter = paper.width > 214 && paper.width < 217 && paper.height > 278 && paper.height < 281;
        bool a4 = paper.width > 209 && paper.width < 211 && paper.height > 296 && paper.height < 298;
        // Paper that is neither Letter nor A4 gets 0 here and is described by the length and width
        // below.
        dm->dmPaperSize = letter ? DMPAPER_LETTER : a4 ? DMPAPER_A4 : 0;
        // DEVMODE counts in tenths of a millimetre, so a height of 297 becomes 2970.
        dm->dmPaperLength = short(paper.height * 10);
        dm->dmPaperWidth = short(paper.width * 10);
        dm->dmScale = 100;
        dm->dmCopies = short(copies);
    });
}

// Text that does not start with a number gives the fallback, while a number out of range is moved
// to the nearest limit: with 1 to 999, "1200" gives 999 and "0" gives 1.
int numberIn(HWND dlg, WORD id, int lo, int hi, int fallback) {
    char text[16] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text) return fallback;
    return int(std::clamp<long>(v, lo, hi));
}

void setNumber(HWND dlg, WORD id, int v) { SetDlgItemText(dlg, id, std::to_string(v).c_str()); }

// The dialog procedure finds its data here. WM_INITDIALOG sets it, and printDialog puts the outer
// value back afterwards, so a print dialog opened while another is up does not leave the first
// with the wrong data.
Run *gRun = nullptr;

// A printer makes the copies asked for; the PDF file is written once, so its
// copies field shows 1 and takes nothing.
void showCopiesFor(HWND dlg, size_t chosen) {
    const bool pdfFile = gRun->dests[chosen].pdfFile;
    // The number typed before is overwritten, so going back to a printer enables the field with 1
    // in it.
    if (pdfFile) setNumber(dlg, kCopies, 1);
    EnableWindow(GetDlgItem(dlg, kCopies), !pdfFile);
}

BOOL PRINTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        gRun = reinterpret_cast<Run *>(lParam);
        HWND list = GetDlgItem(dlg, kPrinterList);
        for (const Destination &d : gRun->dests)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.name.c_str()));
        SendMessage(list, LB_SETCURSEL, WPARAM(gRun->chosen), 0);
        // A record with 0 copies is shown as 1, the lowest number accepted on OK.
        setNumber(dlg, kCopies, std::max<int>(1, gRun->pd->nCopies));
        setNumber(dlg, kFromPage, gRun->pd->nFromPage);
        setNumber(dlg, kToPage, gRun->pd->nToPage);
        showCopiesFor(dlg, gRun->chosen);
        RECT r;
        GetWindowRect(dlg, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        MoveWindow(dlg, (screen::kWidth - w) / 2, (screen::kHeight - h) / 2, w, h, FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        // The control's number is in wParam and the notification code in the high word of lParam,
        // the 16-bit packing of WM_COMMAND.
        if (wParam == kPrinterList && HIWORD(lParam) == LBN_SELCHANGE) {
            LRESULT sel = SendDlgItemMessage(dlg, kPrinterList, LB_GETCURSEL, 0, 0);
            if (sel != LB_ERR) showCopiesFor(dlg, size_t(sel));
            return TRUE;
        }
        // A double click on a printer counts as OK. The row is read again here, and without a
        // selection the printer chosen at the start stays.
        if (wParam == IDOK || (wParam == kPrinterList && HIWORD(lParam) == LBN_DBLCLK)) {
            LRESULT sel = SendDlgItemMessage(dlg, kPrinterList, LB_GETCURSEL, 0, 0);
            if (sel != LB_ERR) gRun->chosen = size_t(sel);
            LPPRINTDLG pd = gRun->pd;
            // The PDF file gets 1 whatever the disabled field holds.
            pd->nCopies = gRun->dests[gRun->chosen].pdfFile ? 1 : WORD(numberIn(dlg, kCopies, 1, 999, 1));
            pd->nFromPage = WORD(numberIn(dlg, kFromPage, 1, 9999, pd->nFromPage));
            // Has to follow the line above, because the first page is the lower limit for the
            // last. From 5 to 2 becomes 5 to 5, and so does an empty last page.
            pd->nToPage = WORD(numberIn(dlg, kToPage, pd->nFromPage, 9999, pd->nFromPage));
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// Picks a destination, by default or through the dialog, stores the choice in the record and makes
// a context if one is asked for. FALSE covers both Cancel and failure.
BOOL printDialog(LPPRINTDLG pd) {
    // Cleared first, so that a return without a context does not leave an old handle in the
    // record.
    pd->hDC = nullptr;
    Run run{pd, printing::destinations(), 0};
    size_t byDefault = printing::defaultDestination(run.dests);
    run.chosen = byDefault;
    // With this flag no dialog appears and the default destination is taken as it is.
    if (pd->Flags & PD_RETURNDEFAULT) {
        // Only for a record that holds no earlier choice, as the old dialog had it.
        if (pd->hDevMode || pd->hDevNames) return FALSE;
    } else {
        std::string earlier = deviceNameIn(pd->hDevNames);
        // A printer remembered from an earlier dialog is preselected if it is still among the
        // destinations; otherwise the default stays chosen.
        for (size_t i = 0; i < run.dests.size(); ++i)
            if (!earlier.empty() && run.dests[i].name == earlier) run.chosen = i;
        Run *outer = gRun;
        int result = user::runTemplateDialog(kPrintDialog, "PRINTDLG", pd->hwndOwner, PRINTDLGPROC,
                                             reinterpret_cast<LPARAM>(&run));
        gRun = outer;
        if (result != IDOK) return FALSE;
    }
    const Destination &dest = run.dests[run.chosen];
    // The choice is stored before the context is made, so it is kept for the next dialog even when
    // creating the context fails.
    keepChoice(pd, dest, run.chosen == byDefault, pd->nCopies);
    if (pd->Flags & PD_RETURNDC) {
        pd->hDC = printing::createPrinterContext(dest, pd->nCopies);
        if (!pd->hDC) return FALSE;
    }
    return TRUE;
}

} // namespace
} // namespace w16::commdlg

extern "C" BOOL PrintDlg(LPPRINTDLG lppd) {
    if (!lppd) return FALSE;
    // Building the lists and strings can throw, and an exception must not leave a function that C
    // code calls, so it turns into a plain FALSE with no context.
    try {
        return w16::commdlg::printDialog(lppd);
    } catch (...) {
        lppd->hDC = nullptr;
        return FALSE;
    }
}
