/*
 * Turns skills and their level rows into JSON trees and back, leaving the member lists to the
 * shared writer and reader.
 */
#include "Save/SkillJson.h"

#include "Save/SaveJson.h"

namespace GlobalClass {

Json LevelEffectToJson(const LevelEffect& row) {
    return JsonTreeWriter().Object(FieldsOf(row));
}

// The null before `path` means no enclosing path, so error messages start from the caller's text.
LevelEffect LevelEffectFromJson(const Json& json, const std::string& path) {
    return SaveReader<JsonNode>::ReadRow(&json, SavePath{nullptr, path});
}

Json SkillToJson(const SkillData& skill) {
    return JsonTreeWriter().Object(skill);
}

SkillPtr SkillFromJson(const Json& json, const std::string& path) {
    return SaveReader<JsonNode>::ReadSkill(&json, SavePath{nullptr, path});
}

}  // namespace GlobalClass
