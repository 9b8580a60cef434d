#pragma once
// Pictures of image controls as SDL textures, made once per decoded texture (engine::Texture::id)
// and dropped when no frame has drawn them for a while. The cache must go before its SDL renderer.
#include <cstdint>
#include <unordered_map>

#include "Engine/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace window {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The SDL texture of `texture`, or nullptr when SDL cannot make one (the image then draws as a
    // plain rectangle rather than failing the frame).
    SDL_Texture* Get(const engine::Texture& texture);
    void EndFrame();
    std::size_t Size() const { return entries_.size(); }
    // Counts the textures made and dropped: a frame's draw data names textures by their SDL
    // pointer, which a new texture may reuse, so a change here means the pixels may have changed.
    std::uint64_t Changes() const { return changes_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace window
