// The one way work reaches the window's thread: solver progress and late replies are
// queued here from worker threads and run by the main loop.
//
//   dispatch([line] { channel.emit("solver-progress", line); });
#pragma once

#include <functional>

namespace quorvel::host {

// Queues `work` on the default main context; safe from any thread. The closure is freed by
// the idle source's destroy notify, also when the loop never runs it.
void dispatch(std::function<void()> work);

}  // namespace quorvel::host
