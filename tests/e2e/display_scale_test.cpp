// The main window at the display scales users run: Wine takes the screen's DPI from the
// registry when a program starts. These tests have a Wine prefix of their own, so the scale
// they set never reaches the other end-to-end tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"
#include "ui/dpi.h"

namespace {

// One registry value set for the length of a test, and put back as it was after it.
class RegistryDword {
 public:
  RegistryDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value) : name_(name) {
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) !=
        ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD previous = 0;
    DWORD size = sizeof previous;
    DWORD type = 0;
    if (RegQueryValueExW(key_, name_, nullptr, &type, reinterpret_cast<BYTE*>(&previous), &size) == ERROR_SUCCESS &&
        type == REG_DWORD) {
      previous_ = previous;
    }
    set_ = RegSetValueExW(key_, name_, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
  }
  ~RegistryDword() {
    if (!key_) return;
    if (previous_) {
      RegSetValueExW(key_, name_, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*previous_), sizeof *previous_);
    } else {
      RegDeleteValueW(key_, name_);
    }
    RegCloseKey(key_);
  }
  RegistryDword(const RegistryDword&) = delete;
  RegistryDword& operator=(const RegistryDword&) = delete;

  bool Set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  const wchar_t* name_;
  std::optional<DWORD> previous_;
  bool set_ = false;
};

// Both places Wine reads the screen's DPI from.
class ScreenDpi {
 public:
  explicit ScreenDpi(int dpi)
      : user_(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", static_cast<DWORD>(dpi)),
        machine_(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts",
                 L"LogPixels", static_cast<DWORD>(dpi)) {}
  bool Set() const { return user_.Set() && machine_.Set(); }

 private:
  RegistryDword user_;
  RegistryDword machine_;
};

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class DisplayScaleTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_CHINESE_CODE_PAGE();
    // Window rectangles of the program, which is DPI-aware, in its own pixels.
    SetProcessDPIAware();
    screen_.emplace(GetParam());
    ASSERT_TRUE(screen_->Set()) << "could not set the screen's DPI";
    ASSERT_TRUE(run_.Start());
    window_ = run_.WaitForMainWindow();
    ASSERT_NE(window_, nullptr) << "the main window never became visible";
  }

  void TearDown() override {
    if (!window_) return;
    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run_.WaitForExit()) << "the program did not end after its window was closed";
  }

  int Scaled(int value) const { return ui::ScaleForDpi(value, GetParam()); }

  // The built-in simulated printer, whose dozen parameters fill the settings page.
  e2e::ProgramRun run_{e2e::ProgramSetup{.libraryDir = e2e::SimulatorDir()}};
  std::optional<ScreenDpi> screen_;
  HWND window_ = nullptr;
};

TEST_P(DisplayScaleTest, PagesKeepScaledMarginsBelowTheTabStrip) {
  HWND tabs = GetDlgItem(window_, IDC_PAGE_TABS);
  RECT client{};
  ASSERT_TRUE(GetClientRect(tabs, &client));
  // The margins scaled from the program's side prove it saw the DPI set here; at 96 they are
  // the figures the page has always had.
  const RECT expected{Scaled(4), Scaled(20), client.right - Scaled(4), client.bottom - Scaled(4)};

  for (HWND page : {e2e::StatusPage(window_), e2e::SettingsPage(window_)}) {
    ASSERT_NE(page, nullptr);
    const RECT placed = e2e::RectIn(page, tabs);
    EXPECT_EQ(Text(placed), Text(expected));
    // At 96 DPI the page keeps its old place on the last pixel row of the tab headers, their
    // lower edge; the captions above it stay whole.
    if (GetParam() == ui::STANDARD_DPI) continue;
    for (int tab : {0, 1}) {
      const RECT header = e2e::TabItemRect(window_, tab);
      ASSERT_FALSE(IsRectEmpty(&header)) << "tab " << tab;
      EXPECT_GE(placed.top, header.bottom) << "the page covers tab " << tab << " (" << Text(header) << ")";
    }
  }
}

TEST_P(DisplayScaleTest, SettingsRowsKeepOrderAndSpacingAndLabelsClearOfTheirDropDowns) {
  HWND page = e2e::SettingsPage(window_);
  ASSERT_NE(page, nullptr);
  const std::vector<HWND> labels = e2e::StaticControls(page);
  ASSERT_GE(labels.size(), 2u) << "the settings page has too few rows to compare";

  // Rows are 25 pixels apart at 96 DPI.
  const int spacing = Scaled(25);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    HWND dropDown = GetDlgItem(page, ROW_DROPDOWN_ID_BASE + static_cast<int>(i));
    ASSERT_NE(dropDown, nullptr) << "row " << i;
    const RECT label = e2e::RectIn(labels[i], page);
    const RECT field = e2e::RectIn(dropDown, page);
    EXPECT_EQ(field.top, label.top) << "row " << i << ": the drop-down does not start beside its label";
    EXPECT_LE(label.right, field.left) << "row " << i << ": the label " << Text(label) << " overlaps its drop-down "
                                       << Text(field);
    if (i == 0) continue;
    const RECT previous = e2e::RectIn(labels[i - 1], page);
    EXPECT_EQ(label.top - previous.top, spacing) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScaleTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
