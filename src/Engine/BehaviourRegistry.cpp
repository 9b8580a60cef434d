/*
 * Finds registered behaviour types, and their fields and operations, by exact name; an unknown
 * name gives nullptr, which callers must check.
 */
#include "Engine/BehaviourRegistry.h"

namespace engine {

const FieldBinding* BehaviourType::FindField(std::string_view field) const {
    for (const FieldBinding& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const Operation* BehaviourType::FindOperation(std::string_view op) const {
    auto it = operations.find(op);
    return it == operations.end() ? nullptr : &it->second;
}

BehaviourRegistry& BehaviourRegistry::Global() {
    static BehaviourRegistry registry;
    return registry;
}

// The pointer stays valid while other types are added, since map nodes do not move; adding the
// same name again rewrites that type in place.
const BehaviourType* BehaviourRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> BehaviourRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_)
        names.push_back(name);
    return names;
}

}  // namespace engine
