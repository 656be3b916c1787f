#include "support/RequiredTool.h"
#include "support/SpreadsheetReadBack.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of the tests that read spreadsheets back through LibreOffice: without soffice they
// exit with 77, which CTest reports as skipped (under CI=true they fail).
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (SofficeProgram().isEmpty())
        return MissingToolExit("soffice");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
