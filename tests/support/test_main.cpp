#include <QCoreApplication>

#include <gtest/gtest.h>

// Tests that need a QApplication (widgets) bring their own main.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
