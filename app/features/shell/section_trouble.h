#pragma once
// What a section says while its data cannot be had, on top of the list it keeps showing: the
// server cannot be reached (with why), or the latest fetch of the section's list failed (its
// error). Nothing while there is no list: the section's own empty state tells then. "Try again"
// fetches the section again, as Refresh does.
//
//   SectionTrouble { id: trouble; section: AppSection.Recents }
//   TroubleNotice { visible: trouble.shown; text: trouble.text; busy: trouble.busy; retry: () => trouble.retry() }
#include "core/data/server_link.h"
#include "core/navigation/navigation.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace kivo::shell {

// The section's list as the notice sees it.
struct SectionList {
    bool shown = false; // a list (possibly an older one) is on show
    QString error;      // its latest fetch failed with this; empty otherwise
};

// The notice's English text, or nothing.
std::optional<QString> troubleText(const data::ServerLink& server, const SectionList& list);

// The list behind a section (the one Refresh fetches); none for the keypad and the settings.
std::optional<SectionList> sectionList(state::Container& container, navigation::AppSection section);

class SectionTroubleModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(SectionTrouble)
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    // QML makes it with the app's container; tests and the gallery hand their own.
    using ViewModel::ViewModel;

    int section() const { return int(m_section); }
    void setSection(int section);
    bool shown() const { return m_text.has_value(); }
    QString text() const { return m_text.value_or(QString()); }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void retry();

Q_SIGNALS:
    void sectionChanged();
    void changed();

private:
    void follow();
    void update();

    navigation::AppSection m_section = navigation::AppSection::keypad;
    std::optional<QString> m_text;
    bool m_busy = false;
    quint64 m_retries = 0;
    std::vector<state::Subscription> m_subs;
};

} // namespace kivo::shell
