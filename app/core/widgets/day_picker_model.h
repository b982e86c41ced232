#pragma once
// DayPickerModel: the month a day picker shows, and the sets of days with something in them,
// each month loaded at most once through the caller's loader.
//
//   DayPickerModel {
//       initial: new Date()
//       // (start, end: local midnights) -> an array or Set of day numbers, null when it
//       // cannot tell, or a promise of one
//       loader: (start, end) => api.daysWithMessages(start, end)
//   }
#include "month_grid.h"

#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>

namespace kivo::widgets {

class DayPickerModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QDateTime initial READ initial WRITE setInitial NOTIFY initialChanged)
    Q_PROPERTY(QJSValue loader READ loader WRITE setLoader NOTIFY loaderChanged)
    Q_PROPERTY(bool enableWhileLoading READ enableWhileLoading WRITE setEnableWhileLoading NOTIFY changed)
    // Jalali months (Persian) or Gregorian ones; the view binds it to the interface language.
    Q_PROPERTY(bool persian READ persian WRITE setPersian NOTIFY changed)
    // The current day; the app's clock gives it, tests may set it.
    Q_PROPERTY(QDate today READ today WRITE setToday NOTIFY changed)

    Q_PROPERTY(QDateTime month READ month NOTIFY changed)
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY changed)
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY changed)
    Q_PROPERTY(int blanks READ blanks NOTIFY changed)
    // [{day, number, today, enabled}] for each day of the shown month
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    // How many times the loader has been asked (for views that show it, and for tests).
    Q_PROPERTY(int loads READ loads NOTIFY changed)

public:
    explicit DayPickerModel(QObject* parent = nullptr);

    QDateTime initial() const { return m_initial; }
    void setInitial(const QDateTime& d);
    QJSValue loader() const { return m_loader; }
    void setLoader(const QJSValue& f);
    bool enableWhileLoading() const { return m_enableWhileLoading; }
    void setEnableWhileLoading(bool on);
    bool persian() const { return m_persian; }
    void setPersian(bool on);
    QDate today() const { return m_today; }
    void setToday(const QDate& d);

    QDateTime month() const { return m_month.startOfDay(); }
    QString monthLabel() const;
    QStringList weekdays() const;
    int blanks() const { return m_view.blanks; }
    QVariantList days() const;
    bool busy() const { return m_view.busy; }
    bool canGoForward() const { return m_view.canGoForward; }
    int loads() const { return m_loads; }

    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    // The day (local midnight) of cell `index` of `days`.
    Q_INVOKABLE QDateTime dateOf(int index) const;

    // Hands a month's answer in: an array or Set of day numbers, or null / undefined for none.
    void deliver(const QDate& monthStart, const QJSValue& answer);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void initialChanged();
    void loaderChanged();
    void changed();

private:
    void show(const QDate& start);
    void load(const QDate& start);
    void rebuild();

    QDateTime m_initial;
    QJSValue m_loader;
    bool m_enableWhileLoading = false;
    bool m_persian = false;
    bool m_complete = false;
    QDate m_today;
    QDate m_month;
    int m_loads = 0;
    std::map<QDate, std::optional<std::set<qint64>>> m_cache;
    std::set<QDate> m_loading;
    monthgrid::MonthView m_view;
};

} // namespace kivo::widgets
