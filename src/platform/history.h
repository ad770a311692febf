/* The history of games: every game kept as one row of a database file
 * beside the students' file. A platform call as the others are: plain C, no
 * exception, failure a return value. The database itself stays behind it.
 *
 * The history never holds up the caller's own work: a call that cannot
 * reach the file fails at once (or after a short wait for a reader), is
 * traced, and leaves a notice for the grown-up (TakeHistoryNotice). A file
 * that is not a sound database is moved aside under a dated name, never
 * deleted, and a new one is started. */
#pragma once

#include "win16.h"

#ifdef __cplusplus
extern "C" {
#endif

#define HISTORY_NAME_SIZE 32
#define HISTORY_TIME_SIZE 32

typedef struct tagGAMERECORD {
    char firstName[HISTORY_NAME_SIZE]; /* Windows-1252, as the students' file holds them */
    char lastName[HISTORY_NAME_SIZE];
    int activity; /* 1 to 8: Number Match's four activities, then Learn the Facts' */
    int choice;   /* the range chosen in Learn the Facts, 1 to 4; 0 for none */
    int correct;  /* the game's counters */
    int tried;
    DWORD seconds; /* how long the game took */
    /* Set by AppendGameRecord: when the game finished, in seconds since 1970
     * UTC, the local time's offset east of UTC then in minutes, and the local
     * time as ISO 8601 with its offset ("2027-01-04T14:05:09+01:00"). */
    long long finished;
    int utcOffset;
    char finishedText[HISTORY_TIME_SIZE];
} GAMERECORD, *LPGAMERECORD;

/* Appends one game to the history in lpszFile, the time of its end taken now;
 * the file is made when missing. */
BOOL AppendGameRecord(LPCSTR lpszFile, LPGAMERECORD lpGame);
/* Removes every game of the student of these names. */
BOOL DeleteGameRecords(LPCSTR lpszFile, LPCSTR lpszFirstName, LPCSTR lpszLastName);
/* The last nMax games of one activity of one student, oldest first, into
 * lpGames: how many, or -1 when the history cannot be read (a missing file
 * holds none). */
int ReadGameRecords(LPCSTR lpszFile, LPCSTR lpszFirstName, LPCSTR lpszLastName, int activity, LPGAMERECORD lpGames,
                    int nMax);
/* Calls lpfn for every game of the history, oldest first, until it returns
 * FALSE; FALSE when the history cannot be read (a missing file holds none). */
typedef BOOL (*GAMERECORDPROC)(const GAMERECORD *lpGame, LPARAM lParam);
BOOL EnumGameRecords(LPCSTR lpszFile, GAMERECORDPROC lpfn, LPARAM lParam);

/* What went wrong with the history since the last call, each kind told once
 * a run: HISTORY_FINE, else its kind with the reason or the name the broken
 * file was moved to in lpszDetail. */
#define HISTORY_FINE 0
#define HISTORY_NOT_KEPT 1    /* a change could not be written */
#define HISTORY_MOVED_ASIDE 2 /* a broken file was moved aside and a new one begun */
#define HISTORY_NOT_READ 3    /* the games could not be read */
int TakeHistoryNotice(LPSTR lpszDetail, int cbDetail);

#ifdef __cplusplus
}
#endif
