#pragma once
// What a layout may bind on a screen behaviour. A behaviour class registers its bindable fields
// (controls of its scene) and its public operations once, under its type name; a scene layout then
// names them, and a layout naming anything unknown fails to load.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Controls.h"
#include "Engine/Operations.h"

namespace engine {

struct FieldBinding {
    std::string name;
    bool many = false;     // an array of controls, bound from a list of names
    bool required = true;  // a layout must bind it
    std::string wants;     // the kind of control, for messages
    std::function<bool(Control&)> accepts;
    std::function<void(Behaviour&, const std::vector<Control*>&)> bind;
    std::function<std::vector<Control*>(Behaviour&)> get;
};

class BehaviourType {
public:
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldBinding> fields;
    std::map<std::string, Operation, std::less<>> operations;
    // Whether the class has a FixedUpdate of its own. A scene whose behaviours have none needs no
    // frame for a fixed step, so a window showing it may sleep through them.
    bool fixedUpdate = true;

    const FieldBinding* FindField(std::string_view field) const;
    const Operation* FindOperation(std::string_view op) const;
};

namespace detail {
template <class C>
bool IsKind(Control& c) {
    return ControlAs<C>(&c) != nullptr;
}
}  // namespace detail

template <class T>
class BehaviourTypeBuilder {
public:
    explicit BehaviourTypeBuilder(BehaviourType& type) : type_(type) {}

    template <class C>
    BehaviourTypeBuilder& Field(std::string name, C* T::*member, bool required = true) {
        FieldBinding f;
        f.name = std::move(name);
        f.required = required;
        f.wants = std::string(ClassKindName<C>());
        f.accepts = [](Control& c) { return detail::IsKind<C>(c); };
        f.bind = [member](Behaviour& b, const std::vector<Control*>& controls) {
            static_cast<T&>(b).*member = controls.empty() ? nullptr : ControlAs<C>(controls.front());
        };
        f.get = [member](Behaviour& b) -> std::vector<Control*> {
            C* c = static_cast<T&>(b).*member;
            return c ? std::vector<Control*>{c} : std::vector<Control*>{};
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    BehaviourTypeBuilder& Field(std::string name, std::vector<C*> T::*member, bool required = true) {
        FieldBinding f;
        f.name = std::move(name);
        f.many = true;
        f.required = required;
        f.wants = std::string(ClassKindName<C>());
        f.accepts = [](Control& c) { return detail::IsKind<C>(c); };
        f.bind = [member](Behaviour& b, const std::vector<Control*>& controls) {
            auto& list = static_cast<T&>(b).*member;
            list.clear();
            list.reserve(controls.size());
            for (Control* c : controls)
                list.push_back(ControlAs<C>(c));
        };
        f.get = [member](Behaviour& b) -> std::vector<Control*> {
            const auto& list = static_cast<T&>(b).*member;
            return std::vector<Control*>(list.begin(), list.end());
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    template <class M>
    BehaviourTypeBuilder& Op(std::string name, M method) {
        type_.operations[std::move(name)] = MakeOperation<T>(method);
        return *this;
    }

private:
    BehaviourType& type_;
};

class BehaviourRegistry {
public:
    // Metadata only, shared by every world of the process.
    static BehaviourRegistry& Global();

    template <class T>
    BehaviourTypeBuilder<T> Add(std::string name) {
        BehaviourType& type = types_[name];
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        type.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
        type.fields.clear();
        type.operations.clear();
        return BehaviourTypeBuilder<T>(type);
    }
    const BehaviourType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, BehaviourType, std::less<>> types_;
};

}  // namespace engine
