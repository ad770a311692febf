// The students' file killed in the middle of its changes: a child process
// adds, deletes and records scores without end, is killed (SIGKILL) at a
// random moment, and the file must then be exactly as it was before the
// change under way or exactly as after it. A score also goes to the history
// of games, which must then be a whole database holding one game for every
// score stored, and maybe the one under way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "records/namelist.h"
#include "shell/globals.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Being size_t, this makes every byte offset below an unsigned product, so int record numbers are
// widened before they index the file.
constexpr size_t kRecord = STUDENT_RECORD_SIZE;

// What the child has begun and finished, seen by the parent after the kill.
struct Progress {
    // started is stored before change k touches anything and done after it has returned, so equal
    // values mean change k is complete and done == started - 1 means it was cut short. -1 means
    // that no change has begun. The object lives in memory shared by both processes, hence the
    // atomics.
    std::atomic<long> started{-1}, done{-1};
};

enum class Work { AddsAndDeletes, Deletes, Scores };

const char *WorkName(Work w) {
    return w == Work::Scores ? "Scores" : w == Work::Deletes ? "Deletes" : "AddsAndDeletes";
}
void PrintTo(Work w, std::ostream *out) { *out << WorkName(w); }

// The file as the program keeps it, changed the way the program changes it.
struct Model {
    Bytes file;
    int listed = 0; // students in the list: records up to the first without a name

    // The size test comes first so that the byte after the last record is not read. Thirty records
    // that each start with a letter give listed = 30.
    explicit Model(Bytes bytes) : file(std::move(bytes)) {
        while ((listed + 1) * kRecord <= file.size() && file[listed * kRecord]) ++listed;
    }
    uint8_t *Record(int i) { return &file[static_cast<size_t>(i) * kRecord]; }
    // Reuses the slot that an earlier Delete left at the end of the list and grows the file only
    // when there is none: from 30 full records the first Add makes 31. The memset wipes what the
    // deleted student left there and also supplies the terminator that memcpy does not copy.
    void Add(const std::string &name) {
        if (file.size() < (listed + 1) * kRecord) file.resize((listed + 1) * kRecord);
        std::memset(Record(listed), 0, kRecord);
        std::memcpy(Record(listed), name.c_str(), name.size());
        ++listed;
    }
    // Closes the gap by moving the later records down one: with 31 listed and s = 6, 24 records
    // move. The file keeps its length, and the freed last slot loses only the first byte of each
    // name. Its other bytes stay, and the comparison with the real file covers them too.
    void Delete(int s) {
        std::memmove(Record(s), Record(s + 1), (listed - 1 - s) * kRecord);
        Record(listed - 1)[0] = 0;
        Record(listed - 1)[32] = 0;
        --listed;
    }
    // activity counts from 1 and takes two bytes from offset 64, correct before tried: activity 4
    // lies at bytes 70 and 71.
    void Score(int which, int activity, int correct, int tried) {
        Record(which)[64 + (activity - 1) * 2] = static_cast<uint8_t>(correct);
        Record(which)[65 + (activity - 1) * 2] = static_cast<uint8_t>(tried);
    }
};

// Change number k of a kind of work; the same in the child and in the model.
struct Change {
    enum { Add, Delete, Score } kind;
    int which = 0, activity = 1, correct = 0, tried = 0;
    std::string name;
};
// Depends on nothing but its arguments, so the parent can replay what the child did from the
// number alone. listed must be above zero, as it is a divisor. Scores with 30 students: k = 1
// picks record 11, k = 2 record 22. The remainders by 251 and 253 keep the scores within one byte.
Change ChangeNumber(Work work, long k, int listed) {
    Change c{};
    if (work == Work::Scores) {
        c.kind = Change::Score;
        c.which = static_cast<int>((k * 101) % listed);
        c.activity = static_cast<int>(1 + k % 4);
        c.correct = static_cast<int>(k % 251);
        c.tried = static_cast<int>((k * 7) % 253);
    } else if (work == Work::AddsAndDeletes && k % 2 == 0) {
        // Even numbers add and odd ones delete, so a list of 30 swings between 30 and 31 and the
        // child can go on without end.
        c.kind = Change::Add;
        char name[16];
        wsprintf(name, "K%05ld", k);
        c.name = name;
    } else {
        c.kind = Change::Delete;
        // Bounded by MAX_LISTED_NAMES as well, because the child deletes through a line of the
        // list box and not by record number.
        c.which = static_cast<int>((k * 37) % std::min(listed, MAX_LISTED_NAMES));
    }
    return c;
}

void Apply(Model &m, const Change &c) {
    switch (c.kind) {
    case Change::Add: m.Add(c.name); break;
    case Change::Delete: m.Delete(c.which); break;
    case Change::Score: m.Score(c.which, c.activity, c.correct, c.tried); break;
    }
}

// In the child, inside the name list: the same changes through the program.
[[noreturn]] void ChangeForever(HWND dlg, Work work, Progress *progress) {
    for (long k = 0;; ++k) {
        // nNames must equal the model's listed at the same k, or the two sides would pick
        // different records.
        Change c = ChangeNumber(work, k, nNames);
        // Must come before the change. Stored later, a kill inside the change would look like one
        // between changes, and the parent would compare with the wrong image.
        progress->started = k;
        switch (c.kind) {
        case Change::Add:
            lstrcpy(studentName, c.name.c_str());
            // An empty last name matches the zeros that Model::Add leaves at offset 32.
            lastName[0] = '\0';
            AddNameToList(dlg);
            break;
        case Change::Delete: {
            // the line of that record, by its text: every student's differs
            char wanted[DISPLAY_TEXT_SIZE], text[DISPLAY_TEXT_SIZE];
            // The pointer is used only while the block is locked; the text is copied into wanted
            // before the list is changed.
            const STUDENTDATA *records = static_cast<const STUDENTDATA *>(GlobalLock(hData));
            wsprintf(wanted, "%s %s", records[c.which].name, records[c.which].lastName);
            GlobalUnlock(hData);
            for (int line = 0; line < SendDlgItemMessage(dlg, 101, LB_GETCOUNT, 0, 0); ++line) {
                SendDlgItemMessage(dlg, 101, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
                if (lstrcmp(text, wanted) == 0) {
                    // Leaves the loop at once, since the strike changes the list being walked. If
                    // no line matched, nothing would be struck, yet done would still advance and
                    // the parent would report the difference.
                    StrikeNameFromList(dlg, line);
                    break;
                }
            }
            break;
        }
        case Change::Score: UpdateStudentScore(c.which, 1, c.activity, c.correct, c.tried); break;
        }
        progress->done = k;
    }
}

// The number a query on the open database db answers, or -1.
long Number(sqlite3 *db, const char *sql) {
    sqlite3_stmt *s = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// The history's games, or -1 when it is not a whole database. None yet when
// a kill came before its first game was kept: no file, or no table.
long GamesInHistory(const std::string &path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    sqlite3 *db = nullptr;
    long games = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        Number(db, "SELECT integrity_check = 'ok' FROM pragma_integrity_check") == 1)
        games = Number(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'games'") == 1
                    ? Number(db, "SELECT count(*) FROM games")
                    : 0;
    sqlite3_close(db);
    return games;
}

// Globals, because a timer callback has no argument for them. They are set before the fork, so the
// child inherits them, and gProgress points at the shared mapping in both processes.
Work gWork;
Progress *gProgress;
// Runs from the message loop of the name list, when the dialog is the active window. The timer is
// removed first, as this call never returns and one start is enough.
void StartChanging(HWND, UINT, UINT id, DWORD) {
    KillTimer(nullptr, id);
    ChangeForever(GetActiveWindow(), gWork, gProgress);
}

class RecordsKillTest : public ProgramTest, public testing::WithParamInterface<std::tuple<Work, int>> {
protected:
    void SetUp() override {
        saved = w16::options().windowsDir;
        dir = NewWindowsDir("kill");
        ASSERT_FALSE(dir.empty());
        w16::options().windowsDir = dir;
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        // MAP_SHARED lets the parent see the child's stores, and they outlast the child. With a
        // private mapping the parent would go on reading -1 and wait for ever.
        void *shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        progress = new (shared) Progress;
    }
    void TearDown() override {
        ::munmap(progress, sizeof(Progress));
        w16::options().windowsDir = saved;
    }
    std::string path() const { return dir + "/rexodata/nbk.dat"; }
    void WriteFile(const Bytes &b) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any child opens it.
        std::ofstream(path(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A file that cannot be opened reads as empty, which equals neither image.
    Bytes ReadFile() const {
        std::ifstream in(path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Gives each student a different name and score bytes that vary with the record, so a
    // misplaced record shows: number 2 is "S00002 L6" with bytes from 66 up. Values above 255 wrap
    // to a byte.
    static Bytes Students(int n) {
        Bytes b(static_cast<size_t>(n) * kRecord);
        for (int i = 0; i < n; ++i) {
            uint8_t *r = &b[i * kRecord];
            wsprintf(reinterpret_cast<char *>(r), "S%05d", i);
            wsprintf(reinterpret_cast<char *>(r + 32), "L%d", i * 3);
            for (size_t j = 64; j < 80; ++j) r[j] = static_cast<uint8_t>(i + j);
        }
        return b;
    }

    std::string saved, dir;
    Progress *progress = nullptr;
};

TEST_P(RecordsKillTest, AfterAKillTheFileIsTheOneBeforeOrAfterTheChange) {
    auto [work, records] = GetParam();
    const Bytes initial = Students(records);
    std::mt19937 chance(static_cast<unsigned>(records * 31 + static_cast<int>(work)));
    int during = 0; // kills that fell inside a change
    const int kills = 100;
    const std::string history = dir + "/rexodata/history.db";
    long games = 0; // in the history before the trial
    for (int trial = 0; trial < kills; ++trial) {
        WriteFile(initial);
        progress->started = -1;
        progress->done = -1;
        gWork = work;
        gProgress = progress;
        pid_t child = ::fork();
        if (child == 0) {
            SetTimer(nullptr, 0, 1, StartChanging);
            DoNameList(theWindow);
            ::_exit(1);
        }
        ASSERT_GT(child, 0);
        while (progress->started < 0) ::usleep(100);
        ::usleep(std::uniform_int_distribution<int>(0, 20000)(chance));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

        long k = progress->started, done = progress->done;
        Model model(initial);
        for (long i = 0; i < k; ++i) Apply(model, ChangeNumber(work, i, model.listed));
        const Bytes before = model.file;
        Apply(model, ChangeNumber(work, k, model.listed));
        const Bytes &after = model.file;
        Bytes seen = ReadFile();
        if (done == k) {
            ASSERT_EQ(seen, after) << "trial " << trial << ": change " << k << " was finished";
        } else {
            ++during;
            ASSERT_TRUE(seen == before || seen == after)
                << "trial " << trial << ": killed during change " << k << ", the file is neither image (" << seen.size()
                << " bytes; before " << before.size() << ", after " << after.size() << ")";
        }
        if (work != Work::Scores) continue;
        const long now = GamesInHistory(history);
        ASSERT_GE(now, 0) << "trial " << trial << ": the history is not a whole database after the kill";
        if (done == k) ASSERT_EQ(now, games + k + 1) << "trial " << trial << ": every score stored is a game kept";
        else
            ASSERT_TRUE(now == games + k || now == games + k + 1)
                << "trial " << trial << ": " << now - games << " games kept for " << k << " scores stored";
        games = now;
    }
    EXPECT_GT(during, kills / 10) << "the kills fell inside changes";
    RecordProperty("kills_during_a_change", during);
}

// Builds names such as AddsAndDeletesOf30Records, from letters and digits only, as test names
// require.
std::string NameOf(const testing::TestParamInfo<std::tuple<Work, int>> &param) {
    return std::string(WorkName(std::get<0>(param.param))) + "Of" + std::to_string(std::get<1>(param.param)) +
           "Records";
}

INSTANTIATE_TEST_SUITE_P(Files, RecordsKillTest,
                         testing::Values(std::make_tuple(Work::AddsAndDeletes, 30), std::make_tuple(Work::Scores, 30),
                                         std::make_tuple(Work::Deletes, 3000), std::make_tuple(Work::Scores, 3000)),
                         NameOf);

} // namespace
