// The data table readers: a table asset's text. The quick reader of the plain container and
// the general reader must agree on every text the quick one takes; a difference aborts.

#include <cstdlib>

#include "framework/GameDataManager.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string_view text = fuzz::Text(data, size);
    std::string error;
    std::optional<DataTable> any = GameDataManager::ParseAnyTable(text, &error);
    std::optional<DataTable> plain = GameDataManager::ParsePlainTable(text);
    if (plain && (!any || *plain != *any)) std::abort();
    return 0;
}
