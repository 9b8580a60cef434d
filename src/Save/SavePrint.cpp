#include "Save/SavePrint.h"

#include <utility>

#include "Engine/World.h"
#include "Save/SaveForm.h"
#include "Save/SavePrintDetail.h"

namespace GlobalClass {

namespace {

// Room a print is taken in, from one to the next: a world prints the same hero over and over.
struct PrintRoom {
    std::string texts;  // the hero's texts outside ASCII, gathered for one check of their UTF-8
    std::size_t lastSize = 0;
};

PrintRoom& Room() {
    return engine::WorldState<PrintRoom>(+[](PrintRoom&) {});
}

}  // namespace

std::optional<SavePrint> SavePrint::Of(const PlayerSaveData::PlayerData& hero) {
    PrintRoom& room = Room();
    std::string print;
    print.reserve(room.lastSize);
    room.texts.clear();
    prints::PrintBuilder builder{print};
    prints::Print<prints::PrintBuilder> archive(builder, &room.texts);
    prints::PrintHero(archive, hero);
    builder.Finish();
    if (!archive.Writable()) return std::nullopt;
    room.lastSize = print.size();
    return SavePrint(std::move(print));
}

bool SavePrint::Matches(const PlayerSaveData::PlayerData& hero) const {
    prints::PrintMatcher matcher{bytes_.data(), bytes_.data() + bytes_.size()};
    prints::Print<prints::PrintMatcher> archive(matcher);
    prints::PrintHero(archive, hero);
    return matcher.Matched();
}

}  // namespace GlobalClass
