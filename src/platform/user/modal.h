// What every modal window does around its loop: the owner's top-level window
// is disabled, the active window and the focus are remembered, and a quit
// message met inside the loop is posted again once the loop is over.
#pragma once

#include "win16.h"

namespace w16::user {

class ModalLoop {
public:
    explicit ModalLoop(HWND owner);
    ModalLoop(const ModalLoop &) = delete;
    ModalLoop &operator=(const ModalLoop &) = delete;

    HWND ownerTop() const { return top_; }
    // The next message for the loop; false when the quit message came instead.
    bool next(MSG &msg);
    // Enables the owner, destroys the modal window, gives back activation and
    // focus, and posts a quit that was met.
    void finish(HWND modalWindow);

private:
    HWND top_;
    bool reEnable_;
    HWND prevActive_;
    HWND prevFocus_;
    bool quit_ = false;
    int quitCode_ = 0;
};

} // namespace w16::user
