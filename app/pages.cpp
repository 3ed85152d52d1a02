#include "app/pages.h"

VarneskeLaserPrinterSet::~VarneskeLaserPrinterSet() {
  // The controls before the font they are drawn with, then the lists the rows were built from.
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  ops_.reset();
  rows_.clear();
  cache_.ReleaseRowLists();
}

bool VarneskeLaserPrinterSet::OnInit() {
  ops_.emplace(hwnd_);
  return true;
}
