// The menu bar "MAINMENU" of the frame window.
#include "resources/tables.h"

namespace {
const MENUITEMDEF kMainMenu[] = {
    {MF_POPUP, 0, "&File"}, {0, 101, "&About Numbrook"}, {MF_END, 102, "E&xit"},     {MF_POPUP, 0, "&Speed"},
    {0, 103, "&Normal"},    {0, 104, "&Faster"},         {MF_END, 105, "No &Delay"}, {MF_POPUP | MF_END, 0, "S&ound"},
    {0, 110, "Sound O&n"},  {0, 111, "Sound O&ff"},      {0, 112, "&Voice On"},      {MF_END, 113, "Vo&ice Off"},
};
} // namespace

const RESOURCEDEF kMenuResources[] = {
    {RT_MENU, "MAINMENU", kMainMenu, sizeof kMainMenu / sizeof kMainMenu[0]},
};
const int kMenuResourceCount = sizeof kMenuResources / sizeof kMenuResources[0];
