// The string table: counted string lists (id N holds the item count, item k
// is id N + k) and a few single texts.
#include "resources/tables.h"

// Item order carries meaning: DoModule1 compares the choice from list 1100 with fixed numbers, so
// 1103 must stay its third item and 1105 its fifth. Printed range titles come in fours per
// operation from 913: range 2 (from 0) of operation 2 is 913 + 2 * 4 + 2 = 923, " Factors 5 - 9".
// The quotient menu at 680 has no 1-5 range, so its first item matches 926, not 925. Text 2004
// begins with a backslash because CreateDataFileName removes a trailing one from the directory; it
// must fit that function's 64-byte buffer, terminator included.
const STRINGDEF kStringTable[] = {
    // Worksheet range menus.
    {640, "5"},
    {641, "Addends 1-5"},
    {642, "Addends 3-7"},
    {643, "Addends 5-9"},
    {644, "Addends 1-9"},
    {645, "Return to Previous Menu"},
    {650, "5"},
    {651, "Differences 1-5"},
    {652, "Differences 3-7"},
    {653, "Differences 5-9"},
    {654, "Differences 1-9"},
    {655, "Return to Previous Menu"},
    {660, "5"},
    {661, "Factors 1-5"},
    {662, "Factors 3-7"},
    {663, "Factors 5-9"},
    {664, "Factors 1-9"},
    {665, "Return to Previous Menu"},
    {680, "4"},
    {681, "Quotients 3-7"},
    {682, "Quotients 5-9"},
    {683, "Quotients 1-9"},
    {684, "Return to Main Menu"},

    // Printed worksheet headers.
    {900, "28"},
    {901, "Worksheet for: "},
    {902, "Answer sheet for: "},
    {903, "Name:  "},
    {904, "Date:  "},
    {905, "Addition Facts with "},
    {906, "Add:"},
    {907, "Subtraction Facts with "},
    {908, "Subtract:"},
    {909, "Multiplication Facts with "},
    {910, "Mulitpy:"},
    {911, "Division Facts with "},
    {912, "Divide:"},
    {913, " Addends 1 - 5"},
    {914, " Addends 3 - 7"},
    {915, " Addends 5 - 9"},
    {916, " Addends 1 - 9"},
    {917, " Differences 1 - 5"},
    {918, " Differences 3 - 7"},
    {919, " Differences 5 - 9"},
    {920, " Differences 1 - 9"},
    {921, " Factors 1 - 5"},
    {922, " Factors 3 - 7"},
    {923, " Factors 5 - 9"},
    {924, " Factors 1 - 9"},
    {925, " Quotients 1 - 5"},
    {926, " Quotients 3 - 7"},
    {927, " Quotients 5 - 9"},
    {928, " Quotients 1 - 9"},

    // The prompt under every menu.
    {990, "1"},
    {991, "Please click on your choice."},

    // Main menu.
    {1000, "6"},
    {1001, "Classroom"},
    {1002, "Progress Report"},
    {1003, "Coloring Book"},
    {1004, "Worksheets"},
    {1005, "Parent's Page"},
    {1006, "Quit"},

    // Number Match activities.
    {1100, "5"},
    {1101, "Numbers to Objects"},
    {1102, "Objects to Numbers"},
    {1103, "Odd 'n Even"},
    {1104, "Fractions"},
    {1105, "Choose Another Activity"},

    // Learn the Facts activities.
    {1200, "5"},
    {1201, "Addition Facts"},
    {1202, "Subtraction Facts"},
    {1203, "Times Tables"},
    {1204, "Division Facts"},
    {1205, "Choose Another Activity"},

    // Number ranges of Learn the Facts.
    {1300, "5"},
    {1301, "Numbers 1-5"},
    {1302, "Numbers 3-7"},
    {1303, "Numbers 5-9"},
    {1304, "Numbers 1-9"},
    {1305, "Return to Previous Menu"},

    // Coloring Book.
    {1400, "6"},
    {1401, "Print Rexo #1"},
    {1402, "Print Rexo #2"},
    {1403, "Print Rexo #3"},
    {1404, "Print Rexo #4"},
    {1405, "Print Bead Bars"},
    {1406, "Return to Previous Menu"},

    // Classroom.
    {1500, "3"},
    {1501, "Number Match"},
    {1502, "Learn the Facts"},
    {1503, "Return to Main Menu"},

    // Name list messages.
    {1600, "%s %s already exists."},
    {1601, "Are you sure you want to delete %s's records?"},

    // Worksheet operations.
    {1700, "5"},
    {1701, "Addition"},
    {1702, "Subtraction"},
    {1703, "Multiplication"},
    {1704, "Division"},
    {1705, "Return to Main Menu"},

    // Folders and files, addressed by item number.
    {2000, "25"},
    {2001, "NbkPak\\"},
    {2002, "NbkPak\\"},
    {2003, "NbkPak\\"},
    {2004, "\\rexodata\\nbk.dat"},
    {2005, "NBKWAV\\"},
    {2006, "NBKWAV\\"},
    {2021, "PARENTS.TXT"},
    {2026, "THINCARD.PCX"},

    // Picture files by picture number.
    {2100, "14"},
    {2101, "nbkspl.PCX"},
    {2102, "nbkmenu.PCX"},
    {2103, "NBKBRD1.PCX"},
    {2104, "DIGITS.PCX"},
    {2105, "NBKBRD2.PCX"},
    {2106, "REXO1.PCX"},
    {2107, "REXO2.PCX"},
    {2108, "REXO3.PCX"},
    {2109, "REXO4.PCX"},
    {2110, "REXO5.PCX"},
    {2112, "SPLASH.PIC"},
    {2114, "CREDITS2.PCX"},
    {2120, "REDREXO.PCX"},
    {2121, "GRNREXO.PCX"},
    {2122, "YELOREXO.PCX"},
    {2123, "BLUEREXO.PCX"},
    {2124, "REDOEXR.PCX"},
    {2125, "GRNOEXR.PCX"},
    {2126, "YELOOEXR.PCX"},
    {2127, "BLUEOEXR.PCX"},

    // Praise with the student's name.
    {2200, "9"},
    {2201, "Good job, %s!"},
    {2202, "Nice work, %s!"},
    {2203, "Wonderful, %s!"},
    {2204, "Super, %s!"},
    {2205, "That's right, %s!"},
    {2206, "Great, %s!"},
    {2207, "Fantastic, %s!"},
    {2208, "Perfect, %s!"},
    {2209, "Way to go, %s!"},

    // Praise without a name.
    {2300, "9"},
    {2301, "Good job!"},
    {2302, "Nice work!"},
    {2303, "Wonderful!"},
    {2304, "Super!"},
    {2305, "That's right!"},
    {2306, "Great!"},
    {2307, "Fantastic! "},
    {2308, "Perfect!"},
    {2309, "Way to go!"},

    // Score feedback.
    {2400, "5"},
    {2401, "Your score was %d out of %d."},
    {2402, "You should try this game again soon!"},
    {2403, "That's great!"},
    {2404, "You may want to try this game again!"},
    {2405, "Please click to continue"},

    // Number Match prompts.
    {21100, "5"},
    {21101, "Match the number!"},
    {21102, "Let's count, %s!"},
    {21103, "Let's count!"},
    {21104, "Find the number."},
    {21105, "Watch me count!"},
    {21200, "5"},
    {21201, "Match the number!"},
    {21202, "Let's count, %s."},
    {21203, "Let's count!"},
    {21204, "Find the number."},
    {21205, "Watch me count!"},

    // Odd 'n Even.
    {21300, "4"},
    {21301, "Odd or Even?"},
    {21302, "Watch this!"},
    {21303, "Odd"},
    {21304, "Even"},

    // Fractions.
    {21400, "3"},
    {21401, "Which shows"},
    {21402, "%d / %d means %d of %d"},
    {21403, "%d / %d"},

    // Learn the Facts prompts.
    {22100, "12"},
    {22101, "Add!"},
    {22102, "Subtract!"},
    {22103, "Multiply!"},
    {22104, "Divide!"},
    {22105, "Count the beads!"},
    {22107, "Take %d away!"},
    {22108, "Count the rest!"},
    {22109, "%d groups of %d  = %d."},
    {22110, "%d group of %d = %d."},
    {22111, "Count the bars!"},

    // Parent's Page.
    {29800, "3"},
    {29801, "Parent's Page"},
    {29802, "Back"},
    {29803, "More"},

    // Progress report, shown and printed.
    {29900, "11"},
    {29901, "Progress Report for Numbrook"},
    {29902, "Correct/Tried"},
    {29903, "Score"},
    {29904, "Number Match"},
    {29905, "Basic Facts"},
    {29908, "Print"},
    {29909, "Continue"},
    {29910, "Return"},
    {29911, "Progress Report"},
};
// Follows the table by itself when entries are added, but the count stored as text at the head of
// a list does not: a sixth item in list 1200 also needs "5" at 1200 changed to "6". Ids may have
// gaps, as between 22105 and 22107, so an entry's index cannot be worked out from its id. Lists
// 2200 and 2300 run in step, 2200 + k with a name and 2300 + k without, so a change to one phrase
// usually concerns both. Texts with %s or %d are formats: keep the number, type and order of their
// placeholders.
const int kStringTableCount = sizeof kStringTable / sizeof kStringTable[0];
