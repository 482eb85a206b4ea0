#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/TextAsset.h"
#include "framework/GameDataManager.h"
#include "framework/Pack.h"

namespace tessaly {
namespace {

// Every table the game ships is read by the quick reader, to the same rows as the general one.
TEST(BuiltTablesTest, EachTableOfThePackReadsTheSameByBothReaders) {
    std::string error;
    auto pack = Pack::Open(TESSALY_ASSETS_DIR "/AssetBundles/Linux/gamedatas.vorpak", error);
    ASSERT_NE(pack, nullptr) << error;
    for (int i = 0; i < kDataFileCount; ++i) {
        std::string name = std::string("GameData_") + DataFileName(static_cast<DataFile>(i));
        SCOPED_TRACE(name);
        auto asset = std::dynamic_pointer_cast<TextAsset>(pack->Load("text", name));
        ASSERT_NE(asset, nullptr);
        std::optional<DataTable> plain = GameDataManager::ParsePlainTable(asset->text);
        std::optional<DataTable> any = GameDataManager::ParseAnyTable(asset->text, &error);
        ASSERT_TRUE(plain.has_value());
        ASSERT_TRUE(any.has_value()) << error;
        EXPECT_FALSE(plain->empty());
        EXPECT_TRUE(*plain == *any);
    }
}

}  // namespace
}  // namespace tessaly
