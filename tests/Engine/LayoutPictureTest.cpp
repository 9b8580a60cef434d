// Pictures a layout names: on images and buttons, by file or by a name of the layout's "images",
// decoded once per process, and never read from outside the asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Layout.h"
#include "Engine/LayoutCache.h"
#include "FreshAndReused.h"
#include "Platform/Json.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

// The asset folder sits one level below the temporary root, which leaves room for a real file
// outside it. Each bad entry made in SetUp is there to be refused for one reason of its own.
class LayoutPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gloomhold-pictures-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "image");
        fs::copy_file(fs::path(GLOOMHOLD_SOURCE_DIR) / "tests/fixtures/tile.png",
                      root / "assets/image/on.png");
        // A good picture in the wrong place, so a refusal must come from where it lies and not
        // from its content.
        fs::copy_file(fs::path(GLOOMHOLD_SOURCE_DIR) / "tests/fixtures/tile.png", root / "outside.png");
        fs::create_symlink(root / "outside.png", root / "assets/image/link.png");
        fs::create_directories(root / "assets/image/folder.png");
        std::ofstream(root / "assets/image/huge.png").close();
        // One byte past the limit. The file is created empty first because resizing needs an
        // existing file, and no picture data has to be written.
        fs::resize_file(root / "assets/image/huge.png", engine::kMaxPictureBytes + 1);
        context.behaviours = &behaviours;
        context.records = &records;
        context.assetFolder = (root / "assets").string();
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes a scene whose button Map shows the given picture, either a name from images or a path.
    // Dumping the string through Json quotes and escapes it. The named image is valid in every
    // call, so a failure concerns the button's picture.
    std::unique_ptr<engine::Scene> Build(const std::string& picture) {
        const std::string text = R"({"scene": 1, "images": {"Chosen": "image/on.png"},
            "controls": [{"name": "Map", "kind": "button", "picture": )" +
                                 Json(picture).dump() + "}]}";
        return enginetest::BuildFreshAndReused(Json::parse(text), "main.json", clock, context);
    }

    fs::path root;
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    engine::LayoutContext context;
    engine::FrameClock clock;
};

TEST_F(LayoutPictureTest, AButtonShowsANamedImageOrAFileDecodedOncePerProcess) {
    auto first = Build("Chosen");
    auto second = Build("image/on.png");
    // These refer to pictures held by the buttons, so both scenes must stay alive until the
    // comparisons are done.
    const auto& byName = first->Root().FindAs<engine::Button>("Map")->Picture();
    const auto& byFile = second->Root().FindAs<engine::Button>("Map")->Picture();
    ASSERT_TRUE(byName && byFile);
    EXPECT_EQ(byName->texture->width, 4);
    EXPECT_EQ(byName->texture, byFile->texture) << "two scene loads share one decoded texture";
    EXPECT_EQ(first->Picture("Chosen")->texture, byName->texture) << "behaviours reach the named images";
    EXPECT_THROW(first->Picture("Unchosen"), engine::DataError);

    auto request = engine::TextureRequest::Get((root / "assets/image/on.png").string());
    // The request has to be completed before its outcome is read.
    engine::TextureRequest::CompletePending();
    ASSERT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Result(), byFile->texture) << "texture requests share the cache";
}

TEST_F(LayoutPictureTest, PicturesOutsideTheAssetFolderOrNotPlainFilesAreRefused) {
    struct Case {
        const char* name;
        std::string picture;
        const char* message;
    };
    // The midway path goes from assets/image up two levels to the root, where outside.png does
    // exist, so it is not refused as missing. The link's path looks harmless as text, and only
    // following it shows where it leads.
    const Case cases[] = {
        {"climbing out", "../../dev/zero", "may not leave the asset folder"},
        {"climbing out midway", "image/../../outside.png", "may not leave the asset folder"},
        {"an absolute path", "/dev/zero", "by its path inside the asset folder"},
        {"a link leading out", "image/link.png", "leads out of the asset folder"},
        {"a folder", "image/folder.png", "is not a regular file"},
        {"too large", "image/huge.png", "too large for a picture"},
        {"missing", "image/off.png", "no such picture"},
        {"empty", "", "needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Build(c.picture);
            ADD_FAILURE() << "loaded";
        } catch (const engine::LayoutError& e) {
            const std::string what = e.what();
            // The message must begin with the file and the control, so an error raised elsewhere
            // in the layout would not pass.
            EXPECT_EQ(what.rfind("main.json: control \"Map\": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(LayoutPictureTest, ALayoutNestedTooDeeplyFailsNamingTheFile) {
    engine::FrameClock frameClock;
    // Depths on both sides of the limit of 64, and one far past it that must end in the same error
    // as a single level too many.
    for (const auto& [depth, loads] :
         {std::pair{60, true}, std::pair{64, true}, std::pair{65, false}, std::pair{100000, false}}) {
        SCOPED_TRACE(depth);
        // The scene's own object is the first level, its control list the second, empty lists the rest.
        std::string text = R"({"scene": 1, "name": "deep", "controls": [)";
        // Starts at 2 for the two levels already open. A depth of 64 adds 62 lists and is still
        // allowed; 65 adds 63 and is refused.
        for (int i = 2; i < depth; ++i)
            text += "[";
        for (int i = 2; i < depth; ++i)
            text += "]";
        text += "]}";
        const fs::path file = root / "deep.json";
        std::ofstream(file) << text;
        try {
            engine::MakeScene(*engine::LayoutCache().Compiled(file.string(), context), frameClock);
            EXPECT_TRUE(loads);
        } catch (const engine::LayoutError& e) {
            const std::string what = e.what();
            // Within the limit the layout may still be refused, as a bare list stands where a
            // control belongs. Only a complaint about depth would be wrong here.
            if (loads) {
                EXPECT_EQ(what.find("nested deeper"), std::string::npos) << what;
            } else {
                EXPECT_EQ(what.rfind(file.string() + ": layout: nested deeper than 64 levels", 0), 0u)
                    << what;
            }
        }
    }
}

}  // namespace
