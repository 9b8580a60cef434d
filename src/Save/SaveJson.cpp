// The save form as JSON trees, for the console views, the catalog exports and the item arguments of
// console operations (ItemJson.h, SkillJson.h, PlayerJson.h): a writer that builds the tree of a
// record from its member list (SaveForm.h) and the node adapter that lets the save reader
// (SaveReader.h) read such a tree. All of it is in this one unit, so the templates of the reader and
// the writer are made once for trees. The game's own save file does not go through trees; it is
// written and read as text (SaveText.h).
//
// Sections: JsonTreeWriter · JsonNode · items and affixes · skills and level rows · maps · hero records
//           · the root record
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Platform/Json.h"
#include "Save/ItemJson.h"
#include "Save/PlayerJson.h"
#include "Save/SaveForm.h"
#include "Save/SaveReader.h"
#include "Save/SkillJson.h"

namespace GlobalClass {

using platform::Json;

namespace {

// ---- JsonTreeWriter ------------------------------------------------------------------------

// Members go in the list's order; floats stay floats, so a dump writes them shortest with ".0".
class JsonTreeWriter {
public:
    // `module` is the game module name the type tags carry; records without items need none.
    explicit JsonTreeWriter(std::string_view module = {}) : module_(module) {}

    template <SavedRecord T>
    Json Object(const T& record) {
        Json object = Json::object();
        Json::object_t* outer = members_;
        members_ = &object.get_ref<Json::object_t&>();
        // The list only reads the fields when a writer visits it.
        SaveForm(*this, const_cast<T&>(record));
        members_ = outer;
        return object;
    }

    // The tag comes first, and only where the class differs from `declaredClass`.
    Json ItemObject(const Item& item, std::string_view declaredClass) {
        Json object = Json::object();
        Json::object_t* outer = members_;
        members_ = &object.get_ref<Json::object_t&>();
        if (item.ClassName() != declaredClass)
            members_->emplace_back("$type", std::string(item.ClassName()) + ", " + std::string(module_));
        VisitItemClass(item, [this](const auto& concrete) {
            SaveForm(*this, const_cast<std::remove_cvref_t<decltype(concrete)>&>(concrete));
        });
        if (item.itemLocked) members_->emplace_back(std::string(kItemLockedMember), true);
        members_ = outer;
        return object;
    }

    // The archive calls. Members are appended without the ordered map's search for an existing
    // name: every list and every map has unique names, and the search would make a big backpack
    // quadratic.
    template <class T>
    void operator()(std::string_view name, const T& value) {
        members_->emplace_back(std::string(name), Value(value));
    }
    void operator()(std::string_view name, int value, const SaveBounds&) { (*this)(name, value); }
    void Null(std::string_view name) { members_->emplace_back(std::string(name), nullptr); }

    // ---- values ----

    static Json Value(int v) { return Json(v); }
    static Json Value(float v) { return Json(v); }
    static Json Value(bool v) { return Json(v); }
    static Json Value(const std::string& v) { return Json(v); }
    static Json Value(std::string_view v) { return Json(std::string(v)); }
    static Json Value(const std::optional<std::string>& v) { return v ? Json(*v) : Json(); }
    static Json Value(const platform::Guid& v) { return Json(v.ToString()); }
    static Json Value(const platform::DateTime& v) { return Json(v.ToIso8601()); }
    static Json Value(const std::optional<std::vector<std::string>>& v) { return v ? Json(*v) : Json(); }

    Json Value(const std::vector<PlayerSaveData::PetData>& pets) {
        Json list = Json::array();
        for (const PlayerSaveData::PetData& pet : pets)
            list.push_back(Object(pet));
        return list;
    }

    template <SavedRecord T>
    Json Value(const T& record) {
        return Object(record);
    }

    template <class V>
    Json Value(const engine::OrderedMap<V>& map) {
        Json object = Json::object();
        auto& members = object.get_ref<Json::object_t&>();
        for (const auto& e : map)
            members.emplace_back(e.key, Element(e.value));
        return object;
    }

private:
    Json Element(const EquipmentAffix& affix) { return Object(affix); }
    Json Element(const LevelEffect& row) { return Object(FieldsOf(row)); }
    Json Element(const SkillPtr& skill) { return skill ? Object(*skill) : Json(); }
    template <class D>
    requires std::derived_from<D, Item> Json Element(const std::shared_ptr<D>& item) {
        return item ? ItemObject(*item, D::kClassName) : Json();
    }

    std::string_view module_;
    Json::object_t* members_ = nullptr;
};

// ---- JsonNode ------------------------------------------------------------------------------

// Lets the save reader walk a JSON tree. A tree keeps non-negative integers it parsed as unsigned.
struct JsonNode {
    using Value = const Json*;

    static NodeKind Kind(Value v) {
        switch (v->type()) {
            case Json::value_t::boolean:
                return NodeKind::Bool;
            case Json::value_t::number_integer:
                return NodeKind::Int;
            case Json::value_t::number_unsigned:
                return NodeKind::Unsigned;
            case Json::value_t::number_float:
                return NodeKind::Float;
            case Json::value_t::string:
                return NodeKind::Text;
            case Json::value_t::array:
                return NodeKind::List;
            case Json::value_t::object:
                return NodeKind::Object;
            default:
                return NodeKind::Null;
        }
    }
    static bool Bool(Value v) { return v->get<bool>(); }
    static std::int64_t Int(Value v) { return v->get<std::int64_t>(); }
    static std::uint64_t Unsigned(Value v) { return v->get<std::uint64_t>(); }
    static double Float(Value v) { return v->get<double>(); }
    static std::string_view Text(Value v) { return v->get_ref<const std::string&>(); }

    template <class F>
    static void Members(Value v, F&& f) {
        for (auto it = v->begin(); it != v->end(); ++it)
            f(std::string_view(it.key()), &it.value());
    }
    static std::size_t Size(Value v) { return v->size(); }
    template <class F>
    static void First(Value v, F&& f) {
        if (auto it = v->begin(); it != v->end()) f(std::string_view(it.key()), &it.value());
    }
    template <class F>
    static void Elements(Value v, F&& f) {
        for (const Json& e : *v)
            f(&e);
    }
    // Cut like the text reader's quotes, so both readers' messages stay short and read alike.
    static std::string Describe(Value v) { return platform::JsonExcerpt(*v); }
};

}  // namespace

// ---- items and affixes ---------------------------------------------------------------------

Json ItemToJson(const Item& item, std::string_view declaredClass, std::string_view module) {
    return JsonTreeWriter(module).ItemObject(item, declaredClass);
}

ItemPtr ItemFromJson(const Json& json, std::string_view declaredClass, const std::string& path) {
    return SaveReader<JsonNode>::ReadItem(&json, declaredClass, SavePath{nullptr, path});
}

Json AffixToJson(const EquipmentAffix& affix) {
    return JsonTreeWriter().Object(affix);
}

EquipmentAffix AffixFromJson(const Json& json, const std::string& path) {
    EquipmentAffix affix;
    SaveReader<JsonNode>::ReadRecord(&json, SavePath{nullptr, path}, affix);
    return affix;
}

// ---- skills and level rows -----------------------------------------------------------------

Json LevelEffectToJson(const LevelEffect& row) {
    return JsonTreeWriter().Object(FieldsOf(row));
}

LevelEffect LevelEffectFromJson(const Json& json, const std::string& path) {
    return SaveReader<JsonNode>::ReadRow(&json, SavePath{nullptr, path});
}

Json SkillToJson(const SkillData& skill) {
    return JsonTreeWriter().Object(skill);
}

SkillPtr SkillFromJson(const Json& json, const std::string& path) {
    return SaveReader<JsonNode>::ReadSkill(&json, SavePath{nullptr, path});
}

// ---- maps ----------------------------------------------------------------------------------

Json ItemMapToJson(const engine::OrderedMap<ItemPtr>& items, std::string_view module) {
    return JsonTreeWriter(module).Value(items);
}

Json EquipmentMapToJson(const engine::OrderedMap<std::shared_ptr<Equipment>>& slots,
                        std::string_view module) {
    return JsonTreeWriter(module).Value(slots);
}

Json SkillMapToJson(const engine::OrderedMap<SkillPtr>& skills) {
    return JsonTreeWriter().Value(skills);
}

// ---- hero records --------------------------------------------------------------------------

Json PlayerDetailToJson(const PlayerDetail& detail) {
    return JsonTreeWriter().Object(detail);
}

Json PlayerOtherInfoToJson(const PlayerOtherInfo& info) {
    return JsonTreeWriter().Object(info);
}

Json PetToJson(const PlayerSaveData::PetData& pet) {
    return JsonTreeWriter().Object(pet);
}

// ---- the root record -----------------------------------------------------------------------

Json SaveRecordToJson(const PlayerSaveData::PlayerData& record, std::string_view module) {
    JsonTreeWriter writer(module);
    Json root = writer.Object(record);
    // Last, as the text has it (PlayerSaveData::ExploringMark).
    if (record.exploring)
        root.get_ref<Json::object_t&>().emplace_back(std::string(PlayerSaveData::kExploringMember),
                                                     writer.Object(*record.exploring));
    return root;
}

PlayerSaveData::PlayerData SaveRecordFromJson(const Json& json) {
    return SaveReader<JsonNode>::ReadDocument(&json);
}

}  // namespace GlobalClass
