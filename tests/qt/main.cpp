// The renderer's tests run Qt without a display, one pixel per device pixel, so pictures
// and pixel checks hold on any machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no QApplication (and ctest lists them without a display).
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  QApplication app(argc, argv);
  kestrin_qt::PrepareApplication();
  return RUN_ALL_TESTS();
}
