#pragma once

#include <QString>
#include <QStringList>

// LibreOffice as an independent reader of the spreadsheets the program writes.
// Empty when soffice is not installed; such tests exit with 77 (skipped).
QString SofficeProgram();

// The sheet's rows as CSV lines (comma, double quote, UTF-8), read by soffice with a
// profile of its own in outDir; empty lines are left out, nothing when soffice read nothing.
QStringList ReadBackThroughLibreOffice(const QString& file, const QString& outDir);
