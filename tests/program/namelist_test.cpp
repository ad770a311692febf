// The name list at start-up, run through its dialogs with script input:
// choosing, adding, refusing, deleting, and files that are not as expected.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "core/trace.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "records/namelist.h"
#include "shell/globals.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The tests' own form of a record: the two names as plain strings, without the scores. Comparing
// lists of these says nothing about a record's other bytes, so tests that care about those compare
// raw bytes from ReadFile.
struct Student {
    std::string name, last;
};

// Steps of a test that run inside the running dialogs: each one when the
// queued script lines are used up, in whatever dialog is then in front.
std::deque<std::function<void(HWND)>> gSteps;

// A one-shot timer procedure: it stops its own timer, takes the front step off the queue and
// starts a new timer if more steps remain.
void RunNextStep(HWND, UINT, UINT id, DWORD) {
    KillTimer(nullptr, id);
    if (gSteps.empty()) return;
    // The step is moved out before its slot is popped, because the running function must outlive
    // its place in the queue.
    std::function<void(HWND)> step = std::move(gSteps.front());
    gSteps.pop_front();
    // The next timer is started before the step runs, not after. A step may itself open a message
    // box and not return until that box closes, as a direct call of StrikeNameFromList can. The
    // following step then has to run inside that box to dismiss it.
    if (!gSteps.empty()) SetTimer(nullptr, 0, 1, RunNextStep);
    step(GetActiveWindow());
}

// Replaces whatever is queued and starts the first timer. No dialog exists yet: the timer is
// delivered by the message loop of the dialog the caller opens next.
void RunSteps(std::vector<std::function<void(HWND)>> steps) {
    gSteps.assign(steps.begin(), steps.end());
    SetTimer(nullptr, 0, 1, RunNextStep);
}

// Control 101 is the list box in the name list's dialog only. The add dialog uses the same number
// for its first name field and the delete question for its text, so a step must know which dialog
// it was given.
LRESULT List(HWND dlg, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessage(dlg, 101, msg, w, l); }
// The buffer starts empty, so an index the list refuses, such as LB_ERR from a search, reads as an
// empty line.
std::string Line(HWND dlg, int i) {
    char text[DISPLAY_TEXT_SIZE] = "";
    List(dlg, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}
// Gives the screen position of the middle of a row, counted from the top of the list, which must
// not be scrolled. The 1 skips the border. With a font 16 high, row 1 lies at top + 1 + 16 + 8,
// which is 25 below the edge. A row past the last name points at empty list space.
std::string RowPoint(HWND dlg, int row) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, 101), &r);
    int h = HIWORD(GetDialogBaseUnits());
    return std::to_string(r.left + 30) + " " + std::to_string(r.top + 1 + row * h + h / 2);
}

// Gives each test a Windows directory of its own and puts the option and the chosen student back
// afterwards. Run drives the real dialogs, and the helpers read the file and the trace that they
// leave.
class NameListTest : public ProgramTest {
protected:
    void SetUp() override {
        ClearScript();
        saved = w16::options().windowsDir;
        FreshWindowsDir();
        studentNumber = 5; // as if chosen before: the dialog must set it
        strcpy(studentName, "Old");
        strcpy(lastName, "Name");
    }
    // A Windows directory of its own, and the trace of what happens in it.
    void FreshWindowsDir() {
        dir = NewWindowsDir("names");
        ASSERT_FALSE(dir.empty());
        w16::options().windowsDir = dir;
        // The trace lies in the new directory too. A test that calls this again between cases
        // therefore finds in Trace only what happened since, and starts without a names file.
        tracePath = dir + "/trace.txt";
        // A failed ASSERT leaves this function only, not the test that called it.
        ASSERT_TRUE(w16::trace::open(tracePath));
    }
    void TearDown() override {
        w16::trace::close();
        // Steps left over from a failed test hold references to that test's local variables, so
        // they must go before another dialog could run them.
        gSteps.clear();
        ClearScript();
        w16::options().windowsDir = saved;
        studentNumber = -1;
        studentName[0] = lastName[0] = '\0';
        memset(&gStudent, 0, sizeof gStudent);
    }

    // Worked out at each call, because dir changes whenever FreshWindowsDir runs.
    std::string path() const { return dir + "/rexodata/nbk.dat"; }
    // Writes the records as the memory image of STUDENTDATA, replacing any earlier file. Scores
    // are zero, and a name is cut to leave room for its ending zero. The mkdir result is ignored
    // because the folder may already be there from an earlier case.
    void WriteStudents(const std::vector<Student> &students) const {
        Bytes bytes;
        for (const Student &s : students) {
            STUDENTDATA r{};
            strncpy(r.name, s.name.c_str(), sizeof r.name - 1);
            strncpy(r.lastName, s.last.c_str(), sizeof r.lastName - 1);
            const uint8_t *p = reinterpret_cast<const uint8_t *>(&r);
            bytes.insert(bytes.end(), p, p + sizeof r);
        }
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a dialog can open it.
        std::ofstream(path(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file also gives an empty result, so a test that must tell it from an empty file
    // has to ask the file system.
    Bytes ReadFile() const {
        std::ifstream in(path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Cuts the file into records, with the first name at byte 0 and the last name at byte 32. Each
    // field is read up to its zero byte, so a blanked record comes out as two empty strings. An
    // incomplete record at the end is left out.
    std::vector<Student> StudentsInFile() const {
        Bytes b = ReadFile();
        std::vector<Student> out;
        // Records are 192 bytes, so a file of 576 bytes is read at 0, 192 and 384.
        for (size_t at = 0; at + STUDENT_RECORD_SIZE <= b.size(); at += STUDENT_RECORD_SIZE)
            out.push_back(Student{reinterpret_cast<const char *>(&b[at]), reinterpret_cast<const char *>(&b[at + 32])});
        return out;
    }
    std::string Trace() const {
        std::ifstream in(tracePath);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // DoNameList returns when its dialog has closed, which lets steps capture the caller's local
    // variables by reference. It also means that the steps together must close every dialog and
    // message box they meet, or the test waits for ever.
    void Run(std::vector<std::function<void(HWND)>> steps) {
        RunSteps(std::move(steps));
        DoNameList(theWindow);
    }
    // The number is the student's record in the file, counted from 0, not the line in the sorted
    // list. A guest is -1 with two empty names.
    void ExpectChosen(int number, const char *name, const char *last) const {
        EXPECT_EQ(studentNumber, number);
        EXPECT_STREQ(studentName, name);
        EXPECT_STREQ(lastName, last);
    }

    std::string saved, dir, tracePath;
};

// This and the printing operator stand in the same namespace as Student so that the vector
// comparison and gtest find them through the argument's type.
bool operator==(const Student &a, const Student &b) { return a.name == b.name && a.last == b.last; }
std::ostream &operator<<(std::ostream &o, const Student &s) { return o << '"' << s.name << "\" \"" << s.last << '"'; }

// New Name from the list's focus, then the two fields.
std::vector<std::string> AddLines(const std::string &first, const std::string &last) {
    // From the list, the first TAB reaches OK and the second New Name, and RETURN opens the add
    // dialog in its first name field. An empty name leaves out its "type" line, which shifts the
    // lines after it. Tests that insert lines rely on this: index 4 follows a typed first name,
    // index 3 stands in its place when it is empty.
    std::vector<std::string> lines = {"key TAB", "key TAB", "key RETURN"};
    if (!first.empty()) lines.push_back("type " + first);
    lines.push_back("key TAB");
    if (!last.empty()) lines.push_back("type " + last);
    lines.push_back("key RETURN");
    return lines;
}

using StripBlanksCopyTest = ProgramTest;

// The function has two results: the source is trimmed in place, and the copy also has each run of
// spaces made into one. Tabs are trimmed at the ends but do not count as part of a run, so in "a
// \t  b" just the two spaces after the tab become one.
TEST_F(StripBlanksCopyTest, TidiesATypedName) {
    struct Case {
        const char *typed, *tidy, *trimmed;
    } cases[] = {
        {"  Ann   Marie  ", "Ann Marie", "Ann   Marie"},
        {"Lee", "Lee", "Lee"},
        {"   ", "", ""},
        {"", "", ""},
        {"\t Ann\t\tLee \t", "Ann\t\tLee", "Ann\t\tLee"}, // tabs inside are kept
        {"a \t  b", "a \t b", "a \t  b"},
        {"Jo  Ann   Lee", "Jo Ann Lee", "Jo  Ann   Lee"},
    };
    for (const Case &c : cases) {
        char src[32], dest[32];
        // The source has to be a writable copy, because the function changes it.
        strcpy(src, c.typed);
        // The filler makes a missing ending zero show up as trailing # signs.
        memset(dest, '#', sizeof dest);
        StripBlanksCopy(src, dest);
        EXPECT_STREQ(dest, c.tidy) << "'" << c.typed << "'";
        EXPECT_STREQ(src, c.trimmed) << "'" << c.typed << "'";
    }
}

TEST_F(NameListTest, AFirstStartMakesTheFolderAndAnEmptyFile) {
    // Starts at a value the list cannot report, so a step that did not run fails the test.
    int lines = -1;
    Run({[&](HWND dlg) {
        lines = static_cast<int>(List(dlg, LB_GETCOUNT));
        QueueScript({"key RETURN"});
    }});
    EXPECT_EQ(lines, 0);
    // The file system is asked directly, because ReadFile would give the same empty result for a
    // file that was not made.
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    ExpectChosen(-1, "", "");
}

TEST_F(NameListTest, OkAtOnceChoosesTheAlphabeticallyFirstName) {
    WriteStudents({{"Cleo", "Park"}, {"Ann Marie", "Lee"}, {"Bob", "Stone"}});
    // A leftover score, which choosing a student has to clear.
    gStudent.results[3] = 9;
    std::vector<std::string> shown;
    Run({[&](HWND dlg) {
        for (int i = 0; i < List(dlg, LB_GETCOUNT); ++i) shown.push_back(Line(dlg, i));
        EXPECT_EQ(List(dlg, LB_GETCURSEL), 0);
        QueueScript({"key RETURN"});
    }});
    EXPECT_EQ(shown, (std::vector<std::string>{"Ann Marie Lee", "Bob Stone", "Cleo Park"}));
    ExpectChosen(1, "Ann Marie", "Lee");
    EXPECT_EQ(gStudent.results[3], 0) << "the guest record starts afresh";
    EXPECT_EQ(hData, 0) << "the copy is freed";
}

TEST_F(NameListTest, ADoubleClickOnANameChoosesIt) {
    WriteStudents({{"Cleo", "Park"}, {"Ann Marie", "Lee"}, {"Bob", "Stone"}});
    Run({[](HWND dlg) { QueueScript({"dblclick " + RowPoint(dlg, 1)}); }});
    // Row 1 of the sorted list is Bob, who is record 2 in the file.
    ExpectChosen(2, "Bob", "Stone");
}

TEST_F(NameListTest, CancelAndOkWithoutASelectionGiveTheGuest) {
    struct Case {
        const char *what;
        std::function<void(HWND)> step;
    } cases[] = {
        {"Escape", [](HWND) { QueueScript({"key ESCAPE"}); }},
        {"the close button", [](HWND) { QueueScript({"close"}); }},
        {"Alt+F4", [](HWND) { QueueScript({"key ALT+F4"}); }},
        {"OK with nothing selected",
         [](HWND dlg) {
             // The dialog opens with its first line selected, so the selection has to be removed
             // to reach this case.
             List(dlg, LB_SETCURSEL, static_cast<WPARAM>(-1));
             QueueScript({"click " + RowPoint(dlg, 5), "key RETURN"}); // below the names: still nothing
         }},
    };
    for (const Case &c : cases) {
        WriteStudents({{"Ann", "Lee"}, {"Bob", "Stone"}});
        // The case before left the guest's values behind. Without stale ones here, a dialog that
        // set nothing would pass.
        studentNumber = 5;
        strcpy(studentName, "Old");
        Run({c.step});
        EXPECT_EQ(studentNumber, -1) << c.what;
        EXPECT_STREQ(studentName, "") << c.what;
        EXPECT_STREQ(lastName, "") << c.what;
    }
}

TEST_F(NameListTest, AnAddedStudentIsStoredTidyWithZeroScoresAndSelected) {
    std::string selected;
    Run({[](HWND) {
             std::vector<std::string> lines = AddLines("  Ann   Marie", "Lee");
             // Index 4 lies between the typed first name and the TAB that leaves its field, so the
             // blanks still go into the first name.
             lines.insert(lines.begin() + 4, {"key SPACE", "key SPACE"}); // blanks after the name too
             QueueScript(lines);
         },
         [&](HWND dlg) {
             selected = Line(dlg, static_cast<int>(List(dlg, LB_GETCURSEL)));
             QueueScript({"key SHIFT+TAB", "key RETURN"}); // from New Name back to OK
         }});
    EXPECT_EQ(selected, "Ann Marie Lee");
    // The vector starts as zeros, so comparing the whole file checks at once that there is exactly
    // one record, that its scores are zero and that nothing follows the names in their fields.
    Bytes expected(STUDENT_RECORD_SIZE);
    memcpy(expected.data(), "Ann Marie", 9);
    memcpy(expected.data() + 32, "Lee", 3);
    EXPECT_EQ(ReadFile(), expected);
    ExpectChosen(0, "Ann Marie", "Lee");
}

TEST_F(NameListTest, AStudentWhoseLineReadsAsAnotherIsRefusedAndTheAddDialogStaysOpen) {
    // What counts is the whole line, first and last name joined by a blank, without regard to
    // case. "Ann" with "Marie Lee" therefore clashes with "Ann Marie" and "Lee". In the accented
    // case the record and the kept text are Windows-1252, while the script lines are UTF-8:
    // \xC3\xA9 is typed and arrives as \xE9.
    struct Case {
        Student there;
        std::string first, last, message, keptTyped;
    } cases[] = {
        {{"Ann Marie", "Lee"}, "ANN MARIE", "lee", "Ann Marie Lee already exists.", "ANN MARIE"},
        {{"Ann Marie", "Lee"}, "Ann", "Marie Lee", "Ann Marie Lee already exists.", "Ann"},
        {{"\xC9mile", "Zo\xEB"}, "\xC3\xA9MILE", "ZO\xC3\x8B", "\xC9mile Zo\xEB already exists.", "\xE9MILE"},
    };
    for (const Case &c : cases) {
        // The first two cases expect the same message, so without a new trace the second would
        // find the one left by the first.
        FreshWindowsDir();
        WriteStudents({c.there});
        Run({[&](HWND) { QueueScript(AddLines(c.first, c.last)); },
             [](HWND box) {
                 char text[64];
                 GetWindowText(box, text, sizeof text);
                 EXPECT_STREQ(text, "") << "the message box has an empty caption";
                 QueueScript({"key RETURN"});
             },
             [&](HWND add) {
                 char typed[32];
                 GetDlgItemText(add, 101, typed, sizeof typed);
                 EXPECT_EQ(std::string(typed), c.keptTyped) << "the add dialog keeps what was typed";
                 // The first ESCAPE ends the add dialog and the second the list.
                 QueueScript({"key ESCAPE", "key ESCAPE"});
             }});
        std::string trace = Trace();
        size_t message = trace.find("messagebox \"\" \"" + c.message + "\"");
        size_t addEnd = trace.find("dialog-end \"ADDNAME_DLOG\" 0");
        ASSERT_NE(message, std::string::npos) << trace;
        // The add dialog ends after the message, so it outlived the refusal and was closed by the
        // ESCAPE.
        EXPECT_LT(message, addEnd) << trace;
        EXPECT_EQ(ReadFile().size(), static_cast<size_t>(STUDENT_RECORD_SIZE)) << c.first;
    }
}

TEST_F(NameListTest, AnEmptyFirstNameIsRefusedAndTheFieldTakesTheFocus) {
    Run({[](HWND) {
             std::vector<std::string> lines = AddLines("", "Lee");
             // With no first name typed, index 3 is still in the first name field, so the two
             // blanks go there: a name of blanks counts as empty.
             lines.insert(lines.begin() + 3, {"key SPACE", "key SPACE"});
             QueueScript(lines);
         },
         [](HWND) { QueueScript({"key RETURN"}); },
         [](HWND add) {
             EXPECT_EQ(GetFocus(), GetDlgItem(add, 101));
             // The two BACK keys remove the blanks. The last name is not typed again, so the
             // stored "Kim Lee" also shows that its field kept its text.
             QueueScript({"key BACK", "key BACK", "type Kim", "key RETURN", "key ESCAPE"});
         }});
    EXPECT_NE(Trace().find("messagebox \"\" \"Please type your first name. The list keeps only"), std::string::npos);
    EXPECT_EQ(StudentsInFile(), (std::vector<Student>{{"Kim", "Lee"}}));
}

TEST_F(NameListTest, DeletingTheSecondOfThreeClosesUpTheFile) {
    WriteStudents({{"Ann Marie", "Lee"}, {"Bob", "Stone"}, {"Cleo", "Park"}});
    Bytes before = ReadFile();
    std::vector<std::string> left;
    std::string question;
    Run({[](HWND) {
             // DOWN moves from Ann Marie to Bob, and the three TABs pass OK and New Name to reach
             // Delete.
             QueueScript({"key DOWN", "key TAB", "key TAB", "key TAB", "key RETURN"});
         },
         [&](HWND ask) {
             char text[128];
             GetDlgItemText(ask, 101, text, sizeof text);
             question = text;
             EXPECT_EQ(GetFocus(), GetDlgItem(ask, IDCANCEL)) << "Cancel is where the keyboard starts";
             QueueScript({"key TAB", "key RETURN"});
         },
         [&](HWND dlg) {
             for (int i = 0; i < List(dlg, LB_GETCOUNT); ++i) left.push_back(Line(dlg, i));
             EXPECT_EQ(List(dlg, LB_GETCURSEL), LB_ERR);
             QueueScript({"key ESCAPE"});
         }});
    EXPECT_EQ(question, "Are you sure you want to delete Bob Stone's records?");
    EXPECT_EQ(left, (std::vector<std::string>{"Ann Marie Lee", "Cleo Park"}));
    Bytes after = ReadFile();
    ASSERT_EQ(after.size(), before.size()) << "the file keeps its length";
    // Record 0 stays as it was, and the next line checks that Cleo's record has moved from byte
    // 384 to byte 192.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 192), Bytes(before.begin(), before.begin() + 192));
    EXPECT_EQ(Bytes(after.begin() + 192, after.begin() + 384), Bytes(before.begin() + 384, before.end()));
    EXPECT_EQ(after[384], 0) << "the last record's names are blanked";
    EXPECT_EQ(after[384 + 32], 0);
    // The last slot loses its names, but the bytes after the two 32-byte fields stay as they were.
    EXPECT_EQ(Bytes(after.begin() + 384 + 64, after.end()), Bytes(before.begin() + 384 + 64, before.end()));
    ExpectChosen(-1, "", "");
}

TEST_F(NameListTest, LinesThatReadTheSameMeanEachItsOwnRecord) {
    struct Case {
        Student first, second;
    } cases[] = {
        {{"Ann Marie", "Lee"}, {"Ann", "Marie Lee"}},
        {{"\xC9mile", "Zo\xEB"}, {"\xE9MILE", "ZO\xCB"}}, // Émile Zoë and éMILE ZOË
    };
    for (const Case &c : cases) {
        // Both lines show the same text or differ only in case, so each record is tried in turn to
        // prove that the text does not decide which one is meant.
        for (int record : {0, 1}) {
            WriteStudents({c.first, c.second, {"Bob", "Stone"}});
            // The item data of a line holds its record number, which tells lines apart where their
            // text cannot.
            int line = -1;
            Run({[&](HWND dlg) {
                for (int i = 0; i < List(dlg, LB_GETCOUNT); ++i)
                    if (List(dlg, LB_GETITEMDATA, static_cast<WPARAM>(i)) == record) line = i;
                List(dlg, LB_SETCURSEL, static_cast<WPARAM>(line));
                QueueScript({"key RETURN"});
            }});
            const Student &chosen = record == 0 ? c.first : c.second;
            ExpectChosen(record, chosen.name.c_str(), chosen.last.c_str());
            // and a delete of that line takes that record
            Run({[&](HWND dlg) {
                // The file has not changed since the first run, so the names sort the same way and
                // the line number still fits.
                List(dlg, LB_SETCURSEL, static_cast<WPARAM>(line));
                // Called directly, this deletes without the question that the Delete button asks,
                // so no step is needed to answer it.
                StrikeNameFromList(dlg, line);
                QueueScript({"key ESCAPE"});
            }});
            // The other twin ends up as record 0 either way, Bob moves up to record 1, and the
            // emptied slot stays at the end of the file.
            std::vector<Student> left = {record == 0 ? c.second : c.first, {"Bob", "Stone"}, {"", ""}};
            EXPECT_EQ(StudentsInFile(), left) << "record " << record;
        }
    }
}

TEST_F(NameListTest, ADeleteWritesTheOtherRecordsBackAsTheyWereRead) {
    // names with all 32 bytes filled, no end in the field
    WriteStudents({{"Ann", "Lee"}, {"Bob", "Stone"}, {"Cleo", "Park"}});
    Bytes before = ReadFile();
    // Letters run through both name fields without a zero byte, and the bytes after them hold
    // their own index, so any byte that is dropped, moved or replaced can be seen.
    for (int i = 0; i < 64; ++i) before[i] = static_cast<uint8_t>('a' + i % 26);
    for (int i = 64; i < 192; ++i) before[i] = static_cast<uint8_t>(i);
    std::ofstream(path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(before.data()), static_cast<std::streamsize>(before.size()));
    std::string shown;
    Run({[&](HWND dlg) {
        int bob = static_cast<int>(List(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Bob")));
        shown = Line(
            dlg, static_cast<int>(List(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("abc"))));
        StrikeNameFromList(dlg, bob);
        QueueScript({"key ESCAPE"});
    }});
    // The first name shows bytes 0 to 30, the alphabet and then "abcde". The last name starts at
    // byte 32, and as 32 % 26 is 6 it begins with "g"; 31 letters later it ends with "k".
    EXPECT_EQ(shown, "abcdefghijklmnopqrstuvwxyzabcde ghijklmnopqrstuvwxyzabcdefghijk") << "31 of each shown";
    Bytes after = ReadFile();
    ASSERT_EQ(after.size(), before.size());
    // The 32nd byte of each field, which the list does not show, must still reach the file
    // unchanged.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 192), Bytes(before.begin(), before.begin() + 192));
    EXPECT_EQ(Bytes(after.begin() + 192, after.begin() + 384), Bytes(before.begin() + 384, before.end()));
}

TEST_F(NameListTest, ADeleteThatCannotReachTheFileChangesNothing) {
    WriteStudents({{"Ann", "Lee"}, {"Bob", "Stone"}});
    std::vector<std::string> shown;
    Run({[&](HWND dlg) {
             ::unlink(path().c_str()); // gone while the program runs
             // The call below shows its message before it returns, so this step is still running
             // when the next one dismisses the box.
             List(dlg, LB_SETCURSEL, 0);
             StrikeNameFromList(dlg, 0);
         },
         [](HWND) { QueueScript({"key RETURN"}); }, // the message
         [&](HWND dlg) {
             for (int i = 0; i < List(dlg, LB_GETCOUNT); ++i) shown.push_back(Line(dlg, i));
             // Looks Bob up in the copy held in memory. He would be record 0 if the failed delete
             // had closed that copy up.
             FindSelectedName("Bob Stone");
             EXPECT_EQ(studentNumber, 1) << "the copy still holds both";
             QueueScript({"key RETURN"});
         }});
    EXPECT_NE(Trace().find("messagebox \"\" \"Ann Lee's records could not be deleted.\""), std::string::npos);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ann Lee", "Bob Stone"}));
    EXPECT_NE(::access(path().c_str(), F_OK), 0) << "no file is made";
    ExpectChosen(0, "Ann", "Lee"); // the first name is still selected
}

// It is said once why, and nothing is written over it.
TEST_F(NameListTest, AFileThatCannotBeReadIsNeverEmptied) {
    struct Case {
        const char *what;
        std::function<void(const std::string &dir)> make;
        // Run after the dialogs have closed, to check that what make put there is still the same.
        // The case without read permission first has to give it back to be able to look.
        std::function<bool(const std::string &dir)> intact;
        bool asUser = false; // the superuser would read it anyway
        const char *why = "";
    } cases[] = {
        {"a file without read permission",
         [](const std::string &d) {
             ::mkdir((d + "/rexodata").c_str(), 0755);
             // One full record without a blank, so that reading a single word in the check takes
             // in the whole file.
             std::ofstream(d + "/rexodata/nbk.dat") << std::string(192, 'k');
             ::chmod((d + "/rexodata/nbk.dat").c_str(), 0);
         },
         [](const std::string &d) {
             ::chmod((d + "/rexodata/nbk.dat").c_str(), 0644);
             std::ifstream in(d + "/rexodata/nbk.dat");
             std::string s;
             in >> s;
             return s == std::string(192, 'k');
         },
         true, "permission denied"},
        {"the folder's name taken by a file", [](const std::string &d) { std::ofstream(d + "/rexodata") << "keep"; },
         [](const std::string &d) {
             std::ifstream in(d + "/rexodata");
             std::string s;
             in >> s;
             return s == "keep";
         },
         false, "not a directory"},
        {"a folder in the file's place",
         [](const std::string &d) {
             ::mkdir((d + "/rexodata").c_str(), 0755);
             ::mkdir((d + "/rexodata/nbk.dat").c_str(), 0755);
         },
         [](const std::string &d) {
             struct stat st {};
             return ::stat((d + "/rexodata/nbk.dat").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
         },
         false, "is a directory"},
        {"a pipe in the file's place, which would block an open for ever",
         [](const std::string &d) {
             ::mkdir((d + "/rexodata").c_str(), 0755);
             ::mkfifo((d + "/rexodata/nbk.dat").c_str(), 0644);
         },
         [](const std::string &d) {
             struct stat st {};
             // Asks for the type without opening the pipe, as opening it to read would wait for a
             // writer.
             return ::stat((d + "/rexodata/nbk.dat").c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
         },
         false, "it is not a regular file"},
    };
    for (const Case &c : cases) {
        FreshWindowsDir();
        c.make(dir);
        ::chmod(dir.c_str(), 0755);
        // Each case expects the message anew, so the mark that it has been told is taken back.
        gToldNoFileHere = FALSE;
        const std::string said = "messagebox \"\" \"The list of names cannot be read from " + dir +
                                 "/rexodata/nbk.dat (" + c.why + "). Names cannot be added or deleted.\"";
        // what the dialog showed, as bits: 1 Add enabled, 2 Delete enabled, 4 lines listed, 8 someone chosen,
        // 16 the reason said
        auto shown = [&] {
            // Everything seen is packed into one int, so that the same function can be called
            // directly or handed to RunAsUser and give a single result to compare.
            int seen = 0;
            Run({[](HWND) { QueueScript({"key RETURN"}); }, // the message
                 [&](HWND dlg) {
                     seen |= IsWindowEnabled(GetDlgItem(dlg, 102)) ? 1 : 0;
                     seen |= IsWindowEnabled(GetDlgItem(dlg, 103)) ? 2 : 0;
                     seen |= List(dlg, LB_GETCOUNT) != 0 ? 4 : 0;
                     QueueScript({"key RETURN"});
                 }});
            seen |= Trace().find(said) != std::string::npos ? 16 : 0;
            return seen | (studentNumber != -1 || studentName[0] || lastName[0] ? 8 : 0);
        };
        // 16 alone means that the reason was given, both buttons were off, no line was listed and
        // nobody was chosen. A result of 20, for example, would mean that names were listed as
        // well.
        EXPECT_EQ(c.asUser ? RunAsUser(shown) : shown(), 16) << c.what << "\n" << Trace();
        EXPECT_TRUE(c.intact(dir)) << c.what;
    }
}

TEST_F(NameListTest, BeyondCapacityTheFirstStudentsShowAndAddingIsRefused) {
    std::vector<Student> many;
    for (int i = 0; i < MAX_LISTED_NAMES + 4; ++i) {
        char name[8];
        wsprintf(name, "S%03d", i);
        many.push_back(Student{name, "X"});
    }
    WriteStudents(many);
    int shown = 0;
    LRESULT hidden = 0, cameIntoView = LB_ERR;
    Run({[&](HWND dlg) {
             shown = static_cast<int>(List(dlg, LB_GETCOUNT));
             hidden = List(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("S341"));
             QueueScript({"key TAB", "key TAB", "key RETURN"}); // New Name
         },
         [](HWND) { QueueScript({"key RETURN"}); }, // the message
         [&](HWND dlg) {
             List(dlg, LB_SETCURSEL, 0);
             StrikeNameFromList(dlg, 0);
             cameIntoView = List(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("S341"));
             // The count is back at the limit after the delete, because S341 fills the place that
             // became free.
             EXPECT_EQ(List(dlg, LB_GETCOUNT), MAX_LISTED_NAMES);
             QueueScript({"key ESCAPE"});
         }});
    EXPECT_EQ(shown, MAX_LISTED_NAMES);
    EXPECT_EQ(hidden, LB_ERR);
    EXPECT_NE(cameIntoView, LB_ERR) << "the first hidden student comes into view";
    EXPECT_NE(Trace().find("messagebox \"\" \"The list is full. Please delete a name first.\""), std::string::npos);
    EXPECT_EQ(Trace().find("dialog \"ADDNAME_DLOG\""), std::string::npos);
    // Compares the whole file, so the students beyond the limit must have moved down as well, with
    // the blanked slot behind them.
    std::vector<Student> expected(many.begin() + 1, many.end());
    expected.push_back(Student{"", ""});
    EXPECT_EQ(StudentsInFile(), expected) << "every student after the deleted one moved down";
}

size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(NameListTest, LettersTheNamesCannotHoldAreRefusedAsTypedWithABeep) {
    // "Zo😀e": the face is refused, the rest kept
    Run({[](HWND) {
             // The literal is split before the "e" because the compiler would otherwise read that
             // letter as one more digit of the \x80 escape.
             QueueScript(
                 AddLines("Zo\xF0\x9F\x98\x80"
                          "e",
                          "Lee"));
         },
         [](HWND) { QueueScript({"key ESCAPE"}); }});
    EXPECT_EQ(StudentsInFile(), (std::vector<Student>{{"Zoe", "Lee"}}));
    // The face takes four bytes in UTF-8 but is refused as one letter, with one beep.
    EXPECT_EQ(Count(Trace(), " beep\n"), 1u);

    // a Greek first name: every letter refused, and the message says why it is empty
    FreshWindowsDir();
    std::string typed = "#";
    Run({[](HWND) {
             std::vector<std::string> lines = AddLines("\xCE\x96\xCF\x89\xCE\xAE", "Lee"); // Ζωή
             // Without the closing RETURN the add dialog stays in front, and the next step can
             // read the field before OK is pressed.
             lines.pop_back();                                                             // not yet OK
             QueueScript(lines);
         },
         [&](HWND add) {
             char text[32];
             GetDlgItemText(add, 101, text, sizeof text);
             typed = text;
             QueueScript({"key RETURN"});
         },
         [](HWND) { QueueScript({"key RETURN"}); }, // the message
         [](HWND) {
             QueueScript({"key ESCAPE", "key ESCAPE"});
         }});
    EXPECT_EQ(typed, "") << "nothing of the name is taken";
    // This trace began with the new directory, so the beep for the face is not among the three
    // counted here.
    std::string trace = Trace();
    EXPECT_EQ(Count(trace, " beep\n"), 3u) << "one beep for each letter";
    EXPECT_NE(trace.find("messagebox \"\" \"Please type your first name. The list keeps only the letters of Western "
                         "European languages; others are left out.\""),
              std::string::npos)
        << trace;
    EXPECT_EQ(ReadFile().size(), 0u);
}

// A Greek last name: every letter refused, so the name cannot be kept whole;
// nothing is saved until it is typed again.
TEST_F(NameListTest, ALastNameOfRefusedLettersIsRefusedAsTheFirstNameIs) {
    Run({[](HWND) { QueueScript(AddLines("Ann", "\xCF\x83\xCE\xBC\xCE\xB9\xCE\xB8")); }, // σμιθ, then OK
         [](HWND) { QueueScript({"key RETURN"}); },                                      // the message
         [this](HWND add) {
             // In the add dialog 102 is the last name field, while in the list's dialog the same
             // number is the New Name button.
             EXPECT_EQ(GetFocus(), GetDlgItem(add, 102));
             EXPECT_EQ(ReadFile().size(), 0u) << "nothing saved meanwhile";
             // Only the last name is typed again; the stored "Ann Smith" shows that the first name
             // stayed in its field.
             QueueScript({"type Smith", "key RETURN", "key ESCAPE"});
         }});
    EXPECT_NE(Trace().find("messagebox \"\" \"Please type your last name. The list keeps only the letters of Western "
                           "European languages; others are left out.\""),
              std::string::npos)
        << Trace();
    EXPECT_EQ(StudentsInFile(), (std::vector<Student>{{"Ann", "Smith"}}));
}

// A folder whose path leaves no room for the file's name: said once, and the
// list runs for a guest only.
TEST_F(NameListTest, AFolderTooLongForTheFileIsSaidOnceAndLeavesTheGuest) {
    std::string deep = dir;
    // Each round adds 201 characters and makes that folder at once, since mkdir creates one level
    // at a time. The loop ends with the first path longer than MAX_DIRECTORY.
    while (deep.size() <= MAX_DIRECTORY) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    }
    // The trace stays in dir, where it was opened, so Trace still works. TearDown puts the option
    // back.
    w16::options().windowsDir = deep;
    bool newNameOn = true, deleteOn = true;
    Run({[](HWND) { QueueScript({"key RETURN"}); }, // the message
         [&](HWND dlg) {
             newNameOn = IsWindowEnabled(GetDlgItem(dlg, 102));
             deleteOn = IsWindowEnabled(GetDlgItem(dlg, 103));
             QueueScript({"key RETURN"});
         }});
    EXPECT_FALSE(newNameOn);
    EXPECT_FALSE(deleteOn);
    ExpectChosen(-1, "", "");
    // This run has a single step, because the message is not expected again and the list itself is
    // in front at once.
    Run({[](HWND) { QueueScript({"key ESCAPE"}); }});
    EXPECT_EQ(Count(Trace(),
                    "messagebox \"\" \"The list of names cannot be kept in this folder: its path is too long. "
                    "Names cannot be added or deleted.\""),
              1u)
        << Trace();
}

TEST_F(NameListTest, AnAccentedNameIsStoredInWindows1252AndDrawnAsSuch) {
    bool drawnAsText = false, differsFromPlain = false;
    std::string line;
    Run({[](HWND) { QueueScript(AddLines("Zoë", "Lee")); },
         [&](HWND dlg) {
             line = Line(dlg, 0);
             // the selected line, drawn again beside: the same pixels
             RECT r;
             GetWindowRect(GetDlgItem(dlg, 101), &r);
             int h = HIWORD(GetDialogBaseUnits()), w = 120;
             HDC screen = GetDC(nullptr);
             HDC mem = CreateCompatibleDC(screen);
             // Two rows high: the accented name is drawn in the upper row and the plain one in the
             // lower, both in the colours of a selected line.
             HBITMAP bm = CreateCompatibleBitmap(screen, w, 2 * h);
             HGDIOBJ oldBm = SelectObject(mem, bm);
             HGDIOBJ oldFont = SelectObject(mem, GetStockObject(SYSTEM_FONT));
             HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
             RECT all{0, 0, w, 2 * h};
             FillRect(mem, &all, navy);
             SetBkMode(mem, TRANSPARENT);
             SetTextColor(mem, RGB(255, 255, 255));
             // The length is in bytes, and in Windows-1252 the accented letter is one byte, so
             // both names are 7 long.
             TextOut(mem, 2, 0, "Zo\xEB Lee", 7);
             TextOut(mem, 2, h, "Zoe Lee", 7);
             drawnAsText = differsFromPlain = true;
             bool anyDifference = false;
             for (int y = 0; y < h; ++y)
                 for (int x = 0; x < w; ++x) {
                     // The added 1 skips the list's border, so that (x, y) is the same point of
                     // the row here and in the bitmap.
                     COLORREF onScreen = GetPixel(screen, r.left + 1 + x, r.top + 1 + y);
                     if (onScreen != GetPixel(mem, x, y)) drawnAsText = false;
                     // Guards the first comparison: if the font drew both names alike, matching
                     // pixels would prove nothing about the accent.
                     if (GetPixel(mem, x, y) != GetPixel(mem, x, y + h)) anyDifference = true;
                 }
             differsFromPlain = anyDifference;
             // The old font and bitmap go back first, because a bitmap must not be deleted while
             // it is selected into a context.
             SelectObject(mem, oldFont);
             SelectObject(mem, oldBm);
             DeleteObject(navy);
             DeleteObject(bm);
             DeleteDC(mem);
             ReleaseDC(nullptr, screen);
             QueueScript({"key ESCAPE"});
         }});
    EXPECT_EQ(line, "Zo\xEB Lee");
    EXPECT_TRUE(drawnAsText);
    EXPECT_TRUE(differsFromPlain) << "the accent shows";
    Bytes file = ReadFile();
    ASSERT_EQ(file.size(), static_cast<size_t>(STUDENT_RECORD_SIZE));
    // The letter takes one byte in the file, where UTF-8 would need two, and the name ends
    // directly after it.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'Z', 'o', 0xEB, 0}));
}

TEST_F(NameListTest, AStudentThatCannotBeSavedIsNotListed) {
    int lines = -1;
    // The step captures nothing, so it builds the path from the option instead of calling path().
    // The file is removed while the list is already open, so the failure comes at the moment of
    // saving.
    Run({[](HWND) {
             ::unlink((std::string(w16::options().windowsDir) + "/rexodata/nbk.dat").c_str());
             QueueScript(AddLines("Ann", "Lee"));
         },
         [](HWND) { QueueScript({"key RETURN"}); }, // the message
         [&](HWND dlg) {
             // Counted after the message has been dismissed: the student must not be listed when
             // the file does not hold the record.
             lines = static_cast<int>(List(dlg, LB_GETCOUNT));
             QueueScript({"key ESCAPE"});
         }});
    EXPECT_NE(Trace().find("messagebox \"\" \"Ann Lee could not be saved.\""), std::string::npos);
    EXPECT_EQ(lines, 0);
}

} // namespace
