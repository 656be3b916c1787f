#pragma once

#include "db/TDmod.h"
#include "personnel/PersonFilter.h"
#include "reports/ReportDefinition.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The personnel list: persons with the names of their code entries, filtered by personal
// attributes, code lists and the month of hiring or leaving; its printed layout and its
// spreadsheet file.

namespace reports {

// A column of the list grid: query column, title and its visibility key in [PerListScreen].
struct ListColumn {
    const char* field;
    const char* title;
    const char* key;
};
const std::vector<ListColumn>& PersonListColumns(); // 52, in grid order

// A check box of the column settings window: caption and key, in the window's order.
struct ScreenOption {
    const char* caption;
    const char* key;
};
const std::vector<ScreenOption>& PersonListScreenOptions();

// [PerListScreen] of Data/Options.ini: the keys of the grid columns switched off (a column
// is shown unless its key says otherwise). Written as "1"/"0" per key.
QStringList HiddenScreenColumns(const QString& optionsFile);
void WriteScreenColumns(const QString& optionsFile,
                        const std::vector<std::pair<QString, bool>>& shown);

enum class Gender { All, Male, Female };
enum class Licence { All, With, Without };
enum class ListSort { Card, Name, HireDate, RegisterNo };
enum class ListGrouping { None, Department, Group, Service, Duty, Status, Company };
enum class MonthOf { Hire, Leaving };

struct MonthCondition {
    MonthOf kind = MonthOf::Hire;
    int month = 1;
    int year = 2000;
};

// The inputs of the list window. Empty texts select everything.
struct PersonListFilter {
    QString firstName;
    QString surname;
    Gender gender = Gender::All;
    QString bloodGroup;
    QString card; // five digits; "00000" or empty: any
    QString registerNo;
    std::optional<int> age; // at least this old, years of 365 days
    QString education;
    QString military;
    QString marital;
    QString language;
    Licence licence = Licence::All;
    personnel::CodeChoice codes; // indexed by personnel::CodeList
    ListSort sort = ListSort::Card;
    ListGrouping grouping = ListGrouping::None;
    std::optional<MonthCondition> month; // only from the "Göster" buttons
};

// The list's statement: the person's columns (no photo), then GRUPAD, BOLUMAD, GOREVAD,
// DURUMAD, SERVISAD, FIRMAAD. Persons without a group or a department are never listed.
QString PersonListQuery(const PersonListFilter& filter, const QDate& today, db::Params& params);
db::Rows ListPersonsForReport(TDmod& dm, const PersonListFilter& filter,
                              const QDate& today = QDate::currentDate());

// The query column holding the name a grouping breaks on, and the group header's label.
QString GroupingField(ListGrouping grouping); // empty for none
QString GroupingLabel(ListGrouping grouping); // "Bölüm : ", ...

// A field the printed list can show: caption in the layout window, query column, money mask.
struct PrintableField {
    const char* caption;
    const char* field;
    bool money;
};
const std::vector<PrintableField>& PrintableFields(); // 21, by list index

// One of the ten placeable fields. Position and width stay texts until the print is built,
// where an empty or wrong number stops it.
struct PlacedField {
    bool checked = false;
    int field = -1;
    QString left;
    QString width;
    int alignment = -1; // 0 right, 1 left, 2 centre
};

// [PerList] of Data/Options.ini.
struct PersonListLayout {
    QString caption;
    QString fontName = "DejaVu Sans";
    int captionFontSize = 14;
    QColor captionFontColor = Qt::black;
    QColor captionBackColor = Qt::white;
    bool portrait = true;
    bool rowLines = true;
    bool colLines = true;
    std::array<PlacedField, 10> fields;
    std::map<int, QString> headings; // CCaption + field index; written by no window
};

// A file with no placed field (never saved) gives the standard fields with fitted widths.
PersonListLayout ReadPersonListLayout(const QString& optionsFile);
void PlaceStandardFields(PersonListLayout& layout);
void WritePersonListLayout(const PersonListLayout& layout, const QString& optionsFile);

// A whole number typed into the layout; throws ReportError naming the text otherwise.
int LayoutNumber(const QString& text);

// The printed list (TRPListF) over the list's own rows: title, group header repeated on every
// page, one detail line per person, the group's count and the page number.
ReportDefinition TRPListF(const PersonListLayout& layout, ListGrouping grouping);

// A value as the list's cell text: dates dd.mm.yyyy, numbers with a decimal comma.
QString ListCellText(const QVariant& value);
// Row 0 the titles of the given grid columns (indexes into PersonListColumns()), then one
// row per person with those columns as text. False when the file cannot be created.
bool WritePersonListSheet(const db::Rows& rows, const std::vector<int>& columns,
                          const QString& file);

} // namespace reports
