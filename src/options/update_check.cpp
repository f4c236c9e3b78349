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

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters a web address may hold unencoded after its host. Quotes, spaces, control
// characters, backslashes and anything beyond ASCII are refused: the desktop would not read such
// an address as the web address it shows, and may open it as a file.
bool isAddressCharacter(char c) {
    return isLetterOrDigit(c) ||
           std::string_view("-._~!$&()*+,;=:@/?#%").find(c) != std::string_view::npos;
}

bool isWellEncoded(std::string_view text) {
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1))
        if (at + 2 >= text.size() || !isHexDigit(text[at + 1]) || !isHexDigit(text[at + 2]))
            return false;
    return true;
}

// Calls part for each piece of text between separators; false as soon as one call is.
template <typename Part>
bool eachPart(std::string_view text, char separator, Part part) {
    for (;;) {
        std::size_t at = text.find(separator);
        if (!part(text.substr(0, at))) return false;
        if (at == std::string_view::npos) return true;
        text.remove_prefix(at + 1);
    }
}

// Dot-separated labels of letters, digits, "-" and "_", none starting or ending with "-", with
// an optional final dot. Credentials ("user@") are never part of a host: a download address
// needs none, and they would hide the real host from the user.
bool isHostName(std::string_view host) {
    if (host.ends_with('.')) host.remove_suffix(1);
    return !host.empty() && eachPart(host, '.', [](std::string_view label) {
        return !label.empty() && label.front() != '-' && label.back() != '-' &&
               std::all_of(label.begin(), label.end(),
                           [](char c) { return isLetterOrDigit(c) || c == '-' || c == '_'; });
    });
}

bool isDecimal(std::string_view text, unsigned long maximum) {
    unsigned long value = 0;
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
        if (!isDigit(c)) return false;
        value = value * 10 + unsigned(c - '0');
        return value <= maximum;
    });
}

bool isPort(std::string_view port) { return isDecimal(port, 65535); }

bool isIpv4Address(std::string_view text) {
    int parts = 0;
    return eachPart(text, '.',
                    [&](std::string_view part) {
                        return ++parts <= 4 && part.size() <= 3 && isDecimal(part, 255);
                    }) &&
           parts == 4;
}

// Eight groups of up to four hex digits, or fewer with one "::" standing for the rest; the last
// two groups may be written as an IPv4 address.
bool isIpv6Literal(std::string_view text) {
    int groups = 0;
    if (std::size_t last = text.rfind(':');
        last != std::string_view::npos && text.find('.', last) != std::string_view::npos) {
        if (!isIpv4Address(text.substr(last + 1))) return false;
        groups = 2;
        text = text.substr(0, last > 0 && text[last - 1] == ':' ? last + 1 : last);
    }
    auto countGroups = [&](std::string_view side) {
        return side.empty() || eachPart(side, ':', [&](std::string_view group) {
                   ++groups;
                   return !group.empty() && group.size() <= 4 &&
                          std::all_of(group.begin(), group.end(), isHexDigit);
               });
    };
    std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) return countGroups(text) && groups == 8;
    return text.find("::", gap + 1) == std::string_view::npos && countGroups(text.substr(0, gap)) &&
           countGroups(text.substr(gap + 2)) && groups <= 7;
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
    std::size_t colon = address.find("://");
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = address.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
    std::string_view rest = address.substr(colon + 3);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? "" : rest.substr(end);
    if (!std::all_of(tail.begin(), tail.end(), isAddressCharacter) || !isWellEncoded(tail))
        return false;
    std::string_view port;
    if (authority.starts_with('[')) {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos || !isIpv6Literal(authority.substr(1, close - 1)))
            return false;
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return false;
        port = after;
    } else {
        std::size_t portColon = authority.find(':');
        if (!isHostName(authority.substr(0, portColon))) return false;
        if (portColon != std::string_view::npos) port = authority.substr(portColon);
    }
    return port.empty() || isPort(port.substr(1));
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
