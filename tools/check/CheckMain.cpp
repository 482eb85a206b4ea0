// tessaly_content_check <pack folder>
// Prints each content fault of the built packs; exits 1 when there is any.

#include <cstdio>

#include "tools/check/ContentCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaly_content_check <pack folder>\n");
        return 2;
    }
    tessaly::tools::Findings findings;
    const auto content = tessaly::tools::LoadContent(argv[1], findings);
    tessaly::tools::CheckContent(content, findings);
    for (const auto& f : findings.All()) std::fprintf(stderr, "%s\n", f.ToString().c_str());
    if (!findings.All().empty()) {
        std::fprintf(stderr, "content check: %zu faults\n", findings.All().size());
        return 1;
    }
    std::printf("content check: passed, %zu rules\n", tessaly::tools::Rules().size());
    return 0;
}
