#include "core/cnumbers.h"

#include <QApplication>

#include <gtest/gtest.h>

// Entry of every GUI test program: a QApplication (offscreen under CTest)
// set up as the program's own, then the tests.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    useCNumbersInCLibraries();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
