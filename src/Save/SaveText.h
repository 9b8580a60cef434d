#pragma once
// The save document as text, the way the game writes and reads its files: a writer that appends the
// compact JSON of the root record straight into one string (SaveText.cpp), and a reader that builds
// the record from the text with simdjson (SaveReader.cpp). Both follow the member lists of
// SaveForm.h, so the text is the one the JSON trees of the console (PlayerJson.h) dump to.
// Encryption and files belong to the slot store (SlotStore.h).
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Errors.h"
#include "Save/PaddedText.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

// Kept: a skill or item whose every value is what this world wrote before copies the text it wrote
// then (exactly the text it would write again), while the world keeps save texts
// (WorldOptions::keepSaveTexts). Fresh: every value is formatted anew and nothing is kept, for a
// check or a message that must not take the writer's memory on trust.
enum class SaveTextReuse { Kept, Fresh };

// The compact document: members in list order, "$type" tags carrying `module`. Throws DataError
// naming the member's path for a value JSON cannot hold: a NaN or an infinity, a text that is not
// UTF-8.
std::string WriteSaveText(const PlayerSaveData::PlayerData& record, std::string_view module,
                          SaveTextReuse reuse = SaveTextReuse::Kept);

// Text that is not one JSON value (or nests deeper than a save document can, or is larger than a
// save file): what a wrong key or a damaged file decrypts to.
class NotASaveDocument : public engine::DataError {
public:
    using engine::DataError::DataError;
};

// The record a document describes; a byte-order mark before it is skipped. Throws NotASaveDocument
// ("not a save document: …"), else DataError naming the member's path. The text is copied first into
// a buffer with the parser's padding; one that has it already (a file's text as the slot store reads
// it) is parsed where it lies.
PlayerSaveData::PlayerData ReadSaveText(std::string_view text);
PlayerSaveData::PlayerData ReadSaveText(const PaddedText& text);

// What the reader holds a whole hero to beyond each value's own form (a level of the experience
// table, identifiers held once, warehouse stacks within their cap), for a writer that must not
// write a file the reader would refuse. Throws DataError naming the member.
void CheckSaveRecord(const PlayerSaveData::PlayerData& record);

// ---- value forms (the writer's, shared with the reader's messages) -------------------------

// Quoted; only quotes, backslashes and control characters are escaped, other bytes go as they are.
void AppendJsonString(std::string& out, std::string_view text);
// The shortest text that reads back to the same float, with ".0" when it has no point or exponent
// (30 -> 30.0). `value` must be finite.
void AppendJsonFloat(std::string& out, float value);

}  // namespace GlobalClass
