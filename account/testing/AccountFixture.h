// The account tests' fixture: a private pipe directory, the fake account service on the account pipe's path,
// and an event log that callbacks append to and tests wait on.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Sources/testing/PipeTestSupport.h"
#include "account/SSOTypes.h"
#include "tools/fake-account-service/FakeAccountService.h"

namespace account_testing {

using testing_support::kDefaultWaitMs;

inline std::string Hex(const std::string& bytes) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

inline std::string Result(const sso::GetAccountInfoResult& r) {
    return "failed=" + std::to_string(r.failed) + " code=" + std::to_string(r.code) +
           (r.message.empty() ? "" : " message=" + r.message);
}

// ASCII as itself, anything else as <U+XXXX>.
inline std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[12];
            std::snprintf(buf, sizeof(buf), "<U+%04X>", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// What callbacks saw, in order, as short texts.
class EventLog {
  public:
    void Add(const std::string& event) {
        mEvents.Update([&](std::vector<std::string>& all) { all.push_back(event); });
    }
    std::vector<std::string> All() const { return mEvents.Get(); }
    // Waits until at least n events were logged.
    bool WaitForCount(size_t n) {
        return mEvents.WaitFor([&](const std::vector<std::string>& all) { return all.size() >= n; });
    }
    bool WaitFor(const std::string& event) {
        return mEvents.WaitFor([&](const std::vector<std::string>& all) {
            for (const auto& e : all) {
                if (e == event) {
                    return true;
                }
            }
            return false;
        });
    }
    size_t Count(const std::string& event) const {
        size_t n = 0;
        for (const auto& e : All()) {
            n += e == event ? 1 : 0;
        }
        return n;
    }
    void Clear() {
        mEvents.Update([](std::vector<std::string>& all) { all.clear(); });
    }

    // Callbacks that log what they receive.
    sso::FlagCallback Flag(const std::string& tag) {
        return [this, tag](bool flag) { Add(tag + " " + (flag ? "true" : "false")); };
    }
    sso::LogonInfoCallback Logon() {
        return [this](const sso::GetAccountInfoResult& r, const std::u16string& detail, bool on) {
            Add("logon " + Result(r) + " on=" + (on ? "1" : "0") + Detail(detail));
        };
    }
    sso::ServiceInfoCallback Service(const std::string& tag) {
        return [this, tag](const sso::GetAccountInfoResult& r, const std::u16string& detail,
                           sso::ServiceInfo s) {
            Add(tag + " " + Result(r) + " sid=" + s.sid + " token=" + s.service_token + Detail(detail));
        };
    }
    sso::AuthInfoCallback Auth(const std::string& tag) {
        return
            [this, tag](const sso::GetAccountInfoResult& r, const std::u16string& detail, sso::AuthInfo a) {
                Add(tag + " " + Result(r) + " at=" + a.access_token + " rt=" + a.refresh_token +
                    " scope=" + a.scope + " mac=" + a.mac_key + "/" + a.mac_algorithm + " open=" + a.open_id +
                    " expires=" + std::to_string(a.expires_in) + " device=" + a.device_id + Detail(detail));
            };
    }
    sso::AccountInfoCallback Account(const std::string& tag) {
        return [this, tag](const sso::GetAccountInfoResult& r, const std::u16string& detail,
                           const sso::AccountInfo& a) {
            std::string items;
            for (const auto& [k, v] : a.items) {
                items += " " + Narrow(k) + "=" + Narrow(v);
            }
            Add(tag + " " + Result(r) + " token=" + Narrow(a.token) + " user=" + Narrow(a.user_id) +
                " cuser=" + Narrow(a.cuser_id) + " st=" + Narrow(a.service_token) + " sid=" + Narrow(a.sid) +
                " ssecurity=" + Narrow(a.ssecurity) + " nonce=" + Narrow(a.nonce) + " items=[" + items + "]" +
                Detail(detail));
        };
    }
    sso::UserInfoCallback User() {
        return
            [this](const sso::GetAccountInfoResult& r, const std::u16string& detail, const sso::UserInfo& u) {
                Add("user " + Result(r) + " nick=" + u.nick_name + " id=" + u.id + " icon=" + u.icon +
                    " st=" + u.service_token + Detail(detail));
            };
    }
    sso::CUserIdCallback CUserId() {
        return [this](const sso::GetAccountInfoResult& r, const std::u16string& detail, std::string id) {
            Add("cuser " + Result(r) + " id=" + id + Detail(detail));
        };
    }

  private:
    static std::string Detail(const std::u16string& detail) {
        return detail.empty() ? "" : " detail=" + Narrow(detail);
    }

    testing_support::GuardedState<std::vector<std::string>> mEvents;
};

// Starts the fake account service in a private pipe directory, before any client exists.
class AccountServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mService = std::make_unique<fake_account::FakeAccountService>();
        ASSERT_TRUE(mService->Start());
    }
    void TearDown() override { mService.reset(); }

    // Data frames of one case, in arrival order.
    std::vector<fake_account::ReceivedFrame> FramesOf(int commandCase) const {
        std::vector<fake_account::ReceivedFrame> out;
        for (const auto& f : mService->Frames()) {
            if (!f.isName && f.commandCase == commandCase) {
                out.push_back(f);
            }
        }
        return out;
    }

    testing_support::ScopedPipeDir mDir;
    testing_support::OutputCapture mOutput;  // the connector's retry lines, kept out of the test log
    std::unique_ptr<fake_account::FakeAccountService> mService;
    EventLog mLog;
};

}  // namespace account_testing
