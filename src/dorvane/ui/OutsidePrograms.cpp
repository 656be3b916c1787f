#include "ui/OutsidePrograms.h"

#include "core/AppPaths.h"
#include "gatrova/engine/Home.h"
#include "ui/Messages.h"
#include "ui/THelpF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ui {

namespace {

const char* const kInformationTitle = "Bilgi";

bool startDetached(QWidget* parent, const QString& program, const QStringList& arguments) {
    if (QProcess::startDetached(program, arguments))
        return true;
    ShowError(parent, "Program Başlatılamadı",
              QStringLiteral("Program başlatılamadı:\n%1").arg(QDir::toNativeSeparators(program)));
    return false;
}

bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

void RunToolCommand(QWidget* parent, const Settings& settings, const QString& key,
                    const QString& toolName) {
    QStringList words = QProcess::splitCommand(settings.value("Tools/" + key).toString());
    if (words.isEmpty()) {
        ShowInformation(parent, kInformationTitle,
                        QStringLiteral("%1 için bir komut satırı tanımlanmamış.\n\nKomut satırı "
                                       "Data/Settings.ini dosyasının [Tools] bölümündeki %2 "
                                       "anahtarında belirtilir.")
                            .arg(toolName, key));
        return;
    }
    const QString program = words.takeFirst();
    startDetached(parent, program, words);
}

QString GatrovaProgram() {
    const QString installed = ProgramPath("Gatrova100/Gatrova");
    if (isProgram(installed))
        return installed;
    for (const char* name : {"Gatrova", "gatrova"}) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        if (isProgram(beside))
            return beside;
    }
    return {};
}

void StartGatrova(QWidget* parent, Settings& settings) {
    const QString program = GatrovaProgram();
    if (program.isEmpty()) {
        ShowError(parent, "Uyarı",
                  "Giriş Çıkış ve Mola Kontrol Programı (Gatrova) bu bilgisayarda yüklü değil.");
        return;
    }
    // Gatrova opens the database named in its own settings and checks the token against
    // them: both are written here before every start, so the two programs always agree. The
    // token travels in the environment, never on the command line that every user can read.
    const QString token = settings.gatrovaLaunchToken();
    const QString gatrovaSettings = QFileInfo(program).dir().filePath("Data/Settings.ini");
    QString error;
    if (!gatrova::Home::WriteLaunchSettings(gatrovaSettings, settings.databasePath(),
                                            ProgramFolder(), token, &error)) {
        ShowError(parent, "Program Başlatılamadı",
                  QStringLiteral("Gatrova ayarları yazılamadı:\n%1\n%2")
                      .arg(QDir::toNativeSeparators(gatrovaSettings), error));
        return;
    }
    QProcess process;
    process.setProgram(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(gatrova::kTokenVariable, token);
    process.setProcessEnvironment(environment);
    if (!process.startDetached())
        ShowError(
            parent, "Program Başlatılamadı",
            QStringLiteral("Program başlatılamadı:\n%1").arg(QDir::toNativeSeparators(program)));
}

QString HelpPage(const QString& topic) {
    const QString file = topic == "MENU" ? "index" : topic.toLower();
    return SharedPath("Yardim/" + file + ".html");
}

void ShowHelp(QWidget* parent, const QString& topic) {
    const QString page = HelpPage(topic);
    if (QFileInfo::exists(page)) {
        THelpF::of(parent)->showPage(page);
        return;
    }
    ShowInformation(
        parent, "Yardım",
        QStringLiteral("Yardım sayfaları bulunamadı:\n%1").arg(QDir::toNativeSeparators(page)));
}

} // namespace ui
