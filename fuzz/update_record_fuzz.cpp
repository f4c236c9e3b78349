// Feeds arbitrary bytes to the update check as the server's version document: the record parser
// and the download-address rule take any input without a crash, a hang or undefined behaviour,
// and what the parser keeps stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "options/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    vellumax::isValidDownloadAddress(document);
    vellumax::ReleaseRecord record;
    if (!vellumax::parseReleaseRecord(document, record)) return 0;
    if (record.version.size() > vellumax::maxVersionLength ||
        record.downloadAddress.size() > vellumax::maxDownloadAddressLength ||
        record.notes.size() > vellumax::maxNotesLength)
        std::abort();
    vellumax::isValidDownloadAddress(record.downloadAddress);
    return 0;
}
