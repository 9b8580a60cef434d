#pragma once
// The static records that the debug console and the layouts can reach by name: each registers its
// public operations, a JSON view of its public state and its public fields. Registration is metadata
// only; the record itself is still built lazily, per world, on its first use.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Operations.h"

namespace engine {

struct RecordField {
    ArgType type;
    std::function<void(const Arg&)> set;
    std::function<OpResult()> get;
};

class RecordInfo {
public:
    std::string name;
    std::function<Json()> view;
    std::map<std::string, Operation, std::less<>> operations;
    std::map<std::string, RecordField, std::less<>> fields;

    RecordInfo& View(std::function<Json()> makeView) {
        view = std::move(makeView);
        return *this;
    }
    template <class F>
    RecordInfo& Op(std::string opName, F fn) {
        operations[std::move(opName)] = MakeOperation(fn);
        return *this;
    }
    RecordInfo& Op(std::string opName, Operation op) {
        operations[std::move(opName)] = std::move(op);
        return *this;
    }
    // A public field: `getter` returns the field itself.
    template <class V>
    RecordInfo& Field(std::string fieldName, V& (*getter)()) {
        RecordField f;
        f.type = ArgTraits<V>::kType;
        f.set = [getter](const Arg& value) { getter() = ArgTraits<V>::FromArg(value); };
        f.get = [getter]() { return MakeResult(getter()); };
        fields[std::move(fieldName)] = std::move(f);
        return *this;
    }

    const Operation* FindOperation(std::string_view op) const;
    const RecordField* FindField(std::string_view field) const;
};

class RecordRegistry {
public:
    static RecordRegistry& Global();
    // Adds the record (or returns the one of that name, so a record can be extended).
    RecordInfo& Add(const std::string& name);
    const RecordInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, RecordInfo, std::less<>> records_;
};

}  // namespace engine
