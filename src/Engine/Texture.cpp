#include "Engine/Texture.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

#include <stb_image.h>

#include "Engine/Errors.h"
#include "Engine/World.h"
#include "Platform/Files.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> gNextTextureId{1};

// Worlds run on threads of their own, so the process-wide cache is locked. Textures by the file they
// resolve to, and the same by the path as asked: a screen asks for the same icons at every opening,
// and resolving the path again costs a system call for each of its parts.
std::mutex gSharedMutex;
std::map<std::string, std::shared_ptr<const Texture>> gShared;
std::map<std::string, std::shared_ptr<const Texture>, std::less<>> gSharedByPath;

void CheckPictureFile(const std::filesystem::path& file, const std::string& shownAs) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec) throw DataError(shownAs + ": cannot open: " + ec.message());
    if (!std::filesystem::is_regular_file(status)) throw DataError(shownAs + ": is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw DataError(shownAs + ": cannot open: " + ec.message());
    if (size > kMaxPictureBytes)
        throw DataError(shownAs + ": is larger than " + std::to_string(kMaxPictureBytes >> 20) +
                        " MiB, too large for a picture");
}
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
    World::Current().PendingTextures().push_back(request);
    return request;
}

void TextureRequest::CompletePending() {
    World* world = World::Find();
    if (!world || world->PendingTextures().empty()) return;  // the loop asks every frame
    std::vector<std::shared_ptr<TextureRequest>> pending;
    pending.swap(world->PendingTextures());
    for (auto& request : pending)
        request->Complete();
}

void TextureRequest::Complete() {
    if (done_) return;
    try {
        texture_ = SharedTexture(location_);
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    done_ = true;
}

std::shared_ptr<const Texture> LoadTextureFile(const std::string& path) {
    CheckPictureFile(path, path);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::ReadFileBytes(path, static_cast<std::size_t>(kMaxPictureBytes));
    } catch (const platform::FileError& e) {
        throw DataError(path + ": " + e.what());
    }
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

std::shared_ptr<const Texture> SharedTexture(const std::string& path) {
    {
        std::lock_guard lock(gSharedMutex);
        if (auto it = gSharedByPath.find(path); it != gSharedByPath.end()) return it->second;
    }
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) key = path;
    {
        std::lock_guard lock(gSharedMutex);
        if (auto it = gShared.find(key); it != gShared.end())
            return gSharedByPath.emplace(path, it->second).first->second;
    }
    // Decoded outside the lock; two threads asking at once both decode, and the first one stored wins.
    auto texture = LoadTextureFile(path);
    std::lock_guard lock(gSharedMutex);
    const auto& shared = gShared.emplace(key, std::move(texture)).first->second;
    return gSharedByPath.emplace(path, shared).first->second;
}

std::string PictureFileIn(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path relative(name);
    if (name.empty()) throw DataError("a picture needs a file name");
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        throw DataError(name + ": a picture is named by its path inside the asset folder");
    for (const fs::path& part : relative)
        if (part == "..") throw DataError(name + ": a picture may not leave the asset folder");
    std::error_code ec;
    const fs::path root = fs::canonical(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) throw DataError(folder + ": the asset folder cannot be read: " + ec.message());
    const fs::path file = fs::canonical(root / relative, ec);
    if (ec) throw DataError(name + ": no such picture in " + root.string());
    // A link inside the folder may still point out of it; only what it resolves to counts.
    const fs::path inside = file.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..")
        throw DataError(name + ": leads out of the asset folder (to " + file.string() + ")");
    CheckPictureFile(file, name);
    // The path as named, not as resolved: it is what the picture reports as its location.
    return (fs::path(folder) / relative).string();
}

}  // namespace engine
