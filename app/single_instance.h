// One monitor per user session: the first holds a named mutex for its whole run; a later start
// finds it held, brings the running monitor's window forward and ends without touching the
// port. The watcher checks the same mutex to stay off the port meanwhile.
#pragma once

#include <windows.h>

namespace app {

class MonitorInstance {
 public:
  MonitorInstance();
  ~MonitorInstance();
  MonitorInstance(const MonitorInstance&) = delete;
  MonitorInstance& operator=(const MonitorInstance&) = delete;

  // False when another monitor of this session holds the mutex.
  bool IsOnly() const { return only_; }

 private:
  HANDLE mutex_ = nullptr;
  bool only_ = true;
};

// Brings the running monitor's main window, the box it waits on, or its start-up progress
// window to the front.
void BringRunningMonitorForward();

}  // namespace app
