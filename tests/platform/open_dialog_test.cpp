// The file-open dialog over a folder of the test's own: which files each type
// lists, moving through folders by mouse and by keyboard, a typed pattern, a
// missing file, the record's results and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/trace.h"
#include "headless_platform.h"
#include "user/dialog_internal.h"
#include "user_dialog_support.h"

namespace {

namespace fs = std::filesystem;

// Each test fills an OPENFILENAME record over a fresh folder, queues input as script lines, then
// calls GetOpenFileName, which returns once those lines have brought the dialog to its end. Lines
// that need a place on the screen can only be made while the dialog exists, so those tests queue
// them from a callback given to Run; tests that use keys alone queue them beforehand. The results
// are then read from three sides: the record and its buffers, CommDlgExtendedError, and a trace
// file that must be closed before it is read.
constexpr WORD kFolderText = 1088, kFileList = 1120, kFolderList = 1121, kTypeList = 1136, kFileName = 1152;
// Pairs of a shown text and its patterns, each ended by a NUL. The list ends at an empty string,
// which the literal's own closing NUL supplies after the last written one.
const char kFilter[] = "Class lists (*.csv;*.txt)\0*.csv;*.txt\0All files (*.*)\0*.*\0";

// Asks the list box for its count and then for each line in turn. LB_GETTEXT is told no buffer
// size, so lines must stay under 256 bytes. A count of zero or an error value below it gives an
// empty vector.
std::vector<std::string> Lines(HWND dlg, WORD id) {
    std::vector<std::string> lines;
    int n = int(SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        SendDlgItemMessage(dlg, id, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// Compares whole lines, case and brackets included, so a folder is looked up as "[sub]". The first
// match wins, and -1 means that no line matches.
int LineOf(HWND dlg, WORD id, const std::string &text) {
    std::vector<std::string> lines = Lines(dlg, id);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return int(i);
    return -1;
}

// The centre of line `index` of a list, as script coordinates; lines keep
// their places when the list is filled anew.
std::string LineAt(HWND dlg, WORD id, int index) {
    RECT first, list;
    EXPECT_TRUE(w16::user::listLineRect(GetDlgItem(dlg, id), 0, first));
    GetWindowRect(GetDlgItem(dlg, id), &list);
    int height = first.bottom - first.top;
    return std::to_string(first.left + 20) + " " + std::to_string(first.top + index * height + height / 2);
}

std::string Click(HWND dlg, int id) { return "click " + CentreOf(GetDlgItem(dlg, id)); }

// The record points into the fixture's own members, so buffers and strings live as long as the
// test. Tests change single fields of it before they open the dialog.
class OpenDialogTest : public testing::Test {
protected:
    void SetUp() override {
        StartHeadlessPlatform();
        folder = fs::path(testing::TempDir()) / "open_dialog" /
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would show up in the lists, which are compared whole.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        fs::create_directories(folder / "Other");
        // The names each try one rule: an extension in capitals still matches *.txt, the name with
        // a leading dot is never expected in a list, C3 AB is the UTF-8 form of a letter that
        // Windows-1252 writes as EB, and inner.csv shows only once sub is entered.
        for (const char *name :
             {"class.csv", "names.TXT", "notes.pdf", ".hidden.csv", "Zo\xC3\xAB.csv", "sub/inner.csv"})
            std::ofstream(folder / name) << "Ann Lee\n";
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilter;
        // Filter types count from 1, so this is the class lists' pair.
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrTitle = "Import Class List";
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        // The record keeps only a pointer, so the string has to be a member: the c_str() of a
        // temporary would be gone before the dialog opens.
        initial = folder.string();
        ofn.lpstrInitialDir = initial.c_str();
    }
    void TearDown() override { DropLines(); }
    // The callback has to be handed over first, because GetOpenFileName does not return until the
    // dialog is done. It may therefore capture the test's locals by reference.
    BOOL Run(std::function<void(HWND)> inside) {
        RunInsideNextDialog(std::move(inside));
        return GetOpenFileName(&ofn);
    }
    fs::path folder;
    std::string initial;
    // Zeroed, so the dialog starts without a file name and its name field shows the type's pattern
    // instead.
    char file[256] = {}, title[64] = {};
    OPENFILENAME ofn{};
};

TEST_F(OpenDialogTest, EachTypeListsItsFilesAndCancelLeavesTheRecord) {
    struct Case {
        DWORD type;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {1, {"class.csv", "names.TXT", "Zo\xEB.csv"}}, // the name in the lists' Windows-1252
        {2, {"class.csv", "names.TXT", "notes.pdf", "Zo\xEB.csv"}},
    };
    for (const Case &c : cases) {
        ofn.nFilterIndex = c.type;
        std::vector<std::string> files, folders, types;
        char field[64] = {}, shownFolder[256] = {}, caption[64] = {};
        // All is read while the dialog is up, and Cancel is queued last to end it.
        BOOL ok = Run([&](HWND dlg) {
            files = Lines(dlg, kFileList);
            folders = Lines(dlg, kFolderList);
            types = Lines(dlg, kTypeList);
            GetDlgItemText(dlg, kFileName, field, sizeof field);
            GetDlgItemText(dlg, kFolderText, shownFolder, sizeof shownFolder);
            GetWindowText(dlg, caption, sizeof caption);
            QueueLines({Click(dlg, IDCANCEL)});
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no failure";
        EXPECT_STREQ(file, "") << "Cancel writes nothing into the record";
        EXPECT_EQ(files, c.files) << "type " << c.type;
        EXPECT_EQ(folders, (std::vector<std::string>{"[..]", "[Other]", "[sub]"}));
        EXPECT_EQ(types, (std::vector<std::string>{"Class lists (*.csv;*.txt)", "All files (*.*)"}));
        EXPECT_STREQ(field, c.type == 1 ? "*.csv;*.txt" : "*.*");
        // the folder's path, its start left out where it is too long for the field
        const std::string path = folder.string(), text = shownFolder;
        // A shortened text must be "..." and then the exact end of the path, at least ten
        // characters of it. For path "/tmp/open_dialog/Case" and text ".../open_dialog/Case", the
        // 17 characters after the dots are compared with the path from position 21 - 17 = 4.
        EXPECT_TRUE(text == path || (text.rfind("...", 0) == 0 && text.size() > 12 &&
                                     path.compare(path.size() - (text.size() - 3), std::string::npos, text, 3) == 0))
            << text;
        EXPECT_STREQ(caption, "Import Class List");
    }
}

TEST_F(OpenDialogTest, ByMouseIntoAFolderAndOntoAFile) {
    const std::string tracePath = testing::TempDir() + "open_dialog.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    BOOL ok = Run([&](HWND dlg) {
        QueueLines({"shot " + testing::TempDir() + "open_dialog.png",
                    "dblclick " + LineAt(dlg, kFolderList, LineOf(dlg, kFolderList, "[sub]")),
                    "click " + LineAt(dlg, kFileList, 0), Click(dlg, IDOK)});
    });
    w16::trace::close();
    ASSERT_TRUE(ok);
    const std::string chosen = (folder / "sub" / "inner.csv").string();
    EXPECT_EQ(file, chosen);
    // Both offsets count from the start of the full path: to the first letter of the name, and to
    // the first letter after the dot. For a path of 40 characters they are 31 and 37.
    EXPECT_EQ(ofn.nFileOffset, chosen.size() - std::string("inner.csv").size());
    EXPECT_EQ(ofn.nFileExtension, chosen.size() - 3);
    EXPECT_STREQ(title, "inner.csv");
    std::ifstream in(tracePath);
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find("dialog \"OPENDLG\" "), std::string::npos) << trace;
    // the folder entered: its lines where they are drawn, for a script to pick
    EXPECT_NE(trace.find("dialog-line 1120 0 "), std::string::npos) << trace;
    // The space and quote before the name and the newline after it make this match a whole name at
    // the end of a trace line.
    EXPECT_NE(trace.find(" \"inner.csv\"\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("dialog-end \"OPENDLG\" 1"), std::string::npos) << trace;
}

TEST_F(OpenDialogTest, ByKeyboardATypedPatternAFolderAndAListLine) {
    const std::string tracePath = testing::TempDir() + "open_keys.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    // the name field has the focus, its pattern selected: what is typed replaces it; a
    // pattern typed stays for the folders entered after it, until another is typed
    QueueLines({"type *.pdf", "key RETURN", "type ..", "key RETURN", "type " + folder.filename().string(), "key RETURN",
                "type sub/*.csv", "key RETURN", "key TAB", "key DOWN", "key RETURN"});
    // The keys go into *.pdf, up a folder, back down by name, then into sub with a new pattern.
    // Tab leaves the name field for the file list, Down picks its first line and Return takes it.
    ASSERT_TRUE(GetOpenFileName(&ofn));
    w16::trace::close();
    EXPECT_EQ(file, (folder / "sub" / "inner.csv").string());
    std::ifstream in(tracePath);
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find("dialog-line 1120 0 "), std::string::npos);
    // The record's type lists only csv and txt, so a line for notes.pdf can come only from the
    // typed pattern.
    EXPECT_NE(trace.find(" \"notes.pdf\"\n"), std::string::npos) << "the pattern typed lists its files\n" << trace;
}

TEST_F(OpenDialogTest, AMissingFileIsSaidAndTheDialogStays) {
    const std::string tracePath = testing::TempDir() + "open_missing.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    // the message box answered with Return, then the dialog left with Escape
    QueueLines({"type nothing.csv", "key RETURN", "key RETURN", "key ESCAPE"});
    BOOL ok = GetOpenFileName(&ofn);
    w16::trace::close();
    // It is the Escape that makes the result false; the missing name by itself only brings up the
    // message.
    EXPECT_FALSE(ok);
    std::ifstream in(tracePath);
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find("nothing.csv\nFile not found."), std::string::npos) << trace;
}

TEST_F(OpenDialogTest, ThePickedNameOfAnotherAlphabetIsTheFileSystemsOwn) {
    // The line is found by its Windows-1252 text, with the single byte EB, while the path that
    // comes back must hold the UTF-8 bytes of the name on disk. The double click alone accepts the
    // file, with no OK after it.
    BOOL ok = Run(
        [&](HWND dlg) { QueueLines({"dblclick " + LineAt(dlg, kFileList, LineOf(dlg, kFileList, "Zo\xEB.csv"))}); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(file, (folder / "Zo\xC3\xAB.csv").string());
}

TEST_F(OpenDialogTest, ARecordThatCannotTakeTheAnswerFails) {
    struct Case {
        DWORD structSize, maxFile, error;
    };
    // Eight bytes cannot hold the folder's full path, so the first case fails only after a file
    // was picked. The second is refused for its size field alone.
    const Case cases[] = {
        {sizeof(OPENFILENAME), 8, FNERR_BUFFERTOOSMALL},
        {sizeof(OPENFILENAME) - 4, sizeof file, CDERR_STRUCTSIZE},
    };
    for (const Case &c : cases) {
        // Both fields are set for every case, so nothing carries over from the one before.
        ofn.lStructSize = c.structSize;
        ofn.nMaxFile = c.maxFile;
        std::function<void(HWND)> inside = [](HWND dlg) {
            QueueLines({"click " + LineAt(dlg, kFileList, 0), Click(dlg, IDOK)});
        };
        // No dialog is expected for a wrong structure size, so no callback is set to wait for one.
        BOOL ok = c.error == CDERR_STRUCTSIZE ? GetOpenFileName(&ofn) : Run(inside);
        EXPECT_FALSE(ok);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
    DropLines();
}

} // namespace
