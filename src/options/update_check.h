#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {
class Dialog;
}

namespace vellumax {

class Addin;

// The add-in's own release, as the Update page shows it and the check compares it.
inline constexpr std::string_view builtInVersion = "1.8.2";

// What the parser keeps of a release record at most.
inline constexpr std::size_t maxVersionLength = 259;
inline constexpr std::size_t maxDownloadAddressLength = 259;
inline constexpr std::size_t maxNotesLength = 699;

struct ReleaseRecord {
    std::string version;
    std::string downloadAddress;
    std::string notes;
};

// Finds the release record in an update document: the marker "#VellumaxWord", text without "@",
// then "@" version "@" address "@" notes, ended by the next "#" or the end of the document. False
// when the document holds no complete record.
bool parseReleaseRecord(std::string_view document, ReleaseRecord& record);

// Fetches the update document at address and parses its record. False when the server cannot be
// reached, answers with an error or sends no complete record.
bool fetchLatestVersion(std::string_view address, ReleaseRecord& record);

// Only an http or https address with a host name or IP address, an optional port, no credentials
// and only the characters a web address may hold unencoded (no spaces, quotes or control
// characters) is opened in the browser.
bool isValidDownloadAddress(std::string_view address);

// The Update page's buttons: "Check for Updates" and "Get Update!".
// True when another release was found and "Get Update!" now offers it.
bool checkForUpdates(Addin& addin, ui::Dialog& page);
void getUpdate(Addin& addin, ui::Dialog& page);

}  // namespace vellumax
