// libFuzzer target: any text as the headless script, each line parsed as the
// host reads it. A line must parse or be refused with a reason.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string all(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    while (at <= all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string error;
        auto command = w16::host::parseScriptLine(all.substr(at, end - at), error);
        if (!command && error.empty()) abort(); // a refusal says why
        if (command && command->kind == w16::host::ScriptCommand::Key && command->key.vk == 0) abort();
        at = end + 1;
    }
    return 0;
}
