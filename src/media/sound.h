// The theme music, the voice and the effects.
#pragma once

#include "win16.h"

// Starts the theme in the background; the main window starts it again each
// time it ends, while gThemePlaying and gSound are set.
void PlayTheme(void);
// The theme has ended: starts it again, unless it ended at once.
void ThemeEnded(void);
// Stops the theme, or whatever sound is open.
void StopTheme(void);
// Plays "Right.wav" or "Wrong.wav" to its end.
void RightWrongFX(int Right);
// Speaks one voice file of the sound folder while the mascot's mouth
// moves, and returns when it has ended. Nothing when gVoice is 0.
void RexoTalk(LPCSTR lpszWAVEFileName);
