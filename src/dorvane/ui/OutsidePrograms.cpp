#include "ui/OutsidePrograms.h"

#include "common/PrivateFiles.h"
#include "core/AppPaths.h"
#include "gatrova/engine/Home.h"
#include "ui/Messages.h"
#include "ui/THelpF.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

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

// A process that has ended: gone, or a zombie its new parent has not collected yet.
bool hasEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end < 0 || text.mid(end + 2, 1) == "Z";
}

// The last lines a program left on its standard error.
QString lastLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).trimmed().split('\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - 5)).join('\n').trimmed();
}

// Gatrova that ends this soon after its start did not open: the user is told so, with what it
// wrote on its standard error.
constexpr int kStartWatchMs = 5000;

void watchStart(QWidget* parent, qint64 pid, const QString& errorFile) {
    auto* timer = new QTimer(parent ? static_cast<QObject*>(parent) : qApp);
    QElapsedTimer since;
    since.start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (!hasEnded(pid)) {
            if (since.elapsed() > kStartWatchMs)
                timer->deleteLater();
            return;
        }
        timer->deleteLater();
        const QString reason = lastLines(errorFile);
        ShowError(parent, "Program Başlatılamadı",
                  "Giriş Çıkış ve Mola Kontrol Programı (Gatrova) açılır açılmaz kapandı." +
                      (reason.isEmpty() ? QStringLiteral("\nBir hata iletisi bırakmadı.")
                                        : "\n\n" + reason));
    });
    timer->start(100);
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
    // What Gatrova writes on its standard error is kept, so that a start that fails can be
    // explained: the file is private, as the messages may name persons.
    const QString errorFile = ProgramPath("Temp/Gatrova.err");
    QFile errors(errorFile);
    if (!OpenPrivateFile(errors, QIODevice::WriteOnly)) {
        ShowError(parent, "Program Başlatılamadı",
                  QStringLiteral("Dosya oluşturulamadı:\n%1").arg(errorFile));
        return;
    }
    errors.close();
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setStandardErrorFile(errorFile, QIODevice::Append);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(gatrova::kTokenVariable, token);
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        ShowError(
            parent, "Program Başlatılamadı",
            QStringLiteral("Program başlatılamadı:\n%1").arg(QDir::toNativeSeparators(program)));
        return;
    }
    watchStart(parent, pid, errorFile);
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
