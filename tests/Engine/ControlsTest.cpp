// The first control of a kind in a tree, this control counted or not: the same one the list of
// every control of that kind starts with, wherever in the tree it stands.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Controls.h"

namespace {

// A card: its own label, then a panel holding an image and a label, then a label of its own.
std::unique_ptr<engine::Control> Tree(bool rootIsLabel) {
    std::unique_ptr<engine::Control> root;
    if (rootIsLabel)
        root = std::make_unique<engine::Label>("Root");
    else
        root = std::make_unique<engine::Button>("Root");
    auto& panel = root->Adopt(std::make_unique<engine::Panel>("Panel"));
    panel.Adopt(std::make_unique<engine::Image>("Deep image"));
    panel.Adopt(std::make_unique<engine::Label>("Deep label"));
    root->Adopt(std::make_unique<engine::Label>("Late label"));
    root->Adopt(std::make_unique<engine::Image>("Late image"));
    return root;
}

TEST(ControlSearch, TheFirstOfAKindIsWhereTheListOfThemAllStarts) {
    for (const bool rootIsLabel : {false, true}) {
        SCOPED_TRACE(rootIsLabel ? "the root is a label" : "the root is a button");
        const auto root = Tree(rootIsLabel);
        const auto labels = root->CollectAll<engine::Label>();
        const auto images = root->CollectAll<engine::Image>();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(root->FirstInTree<engine::Label>(), labels.front());
        EXPECT_EQ(root->FirstBelow<engine::Label>()->Name(), "Deep label") << "depth first, in order";
        EXPECT_EQ(root->FirstInTree<engine::Image>(), images.front());
        EXPECT_EQ(root->FirstBelow<engine::Slider>(), nullptr);
        EXPECT_EQ(root->FirstInTree<engine::Control>(), root.get());
        EXPECT_EQ(root->FirstBelow<engine::Control>()->Name(), "Panel");
    }
    EXPECT_EQ(Tree(true)->FirstInTree<engine::Label>()->Name(), "Root");
}

}  // namespace
