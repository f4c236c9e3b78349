#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace net {

// A small HTTP client for one conversation at a time: open it, send a request, read the response
// text, close it. An http address is spoken plainly; an https address only over a connection
// whose certificate and host name check out. Any other address is refused.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Prepares the client: direct connections (no proxy) and the client's user-agent text.
    // False when the client could not be set up.
    bool open();
    // POSTs body (bodyLength bytes, form-encoded) to address and receives the answer. False when
    // nothing was received: no connection, a refused certificate or an error status; the reason
    // is kept in lastError().
    bool request(std::string_view address, const char* body, std::size_t bodyLength);
    // The text of the last answer; empty when the request failed.
    const std::string& readResponse() const { return response_; }
    // Frees the response and the connection.
    void close();

    // The transfer library's code of the last failure; 0 when the last request succeeded.
    int lastError() const { return lastError_; }

    // Answers longer than this are refused rather than held in memory.
    static constexpr std::size_t maxResponseBytes = 1 << 20;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string response_;
    int lastError_ = 0;
};

}  // namespace net
