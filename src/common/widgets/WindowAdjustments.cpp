#include "common/widgets/WindowAdjustments.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>

namespace {

// Room a title bar takes beside the title: the window icon, three buttons and the margins.
constexpr int kTitleBarExtras = 150;

enum FileColumn { Name, Size, Type, Modified };

// The file dialog's list as the program shows dates: the model formats them in the system's
// locale, which on many installations is English.
class TurkishFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == Modified)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)),
                                          "dd.MM.yyyy HH:mm");
        return QIdentityProxyModel::data(index, role);
    }
};

// Only Qt's own dialog has views (a desktop's native dialog speaks the desktop's language).
void adjustFileDialog(QFileDialog& dialog) {
    if (!dialog.proxyModel() && dialog.findChild<QAbstractItemView*>())
        dialog.setProxyModel(new TurkishFileList(&dialog));
}

void fitTitle(QWidget& window) {
    const int wanted = TitleBarWidth(window);
    const QScreen* screen = window.screen();
    const int room = screen ? screen->availableGeometry().width() : wanted;
    if (window.width() < wanted)
        window.resize(std::min(wanted, room), window.height());
}

class Adjuster : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (auto* files = qobject_cast<QFileDialog*>(widget))
                adjustFileDialog(*files);
            if (widget->isWindow() && qobject_cast<QDialog*>(widget))
                fitTitle(*widget);
        }
        return false;
    }
};

} // namespace

int TitleBarWidth(const QWidget& window) {
    QString title = window.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && title != program)
        title += QStringLiteral(" \u2014 ") + program;
    QFont font = window.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

void InstallWindowAdjustments(QApplication& app) {
    app.installEventFilter(new Adjuster(&app));
}
