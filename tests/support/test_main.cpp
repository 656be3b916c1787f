#include <QCoreApplication>

#include "RequiredTool.h"

#include <gtest/gtest.h>

// Tests that need a QApplication (widgets) bring their own main.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
