/*
 * Brackets a modal message loop: construction disables the owner, next feeds the loop, and finish
 * must follow once it ends.
 */
#include "user/modal.h"

#include "user/window_internal.h"

namespace w16::user {

ModalLoop::ModalLoop(HWND owner)
    : top_(topLevelOf(owner)),
      reEnable_(top_ && IsWindowEnabled(top_)),
      prevActive_(GetActiveWindow()),
      prevFocus_(GetFocus()) {
    if (top_) EnableWindow(top_, FALSE);
}

bool ModalLoop::next(MSG &msg) {
    if (GetMessage(&msg, nullptr, 0, 0)) return true;
    quit_ = true;
    quitCode_ = msg.wParam;
    return false;
}

void ModalLoop::finish(HWND modalWindow) {
    // Done before the modal window goes, so the owner can take activation again. An owner that was
    // already disabled stays so.
    if (reEnable_) EnableWindow(top_, TRUE);
    DestroyWindow(modalWindow);
    if (IsWindow(prevActive_)) SetActiveWindow(prevActive_);
    if (IsWindow(prevFocus_)) SetFocus(prevFocus_);
    if (quit_) PostQuitMessage(quitCode_);
}

} // namespace w16::user
