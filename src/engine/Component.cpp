/*
 * Forwards a component's transform and name to its owner, so gameObject_ must be set before these
 * calls.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }
void Component::SetName(std::string_view name) { gameObject_->SetName(name); }

}  // namespace engine
