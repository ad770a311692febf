// Menu objects: loading from the program's resources, items and their marks.
#include <cstring>
#include <functional>
#include <memory>

#include "core/bridge.h"
#include "core/handles.h"
#include "user/menu_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Keeps menus in a handle table, where a popup is a menu of its own that an item of its parent
// refers to. LoadMenu has buildLevel turn a flat resource array into that tree, and the calls that
// read or mark an item by id or position find it with locate. Marking or appending items changes
// stored data only; SetMenu also invalidates the window, and DrawMenuBar asks for the frame to be
// painted.
HandleTable<Menu> &menus() {
    static HandleTable<Menu> table(handle_range::kMenus, handle_range::kDCs);
    return table;
}

HMENU newMenu(bool popup) {
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    return handleOf<HMENU>(menus().add(std::move(m)));
}

// Builds one level of a template; returns the index after it.
size_t buildLevel(HMENU into, const MENUITEMDEF *defs, size_t count, size_t i) {
    while (i < count) {
        const MENUITEMDEF &d = defs[i++];
        MenuItem item;
        item.text = d.text ? d.text : "";
        item.flags = d.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
        if (d.flags & MF_POPUP) {
            item.sub = newMenu(true);
            // A popup's items follow it directly in the array, and the recursion returns where the
            // outer level goes on. For File (popup), Open, Exit (end), Help (end), it starts at 1
            // and returns 3, so Help joins the bar.
            i = buildLevel(item.sub, defs, count, i);
        } else {
            item.id = d.id;
            // An entry with neither text nor id is a separator, even without the flag.
            if (item.text.empty() && d.id == 0) item.flags |= MF_SEPARATOR;
        }
        findMenu(into)->items.push_back(item);
        // MF_END is read from the definition because the mask above keeps it out of item.flags.
        if (d.flags & MF_END) break;
    }
    return i;
}

// The item with a command id, searching the popups too; or by position.
MenuItem *locate(HMENU h, UINT which, UINT flags) {
    Menu *m = findMenu(h);
    if (!m) return nullptr;
    // A position counts within this menu alone, separators included; popups are not entered.
    if (flags & MF_BYPOSITION) return which < m->items.size() ? &m->items[which] : nullptr;
    for (MenuItem &item : m->items) {
        // A popup's own item cannot be found by id, only the items inside it. The search goes
        // depth first and the first match wins.
        if (!(item.flags & MF_POPUP) && item.id == which) return &item;
        if (item.sub)
            if (MenuItem *inner = locate(item.sub, which, flags)) return inner;
    }
    return nullptr;
}

} // namespace

Menu *findMenu(HMENU h) { return h ? menus().get(handleValue(h)) : nullptr; }
bool itemEnabled(const MenuItem &item) { return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const void *data = nullptr;
    DWORD count = 0;
    if (!kernel::findResourceData(RT_MENU, name, &data, &count) || !data) return nullptr;
    HMENU bar = newMenu(false);
    buildLevel(bar, static_cast<const MENUITEMDEF *>(data), count, 0);
    return bar;
}

HMENU CreateMenu(void) { return newMenu(false); }
HMENU CreatePopupMenu(void) { return newMenu(true); }

BOOL DestroyMenu(HMENU h) {
    Menu *m = findMenu(h);
    if (!m) return FALSE;
    // The popup handles are copied out first, because removing the menu invalidates m and its
    // items.
    std::vector<HMENU> subs;
    for (const MenuItem &item : m->items)
        if (item.sub) subs.push_back(item.sub);
    menus().remove(handleValue(h));
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT id, LPCSTR text) {
    Menu *m = findMenu(h);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    // For a popup the id argument carries the handle of the submenu.
    if (flags & MF_POPUP) item.sub = handleOf<HMENU>(id);
    else item.id = id;
    if (text && !(flags & MF_SEPARATOR)) item.text = text;
    m->items.push_back(item);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window *w = find(hwnd);
    // A child window has no menu bar; its menu argument at creation was its id.
    return w && !w->parent ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU h) {
    Window *w = find(hwnd);
    if (!w || w->parent) return FALSE;
    // The previous menu is not destroyed here and remains the caller's.
    w->menu = h;
    layoutChanged();
    invalidateWindow(*w, true);
    return TRUE;
}

HMENU GetSubMenu(HMENU h, int pos) {
    Menu *m = findMenu(h);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[pos].sub;
}

int GetMenuItemCount(HMENU h) {
    Menu *m = findMenu(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int pos) {
    Menu *m = findMenu(h);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    // A popup has no command id, so it gives the same -1 as a position out of range.
    return m->items[pos].sub ? static_cast<UINT>(-1) : m->items[pos].id;
}

UINT GetMenuState(HMENU h, UINT id, UINT flags) {
    MenuItem *item = locate(h, id, flags);
    return item ? item->flags : static_cast<UINT>(-1);
}

int GetMenuString(HMENU h, UINT id, LPSTR buf, int cbMax, UINT flags) {
    MenuItem *item = locate(h, id, flags);
    return copyText(buf, cbMax, item ? item->text : std::string());
}

BOOL CheckMenuItem(HMENU h, UINT id, UINT check) {
    // The check argument carries both the new mark and the choice between id and position.
    MenuItem *item = locate(h, id, check);
    if (!item) return -1;
    UINT old = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return static_cast<BOOL>(old);
}

BOOL EnableMenuItem(HMENU h, UINT id, UINT enable) {
    MenuItem *item = locate(h, id, enable);
    if (!item) return -1;
    UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    // The old state is returned so that a caller can restore it; -1 above means no such item,
    // while 0 means it was enabled.
    return static_cast<BOOL>(old);
}

void DrawMenuBar(HWND hwnd) {
    Window *w = find(hwnd);
    // Sets a flag instead of painting, so repeated calls before the next paint add no work.
    if (w) w->ncPaint = true;
}

} // extern "C"
