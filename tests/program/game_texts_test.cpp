// Every text of the four games at its longest, drawn on its board in its box
// as the game draws it: all of it, inside the box and clear of the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/cardgame.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "media/strlist.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "program_test.h"

namespace {

// Passed to SwitchScreen as its last argument, with 5 before it for kFacts and 3 for the others,
// and printed in failure messages.
enum Board { kNumbers = 1011, kOddEven = 1013, kFractions = 1014, kFacts = 1021 };
// Chooses the print routine and the area allowed to the text: kPlain goes through PrintToBox,
// kPrompt through PrintPrompt and the rest through PrintToFit. kBesideCard ends its lines before
// the card in each case, kFactsPraise only when the text is wider than its box.
enum Draw { kPlain, kPrompt, kFitted, kBesideCard, kFactsPraise };

// Cases() fills this by position, so a field moved here silently shifts the numbers of its table.
// halfLine, indent and nHalfLines go to SetLineRect in that order.
struct TextCase {
    Board board;
    int font, halfLine, indent, nHalfLines, align;
    Draw draw;
    std::string text;
};

std::string Text(int list, int item) {
    char text[STRING_BUFFER_SIZE];
    GetIndCString(text, list, item);
    return text;
}

std::string Format(int list, int item, int a, int b = 0) {
    char text[STRING_BUFFER_SIZE];
    // The pair is passed twice because a text may name its numbers again: 3 and 4 arrive as 3, 4,
    // 3, 4. Arguments without a placeholder are ignored.
    wsprintf(text, Text(list, item).c_str(), a, b, a, b);
    return text;
}

std::string Named(int list, int item, const char *name) {
    // Twice the usual size, since the name comes on top of the text and wsprintf is not told where
    // the buffer ends.
    char text[2 * STRING_BUFFER_SIZE];
    wsprintf(text, Text(list, item).c_str(), name);
    return text;
}

// A long first name, and one of words as long as the name dialog takes.
const char *const kNames[] = {"Maximiliana", "Mary Elizabeth Alexandra Louise"};

// Gives 153 cases: 11 listed singly, 4 operations, 28 fractions, 2 named texts and 108 of praise.
std::vector<TextCase> Cases() {
    const int l = lfont, m = mfont;
    std::vector<TextCase> cases = {
        {kNumbers, l, -2, 0, 4, ALIGN_CENTER, kPrompt, Text(21100, 1)},
        {kNumbers, l, -2, 0, 4, ALIGN_CENTER, kPrompt, Text(21200, 4)},
        {kNumbers, l, -2, 0, 2, 0, kFitted, Text(21100, 3)},
        {kNumbers, l, -2, 0, 2, 0, kFitted, Text(21200, 5)},
        {kOddEven, l, -2, 0, 4, ALIGN_CENTER, kPrompt, Text(21300, 1)},
        {kOddEven, l, -2, 0, 2, ALIGN_CENTER, kPlain, Text(21300, 2)},
        {kFractions, l, -3, 0, 2, 0, kPlain, Text(21400, 1)},
        {kFacts, m, -2, 0, 4, 0, kPlain, Text(22100, 5)},
        {kFacts, m, -4, 0, 2, 0, kPlain, Format(22100, 7, 9)},
        {kFacts, m, -7, 0, 2, 0, kBesideCard, Text(22100, 8)},
        {kFacts, m, -2, 0, 4, 0, kPlain, Text(22100, 11)},
    };
    for (int op = 1; op <= 4; ++op) cases.push_back({kFacts, l, -5, op == 1 ? 1 : 0, 5, 0, kPlain, Text(22100, op)});
    // Each proper fraction from 1/2 to 7/8, as the width changes with the digits.
    for (int d = 2; d <= 8; ++d)
        for (int n = 1; n < d; ++n) cases.push_back({kFractions, l, -4, 0, 2, 0, kFitted, Format(21400, 2, n, d)});
    for (const char *name : kNames) cases.push_back({kNumbers, l, -2, 0, 2, 0, kFitted, Named(21100, 2, name)});
    // Each k yields three texts, one without a name and one for each of kNames, and each text goes
    // on four boards: 12 cases a round.
    for (int k = 1; k <= 9; ++k) {
        std::vector<std::string> praise = {Text(2300, k)};
        for (const char *name : kNames) praise.push_back(Named(2200, k, name));
        for (const std::string &p : praise) {
            for (Board b : {kNumbers, kOddEven, kFractions})
                cases.push_back({b, l, -5, 0, 4, ALIGN_CENTER, kFitted, p});
            cases.push_back({kFacts, m, -2, 0, 4, 0, kFactsPraise, p});
        }
    }
    return cases;
}

// The pixels text changes when drawn whole in font from the top of box, its
// lines as wide as box's.
int WholeInk(HDC hdc, const std::string &text, int font, LPCRECT box, int align) {
    // Restoring the backdrop first keeps ink of an earlier drawing out of the count.
    EraseBackdrop(hdc, NULL);
    const menutest::Pixels before = menutest::WindowPixels();
    SelectFont(hdc, font);
    // Reaches down to the end of the page, so that the height of the box cuts no line while the
    // line breaks stay the same.
    RECT tall = {box->left, box->top, box->right, PAGE_HEIGHT};
    PrintToBox(hdc, text.c_str(), &tall, align);
    const menutest::Pixels after = menutest::WindowPixels();
    int n = 0;
    // A changed pixel adds 1. Callers compare these totals, not the shapes drawn.
    for (size_t i = 0; i < after.data.size(); ++i) n += after.data[i] != before.data[i];
    return n;
}

class GameTexts : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        hdc = GetDC(theWindow);
        // With an opaque background the cells around the letters would change too and count as
        // ink.
        SetBkMode(hdc, TRANSPARENT);
        SetFGColor(hdc, 14);
    }
    void TearDown() override { ReleaseDC(theWindow, hdc); }
    HDC hdc = 0;
};

// Two snapshots around each drawing give both answers: the bounds of their difference tell where
// the text went, and the number of changed pixels whether it is complete.
TEST_F(GameTexts, EveryTextIsDrawnWholeInsideItsBoxAndClearOfTheCards) {
    for (const TextCase &c : Cases()) {
        SwitchScreen(hdc, c.board == kFacts ? 5 : 3, 0, c.board);
        ReadBoardRects();
        // Repeated after the switch, so that the drawing does not depend on the mode SwitchScreen
        // leaves in the context.
        SetBkMode(hdc, TRANSPARENT);
        SelectFont(hdc, c.font);
        RECT box;
        SetLineRect(hdc, &box, c.halfLine, c.indent, c.nHalfLines);
        const menutest::Pixels before = menutest::WindowPixels();
        // Becomes the area the ink is held to. Plain text keeps the whole box; the other branches
        // narrow or lengthen it, and WholeInk later breaks its lines at the same width.
        RECT used = box;
        if (c.draw == kPlain) {
            PrintToBox(hdc, c.text.c_str(), &box, c.align);
        } else if (c.draw == kPrompt) {
            PrintPrompt(hdc, c.text.c_str(), &box);
            // one line beside the mascot and the card, above the praise
            GetPromptRoom(&used);
            // Top and bottom are both replaced, so just the left and right of the prompt room
            // count.
            used.top = box.top;
            RECT praise;
            // The same numbers as the praise of the first three boards in Cases(); change them
            // together.
            SetLineRect(hdc, &praise, -5, 0, 4);
            used.bottom = praise.top;
        } else {
            // as the praise of Learn the Facts breaks a second line
            if (c.draw == kBesideCard ||
                (c.draw == kFactsPraise && StringPixelWidth(hdc, c.text.c_str()) > box.right - box.left))
                used.right = squareArea.left - CARD_MARGIN;
            // Text too long for the box may run on below it, so the ink is held to the bottom the
            // print reports. How far down that may go is limited by the checks on the cards and
            // the mascot below.
            used.bottom = PrintToFit(hdc, c.text.c_str(), &used, c.align, NULL);
        }
        EXPECT_EQ(GetFontNum(), c.font) << c.text << ": the font is left as it was";
        const menutest::Pixels after = menutest::WindowPixels();
        const RECT ink = menutest::Difference(before, after);
        int drawn = 0;
        for (size_t i = 0; i < after.data.size(); ++i) drawn += after.data[i] != before.data[i];

        const std::string what = "\"" + c.text + "\" on board " + std::to_string(c.board);
        // a glyph's bearing may take one pixel beside the box
        EXPECT_TRUE(ink.left >= used.left - 1 && ink.right <= used.right + 1 && ink.top >= used.top &&
                    ink.bottom <= used.bottom)
            << what << ": ink " << ink.left << "," << ink.top << " to " << ink.right << "," << ink.bottom;
        RECT overlap, cards = squareArea;
        // Asks for two free columns beside the card: with its left edge at 300, the ink's right
        // bound may be 298 at most.
        InflateRect(&cards, 2, 0);
        EXPECT_FALSE(IntersectRect(&overlap, &ink, &cards)) << what << " touches the card at the right";
        // The bound lies one row past the last ink, so being equal still means clear.
        EXPECT_LE(ink.bottom, problemPoint.top) << what << " reaches down to the answer cards";
        EXPECT_FALSE(IntersectRect(&overlap, &ink, &animRect)) << what << " reaches into the mascot";
        // a word wider than its line would be cut alike in the whole drawing
        SelectFont(hdc, sfont);
        size_t at = 0;
        while (at < c.text.size()) {
            // After the last space find returns npos, which min turns into the length. "Which
            // shows" gives 0 to 5, then 6 to 11, and the next start, 12, ends the loop.
            const size_t end = std::min(c.text.find(' ', at), c.text.size());
            const std::string word = c.text.substr(at, end - at);
            EXPECT_LT(StringPixelWidth(hdc, word.c_str()), used.right - used.left) << what << ": " << word;
            at = end + 1;
        }
        bool whole = false;
        // The print does not tell which font it settled on, so each is tried until one gives the
        // same count of pixels.
        for (int font : {wfont, lfont, mfont, sfont})
            whole = whole || WholeInk(hdc, c.text, font, &used, c.align) == drawn;
        EXPECT_TRUE(whole) << what << " is cut: " << drawn << " pixels drawn";
        SelectFont(hdc, c.font);
    }
}

// The fitted print keeps to the font it was given while the box holds the
// text, and takes a smaller one, then lines below, only when it does not.
TEST_F(GameTexts, AFittedTextTakesASmallerFontOnlyWhenItsBoxDoesNotHoldIt) {
    SwitchScreen(hdc, 3, 0, kFractions);
    ReadBoardRects();
    SelectFont(hdc, lfont);
    RECT line;
    SetLineRect(hdc, &line, -4, 0, 2);
    // A text that fits reports the bottom of its own box, the value the long text below has to
    // exceed.
    EXPECT_EQ(PrintToFit(hdc, "Which shows", &line, 0, NULL), line.bottom);
    // The reference is drawn first and then erased, so that the second count starts from a bare
    // backdrop as well.
    const int lfontInk = WholeInk(hdc, "3 / 4 means", lfont, &line, 0);
    EraseBackdrop(hdc, NULL);
    menutest::Pixels before = menutest::WindowPixels();
    PrintToFit(hdc, "3 / 4 means", &line, 0, NULL);
    menutest::Pixels after = menutest::WindowPixels();
    int drawn = 0;
    for (size_t i = 0; i < after.data.size(); ++i) drawn += after.data[i] != before.data[i];
    EXPECT_EQ(drawn, lfontInk) << "a text that fits is drawn in its own font";

    // As many letters as the second of kNames, but wide ones and without a space to break the line
    // at.
    const std::string longest(31, 'W');
    const int bottom = PrintToFit(hdc, ("Let's count, " + longest + "!").c_str(), &line, 0, NULL);
    EXPECT_GT(bottom, line.bottom) << "the small font takes the lines it needs below";
    EXPECT_EQ(GetFontNum(), lfont);
}

} // namespace
