/*
 * Checks that the program name is the last path component, split at a backslash or a forward
 * slash, with only its final dot and what follows removed.
 */
#include "base/program_name.h"

#include <gtest/gtest.h>

#include "tests/support/text.h"

namespace {

TEST(ProgramNameTest, FileNameWithoutExtension) {
  struct Case {
    std::u16string path;
    const char* expected;
  };
  for (const Case& c : {
           Case{u"C:\\Program Files\\Varnesk\\VarneskLaserPrinterStatusMonitor.exe", "VarneskLaserPrinterStatusMonitor"},
           Case{u"Z:/tmp/run/Monitor.EXE", "Monitor"},
           Case{u"C:\\dir.d\\monitor", "monitor"},  // a dot in a folder is no extension
           Case{u"C:\\a\\monitor.copy.exe", "monitor.copy"},
           Case{u"monitor.exe", "monitor"},
       }) {
    // Both sides are compared as UTF-8, and the path is printed when a case fails.
    EXPECT_EQ(testing_support::Utf8(base::ProgramNameFromPath(c.path)), c.expected) << testing_support::Utf8(c.path);
  }
}

}  // namespace
