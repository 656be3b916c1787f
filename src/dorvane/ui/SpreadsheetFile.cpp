#include "ui/SpreadsheetFile.h"

#include "ui/Messages.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

void ReportSpreadsheetFile(QWidget* parent, const QString& fileName, bool written) {
    if (!written) {
        ShowError(parent, "Uyarı",
                  "\"" + fileName +
                      "\" isimli dosya oluşturulamıyor. Bu dosya başka bir uygulama tarafından "
                      "kullanılıyor olabilir. Lütfen bu dosyayla ilgili uygulamarı kapattıktan "
                      "sonra tekrar deneyiniz.");
        return;
    }
    if (AskYesNo(parent, "Bilgi",
                 "Bilgilerin Excele aktarılması başarıyla tamamlandı. Dosyayı şimdi açmak "
                 "istyormusunuz ?"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

} // namespace ui
