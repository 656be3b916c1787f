#include "reports/PersonList.h"

#include "common/BiffWriter.h"
#include "common/IniFile.h"
#include "reports/ValueFormat.h"

namespace reports {

using personnel::CodeList;

const std::vector<ListColumn>& PersonListColumns() {
    static const std::vector<ListColumn> columns = {
        {"PKNO", "Kart No", "KartNo"},
        {"SICILNO", "Sicil No", "SicilNo"},
        {"AD", "Ad", "Ad"},
        {"SOYAD", "Soyad", "Soyad"},
        {"IGTARIH", "İşe Gir. Tar.", "IGTar"},
        {"MAAS", "Maaşı", "Maas"},
        {"NSUCRET", "Saat Ücreti", "SaatUcret"},
        {"MSUCRET", "Mes. Saat Ücrt.", "MesaiUcret"},
        {"EMAAS", "Eski Maaşı", "EMaas"},
        {"DYER", "Doğum Yeri", "DYer"},
        {"DTARIH", "Doğum Tarihi", "DTarih"},
        {"IL", "İli", "Ili"},
        {"ILCE", "İlçesi", "Ilcesi"},
        {"CINSIYET", "Cinsiyeti", "Cinsiyet"},
        {"CILTNO", "Cilt No", "CiltNo"},
        {"KSIRANO", "Kütük Sıra No", "KutukSiraNo"},
        {"SAYFANO", "Sayfa No", "SayfaNo"},
        {"NCVTAR", "Nüf. Cüz. Ver. Tar.", "NCVTar"},
        {"NCVNED", "Nüf Cüz. Ver. Ned.", "NCVNeden"},
        {"KAYITNO", "Kayıt No", "KayıtNo"},
        {"VYER", "Verildiği Yer", "VerYer"},
        {"BABAAD", "Baba Adı", "BabaAd"},
        {"ANAAD", "Ana Adı", "AnaAd"},
        {"MEDHAL", "Medeni Hali", "MedHal"},
        {"ASDURUM", "Askerlik Durumu", "AsDurum"},
        {"KGB", "Kan Grubu", "KGB"},
        {"UYRUK", "Uyruğu", "Uyruk"},
        {"ESINIF", "Eh. Sın.", "ESinif"},
        {"EVILILCE", "Eh. Ver. Yer", "EhVerYer"},
        {"EBELGENO", "Ehliyet Belge No", "EhBelNo"},
        {"EVTAR", "Eh. Ver. Tar.", "EhVerTar"},
        {"EKC", "Kullandığı Cihaz", "KulCihaz"},
        {"AYNO", "Ayakkabı No", "AyNo"},
        {"ELBNO", "Elbise Bed. No", "ElBedNo"},
        {"KULIZIN", "Kullandığı İzin", "KulIzin"},
        {"CCKSAY", "Çoc. Sayısı", "CocSay"},
        {"EGTDURUM", "Eğitim Durumu", "EgtDurum"},
        {"YDIL", "Yabancı Dil", "YDil"},
        {"EVTEL", "Ev Telefonu", "EvTel"},
        {"UALAN", "Uzamanlık Alanı", "UzAlan"},
        {"SSKNO", "SSK No", "SSKNo"},
        {"UKNO", "Ulusal Kimlik No", "UKN"},
        {"BHNO", "Banka Hesap No", "BHN"},
        {"VKNO", "Vergi Kimlik No", "VKN"},
        {"ICIKSEBEB", "İşten Çıkış Sebebi", "ICikSebep"},
        {"GYUCRET", "Gün. Yol Ücreti", "GunYolUcret"},
        {"GYEMUCRET", "Gün. Yemek Ücr.", "GunYemUcret"},
        {"GSM", "Cep Tel.", "CepTel"},
        {"ADRES", "Adres", "Adres"},
        {"GRUPAD", "Grubu", "Grup"},
        {"BOLUMAD", "Bölümü", "Bolum"},
        {"ICTARIH", "İşten Çıkış Tarihi", "ICikTarih"},
    };
    return columns;
}

const std::vector<ScreenOption>& PersonListScreenOptions() {
    static const std::vector<ScreenOption> options = {
        {"Kart Numarası", "KartNo"},
        {"Adı", "Ad"},
        {"Soyadı", "Soyad"},
        {"İşe Giriş Tarihi", "IGTar"},
        {"Maaşı", "Maas"},
        {"Saat Ücreti", "SaatUcret"},
        {"Mesai Saat Ücreti", "MesaiUcret"},
        {"Eski Maaşı", "EMaas"},
        {"Doğum Yeri", "DYer"},
        {"Doğum Tarihi", "DTarih"},
        {"İli", "Ili"},
        {"İlçesi", "Ilcesi"},
        {"Cinsiyeti", "Cinsiyet"},
        {"Cilt No", "CiltNo"},
        {"Kütük Sıra No", "KutukSiraNo"},
        {"Sayfa No", "SayfaNo"},
        {"Nüfus Cüzdanının Verildiği Tar", "NCVTar"},
        {"Nüfus Cüzdanı Verilme Nedeni", "NCVNeden"},
        {"Kayıt No", "KayıtNo"},
        {"Verildiği Yer", "VerYer"},
        {"Baba Adı", "BabaAd"},
        {"Ana Adı", "AnaAd"},
        {"Medeni Hali", "MedHal"},
        {"Askerlik Durumu", "AsDurum"},
        {"Kan Grubu", "KGB"},
        {"Uyruğu", "Uyruk"},
        {"Ehliyetin Sınıfı", "ESinif"},
        {"Ehliyetin Verildiği Yer", "EhVerYer"},
        {"Ehliyet Belge Numarası", "EhBelNo"},
        {"Kullandığı Cihaz", "KulCihaz"},
        {"Ayakkabı Numarası", "AyNo"},
        {"Elbise Beden Numarası", "ElBedNo"},
        {"Kullanıdığı Izin", "KulIzin"},
        {"Çocuk Sayısı", "CocSay"},
        {"Eğitim Durumu", "EgtDurum"},
        {"Yabancı Dil", "YDil"},
        {"Ev Telefonu", "EvTel"},
        {"Uzmanlık Alanı", "UzAlan"},
        {"SSK No", "SSKNo"},
        {"Ulusal Kimlik Numarası", "UKN"},
        {"Vergi Kimlik Numarsı", "VKN"},
        {"İşten Çıkış Sebebi", "ICikSebep"},
        {"Günlük Yol Ücreti", "GunYolUcret"},
        {"Günlük Yemek Ücreti", "GunYemUcret"},
        {"Cep Telefonu", "CepTel"},
        {"Adres", "Adres"},
        {"Grubu", "Grup"},
        {"Bölümü", "Bolum"},
        {"İşten Çıkış Tarihi", "ICikTarih"},
        {"Banka Hesap No", "BHN"},
        {"Ehliyetin Verildiği Tarih", "EhVerTar"},
        {"Sicil Numarası", "SicilNo"},
    };
    return options;
}

const std::vector<PrintableField>& PrintableFields() {
    static const std::vector<PrintableField> fields = {
        {"Grubu", "GRUPAD", false},
        {"Bölümü", "BOLUMAD", false},
        {"İşe Giriş Tarihi", "IGTARIH", false},
        {"Maaşı", "MAAS", true},
        {"Saat Ücreti", "NSUCRET", true},
        {"Mesai Ücreti", "MSUCRET", true},
        {"Cinsiyeti", "CINSIYET", false},
        {"Kan Grubu", "KGB", false},
        {"Doğum Tarihi", "DTARIH", false},
        {"Askerlik Durumu", "ASDURUM", false},
        {"Eğitim Durumu", "EGTDURUM", false},
        {"Uzmalık Alanı", "UALAN", false},
        {"Yabancı Dil", "YDIL", false},
        {"Ev Telefonu", "EVTEL", false},
        {"Adres", "ADRES", false},
        {"Ehliyetin Sınıfı", "ESINIF", false},
        {"Sicil Numarası", "SICILNO", false},
        {"İşten Çıkış Tarihi", "ICTARIH", false},
        {"Cep Telefonu", "GSM", false},
        {"Sigorta Numarası", "SSKNO", false},
        {"Kimlik Numarası", "UKNO", false},
    };
    return fields;
}

namespace {

// Every column of kimlik but the photo, which a list has no use for.
const char* const kPersonColumns =
    "Kimlik.PS, Kimlik.PKNO, Kimlik.AD, Kimlik.SOYAD, Kimlik.GRUP, Kimlik.SERVIS, "
    "Kimlik.SIRKET, Kimlik.BOLUM, Kimlik.DURUM, Kimlik.GOREV, Kimlik.IGTARIH, Kimlik.ICTARIH, "
    "Kimlik.MAAS, Kimlik.NSUCRET, Kimlik.MSUCRET, Kimlik.EMAAS, Kimlik.DYER, Kimlik.DTARIH, "
    "Kimlik.IL, Kimlik.ILCE, Kimlik.CINSIYET, Kimlik.CILTNO, Kimlik.KSIRANO, Kimlik.SAYFANO, "
    "Kimlik.NCVTAR, Kimlik.NCVNED, Kimlik.KAYITNO, Kimlik.VYER, Kimlik.BABAAD, Kimlik.ANAAD, "
    "Kimlik.MEDHAL, Kimlik.ASDURUM, Kimlik.KGB, Kimlik.UYRUK, Kimlik.ESINIF, Kimlik.EVILILCE, "
    "Kimlik.EBELGENO, Kimlik.EVTAR, Kimlik.EKC, Kimlik.AYNO, Kimlik.ELBNO, Kimlik.KULIZIN, "
    "Kimlik.CCKSAY, Kimlik.EGTDURUM, Kimlik.YDIL, Kimlik.EVTEL, Kimlik.UALAN, Kimlik.SSKNO, "
    "Kimlik.UKNO, Kimlik.BHNO, Kimlik.VKNO, Kimlik.ICIKSEBEB, Kimlik.GYUCRET, "
    "Kimlik.GYEMUCRET, Kimlik.GSM, Kimlik.ADRES, Kimlik.SICILNO";

const char* const kJoins =
    " From Kimlik Left Join Grup On Kimlik.Grup=Grup.Kod Left Join Bolum On "
    "Kimlik.Bolum=Bolum.Kod Left Join Gorev On Kimlik.Gorev=Gorev.Kod Left Join Durum On "
    "Kimlik.Durum=Durum.Kod Left Join Servis On Kimlik.Servis=Servis.Kod Left Join Firma On "
    "Kimlik.Sirket=Firma.Kod Where (Kimlik.Grup=Grup.Kod And Kimlik.Bolum=Bolum.Kod)";

void addMonthCondition(const MonthCondition& m, QString& sql, db::Params& params) {
    const QDate first(m.year, m.month, 1);
    const QDate last(m.year, m.month, first.daysInMonth());
    if (m.kind == MonthOf::Hire) {
        sql += " And (Kimlik.IGTarih>=? And Kimlik.IGTarih<=?)";
    } else {
        sql += " And (Kimlik.ICTarih>=? And Kimlik.ICTarih<=? And Kimlik.ICTarih Is Not Null)";
    }
    params << first << last;
}

void addTextCondition(const QString& value, const char* condition, QString& sql,
                      db::Params& params) {
    if (value.isEmpty())
        return;
    sql += condition;
    params << value;
}

void addCodeConditions(const personnel::CodeChoice& codes, QString& sql, db::Params& params) {
    const CodeList order[] = {CodeList::Group,  CodeList::Department, CodeList::Service,
                              CodeList::Status, CodeList::Duty,       CodeList::Company};
    for (CodeList list : order) {
        if (const std::optional<int>& code = codes[int(list)]) {
            sql += " And Kimlik." + personnel::PersonCodeColumn(list) + "=?";
            params << *code;
        }
    }
}

void addFilterConditions(const PersonListFilter& f, const QDate& today, QString& sql,
                         db::Params& params) {
    addTextCondition(f.firstName.trimmed().isEmpty() ? QString() : f.firstName.trimmed() + "%",
                     " And Kimlik.Ad Like ?", sql, params);
    addTextCondition(f.surname.trimmed().isEmpty() ? QString() : f.surname.trimmed() + "%",
                     " And Kimlik.SoyAd Like ?", sql, params);
    if (f.gender != Gender::All)
        addTextCondition(f.gender == Gender::Male ? "E" : "K", " And Kimlik.Cinsiyet=?", sql,
                         params);
    addTextCondition(f.bloodGroup, " And Kimlik.KGB=?", sql, params);
    if (const std::optional<int> card = personnel::CardInputNumber(f.card)) {
        sql += " And Kimlik.Ps=?";
        params << *card;
    }
    if (f.age) {
        sql += " And Kimlik.DTARIH<=?";
        params << today.addDays(-qint64(*f.age) * 365);
    }
    addTextCondition(f.education, " And Kimlik.EGTDURUM=?", sql, params);
    addTextCondition(f.military, " And Kimlik.ASDURUM=?", sql, params);
    addTextCondition(f.marital, " And Kimlik.MEDHAL=?", sql, params);
    addTextCondition(f.language, " And Kimlik.YDIL=?", sql, params);
    if (f.licence == Licence::With)
        sql += " And Not (Kimlik.ESINIF='' or Kimlik.ESINIF is Null)";
    else if (f.licence == Licence::Without)
        sql += " And (Kimlik.ESINIF='' or Kimlik.ESINIF is Null)";
    addCodeConditions(f.codes, sql, params);
    addTextCondition(f.registerNo, " And Kimlik.SicilNo=?", sql, params);
}

QString sortColumn(ListSort sort) {
    switch (sort) {
    case ListSort::Card:
        return "Kimlik.PS";
    case ListSort::Name:
        return "Kimlik.AD COLLATE PXW_TURK";
    case ListSort::HireDate:
        return "Kimlik.IGTARIH";
    case ListSort::RegisterNo:
        return "Kimlik.SICILNO";
    }
    return "Kimlik.PS";
}

QString groupingOrder(ListGrouping grouping) {
    switch (grouping) {
    case ListGrouping::None:
        return {};
    case ListGrouping::Department:
        return "Bolum.Ad COLLATE PXW_TURK, ";
    case ListGrouping::Group:
        return "Grup.Ad COLLATE PXW_TURK, ";
    case ListGrouping::Service:
        return "Servis.Ad COLLATE PXW_TURK, ";
    case ListGrouping::Duty:
        return "Gorev.Ad COLLATE PXW_TURK, ";
    case ListGrouping::Status:
        return "Durum.Ad COLLATE PXW_TURK, ";
    case ListGrouping::Company:
        return "Firma.Ad COLLATE PXW_TURK, ";
    }
    return {};
}

} // namespace

QString PersonListQuery(const PersonListFilter& filter, const QDate& today, db::Params& params) {
    params.clear();
    QString sql = QString("Select ") + kPersonColumns +
                  ", Grup.Ad as GRUPAD, Bolum.Ad as BOLUMAD, Gorev.Ad as GOREVAD, Durum.Ad as "
                  "DURUMAD, Servis.Ad as SERVISAD, Firma.Ad as FIRMAAD" +
                  kJoins;
    if (filter.month)
        addMonthCondition(*filter.month, sql, params);
    addFilterConditions(filter, today, sql, params);
    return sql + " Order By " + groupingOrder(filter.grouping) + sortColumn(filter.sort);
}

db::Rows ListPersonsForReport(TDmod& dm, const PersonListFilter& filter, const QDate& today) {
    db::Params params;
    const QString sql = PersonListQuery(filter, today, params);
    return dm.select(sql, params);
}

QString GroupingField(ListGrouping grouping) {
    const char* const fields[] = {"",        "BOLUMAD", "GRUPAD", "SERVISAD",
                                  "GOREVAD", "DURUMAD", "FIRMAAD"};
    return fields[int(grouping)];
}

QString GroupingLabel(ListGrouping grouping) {
    const char* const labels[] = {
        "", "Bölüm : ", "Grup : ", "Servis : ", "Görev : ", "Durum : ", "Firma : "};
    return labels[int(grouping)];
}

namespace {

const QString kPerList = "PerList";

bool iniBool(const IniFile& ini, const QString& key, bool fallback) {
    const QString v = ini.value(kPerList, key).trimmed();
    if (v.isEmpty())
        return fallback;
    return v.compare("true", Qt::CaseInsensitive) == 0 || v.toInt() != 0;
}

QColor iniColor(const IniFile& ini, const QString& key, const QColor& fallback) {
    const QColor c(ini.value(kPerList, key));
    return c.isValid() ? c : fallback;
}

bool hasPlacedFields(const IniFile& ini) {
    const QStringList keys = ini.keys(kPerList);
    return std::any_of(keys.begin(), keys.end(), [](const QString& k) {
        return k.startsWith("Checked", Qt::CaseInsensitive);
    });
}

} // namespace

QStringList HiddenScreenColumns(const QString& optionsFile) {
    IniFile ini(optionsFile);
    QString error;
    if (!ini.load(&error))
        throw ReportError(error);
    QStringList hidden;
    for (const QString& key : ini.keys("PerListScreen")) {
        const QString v = ini.value("PerListScreen", key).trimmed();
        if (v.compare("false", Qt::CaseInsensitive) == 0 || v == "0")
            hidden << key;
    }
    return hidden;
}

void WriteScreenColumns(const QString& optionsFile,
                        const std::vector<std::pair<QString, bool>>& shown) {
    IniFile ini(optionsFile);
    QString error;
    if (!ini.load(&error))
        throw ReportError(error);
    for (const auto& [key, on] : shown)
        ini.setValue("PerListScreen", key, on ? "1" : "0");
    if (!ini.save(&error))
        throw ReportError(error);
}

void PlaceStandardFields(PersonListLayout& l) {
    struct Standard {
        int field;
        const char* sample;
        int alignment;
    };
    // Department, group, hire date and registry number after the card number and the name.
    const Standard standard[] = {{1, "Muhasebe ve Finans", 1},
                                 {0, "Gece Vardiyası", 1},
                                 {2, "31.12.2099", 2},
                                 {16, "9999999999", 1}};
    constexpr double kFontSize = 8;
    int left = 240;
    for (size_t n = 0; n < std::size(standard); ++n) {
        const Standard& s = standard[n];
        const QString caption = PrintableFields()[s.field].caption;
        const int width = std::max(FittedTextWidth(caption, kFontSize),
                                   FittedTextWidth(QString::fromUtf8(s.sample), kFontSize));
        l.fields[n] = {true, s.field, QString::number(left), QString::number(width), s.alignment};
        l.headings[s.field] = caption;
        left += width + 4;
    }
    if (l.caption.isEmpty())
        l.caption = "Personel Listesi";
}

PersonListLayout ReadPersonListLayout(const QString& optionsFile) {
    IniFile ini(optionsFile);
    QString error;
    if (!ini.load(&error))
        throw ReportError(error);
    PersonListLayout l;
    l.caption = ini.value(kPerList, "Caption");
    l.fontName = ini.value(kPerList, "FontName", l.fontName);
    l.captionFontSize = ini.intValue(kPerList, "CaptionFontSize", l.captionFontSize);
    l.captionFontColor = iniColor(ini, "CaptionFontColor", Qt::black);
    l.captionBackColor = iniColor(ini, "CaptionBackColor", Qt::white);
    l.portrait = iniBool(ini, "Oriantation", true);
    l.rowLines = iniBool(ini, "RowLine", true);
    l.colLines = iniBool(ini, "ColLine", true);
    if (!hasPlacedFields(ini)) {
        PlaceStandardFields(l);
        return l;
    }
    for (int n = 1; n <= 10; ++n) {
        PlacedField& f = l.fields[n - 1];
        const QString i = QString::number(n);
        f.checked = iniBool(ini, "Checked" + i, false);
        f.field = ini.intValue(kPerList, "FIX" + i, -1);
        f.left = ini.value(kPerList, "Left" + i);
        f.width = ini.value(kPerList, "Width" + i);
        f.alignment = ini.intValue(kPerList, "Alignment" + i, -1);
    }
    for (int i = 0; i < int(PrintableFields().size()); ++i)
        if (ini.contains(kPerList, "CCaption" + QString::number(i)))
            l.headings[i] = ini.value(kPerList, "CCaption" + QString::number(i));
    return l;
}

void WritePersonListLayout(const PersonListLayout& l, const QString& optionsFile) {
    IniFile ini(optionsFile);
    QString error;
    if (!ini.load(&error))
        throw ReportError(error);
    const auto set = [&ini](const QString& key, const QString& value) {
        ini.setValue(kPerList, key, value);
    };
    const auto flag = [](bool on) { return QString(on ? "1" : "0"); };
    set("Caption", l.caption);
    set("FontName", l.fontName);
    set("CaptionFontSize", QString::number(l.captionFontSize));
    set("CaptionFontColor", l.captionFontColor.name());
    set("CaptionBackColor", l.captionBackColor.name());
    set("Oriantation", flag(l.portrait));
    set("RowLine", flag(l.rowLines));
    set("ColLine", flag(l.colLines));
    for (int n = 1; n <= 10; ++n) {
        const PlacedField& f = l.fields[n - 1];
        const QString i = QString::number(n);
        set("Checked" + i, flag(f.checked));
        set("FIX" + i, QString::number(f.checked ? f.field : -1));
        set("Left" + i, QString::number(f.checked ? LayoutNumber(f.left) : 0));
        set("Width" + i, QString::number(f.checked ? LayoutNumber(f.width) : 0));
        set("Alignment" + i, QString::number(f.checked ? f.alignment : -1));
    }
    if (!ini.save(&error))
        throw ReportError(error);
}

int LayoutNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw ReportError("'" + text + "' geçerli bir tam sayı değil.");
    return n;
}

namespace {

constexpr double kHeadingHeight = 18;
constexpr double kRowHeight = 17;

Align alignmentOf(int index) {
    switch (index) {
    case 0:
        return Align::Right;
    case 2:
        return Align::Center;
    default:
        return Align::Left;
    }
}

// The card number and the name, then the ticked fields: x, width, alignment, data, heading.
struct PrintColumn {
    double x;
    double w;
    Align align;
    QString expr;
    QString heading;
    QString mask;
};

std::vector<PrintColumn> printColumns(const PersonListLayout& l) {
    std::vector<PrintColumn> columns = {
        {0, 49, Align::Center, "PKNO", "Kart No", {}},
        {56, 177, Align::Left, "'  ' + AD + ' ' + SOYAD", "Adı Soyadı", {}},
    };
    for (const PlacedField& f : l.fields) {
        if (!f.checked)
            continue;
        if (f.field < 0 || f.field >= int(PrintableFields().size()))
            throw ReportError("Alan seçilmemiş.");
        const PrintableField& p = PrintableFields()[f.field];
        const auto heading = l.headings.find(f.field);
        columns.push_back({double(LayoutNumber(f.left)), double(LayoutNumber(f.width)),
                           alignmentOf(f.alignment), p.field,
                           heading == l.headings.end() ? QString() : heading->second,
                           p.money ? QString("#,##0.00;;\u00A0") : QString()});
    }
    return columns;
}

void addTitleBand(ReportDefinition& def, const PersonListLayout& l, double width) {
    Band& title = def.addBand(BandKind::Title, 58);
    title.background = l.captionBackColor;
    Item caption = TextItem(0, 4, width, 30, l.caption, Align::Center);
    FontSpec font = def.font;
    font.family = l.fontName;
    font.size = l.captionFontSize;
    font.color = l.captionFontColor;
    font.bold = true;
    caption.font = font;
    title.items.push_back(caption);
    title.items.push_back(FieldItem(
        0, 38, width, 16, "'Rapor Tarihi ve Saati : ' + DATE + ' / ' + TIME", Align::Right));
}

void addGroupHeader(ReportDefinition& def, const std::vector<PrintColumn>& columns,
                    ListGrouping grouping, bool colLines, double width) {
    const QString field = GroupingField(grouping);
    // One group over the whole list when nothing groups it; then there is no group text.
    const double y = field.isEmpty() ? 2 : 24;
    Band& header =
        def.addBand(BandKind::GroupHeader, y + kHeadingHeight + 2, field.isEmpty() ? "1" : field);
    header.repeat = true;
    if (!field.isEmpty()) {
        Item text = FieldItem(0, 2, width, 18, "'" + GroupingLabel(grouping) + "' + " + field);
        FontSpec bold = def.font;
        bold.bold = true;
        text.font = bold;
        header.items.push_back(text);
    }
    header.items.push_back(LineItem(0, y, width, y));
    header.items.push_back(LineItem(0, y + kHeadingHeight, width, y + kHeadingHeight));
    for (const PrintColumn& c : columns) {
        Item h = TextItem(c.x, y, c.w, kHeadingHeight, c.heading, c.align);
        FontSpec bold = def.font;
        bold.bold = true;
        // "Kart No" in bold only fits the card number's narrow column a size smaller.
        if (c.w < 56)
            bold.size -= 1;
        h.font = bold;
        h.frame.right = colLines;
        header.items.push_back(h);
    }
}

void addDetailBand(ReportDefinition& def, const std::vector<PrintColumn>& columns, bool rowLines,
                   bool colLines, double width) {
    Band& detail = def.addBand(BandKind::Detail, kRowHeight);
    if (rowLines)
        detail.items.push_back(LineItem(0, 0, width, 0, 0.5));
    for (const PrintColumn& c : columns) {
        Item item = FieldItem(c.x, 0, c.w, kRowHeight, c.expr, c.align, c.mask);
        item.frame.right = colLines;
        detail.items.push_back(item);
    }
}

} // namespace

ReportDefinition TRPListF(const PersonListLayout& l, ListGrouping grouping) {
    ReportDefinition def;
    def.title = l.caption;
    def.page.landscape = !l.portrait;
    def.font.size = 8;
    const double width = def.page.contentWidth();
    const std::vector<PrintColumn> columns = printColumns(l);

    addTitleBand(def, l, width);
    addGroupHeader(def, columns, grouping, l.colLines, width);
    addDetailBand(def, columns, l.rowLines, l.colLines, width);

    const QString group = GroupingField(grouping).isEmpty() ? "1" : GroupingField(grouping);
    Band& footer = def.addBand(BandKind::GroupFooter, 26, group);
    footer.items.push_back(LineItem(0, 0, width, 0));
    footer.items.push_back(
        FieldItem(0, 4, width, 18, "'Listelenen Kayıt Sayısı : ' + COUNT()", Align::Left));

    Band& pageFooter = def.addBand(BandKind::PageFooter, 20);
    if (l.rowLines)
        pageFooter.items.push_back(LineItem(0, 0, width, 0, 0.5));
    pageFooter.items.push_back(FieldItem(0, 3, width, 16, "'Sayfa : ' + PAGENUMBER", Align::Right));
    return def;
}

QString ListCellText(const QVariant& value) {
    return DefaultText(value);
}

bool WritePersonListSheet(const db::Rows& rows, const std::vector<int>& columns,
                          const QString& file) {
    BiffWriter sheet;
    for (int c = 0; c < int(columns.size()); ++c)
        sheet.addText(0, c, PersonListColumns().at(columns[c]).title);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < int(columns.size()); ++c)
            sheet.addText(r + 1, c,
                          ListCellText(rows.value(r, PersonListColumns().at(columns[c]).field)));
    return sheet.save(file);
}

} // namespace reports
