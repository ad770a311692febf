// The history of games in SQLite: every query of it is in this file.
//
// Each call opens the file, does its work in one transaction and closes it,
// as the students' file is used. On the desktop the database is in WAL mode,
// so that a reader (an export while a child plays) never blocks a write, and
// synchronous=FULL: a game counts once it reached the disk, the rule every
// file the program writes keeps. The browser's file system has one user and
// nothing to flush; there the journal is the plain rollback file and each
// change is made to last by the storage sync.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "core/trace.h"
#include "gdi/font.h"
#include "history.h"
#include "kernel/history_notice.h"
#include "kernel/new_file.h"
#include "kernel/paths.h"
#include "kernel/storage.h"

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyMilliseconds = 2000;

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS games ("
    " id INTEGER PRIMARY KEY,"
    " first_name TEXT NOT NULL,"
    " last_name TEXT NOT NULL,"
    " activity INTEGER NOT NULL CHECK (activity BETWEEN 1 AND 8),"
    " choice INTEGER,"
    " correct INTEGER NOT NULL,"
    " tried INTEGER NOT NULL,"
    " finished_utc INTEGER NOT NULL,"
    " utc_offset_minutes INTEGER NOT NULL,"
    " seconds INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS games_of_student ON games (first_name, last_name, activity, id);";

const char kColumns[] =
    "first_name, last_name, activity, choice, correct, tried, finished_utc, utc_offset_minutes, "
    "seconds";

// The notice for the grown-up: the first problem not told yet, each kind once a run.
struct Notice {
    int pending = HISTORY_FINE;
    std::string detail;
    bool told[4] = {};
} gNotice;

// Files checked whole in this run; a check reads every page, so once is enough.
std::set<std::string> gChecked;

void note(int kind, const std::string &detail) {
    if (gNotice.told[kind] || gNotice.pending != HISTORY_FINE) return;
    gNotice.pending = kind;
    gNotice.detail = detail;
}

std::string utf8Of(const char *ansi) { return w16::gdi::utf8Of1252(ansi, std::strlen(ansi)); }

// UTF-8 text back in Windows-1252; a character it lacks becomes '?'.
void ansiOf(const unsigned char *utf8, char *out, size_t room) {
    static unsigned char byteOf[0x2200]; // the characters of 1252 are all below U+2200
    static bool made = false;
    if (!made) {
        for (int b = 255; b > 0; --b) {
            uint32_t u = w16::gdi::unicodeOf1252(static_cast<uint8_t>(b));
            if (u < sizeof byteOf) byteOf[u] = static_cast<unsigned char>(b);
        }
        made = true;
    }
    size_t n = 0;
    for (const unsigned char *p = utf8 ? utf8 : reinterpret_cast<const unsigned char *>(""); *p && n + 1 < room;) {
        uint32_t u = *p++;
        int more = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : u >= 0xC0 ? 1 : 0;
        if (more) u &= 0x3F >> more;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more) u = (u << 6) | (*p++ & 0x3F);
        out[n++] = static_cast<char>(u < sizeof byteOf && byteOf[u] ? byteOf[u] : '?');
    }
    out[n] = '\0';
}

// "YYYY-MM-DDTHH:MM:SS+HH:MM" for a time and the offset of its local time.
void isoText(long long finished, int offsetMinutes, char *out) {
    time_t local = static_cast<time_t>(finished + offsetMinutes * 60LL);
    struct tm t;
    gmtime_r(&local, &t);
    int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64]; // room for any year the fields can hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    std::strncpy(out, text, HISTORY_TIME_SIZE - 1);
    out[HISTORY_TIME_SIZE - 1] = '\0';
}

bool broken(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// One open connection, closed with the object.
class Database {
public:
    ~Database() { sqlite3_close(db_); }
    sqlite3 *db() const { return db_; }
    int code() const { return code_; }
    std::string error() const { return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code_); }

    // Opens path; with create a missing file is made and the schema set up.
    int open(const std::string &path, bool create) {
        int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        code_ = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (code_ == SQLITE_OK) code_ = sqlite3_busy_timeout(db_, kBusyMilliseconds);
        if (code_ == SQLITE_OK && !gChecked.count(path)) code_ = checkWhole();
        if (code_ == SQLITE_OK) gChecked.insert(path);
#ifdef __EMSCRIPTEN__
        if (code_ == SQLITE_OK) code_ = exec("PRAGMA journal_mode=DELETE");
#else
        if (code_ == SQLITE_OK && create) code_ = exec("PRAGMA journal_mode=WAL");
#endif
        if (code_ == SQLITE_OK) code_ = exec("PRAGMA synchronous=FULL");
        if (code_ == SQLITE_OK && create) code_ = setUpSchema();
        return code_;
    }

    int exec(const char *sql) {
        code_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return code_;
    }

    // A statement to step; null (with code()) when it cannot be made.
    sqlite3_stmt *prepare(const char *sql) {
        sqlite3_stmt *s = nullptr;
        code_ = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        return s;
    }

    // Steps a statement that returns no rows, and finalizes it.
    int run(sqlite3_stmt *s) {
        int step = s ? sqlite3_step(s) : code_;
        int done = sqlite3_finalize(s);
        code_ = step == SQLITE_DONE ? done : step;
        return code_;
    }

private:
    int checkWhole() {
        sqlite3_stmt *s = prepare("PRAGMA integrity_check");
        if (!s) return code_;
        int step = sqlite3_step(s);
        bool ok = step == SQLITE_ROW &&
                  std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "ok") == 0;
        sqlite3_finalize(s);
        if (step != SQLITE_ROW && step != SQLITE_DONE) return step;
        return ok ? SQLITE_OK : SQLITE_CORRUPT;
    }

    int setUpSchema() {
        sqlite3_stmt *s = prepare("PRAGMA user_version");
        if (!s) return code_;
        int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        if (version == kSchemaVersion) return SQLITE_OK;
        if (version != 0) return code_ = SQLITE_MISMATCH; // a later program's file: left alone
        if (exec("BEGIN IMMEDIATE") != SQLITE_OK) return code_;
        std::string sql = std::string(kSchema) + "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT";
        if (exec(sql.c_str()) != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return code_;
    }

    sqlite3 *db_ = nullptr;
    int code_ = SQLITE_OK;
};

// The broken file and its log under "NAME.broken-YYYYMMDD-HHMMSS": its new name.
std::string moveAside(const std::string &path) {
    char stamp[32];
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    std::strftime(stamp, sizeof stamp, ".broken-%Y%m%d-%H%M%S", &t);
    std::string aside = path + stamp;
    for (int n = 2; !w16::kernel::renameKeepingTaken(path, aside); ++n) {
        if (errno != EEXIST || n > 99) return "";
        aside = path + stamp + "-" + std::to_string(n);
    }
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path + "-shm").c_str()); // an index of the log, remade from it
    return aside;
}

// Runs work on the open history in path; a broken file is moved aside and
// the work done once more on a new one. false with the trace and the notice.
template <typename Work> bool withHistory(const char *what, LPCSTR file, bool create, Work work) {
    std::string path = w16::kernel::hostPath(file ? file : "");
    struct stat st;
    if (!create && ::stat(path.c_str(), &st) != 0 && errno == ENOENT) return true; // no history: no games
    for (int attempt = 0;; ++attempt) {
        Database db;
        int code = db.open(path, create);
        if (code == SQLITE_OK) code = work(db);
        if (code == SQLITE_OK && (!create || w16::kernel::persistChanges())) return true;
        if (broken(code) && attempt == 0) {
            std::string aside = moveAside(path);
            if (!aside.empty()) {
                gChecked.erase(path);
                w16::trace::line("history-moved-aside " + aside);
                note(HISTORY_MOVED_ASIDE, aside);
                w16::kernel::persistChanges(); // the browser's storage keeps the move
                if (!create) return true;      // the new history holds nothing yet
                continue;
            }
        }
        std::string reason = code == SQLITE_OK ? "the storage did not keep it" : db.error();
        w16::trace::line(std::string("history-failed ") + what + ": " + reason);
        note(create ? HISTORY_NOT_KEPT : HISTORY_NOT_READ, reason);
        return false;
    }
}

void bindName(sqlite3_stmt *s, int at, const char *ansi) {
    std::string text = utf8Of(ansi ? ansi : "");
    sqlite3_bind_text(s, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A row of kColumns.
void readRow(sqlite3_stmt *s, GAMERECORD *g) {
    ansiOf(sqlite3_column_text(s, 0), g->firstName, sizeof g->firstName);
    ansiOf(sqlite3_column_text(s, 1), g->lastName, sizeof g->lastName);
    g->activity = sqlite3_column_int(s, 2);
    g->choice = sqlite3_column_int(s, 3);
    g->correct = sqlite3_column_int(s, 4);
    g->tried = sqlite3_column_int(s, 5);
    g->finished = sqlite3_column_int64(s, 6);
    g->utcOffset = sqlite3_column_int(s, 7);
    g->seconds = static_cast<DWORD>(sqlite3_column_int64(s, 8));
    isoText(g->finished, g->utcOffset, g->finishedText);
}

} // namespace

void w16::kernel::forgetHistoryNotices() { gNotice = Notice(); }

extern "C" {

BOOL AppendGameRecord(LPCSTR lpszFile, LPGAMERECORD g) {
    if (!g) return FALSE;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    g->finished = now;
    g->utcOffset = static_cast<int>(local.tm_gmtoff / 60);
    isoText(g->finished, g->utcOffset, g->finishedText);
    bool kept = withHistory("append", lpszFile, true, [&](Database &db) {
        std::string sql = std::string("INSERT INTO games (") + kColumns + ") VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)";
        sqlite3_stmt *s = db.prepare(sql.c_str());
        if (!s) return db.code();
        bindName(s, 1, g->firstName);
        bindName(s, 2, g->lastName);
        sqlite3_bind_int(s, 3, g->activity);
        if (g->choice > 0) sqlite3_bind_int(s, 4, g->choice);
        else sqlite3_bind_null(s, 4);
        sqlite3_bind_int(s, 5, g->correct);
        sqlite3_bind_int(s, 6, g->tried);
        sqlite3_bind_int64(s, 7, g->finished);
        sqlite3_bind_int(s, 8, g->utcOffset);
        sqlite3_bind_int64(s, 9, g->seconds);
        return db.run(s);
    });
    if (kept)
        w16::trace::line("history-append activity " + std::to_string(g->activity) + " choice " +
                         std::to_string(g->choice) + " " + std::to_string(g->correct) + "/" + std::to_string(g->tried));
    return kept;
}

BOOL DeleteGameRecords(LPCSTR lpszFile, LPCSTR lpszFirstName, LPCSTR lpszLastName) {
    int removed = 0;
    bool done = withHistory("delete", lpszFile, true, [&](Database &db) {
        sqlite3_stmt *s = db.prepare("DELETE FROM games WHERE first_name = ?1 AND last_name = ?2");
        if (!s) return db.code();
        bindName(s, 1, lpszFirstName);
        bindName(s, 2, lpszLastName);
        int code = db.run(s);
        removed = sqlite3_changes(db.db());
        return code;
    });
    if (done) w16::trace::line("history-delete " + std::to_string(removed));
    return done;
}

int ReadGameRecords(LPCSTR lpszFile, LPCSTR lpszFirstName, LPCSTR lpszLastName, int activity, LPGAMERECORD lpGames,
                    int nMax) {
    int n = 0;
    if (!lpGames || nMax <= 0) return 0;
    bool read = withHistory("read", lpszFile, false, [&](Database &db) {
        // the last nMax, turned oldest first
        std::string sql = std::string("SELECT ") + kColumns +
                          " FROM (SELECT * FROM games WHERE first_name = ?1 AND last_name = ?2 AND activity = ?3"
                          " ORDER BY id DESC LIMIT ?4) ORDER BY id";
        sqlite3_stmt *s = db.prepare(sql.c_str());
        if (!s) return db.code();
        bindName(s, 1, lpszFirstName);
        bindName(s, 2, lpszLastName);
        sqlite3_bind_int(s, 3, activity);
        sqlite3_bind_int(s, 4, nMax);
        int step = SQLITE_DONE;
        n = 0;
        while (n < nMax && (step = sqlite3_step(s)) == SQLITE_ROW) {
            std::memset(&lpGames[n], 0, sizeof lpGames[n]);
            readRow(s, &lpGames[n++]);
        }
        sqlite3_finalize(s);
        return step == SQLITE_DONE || step == SQLITE_ROW ? SQLITE_OK : step;
    });
    return read ? n : -1;
}

BOOL EnumGameRecords(LPCSTR lpszFile, GAMERECORDPROC lpfn, LPARAM lParam) {
    if (!lpfn) return FALSE;
    return withHistory("read", lpszFile, false, [&](Database &db) {
        std::string sql = std::string("SELECT ") + kColumns + " FROM games ORDER BY id";
        sqlite3_stmt *s = db.prepare(sql.c_str());
        if (!s) return db.code();
        GAMERECORD g;
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            std::memset(&g, 0, sizeof g);
            readRow(s, &g);
            if (!lpfn(&g, lParam)) break;
        }
        sqlite3_finalize(s);
        return step == SQLITE_DONE || step == SQLITE_ROW ? SQLITE_OK : step;
    });
}

int TakeHistoryNotice(LPSTR lpszDetail, int cbDetail) {
    int kind = gNotice.pending;
    if (lpszDetail && cbDetail > 0) {
        size_t n = std::min<size_t>(gNotice.detail.size(), static_cast<size_t>(cbDetail - 1));
        std::memcpy(lpszDetail, gNotice.detail.data(), n);
        lpszDetail[n] = '\0';
    }
    if (kind != HISTORY_FINE) gNotice.told[kind] = true;
    gNotice.pending = HISTORY_FINE;
    gNotice.detail.clear();
    return kind;
}

} // extern "C"
