// The application object and its one window "main": the web view on the private scheme,
// the message channel, and the hooks that let WebKitWebDriver drive it in end-to-end tests.
//
//   return runApplication(commands, events);   // returns when the window has been closed
#pragma once

#include <functional>
#include <string>

#include "host/commands.h"
#include "host/errors.h"

namespace quorvel::host {

// Where events go once the window exists; events raised before that are dropped.
class EventSink {
 public:
  void emit(std::string name, std::string payload);  // any thread
  void attach(std::function<void(const std::string&, const std::string&)> target);  // main thread

 private:
  std::function<void(const std::string&, const std::string&)> target_;  // used on the main thread only
};

// Runs the event loop until the main window is closed. Failure: the description of what
// kept the application from starting; nothing has been shown then.
Result<int> runApplication(CommandDispatcher& commands, EventSink& events);

}  // namespace quorvel::host
