// Files, strings and resources of the KERNEL side.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/startup.h"
#include "kernel/paths.h"
#include "user_test_window.h"

namespace {

// Gives each test its own folder as the current directory, so relative program paths and host
// paths both resolve inside it.
class KernelTest : public testing::Test {
protected:
    void SetUp() override {
        HWND f, c;
        MakeTestWindows(&f, &c);
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/numbrook-kernel-XXXXXX";
        dir = mkdtemp(tmpl);
        ::mkdir((dir + "/NbkPak").c_str(), 0755);
        // The mixed-case name and the ten bytes are what the tests below count on for case
        // matching and for lengths.
        FILE *fp = std::fopen((dir + "/NbkPak/Picture.PCX").c_str(), "w");
        std::fputs("0123456789", fp);
        std::fclose(fp);
        // Saved before the chdir so that TearDown can go back; getcwd returns its own buffer on
        // success.
        ASSERT_EQ(::getcwd(old, sizeof old), old);
        ASSERT_EQ(::chdir(dir.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(::chdir(old), 0); }
    std::string dir;
    char old[4096];
};

TEST_F(KernelTest, ProgramPathsFindFilesWithoutRegardToCase) {
    const char *names[] = {"NbkPak\\Picture.PCX", "nbkpak\\picture.pcx", "NBKPAK\\PICTURE.PCX"};
    for (const char *name : names) {
        HFILE f = _lopen(name, READ);
        ASSERT_NE(f, HFILE_ERROR) << name;
        char buf[16] = {};
        // Sixteen bytes are asked for and ten come back. The zeroed rest of the buffer ends the
        // string for the comparison.
        EXPECT_EQ(_lread(f, buf, sizeof buf), 10u);
        EXPECT_STREQ(buf, "0123456789");
        _lclose(f);
    }
    EXPECT_EQ(_lopen("NbkPak\\Missing.PCX", READ), HFILE_ERROR);
    // With no such file to match, only the separators are converted.
    EXPECT_EQ(w16::kernel::hostPath("NbkPak\\new.dat"), "NbkPak/new.dat") << "a new file keeps its spelling";
}

TEST_F(KernelTest, SeekingAndWritingNothingSetsTheLength) {
    HFILE f = _lopen("nbkpak\\picture.pcx", READ_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    // The last argument is the origin: 2 counts from the end, 0 from the start. Each call returns
    // the new position, so the first one gives the file's length.
    EXPECT_EQ(_llseek(f, 0, 2), 10);
    EXPECT_EQ(_llseek(f, 4, 0), 4);
    // A write of zero bytes sets the length to the current position, here 4. It is checked after
    // the close because that is when the file on disk changes.
    EXPECT_EQ(_lwrite(f, "", 0), 0u);
    _lclose(f);
    struct stat st;
    ASSERT_EQ(::stat("NbkPak/Picture.PCX", &st), 0);
    EXPECT_EQ(st.st_size, 4);
}

// Reads through stdio and not through the handles under test, so it sees what is on disk. It
// returns at most 63 bytes, and "(none)" tells a missing file from an empty one.
std::string Contents(const char *path) {
    FILE *fp = std::fopen(path, "r");
    if (!fp) return "(none)";
    char buf[64] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, fp);
    std::fclose(fp);
    return std::string(buf, n);
}

// A file opened for writing changes as a whole at its close: until then it is
// as it was, and a handle whose write failed, or that wrote nothing, leaves it.
TEST_F(KernelTest, AFileChangesWholeAtItsCloseOrNotAtAll) {
    HFILE f = _lopen("NbkPak\\Picture.PCX", READ_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 2, 0), 2);
    // Two bytes at offset 2 turn 0123456789 into 01ab456789, at first only for this handle.
    EXPECT_EQ(_lwrite(f, "ab", 2), 2u);
    EXPECT_EQ(Contents("NbkPak/Picture.PCX"), "0123456789") << "not before the close";
    char buf[16] = {};
    EXPECT_EQ(_llseek(f, 0, 0), 0);
    EXPECT_EQ(_lread(f, buf, sizeof buf), 10u);
    EXPECT_STREQ(buf, "01ab456789") << "the handle reads what it wrote";
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(Contents("NbkPak/Picture.PCX"), "01ab456789");
    EXPECT_EQ(Contents("NbkPak/Picture.PCX.new"), "(none)") << "nothing is left beside it";

    f = _lopen("NbkPak\\Picture.PCX", READ_WRITE);
    EXPECT_EQ(_lwrite(f, "zz", 2), 2u);
    // The failure marks the whole handle: the close reports an error and the "zz" written just
    // before is dropped with it.
    EXPECT_EQ(_lwrite(f, nullptr, 2), static_cast<UINT>(-1)); // a write that fails
    EXPECT_EQ(_lclose(f), HFILE_ERROR) << "the change is reported as not made";
    EXPECT_EQ(Contents("NbkPak/Picture.PCX"), "01ab456789") << "the part that got through is not kept";

    f = _lopen("NbkPak\\Picture.PCX", READ_WRITE);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(Contents("NbkPak/Picture.PCX.new"), "(none)");
}

TEST_F(KernelTest, OpenFileCreatesTestsAndReportsMissingFiles) {
    OFSTRUCT ofs;
    HFILE f = OpenFile("NbkPak\\made.dat", &ofs, OF_CREATE | OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "abc", 3), 3u);
    _lclose(f);
    // OF_EXIST opens the file and closes it again, so no handle is left to close. The different
    // case also shows that the created file is found like the others.
    EXPECT_NE(OpenFile("nbkpak\\MADE.DAT", &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile("NbkPak\\none.dat", &ofs, OF_READ), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, 2);
}

TEST_F(KernelTest, StringsAreCutToTheBuffer) {
    char buf[8];
    EXPECT_EQ(LoadString(nullptr, 7, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "seven");
    // The count leaves out the terminator, so a buffer of 8 takes 7 characters at most. An id with
    // no string gives 0 and an empty buffer.
    EXPECT_EQ(LoadString(nullptr, 8, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "a longe");
    EXPECT_EQ(LoadString(nullptr, 9, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(KernelTest, MemoryBlocksLockAndFree) {
    // GHND asks for a movable, zeroed block, so the handle has to be locked to get an address.
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, 0);
    unsigned char *p = static_cast<unsigned char *>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[99], 0) << "zero-initialised";
    EXPECT_EQ(GlobalSize(h), 100u);
    GlobalUnlock(h);
    // GlobalFree returns null when it succeeds.
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle is not found";
}

TEST_F(KernelTest, ResourcesAreFoundByNameWithoutRegardToCase) {
    HRSRC r = FindResource(nullptr, "testmenu", RT_MENU);
    ASSERT_NE(r, nullptr);
    HGLOBAL h = LoadResource(nullptr, r);
    ASSERT_NE(LockResource(h), nullptr);
    FreeResource(h);
    // The same name exists as a menu, but the type has to match as well.
    EXPECT_EQ(FindResource(nullptr, "TESTMENU", RT_RCDATA), nullptr);
}

TEST(AnsiStringTest, CompareWithoutCaseCoversAccentedLetters) {
    // The two bytes are the capital and small e with diaeresis in the Windows ANSI set, which
    // folding plain ASCII letters would leave unequal.
    EXPECT_EQ(lstrcmpi("ZO\xCB", "zo\xEB"), 0);
    // By byte value 'B' (0x42) comes before 'a' (0x61); ignoring case puts "ann" first.
    EXPECT_LT(lstrcmpi("ann", "Bob"), 0);
    // AnsiUpper converts in place, so it gets an array of its own.
    char s[] = "zo\xEB";
    EXPECT_STREQ(AnsiUpper(s), "ZO\xCB");
}

} // namespace

namespace {

// The folder of the students' file from HOME and XDG_DATA_HOME; without HOME
// the user database's home stands in.
struct FolderCase {
    const char *home; // null: unset
    const char *xdg;
    std::string expected; // "~" for the user database's home
};

// The environment belongs to the whole process, so both variables are put back after each case.
class DefaultFolderTest : public testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        // Only variables that are set get recorded; one that was unset has no entry.
        for (const char *name : {"HOME", "XDG_DATA_HOME"})
            if (const char *v = std::getenv(name)) saved_.emplace_back(name, v);
    }
    void TearDown() override {
        // Both are removed first, so a variable with no saved entry ends up unset again instead of
        // keeping the case's value.
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        for (const auto &[name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Null and "" are different cases: null removes the variable, while "" leaves it defined but
// empty.
void SetOrUnset(const char *name, const char *value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

TEST_P(DefaultFolderTest, ComesFromTheHomeAndAnAbsoluteDataHome) {
    const FolderCase &c = GetParam();
    SetOrUnset("HOME", c.home);
    SetOrUnset("XDG_DATA_HOME", c.xdg);
    std::string expected = c.expected;
    // The tilde is swapped for the home in the user database, which is only known at run time:
    // "~/.local/share/numbrook" keeps everything after its first character.
    if (expected.compare(0, 1, "~") == 0) {
        const passwd *user = getpwuid(getuid());
        ASSERT_NE(user, nullptr);
        expected = user->pw_dir + expected.substr(1);
    }
    EXPECT_EQ(w16::defaultWindowsFolder(), expected);
}

// An absolute XDG_DATA_HOME wins over HOME, a relative one is ignored, and an empty HOME counts as
// unset.
INSTANTIATE_TEST_SUITE_P(Kernel, DefaultFolderTest,
                         testing::Values(FolderCase{"/h", nullptr, "/h/.local/share/numbrook"},
                                         FolderCase{"/h", "/data", "/data/numbrook"},
                                         FolderCase{"/h", "relative/data", "/h/.local/share/numbrook"},
                                         FolderCase{nullptr, nullptr, "~/.local/share/numbrook"},
                                         FolderCase{"", "", "~/.local/share/numbrook"},
                                         FolderCase{"", "data", "~/.local/share/numbrook"}));

} // namespace
