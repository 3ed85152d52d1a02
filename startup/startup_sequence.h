// The reads of start-up, once for every program that reads the printer: the probe, the
// description blob, the parameter table and values, the first status refresh and the settings
// rows, each only when the one before let start-up go on.
#pragma once

#include <vector>

#include "link/port_library.h"
#include "printerdata/description_blob.h"
#include "printerdata/printer_cache.h"
#include "settings/settings_page.h"
#include "status/status_page.h"

namespace startup {

enum class StartupOutcome {
  NoPrinter,          // no library, or the probe gave 0: a window closes before it is ever shown
  DescriptionUnread,  // the blob read did not give 1: nothing more was read
  Stopped,            // the prompts stopped it between two reads
  Complete,           // every read was made; some may have failed on their own
};

struct StartupOptions {
  bool settingsRows = true;
};

struct StartupResult {
  StartupOutcome outcome = StartupOutcome::NoPrinter;
  std::vector<settings::SettingsRow> rows;  // when the settings rows were read
};

// The first refresh draws on `status`; prompts come through the port's. `writeFile` receives
// the blob for dat.bin; an empty one writes none.
StartupResult RunStartup(printer_link::PortLibrary& port, printerdata::PrinterCache& cache,
                         printer_status::StatusFace& status, const printerdata::BlobFileWriter& writeFile,
                         StartupOptions options = {});

}  // namespace startup
