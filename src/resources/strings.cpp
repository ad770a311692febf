// The string table (placeholder until the full table lands).
#include "resources/tables.h"

const STRINGDEF kStringTable[] = {
    {990, "1"},
    {991, "Please click on your choice."},
    {1000, "6"},
    {1001, "Classroom"},
    {1002, "Progress Report"},
    {1003, "Coloring Book"},
    {1004, "Worksheets"},
    {1005, "Parent's Page"},
    {1006, "Quit"},
};
const int kStringTableCount = sizeof kStringTable / sizeof kStringTable[0];
