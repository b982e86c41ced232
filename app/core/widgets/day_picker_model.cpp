#include "day_picker_model.h"

#include "core/l10n/app_language.h"
#include "core/state/clock.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace kivo::widgets {

namespace {

QDate clockToday()
{
    state::Container* c = state::Container::app();
    return (c ? c->read(state::clockProvider) : state::systemClock())->now().date();
}

// One month's pending answer: the loader's promise settles into it, and it hands the answer
// to the picker if the picker is still there.
class MonthAnswer : public QObject {
    Q_OBJECT
public:
    MonthAnswer(DayPickerModel* picker, QDate month)
        : m_picker(picker)
        , m_month(month)
    {
    }
    Q_INVOKABLE void resolve(const QJSValue& answer)
    {
        if (m_picker)
            m_picker->deliver(m_month, answer);
        m_picker = nullptr;
        deleteLater();
    }
    // A loader that fails has not told which days have something: every past day stays open.
    Q_INVOKABLE void reject(const QJSValue&) { resolve(QJSValue(QJSValue::NullValue)); }

private:
    QPointer<DayPickerModel> m_picker;
    QDate m_month;
};

} // namespace

DayPickerModel::DayPickerModel(QObject* parent)
    : QObject(parent)
    , m_persian(l10n::currentLanguage == l10n::AppLanguage::fa)
    , m_today(clockToday())
{
}

void DayPickerModel::setInitial(const QDateTime& d)
{
    if (d == m_initial)
        return;
    m_initial = d;
    emit initialChanged();
}

void DayPickerModel::setLoader(const QJSValue& f)
{
    m_loader = f;
    emit loaderChanged();
}

void DayPickerModel::setEnableWhileLoading(bool on)
{
    if (on == m_enableWhileLoading)
        return;
    m_enableWhileLoading = on;
    rebuild();
}

void DayPickerModel::setPersian(bool on)
{
    if (on == m_persian)
        return;
    m_persian = on;
    // The other calendar's month that shares most days with the one shown (their months
    // overlap by about two thirds).
    if (m_complete)
        show(monthgrid::monthStart(m_month.addDays(15), m_persian));
}

void DayPickerModel::setToday(const QDate& d)
{
    if (d == m_today || !d.isValid())
        return;
    m_today = d;
    rebuild();
}

void DayPickerModel::componentComplete()
{
    m_complete = true;
    const QDate first = m_initial.isValid() ? m_initial.date() : m_today;
    show(monthgrid::monthStart(first, m_persian));
}

QString DayPickerModel::monthLabel() const
{
    return m_month.isValid() ? monthgrid::monthLabel(m_month, m_persian, l10n::currentDigits) : QString();
}

QStringList DayPickerModel::weekdays() const { return monthgrid::weekdayLetters(m_persian); }

QVariantList DayPickerModel::days() const
{
    QVariantList out;
    for (const monthgrid::DayCell& c : m_view.days) {
        out.append(QVariantMap{ { QStringLiteral("day"), c.day }, { QStringLiteral("number"), c.number },
            { QStringLiteral("today"), c.today }, { QStringLiteral("enabled"), c.enabled } });
    }
    return out;
}

void DayPickerModel::previous() { show(monthgrid::previousMonth(m_month, m_persian)); }

void DayPickerModel::next()
{
    if (m_view.canGoForward)
        show(monthgrid::nextMonth(m_month, m_persian));
}

QDateTime DayPickerModel::dateOf(int index) const
{
    if (index < 0 || size_t(index) >= m_view.days.size())
        return {};
    return m_view.days[size_t(index)].date.startOfDay();
}

void DayPickerModel::show(const QDate& start)
{
    m_month = start;
    rebuild();
    load(start);
}

void DayPickerModel::load(const QDate& start)
{
    if (m_cache.count(start))
        return;
    m_cache[start] = std::nullopt;
    if (!m_loader.isCallable())
        return;
    QJSEngine* js = qjsEngine(this);
    if (!js)
        return;
    m_loading.insert(start);
    ++m_loads;
    rebuild();
    const QDate end = monthgrid::nextMonth(start, m_persian);
    const QJSValue answer = m_loader.call({ js->toScriptValue(start.startOfDay()), js->toScriptValue(end.startOfDay()) });
    const QJSValue then = answer.isObject() ? answer.property(QStringLiteral("then")) : QJSValue();
    if (!then.isCallable()) {
        deliver(start, answer);
        return;
    }
    // Owned here, not by the script engine: the promise holds only its two methods, and the
    // object must still be there whenever it settles (when it was the engine's, settling after
    // the sheet had closed crashed). Held by the engine, it goes once it has answered.
    auto* pending = new MonthAnswer(this, start);
    pending->setParent(js);
    QJSEngine::setObjectOwnership(pending, QJSEngine::CppOwnership);
    const QJSValue waiter = js->newQObject(pending);
    then.callWithInstance(answer, { waiter.property(QStringLiteral("resolve")), waiter.property(QStringLiteral("reject")) });
}

void DayPickerModel::deliver(const QDate& monthStart, const QJSValue& answer)
{
    std::optional<std::set<qint64>> set;
    if (answer.isObject()) {
        // Arrays and Sets alike.
        QJSEngine* js = qjsEngine(this);
        const QJSValue list = js ? js->globalObject().property(QStringLiteral("Array")).property(QStringLiteral("from")).call({ answer })
                                 : answer;
        set.emplace();
        const int n = list.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < n; ++i)
            set->insert(qint64(list.property(quint32(i)).toNumber()));
    }
    m_cache[monthStart] = std::move(set);
    m_loading.erase(monthStart);
    rebuild();
}

void DayPickerModel::rebuild()
{
    if (m_month.isValid()) {
        const auto cached = m_cache.find(m_month);
        m_view = monthgrid::monthView(m_month, m_persian, m_today,
            cached == m_cache.end() ? std::nullopt : cached->second, m_loading.count(m_month) > 0, m_enableWhileLoading);
    }
    emit changed();
}

} // namespace kivo::widgets

#include "day_picker_model.moc"
