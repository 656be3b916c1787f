#include "common/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <utility>

namespace {

// Texts Qt looks up that its Turkish catalogue lacks: the kinds of entry the file dialog
// lists (the catalogue still has them under the context Qt used before).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override {
        static const std::pair<const char*, const char*> kFileKinds[] = {{"Folder", "Klasör"},
                                                                         {"Drive", "Sürücü"},
                                                                         {"Shortcut", "Kısayol"},
                                                                         {"Alias", "Takma Ad"},
                                                                         {"Unknown", "Bilinmiyor"}};
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const auto& [english, turkish] : kFileKinds)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(turkish);
        return {};
    }
};

} // namespace

bool LoadQtTurkishTexts(QCoreApplication& app) {
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load("qtbase_tr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(&app); // lives as long as the application
    return true;
}
