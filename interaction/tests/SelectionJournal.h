/*
 * Listens to the selection signals for as long as the object lives and appends one entry per
 * signal, in dispatch order. The handlers run inside the dispatch, so they can also note what the
 * selection manager holds at that moment. The tap sound service is replaced by a counter that
 * reaches the journal through a static pointer, so one journal should exist at a time.
 */
#pragma once
// Writes down the three selection-changed signals and the tap sound, for the selection tests.

#include <string>
#include <vector>

#include "frame/ZelSignals.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"

namespace zel::testing {

struct SelectionJournal {
    struct Entry {
        std::string kind;  // "knowledge", "geo" or "dinosaur"
        // Kept for identity only; compare it with a pointer of the type the signal carries. It is
        // null if the signal came with a null item.
        void* item = nullptr;
        bool oceanic = false;
        eSelectionSource source = eSelectionSource::Internal;
        engine::Vec2 click{0};
        // What the manager held while the signal was dispatched.
        IZelSelectable* heldDuring = nullptr;
    };
    std::vector<Entry> entries;
    // Counted apart from the entries, so the order of taps and signals is not recorded.
    int taps = 0;
    static inline SelectionJournal* current = nullptr;

    SelectionJournal() {
        current = this;
        engine::Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(this, &SelectionJournal::OnKnowledge);
        engine::Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().AddListener(this, &SelectionJournal::OnDinosaur);
        engine::Signals::Get<GeoPlaceItemSelectionChangedSignal>().AddListener(this, &SelectionJournal::OnGeo);
        engine::Services::Set(&ZelSelectionManagerServices::playScreenTappedSound, [] { ++current->taps; });
    }
    ~SelectionJournal() {
        engine::Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().RemoveListener(this, &SelectionJournal::OnKnowledge);
        engine::Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().RemoveListener(this, &SelectionJournal::OnDinosaur);
        engine::Signals::Get<GeoPlaceItemSelectionChangedSignal>().RemoveListener(this, &SelectionJournal::OnGeo);
        // The counter goes before `current` is cleared, because it writes through that pointer.
        engine::Services::Set(&ZelSelectionManagerServices::playScreenTappedSound, nullptr);
        current = nullptr;
    }
    void OnKnowledge(ZelPlaceMarker* marker, bool oceanic, ZelSelectionEventData& data) {
        entries.push_back({"knowledge", marker, oceanic, data.source, data.clickScreenPosition, Held()});
    }
    void OnDinosaur(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& data) {
        // This signal carries no oceanic flag, so the entry says false.
        entries.push_back({"dinosaur", marker, false, data.source, data.clickScreenPosition, Held()});
    }
    void OnGeo(ZelGeoPlaceItem* item, ZelSelectionEventData& data) {
        entries.push_back({"geo", item, false, data.source, data.clickScreenPosition, Held()});
    }
    // Null both without a manager and with nothing selected.
    static IZelSelectable* Held() { return ZelSelectionManager::Instance ? ZelSelectionManager::Instance->currentSelected() : nullptr; }
};

}  // namespace zel::testing
