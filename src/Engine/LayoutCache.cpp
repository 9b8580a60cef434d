#include "Engine/LayoutCache.h"

#include <mutex>
#include <utility>

#include "Engine/LayoutBuilder.h"
#include "Platform/Json.h"

namespace engine {

namespace {

// The layouts compiled for the game's registries, by file and asset folder, with the bytes they were
// compiled from. The worlds of every thread look here.
struct SharedLayouts {
    struct Entry {
        std::string text;
        std::shared_ptr<const CompiledLayout> layout;
    };
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Entry> entries;
};

// Never destroyed: a control's destructor asks for the thread's game loop, which is gone when the
// process ends.
SharedLayouts& Shared() {
    static SharedLayouts* const shared = new SharedLayouts;
    return *shared;
}

bool UsesGameRegistries(const LayoutContext& context) {
    return context.behaviours == &BehaviourRegistry::Global() && context.records == &RecordRegistry::Global();
}

}  // namespace

std::shared_ptr<const CompiledLayout> LayoutCache::Compiled(const std::string& path,
                                                            const LayoutContext& context) {
    const bool game = UsesGameRegistries(context);
    if (keep_ && game) {
        if (auto it = kept_.find(path); it != kept_.end() && it->second.assetFolder == context.assetFolder)
            return it->second.layout;
    }
    std::string text = detail::ReadLayoutText(path);
    if (!game) return CompileLayout(detail::ParseLayoutText(text, path), path, context);

    SharedLayouts& shared = Shared();
    auto key = std::make_pair(path, context.assetFolder);
    std::shared_ptr<const CompiledLayout> layout;
    {
        std::lock_guard lock(shared.mutex);
        auto it = shared.entries.find(key);
        if (it != shared.entries.end() && it->second.text == text) layout = it->second.layout;
    }
    if (!layout) {
        // Compiled outside the lock: two worlds compiling the same file at once make equal layouts, and
        // the one stored last is kept.
        layout = CompileLayout(detail::ParseLayoutText(text, path), path, context);
        std::lock_guard lock(shared.mutex);
        shared.entries[std::move(key)] = {std::move(text), layout};
    }
    if (keep_) kept_[path] = {context.assetFolder, layout};
    return layout;
}

}  // namespace engine
