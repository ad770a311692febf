// Counted string lists of the string table, and the text file read whole
// into memory and served line by line.
#pragma once

#include "win16.h"

// Capacity of the buffers the list readers fill, the zero included.
#define STRING_BUFFER_SIZE 256

// Reads the text of id base + index into lpBuffer (STRING_BUFFER_SIZE
// characters); an id without text gives the empty string.
void GetIndCString(LPSTR lpBuffer, int base, int index);
// The count of the counted list rsrcNum; 0 without text.
int GetNStrings(int rsrcNum);

// Loads "NbkPak\" + fileName whole; the handle, or 0 on failure.
HGLOBAL LoadTextString(LPCSTR fileName);
// Line stringNum (from 0) of the loaded text, without its CR; lines longer
// than STRING_BUFFER_SIZE - 1 characters are cut.
void GetIndTextString(LPSTR msg, HGLOBAL h, int stringNum);
// The number of lines of the loaded text: its CRs plus one; 0 without text.
int CountTextLines(HGLOBAL h);
void UnloadTextString(HGLOBAL h);
