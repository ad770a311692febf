// A class list brought into the students' file: the forms and encodings a
// spreadsheet writes, each name through the name list's rules, the file read
// back byte by byte with what the teacher is told; a disk that cannot take
// the names leaves the file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "records/classimport.h"
#include "records/namelist.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A child's name as the tests spell it out. The bytes go into the record unconverted, so a letter
// such as ë must be given here as the single byte EB.
struct Name {
    std::string first, last; // Windows-1252, as the record holds them
};

// Builds the bytes the students' file should hold, one record after another, for whole-file
// comparison. An empty list gives no bytes.
Bytes Records(const std::vector<Name> &names) {
    Bytes out;
    for (const Name &n : names) {
        // The record starts as zeros, so what follows a name and the scores stay zero. Nothing
        // here checks lengths: a first name over 31 letters would leave no zero before the last
        // name at offset 32.
        Bytes r(STUDENT_RECORD_SIZE, 0);
        std::copy(n.first.begin(), n.first.end(), r.begin());
        std::copy(n.last.begin(), n.last.end(), r.begin() + 32);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// UTF-8 text as UTF-16 little-endian with its byte-order mark.
std::string Utf16(const std::string &utf8) {
    // These two bytes are the mark FE FF in little-endian order.
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        // The lead byte tells how many continuation bytes follow, and the mask on the next line
        // keeps its payload bits. For C3 AB, one byte follows, C3 & 1F is 3, and 3 << 6 joined
        // with 2B gives EB, written as EB 00.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (extra) cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        // One 16-bit unit is written per character, so the text passed in must be well-formed and
        // stay below U+10000.
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
    }
    return out;
}

class ClassImportTest : public ProgramTest {
protected:
    void SetUp() override {
        // Saved before the assertion can stop the set-up, because TearDown still runs then and
        // puts this value back.
        saved = w16::options().windowsDir;
        dir = NewWindowsDir("import");
        ASSERT_FALSE(dir.empty());
        // ImportClassList is given only the path of the list; this option is what leads it to the
        // students' file in the test's own folder.
        w16::options().windowsDir = dir;
    }
    void TearDown() override { w16::options().windowsDir = saved; }
    std::string students() const { return dir + "/rexodata/nbk.dat"; }
    std::string list() const { return dir + "/class list.csv"; }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before an import opens it.
    void Write(const std::string &path, const std::string &bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void WriteStudents(const Bytes &bytes) const {
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        Write(students(), std::string(bytes.begin(), bytes.end()));
    }
    // A file that does not exist reads as no bytes, the same as an empty one.
    Bytes ReadStudents() const {
        std::ifstream in(students(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the list file, runs the import on it and hands back both the result code and the
    // sentence for the teacher.
    int Import(const std::string &bytes, std::string &said) const {
        Write(list(), bytes);
        char text[IMPORT_TEXT_SIZE];
        int result = ImportClassList(list().c_str(), text);
        said = text;
        return result;
    }
    std::string saved, dir;
};

TEST_F(ClassImportTest, EachFormAndEncodingAddsItsNamesInWindows1252WithNoScores) {
    struct Case {
        const char *what;
        std::vector<Name> before; // the students' file, then one blank record
        std::string file;
        int result;
        std::vector<Name> added;
        // Left empty, this stands for the message about a list with no names, which holds the
        // folder's path and so is put together in the loop.
        std::string said;
    };
    // One letter more than the 31 a name may have.
    const std::string tooLong(32, 'A');
    // Some literals are broken after a hex escape because the next letter is itself a hex digit:
    // E9 followed by e would be read as one escape. Line numbers in the expected messages count
    // the header and blank lines.
    const Case cases[] = {
        {"the scores file: UTF-8 with its mark, a header, quotes, a guarded formula, the scores left out",
         {},
         "\xEF\xBB\xBF"
         "First name,Last name,Numbers to Objects correct\r\n"
         "Zo\xC3\xAB,Br\xC3\xB6nte,3\r\n"
         "\"Ann, \"\"Jo\"\"\",,1\r\n"
         "'=Max,'-M\xC3\xBCller,0\r\n"
         "\"Line\nbreak\",Two,0\r\n"
         "'Ofa,Lee,0\r\n",
         IMPORT_ADDED,
         {{"Zo\xEB", "Br\xF6nte"}, {"Ann, \"Jo\"", ""}, {"=Max", "-M\xFCller"}, {"'Ofa", "Lee"}},
         "Added 4 children. Skipped 1: line 5 \"Line\nbreak Two\" has letters the list cannot keep."},
        {"semicolons in Windows-1252, a header in other capitals, blanks around the names",
         {{"Ann", "Lee"}},
         "FIRST NAME;last name\r\n  Ren\xE9"
         "e ; Mart\xEDnez  \r\nJ\xFCrgen;Gro\xDF\r\n",
         IMPORT_ADDED,
         {{"Ren\xE9"
           "e",
           "Mart\xEDnez"},
          {"J\xFCrgen", "Gro\xDF"}},
         "Added 2 children."},
        {"a spreadsheet's Unicode text: UTF-16 with its mark, tabs, a name of another alphabet",
         {},
         Utf16("Zo\xC3\xAB\tLee\r\n\xC5\x81ukasz\tNowak\r\nAnn Marie\tvan  Dijk\r\n"),
         IMPORT_ADDED,
         {{"Zo\xEB", "Lee"}, {"Ann Marie", "van Dijk"}},
         "Added 2 children. Skipped 1: line 2 \"\xC5\x81ukasz Nowak\" has letters the list cannot keep."},
        {"one column: the last blank splits, one word is a first name, blank lines are passed over",
         {},
         "  Mary   Ann  Lee \n\n \t \nCher\r\nJos\xC3\xA9 Garc\xC3\xAD"
         "a\r",
         IMPORT_ADDED,
         {{"Mary Ann", "Lee"},
          {"Cher", ""},
          {"Jos\xE9",
           "Garc\xED"
           "a"}},
         "Added 3 children."},
        {"duplicates of the file and of the list itself, too long, only refused letters, no first name",
         {{"Ann", "Lee"}},
         "ann,LEE\nBob,Stone\nBOB,stone\n" + tooLong + ",X\n\xC5\x81\xC5\x82,\xC5\x83\xC5\x84\n,Smith\nKim,\n",
         IMPORT_ADDED,
         {{"Bob", "Stone"}, {"Kim", ""}},
         "Added 2 children. Skipped 5: line 1 \"ann LEE\" is already in the list; line 3 \"BOB stone\" is already in "
         "the list; line 4 \"" +
             tooLong +
             " X\" is longer than the 31 letters the list keeps; line 5 \"\xC5\x81\xC5\x82 \xC5\x83\xC5\x84\" has "
             "letters the list cannot keep; line 6 \"Smith\" has no first name."},
        {"the same list again adds nobody",
         {{"Bob", "Stone"}, {"Kim", ""}},
         "Bob,Stone\nKim\n",
         IMPORT_NOTHING,
         {},
         "Added 0 children. Skipped 2: line 1 \"Bob Stone\" is already in the list; line 2 \"Kim\" is already in the "
         "list."},
        {"a header and blank lines only", {}, "First name,Last name\r\n\r\n", IMPORT_NOTHING, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case keeps one case's names from counting as duplicates in the next.
        // The option and dir must change together, since the import follows one and the helpers
        // the other.
        w16::options().windowsDir = dir = NewWindowsDir("import");
        Bytes before;
        // With no earlier names the file is not written at all, so the import has to make it.
        if (!c.before.empty()) {
            before = Records(c.before);
            WriteStudents(before);
        }
        std::string said;
        EXPECT_EQ(Import(c.file, said), c.result);
        Bytes expected = Records(c.before);
        Bytes added = Records(c.added);
        // New records are expected after the old ones, in the order of the list, with the old
        // bytes untouched.
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(ReadStudents(), expected);
        if (c.said.empty()) EXPECT_EQ(said, "There are no names in the class list " + list() + ".");
        else EXPECT_EQ(said, c.said);
    }
}

TEST_F(ClassImportTest, TheListKeeps341AndSaysEachLineLeftOut) {
    struct Case {
        // Names already in the file, names in the list, and how many of those still fit: 339 + 2
        // reaches 341, so 10 of 12 are left out. The message names eight of them and counts the
        // other two.
        int inFile, inList, added;
        std::string said;
    };
    const Case cases[] = {
        {0, 342, 341, "Added 341 children. Skipped 1: line 342 \"Child342 Last\" does not fit: the list is full."},
        {339, 12, 2,
         "Added 2 children. Skipped 10: line 3 \"Child3 Last\" does not fit: the list is full; line 4 \"Child4 Last\" "
         "does not fit: the list is full; line 5 \"Child5 Last\" does not fit: the list is full; line 6 \"Child6 "
         "Last\" does not fit: the list is full; line 7 \"Child7 Last\" does not fit: the list is full; line 8 "
         "\"Child8 Last\" does not fit: the list is full; line 9 \"Child9 Last\" does not fit: the list is full; line "
         "10 \"Child10 Last\" does not fit: the list is full; and 2 more."},
    };
    for (const Case &c : cases) {
        w16::options().windowsDir = dir = NewWindowsDir("import");
        std::vector<Name> old, children;
        // Old and Child names never coincide, so a full list is the one reason for a name to be
        // skipped.
        for (int k = 1; k <= c.inFile; ++k) old.push_back({"Old" + std::to_string(k), "Name"});
        WriteStudents(Records(old));
        std::string file;
        for (int k = 1; k <= c.inList; ++k) {
            file += "Child" + std::to_string(k) + ",Last\r\n";
            // The names that fit are the first ones of the list.
            if (k <= c.added) children.push_back({"Child" + std::to_string(k), "Last"});
        }
        std::string said;
        EXPECT_EQ(Import(file, said), IMPORT_ADDED);
        EXPECT_EQ(said, c.said);
        Bytes expected = Records(old), added = Records(children);
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(ReadStudents(), expected);
    }
}

TEST_F(ClassImportTest, AFullDiskOrAMissingListLeavesTheFileByteForByte) {
    std::vector<Name> old;
    for (int k = 1; k <= 20; ++k) old.push_back({"Old" + std::to_string(k), "Name"});
    // A record takes 192 bytes, so 20 take 3,840. The first new name would end at 4,032 and the
    // second at 4,224, past the limit, so the write fails partway through the three names.
    const Bytes before = Records(old); // 3,840 bytes where the disk takes 4,096: one record more fits
    WriteStudents(before);
    Write(list(), "Ann,Lee\nBob,Stone\nCleo,Park\n");
    // The limit is set in a child process, because a lowered hard limit would stay with the test
    // program for its later tests.
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond 4,096 bytes returns an error instead of ending the
        // process.
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        char text[IMPORT_TEXT_SIZE];
        // The child reports through its exit code, as a failed expectation recorded there would
        // not reach the parent.
        int result = ImportClassList(list().c_str(), text);
        ::_exit(result == IMPORT_CANNOT_WRITE &&
                        std::string(text) == "The names could not be saved in the list; it is as it was."
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only after a normal exit; a child ended by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is not said";
    EXPECT_EQ(ReadStudents(), before);

    char text[IMPORT_TEXT_SIZE];
    // This part runs in the parent, which has no size limit, so the missing list is the sole cause
    // of the failure.
    const std::string missing = dir + "/no such list.csv";
    EXPECT_EQ(ImportClassList(missing.c_str(), text), IMPORT_CANNOT_READ);
    EXPECT_EQ(std::string(text), "The class list " + missing + " could not be read.");
    EXPECT_EQ(ReadStudents(), before);
}

TEST_F(ClassImportTest, AnEmptyWindowsFolderGetsTheFileMadeWithTheNames) {
    std::string said;
    // No students' file is written beforehand. The single column is split at its blank into Ann
    // and Lee, and the message takes the singular for one child.
    EXPECT_EQ(Import("Ann Lee\n", said), IMPORT_ADDED);
    EXPECT_EQ(said, "Added 1 child.");
    EXPECT_EQ(ReadStudents(), Records({{"Ann", "Lee"}}));
}

} // namespace
