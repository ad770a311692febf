// The history's notice for the grown-up, as a new run starts it: nothing to
// tell and nothing told yet (for tests that run the program more than once
// in one process).
#pragma once

namespace w16::kernel {

void forgetHistoryNotices();

} // namespace w16::kernel
