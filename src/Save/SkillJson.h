#pragma once
// Skills and their level rows in the save file's form, as JSON trees: one member per property in
// declared order, "PrerequisiteSkillsId" a list of texts or null, "LevelEffects" an object from row
// key to row. No skill object carries a type tag. The members are listed in SaveForm.h; the reader
// follows the save file's rules (SaveReader.h). Made in SaveJson.cpp.
#include <string>

#include "Model/SkillData.h"
#include "Platform/Json.h"

namespace GlobalClass {

platform::Json SkillToJson(const SkillData& skill);
// Builds the record the object describes; nullptr for a JSON null. Throws DataError naming `path`.
SkillPtr SkillFromJson(const platform::Json& json, const std::string& path);

platform::Json LevelEffectToJson(const LevelEffect& row);
LevelEffect LevelEffectFromJson(const platform::Json& json, const std::string& path);

}  // namespace GlobalClass
