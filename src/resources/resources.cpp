/*
 * Joins the separate resource tables into one array and hands it out with its length, while the
 * string table is passed on as it stands.
 */
#include "resources/resources.h"

#include <vector>

#include "resources/tables.h"

const RESOURCEDEF *ProgramResources(int *count) {
    // Built once, on the first call, and not changed afterwards, so the returned pointer stays
    // valid for later callers.
    static const std::vector<RESOURCEDEF> all = [] {
        std::vector<RESOURCEDEF> v;
        v.insert(v.end(), kMenuResources, kMenuResources + kMenuResourceCount);
        v.insert(v.end(), kRectResources, kRectResources + kRectResourceCount);
        v.insert(v.end(), kBitmapResources, kBitmapResources + kBitmapResourceCount);
        v.insert(v.end(), kDialogResources, kDialogResources + kDialogResourceCount);
        // Adds nothing when the icon count is 0, although that array still has one empty element.
        v.insert(v.end(), kIconResources, kIconResources + kIconResourceCount);
        return v;
    }();
    *count = static_cast<int>(all.size());
    return all.data();
}

const STRINGDEF *ProgramStrings(int *count) {
    *count = kStringTableCount;
    return kStringTable;
}
