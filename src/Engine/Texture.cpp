#include "Engine/Texture.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "Engine/Errors.h"

namespace engine {

namespace {
thread_local std::vector<std::shared_ptr<TextureRequest>> tPending;
std::atomic<std::uint64_t> gNextTextureId{1};
}  // namespace

std::shared_ptr<const Sprite> MakeSprite(std::shared_ptr<const Texture> texture, Rect rect, float pivotX,
                                         float pivotY) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivotX = pivotX;
    sprite->pivotY = pivotY;
    return sprite;
}

std::shared_ptr<TextureRequest> TextureRequest::Get(std::string location) {
    auto request = std::make_shared<TextureRequest>(std::move(location));
    tPending.push_back(request);
    return request;
}

void TextureRequest::CompletePending() {
    std::vector<std::shared_ptr<TextureRequest>> pending;
    pending.swap(tPending);
    for (auto& request : pending)
        request->Complete();
}

void TextureRequest::Complete() {
    if (done_) return;
    try {
        texture_ = LoadTextureFile(location_);
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    done_ = true;
}

std::shared_ptr<const Texture> LoadTextureFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot open: " + std::strerror(errno));
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) throw DataError(path + ": not a readable picture: " + stbi_failure_reason());
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    texture->id = gNextTextureId++;
    texture->location = path;
    stbi_image_free(pixels);
    return texture;
}

}  // namespace engine
