#pragma once
// Whether two heroes write the same save, told without writing either: the print of a hero is every
// value a save of it writes, in an exact binary form that only lives in memory (floats by their bits,
// texts whole, absent values, counts, keys and item classes marked). Under one type module, two heroes
// write the same text exactly when their prints are equal. The print goes through no text the writer
// keeps between saves, so a check built on it cannot be fooled by a kept text gone stale; it is a
// few times cheaper than writing the text afresh.
#include <optional>
#include <string>
#include <utility>

#include "Save/PlayerSaveData.h"

namespace GlobalClass {

class SavePrint {
public:
    // Nothing when the writer would refuse the hero (WriteSaveText, SaveText.h, says why).
    static std::optional<SavePrint> Of(const PlayerSaveData::PlayerData& hero);

    // Whether `hero` writes exactly the save this print was taken of.
    bool Matches(const PlayerSaveData::PlayerData& hero) const;

    friend bool operator==(const SavePrint&, const SavePrint&) = default;

private:
    explicit SavePrint(std::string bytes) : bytes_(std::move(bytes)) {}

    std::string bytes_;
};

}  // namespace GlobalClass
