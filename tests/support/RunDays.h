#pragma once

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QString>

// The days that code run between this object's making and a later check may have taken as
// "today": the day it was made and, when the run crossed midnight, the day of the check. Checks
// of names and dates that the code derives from today compare with these, never with a today
// taken after the run.
class RunDays {
public:
    RunDays() : first(QDate::currentDate()) {}

    QList<QDate> days() const {
        const QDate now = QDate::currentDate();
        return now == first ? QList<QDate>{first} : QList<QDate>{first, now};
    }

    // What `of` gives for the first of those days whose value `fits`; for the first day when
    // none fits, so that a failed comparison shows what that day expected.
    template <class Of, class Fits> auto pick(Of of, Fits fits) const {
        for (const QDate& day : days())
            if (fits(of(day)))
                return of(day);
        return of(first);
    }

    // The value `of` gives for the day that makes it equal to `actual`: compare it with `actual`.
    template <class Of, class T> auto expected(Of of, const T& actual) const {
        return pick(of, [&](const auto& value) { return value == actual; });
    }

    // The path `of` names for the day whose file exists.
    template <class Of> QString existing(Of of) const {
        return pick(of, [](const QString& path) { return QFileInfo::exists(path); });
    }

private:
    QDate first;
};
