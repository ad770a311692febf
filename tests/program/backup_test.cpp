// The students' backup: what it holds, that a restore gives back the very
// bytes, and that anything but a whole backup of this program's is refused
// with the class left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "records/backup.h"
#include "records/studfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds students' files in memory, backs them up, restores them, and compares the bytes on disk
// with those that went in. Damaged backups are made from one good backup by changing a few bytes
// and, where asked, putting the closing CRC right again, so that the refusal has to come from the
// check meant. The fixture points the program's Windows directory at a new one for each test and
// starts with no student chosen. Write, Read and BackUp work on the files there.
Bytes Record(const char *first, const char *last, uint8_t score) {
    Bytes r(STUDENT_RECORD_SIZE, 0);
    // Copied without the closing zero, which the zero fill supplies as long as a name is shorter
    // than its 32 bytes.
    std::memcpy(r.data(), first, std::strlen(first));
    std::memcpy(r.data() + 32, last, std::strlen(last));
    r[64] = r[65] = score;
    return r;
}

// Puts the records one after another and adds blank ones, all zeros, at the end. With the usual
// single blank, three students make a file of four records.
Bytes Class(std::initializer_list<Bytes> records, int blanks = 1) {
    Bytes all;
    for (const Bytes &r : records) all.insert(all.end(), r.begin(), r.end());
    all.resize(all.size() + static_cast<size_t>(blanks) * STUDENT_RECORD_SIZE, 0);
    return all;
}

// The common CRC-32, lowest bit first, worked out here apart from the program so that the tests
// can seal a changed backup themselves.
uint32_t Crc(const uint8_t *p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0 - (crc & 1) is all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Low byte first: 0x12345678 is stored as 78 56 34 12. The four bytes must already be there, since
// the vector does not grow.
void Put32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The closing CRC made right again after a change, so that only the change is refused.
void Reseal(Bytes &b) { Put32(b, b.size() - 4, Crc(b.data(), b.size() - 4)); }

class BackupTest : public ProgramTest {
protected:
    void SetUp() override {
        // Kept before anything is changed, so that TearDown has the right directory to put back
        // even if SetUp stops halfway.
        saved = w16::options().windowsDir;
        dir = NewWindowsDir("backup");
        ASSERT_FALSE(dir.empty());
        w16::options().windowsDir = dir;
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        // These belong to the program and outlive a test. -1 with empty names is the guest, and a
        // restore looks at them to find the chosen student again.
        studentNumber = -1;
        studentName[0] = lastName[0] = '\0';
    }
    void TearDown() override { w16::options().windowsDir = saved; }
    std::string In(const char *name) const { return dir + "/" + name; }
    static void Write(const std::string &path, const Bytes &bytes) {
        // Truncating matters when a short file replaces a longer one, or the old end would stay.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces stand for the end of the stream. A file that cannot be opened reads as
        // no bytes at all.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string &path) { return ::access(path.c_str(), F_OK) == 0; }
    // A backup of students (and of history, when not empty) at the path returned.
    std::string BackUp(const Bytes &students, const Bytes &history = {}) {
        Write(In("rexodata/nbk.dat"), students);
        if (!history.empty()) Write(In("rexodata/history.db"), history);
        std::string path = In("class.nbkbackup");
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(WriteBackupFile(path.c_str()), BACKUP_DONE);
        return path;
    }
    std::string saved, dir;
};

// Four records with the blank, of which three count as students. The third has a Windows-1252
// letter and no last name.
const Bytes kThree = Class({Record("Olive", "Even", 9), Record("Ben", "Fox", 7), Record("Zo\xEB", "", 3)});
const Bytes kOther = Class({Record("Max", "Payne", 1)}, 40); // longer than kThree

TEST_F(BackupTest, ARestoreGivesBackTheFilesByteForByte) {
    // More than 65535 bytes, so the length does not fit in 16 bits.
    Bytes history(70000);
    // As 31 is odd, the pattern runs through all 256 byte values, zero among them, before it
    // repeats.
    for (size_t i = 0; i < history.size(); ++i) history[i] = static_cast<uint8_t>(i * 31 + 5);
    struct Case {
        const char *what;
        Bytes history;
    } cases[] = {{"the students' file alone", {}}, {"with the history", history}};
    // The history is removed at the end of each round, because BackUp writes one only when it is
    // given and would otherwise pack up the old one.
    for (const Case &c : cases) {
        std::string backup = BackUp(kThree, c.history);
        EXPECT_EQ(CheckBackupFile(backup.c_str()), 3) << c.what;
        // 41 records where the backup holds four, so the restore has to shorten the file as well
        // as overwrite its start.
        Write(In("rexodata/nbk.dat"), kOther);
        // Filled with other bytes, so that finding the right history afterwards proves it was
        // restored.
        if (!c.history.empty()) Write(In("rexodata/history.db"), Bytes(10, 1));
        ASSERT_EQ(RestoreBackupFile(backup.c_str()), BACKUP_DONE) << c.what;
        EXPECT_EQ(Read(In("rexodata/nbk.dat")), kThree) << c.what << ": the longer file was not cut";
        if (!c.history.empty()) {
            EXPECT_EQ(Read(In("rexodata/history.db")), c.history) << c.what;
        }
        ::unlink(In("rexodata/history.db").c_str());
    }
    EXPECT_FALSE(Exists(In("rexodata/nbk.dat.new"))) << "a copy was left";
}

TEST_F(BackupTest, TheBackupIsNamedAndNumberedInThePrintFolder) {
    Write(In("rexodata/nbk.dat"), kThree);
    char where[256];
    ASSERT_EQ(BackUpStudents(where), BACKUP_DONE);
    // Both backups are deleted further down; left in the folder, they would change the numbers
    // that a later test gets.
    const std::string folder = TestPrintDir();
    EXPECT_EQ(std::string(where), folder + "/Numbrook students.nbkbackup");
    // The first name is taken now, so the second backup gets a number and leaves the first as it
    // was.
    ASSERT_EQ(BackUpStudents(where), BACKUP_DONE);
    EXPECT_EQ(std::string(where), folder + "/Numbrook students (2).nbkbackup");
    EXPECT_EQ(CheckBackupFile(where), 3);
    ::unlink((folder + "/Numbrook students.nbkbackup").c_str());
    ::unlink(where);
    ::unlink(In("rexodata/nbk.dat").c_str());
    // With the students' file gone there is nothing to back up, and this has a result of its own.
    EXPECT_EQ(BackUpStudents(where), BACKUP_NO_STUDENTS);
}

TEST_F(BackupTest, AnythingButAWholeBackupIsRefusedAndChangesNothing) {
    // Made with a history, so that it holds two files and the cases can also spoil the second
    // one's name.
    const Bytes good = Read(BackUp(kThree, Bytes(300, 7)));
    // Each file in the backup has 32 bytes of name, four of length and four of CRC, and then its
    // bytes. With the first name at 20, the length is at 52, the CRC at 56 and the bytes at 60.
    const size_t firstName = 20, firstLength = firstName + 32, firstBytes = firstName + 40;
    const size_t secondName = firstBytes + kThree.size();
    struct Case {
        const char *what;
        std::function<void(Bytes &)> change;
        // True puts the closing CRC right after the change, so that another check must refuse it:
        // a changed byte of the students is then caught by that file's own CRC. It must be false
        // for the empty file, where size() - 4 would wrap around.
        bool reseal;
    } cases[] = {
        {"a text file",
         [](Bytes &b) {
             b.assign({'O', 'l', 'i', 'v', 'e', '\n'});
         },
         false},
        {"an empty file", [](Bytes &b) { b.clear(); }, false},
        {"a students' file itself", [](Bytes &b) { b = kThree; }, false},
        {"another mark", [](Bytes &b) { b[0] = 'n'; }, true},
        {"another format number", [](Bytes &b) { b[16] = 2; }, true},
        {"a byte of the students changed", [&](Bytes &b) { b[firstBytes + 5] ^= 1; }, true},
        {"the closing CRC wrong", [](Bytes &b) { b.back() ^= 0x80; }, false},
        {"cut short by a byte", [](Bytes &b) { b.pop_back(); }, false},
        {"a byte added at the end", [](Bytes &b) { b.push_back(0); }, true},
        {"a file of another name", [&](Bytes &b) { b[secondName + 9] = 'X'; }, true},
        {"the students' file twice", [&](Bytes &b) { std::memcpy(&b[secondName], &b[firstName], 32); }, true},
        {"a length past the end", [&](Bytes &b) { Put32(b, firstLength, 0x7FFFFFF0); }, true},
        {"no students' file", [&](Bytes &b) { std::memcpy(&b[firstName], "rexodata/history.db", 20); }, true},
        {"a students' file not of whole records",
         [&](Bytes &b) {
             // One byte less, with the length, the file's CRC and then the closing CRC all made to
             // agree. What remains wrong is that the size is no multiple of a record.
             Put32(b, firstLength, static_cast<uint32_t>(kThree.size() - 1));
             b.erase(b.begin() + static_cast<long>(firstBytes));
             Put32(b, firstLength + 4, Crc(&b[firstBytes], kThree.size() - 1));
         },
         true},
    };
    // The files on disk differ from those in the backup, so even a partly done restore would show.
    Write(In("rexodata/nbk.dat"), kOther);
    Write(In("rexodata/history.db"), Bytes(10, 1));
    for (const Case &c : cases) {
        // A fresh copy each time, so that one case's damage does not reach the next.
        Bytes bad = good;
        c.change(bad);
        if (c.reseal) Reseal(bad);
        Write(In("bad.nbkbackup"), bad);
        // -1 and not 0, so that a refusal differs from a count of students.
        EXPECT_EQ(CheckBackupFile(In("bad.nbkbackup").c_str()), -1) << c.what;
        EXPECT_EQ(RestoreBackupFile(In("bad.nbkbackup").c_str()), BACKUP_NOT_ONE) << c.what;
        EXPECT_EQ(Read(In("rexodata/nbk.dat")), kOther) << c.what;
        EXPECT_EQ(Read(In("rexodata/history.db")), Bytes(10, 1)) << c.what;
    }
    EXPECT_EQ(RestoreBackupFile(In("missing.nbkbackup").c_str()), BACKUP_NOT_ONE);
}

TEST_F(BackupTest, TheChosenStudentStaysChosenByNameOrBecomesTheGuest) {
    // Both backups are made first, since each needs other students in the program's file; the
    // class in use is written last.
    const std::string reordered = In("reordered.nbkbackup"), without = In("without.nbkbackup");
    Write(In("rexodata/nbk.dat"), Class({Record("Zo\xEB", "", 3), Record("Ben", "Fox", 7)}));
    ASSERT_EQ(WriteBackupFile(reordered.c_str()), BACKUP_DONE);
    Write(In("rexodata/nbk.dat"), Class({Record("Olive", "Even", 9)}));
    ASSERT_EQ(WriteBackupFile(without.c_str()), BACKUP_DONE);
    Write(In("rexodata/nbk.dat"), kThree);
    // Numbers start from 0: in this class Olive is 0 and Ben is 1.
    studentNumber = 1;
    std::strcpy(studentName, "Ben");
    std::strcpy(lastName, "Fox");
    ASSERT_EQ(RestoreBackupFile(reordered.c_str()), BACKUP_DONE);
    // Ben comes after Zoë in the restored class, so 1 is his number there.
    EXPECT_EQ(studentNumber, 1);
    EXPECT_STREQ(studentName, "Ben");
    // Only Olive is in this one. Ben's name is not found, so the number goes to -1 and both names
    // are emptied.
    ASSERT_EQ(RestoreBackupFile(without.c_str()), BACKUP_DONE);
    EXPECT_EQ(studentNumber, -1) << "another child's record would get Ben's scores";
    EXPECT_STREQ(studentName, "");
    EXPECT_STREQ(lastName, "");
}

} // namespace
