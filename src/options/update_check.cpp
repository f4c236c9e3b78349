// The on-request update check of the Update page.
#include "options/update_check.h"

#include <algorithm>
#include <cctype>

#include "host/addin.h"
#include "options/options_dialog_ids.h"
#include "platform/net/http_client.h"
#include "platform/sys/desktop.h"
#include "platform/ui/dialog.h"

namespace vellumax {
namespace {

constexpr std::string_view kMarker = "#VellumaxWord";
constexpr std::string_view kCaption = "Vellumax";

std::string bounded(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool parseReleaseRecord(std::string_view document, ReleaseRecord& record) {
    std::size_t marker = document.find(kMarker);
    if (marker == std::string_view::npos) return false;
    // A second record, or anything after the closing "#", is never read.
    std::string_view text = document.substr(0, document.find('#', marker + 1));
    std::size_t first = text.find('@', marker + kMarker.size());
    if (first == std::string_view::npos) return false;
    std::size_t second = text.find('@', first + 1);
    if (second == std::string_view::npos) return false;
    std::size_t third = text.find('@', second + 1);
    if (third == std::string_view::npos) return false;
    record.version = bounded(text.substr(first + 1, second - first - 1), maxVersionLength);
    record.downloadAddress =
        bounded(text.substr(second + 1, third - second - 1), maxDownloadAddressLength);
    record.notes = bounded(text.substr(third + 1), maxNotesLength);
    return true;
}

bool fetchLatestVersion(std::string_view address, ReleaseRecord& record) {
    if (address.empty()) return false;
    net::HttpClient client;
    if (!client.open() || !client.request(address, "", 0)) return false;
    const std::string& response = client.readResponse();
    return !response.empty() && parseReleaseRecord(response, record);
}

bool isValidDownloadAddress(std::string_view address) {
    if (std::any_of(address.begin(), address.end(), [](char c) {
            auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        }))
        return false;
    std::size_t colon = address.find("://");
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = address.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
    std::string_view authority = address.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority.starts_with('[')
                                ? authority.substr(0, authority.find(']') + 1)
                                : authority.substr(0, authority.find(':'));
    return !host.empty() && host != "[]";
}

bool checkForUpdates(Addin& addin, ui::Dialog& page) {
    ReleaseRecord record;
    auto& desktop = addin.desktop();
    if (!fetchLatestVersion(addin.host().updateAddress, record)) {
        desktop.messageBox(nullptr, "The update server cannot be reached.", kCaption,
                           sys::Buttons::ok, sys::Icon::none);
        return false;
    }
    if (record.version == builtInVersion) {
        desktop.messageBox(nullptr, "You already have the latest version!.", kCaption,
                           sys::Buttons::ok, sys::Icon::none);
        return false;
    }
    page.setText(optionsIds::updateInformation,
                 "Update " + record.version + " Available!\r\n" + record.notes);
    // The hidden button keeps the address for "Get Update!".
    page.setText(optionsIds::checkForUpdates, record.downloadAddress);
    page.setVisible(optionsIds::checkForUpdates, false);
    page.setVisible(optionsIds::getUpdate, true);
    return true;
}

void getUpdate(Addin& addin, ui::Dialog& page) {
    std::string address = bounded(page.text(optionsIds::checkForUpdates), maxDownloadAddressLength);
    if (!isValidDownloadAddress(address)) {
        addin.desktop().messageBox(nullptr, "The download address is not valid.", kCaption,
                                   sys::Buttons::ok, sys::Icon::none);
        return;
    }
    addin.desktop().shellOpen(address);
}

}  // namespace vellumax
