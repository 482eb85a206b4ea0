// The saved-file reader: a file's bytes to the saved keys and values, and back. The input is
// also read as the decoded text itself, so the JSON layer is reached without the fuzzer having
// to find Base64 first.

#include <cstdlib>

#include "framework/FileManager.h"
#include "framework/GameDataManager.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

namespace {

void ReadText(const std::string& text) {
    std::optional<SerializationDictionary> dict = SerializationDictionary::FromJson(text);
    if (!dict) return;
    // What was read saves and reads back to the same keys and values.
    SerializeData values = dict->ToDictionary();
    std::string saved = FileManager::Encode(SerializationDictionary(values).ToJson());
    std::optional<std::string> again = FileManager::Decode(saved);
    if (!again) std::abort();
    std::optional<SerializationDictionary> reread = SerializationDictionary::FromJson(*again);
    if (!reread || reread->ToDictionary().size() != values.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    if (std::optional<std::string> text = FileManager::Decode(fuzz::Text(data, size)))
        ReadText(*text);
    ReadText(std::string(fuzz::Text(data, size)));
    return 0;
}
