/*
 * Creates item records from a numeric type value or from a class name. One table pairs each class
 * name with its type value and a factory; both lookups scan it and return a fresh record, or null
 * when nothing matches. The name list is read from the same table, so a class added there reaches
 * every lookup.
 */
#include "Model/Item.h"

#include <functional>

EquipmentAffix::EquipmentAffix(std::optional<std::string> affixName, std::optional<std::string> affixType,
                               std::optional<std::string> affixTypeDesc, int minLevel, int affixPosition,
                               float currentLowerValue, float currentUpperValue, float minLowerLimit,
                               float minUpperLimit, float maxLowerLimit, float maxUpperLimit,
                               int durationSseconds, std::optional<std::string> valueType,
                               std::optional<std::string> activeTime,
                               std::optional<std::vector<std::string>> unavailableEquipments)
    : AffixName(std::move(affixName)),
      AffixType(std::move(affixType)),
      AffixTypeDesc(std::move(affixTypeDesc)),
      MinLevel(minLevel),
      AffixPosition(affixPosition),
      CurrentLowerValue(currentLowerValue),
      CurrentUpperValue(currentUpperValue),
      MinLowerLimit(minLowerLimit),
      MinUpperLimit(minUpperLimit),
      MaxLowerLimit(maxLowerLimit),
      MaxUpperLimit(maxUpperLimit),
      DurationSseconds(durationSseconds),
      ValueType(std::move(valueType)),
      ActiveTime(std::move(activeTime)),
      UnavailableEquipments(std::move(unavailableEquipments)) {}

namespace {

struct ClassRow {
    std::string_view name;
    int typeValue;  // 0 for the classes without a type value
    std::function<ItemPtr()> make;
};

template <class T>
ClassRow Row(int typeValue) {
    // The view points at the class's static name, so a row can be copied freely without its name
    // dangling.
    return {T::kClassName, typeValue, [] { return std::make_shared<T>(); }};
}

const std::vector<ClassRow>& Classes() {
    // Row order is visible outside: ItemClassNames repeats it, and the first match wins, so
    // nonzero type values must stay unique.
    static const std::vector<ClassRow> rows = {
        Row<Item>(0),     Row<Potion>(0),  Row<Equipment>(0),       Row<Weapon>(0),        Row<Armor>(0),
        Row<Sword>(110),  Row<Axe>(100),   Row<Dagger>(103),        Row<Hammer>(105),      Row<Scepter>(107),
        Row<Spear>(108),  Row<Staff>(106), Row<ArmorClothing>(200), Row<ArmorShield>(201), Row<Helmet>(202),
        Row<Gloves>(203), Row<Shoes>(204), Row<Belt>(205),          Row<Ring>(206),        Row<Jewelry>(207),
    };
    return rows;
}

}  // namespace

std::shared_ptr<Equipment> MakeEquipmentOfType(int typeValue) {
    // Five rows carry 0. Without this test 0 would match the Item row, which is no Equipment, and
    // the cast below would be invalid.
    if (typeValue == 0) return nullptr;
    // The unchecked cast relies on every row with a nonzero value deriving from Equipment: 201
    // makes an ArmorShield, which is an Armor.
    for (const ClassRow& row : Classes())
        if (row.typeValue == typeValue) return std::static_pointer_cast<Equipment>(row.make());
    return nullptr;
}

ItemPtr MakeItemOfClass(std::string_view className) {
    for (const ClassRow& row : Classes())
        if (row.name == className) return row.make();
    return nullptr;
}

const std::vector<std::string_view>& ItemClassNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const ClassRow& row : Classes())
            all.push_back(row.name);
        return all;
    }();
    return names;
}
