// Names of the objects by which our programs find one another in a user's session. The
// monitor window holds MONITOR_INSTANCE_MUTEX while it runs: a second monitor brings the first
// forward instead of starting, and the watcher stays off the port. The watcher holds its own.
#pragma once

namespace platform {

inline constexpr char16_t MONITOR_INSTANCE_MUTEX[] = u"Local\\VarneskLaserPrinterStatusMonitor.Monitor";
inline constexpr char16_t WATCHER_INSTANCE_MUTEX[] = u"Local\\VarneskLaserPrinterStatusMonitor.Watcher";
// The window class of the monitor's start-up progress window, by which a second start finds it.
inline constexpr char16_t MONITOR_PROGRESS_WINDOW_CLASS[] = u"VarneskLaserPrinterStatusMonitor.Progress";

}  // namespace platform
