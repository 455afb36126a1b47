// The trust store of every TLS connection the engine makes, and how a TLS client hands it to libwebsockets.
//
// The engine trusts exactly the three public roots of its built-in bundle. In a build with the
// ORVANE_TEST_ENDPOINTS option, and only there, the deployment settings may add roots (tests trust their own
// CA). No system certificate store is ever consulted and verification is never relaxed: a client requests TLS
// with the library's use-SSL flag alone (chain, host name and validity are checked).
//
// Thread safety: the bundle is immutable from static initialisation on; every function may be called from any
// thread. A ClientSetup belongs to the thread that creates one library context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lws_context;
struct lws_context_creation_info;

namespace yelm {

// The built-in bundle: three self-signed root certificates as PEM text (4043 characters, no line feed after
// the last marker line). Go Daddy Class 2 (to 2034-06-29), DigiCert Global Root CA (to 2031-11-10),
// GlobalSign Root CA (to 2028-01-28); after a root expires, chains that end there no longer verify.
const std::string& getCaBundle();

class TrustStore {
  public:
    using Der = std::vector<uint8_t>;

    // Every certificate of a PEM text (one or more blocks), as DER in text order. False, with `out` cleared,
    // when a block does not parse or none is present.
    static bool parsePem(const std::string& pem, std::vector<Der>& out);

    // The roots in force: the built-in bundle's, then, in a test-endpoints build, the deployment's test
    // roots.
    static std::vector<std::string> trustedRootsPem();

    // TLS set-up of one client library context (used only when the client's URL is secure; every client of
    // the engine makes its context through LwsSupport::createClientContext, which does this):
    //
    //   TrustStore::ClientSetup tls("Http");
    //   if (!tls.prepare(info)) ...          // before lws_create_context
    //   context = lws_create_context(&info);
    //   if (!context || !tls.install(context)) ...
    //
    // `prepare` sets the global TLS initialisation, refuses the system store and makes the library's client
    // connections trust exactly the given roots, in the way of its TLS back end (TrustStoreBackend.h).
    // `install` only checks that the context came up.
    class ClientSetup {
      public:
        // `tag` names the client in log lines; it must outlive the object.
        explicit ClientSetup(const char* tag) : mTag(tag) {}

        bool prepare(lws_context_creation_info& info);
        // The same over the given PEM roots instead of the roots in force.
        bool prepare(lws_context_creation_info& info, const std::vector<std::string>& pemRoots);
        bool install(lws_context* context);

      private:
        const char* mTag;
        bool mPrepared = false;
        std::string mRootsText;  // what the back end hands the library, read while the context is created
    };

    // libwebsockets 4.1 gives every context created with the global TLS option a new process-wide OpenSSL
    // ex-data index, through which a TLS handshake finds its connection. A handshake in flight while another
    // thread creates such a context therefore fails ("can't get wsi from ssl privdata"; measured: 132 of 160
    // parallel HTTPS requests over 8 threads). Every library client in the process keeps to this rule:
    //
    //   ContextCreation around lws_create_context of a context with that option, plain ones included;
    //   Handshake from before lws_client_connect_via_info of a secure connection until its handshake is over
    //   (the first handshake-header callback, a connection error or a close) or the attempt is dropped.
    //
    // A creation waits until no handshake is in flight; a handshake waits while a creation runs or waits, so
    // creations are not starved. A thread never holds both.
    class ContextCreation {
      public:
        // Holds only when `info` asks for the global TLS option.
        explicit ContextCreation(const lws_context_creation_info& info);
        ~ContextCreation() { done(); }
        ContextCreation(const ContextCreation&) = delete;
        ContextCreation& operator=(const ContextCreation&) = delete;
        void done();

      private:
        bool mHeld;
    };
    class Handshake {
      public:
        // Holds only for a secure connection.
        explicit Handshake(bool secure);
        ~Handshake() { done(); }
        // A client callback reason by which the attempt's TLS handshake is over, one way or the other.
        static bool endsHandshake(int reason);
        Handshake(const Handshake&) = delete;
        Handshake& operator=(const Handshake&) = delete;
        void done();

      private:
        bool mHeld;
    };
};

}  // namespace yelm
