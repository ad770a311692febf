// The printer's record for the run, its measurements, the worksheet font and
// the frame every print job runs in.
#include "print/wksheet.h"

#include "shell/globals.h"

PRINTDLG pdlg;
HDC ghpdc;
// GetPrinterParams fills these, directly or through GetPageRect. They start at zero, so it has to
// run before ScaleXPixels or ScaleYPixels divides by a screen value.
int gScreenXDPI, gScreenYDPI, gPrinterXDPI, gPrinterYDPI;
int fontHeight;

void GetDefaultPrinterParams(void) {
    pdlg = PRINTDLG{};
    pdlg.lStructSize = sizeof(PRINTDLG);
    pdlg.hwndOwner = 0;
    pdlg.hDevMode = 0;
    pdlg.hDevNames = 0;
    pdlg.hDC = 0;
    // With this flag PrintDlg shows no dialog and returns the default printer's handles. It
    // requires hDevMode and hDevNames to be null on entry, hence the zeros above.
    pdlg.Flags = PD_RETURNDEFAULT;
    pdlg.nFromPage = pdlg.nToPage = pdlg.nMinPage = pdlg.nMaxPage = pdlg.nCopies = 1;
}

void GetPrinterParams(HDC gpdc, int *results) {
    HDC hdc = GetDC(theWindow);
    gScreenXDPI = GetDeviceCaps(hdc, LOGPIXELSX);
    gScreenYDPI = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(theWindow, hdc);

    results[PRINTER_WIDTH] = GetDeviceCaps(gpdc, HORZRES);
    results[PRINTER_HEIGHT] = GetDeviceCaps(gpdc, VERTRES);
    results[PRINTER_XDPI] = GetDeviceCaps(gpdc, LOGPIXELSX);
    results[PRINTER_YDPI] = GetDeviceCaps(gpdc, LOGPIXELSY);
    results[PRINTER_WIDTH_MM] = GetDeviceCaps(gpdc, HORZSIZE);
    results[PRINTER_HEIGHT_MM] = GetDeviceCaps(gpdc, VERTSIZE);
    gPrinterXDPI = results[PRINTER_XDPI];
    gPrinterYDPI = results[PRINTER_YDPI];
}

void GetPageRect(HDC hdc, LPRECT page) {
    int params[N_PRINTER_PARAMS];
    GetPrinterParams(hdc, params);
    SetRect(page, 0, 0, params[PRINTER_WIDTH], params[PRINTER_HEIGHT]);
}

int RefreshFontHeight(HDC hdc) {
    TEXTMETRIC tm = {};
    GetTextMetrics(hdc, &tm);
    fontHeight = tm.tmHeight;
    return fontHeight;
}

// Keeps a screen distance the same length on paper. Multiplying first saves the fraction: 10
// pixels at 96 dpi on a 300 dpi printer give 3000 / 96 = 31, while dividing first would give 30.
int ScaleXPixels(int n) { return n * gPrinterXDPI / gScreenXDPI; }

int ScaleYPixels(int n) { return n * gPrinterYDPI / gScreenYDPI; }

void CreatePrinterFont(HFONT *printerFont) {
    LOGFONT lf = {};
    // A negative height asks for the character height without internal leading. A sixth of an inch
    // is 12 points, so 300 dpi gives -50; gPrinterYDPI must already be set.
    lf.lfHeight = -(gPrinterYDPI / 6);
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpy(lf.lfFaceName, "MS Sans Serif");
    *printerFont = CreateFontIndirect(&lf);
}

HDC CreatePrinterOf(const PRINTDLG *pd, int orientation) {
    HDC hdc = 0;
    LPCSTR names = pd->hDevNames ? (LPCSTR)GlobalLock(pd->hDevNames) : NULL;
    LPDEVMODE mode = pd->hDevMode ? (LPDEVMODE)GlobalLock(pd->hDevMode) : NULL;
    if (names && mode) {
        const DEVNAMES *offsets = (const DEVNAMES *)names;
        // Written into the locked DEVMODE itself, so the orientation stays in pd->hDevMode after
        // the call. The bit in dmFields tells the driver that dmOrientation counts.
        mode->dmOrientation = (short)orientation;
        mode->dmFields |= DM_ORIENTATION;
        // DEVNAMES holds offsets from the start of its own block, so both name pointers need the
        // lock until CreateDC returns.
        hdc = CreateDC(names + offsets->wDriverOffset, names + offsets->wDeviceOffset, NULL, mode);
    }
    if (mode) GlobalUnlock(pd->hDevMode);
    if (names) GlobalUnlock(pd->hDevNames);
    return hdc;
}

BOOL StartPrintJob(LPCSTR docName) { return StartOrientedPrintJob(docName, DMORIENT_PORTRAIT); }

BOOL StartOrientedPrintJob(LPCSTR docName, int orientation) {
    // hDevMode and hDevNames keep what the previous dialog of the run chose.
    pdlg.hDC = 0;
    // PD_RETURNDC is absent because CreatePrinterOf makes the DC, with the caller's orientation in
    // place of the dialog's.
    pdlg.Flags = PD_PAGENUMS | PD_HIDEPRINTTOFILE;
    pdlg.nFromPage = pdlg.nToPage = pdlg.nMinPage = pdlg.nMaxPage = pdlg.nCopies = 1;
    if (!PrintDlg(&pdlg)) return FALSE;
    pdlg.hDC = CreatePrinterOf(&pdlg, orientation);
    if (!pdlg.hDC) return FALSE;

    ghpdc = pdlg.hDC;
    DOCINFO info;
    info.cbSize = sizeof(DOCINFO);
    info.lpszDocName = docName;
    info.lpszOutput = NULL;
    StartDoc(ghpdc, &info);
    return TRUE;
}

void EndPrintJob(BOOL enableWindow) {
    EndDoc(ghpdc);
    DeleteDC(ghpdc);
    ghpdc = 0;
    pdlg.hDC = 0;
    if (enableWindow) EnableWindow(theWindow, TRUE);
    SetFocus(theWindow);
}
