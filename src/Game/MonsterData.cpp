/*
 * Holds the monster catalog and turns it into encounters. FilteredMonstercreate fills the list of
 * groups on offer, either for a map or for the fifty floors of the tower; GetCurrentmonster
 * selects one by position and RemoveCurrentMonsterList takes one out. GetMonsterInfo builds a
 * single monster from the catalog, with its numbers scaled by a prefix, and leaves it in
 * Monsterinfo. All methods share one State, and catalog rows are copied before anything is
 * changed, so the catalog keeps its original numbers.
 */
#include "Game/MonsterData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Engine/Records.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Platform/Json.h"

namespace GlobalClass {

// ---- records -------------------------------------------------------------------------------

Monster::Monster(int monsterId, std::string monsterName, int monsterLevel, int category, int belongArea,
                 int belongMap, int monsterExperience, int monsterLife, int monsterAttack, int monsterDefense)
    : MonsterId(monsterId),
      MonsterName(std::move(monsterName)),
      MonsterLevel(monsterLevel),
      Category(category),
      BelongArea(belongArea),
      BelongMap(belongMap),
      MonsterExperience(monsterExperience),
      MonsterLife(monsterLife),
      MonsterAttack(monsterAttack),
      MonsterDefense(monsterDefense) {}

// Only the entry's own fields are set; the inherited monster fields keep their defaults, because
// no Monster constructor with values is called. MonsterId here is the field this class declares,
// which hides the one in Monster.
CurrentMonster::CurrentMonster(int monsterId, int monPrefixId, std::string monPrefixName, int monPrefixType,
                               int monPostfixId, std::string monPostfixName, int monPostfixType,
                               float monsterCurrentLife, int monsterIndex)
    : MonsterId(monsterId),
      MonPrefixId(monPrefixId),
      MonPrefixName(std::move(monPrefixName)),
      MonPrefixType(monPrefixType),
      MonPostfixId(monPostfixId),
      MonPostfixName(std::move(monPostfixName)),
      MonPostfixType(monPostfixType),
      MonsterCurrentLife(monsterCurrentLife),
      MonsterIndex(monsterIndex) {}

MonsterPrefix::MonsterPrefix(int monPrefixId, std::string monPrefixName, int monPrefixType)
    : MonPrefixId(monPrefixId), MonPrefixName(std::move(monPrefixName)), MonPrefixType(monPrefixType) {}

MonsterPostfix::MonsterPostfix(int monPostfixId, std::string monPostfixName, int monPostfixType)
    : MonPostfixId(monPostfixId), MonPostfixName(std::move(monPostfixName)), MonPostfixType(monPostfixType) {}

namespace {

// The id is a separate parameter because CurrentMonster declares its own MonsterId. Read through
// the Monster reference, m.MonsterId would give the hidden base field, which CopyMonster does not
// fill.
void WriteMonsterFields(const Monster& m, int monsterId, platform::Json& j) {
    j["MonsterId"] = monsterId;
    j["MonsterName"] = m.MonsterName;
    j["MonsterLevel"] = m.MonsterLevel;
    j["Category"] = m.Category;
    j["BelongArea"] = m.BelongArea;
    j["BelongMap"] = m.BelongMap;
    j["MonsterExperience"] = m.MonsterExperience;
    j["MonsterLife"] = m.MonsterLife;
    j["MonsterAttack"] = m.MonsterAttack;
    j["MonsterDefense"] = m.MonsterDefense;
}

}  // namespace

platform::Json MonsterToJson(const Monster& monster) {
    platform::Json j = platform::Json::object();
    WriteMonsterFields(monster, monster.MonsterId, j);
    return j;
}

platform::Json CurrentMonsterToJson(const CurrentMonster& m) {
    platform::Json j = platform::Json::object();
    // Passes the entry's own id, so the JSON shows the id of the catalog row that was copied.
    WriteMonsterFields(m, m.MonsterId, j);
    j["MonPrefixId"] = m.MonPrefixId;
    j["MonPrefixName"] = m.MonPrefixName;
    j["MonPrefixType"] = m.MonPrefixType;
    j["MonPostfixId"] = m.MonPostfixId;
    j["MonPostfixName"] = m.MonPostfixName;
    j["MonPostfixType"] = m.MonPostfixType;
    j["MonsterCurrentLife"] = m.MonsterCurrentLife;
    j["MonsterIndex"] = m.MonsterIndex;
    return j;
}

platform::Json MonsterPrefixToJson(const MonsterPrefix& prefix) {
    platform::Json j = platform::Json::object();
    j["MonPrefixId"] = prefix.MonPrefixId;
    j["MonPrefixName"] = prefix.MonPrefixName;
    j["MonPrefixType"] = prefix.MonPrefixType;
    return j;
}

platform::Json MonsterPostfixToJson(const MonsterPostfix& postfix) {
    platform::Json j = platform::Json::object();
    j["MonPostfixId"] = postfix.MonPostfixId;
    j["MonPostfixName"] = postfix.MonPostfixName;
    j["MonPostfixType"] = postfix.MonPostfixType;
    return j;
}

// ---- MonsterData ---------------------------------------------------------------------------

struct MonsterData::State {
    // A threshold that the random draws for special and boss groups must reach, not the chance
    // that such a group appears.
    double specialMonsterProbability = 0;
    std::vector<Monster> monsterList;
    // Shares its record with the list entry it was selected from, so a change made through one is
    // seen through the other, and the record lives on after the entry is removed from the list.
    CurrentMonsterPtr CurrentMonster;
    std::vector<CurrentMonsterPtr> currentMonsterList;
    // Null until GetMonsterInfo is called for the first time; readers have to allow for that.
    CurrentMonsterPtr Monsterinfo;
    // GetMonsterInfo picks rows by position as well as by id, so the order of this list is part of
    // the rules.
    std::vector<MonsterPrefix> monsterPrefixList;
    std::vector<MonsterPostfix> monsterPostfixList;
};

MonsterData::State& MonsterData::S() {
    return engine::WorldState<State>(&MonsterData::Setup);
}

// Fills the catalog and the two group tables, and starts CurrentMonster as a blank record, so that
// it can be dereferenced before any group is selected. Monsterinfo gets no such record.
void MonsterData::Setup(State& s) {
    s.specialMonsterProbability = 0.2;
    Monstercreate(s.monsterList);
    // The type needs its namespace here because inside MonsterData the plain name means the static
    // method CurrentMonster.
    s.CurrentMonster = std::make_shared<GlobalClass::CurrentMonster>();
    s.currentMonsterList.clear();
    CreatePrefix(s.monsterPrefixList);
    CreatePostfix(s.monsterPostfixList);
}

void MonsterData::CreatePrefix(std::vector<MonsterPrefix>& prefixes) {
    // Each row is id, name, type. White and blue must stay at positions 1 and 2, and grey at 0,
    // since GetMonsterInfo draws among those positions.
    prefixes = {{1, "灰色", 1}, {2, "白色", 2}, {3, "蓝色", 3}, {4, "紫色", 4}};
}

void MonsterData::CreatePostfix(std::vector<MonsterPostfix>& postfixes) {
    // The type of a postfix is not its id: id 2 has type 6. Lookups go by id, and the type is
    // carried along into the entry.
    postfixes = {{1, "少量", 3}, {2, "中量", 6}, {3, "大量", 9}};
}

const std::vector<Monster>& MonsterData::MonsterList() {
    return S().monsterList;
}
const std::vector<CurrentMonsterPtr>& MonsterData::CurrentMonsterList() {
    return S().currentMonsterList;
}
const std::vector<MonsterPrefix>& MonsterData::MonsterPrefixList() {
    return S().monsterPrefixList;
}
const std::vector<MonsterPostfix>& MonsterData::MonsterPostfixList() {
    return S().monsterPostfixList;
}
// Hands out a shared pointer, so the caller holds the same record as the state and keeps it alive
// when another one is selected.
CurrentMonsterPtr MonsterData::CurrentMonster() {
    return S().CurrentMonster;
}
CurrentMonsterPtr MonsterData::Monsterinfo() {
    return S().Monsterinfo;
}

// Makes a new record each time, which lets GetMonsterInfo scale the numbers in place without
// touching the catalog. The prefix, postfix, MonsterCurrentLife and MonsterIndex fields are not
// set and keep their defaults. A field added to Monster has to be added here too, or it is lost in
// the copy.
CurrentMonsterPtr MonsterData::CopyMonster(const Monster& monster) {
    auto copy = std::make_shared<GlobalClass::CurrentMonster>();
    copy->MonsterId = monster.MonsterId;  // the entry's own field, not the hidden base one
    copy->MonsterName = monster.MonsterName;
    copy->MonsterLevel = monster.MonsterLevel;
    copy->Category = monster.Category;
    copy->BelongArea = monster.BelongArea;
    copy->BelongMap = monster.BelongMap;
    copy->MonsterExperience = monster.MonsterExperience;
    copy->MonsterLife = monster.MonsterLife;
    copy->MonsterAttack = monster.MonsterAttack;
    copy->MonsterDefense = monster.MonsterDefense;
    return copy;
}

namespace {

// The catalog's rows of one category ordered by level, ties kept in catalog order, the first `count`.
std::vector<const Monster*> LowestOfCategory(const std::vector<Monster>& catalog, int category,
                                             std::size_t count) {
    // The pointers lead into the catalog itself, so they are good only while that vector is not
    // changed; the callers use them within a single call.
    std::vector<const Monster*> rows;
    for (const Monster& m : catalog)
        if (m.Category == category) rows.push_back(&m);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Monster* a, const Monster* b) { return a->MonsterLevel < b->MonsterLevel; });
    // A category with fewer rows than asked for gives a shorter list, without an error.
    if (rows.size() > count) rows.resize(count);
    return rows;
}

template <class T>
const T& DrawOne(const std::vector<T>& pool) {
    // The upper bound of Range is exclusive, so each drawn index is valid. The pool must not be
    // empty, as there would be no element to return; callers have to check that first.
    return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

void MonsterData::FilteredMonstercreate(int belongArea, int /*belongMapId*/, bool includeSpecial,
                                        bool includeBoss, int maplevel) {
    State& s = S();
    // The old offers are dropped before anything is drawn, so positions from an earlier list mean
    // nothing after this call.
    s.currentMonsterList.clear();
    // Fight type "2" is the tower and "1" an ordinary fight. Any other type is filled like a map,
    // but gets neither special nor boss groups.
    const bool tower = GlobalData::FightType() == "2";
    const bool ordinary = GlobalData::FightType() == "1";

    std::vector<const Monster*> bosses, specials, normals;
    int n = 0;
    if (tower) {
        // Categories are 0 for bosses, 1 for specials and 2 for normal monsters. The fifty floors
        // split into 5 tens, 5 other multiples of five and 40 normal floors, which is why 40
        // normal rows are wanted; the loop indexes up to normals[39].
        bosses = LowestOfCategory(s.monsterList, 0, 5);
        specials = LowestOfCategory(s.monsterList, 1, 5);
        normals = LowestOfCategory(s.monsterList, 2, 40);
        n = 50;
    } else {
        // Gives 3 to 12 positions. At least 3 are needed for the special place n - 3 and the boss
        // place n - 2 to exist; with n = 3 they are the first and the second, and the last is a
        // normal group.
        n = engine::Random::Range(3, 13);
        for (const Monster& m : s.monsterList) {
            if (m.BelongArea != belongArea) continue;
            if (m.Category == 0) bosses.push_back(&m);
            if (m.Category == 1) specials.push_back(&m);
            // Normal monsters must be of the map's level or one below it: a map of level 8 takes
            // those of levels 7 and 8.
            if (m.Category == 2 && (m.MonsterLevel == maplevel || m.MonsterLevel + 1 == maplevel))
                normals.push_back(&m);
        }
    }

    // Each kind is drawn once for the whole list, not once per position. With the threshold at
    // 0.2, a draw of 0.2 or more lets the group appear, so about four lists in five have it if the
    // map allows it.
    const double d1 = engine::Random::Value();
    double d2 = engine::Random::Value();
    // With the slider below 1 the draw becomes 0, which is under the threshold, so no boss is
    // offered. The random number has been drawn by then, so the sequence of draws is the same
    // either way.
    if (GlobalData::KillCountSlider() < 1) d2 = 0;

    // Floors taken by the tower's bosses and specials, so the normals keep their level order.
    int c = 0;
    s.currentMonsterList.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Floors count from 1, so the tower tests use p, while the places near the end of a map's
        // list use i.
        const int p = i + 1;
        CurrentMonsterPtr entry;
        // A map that offers specials or a boss but whose area has none (area 6) offers a normal group
        // there instead of drawing from an empty pool.
        if (i == n - 3 && d1 >= s.specialMonsterProbability && includeSpecial && ordinary &&
            !specials.empty()) {
            entry = CopyMonster(*DrawOne(specials));
        } else if (i == n - 2 && d2 >= s.specialMonsterProbability && includeBoss && ordinary &&
                   !bosses.empty()) {
            entry = CopyMonster(*DrawOne(bosses));
        } else if (p % 10 == 0 && tower) {
            // The tens are tested before the fives because every multiple of ten is also one of
            // five; the other way round, floor 10 would get a special.
            entry = CopyMonster(*bosses[0]);
            ++c;
        } else if (p % 5 == 0 && tower) {
            entry = CopyMonster(*specials[0]);
            ++c;
        } else {
            // No normal monster of this area and level (area 3 at level 21, all of area 6): the
            // position is left out, without draws, so the list holds only its special and boss
            // entries, possibly none.
            if (!tower && normals.empty()) continue;
            // Prefix and postfix are drawn before the monster, and for tower floors as well.
            // Changing the order of the draws would change what a given random sequence produces.
            const MonsterPrefix& prefix = DrawOne(s.monsterPrefixList);
            const MonsterPostfix& postfix = DrawOne(s.monsterPostfixList);
            // In the tower the normals are taken in level order, and subtracting c closes the gaps
            // left by the fixed floors. Floor 6 has i = 5 and c = 1 and takes normals[4], right
            // after floor 4's normals[3]; floor 49 has i = 48 and c = 9 and takes normals[39].
            const Monster& normal = tower ? *normals[static_cast<std::size_t>(i - c)] : *DrawOne(normals);
            entry = CopyMonster(normal);
            // The entry only records its prefix and postfix. Its life, attack and other numbers
            // are still the catalog's; the multipliers are applied in GetMonsterInfo.
            entry->MonPrefixId = prefix.MonPrefixId;
            entry->MonPrefixName = prefix.MonPrefixName;
            entry->MonPrefixType = prefix.MonPrefixType;
            entry->MonPostfixId = postfix.MonPostfixId;
            entry->MonPostfixName = postfix.MonPostfixName;
            entry->MonPostfixType = postfix.MonPostfixType;
        }
        // Positions that were skipped leave no gap, so an entry's place in the list can be lower
        // than i, and the list can be shorter than n.
        s.currentMonsterList.push_back(std::move(entry));
    }
}

namespace {

void CheckPosition(const char* operation, int position, std::size_t count) {
    // The sign is tested before the cast, since a negative number turned into size_t would become
    // a huge one and the message is meant to show the position as it was given.
    if (position < 0 || static_cast<std::size_t>(position) >= count) {
        throw engine::DataError("MonsterData." + std::string(operation) + ": no encounter at position " +
                                std::to_string(position) + " (the list holds " + std::to_string(count) + ")");
    }
}

struct PrefixMultipliers {
    double experience, life, attack, defense;
};

// Keyed by the prefix's type, not its id. Type 2 leaves all numbers as they are, and an unknown
// type does the same. For type 4 a life of 50 becomes 250, and an attack of 25 gives 62.5, which
// Scaled cuts to 62.
PrefixMultipliers MultipliersOf(int prefixType) {
    switch (prefixType) {
        case 1:
            return {0.3, 0.7, 0.7, 0.7};
        case 2:
            return {1.0, 1.0, 1.0, 1.0};
        case 3:
            return {3.0, 2.0, 1.9, 1.9};
        case 4:
            return {3.0, 5.0, 2.5, 2.5};
        default:
            return {1.0, 1.0, 1.0, 1.0};
    }
}

// The product is taken in double precision and its integer part kept (toward zero): 31 × 0.7 is 21.
int Scaled(int value, double multiplier) {
    return static_cast<int>(static_cast<double>(value) * multiplier);
}

}  // namespace

// Selects without copying: CurrentMonster and the list entry are then one record. A bad position
// throws before the former selection is replaced.
void MonsterData::GetCurrentmonster(int monsterindex) {
    State& s = S();
    CheckPosition("GetCurrentmonster", monsterindex, s.currentMonsterList.size());
    s.CurrentMonster = s.currentMonsterList[static_cast<std::size_t>(monsterindex)];
}

// Later entries move up by one, so positions held by a caller are out of date after this. The
// check comes first because erasing at an iterator outside the list is undefined behaviour.
void MonsterData::RemoveCurrentMonsterList(int index) {
    State& s = S();
    CheckPosition("RemoveCurrentMonsterList", index, s.currentMonsterList.size());
    s.currentMonsterList.erase(s.currentMonsterList.begin() + index);
}

// Works in three steps: choose a catalog row, by random draw or by id, then apply a prefix, then
// note the postfix. With randomTag set, monsterId is ignored and the area and map group choose the
// candidates; without it, those two are ignored.
void MonsterData::GetMonsterInfo(int monsterId, int prefixId, int prepostId, bool randomTag, int belongArea,
                                 int belongMapId) {
    State& s = S();
    // A blank record is put in place first, so an unknown id, or the error thrown below, leaves
    // blank data behind and not the monster of the previous call.
    s.Monsterinfo = std::make_shared<GlobalClass::CurrentMonster>();
    if (randomTag) {
        std::vector<const Monster*> escorts;
        for (const Monster& m : s.monsterList) {
            // Candidates are normal monsters of the area whose map group is the given one or the
            // one before it: for group 8, those of groups 7 and 8.
            if (m.BelongArea == belongArea && m.Category == 2 &&
                (m.BelongMap == belongMapId || m.BelongMap + 1 == belongMapId))
                escorts.push_back(&m);
        }
        // Every boss and special of the catalog has escorts; only a caller passing some other area
        // and group (the final boss's, say) gets here with none.
        if (escorts.empty()) {
            throw engine::DataError("MonsterData.GetMonsterInfo: no escort of area " +
                                    std::to_string(belongArea) + ", group " + std::to_string(belongMapId));
        }
        s.Monsterinfo = CopyMonster(*DrawOne(escorts));
    } else {
        auto found = std::find_if(s.monsterList.begin(), s.monsterList.end(),
                                  [monsterId](const Monster& m) { return m.MonsterId == monsterId; });
        if (found != s.monsterList.end()) s.Monsterinfo = CopyMonster(*found);
    }

    // Taken only now because both branches above may replace the pointer; a reference made earlier
    // would still mean the blank record.
    GlobalClass::CurrentMonster& info = *s.Monsterinfo;
    const auto& prefixes = s.monsterPrefixList;
    auto prefixRow = std::find_if(prefixes.begin(), prefixes.end(),
                                  [prefixId](const MonsterPrefix& p) { return p.MonPrefixId == prefixId; });
    // A prefix id that is not in the table skips this block, so the monster keeps its catalog
    // numbers and its default prefix fields.
    if (prefixRow != prefixes.end()) {
        // A blue group fields white and blue monsters half and half; a purple one grey half of the
        // time and white or blue a quarter each, so no fight monster is ever purple.
        std::size_t q = 0;
        switch (prefixRow->MonPrefixType) {
            case 1:
            case 2:
                // Grey and white stand for themselves: the distance from the start of the list is
                // the position of the row just found.
                q = static_cast<std::size_t>(prefixRow - prefixes.begin());
                break;
            case 3:
                q = static_cast<std::size_t>(engine::Random::Range(1, 3));
                break;
            case 4:
                // The first draw decides between grey and the other two, and only then is a second
                // one made to choose white or blue. The number of random draws therefore differs
                // from call to call.
                q = engine::Random::Value() < 0.5 ? static_cast<std::size_t>(engine::Random::Range(1, 3)) : 0;
                break;
            default:
                q = 0;
                break;
        }
        const MonsterPrefix& taken = prefixes[q];
        // The prefix that was drawn is recorded, not the one asked for. A call with the purple id
        // 4 can end with MonPrefixId 1, 2 or 3, and the multipliers follow that result.
        info.MonPrefixId = taken.MonPrefixId;
        info.MonPrefixName = taken.MonPrefixName;
        info.MonPrefixType = taken.MonPrefixType;
        const PrefixMultipliers m = MultipliersOf(taken.MonPrefixType);
        // Scaling happens in place and exactly once per call, on the fresh copy.
        // MonsterCurrentLife is not derived from the scaled life here.
        info.MonsterExperience = Scaled(info.MonsterExperience, m.experience);
        info.MonsterLife = Scaled(info.MonsterLife, m.life);
        info.MonsterAttack = Scaled(info.MonsterAttack, m.attack);
        info.MonsterDefense = Scaled(info.MonsterDefense, m.defense);
    }

    const auto& postfixes = s.monsterPostfixList;
    auto postfixRow = std::find_if(postfixes.begin(), postfixes.end(), [prepostId](const MonsterPostfix& p) {
        return p.MonPostfixId == prepostId;
    });
    // The postfix only labels the monster and changes none of its numbers. An unknown id leaves
    // the postfix fields at their defaults.
    if (postfixRow != postfixes.end()) {
        info.MonPostfixId = postfixRow->MonPostfixId;
        info.MonPostfixName = postfixRow->MonPostfixName;
        info.MonPostfixType = postfixRow->MonPostfixType;
    }
}

namespace {

// A null pointer becomes JSON null, which is what the view shows for Monsterinfo before the first
// GetMonsterInfo.
platform::Json EntryJson(const CurrentMonsterPtr& entry) {
    return entry ? CurrentMonsterToJson(*entry) : platform::Json();
}

}  // namespace

void MonsterData::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("MonsterData")
        .View([] {
            // The view reads the state and draws no random numbers, so looking at it does not
            // alter later encounters.
            const State& s = S();
            platform::Json j = platform::Json::object();
            platform::Json monsters = platform::Json::array();
            for (const Monster& m : s.monsterList)
                monsters.push_back(MonsterToJson(m));
            // The arrays are built separately and moved in, which spares copying the whole catalog
            // a second time.
            j["MonsterList"] = std::move(monsters);
            j["CurrentMonster"] = EntryJson(s.CurrentMonster);
            platform::Json entries = platform::Json::array();
            for (const CurrentMonsterPtr& e : s.currentMonsterList)
                entries.push_back(EntryJson(e));
            j["CurrentMonsterList"] = std::move(entries);
            j["Monsterinfo"] = EntryJson(s.Monsterinfo);
            platform::Json prefixes = platform::Json::array();
            for (const MonsterPrefix& p : s.monsterPrefixList)
                prefixes.push_back(MonsterPrefixToJson(p));
            j["MonsterPrefixList"] = std::move(prefixes);
            platform::Json postfixes = platform::Json::array();
            for (const MonsterPostfix& p : s.monsterPostfixList)
                postfixes.push_back(MonsterPostfixToJson(p));
            j["MonsterPostfixList"] = std::move(postfixes);
            return j;
        })
        .Op("FilteredMonstercreate", &MonsterData::FilteredMonstercreate)
        .Op("GetCurrentmonster", &MonsterData::GetCurrentmonster)
        .Op("RemoveCurrentMonsterList", &MonsterData::RemoveCurrentMonsterList)
        .Op("GetMonsterInfo", &MonsterData::GetMonsterInfo);
}

}  // namespace GlobalClass
