#pragma once

#include "ImportFixture.h"

#include <QStringList>

// Persons 00001.. in a day group (terminal T1) and a night group, the special cards 90001
// (hourly leave), 90002 (whole-day leave) and 90003 (department 5), and one re-mapping band.
void AddGeneratedData(ImportFixture& f, int persons);

// About count lines in time order, day after day: two to four records per person and day
// with key 1 for entries and 2 for exits, some special cards and some lines to reject.
QStringList GeneratedLines(int persons, int count, unsigned seed = 7);
