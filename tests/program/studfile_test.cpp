// The students' data file at the byte level: where it lies, the score
// pairs, the guest record, and files that are missing, read-only or cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include "records/studfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Shared ground for the tests below: each gets its own Windows directory, and the record functions
// reach the file in it through the windowsDir option. gStudent is a global that outlives a test,
// so it is cleared before and after.
class StudentFileTest : public ProgramTest {
protected:
    void SetUp() override {
        // Kept before the assertion, because GoogleTest runs TearDown even when SetUp fails and
        // would otherwise put back an empty directory.
        saved = w16::options().windowsDir;
        dir = NewWindowsDir("records");
        ASSERT_FALSE(dir.empty());
        w16::options().windowsDir = dir;
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        memset(&gStudent, 0, sizeof gStudent);
    }
    // A test may leave the file read-only, so its mode is opened again before the option and the
    // guest record are put back.
    void TearDown() override {
        ::chmod(path().c_str(), 0644);
        w16::options().windowsDir = saved;
        memset(&gStudent, 0, sizeof gStudent);
    }
    std::string path() const { return dir + "/rexodata/nbk.dat"; }
    // Truncating rewrites the file in place, so an existing file keeps its mode, and a link at
    // path() is followed.
    void WriteFile(const Bytes &bytes) const {
        std::ofstream out(path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as no bytes, the same as an empty one; FileExists tells
    // the two apart.
    Bytes ReadFile() const {
        std::ifstream in(path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    bool FileExists() const { return ::access(path().c_str(), F_OK) == 0; }
    // n records whose every byte differs from its neighbours'
    static Bytes Pattern(int records) {
        // Seven steps a byte repeat only after 256 bytes, so the same offset in the next record,
        // 192 bytes on, differs too: byte 0 is 3 in record 0 and 67 in record 1. A write to the
        // wrong record therefore shows.
        Bytes b(static_cast<size_t>(records) * STUDENT_RECORD_SIZE);
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
        return b;
    }
    std::string saved, dir;
};

TEST_F(StudentFileTest, TheFileLiesInRexodataOfTheWindowsDirectory) {
    // The limit is tried on both sides: a directory of exactly MAX_DIRECTORY characters still gets
    // a name, one character more gives the empty string. A slash at the end is dropped before the
    // backslash is added.
    struct Case {
        std::string windowsDir, fileName;
    } cases[] = {
        {"/home/kim/numbrook", "/home/kim/numbrook\\rexodata\\nbk.dat"},
        {"/", "\\rexodata\\nbk.dat"}, // a root: one separator between
        {"/srv/data/", "/srv/data\\rexodata\\nbk.dat"},
        {"/" + std::string(200, 'x'), "/" + std::string(200, 'x') + "\\rexodata\\nbk.dat"},
        {"/" + std::string(MAX_DIRECTORY - 1, 'x'), "/" + std::string(MAX_DIRECTORY - 1, 'x') + "\\rexodata\\nbk.dat"},
        {"/" + std::string(MAX_DIRECTORY, 'x'), ""}, // no room left for the file's name: no file at all
        {"", ""},
    };
    for (const Case &c : cases) {
        w16::options().windowsDir = c.windowsDir;
        char fileName[PATH_BUFFER_SIZE];
        // Filled with a visible character, so that an empty result or a missing terminator cannot
        // pass by luck.
        memset(fileName, '#', sizeof fileName);
        CreateDataFileName(fileName);
        EXPECT_STREQ(fileName, c.fileName.c_str()) << c.windowsDir;
    }
}

TEST_F(StudentFileTest, AScorePairChangesItsTwoBytesAndNothingElse) {
    // index is the pair's place among the results, (module - 1) * 8 + (activity - 1) * 2: module
    // 2, activity 3 gives 8 + 4 = 12. In the file the results follow two names of 32 bytes, hence
    // the 64 added below.
    struct Case {
        int module, activity, index;
    } cases[] = {{1, 1, 0}, {1, 2, 2}, {1, 3, 4}, {1, 4, 6}, {2, 1, 8}, {2, 2, 10}, {2, 3, 12}, {2, 4, 14}};
    for (const Case &c : cases) {
        Bytes before = Pattern(3);
        WriteFile(before);
        // Record 1 is the middle one of three, so a write that strays either way is caught.
        UpdateStudentScore(1, c.module, c.activity, 7, 9);
        Bytes expected = before;
        expected[STUDENT_RECORD_SIZE + 64 + c.index] = 7;
        expected[STUDENT_RECORD_SIZE + 64 + c.index + 1] = 9;
        EXPECT_EQ(ReadFile(), expected) << "module " << c.module << ", activity " << c.activity;
    }
    STUDENTDATA zero{};
    EXPECT_EQ(memcmp(&gStudent, &zero, sizeof zero), 0) << "the guest record is left alone";
}

TEST_F(StudentFileTest, ACountIsStoredAsItsLowEightBits) {
    WriteFile(Bytes(STUDENT_RECORD_SIZE));
    // 300 is 256 + 44, so 44 is stored; 256 leaves 0.
    UpdateStudentScore(0, 2, 3, 300, 256);
    Bytes after = ReadFile();
    EXPECT_EQ(after[64 + 12], 44);
    EXPECT_EQ(after[64 + 13], 0);
    UpdateStudentScore(0, 2, 3, 0, 0);
    EXPECT_EQ(ReadFile(), Bytes(STUDENT_RECORD_SIZE)) << "a game left at once stores 0 of 0 over the pair";
}

TEST_F(StudentFileTest, WithoutAStudentTheGuestTakesTheScoreAndTheFileStaysAsItWas) {
    Bytes before = Pattern(2);
    WriteFile(before);
    // Record number -1 stands for the guest, whose scores are held in gStudent and not in the
    // file.
    UpdateStudentScore(-1, 1, 3, 5, 9);
    UpdateStudentScore(-1, 2, 1, 4, 4);
    EXPECT_EQ(ReadFile(), before);
    STUDENTDATA seen;
    ReadStudentRecord(-1, &seen);
    EXPECT_EQ(seen.results[4], 5);
    EXPECT_EQ(seen.results[5], 9);
    EXPECT_EQ(seen.results[8], 4);
    EXPECT_EQ(seen.results[9], 4);
    EXPECT_EQ(seen.results[0], 0);
}

TEST_F(StudentFileTest, AMissingFileLosesTheScoreAndIsNotMade) {
    // Number 0 names a student, unlike -1, so with no file the score is dropped and not turned
    // over to the guest.
    UpdateStudentScore(0, 1, 1, 5, 9);
    EXPECT_FALSE(FileExists());
    EXPECT_EQ(gStudent.results[0], 0) << "the guest does not take it either";
    STUDENTDATA record{};
    record.name[0] = 'A';
    EXPECT_FALSE(WriteStudentRecord(0, &record));
    EXPECT_FALSE(FileExists());
}

constexpr uid_t kNobody = 65534; // the user RunAsUser takes as root

TEST_F(StudentFileTest, AFileOrFolderThatMayNotBeWrittenStaysUntouched) {
    // Root is not held back by mode bits, so the writes run as an unprivileged user, and ownership
    // is set to make the modes count for that user.
    const bool root = ::geteuid() == 0;
    struct Case {
        // In the first case the folder would let the user put a new file in the old one's place,
        // yet the read-only file must stand. In the second the file itself is writable but nothing
        // can be created beside it.
        const char *what;
        mode_t fileMode, folderMode;
        bool userOwnsFile, userOwnsFolder; // as root: which the unprivileged user owns
    } cases[] = {
        {"a read-only file", 0444, 0755, false, true},
        {"a read-only folder", 0644, 0555, true, false},
    };
    STUDENTDATA record{};
    strcpy(record.name, "Kim");
    for (const Case &c : cases) {
        // The modes left by the case before are opened first, as a file still at 0444 would refuse
        // the new contents when the test is not run as root.
        Bytes before = Pattern(2);
        ::chmod(path().c_str(), 0644);
        WriteFile(before);
        ::chmod(dir.c_str(), 0755);
        ::chmod(TestWindowsDir(), 0755);
        ::chmod(path().c_str(), c.fileMode);
        ::chmod((dir + "/rexodata").c_str(), c.folderMode);
        if (root) {
            ASSERT_EQ(::chown(path().c_str(), c.userOwnsFile ? kNobody : 0, c.userOwnsFile ? kNobody : 0), 0);
            ASSERT_EQ(::chown((dir + "/rexodata").c_str(), c.userOwnsFolder ? kNobody : 0, 0), 0);
        }
        // The result tells which check failed: 2 when the guest record changed, 3 when the write
        // claimed success.
        int result = RunAsUser([&] {
            UpdateStudentScore(0, 1, 1, 5, 9);
            STUDENTDATA zero{};
            if (memcmp(&gStudent, &zero, sizeof zero) != 0) return 2; // nor does the guest take it
            return WriteStudentRecord(2, &record) ? 3 : 0;
        });
        ::chmod((dir + "/rexodata").c_str(), 0755);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(ReadFile(), before) << c.what;
        EXPECT_NE(::access((path() + ".new").c_str(), F_OK), 0) << c.what << ": nothing is left beside it";
        struct stat st {};
        ::stat(path().c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, c.fileMode) << c.what;
    }
}

TEST_F(StudentFileTest, AFullDiskLeavesTheFileByteForByte) {
    // 21 records, 4,032 bytes, where the disk takes 4,096: a record fits a third
    Bytes before = Pattern(21);
    WriteFile(before);
    // The size limit is set in a child so that it cannot hamper the tests that follow. SIGXFSZ
    // would kill the child by default; ignored, it lets the write fail with an error. _exit leaves
    // without running the parent's exit handlers.
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Record 21 would fill bytes 4032 to 4223, so only 64 of its 192 bytes fit below the
        // limit.
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        STUDENTDATA record{};
        strcpy(record.name, "Kim");
        ::_exit(WriteStudentRecord(21, &record) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write is reported as failed";
    EXPECT_EQ(ReadFile(), before);
    EXPECT_NE(::access((path() + ".new").c_str(), F_OK), 0);
}

TEST_F(StudentFileTest, AChangeKeepsTheFilesModeAndTheLinkToIt) {
    Bytes before = Pattern(2);
    WriteFile(before);
    ::chmod(path().c_str(), 0600);
    // The real file moves to another name and path() becomes a link to it. Renaming a new copy
    // over path() itself would replace the link with a plain file.
    std::string link = dir + "/linked.dat";
    ASSERT_EQ(::rename(path().c_str(), link.c_str()), 0);
    ASSERT_EQ(::symlink(link.c_str(), path().c_str()), 0);
    UpdateStudentScore(1, 1, 1, 5, 9);
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to the file.
    ASSERT_EQ(::lstat(path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link still points at the file";
    ASSERT_EQ(::stat(link.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Bytes expected = before;
    expected[STUDENT_RECORD_SIZE + 64] = 5;
    expected[STUDENT_RECORD_SIZE + 65] = 9;
    EXPECT_EQ(ReadFile(), expected);
}

// The copy a change is written to is a new file of a name of its own: a link
// planted at the name an older copy had is never followed, and what the
// folder held is left as it was.
TEST_F(StudentFileTest, AChangeNeverWritesThroughALinkPlantedBesideTheFile) {
    const Bytes before = Pattern(2);
    WriteFile(before);
    const std::string victim = dir + "/victim.txt", planted = path() + ".new";
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // update runs.
    std::ofstream(victim) << "victim";
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    UpdateStudentScore(0, 1, 2, 3, 4);
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "victim");
    struct stat st {};
    EXPECT_EQ(::lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the planted link is left alone";
    Bytes expected = before;
    expected[64 + 2] = 3;
    expected[64 + 3] = 4;
    EXPECT_EQ(ReadFile(), expected);
}

TEST_F(StudentFileTest, ARecordCutShortIsNeverWrittenBack) {
    Bytes before = Pattern(2);
    // Record 1 keeps 100 of its 192 bytes. The pair of activity 2, at bytes 66 and 67 of the
    // record, is still there, but the record as a whole is not, so the file must not change.
    before.resize(STUDENT_RECORD_SIZE + 100);
    WriteFile(before);
    UpdateStudentScore(1, 1, 2, 6, 8);
    EXPECT_EQ(ReadFile(), before) << "no undefined bytes reach the file";
    EXPECT_EQ(gStudent.results[2], 6) << "the score goes to the guest";
    EXPECT_EQ(gStudent.results[3], 8);
    // Record 5 would start at byte 960, well past the file's 292.
    UpdateStudentScore(5, 1, 2, 6, 8);
    EXPECT_EQ(ReadFile(), before) << "nor does a record past the end";
}

TEST_F(StudentFileTest, ARecordThatCannotBeReadComesBackAsZeros) {
    Bytes file = Pattern(1);
    WriteFile(file);
    STUDENTDATA zero{}, seen;
    // With one record in the file, number 1 starts exactly at its end and number 7 far beyond it.
    for (int which : {1, 7}) {
        memset(&seen, 0xEE, sizeof seen);
        ReadStudentRecord(which, &seen);
        EXPECT_EQ(memcmp(&seen, &zero, sizeof zero), 0) << "record " << which;
    }
    ReadStudentRecord(0, &seen);
    // Only 31 bytes are compared: the pattern has 220 at byte 31, which the reader replaces with
    // the terminator.
    EXPECT_EQ(memcmp(&seen, file.data(), 31), 0);
    EXPECT_EQ(seen.name[31], '\0') << "a name without its end is ended for the readers";
    EXPECT_EQ(seen.lastName[31], '\0');
    EXPECT_EQ(memcmp(seen.results, file.data() + 64, 128), 0);
    ::unlink(path().c_str());
    memset(&seen, 0xEE, sizeof seen);
    ReadStudentRecord(0, &seen);
    EXPECT_EQ(memcmp(&seen, &zero, sizeof zero), 0) << "no file";
}

TEST_F(StudentFileTest, AWriteGoesToItsPlaceAndPastTheEndLeavesZerosBetween) {
    // Starting from an empty file, record 2 begins at byte 384, so the two records before it must
    // come out as zeros and the file as 576 bytes.
    WriteFile(Bytes());
    STUDENTDATA record{};
    strcpy(record.name, "Ann");
    strcpy(record.lastName, "Lee");
    ASSERT_TRUE(WriteStudentRecord(2, &record));
    Bytes after = ReadFile();
    ASSERT_EQ(after.size(), 3u * STUDENT_RECORD_SIZE);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 2 * STUDENT_RECORD_SIZE), Bytes(2 * STUDENT_RECORD_SIZE));
    EXPECT_EQ(memcmp(after.data() + 2 * STUDENT_RECORD_SIZE, &record, sizeof record), 0);
}

} // namespace
