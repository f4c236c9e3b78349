// The update check: the record parser, the download-address rule, and the Update page's buttons
// against a local server.
#include "options/update_check.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <thread>

#include "host/addin.h"
#include "platform/sys/scripted_desktop.h"
#include "support/download_address_cases.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

TEST(UpdateCheck, ParsesTheFirstCompleteRecord) {
    struct Case {
        std::string_view document;
        bool found;
        std::string_view version, address, notes;
    };
    // A record starts at #VellumaxWord, and the "@" signs split off version, address and notes.
    // Words between the name and the first "@" are skipped. A "#" ends the record, so one that
    // comes before the third "@" leaves it incomplete, even if "@notes" follows.
    const Case cases[] = {
        {"#VellumaxWord@2.0.0@https://example.test/get@New things#", true, "2.0.0",
         "https://example.test/get", "New things"},
        {"before #VellumaxWord words@1.8.2@http://a.test@notes# after", true, "1.8.2",
         "http://a.test", "notes"},
        // A record ends at the end of the document when no "#" follows.
        {"#VellumaxWord@1.8.10@http://a.test@open end", true, "1.8.10", "http://a.test",
         "open end"},
        {"#VellumaxWord@1@http://a.test@first#VellumaxWord@2@http://b.test@second#", true, "1",
         "http://a.test", "first"},
        {"#VellumaxWord@1.8.10@http://a.test#@notes", false, "", "", ""},
        {"#VellumaxWord@1.8.10@http://a.test", false, "", "", ""},
        {"@1@2@3#", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const auto& c : cases) {
        // A fresh record for each case means that a failed parse has to leave all three fields
        // empty.
        ReleaseRecord record;
        EXPECT_EQ(parseReleaseRecord(c.document, record), c.found) << c.document;
        EXPECT_EQ(record.version, c.version) << c.document;
        EXPECT_EQ(record.downloadAddress, c.address) << c.document;
        EXPECT_EQ(record.notes, c.notes) << c.document;
    }
}

TEST(UpdateCheck, BoundsWhatItKeeps) {
    // Each field is longer than its limit. Too long a field is cut and not refused: 300 characters
    // become 259 for version and address, 800 become 699 for the notes, and the parse still
    // succeeds.
    std::string document = "#VellumaxWord@" + std::string(300, 'v') + "@" + std::string(300, 'a') +
                           "@" + std::string(800, 'n') + "#";
    ReleaseRecord record;
    ASSERT_TRUE(parseReleaseRecord(document, record));
    EXPECT_EQ(record.version.size(), 259u);
    EXPECT_EQ(record.downloadAddress.size(), 259u);
    EXPECT_EQ(record.notes.size(), 699u);
}

TEST(UpdateCheck, OpensOnlyWebAddressesWithAHost) {
    for (auto [address, valid] : testing_support::downloadAddressCases)
        EXPECT_EQ(isValidDownloadAddress(address), valid) << address;
}

// A certificate for 127.0.0.1 that signs itself, made for one server and
// trusted by no one; its key never leaves memory.
struct SelfSignedCertificate {
    SelfSignedCertificate() : key(EVP_EC_gen("P-256")), certificate(X509_new()) {
        // The field counts from zero, so 2 means X.509 version 3, the version that allows
        // extensions such as the alternative name added below.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // The times are offsets in seconds from now. The certificate is valid at once and for an
        // hour, so its dates are no reason to refuse it.
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        // This pointer belongs to the certificate: adding an entry changes the subject in place,
        // and the name must not be freed separately.
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same, as a self-signed certificate requires. The call copies
        // the name, so it has to follow the entry added above.
        X509_set_issuer_name(certificate, name);
        // The host name matches, so only the missing trust can refuse it.
        X509_EXTENSION* altName =
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        // The certificate takes a copy of the extension, so the original is still freed here.
        X509_add_ext(certificate, altName, -1);
        X509_EXTENSION_free(altName);
        // Signing comes last because the signature covers all the fields set before; a later
        // change would make it invalid.
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    // The struct owns both raw pointers, and a copy would free them a second time.
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    EVP_PKEY* key;
    X509* certificate;
};

// A server on 127.0.0.1 answering the version document with a fixed body or status, plainly or
// over TLS with a self-signed certificate.
class UpdateServer {
public:
    enum class Transport { plain, selfSigned };

    // Returns once the server is running, so a test can send requests right after construction.
    UpdateServer(std::string body, int status = 200, Transport transport = Transport::plain)
        : secure_(transport == Transport::selfSigned) {
        if (secure_) {
            SelfSignedCertificate certificate;
            // The server takes its own references to the certificate and the key.
            server_ =
                std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key);
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        // The handler takes copies of body and status because it runs on the server's side after
        // the constructor's parameters are gone. It answers POST on this one path.
        server_->Post("/latestVersion.txt",
                      [body, status](const httplib::Request&, httplib::Response& response) {
                          response.status = status;
                          response.set_content(body, "text/plain");
                      });
        // The socket listens from here on: a request waits until the loop accepts it.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The loop reaches server_ through this, so the object has to stay in place until the
        // thread is joined.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A server stopped before its loop runs would never end.
        while (!server_->is_running()) std::this_thread::yield();
    }
    ~UpdateServer() {
        // Stopping makes listen_after_bind() return; without it the join would wait forever. The
        // join has to finish before the members are destroyed, as the loop still uses the server.
        server_->stop();
        thread_.join();
    }
    std::string address() const {
        return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
               "/latestVersion.txt";
    }
    int port() const { return port_; }

private:
    bool secure_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// The messages hold the full dump, which lists opened addresses and closed dialogs as well as
// message boxes.
struct CheckResult {
    std::string messages;
    std::string information;
    bool getUpdateShown = false;
};

// Opens the Update page, presses "Check for Updates" and then "Get Update!" (which a hidden
// button does not take).
CheckResult checkAt(const std::string& address) {
    driver::RunnerOptions options;
    // The address goes into the options before the runner is built from them.
    options.updateUrl = address;
    RunnerFixture runner(options);
    CheckResult result;
    result.messages = runner.run(
        "dialog 24332 press 18658\n"
        "dialog 24332 press 18659\n"
        "command CheckUpdates\n"
        "dump messages\n");
    // The run is over and the dialog closed, but its record still holds the last text and
    // visibility of the controls.
    const auto& dialog = runner.runner().desktop().dialogs().back();
    for (const auto& control : dialog.controls) {
        if (control.source.id == 28726) result.information = control.text;
        if (control.source.id == 18659) result.getUpdateShown = control.visible;
    }
    return result;
}

// This is the complete dump of a failed check. It has no "open" line, so comparing with it also
// shows that no address was opened.
constexpr std::string_view kUnreachable =
    "message caption=\"Vellumax\" text=\"The update server cannot be reached.\" answer=OK\n"
    "modal 24332 \"Vellumax Options\" -> 2\n";

TEST(UpdateCheck, SameVersionIsUpToDate) {
    // The offered version equals the add-in's own 1.8.2, which the options dialog also displays.
    UpdateServer server("#VellumaxWord@1.8.2@https://example.test/get@notes#");
    auto result = checkAt(server.address());
    EXPECT_EQ(result.messages,
              "message caption=\"Vellumax\" text=\"You already have the latest version!.\" "
              "answer=OK\n"
              "modal 24332 \"Vellumax Options\" -> 2\n");
    EXPECT_FALSE(result.getUpdateShown);
}

TEST(UpdateCheck, AnyOtherVersionIsOfferedAndOpened) {
    // A difference is enough, whatever its direction: 1.8.1 is older than 1.8.2, and 1.8.10 is
    // newer although it sorts before 1.8.2 as text.
    for (std::string version : {"1.8.10", "1.8.1"}) {
        // The second record, with version 9, must be ignored, since the first complete one counts.
        UpdateServer server("Releases\n#VellumaxWord@" + version +
                            "@https://example.test/get@Faster.#VellumaxWord@9@http://x.test@no#");
        auto result = checkAt(server.address());
        EXPECT_EQ(result.messages,
                  "open \"https://example.test/get\"\nmodal 24332 \"Vellumax Options\" -> 2\n");
        EXPECT_EQ(result.information, "Update " + version + " Available!\r\nFaster.");
        EXPECT_TRUE(result.getUpdateShown);
    }
}

TEST(UpdateCheck, RefusesToOpenAnAddressThatIsNotWeb) {
    // Version 2.0 differs from the installed one, so the check gets past the version and the
    // refusal comes from the address alone.
    UpdateServer server("#VellumaxWord@2.0@file:///etc/passwd@notes#");
    auto result = checkAt(server.address());
    EXPECT_EQ(result.messages,
              "message caption=\"Vellumax\" text=\"The download address is not valid.\" "
              "answer=OK\n"
              "modal 24332 \"Vellumax Options\" -> 2\n");
}

TEST(UpdateCheck, UnreachableWithoutACompleteRecordOrServer) {
    {
        UpdateServer server("#VellumaxWord@2.0@https://example.test/get#");
        EXPECT_EQ(checkAt(server.address()).messages, kUnreachable);
    }
    {
        // The record is complete here, so the status 500 is the only reason to fail.
        UpdateServer server("#VellumaxWord@2.0@https://example.test/get@notes#", 500);
        EXPECT_EQ(checkAt(server.address()).messages, kUnreachable);
    }
    std::string closed;
    {
        // The server is started just to obtain a real port. It is destroyed at the end of this
        // block, so nothing listens there when the check runs.
        UpdateServer server("");
        closed = server.address();
    }
    EXPECT_EQ(checkAt(closed).messages, kUnreachable);
    {
        // A certificate that no authority signed is refused, whatever the server says.
        UpdateServer server("#VellumaxWord@2.0@https://example.test/get@notes#", 200,
                            UpdateServer::Transport::selfSigned);
        // The server answers a client that does not check the certificate.
        httplib::SSLClient trusting("127.0.0.1", server.port());
        trusting.enable_server_certificate_verification(false);
        auto answer = trusting.Post("/latestVersion.txt");
        // A server that did not answer at all would give the same message, so the test first
        // proves that this one works over TLS.
        ASSERT_TRUE(answer && answer->status == 200);
        EXPECT_EQ(checkAt(server.address()).messages, kUnreachable);
    }
    EXPECT_EQ(checkAt("").messages, kUnreachable);
    // A scheme other than http or https ends in the same message as a server that does not answer.
    EXPECT_EQ(checkAt("ftp://127.0.0.1/latestVersion.txt").messages, kUnreachable);
}

}  // namespace
}  // namespace vellumax
