// The rectangle lists (placeholder until the full lists land).
#include "resources/tables.h"

const RESOURCEDEF kRectResources[] = {{RT_RCDATA, "RECT0", nullptr, 0}};
const int kRectResourceCount = 0;
