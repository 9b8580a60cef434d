// The log file: every line arrives in order; a warning or error reaches the disk at once with all the
// lines before it, while info lines of a busy screen are not flushed one by one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Log.h"
#include "Platform/TempFolder.h"

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(LogFile, AWarningFlushesItselfAndEveryInfoLineBeforeIt) {
    platform::testsupport::TempFolder folder;
    const std::string path = folder / "game.log";
    engine::Log::OpenFile(path);
    for (int i = 0; i < 200; ++i)
        engine::Log::Info("这里需要隐藏Pet的相关所有组件");
    engine::Log::Warning("Player data file does not exist. Creating new player data...");
    const std::string text = FileText(path);
    EXPECT_EQ(Count(text, "[info] 这里需要隐藏Pet的相关所有组件\n"), 200u);
    EXPECT_NE(text.find("[warning] Player data file does not exist."), std::string::npos);
    EXPECT_LT(text.rfind("[info]"), text.find("[warning]")) << "lines keep their order";

    engine::Log::Info("第一行");
    engine::Log::Error("Failed to load texture: x");
    EXPECT_NE(FileText(path).find("[error] Failed to load texture: x"), std::string::npos);
    EXPECT_NE(FileText(path).find("[info] 第一行"), std::string::npos);
}

TEST(LogFile, InfoLinesStillInTheBufferReachTheFileWhenItCloses) {
    platform::testsupport::TempFolder folder;
    const std::string first = folder / "first.log";
    engine::Log::OpenFile(first);
    engine::Log::Info("开头");  // the first line after a quiet second is flushed at once
    for (int i = 0; i < 50; ++i)
        engine::Log::Info("战斗中");
    engine::Log::OpenFile(folder / "second.log");  // the first file closes
    EXPECT_EQ(Count(FileText(first), "[info] 战斗中\n"), 50u);
}

}  // namespace
