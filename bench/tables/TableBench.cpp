// The data tables of the built pack gamedatas: what start-up does with them (the five tables,
// then the texts of one language column), and the quick and the general reader on each table.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/assets/TextAsset.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/Pack.h"

namespace tessaly {
namespace {

// Every table's text by asset name ("GameData_Chat"), read once from the pack.
const std::map<std::string, std::string>& Texts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> out;
        std::string error;
        auto pack = Pack::Open(TESSALY_ASSET_DIR "/AssetBundles/Linux/gamedatas.vorpak", error);
        for (int i = 0; pack && i < kDataFileCount; ++i) {
            std::string name = std::string("GameData_") + DataFileName(static_cast<DataFile>(i));
            if (auto asset = std::dynamic_pointer_cast<TextAsset>(pack->Load("text", name)))
                out[name] = asset->text;
        }
        return out;
    }();
    return texts;
}

std::string TableText(int file) {
    auto it = Texts().find(std::string("GameData_") + DataFileName(static_cast<DataFile>(file)));
    return it == Texts().end() ? std::string() : it->second;
}

// The tables read, then the texts of column 1, as start-up does it.
void BM_StartUpTables(benchmark::State& state) {
    int64_t reads = 0;
    for (auto _ : state) {
        GameDataManager::LoadTablesFrom([&reads](const std::string& name) {
            ++reads;
            auto it = Texts().find(name);
            return it == Texts().end() ? std::string() : it->second;
        });
        LanguageManager::Instance()->Init();
        benchmark::DoNotOptimize(LanguageManager::Instance()->ContainsKey("101"));
    }
    state.counters["table_reads"] =
        benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
    state.counters["language_rows"] =
        static_cast<double>(GameDataManager::m_Dataes[DataFile::Language].size());
    GameDataManager::Reset();
}
BENCHMARK(BM_StartUpTables)->Unit(benchmark::kMillisecond);

// One table by each reader; taken is 1 when the reader gave a table.
template <bool plain>
void BM_ReadTable(benchmark::State& state) {
    const std::string text = TableText(static_cast<int>(state.range(0)));
    bool taken = false;
    for (auto _ : state) {
        std::string error;
        auto table = plain ? GameDataManager::ParsePlainTable(text)
                           : GameDataManager::ParseAnyTable(text, &error);
        taken = table.has_value();
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetLabel(DataFileName(static_cast<DataFile>(state.range(0))));
    state.counters["taken"] = taken ? 1 : 0;
}
BENCHMARK_TEMPLATE(BM_ReadTable, true)
    ->DenseRange(0, kDataFileCount - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadTable, false)
    ->DenseRange(0, kDataFileCount - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
