// The document and page calls of a print job. Without a printer device
// context every call fails.
#include "win16.h"

extern "C" {
int StartDoc(HDC, const DOCINFO *) { return SP_ERROR; }
int StartPage(HDC) { return SP_ERROR; }
int EndPage(HDC) { return SP_ERROR; }
int EndDoc(HDC) { return SP_ERROR; }
int AbortDoc(HDC) { return SP_ERROR; }
}
