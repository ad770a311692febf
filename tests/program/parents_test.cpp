// The Parent's Page over texts made for each case: paging with Back and
// More and their labels, the markup, continuation lines, remembered
// headings, and texts that end without their mark, run long or are missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "kernel/memory.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "picture/rectutil.h"
#include "program_test.h"
#include "records/progress.h"

namespace {

using menutest::DuringWait;
using menutest::Pixels;
using menutest::Step;

// Rectangles of the page's list: the sheet, Back, More, the menu icon.
const RECT kSheet = {29, 70, 490, 308};
// Back, More and the menu icon are entries 3, 4 and 5 of the page's rectangle list, and they sit
// in places 1, 2 and 3 of focusList. The rectangles serve both as click targets and, for the two
// buttons, as the plates Label reads.
const RECT kBack = {180, 320, 240, 345};
const RECT kMore = {290, 320, 350, 345};
const RECT kMenu = {465, 347, 506, 378};
// Red and blue are equal here, so the value reads 0xFF00FF whichever of the two comes first in a
// pixel.
const COLORREF kMarker = RGB(255, 0, 255);

// Every line gets a line break, the last one too. A text that stops in the middle of its last line
// has to be written out by hand.
std::string Text(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\r\n";
    return text;
}

// A label's colour: the darkest pixel inside its plate, black or grey.
std::string Label(const Pixels &p, RECT plate) {
    // Three pixels are taken off each side so that the plate's border is not read as the label.
    // Back's plate shrinks to 183..237 by 323..342.
    InflateRect(&plate, -3, -3);
    uint32_t darkest = 0xFFFFFF;
    for (int y = plate.top; y < plate.bottom; ++y)
        for (int x = plate.left; x < plate.right; ++x)
            if ((p.at(x, y) & 0xFF) < (darkest & 0xFF)) darkest = p.at(x, y) & 0xFFFFFF;
    // Only the two exact colours count. Anything else gives "other", which matches no expectation
    // and fails the test.
    return darkest == 0 ? "black" : darkest == 0x9C9C9C ? "grey" : "other";
}

// What one wait of the page showed.
struct Seen {
    // The label colours come from the pixels and the entries from focusList, so a button that
    // looks enabled but cannot be reached, or the reverse, is noticed.
    std::string back, more;
    WORD backEntry, moreEntry;
    Pixels screen;
};

// The lowest row inside the sheet's outline with anything but white on it.
int LowestInk(const Pixels &p) {
    // Row 307 is the sheet's outline, since a RECT's bottom lies outside it; the search therefore
    // starts at 306 and goes up. A sheet with nothing on it gives -1.
    for (int y = kSheet.bottom - 2; y > kSheet.top; --y)
        for (int x = kSheet.left + 1; x < kSheet.right - 1; ++x)
            if ((p.at(x, y) & 0xFFFFFF) != 0xFFFFFF) return y;
    return -1;
}

// The step between paragraphs of the middle font.
int ParagraphStep() {
    HDC hdc = GetDC(theWindow);
    // GetTextMetrics reports on the font selected in the context, so the middle font has to go in
    // first.
    SelectFont(hdc, mfont);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    ReleaseDC(theWindow, hdc);
    // The 2 is added only when the font has no external leading. A height of 16 with internal
    // leading 3 gives 15 in that case, and 13 otherwise.
    return tm.tmHeight - tm.tmInternalLeading + (tm.tmExternalLeading == 0 ? 2 : 0);
}

// The mark goes into the window and the off-screen picture alike, because Walk demands at each
// wait that the two are equal.
void PaintMarker(int x, int y) {
    HDC hdc = GetDC(theWindow);
    SetPixel(hdc, x, y, kMarker);
    SetPixel(offScreenDC, x, y, kMarker);
    ReleaseDC(theWindow, hdc);
}

class ParentsPageTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        pictures = std::make_unique<menutest::TestPictures>();
    }
    void TearDown() override { pictures.reset(); }

    // Shows text as PARENTS.TXT and clicks B (Back) or M (More) once per
    // letter of clicks, then the menu icon; what each wait showed, the first
    // before any click. before(i) runs before click i.
    std::vector<Seen> Walk(const std::string &text, const std::string &clicks,
                           std::function<void(size_t)> before = {}) {
        pictures->Put("PARENTS.TXT", pcxtest::Bytes(text.begin(), text.end()));
        LoadRectData(1098); // the page's own list stays when it ends
        // Counted after LoadRectData, whose list outlives the page. Counted earlier, that list
        // would look like a block the page had failed to free.
        const size_t blocks = w16::kernel::liveBlockCount();
        std::vector<Seen> seen;
        // The point lies on the sheet, away from both buttons and the menu icon. Each screen is
        // taken with the pointer there, so two screens can be compared whole.
        const std::string neutral = menutest::At("move", 250, 200);
        // Runs once at each wait before the closing click. Besides storing the screen it checks
        // what must hold on every page: the handler, the focus on the menu icon in place 3, and a
        // window that matches the off-screen picture.
        auto record = [&] {
            Pixels screen = menutest::WindowPixels();
            seen.push_back({Label(screen, kBack), Label(screen, kMore), focusList[1], focusList[2], screen});
            EXPECT_EQ(gWindowHandler, WaitContinueHandler);
            EXPECT_EQ(nFocus, 3);
            EXPECT_EQ(focusList[3], 5 | 0x1200);
            EXPECT_EQ(gExitButton, 3);
            EXPECT_TRUE(screen == menutest::OffScreenPixels()) << "wait " << seen.size() - 1;
        };
        std::vector<Step> steps = {Step({neutral}, {}, record)};
        // One step per click, after a first step that only looks, so n clicks give n + 1 entries
        // in seen. The index is captured by value because the steps run later, inside
        // DoParentsPage, when this loop is over.
        for (size_t i = 0; i < clicks.size(); ++i)
            steps.push_back(Step(
                {},
                [&, i] {
                    // The hook runs before the click is queued, so whatever it paints is already
                    // on the screen when the page reacts.
                    if (before) before(i);
                    QueueScript({menutest::AtCentre("click", clicks[i] == 'B' ? kBack : kMore), neutral});
                },
                record));
        steps.push_back(Step({menutest::AtCentre("click", kMenu)}));
        {
            // The steps must be in place before the call, because DoParentsPage keeps waiting
            // inside itself until the last step clicks the menu icon. Finished then tells whether
            // the whole list was used up.
            DuringWait wait(steps);
            DoParentsPage();
            EXPECT_TRUE(wait.Finished());
        }
        EXPECT_EQ(IconPicData.hPicBitmap, nullptr);
        EXPECT_EQ(w16::kernel::liveBlockCount(), blocks) << "the text is unloaded";
        return seen;
    }
    // The first page of text.
    Pixels FirstPage(const std::vector<std::string> &lines) {
        // No clicks means a single wait. The empty case avoids indexing a vector with nothing in
        // it if that wait never came.
        std::vector<Seen> seen = Walk(Text(lines), "");
        return seen.empty() ? Pixels() : seen[0].screen;
    }
    std::unique_ptr<menutest::TestPictures> pictures;
};

// An entry is a rectangle number combined with 0x1200, so Back is 0x1203. With no number in it,
// the place is empty and the button cannot be chosen.
const WORD kNoEntry = 0x1200;
const WORD kBackEntry = 3 | 0x1200;
const WORD kMoreEntry = 4 | 0x1200;

TEST_F(ParentsPageTest, OnePageEndingTheTextOffersOnlyMoreWhichChangesNothing) {
    // When the first page is also the last, More stays black and keeps its entry, unlike on the
    // last page of a longer text. Both buttons are still clicked, to show that neither alters the
    // screen.
    std::vector<Seen> seen = Walk(Text({"not shown", "#Title", "*Sub", "Plain words.", "$"}), "MB");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].back, "grey");
    EXPECT_EQ(seen[0].more, "black");
    EXPECT_EQ(seen[0].backEntry, kNoEntry);
    EXPECT_EQ(seen[0].moreEntry, kMoreEntry);
    EXPECT_TRUE(seen[1].screen == seen[0].screen) << "More";
    EXPECT_TRUE(seen[2].screen == seen[0].screen) << "Back";
}

TEST_F(ParentsPageTest, ThreePagesEachWithItsLabelsAndBackRedrawsTheMiddleOne) {
    // "#" starts a heading, "*" a subheading, "-" a centred line and ">" an indented one; "@" ends
    // a page and "$" the text.
    const std::string text = Text({"x", "#Head", "*One", "First page.", "@", "*Two", "Second page.", "-centred", "@",
                                   "*Three", ">Third page.", "$"});
    // The clicks lead through pages 1, 2, 3, 3, 2, 3; the third More meets the last page.
    std::vector<Seen> seen = Walk(text, "MMMBM");
    ASSERT_EQ(seen.size(), 6u);
    const char *labels[6][2] = {{"grey", "black"}, {"black", "black"}, {"black", "grey"},
                                {"black", "grey"}, {"black", "black"}, {"black", "grey"}};
    const WORD entries[6][2] = {{kNoEntry, kMoreEntry}, {kBackEntry, kMoreEntry}, {kBackEntry, kNoEntry},
                                {kBackEntry, kNoEntry}, {kBackEntry, kMoreEntry}, {kBackEntry, kNoEntry}};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].back, labels[i][0]) << "wait " << i;
        EXPECT_EQ(seen[i].more, labels[i][1]) << "wait " << i;
        EXPECT_EQ(seen[i].backEntry, entries[i][0]) << "wait " << i;
        EXPECT_EQ(seen[i].moreEntry, entries[i][1]) << "wait " << i;
    }
    EXPECT_FALSE(seen[1].screen == seen[0].screen);
    EXPECT_FALSE(seen[2].screen == seen[1].screen);
    EXPECT_TRUE(seen[3].screen == seen[2].screen) << "More on the last page does nothing";
    EXPECT_TRUE(seen[4].screen == seen[1].screen) << "Back redraws page 2 from its first line";
    EXPECT_TRUE(seen[5].screen == seen[2].screen);
    EXPECT_EQ(s_array[0], 1);
    EXPECT_EQ(s_array[1], 5);
    EXPECT_EQ(s_array[2], 9);
}

TEST_F(ParentsPageTest, AHeadingRepeatedOnTheNextPageIsNotDrawnAgain) {
    const int h = ParagraphStep();
    // One point falls in the heading's band and the other in the subheading's, one and a half
    // steps lower. With a step of 14 they are at rows 78 and 99.
    const POINT inHeading = {kSheet.left + 12, kSheet.top + h / 2 + 1};
    const POINT inSubheading = {kSheet.left + 12, kSheet.top + h / 2 + (3 * h) / 2 + 1};
    const std::string text = Text(
        {"x", "#Same", "*Sub", "a", "@", "#Same", "*Sub", "b", "@", "#Other", "*Else", "c", "$"});
    std::vector<Seen> seen = Walk(text, "MM", [&](size_t i) {
        // The marks are painted once, over page 1. They have to survive the change to page 2,
        // whose headings are the same, and disappear on page 3, whose headings differ.
        if (i == 0) {
            PaintMarker(inHeading.x, inHeading.y);
            PaintMarker(inSubheading.x, inSubheading.y);
        }
    });
    ASSERT_EQ(seen.size(), 3u);
    auto marked = [](const Pixels &p, POINT at) { return (p.at(at.x, at.y) & 0xFFFFFF) == 0xFF00FF; };
    EXPECT_TRUE(marked(seen[1].screen, inHeading)) << "the same heading leaves its band alone";
    EXPECT_TRUE(marked(seen[1].screen, inSubheading)) << "the same subheading leaves its band alone";
    EXPECT_FALSE(marked(seen[2].screen, inHeading)) << "another heading erases its band";
    EXPECT_FALSE(marked(seen[2].screen, inSubheading)) << "another subheading erases its band";
}

TEST_F(ParentsPageTest, ABackslashJoinsTheNextLineWithABlank) {
    // The backslash itself is dropped and one blank takes its place, so the joined text must match
    // the same words on one line and differ from two separate paragraphs.
    const Pixels joined = FirstPage({"x", "Plain one\\", "two", "$"});
    EXPECT_TRUE(joined == FirstPage({"x", "Plain one two", "$"}));
    EXPECT_FALSE(joined == FirstPage({"x", "Plain one", "two", "$"}));
    // the kind of the paragraph comes from its first line
    EXPECT_TRUE(FirstPage({"x", ">Indented\\", "-and\\", "more", "$"}) == FirstPage({"x", ">Indented -and more", "$"}));
}

TEST_F(ParentsPageTest, LineZeroIsNeverShown) {
    const Pixels page = FirstPage({"#Zero heading that must not show", "$"});
    EXPECT_TRUE(page == FirstPage({"", "$"}));
    // The comparison above would also hold if both pages showed the same stray text, so the inside
    // of the sheet is checked to be white as well.
    for (int y = kSheet.top + 1; y < kSheet.bottom - 1; ++y)
        for (int x = kSheet.left + 1; x < kSheet.right - 1; ++x)
            ASSERT_EQ(page.at(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << ", " << y;
}

TEST_F(ParentsPageTest, ATextWithoutItsEndMarkEndsWithItsLastLine) {
    // The three texts end in a full line, in a page mark with nothing after it, and in a line
    // without a line break. Each still has a second page, and that page is the last.
    for (const std::string &text : {Text({"x", "*S", "One", "@", "Two"}), Text({"x", "*S", "One", "@"}),
                                    std::string("x\r\n*S\r\nOne\r\n@\r\nTwo")}) {
        SCOPED_TRACE(text);
        std::vector<Seen> seen = Walk(text, "MM");
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1].back, "black");
        EXPECT_EQ(seen[1].more, "grey");
        EXPECT_EQ(seen[1].moreEntry, kNoEntry);
        EXPECT_TRUE(seen[2].screen == seen[1].screen);
    }
    std::vector<Seen> one = Walk(Text({"x", "Only"}), "M");
    ASSERT_EQ(one.size(), 2u);
    EXPECT_TRUE(one[1].screen == one[0].screen);
}

TEST_F(ParentsPageTest, AnEmptyParagraphLineIsAnEmptyLine) {
    // B is the lowest ink on both pages, so the difference between the two rows is the height the
    // empty line takes up.
    const int withEmpty = LowestInk(FirstPage({"x", "A", "", "B", "$"}));
    const int without = LowestInk(FirstPage({"x", "A", "B", "$"}));
    // Rules out the -1 of a blank sheet, which would make the subtraction meaningless.
    ASSERT_GT(without, 0);
    EXPECT_EQ(withEmpty - without, ParagraphStep());
}

TEST_F(ParentsPageTest, ATextOfMoreThan120PagesEndsWithItsPage120) {
    std::vector<std::string> lines = {"x"};
    for (int i = 1; i <= 130; ++i) {
        lines.push_back("*Page " + std::to_string(i));
        lines.push_back("@");
    }
    // Entry i shows page i + 1 up to entry 119, which is page 120. The last three More clicks stay
    // there as entries 120 to 122, and Back then gives page 119 as entry 123, equal to entry 118.
    std::vector<Seen> seen = Walk(Text(lines), std::string(122, 'M') + "B");
    ASSERT_EQ(seen.size(), 124u);
    EXPECT_EQ(seen[118].more, "black");
    EXPECT_EQ(seen[119].back, "black");
    EXPECT_EQ(seen[119].more, "grey");
    EXPECT_EQ(seen[119].moreEntry, kNoEntry);
    for (size_t i = 120; i <= 122; ++i) EXPECT_TRUE(seen[i].screen == seen[119].screen) << "wait " << i;
    EXPECT_TRUE(seen[123].screen == seen[118].screen) << "Back from page 120";
}

TEST_F(ParentsPageTest, LongHeadingsAndParagraphsAreCut) {
    std::string words;
    while (words.size() < 400) words += "word ";
    // The 400 characters are tried as heading, subheading, plain and indented paragraph, since
    // each kind of line has to cope with the length.
    std::vector<std::string> lines = {"x", "#" + words, "*" + words, words, ">" + words};
    // A hundred continued lines and "end" join into one paragraph of 1103 characters: a hundred
    // times ten letters and a blank, plus three.
    for (int i = 0; i < 100; ++i) lines.push_back("more words\\");
    lines.push_back("end");
    lines.push_back("@");
    lines.push_back("#" + words); // the same heading again, cut alike
    lines.push_back("$");
    std::vector<Seen> seen = Walk(Text(lines), "M");
    ASSERT_EQ(seen.size(), 2u);
    // Only some ink is asked for, not where the cut falls. The rest of the proof is that Walk gets
    // through both pages with its own checks on the screen and the memory blocks.
    EXPECT_GT(LowestInk(seen[0].screen), kSheet.top);
}

TEST_F(ParentsPageTest, AMissingOrUnreadableTextLeavesTheScreenAsItWas) {
    const size_t blocks = w16::kernel::liveBlockCount();
    // The missing file has to come first, because the second round puts a folder at that very
    // path.
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a folder in its place" : "missing");
        std::filesystem::path path = std::filesystem::current_path() / "NbkPak" / "PARENTS.TXT";
        if (directory) std::filesystem::create_directory(path);
        const Pixels before = menutest::WindowPixels();
        DoParentsPage(); // would wait, and end the tests, if it showed anything
        EXPECT_TRUE(menutest::WindowPixels() == before);
        // Giving up early must leave no icon picture loaded and no memory block behind, just as a
        // normal visit does.
        EXPECT_EQ(IconPicData.hPicBitmap, nullptr);
        EXPECT_EQ(w16::kernel::liveBlockCount(), blocks);
    }
}

} // namespace
