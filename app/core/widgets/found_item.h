#pragma once
// FoundItem: the id of the list entry a search found and wants flashed, or nothing. A list's
// provider holds one (voicemailFoundProvider, say): the search sets it before it shows the
// list, the list clears it when the flash is done, so the same entry can be flashed again.
//
//   inline const state::NotifierProvider<FoundItem> voicemailFoundProvider("voicemailFound");
#include "core/state/container.h"

#include <QString>
#include <optional>

namespace kivo::widgets {

class FoundItem : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(state::Ref&) override { return std::nullopt; }
    void show(const QString& id) { setState(id); }
    void clear() { setState(std::nullopt); }
};

} // namespace kivo::widgets
