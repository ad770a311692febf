// The PDF file printer's files: a job that cannot be written whole leaves
// nothing behind and is traced as failed; numbered names go on past any
// number and never replace a file of the folder.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/trace.h"
#include "headless_platform.h"
#include "print_test_support.h"

namespace {

namespace fs = std::filesystem;

class PrintFileTest : public testing::Test {
protected:
    void SetUp() override {
        StartHeadlessPlatform();
        setenv("CUPS_SERVER", "/nonexistent/cups.sock", 0);
        folder = UsePrintFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        tracePath = testing::TempDir() + "print_file.trace";
        ASSERT_TRUE(w16::trace::open(tracePath));
    }
    void TearDown() override { w16::trace::close(); }

    // A worksheet of two pages with text and lines; EndDoc's result.
    int PrintWorksheet() {
        HDC hdc = DefaultPrinterDC();
        EXPECT_NE(hdc, nullptr);
        DOCINFO di{10, "Worksheet", nullptr};
        EXPECT_GT(StartDoc(hdc, &di), 0);
        for (int page = 0; page < 2; ++page) {
            StartPage(hdc);
            for (int row = 0; row < 40; ++row) {
                std::string line = "Row " + std::to_string(row) + ": 7 x 8 = ____   9 x 6 = ____";
                TextOut(hdc, 100, 100 + row * 80, line.c_str(), int(line.size()));
                MoveTo(hdc, 100, 160 + row * 80);
                LineTo(hdc, 2000 - row * 10, 160 + row * 80);
            }
            EndPage(hdc);
        }
        int result = EndDoc(hdc);
        DeleteDC(hdc);
        return result;
    }
    std::string Trace() {
        w16::trace::close();
        std::ifstream in(tracePath);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string folder, tracePath;
};

// A folder of 16 KiB of which 4 KiB are free: too little for the worksheet.
TEST_F(PrintFileTest, AFolderThatFillsUpKeepsNoBrokenPdf) {
    if (geteuid() != 0) {
        // as root of a user namespace of its own, where it may mount
        std::string self = fs::read_symlink("/proc/self/exe");
        std::string command = "unshare --user --map-root-user --mount '" + self +
                              "' --gtest_filter=PrintFileTest.AFolderThatFillsUpKeepsNoBrokenPdf";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the test as root of a user namespace: " << command;
        return;
    }
    ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k"), 0) << "cannot mount a tmpfs";
    {
        std::ofstream filler(folder + "/filler");
        filler << std::string(12 * 1024, 'x');
        ASSERT_TRUE(filler.flush());
    }
    EXPECT_EQ(PrintWorksheet(), SP_ERROR);
    std::vector<std::string> left = FilesIn(folder);
    std::string trace = Trace();
    umount(folder.c_str());
    EXPECT_EQ(left, std::vector<std::string>{"filler"}) << "no PDF, whole or torn, and no temporary file";
    EXPECT_NE(trace.find("print-job-failed \"Worksheet\" to \"PDF file\": No space left on device"), std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("print-job \"Worksheet\""), std::string::npos) << trace;
}

TEST_F(PrintFileTest, NumberingGoesOnPastAThousandWorksheets) {
    for (int n = 1; n <= 1000; ++n) {
        std::ofstream(folder + "/Worksheet" + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf") << "sheet " << n;
    }
    ASSERT_GT(PrintWorksheet(), 0);
    std::string trace = Trace();
    EXPECT_NE(
        trace.find("print-job \"Worksheet\" pages 2 to \"PDF file\" file \"" + folder + "/Worksheet (1001).pdf\""),
        std::string::npos)
        << trace;
    EXPECT_EQ(PdfInfo(folder + "/Worksheet (1001).pdf", "Pages"), "2");
    EXPECT_EQ(FilesIn(folder).size(), 1001u);
    std::ifstream first(folder + "/Worksheet (1000).pdf");
    std::string word;
    int n = 0;
    first >> word >> n;
    EXPECT_EQ(n, 1000) << "the folder's files stay as they were";
}

// A named output file is replaced only by a whole PDF.
TEST_F(PrintFileTest, AJobToANamedFileReplacesItWhenDone) {
    std::string named = folder + "/out.pdf";
    { std::ofstream(named) << "old"; }
    HDC hdc = DefaultPrinterDC();
    DOCINFO di{10, "Rexo 1", named.c_str()};
    ASSERT_GT(StartDoc(hdc, &di), 0);
    StartPage(hdc);
    EXPECT_EQ(FilesIn(folder).size(), 2u) << "the old file stays while the new one is written";
    EndPage(hdc);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(PdfInfo(named, "Title"), "Rexo 1");
}

} // namespace
