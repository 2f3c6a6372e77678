/*
 * Moves a closure to the heap and hands it to GLib, which runs it once on the main loop and then
 * deletes it.
 */
#include "host/main_thread.h"

#include <glib.h>

namespace quorvel::host {
namespace {

gboolean runOnce(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void freeClosure(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void dispatch(std::function<void()> work) {
  // The default priority ranks the work with ordinary events instead of behind them, where idle
  // sources normally wait.
  g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, new std::function<void()>(std::move(work)), freeClosure);
}

}  // namespace quorvel::host
