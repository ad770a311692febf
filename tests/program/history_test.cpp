// The history of games beside the students' file: what a game keeps there,
// what is never kept, Delete Name, the CSV file, and the faults of the
// database (one that cannot be written, one that is broken, a reader at
// work) that must never cost the score in the students' file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "core/trace.h"
#include "kernel/history_notice.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "records/histcsv.h"
#include "records/histfile.h"
#include "records/namelist.h"
#include "records/progchart.h"
#include "resources/menuids.h"
#include "shell/globals.h"

namespace {

using Bytes = std::vector<char>;
using Rows = std::vector<std::vector<std::string>>;

// A file that is missing or can't be opened gives an empty vector, not an error. The export test
// relies on this when it polls for a CSV that may not exist yet.
Bytes Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and the
// file closed by the end of the statement, before a game or SQLite opens the same path.
void Write(const std::string &path, const Bytes &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The rows of a query on the database at path, every value as text ("NULL" for none).
Rows Query(const std::string &path, const std::string &sql) {
    // A database that can't be opened and a statement that won't prepare both give no rows, just
    // like a query that finds nothing. Tests therefore compare with expected rows, so a failed
    // query can't pass for a match.
    sqlite3 *db = nullptr;
    Rows rows;
    // Opened read-only, so that a check never creates the history it is looking for.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                rows.emplace_back();
                for (int i = 0; i < sqlite3_column_count(s); ++i) {
                    // sqlite3_column_text returns a null pointer for an SQL NULL, which must not
                    // reach the string constructor. An empty text stays an empty string and so
                    // differs from "NULL".
                    const unsigned char *v = sqlite3_column_text(s, i);
                    rows.back().push_back(v ? reinterpret_cast<const char *>(v) : "NULL");
                }
            }
        sqlite3_finalize(s);
    }
    // SQLite usually hands back a connection even when opening fails, so the close stands outside
    // the success branch. Closing a null one does nothing.
    sqlite3_close(db);
    return rows;
}

// Gives each test a Windows folder of its own, with the students' file and the history in rexodata
// and the trace beside it. Tests play games through PlayGame, then judge the result from the files
// and the trace.
class HistoryTest : public ProgramTest {
protected:
    void SetUp() override {
        // Must be taken before UseWindowsDir overwrites the option, since TearDown puts this value
        // back.
        saved = w16::options().windowsDir;
        UseWindowsDir(NewWindowsDir("history"));
    }
    void TearDown() override {
        w16::trace::close();
        w16::options().windowsDir = saved;
        // -1 is the guest. With the record cleared too, no child stays signed in for the next
        // test.
        studentNumber = -1;
        memset(&gStudent, 0, sizeof gStudent);
    }
    // Also called in mid-test to start again in an empty folder. The trace must be closed first,
    // as this opens a new one. It returns void because the ASSERT macros need that, and a failing
    // one leaves this helper but not the test that called it.
    void UseWindowsDir(const std::string &folder) {
        ASSERT_FALSE(folder.empty());
        dir = folder;
        w16::options().windowsDir = dir;
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        tracePath = dir + "/trace.txt";
        ASSERT_TRUE(w16::trace::open(tracePath));
    }
    std::string students() const { return dir + "/rexodata/nbk.dat"; }
    std::string history() const { return dir + "/rexodata/history.db"; }
    // Students of these Windows-1252 names, with no scores.
    void WriteStudents(const std::vector<std::pair<std::string, std::string>> &names) const {
        Bytes bytes;
        for (const auto &[first, last] : names) {
            STUDENTDATA r{};
            // The record starts zeroed and at most size - 1 bytes are copied, so a name too long
            // for its field is cut but still ends in a zero.
            strncpy(r.name, first.c_str(), sizeof r.name - 1);
            strncpy(r.lastName, last.c_str(), sizeof r.lastName - 1);
            bytes.insert(bytes.end(), reinterpret_cast<char *>(&r), reinterpret_cast<char *>(&r) + sizeof r);
        }
        Write(students(), bytes);
    }
    // The trace's lines that start with prefix.
    std::vector<std::string> TraceLines(const std::string &prefix) const {
        std::vector<std::string> found;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            // The first word of a trace line is skipped and the prefix compared with what follows.
            // Lines come back without that word, and a line with no space is passed over. A prefix
            // also matches longer words, so end it with a space where that matters.
            size_t at = line.find(' ');
            if (at != std::string::npos && line.compare(at + 1, prefix.size(), prefix) == 0)
                found.push_back(line.substr(at + 1));
        }
        return found;
    }
    // The game of one activity as a game ends: its score stored for student.
    void PlayGame(int student, int module, int activity, int presentation, int correct, int tried, DWORD ms) {
        gPresentation = static_cast<short>(presentation);
        // The start is set back by ms, so the game seems to have lasted that long without waiting.
        // The unsigned subtraction still gives the right span if the tick count is smaller than
        // ms.
        gGameStart = GetTickCount() - ms;
        UpdateStudentScore(student, module, activity, correct, tried);
    }

    std::string saved, dir, tracePath;
};

TEST_F(HistoryTest, AGameOfANamedChildIsKeptWithItsActivityChoiceAndTime) {
    // The activities are numbered through both modules, four to each: module 2, activity 2 is kept
    // as 4 + 2 = 6.
    struct Case {
        int module, activity, presentation;
        const char *keptActivity, *keptChoice;
    } cases[] = {
        {1, 3, 2, "3", "NULL"}, // Odd 'n Even has no choice, whatever was chosen before
        {2, 2, 3, "6", "3"},    // Subtraction Facts of 5-9
        {2, 4, 1, "8", "1"},    // Division Facts of 1-5
        {1, 4, 0, "4", "NULL"},
    };
    WriteStudents({{"Zo\xEB", "Bront\xEB"}, {"Ann", ""}});
    const time_t before = time(nullptr);
    int k = 0;
    for (const Case &c : cases) {
        // Read anew before each game, so the comparison shows what this one game changed and would
        // catch a stray write to the other child's record.
        const Bytes file = Read(students());
        PlayGame(1, c.module, c.activity, c.presentation, 300 + k, 9, 42000 + 1000 * k);
        Bytes expected = file; // the students' file changes as it always did: two bytes, the low ones
        // Ann is record 1, so her record starts at byte 192. After 64 bytes of names come 8 bytes
        // a module, 2 an activity. Game 0 (module 1, activity 3) lands at 192 + 64 + 0 + 4 = 260,
        // where 300 is stored as 300 & 0xFF = 44, with the 9 tried in the next byte.
        expected[192 + 64 + 8 * (c.module - 1) + 2 * (c.activity - 1)] = static_cast<char>((300 + k) & 0xFF);
        expected[192 + 64 + 8 * (c.module - 1) + 2 * (c.activity - 1) + 1] = 9;
        EXPECT_EQ(Read(students()), expected) << "game " << k;
        ++k;
    }
    // Half a second, to show that seconds are rounded down to 0. This game is the other child's
    // and comes last, hence rows.back() below.
    PlayGame(0, 2, 1, 4, 5, 10, 500);
    const time_t after = time(nullptr);
    Rows rows = Query(history(),
                      "SELECT first_name, last_name, activity, choice, correct, tried, seconds, "
                      "finished_utc, utc_offset_minutes FROM games ORDER BY id");
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    struct tm local;
    localtime_r(&before, &local);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(rows[i][0] + "|" + rows[i][1], "Ann|") << i;
        EXPECT_EQ(rows[i][2], c.keptActivity) << i;
        EXPECT_EQ(rows[i][3], c.keptChoice) << i;
        EXPECT_EQ(rows[i][4], std::to_string(300 + i)) << i << ": the count itself, not its low byte";
        EXPECT_EQ(rows[i][5], "9") << i;
        EXPECT_EQ(rows[i][6], std::to_string(42 + i)) << i;
        EXPECT_GE(std::stoll(rows[i][7]), before) << i;
        EXPECT_LE(std::stoll(rows[i][7]), after) << i;
        // tm_gmtoff is in seconds and the history keeps minutes: an hour east of UTC is 3600 / 60
        // = 60.
        EXPECT_EQ(rows[i][8], std::to_string(local.tm_gmtoff / 60)) << i;
    }
    EXPECT_EQ(rows.back()[0] + "|" + rows.back()[1], "Zo\xC3\xAB|Bront\xC3\xAB") << "the names as UTF-8 text";
    EXPECT_EQ(rows.back()[3], "4");
    EXPECT_EQ(rows.back()[6], "0");
    EXPECT_EQ(Query(history(), "PRAGMA user_version"), Rows{{"1"}});
    // WAL mode is stored in the database file, so this separate connection sees it. It lets
    // readers and a writer work at once, which the export test at the end depends on.
    EXPECT_EQ(Query(history(), "PRAGMA journal_mode"), Rows{{"wal"}});
    EXPECT_EQ(TraceLines("history-append").size(), std::size(cases) + 1);
}

TEST_F(HistoryTest, GuestGamesAndScoresTheFileDidNotTakeAreNotKept) {
    WriteStudents({{"Ann", "Lee"}});
    PlayGame(-1, 1, 1, 0, 5, 9, 1000); // the guest
    PlayGame(3, 1, 2, 0, 5, 9, 1000);  // a record the file lacks: the guest takes it
    EXPECT_NE(::access(history().c_str(), F_OK), 0) << "a history made for games not kept";
    // A game that does count, to show that the missing file above came from the two refused games
    // and not from a history that never works.
    PlayGame(0, 1, 2, 0, 5, 9, 1000);
    EXPECT_EQ(Query(history(), "SELECT count(*) FROM games"), Rows{{"1"}});
}

// The ways the history can refuse a game while the students' file takes it.
enum class Refusal { ReadOnlyFile, FolderInItsPlace, LockedByAWriter, FullDisk };

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenNeverCostsTheScore) {
    const bool root = ::geteuid() == 0;
    for (Refusal refusal :
         {Refusal::ReadOnlyFile, Refusal::FolderInItsPlace, Refusal::LockedByAWriter, Refusal::FullDisk}) {
        SCOPED_TRACE(static_cast<int>(refusal));
        // The previous round's trace is still open in its own folder and has to be closed before
        // UseWindowsDir opens the next.
        w16::trace::close();
        UseWindowsDir(NewWindowsDir("refused"));
        std::string mounted;
        if (refusal == Refusal::FullDisk) {
            if (!root) continue; // a small file system of its own needs the superuser
            // Only rexodata is on the small file system. The trace lies one folder up, so the
            // failure can still be written to it.
            mounted = dir + "/rexodata";
            ASSERT_EQ(::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=64k"), 0) << strerror(errno);
        }
        WriteStudents({{"Ann", "Lee"}});
        sqlite3 *locker = nullptr;
        switch (refusal) {
        case Refusal::ReadOnlyFile:
            // Creates the history, so that there is a file to take the write permission from.
            PlayGame(0, 1, 1, 0, 1, 9, 1000);
            ::chmod(history().c_str(), 0444);
            if (root) { // played as another user: the folder and the students' file are theirs, the history not
                ::chmod(dir.c_str(), 0755);
                ASSERT_EQ(::chown((dir + "/rexodata").c_str(), 65534, 65534), 0);
                ASSERT_EQ(::chown(students().c_str(), 65534, 65534), 0);
            }
            break;
        case Refusal::FolderInItsPlace: ::mkdir(history().c_str(), 0755); break;
        case Refusal::LockedByAWriter:
            PlayGame(0, 1, 1, 0, 1, 9, 1000);
            // A second connection holds the write lock while the game is played. The game before
            // it made the database, so there is something to lock.
            ASSERT_EQ(sqlite3_open(history().c_str(), &locker), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
            break;
        case Refusal::FullDisk: {
            // what is left holds the students' file's new copy, not a database
            Bytes filler(64 * 1024, 'x');
            // 52 of the 64 KB are taken, which leaves at most 12 KB for the students' file and
            // anything the history tries to create.
            std::ofstream(mounted + "/filler", std::ios::binary).write(filler.data(), 52 * 1024);
            break;
        }
        }
        // Counted just before the game, so that a failure traced while setting up is not taken for
        // this one.
        const std::vector<std::string> before = TraceLines("history-failed");
        // Gives 0 for success, in the manner of an exit status, since RunAsUser takes the same
        // function. The score is read back from the file: module 2, activity 3 has its pair at 8 *
        // 1 + 2 * 2 = 12 and 13.
        auto play = [&] {
            PlayGame(0, 2, 3, 2, 7, 8, 1000);
            STUDENTDATA r;
            ReadStudentRecord(0, &r);
            return r.results[12] == 7 && r.results[13] == 8 ? 0 : 1;
        };
        // the permissions hold for a user, not for the superuser
        const int result = refusal == Refusal::ReadOnlyFile ? RunAsUser(play) : play();
        // Closed after the game and not before, as closing rolls the transaction back and frees
        // the lock.
        if (locker) sqlite3_close(locker);
        EXPECT_EQ(result, 0) << "the score is in the students' file";
        EXPECT_EQ(TraceLines("history-failed").size(), before.size() + 1) << "one trace line for the game";
        if (!mounted.empty()) ::umount2(mounted.c_str(), MNT_DETACH);
    }
}

TEST_F(HistoryTest, AProblemIsToldOnceEachKindInARun) {
    WriteStudents({{"Ann", "Lee"}});
    ::mkdir(history().c_str(), 0755);
    char detail[256];
    // A folder stands where the database should be, so both games fail in the same way. They must
    // leave one notice between them, and taking it must clear it.
    PlayGame(0, 1, 1, 0, 1, 9, 1000);
    PlayGame(0, 1, 2, 0, 1, 9, 1000);
    EXPECT_EQ(TakeHistoryNotice(detail, sizeof detail), HISTORY_NOT_KEPT);
    EXPECT_STRNE(detail, "") << "the reason";
    EXPECT_EQ(TakeHistoryNotice(detail, sizeof detail), HISTORY_FINE) << "two failures, one notice";
    PlayGame(0, 1, 3, 0, 1, 9, 1000);
    EXPECT_EQ(TakeHistoryNotice(detail, sizeof detail), HISTORY_FINE) << "told again";
    EXPECT_EQ(TraceLines("history-failed").size(), 3u) << "each failure traced";

    // at the next Teacher command, before it runs, in a message box; the
    // child's dialog after it is cancelled
    w16::kernel::forgetHistoryNotices();
    // With the earlier notices forgotten, this failure counts as the first of its kind and leaves
    // a notice for the menu command to show.
    PlayGame(0, 1, 4, 0, 1, 9, 1000);
    // Queued beforehand because SendMessage does not return until the command is done, message box
    // and dialog included. RETURN answers the box, ESCAPE the dialog.
    QueueScript({"key RETURN", "key ESCAPE"});
    SendMessage(GetParent(theWindow), WM_COMMAND, IDM_PROGRESS_OVER_TIME, 0);
    ClearScript();
    std::vector<std::string> boxes = TraceLines("messagebox \"History of Games\"");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Its score is in the students' file."), std::string::npos) << boxes[0];
}

TEST_F(HistoryTest, ABrokenHistoryIsMovedAsideAndANewOneBegun) {
    struct Case {
        const char *what;
        std::function<void(const std::string &)> breakIt;
    } cases[] = {
        {"not a database", [](const std::string &p) { Write(p, Bytes(5000, 'g')); }},
        {"a database's header over garbage",
         [](const std::string &p) {
             Bytes b(8192, '\x5A');
             // The 15 letters and their closing zero make up the 16 bytes by which SQLite knows
             // its files. What follows is still garbage.
             memcpy(b.data(), "SQLite format 3", 16);
             Write(p, b);
         }},
        {"a database with pages overwritten",
         [](const std::string &p) {
             // Builds a sound history with 2000 games and the version number the program itself
             // writes, then spoils 3000 bytes in the middle. The first page stays whole, so the
             // damage does not show in the header.
             sqlite3 *db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE games (id INTEGER PRIMARY KEY, first_name TEXT, last_name TEXT, activity, "
                          "choice, correct, tried, finished_utc, utc_offset_minutes, seconds);"
                          "CREATE INDEX i ON games (first_name, last_name, activity, id);"
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 2000) "
                          "INSERT INTO games SELECT k, 'A' || k, 'B', 1, NULL, 1, 2, 0, 0, 0 FROM n;"
                          "PRAGMA user_version = 1;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             Bytes b = Read(p);
             for (size_t at = b.size() / 2; at < b.size() / 2 + 3000; ++at) b[at] = '\x11';
             Write(p, b);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w16::trace::close();
        UseWindowsDir(NewWindowsDir("broken"));
        WriteStudents({{"Ann", "Lee"}});
        c.breakIt(history());
        // Taken before the game, as the program will move this file away. The copy is compared
        // byte for byte with the one set aside.
        const Bytes broken = Read(history());
        PlayGame(0, 1, 1, 0, 4, 9, 1000);
        std::vector<std::string> moved = TraceLines("history-moved-aside ");
        ASSERT_EQ(moved.size(), 1u);
        const std::string aside = moved[0].substr(strlen("history-moved-aside "));
        EXPECT_TRUE(std::regex_match(aside, std::regex(".*/rexodata/history\\.db\\.broken-\\d{8}-\\d{6}"))) << aside;
        EXPECT_EQ(Read(aside), broken) << "kept as it was";
        // The new history holds just the game that met the broken one. Nothing is carried over,
        // not even from the case with 2000 games.
        EXPECT_EQ(Query(history(), "SELECT first_name, correct FROM games"), (Rows{{"Ann", "4"}}));
        char detail[256];
        EXPECT_EQ(TakeHistoryNotice(detail, sizeof detail), HISTORY_MOVED_ASIDE);
        EXPECT_EQ(aside, detail);
        // A notice is given once for each kind, so without this the next case would be told
        // nothing.
        w16::kernel::forgetHistoryNotices();
    }
}

TEST_F(HistoryTest, DeleteNameTakesTheChildsGamesAndNoOneElses) {
    // two display texts alike: the names themselves tell the children apart
    WriteStudents({{"Ann Marie", "Lee"}, {"Ann", "Marie Lee"}, {"Ben", "Fox"}});
    // Two games each for the two children who look alike and one for Ben, so the counts left show
    // whose games went.
    for (int student : {0, 1, 2, 0, 1}) PlayGame(student, 1, 1, 0, student + 1, 9, 1000);
    // inside the name list: the line of record 0 struck, then the dialog left
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT id, DWORD) {
        // The timer fires inside the dialog's own message loop. It is stopped first so that it
        // can't strike a second name if messages are handled during the work below.
        KillTimer(nullptr, id);
        HWND dialog = GetActiveWindow();
        for (int line = 0; line < 3; ++line)
            if (RecordOfLine(dialog, line) == 0) {
                // The line is looked up by its record, because the two like names can't be told
                // apart by their text and a line's number need not be its record's.
                StrikeNameFromList(dialog, line);
                break;
            }
        EndDialog(dialog, 0);
    });
    DoNameList(theWindow);
    EXPECT_EQ(Query(history(), "SELECT first_name, last_name, count(*) FROM games GROUP BY 1, 2 ORDER BY 1"),
              (Rows{{"Ann", "Marie Lee", "2"}, {"Ben", "Fox", "1"}}));
    EXPECT_EQ(TraceLines("history-delete 2").size(), 1u);
}

TEST_F(HistoryTest, TheHistoryFileHoldsEveryGameOldestFirst) {
    UINT length = 0;
    HGLOBAL empty = FormatHistory(&length);
    ASSERT_TRUE(empty) << "no history yet: the header alone";
    const std::string header =
        "\xEF\xBB\xBF"
        "First name,Last name,Activity,Choice,Correct,Tried,Finished,Seconds\r\n";
    // Compared by the length given back, so anything extra inside it would show. The block belongs
    // to the caller, who unlocks and frees it.
    EXPECT_EQ(std::string(static_cast<const char *>(GlobalLock(empty)), length), header);
    GlobalUnlock(empty);
    GlobalFree(empty);

    // The first name needs changing to UTF-8. The last name holds a comma and quotes, so its field
    // must be quoted and the quotes inside it doubled. Ben has no last name, which leaves an empty
    // field.
    WriteStudents({{"Zo\xEB", "Ann, \"Jo\""}, {"Ben", ""}});
    PlayGame(0, 2, 3, 2, 10, 10, 61000);
    PlayGame(1, 1, 3, 0, 0, 0, 0);
    PlayGame(0, 1, 4, 0, 3, 9, 5000);
    const std::string path = dir + "/history.csv";
    ASSERT_EQ(WriteHistoryFile(path.c_str()), SCORES_WRITTEN);
    const Bytes file = Read(path);
    const std::string text(file.begin(), file.end());
    ASSERT_EQ(text.compare(0, header.size(), header), 0);
    // The brackets capture the time, so each of the three rows gives one group. m[1] is the oldest
    // game's.
    const std::string time = "(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d)";
    std::smatch m;
    const std::string rows = text.substr(header.size());
    ASSERT_TRUE(std::regex_match(rows, m,
                                 std::regex("Zo\xC3\xAB,\"Ann, \"\"Jo\"\"\",Times Tables,3-7,10,10," + time +
                                            ",61\r\n"
                                            "Ben,,Odd 'n Even,,0,0," +
                                            time +
                                            ",0\r\n"
                                            "Zo\xC3\xAB,\"Ann, \"\"Jo\"\"\",Fractions,,3,9," +
                                            time + ",5\r\n")))
        << rows;
    // the local time of the finish, with its offset
    const Rows kept = Query(history(), "SELECT finished_utc, utc_offset_minutes FROM games ORDER BY id LIMIT 1");
    // Adding the kept offset to the UTC time and then formatting with gmtime_r gives the local
    // clock time of the finish, whatever zone the test runs in. An offset of 60 minutes adds 3600
    // seconds.
    const time_t finished = std::stoll(kept[0][0]) + 60 * std::stoll(kept[0][1]);
    char expected[32];
    struct tm t;
    gmtime_r(&finished, &t);
    strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%S", &t);
    // The first 19 characters are the date and time. The offset after them is checked for its form
    // by the pattern above.
    EXPECT_EQ(m[1].str().substr(0, 19), expected);
}

TEST_F(HistoryTest, AChartHoldsTheChildsLastTwentyGamesOfEachActivityOldestFirst) {
    WriteStudents({{"Ann", "Lee"}, {"Ann", "Leeds"}});
    // Five games more than the chart holds, so the first five (k = 0 to 4) must drop out.
    for (int k = 0; k < 25; ++k) PlayGame(0, 2, 2, 1, k % 10, 9, 1000);
    PlayGame(0, 1, 4, 0, 0, 0, 1000); // left before a problem was tried
    // Another Ann, whose last name merely begins with Lee. If names were matched by their
    // beginning, her 9 would take the last place in the chart.
    PlayGame(1, 2, 2, 1, 9, 9, 1000);
    static CHARTDATA data;
    ASSERT_TRUE(ReadChartData("Ann", "Lee", &data));
    const int expected[CHART_ACTIVITIES] = {0, 0, 0, 1, 0, CHART_GAMES, 0, 0};
    for (int a = 0; a < CHART_ACTIVITIES; ++a) EXPECT_EQ(data.nGames[a], expected[a]) << "activity " << a + 1;
    for (int i = 0; i < CHART_GAMES; ++i) {
        // Place i holds game k = i + 5: place 0 has 5 correct and place 19, from k = 24, has 4.
        EXPECT_EQ(data.games[5][i].correct, (i + 5) % 10) << "game " << i << ": the last twenty, oldest first";
        // Whole-number division: 5 of 9 is 500 / 9 = 55.
        EXPECT_EQ(PercentOf(&data.games[5][i]), (i + 5) % 10 * 100 / 9);
    }
    // Nothing was tried in this game, so the percentage must be 0 and not a division by zero.
    EXPECT_EQ(PercentOf(&data.games[3][0]), 0);
    // A name without games is a success with empty counts. The same data is used again, so the
    // call must also clear what Ann's chart left in it.
    ASSERT_TRUE(ReadChartData("Nobody", "", &data));
    for (int a = 0; a < CHART_ACTIVITIES; ++a) EXPECT_EQ(data.nGames[a], 0);
}

TEST_F(HistoryTest, AnExportRunningWhileAChildPlaysNeverMakesAWriteFail) {
    WriteStudents({{"Ann", "Lee"}});
    // Makes the history before the fork, so that the reader has a real database to export from its
    // first round.
    PlayGame(0, 1, 1, 0, 1, 9, 1000);
    const std::string csv = dir + "/loop.csv";
    pid_t reader = ::fork();
    if (reader == 0) {
        // Never returns, so the child process can't run on into the rest of the test. The parent
        // ends it with SIGKILL.
        for (;;) WriteHistoryFile(csv.c_str());
    }
    ASSERT_GT(reader, 0);
    while (Read(csv).empty()) ::usleep(1000);
    int kept = 0;
    for (int game = 0; game < 300; ++game) {
        gGameStart = GetTickCount();
        GAMERECORD g{};
        strcpy(g.firstName, "Ann");
        strcpy(g.lastName, "Lee");
        g.activity = 1 + game % 8;
        // Called directly, without the students' file, so that its result can be counted: 1 for
        // each game kept. The 300 games must add up to 300 while the other process goes on
        // reading.
        kept += AppendGameRecord(history().c_str(), &g);
    }
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    EXPECT_EQ(kept, 300);
    EXPECT_TRUE(TraceLines("history-failed").empty());
}

} // namespace
