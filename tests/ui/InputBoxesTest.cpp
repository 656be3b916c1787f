// The input boxes the windows share read what the user typed: card numbers, masked times and
// numbers, and dates.
#include "MessageRecorder.h"
#include "personnel/Leaves.h"
#include "support/TestDatabase.h"
#include "ui/Controls.h"
#include "ui/MaskedInput.h"
#include "ui/personnel/LeaveInputs.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &up);
}

int keyOf(QChar c) {
    if (c.isDigit())
        return Qt::Key_0 + c.digitValue();
    return c == '.' ? Qt::Key_Period : Qt::Key_unknown;
}

// Select all, then type; keys named in braces are pressed as such ("{Enter}", "{Tab}").
void selectAllAndType(QWidget* w, const QString& keys) {
    press(w, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{') {
            const int end = keys.indexOf('}', i);
            const QString name = keys.mid(i + 1, end - i - 1);
            press(w, name == "Enter"       ? Qt::Key_Return
                     : name == "Tab"       ? Qt::Key_Tab
                     : name == "Escape"    ? Qt::Key_Escape
                     : name == "Backspace" ? Qt::Key_Backspace
                                           : Qt::Key_Up);
            i = end;
            continue;
        }
        press(w, keyOf(keys[i]), Qt::NoModifier, QString(keys[i]));
    }
}

} // namespace

// A mask whose blank is the digit 0 dropped every typed 0 ("10001" read "11", "08:00" read
// "8:"); card numbers go without a mask now and keep every digit as typed or picked.
TEST(InputBoxes, TypedDigitsAreReadAsTyped) {
    using Make = std::function<QLineEdit*(QWidget*)>;
    const Make cardRange = [](QWidget* p) { return personnel_ui::MakeCardRangeInput(p); };
    const Make cardNumber = [](QWidget* p) { return personnel_ui::MakeCardNumberBox(p); };
    const auto masked = [](const char* mask) {
        return Make([mask](QWidget* p) { return ui::MaskedBox(p, mask); });
    };
    const struct {
        const char* box;
        Make make;
        const char* typed;
        const char* read;
    } cases[] = {
        {"card range", cardRange, "10001", "10001"},
        {"card range", cardRange, "100", "100"},
        {"card range", cardRange, "00100", "00100"},
        {"card range", cardRange, "", ""},
        {"card number", cardNumber, "10001", "10001"},
        {"leave duration", masked("99:99;0"), "0800", "08:00"},
        {"leave duration", masked("99:99;0"), "0730", "07:30"},
        {"leave duration", masked("99:99;0"), "1000", "10:00"},
        {"leave duration", masked("99:99;0"), "", "00:00"},
        {"leave clock", masked("99:99"), "0805", "08:05"},
        {"leave clock", masked("99:99"), "", ""},
        {"phone", masked("(999)999 99 99"), "5321001000", "(532)100 10 00"},
        {"phone", masked("(999)999 99 99"), "", ""},
        {"identity number", masked("99999999999"), "10000000146", "10000000146"},
        {"shoe size", masked("99"), "40", "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " typed " + c.typed);
        QWidget parent;
        QLineEdit* box = c.make(&parent);
        selectAllAndType(box, c.typed);
        EXPECT_EQ(ui::MaskedText(box), c.read);
    }

    // A card picked into a range box stays as it is.
    QWidget parent;
    QLineEdit* range = personnel_ui::MakeCardRangeInput(&parent);
    range->setText("10001");
    EXPECT_EQ(range->text(), "10001");
    EXPECT_EQ(personnel::CardInputNumber(range->text()), 10001);
}

// A full day's leave of 08:00 or 07:30 is taken, not refused as empty.
TEST(InputBoxes, AFullDayLeaveTakesItsTypedDuration) {
    TestDatabase t;
    for (const char* typed : {"0800", "0730"}) {
        SCOPED_TRACE(typed);
        LeaveInputs inputs(t.dm(), {"Başlangıç Tarihi", "Bordro Alanı"});
        for (QAbstractButton* b : inputs.findChildren<QAbstractButton*>())
            if (b->text() == "Tam Günlük İzin")
                b->click();
        selectAllAndType(inputs.findChild<QLineEdit*>("duration"), typed);
        const personnel::Leave leave = inputs.leave();
        EXPECT_EQ(leave.duration, QString(typed).insert(2, ':'));
        EXPECT_NE(personnel::CheckLeave(leave), personnel::LeaveCheck::DurationMissing);
    }
}

// Select all and type: the date typed is taken as a whole, or refused with a message and the
// date before kept; never a mix of the two.
TEST(InputBoxes, ATypedDateIsTakenAsTypedOrRefused) {
    const QDate before(2026, 12, 14);
    const struct {
        const char* keys;
        QDate shown;
        bool refused;
    } cases[] = {
        {"03.10.2026", QDate(2026, 10, 3), false},
        {"03102026", QDate(2026, 10, 3), false},
        {"3.1.2026", QDate(2026, 1, 3), false},
        {"3.10.2026{Enter}", QDate(2026, 10, 3), false},
        {"29.02.2028", QDate(2028, 2, 29), false},
        {"0310{Backspace}{Backspace}112026", QDate(2026, 11, 3), false},
        {"31.02.2026", before, true},
        {"00.10.2026", before, true},
        {"03.10.20{Enter}", before, true},
        {"03.1{Tab}", before, true},
        {"03.1{Escape}", before, false},
        {"{Up}", before.addDays(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        MessageRecorder boxes;
        QWidget parent;
        QDateEdit* box = ui::DateBox(&parent, before);
        int changes = 0;
        QObject::connect(box, &QDateEdit::dateChanged, [&] { ++changes; });
        if (QString(c.keys) == "{Up}") {
            box->setSelectedSection(QDateTimeEdit::DaySection);
            press(box, Qt::Key_Up);
        } else {
            selectAllAndType(box, c.keys);
        }
        EXPECT_EQ(box->date(), c.shown);
        EXPECT_EQ(box->text(), c.shown.toString("dd.MM.yyyy"));
        EXPECT_EQ(changes > 0, c.shown != before); // Enter signals the date once more
        ASSERT_EQ(boxes.messages.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(boxes.messages[0].title, "Uyarı");
            EXPECT_TRUE(boxes.messages[0].text.startsWith("Girilen tarih geçerli değil"));
        }
    }
}
