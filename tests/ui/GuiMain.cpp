#include <QApplication>

#include "../support/RequiredTool.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
