#pragma once
// The frame every view model shares: the container it reads and the subscriptions it holds.
// QML makes a model with no arguments, so that one reads the app's container; tests and the
// gallery hand their own. A null container leaves the model inert: it listens to nothing, and its
// own code checks m_container before reading. What it listens to ends with it.
//
//   class PhoneCodesModel : public kivo::state::ViewModel {     // QML_ELEMENT
//       explicit PhoneCodesModel(QObject* parent = nullptr)
//           : PhoneCodesModel(state::Container::app(), parent) {}
//       PhoneCodesModel(state::Container* container, QObject* parent = nullptr)
//           : ViewModel(container, parent)
//       {
//           listen(data::phoneCodesProvider, [this](const auto&) { update(); });
//           emitOnChange(session::linesProvider, &PhoneCodesModel::changed);
//       }
//   };
// A model with no set-up of its own writes `using ViewModel::ViewModel;` instead: QML's default
// construction then takes the app's container through the frame's first constructor.
#include "container.h"

#include <QObject>
#include <utility>
#include <vector>

namespace kivo::state {

// The container and the subscriptions, for a model that must derive from another QObject class
// (a list model, a dial pad's owner) beside them; every other model takes ViewModel.
class ContainerLink {
public:
    explicit ContainerLink(Container* container)
        : m_container(container)
    {
    }
    ContainerLink(const ContainerLink&) = delete;
    ContainerLink& operator=(const ContainerLink&) = delete;

    Container* container() const { return m_container; }

protected:
    // Calls onChange(value) after every change of the provider (with fireNow also once at
    // once), for as long as the model lives.
    template <class P, class F>
    void listen(const P& provider, F&& onChange, bool fireNow = false)
    {
        if (m_container)
            m_subs.push_back(m_container->listen(provider, std::forward<F>(onChange), fireNow));
    }

    Container* const m_container;

private:
    std::vector<Subscription> m_subs;
};

class ViewModel : public QObject, public ContainerLink {
    Q_OBJECT
public:
    explicit ViewModel(QObject* parent = nullptr);
    explicit ViewModel(Container* container, QObject* parent = nullptr);

protected:
    // Emits the model's own signal after every change of the provider:
    // emitOnChange(data::directoryProvider, &DirectoryModel::changed).
    template <class P, class M>
    void emitOnChange(const P& provider, void (M::*signal)())
    {
        M* model = static_cast<M*>(this);
        listen(provider, [model, signal](const auto&) { (model->*signal)(); });
    }
};

} // namespace kivo::state
