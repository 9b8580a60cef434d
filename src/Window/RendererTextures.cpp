// SDL textures for the pictures of image controls, cached by texture id.
#include "Window/RendererTextures.h"

#include <SDL.h>

namespace window {

namespace {
// Get uploads a picture on the first request for its id, then returns the stored pointer and
// stamps the entry with the current frame. EndFrame advances that frame count and destroys
// textures whose stamp has grown too old.
constexpr std::uint64_t kKeepFrames = 600;
}

TextureCache::~TextureCache() {
    for (auto& [id, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const engine::Texture& texture) {
    auto [it, inserted] = entries_.try_emplace(texture.id);
    Entry& entry = it->second;
    entry.lastUse = frame_;
    // A failed attempt stays cached as null, so it is not retried until the entry goes 601 frames
    // without a request.
    if (!inserted) return entry.texture;
    const std::size_t bytes = static_cast<std::size_t>(texture.width) * texture.height * 4;
    // Rejects negative sizes too, whose byte count above would have wrapped.
    if (texture.width <= 0 || texture.height <= 0 || texture.rgba.size() < bytes) return nullptr;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture.width, texture.height);
    if (!entry.texture) return nullptr;
    ++changes_;
    SDL_UpdateTexture(entry.texture, nullptr, texture.rgba.data(), texture.width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry.texture;
}

void TextureCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [&](auto& item) {
        if (frame_ - item.second.lastUse <= kKeepFrames) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        ++changes_;
        return true;
    });
}

}  // namespace window
