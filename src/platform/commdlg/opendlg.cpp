// The common file-open dialog: the files of one folder that match the chosen
// type, the folders below it and [..] above, the places to start from, a file
// name field that also takes a folder or a pattern, OK and Cancel, as a modal
// dialog of the dialog manager. Names are shown in Windows-1252; each line
// keeps the file system's own name beside it.
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commdlg/open_file.h"
#include "core/screen.h"
#include "gdi/font.h"
#include "user/dialog_internal.h"
#include "user/text_codec.h"

namespace w16::commdlg {

// Why the last GetOpenFileName failed. It is cleared at the start of each call and a cancelled
// dialog leaves it 0, which is how a caller tells Cancel from a failure.
DWORD gLastError = 0;

namespace fileopen {
namespace {

namespace fs = std::filesystem;

constexpr WORD kFolderText = 1088, kFileList = 1120, kFolderList = 1121, kTypeList = 1136, kPlaceList = 1137,
               kFileName = 1152;
// The id of the labels, which the code never looks up.
constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// LBS_NOTIFY is what makes a list box send LBN_SELCHANGE and LBN_DBLCLK; without it OPENDLGPROC
// would hear nothing from the lists.
constexpr DWORD kList = kShown | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// Only the file list has LBS_SORT. The folder list must stay unsorted to keep [..] on top, and the
// type list because its line number is used directly as the index into Run::types. SS_NOPREFIX
// lets an & in a folder name show as it is.
const DLGITEMDEF kItems[] = {
    {"STATIC", kNoId, 6, 6, 90, 9, kShown | SS_LEFT, "File Name:"},
    {"EDIT", kFileName, 6, 16, 90, 12, kShown | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, ""},
    {"LISTBOX", kFileList, 6, 32, 90, 64, kList | LBS_SORT, ""},
    {"STATIC", kNoId, 104, 6, 92, 9, kShown | SS_LEFT, "Directories:"},
    {"STATIC", kFolderText, 104, 18, 92, 9, kShown | SS_LEFTNOWORDWRAP | SS_NOPREFIX, ""},
    {"LISTBOX", kFolderList, 104, 32, 92, 64, kList, ""},
    {"STATIC", kNoId, 6, 100, 90, 9, kShown | SS_LEFT, "List Files of Type:"},
    {"LISTBOX", kTypeList, 6, 110, 90, 22, kList, ""},
    {"STATIC", kNoId, 104, 100, 92, 9, kShown | SS_LEFT, "Drives:"},
    {"LISTBOX", kPlaceList, 104, 110, 92, 22, kList, ""},
    {"BUTTON", IDOK, 204, 16, 40, 14, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"},
    {"BUTTON", IDCANCEL, 204, 34, 40, 14, kShown | WS_TABSTOP | BS_PUSHBUTTON, "Cancel"},
};
// The position 0, 0 is only a start: centre moves the window during WM_INITDIALOG. The caption
// also titles the message boxes when the record has no title.
const DLGTEMPLATEDEF kOpenDialog = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    0,
                                    0,
                                    250,
                                    138,
                                    "Open",
                                    kItems,
                                    int(sizeof kItems / sizeof kItems[0])};

// Filled in by say, which searches for the %s and replaces it. Every such text must hold one,
// since replacing at a position that was not found throws.
const char kNotFound[] = "%s\nFile not found.\nPlease verify the correct filename was given.";
const char kNoFolder[] = "%s\nPath not found.\nPlease verify the correct path was given.";

// One pair of the record's filter: the label shown and its patterns, already split at the
// semicolons.
struct FileType {
    std::string label;
    std::vector<std::string> patterns;
};

// What one dialog works on.
struct Run {
    LPOPENFILENAME ofn;
    std::vector<FileType> types;
    // Counts from 0, while the record's nFilterIndex counts from 1.
    size_t type = 0;
    // While not empty these stand in for the type's patterns; they outlast a change of folder and
    // go when a type is picked.
    std::vector<std::string> custom; // patterns typed into the name field
    fs::path folder;
    // Each list line carries an index into its vector, so a vector and its list box must be
    // refilled together.
    std::vector<std::string> files, folders, places; // the lines' own names
    std::string chosen;                              // the full path on OK
};

// The run of the dialog now open, set at WM_INITDIALOG. openDialog puts the previous value back
// afterwards, so one dialog opened during another does not leave it pointing at a dead Run.
Run *gRun = nullptr;

// Splits at semicolons, trims spaces and drops empty pieces: "*.bmp; *.pcx;" gives "*.bmp" and
// "*.pcx". The loop runs while from <= size so that the piece after the last semicolon is taken
// too.
std::vector<std::string> splitPatterns(const std::string &text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find(';', from);
        if (to == std::string::npos) to = text.size();
        std::string one = text.substr(from, to - from);
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        if (!one.empty()) out.push_back(one);
        from = to + 1;
    }
    return out;
}

// Walks the filter's pairs of zero-terminated strings, label then patterns, until an empty label:
// "Text\0*.txt;*.doc\0\0" gives one type with two patterns.
std::vector<FileType> typesOf(LPCSTR filter) {
    std::vector<FileType> types;
    for (const char *p = filter; p && *p;) {
        FileType t{p, {}};
        p += t.label.size() + 1;
        t.patterns = splitPatterns(p);
        p += std::strlen(p) + 1;
        types.push_back(t);
    }
    // A null or empty filter still yields one type, so run.types[run.type] is valid in every
    // dialog.
    if (types.empty()) types.push_back({"", {"*.*"}});
    return types;
}

// "*.*" means every file, also one without a dot, as the old patterns had it.
bool matches(const std::string &name, const std::vector<std::string> &patterns) {
    for (const std::string &p : patterns)
        if (p == "*.*" || p == "*" || fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

// The reference points into run and goes stale once custom is assigned or cleared.
const std::vector<std::string> &patternsNow(const Run &run) {
    return run.custom.empty() ? run.types[run.type].patterns : run.custom;
}

// The reverse of splitPatterns. The result goes into the name field, where pressing OK unchanged
// makes takeName read it as a pattern and list the folder again.
std::string joined(const std::vector<std::string> &patterns) {
    std::string out;
    for (const std::string &p : patterns) out += (out.empty() ? "" : ";") + p;
    return out;
}

// A file system name as the lists show it: Windows-1252, '?' for what it cannot hold.
std::string shown(const std::string &utf8) {
    std::string out;
    for (int c : user::utf8ToAnsi(utf8)) out += c == user::kNoAnsi ? '?' : static_cast<char>(c);
    return out;
}

// Typed Windows-1252 text as a file system name.
std::string typed(const std::string &ansi) { return gdi::utf8Of1252(ansi.data(), ansi.size()); }

// Applies to the lists only: a hidden file or folder can still be reached by typing its name.
bool isHidden(const std::string &name) { return name.empty() || name[0] == '.'; }

void fillList(HWND dlg, WORD id, const std::vector<std::string> &names, const char *before, const char *after) {
    HWND list = GetDlgItem(dlg, id);
    // Redrawing is off while the lines go in, so a long list does not repaint for each one.
    // Turning it on again does not paint by itself, hence the InvalidateRect at the end.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string line = before + shown(names[i]) + after;
        LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // A sorting list box may put the line anywhere, so the index is stored at the position it
        // returned. With "b" then "a", both are added at 0, and the lines end as a with 1 and b
        // with 0. A negative position means the line was not added.
        if (at >= 0) SendMessage(list, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// A path too long for its field loses its start: the folder's own name shows.
void showPath(HWND field, std::string path) {
    RECT r;
    GetClientRect(field, &r);
    HDC hdc = GetDC(field);
    // The width is measured in the system font, so the fit holds only while the field draws with
    // that font. The old font goes back before the DC is released.
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    auto width = [&](const std::string &s) { return int(LOWORD(GetTextExtent(hdc, s.c_str(), int(s.size())))); };
    // The path is already Windows-1252, so dropping one byte drops one character. At least the
    // last character stays, however narrow the field.
    if (width(path) > r.right) {
        while (path.size() > 1 && width("..." + path) > r.right) path.erase(0, 1);
        path = "..." + path;
    }
    SelectObject(hdc, old);
    ReleaseDC(field, hdc);
    SetWindowText(field, path.c_str());
}

// The folder's lists anew: its matching files, [..] and its folders.
void showFolder(HWND dlg) {
    Run &run = *gRun;
    run.files.clear();
    run.folders.clear();
    std::error_code ec;
    std::vector<std::string> below;
    // Errors come back in ec instead of being thrown: a folder that cannot be read gives empty
    // lists, and [..] still leads out of it.
    for (fs::directory_iterator it(run.folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (isHidden(name)) continue;
        // Kept apart from ec so that one entry whose kind cannot be told does not end the loop; it
        // is then treated as a file.
        std::error_code kind;
        if (it->is_directory(kind)) below.push_back(name);
        else if (matches(name, patternsNow(run))) run.files.push_back(name);
    }
    // The directory's order is unspecified and this list box does not sort. The files need no
    // sorting here, as their list box does it.
    std::sort(below.begin(), below.end());
    // The root has no relative part, so it gets no [..].
    if (run.folder.has_relative_path()) run.folders.push_back("..");
    run.folders.insert(run.folders.end(), below.begin(), below.end());
    fillList(dlg, kFileList, run.files, "", "");
    fillList(dlg, kFolderList, run.folders, "[", "]");
    showPath(GetDlgItem(dlg, kFolderText), shown(run.folder.string()));
    // This overwrites whatever the name field held, so a caller that wants other text there must
    // set it after showFolder.
    SetDlgItemText(dlg, kFileName, joined(patternsNow(run)).c_str());
    SendDlgItemMessage(dlg, kFileName, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF)); // typing replaces it
    user::traceListLines(GetDlgItem(dlg, kFileList));
    user::traceListLines(GetDlgItem(dlg, kFolderList));
}

// The own name kept with the selected line of a list, or "".
std::string selectedIn(HWND dlg, WORD id, const std::vector<std::string> &names) {
    LRESULT line = SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR) return "";
    LRESULT which = SendDlgItemMessage(dlg, id, LB_GETITEMDATA, WPARAM(line), 0);
    // The empty string is a usable "nothing selected", because isHidden keeps empty names out of
    // the lists.
    return which >= 0 && size_t(which) < names.size() ? names[size_t(which)] : "";
}

// Resolves links and dots, so "/home/u/.." becomes "/home". On false neither the current folder
// nor the lists have changed; the caller decides whether to tell the user.
bool enterFolder(HWND dlg, const fs::path &to) {
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(to, ec);
    if (ec || !fs::is_directory(folder, ec)) return false;
    gRun->folder = folder;
    showFolder(dlg);
    return true;
}

void say(HWND dlg, const char *format, const std::string &name) {
    std::string text = format;
    // A plain replacement, not a printf, so a percent sign in the name has no effect.
    text.replace(text.find("%s"), 2, shown(name));
    LPCSTR title = gRun->ofn->lpstrTitle ? gRun->ofn->lpstrTitle : kOpenDialog.caption;
    MessageBox(dlg, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

// The name field's text: a pattern lists files, a folder is entered, a file ends the dialog.
void takeName(HWND dlg) {
    Run &run = *gRun;
    char text[512] = {};
    GetDlgItemText(dlg, kFileName, text, sizeof text);
    std::string field = text;
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    // Nothing typed: the dialog stays open without a message.
    if (field.empty()) return;
    // the line picked from the list keeps its own name, whatever the field shows
    std::string name = field == shown(selectedIn(dlg, kFileList, run.files)) ? selectedIn(dlg, kFileList, run.files)
                                                                             : typed(field);
    if (name.find_first_of("*?") != std::string::npos) {
        fs::path p(name);
        if (p.has_parent_path() && !enterFolder(dlg, run.folder / p.parent_path())) return say(dlg, kNoFolder, name);
        run.custom = splitPatterns(p.filename().string());
        showFolder(dlg);
        return;
    }
    // With HOME as /home/u, "~/a.txt" becomes "/home/u/a.txt", while "~a" remains an ordinary
    // name.
    if (name[0] == '~' && (name.size() == 1 || name[1] == '/') && std::getenv("HOME"))
        name = std::getenv("HOME") + name.substr(1);
    // The / operator lets an absolute name replace the current folder, so one line serves both
    // kinds.
    fs::path full = run.folder / name;
    std::error_code ec;
    if (fs::is_directory(full, ec)) {
        enterFolder(dlg, full);
        return;
    }
    // The folder is checked before the file so that the message names the right problem. Without
    // OFN_FILEMUSTEXIST a file that does not exist yet is accepted, but its folder must exist.
    if (!fs::is_directory(full.parent_path(), ec)) return say(dlg, kNoFolder, name);
    if ((run.ofn->Flags & OFN_FILEMUSTEXIST) && !fs::exists(full, ec)) return say(dlg, kNotFound, name);
    run.chosen = fs::weakly_canonical(full, ec).string();
    // If links cannot be resolved, the dots are still removed from the text of the path:
    // "/a/b/../c" becomes "/a/c".
    if (ec) run.chosen = full.lexically_normal().string();
    EndDialog(dlg, IDOK);
}

// OK acts on the control with the focus: in the folder or place list it enters the selected line,
// and anywhere else it takes the name field.
void pressOk(HWND dlg) {
    Run &run = *gRun;
    HWND focus = GetFocus();
    if (focus == GetDlgItem(dlg, kFolderList)) {
        std::string below = selectedIn(dlg, kFolderList, run.folders);
        if (!below.empty()) enterFolder(dlg, run.folder / below);
    } else if (focus == GetDlgItem(dlg, kPlaceList)) {
        std::string place = selectedIn(dlg, kPlaceList, run.places);
        if (!place.empty()) enterFolder(dlg, place);
    } else {
        takeName(dlg);
    }
}

void centre(HWND dlg) {
    RECT r;
    GetWindowRect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveWindow(dlg, (screen::kWidth - w) / 2, (screen::kHeight - h) / 2, w, h, FALSE);
}

void initialise(HWND dlg) {
    Run &run = *gRun;
    if (run.ofn->lpstrTitle) SetWindowText(dlg, run.ofn->lpstrTitle);
    std::vector<std::string> labels;
    for (const FileType &t : run.types) labels.push_back(t.label);
    HWND types = GetDlgItem(dlg, kTypeList);
    for (const std::string &label : labels)
        SendMessage(types, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    // Setting the selection by message sends no LBN_SELCHANGE, so the folder has to be listed by
    // the explicit call below.
    SendMessage(types, LB_SETCURSEL, WPARAM(run.type), 0);
    fillList(dlg, kPlaceList, run.places, "", "");
    showFolder(dlg);
    // Must follow showFolder, which has just put the patterns into this field.
    if (run.ofn->lpstrFile && run.ofn->lpstrFile[0]) SetDlgItemText(dlg, kFileName, run.ofn->lpstrFile);
    SendDlgItemMessage(dlg, kFileName, EM_LIMITTEXT, 255, 0);
    centre(dlg);
    SetFocus(GetDlgItem(dlg, kFileName));
}

BOOL OPENDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        gRun = reinterpret_cast<Run *>(lParam);
        initialise(dlg);
        return FALSE; // the focus is set
    case WM_COMMAND: {
        // The 16-bit layout: wParam is the control's id alone, and the notification code is in the
        // high word of lParam.
        WORD code = HIWORD(lParam);
        Run &run = *gRun;
        switch (wParam) {
        case kFileList:
            // A single click only copies the name to the field; a double click takes it as OK
            // would.
            if (code == LBN_SELCHANGE)
                SetDlgItemText(dlg, kFileName, shown(selectedIn(dlg, kFileList, run.files)).c_str());
            if (code == LBN_DBLCLK) takeName(dlg);
            return TRUE;
        case kFolderList:
            if (code == LBN_DBLCLK) enterFolder(dlg, run.folder / selectedIn(dlg, kFolderList, run.folders));
            return TRUE;
        case kPlaceList:
            if (code == LBN_DBLCLK) enterFolder(dlg, selectedIn(dlg, kPlaceList, run.places));
            return TRUE;
        case kTypeList:
            if (code == LBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessage(dlg, kTypeList, LB_GETCURSEL, 0, 0);
                if (sel != LB_ERR) run.type = size_t(sel);
                // Picking a type drops a typed pattern, which would otherwise keep hiding the
                // type's own.
                run.custom.clear();
                showFolder(dlg);
            }
            return TRUE;
        case IDOK: pressOk(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

// The places to start from: the home folder and the root.
std::vector<std::string> placesHere() {
    std::vector<std::string> places;
    // An unset or empty HOME is left out, so the list always has at least the root.
    if (const char *home = std::getenv("HOME"); home && *home) places.push_back(home);
    places.push_back("/");
    return places;
}

// Falls back from the record's folder to the current one, and to the root if that cannot be read.
fs::path startFolder(LPCSTR initial) {
    std::error_code ec;
    if (initial && *initial && fs::is_directory(initial, ec)) return fs::weakly_canonical(initial, ec);
    fs::path here = fs::current_path(ec);
    return ec ? fs::path("/") : here;
}

// Puts the chosen path into the record; false when it has no room.
bool giveBack(LPOPENFILENAME ofn, const std::string &path) {
    // The room needed includes the closing zero. For a path of 300 bytes the size is 301, or
    // 0x012D, so the buffer gets 0x2D and then 0x01.
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) { // the size it needs, as the old dialog gave it
            ofn->lpstrFile[0] = char(LOBYTE(path.size() + 1));
            ofn->lpstrFile[1] = char(HIBYTE(path.size() + 1));
        }
        gLastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    size_t slash = path.rfind('/');
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // A dot counts only after the first character of the name. "/home/u/a.txt" gives name offset 8
    // and extension offset 10; "/a.b/c" and "/u/.rc" have no extension, and the offset points at
    // the closing zero.
    size_t dot = path.rfind('.');
    ofn->nFileOffset = UINT(nameAt);
    ofn->nFileExtension = UINT(dot != std::string::npos && dot > nameAt ? dot + 1 : path.size());
    // The title is optional and is cut to its buffer, unlike the path, which is refused when it
    // does not fit.
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
        lstrcpyn(ofn->lpstrFileTitle, path.c_str() + nameAt, int(ofn->nMaxFileTitle));
    return true;
}

BOOL openDialog(LPOPENFILENAME ofn) {
    Run run;
    run.ofn = ofn;
    run.types = typesOf(ofn->lpstrFilter);
    // Brings the index from 1 down to 0. With three types, 2 becomes 1, while 0 or 4 is out of
    // range and selects the first.
    run.type = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= run.types.size() ? ofn->nFilterIndex - 1 : 0;
    run.folder = startFolder(ofn->lpstrInitialDir);
    run.places = placesHere();
    // The page is asked first. If it chose, run.chosen is already filled, the dialog is skipped
    // and nFilterIndex keeps the caller's value.
    int page = pageChoosesFile(ofn, run.chosen);
    if (page == kPageCancelled) return FALSE;
    if (page == kNoPage) {
        Run *outer = gRun;
        int result = user::runTemplateDialog(kOpenDialog, "OPENDLG", ofn->hwndOwner, OPENDLGPROC,
                                             reinterpret_cast<LPARAM>(&run));
        gRun = outer;
        if (result != IDOK) {
            // A negative result means the dialog could not run; Cancel is not an error and sets
            // none.
            if (result < 0) gLastError = CDERR_INITIALIZATION;
            return FALSE;
        }
        ofn->nFilterIndex = DWORD(run.type + 1);
    }
    return giveBack(ofn, run.chosen);
}

} // namespace
} // namespace fileopen
} // namespace w16::commdlg

extern "C" BOOL GetOpenFileName(LPOPENFILENAME lpofn) {
    w16::commdlg::gLastError = 0;
    if (!lpofn) return FALSE;
    // Checked before any other field is read, since a record of another size may be laid out
    // differently.
    if (lpofn->lStructSize != sizeof(OPENFILENAME)) {
        w16::commdlg::gLastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    // The function is called through a C interface, so no C++ exception may leave it; running out
    // of memory, for example, is reported as a failed start.
    try {
        return w16::commdlg::fileopen::openDialog(lpofn);
    } catch (...) {
        w16::commdlg::gLastError = CDERR_INITIALIZATION;
        return FALSE;
    }
}

// Reading does not clear the value; it stands until the next GetOpenFileName.
extern "C" DWORD CommDlgExtendedError(void) { return w16::commdlg::gLastError; }
