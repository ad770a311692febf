// Menus as the window manager keeps them.
#pragma once

#include <string>
#include <vector>

#include "win16.h"

namespace w16::user {

struct MenuItem {
    UINT flags = 0; // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR
    UINT id = 0;
    HMENU sub = nullptr;
    std::string text;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu *findMenu(HMENU h);
bool itemEnabled(const MenuItem &item);

} // namespace w16::user
