// The application icon "APP_ICON": 32 by 32 RGBA pixels made from its picture at build time.
#include "resources/tables.h"

#ifdef NUMBROOK_HAVE_ICON_DATA
extern const unsigned char numbrook_app_icon_rgba[32 * 32 * 4];
const RESOURCEDEF kIconResources[] = {
    {RT_ICON, "APP_ICON", numbrook_app_icon_rgba, sizeof numbrook_app_icon_rgba},
};
const int kIconResourceCount = 1;
#else
const RESOURCEDEF kIconResources[1] = {};
const int kIconResourceCount = 0; // a build without the picture tools has no icon
#endif
