// The theme music, the voice and the effects.
#pragma once

void PlayTheme(void);
void StopTheme(void);
