#include <windows.h>

#include "app/application.h"
#include "app/single_instance.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Taken before the probe and held until the program ends.
  const app::MonitorInstance instance;
  if (!instance.IsOnly()) {
    app::BringRunningMonitorForward();
    return 0;
  }
  CVarneskLaserPrinterStatusMonitorApp application;
  application.StartApplication();
  return 0;
}
