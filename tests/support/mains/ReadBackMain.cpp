#include "support/SpreadsheetReadBack.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of the tests that read spreadsheets back through LibreOffice: without soffice they
// exit with 77, which CTest reports as skipped.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (SofficeProgram().isEmpty())
        return 77;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
