#pragma once

class QCoreApplication;

// Qt's own texts (the buttons and labels of the file, print, colour and font dialogs, "Yes",
// "Cancel", ...) in Turkish. Call once after the application object exists and before the
// first window; every program of the suite does. False when the Turkish catalogue is not
// installed: the texts then stay English and nothing else changes.
bool LoadQtTurkishTexts(QCoreApplication& app);
