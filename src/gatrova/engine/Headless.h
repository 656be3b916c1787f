#pragma once

#include "gatrova/engine/Home.h"

#include <QStringList>

// Runs without windows, for scheduled work (the token is checked before):
//   --import --terminal NAME
//   --compute --from D --to D [--card-from N] [--card-to N]
//   --transfer --from D --to D --date D --given-date D [--step 0,01] [--direction +|-]
//              [--card-from N] [--card-to N]
//   --report general --from D --to D [--type all|over|under]
//            [--group-by firma|bolum|gorev|durum|servis|grup] --pdf FILE
// Dates are dd.mm.yyyy. Prints a Turkish summary; returns 0 on success, 2 for bad input
// (nothing written), 1 when the work failed.
namespace gatrova {

// How to start the program, printed for --help.
QString CommandLineHelp();
bool IsHeadless(const QStringList& arguments);
bool WantsReport(const QStringList& arguments);
int RunHeadless(const Home& home, const QStringList& arguments);

} // namespace gatrova
