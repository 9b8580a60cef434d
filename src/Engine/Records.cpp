/*
 * Keeps records in a process-wide registry and looks up them, their operations and their fields by
 * name, giving null for an unknown name.
 */
#include "Engine/Records.h"

namespace engine {

const Operation* RecordInfo::FindOperation(std::string_view op) const {
    auto it = operations.find(op);
    return it == operations.end() ? nullptr : &it->second;
}

const RecordField* RecordInfo::FindField(std::string_view field) const {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : &it->second;
}

RecordRegistry& RecordRegistry::Global() {
    // Built on the first call, so registration during static initialisation can rely on it.
    static RecordRegistry registry;
    return registry;
}

RecordInfo& RecordRegistry::Add(const std::string& name) {
    // Map entries do not move, so this reference survives later additions.
    RecordInfo& info = records_[name];
    info.name = name;
    return info;
}

const RecordInfo* RecordRegistry::Find(std::string_view name) const {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : &it->second;
}

std::vector<std::string> RecordRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : records_)
        names.push_back(name);
    return names;
}

}  // namespace engine
