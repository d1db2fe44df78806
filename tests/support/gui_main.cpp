#include <QApplication>

#include <gtest/gtest.h>

// Entry of every GUI test program: a QApplication (offscreen under CTest),
// then the tests.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
