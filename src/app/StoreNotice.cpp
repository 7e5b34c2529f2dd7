/*
 * Turns the store's condition into a message and decides whether it is due. The body text doubles
 * as the problem's identity: it is compared with the one acknowledged and the one pending.
 */
#include "app/StoreNotice.h"

#include "engine/PreferenceStore.h"

namespace app {

namespace {

std::optional<StoreNotice::Message> MessageFor(const engine::PreferenceStore& store) {
    using C = engine::PreferenceStore::Condition;
    switch (store.GetCondition()) {
        case C::Kept:
            return std::nullopt;
        case C::Recovered:
            return StoreNotice::Message{
                "Saved progress",
                "Your saved progress could not be read; a copy was kept at " +
                    store.MovedTo().string() + ". A fresh start was made."};
        case C::NotKept:
            return StoreNotice::Message{
                "Progress not saved",
                "Your progress cannot be saved: " + store.Reason() + " (" + store.File().string() +
                    "). What you do now will not be kept."};
    }
    return std::nullopt;
}

}  // namespace

std::optional<StoreNotice::Message> StoreNotice::Due(const engine::PreferenceStore& store,
                                                     std::string_view scene) {
    auto message = MessageFor(store);
    if (!message) return std::nullopt;
    // The body holds the path or reason, so a changed reason counts as a new problem even after an
    // earlier one was closed.
    std::string key = message->body;
    if (key == acknowledged_) return std::nullopt;
    if (key != pending_) {
        pending_ = key;
        shownIn_.clear();
    }
    // Left open in scene "A", the message is held back there on later calls and handed out again
    // once in "B".
    if (shownIn_ == scene) return std::nullopt;
    shownIn_ = std::string(scene);
    return message;
}

}  // namespace app
