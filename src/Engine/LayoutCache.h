#pragma once
// Layout files compiled: the one cache of them. The process keeps one compiled layout per file and
// asset folder with the bytes it was compiled from, shared by the worlds of every thread, so that a
// file is compiled again only when its bytes change (thousands of simulated heroes compile each file
// once between them). Each world has a cache of its own over that: one that keeps its layouts (the
// simulator's) reads each file once; the game's reads the file at every opening, so that a changed
// file is read anew.
#include <map>
#include <memory>
#include <string>

#include "Engine/Layout.h"

namespace engine {

class LayoutCache {
public:
    explicit LayoutCache(bool keep = false) : keep_(keep) {}

    // The layout file compiled for `context`; fails naming the file as CompileLayout fails. The
    // layouts of other registries than the game's (a test's, which may change between calls) are
    // compiled at every call and neither shared nor kept.
    std::shared_ptr<const CompiledLayout> Compiled(const std::string& path, const LayoutContext& context);
    bool Keeps() const { return keep_; }

private:
    struct Kept {
        std::string assetFolder;
        std::shared_ptr<const CompiledLayout> layout;
    };
    bool keep_;
    std::map<std::string, Kept, std::less<>> kept_;  // by file
};

}  // namespace engine
