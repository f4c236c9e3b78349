#pragma once

#include <string_view>
#include <utility>

namespace testing_support {

// Download addresses of an update record and whether the update check opens them. Every address
// accepted here is one the desktop reads as the same web address; each refused one is either not
// a web address or one the desktop would not read as such (and might open as a file).
inline constexpr std::pair<std::string_view, bool> downloadAddressCases[] = {
    {"https://example.test/download", true},
    {"HTTP://example.test:8080", true},
    {"HtTpS://EXAMPLE.test/", true},
    {"http://a", true},
    {"http://example.test.", true},
    {"http://dl_1.example-cdn.test/get?v=2&os=linux#notes", true},
    {"https://example.test/a%20b/%C3%A9", true},
    {"http://192.0.2.7:65535/", true},
    {"http://[::1]:80/", true},
    {"http://[2001:db8::8:800:200c:417a]/", true},
    {"http://[::ffff:192.0.2.7]/", true},
    // Other schemes, and no scheme.
    {"javascript:alert(1)", false},
    {"JAVASCRIPT://example.test/%0aalert(1)", false},
    {"file:///etc/passwd", false},
    {"FILE://server/share", false},
    {"ftp://example.test/get", false},
    {"mailto:team@example.test", false},
    {"data:text/html,<script>", false},
    {"httpx://example.test", false},
    {"http:example.test", false},
    {"example.test/download", false},
    {"//example.test/download", false},
    {"", false},
    // Paths of this machine or of the network.
    {"\\\\server\\share\\setup", false},
    {"//server/share/setup", false},
    {"http:\\\\example.test\\get", false},
    {"http://example.test\\@other.test/", false},
    // No host.
    {"https:///nohost", false},
    {"http://:80/", false},
    {"http://", false},
    {"http://[]/", false},
    {"http://?x", false},
    // Credentials: the host the user reads is not the one that is opened.
    {"http://user@example.test/x", false},
    {"https://example.test:pw@other.test/", false},
    // Quotes, spaces, control characters and text beyond ASCII.
    {"https://example.test/a\"b", false},
    {"https://example.test/a'b", false},
    {"https://example.test/\" --flag", false},
    {"https://example.test/a b", false},
    {" https://example.test/", false},
    {"https://ex ample.test/", false},
    {"http://example.test/\nrm", false},
    {"http://example.test/\tx", false},
    {"http://example.test/\x7f", false},
    {std::string_view("http://example.test/\0x", 22), false},
    {"https://example.test/\xc3\xa9", false},
    {"https://example.test/<b>{|}^`", false},
    // Malformed hosts, ports and escapes.
    {"http://-example.test/", false},
    {"http://example..test/", false},
    {"http://exa$mple.test/", false},
    {"http://example.test:http/", false},
    {"http://example.test:65536/", false},
    {"http://example.test:80:90/", false},
    {"http://[::1/", false},
    {"http://[::1]x/", false},
    {"http://[1:2]/", false},
    {"http://[1::2::3]/", false},
    {"http://[12345::]/", false},
    {"http://[::192.0.2.256]/", false},
    {"https://example.test/%zz", false},
    {"https://example.test/%4", false},
};

}  // namespace testing_support
