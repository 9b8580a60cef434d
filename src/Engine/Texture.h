#pragma once
// Pictures: textures decoded from PNG files by a request that completes on a later frame (as a
// download would), and images ("sprites") cut from a texture for image controls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Color.h"
#include "Engine/Routine.h"

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top
    std::uint64_t id = 0;            // unique per decoded texture; the renderer caches by it
    std::string location;
};

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;  // in texture pixels
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

// Makes an image covering `rect` of the texture with its pivot at (pivotX, pivotY).
std::shared_ptr<const Sprite> MakeSprite(std::shared_ptr<const Texture> texture, Rect rect, float pivotX,
                                         float pivotY);

// A routine waits for one with `co_await engine::Until(*request)`.
class TextureRequest : public Completion {
public:
    // Asks for the picture at `location` (a file path). It is read on a later frame.
    static std::shared_ptr<TextureRequest> Get(std::string location);
    // Completes every request still open in this thread's world; the game loop calls it at the start of
    // a frame.
    static void CompletePending();

    bool IsDone() const override { return done_; }
    bool Succeeded() const { return done_ && texture_ != nullptr; }
    const std::string& Error() const { return error_; }
    const std::shared_ptr<const Texture>& Result() const { return texture_; }
    const std::string& Location() const { return location_; }

    explicit TextureRequest(std::string location) : location_(std::move(location)) {}
    void Complete();

private:
    std::string location_;
    bool done_ = false;
    std::string error_;
    std::shared_ptr<const Texture> texture_;
};

// Pictures larger than this are refused before they are read.
inline constexpr std::uintmax_t kMaxPictureBytes = 8u << 20;

// Decodes a PNG file; throws DataError naming the file and the reason. Only a regular file of at most
// kMaxPictureBytes is read.
std::shared_ptr<const Texture> LoadTextureFile(const std::string& path);
// The same picture decoded once per process: every scene load, world and texture request asking for
// one file shares its texture.
std::shared_ptr<const Texture> SharedTexture(const std::string& path);
// The file `name` names inside `folder`, symbolic links resolved: throws DataError unless it is a
// regular file within the folder (no absolute path, no "..", no link leading out) of at most
// kMaxPictureBytes. Returns the folder and the name joined.
std::string PictureFileIn(const std::string& folder, const std::string& name);

}  // namespace engine
