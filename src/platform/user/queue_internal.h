// The message queue's parts other USER files reach.
#pragma once

#include <cstdint>

#include "win16.h"

namespace w16::user {

// Called with a host sound token when that sound has ended.
using SoundEndedHandler = void (*)(uint32_t token);
void setSoundEndedHandler(SoundEndedHandler handler);
// Waits in the host once, keeping whatever input arrives for later: for calls
// that block without handling messages (a sound played with MCI_WAIT).
void waitInHost();

// Removes every queued message for a window that is going away.
void dropMessagesFor(HWND hwnd);
void killTimersOf(HWND hwnd);
POINT cursorPos();
// The key that arms the menu bar (Alt or F10) was pressed with nothing after it.
bool takeMenuKeyRelease(int vk);

} // namespace w16::user
