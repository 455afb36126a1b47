// Wire bytes of the account protocol, checked against the vectors both ends must agree on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "account/proto/kord.pb.h"

namespace kord::proto {
namespace {

std::string Hex(const std::string& bytes) {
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

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

struct Vector {
    const char* what;
    std::string bytes;
    const char* hex;
};

CommandOps LogonInfo(int32_t caller) {
    CommandOps ops;
    ops.mutable_logon_info_request()->set_caller_id(caller);
    return ops;
}

TEST(KordEnvelopeTest, SerialisesToTheAgreedBytes) {
    CommandOps accountInfo;
    accountInfo.mutable_account_info_request()->set_caller_id(20);
    accountInfo.mutable_account_info_request()->set_extended(true);

    CommandOps elevation;
    elevation.mutable_elevation_request();

    CommandOps serviceToken;
    serviceToken.mutable_servic_token_request()->set_caller_id(20);
    serviceToken.mutable_servic_token_request()->set_sid("pcsso");
    serviceToken.mutable_servic_token_request()->set_redirect_uri("https://acct.example/sso/profile?");

    CommandOps serviceTokenAnswer;
    serviceTokenAnswer.mutable_servic_token_response()->set_sid("pcsso");
    serviceTokenAnswer.mutable_servic_token_response()->set_service_token("st");

    CommandOps authInfo;
    auto* auth = authInfo.mutable_auth_info_request();
    auth->set_caller_id(20);
    auth->set_by_sid(true);
    auth->set_sid("pcsso");
    auth->set_client_id("123");
    auth->set_client_secret("s");
    auth->set_pt("1");
    auth->set_auth_flag(true);

    CommandOps authAnswer;
    authAnswer.mutable_auth_info_response()->set_access_token("AT");
    authAnswer.mutable_auth_info_response()->set_expires_in(7200);
    authAnswer.mutable_auth_info_response()->set_device_id("D1");

    CommandOps authError;
    authError.mutable_auth_info_response()->mutable_base()->set_error_code(7);

    CommandOps loggedOn;
    loggedOn.mutable_logon_info_response()->set_logged_on(true);
    CommandOps notLoggedOn;
    notLoggedOn.mutable_logon_info_response();

    CommandOps login;
    login.mutable_login_response();
    CommandOps logoutError;
    logoutError.mutable_logout_response()->mutable_base()->set_error_code(3);

    const std::vector<Vector> vectors = {
        {"AccountInfoRequest", accountInfo.SerializeAsString(), "0A 04 08 14 10 01"},
        {"LogonInfoRequest", LogonInfo(20).SerializeAsString(), "A2 01 02 08 14"},
        {"empty ElevationRequest still marks its case", elevation.SerializeAsString(), "7A 00"},
        {"no member", CommandOps().SerializeAsString(), ""},
        {"ServicTokenRequest", serviceToken.SerializeAsString(),
         "82 01 2C 08 14 12 05 70 63 73 73 6F 2A 21 68 74 74 70 73 3A 2F 2F 61 63 63 74 2E 65 78 61 6D 70 6C "
         "65 2F 73 "
         "73 6F 2F 70 72 6F 66 69 6C 65 3F"},
        {"ServicTokenResponse", serviceTokenAnswer.SerializeAsString(),
         "8A 01 0B 12 05 70 63 73 73 6F 1A 02 73 74"},
        {"AuthInfoRequest", authInfo.SerializeAsString(),
         "3A 18 08 14 20 01 2A 05 70 63 73 73 6F 32 03 31 32 33 3A 01 73 4A 01 31 50 01"},
        {"AuthInfoResponse", authAnswer.SerializeAsString(), "42 0B 12 02 41 54 40 A0 38 4A 02 44 31"},
        {"AuthInfoResponse error 7", authError.SerializeAsString(), "42 04 0A 02 10 07"},
        {"LogonInfoResponse logged on", loggedOn.SerializeAsString(), "AA 01 02 10 01"},
        {"LogonInfoResponse not logged on", notLoggedOn.SerializeAsString(), "AA 01 00"},
        {"login notification", login.SerializeAsString(), "22 00"},
        {"logout notification with error 3", logoutError.SerializeAsString(), "62 04 0A 02 10 03"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Hex(v.bytes), v.hex) << v.what;
    }
}

TEST(KordEnvelopeTest, EveryCaseHasItsKeyBytes) {
    // One empty member per case: the key, then a zero length.
    const std::vector<std::pair<int, std::string>> keys = {
        {1, "0A"},     {2, "12"},     {3, "1A"},     {4, "22"},     {5, "2A"},     {6, "32"},
        {7, "3A"},     {8, "42"},     {9, "4A"},     {10, "52"},    {11, "5A"},    {12, "62"},
        {13, "6A"},    {14, "72"},    {15, "7A"},    {16, "82 01"}, {17, "8A 01"}, {18, "92 01"},
        {19, "9A 01"}, {20, "A2 01"}, {21, "AA 01"}, {22, "B2 01"}, {23, "BA 01"}, {24, "C2 01"},
        {25, "CA 01"}, {26, "D2 01"}, {27, "DA 01"},
    };
    for (const auto& [number, key] : keys) {
        CommandOps ops;
        ASSERT_TRUE(ops.ParseFromString(Unhex(key + " 00"))) << number;
        EXPECT_EQ(static_cast<int>(ops.command_case()), number);
        EXPECT_EQ(Hex(ops.SerializeAsString()), key + " 00") << number;
    }
}

TEST(KordEnvelopeTest, ParsingSwitchesOrMergesTheMember) {
    CommandOps ops;
    ASSERT_TRUE(ops.ParseFromString(""));
    EXPECT_EQ(ops.command_case(), CommandOps::COMMAND_NOT_SET);

    ASSERT_TRUE(ops.ParseFromString(Unhex("0A 00 12 00")));
    EXPECT_EQ(ops.command_case(), CommandOps::kAccountInfoResponse);
    EXPECT_FALSE(ops.has_account_info_request());

    ASSERT_TRUE(ops.ParseFromString(Unhex("0A 02 08 14 0A 02 10 01")));
    ASSERT_EQ(ops.command_case(), CommandOps::kAccountInfoRequest);
    EXPECT_EQ(ops.account_info_request().caller_id(), 20);
    EXPECT_TRUE(ops.account_info_request().extended());
}

TEST(KordEnvelopeTest, UnknownRecordsSurviveAndLeaveTheCase) {
    // Field 28 length-delimited (E2 01), and field 2 as a varint (10 01): neither selects a member.
    for (const char* hex : {"0A 02 08 14 E2 01 01 41", "0A 02 08 14 10 01"}) {
        CommandOps ops;
        ASSERT_TRUE(ops.ParseFromString(Unhex(hex))) << hex;
        EXPECT_EQ(ops.command_case(), CommandOps::kAccountInfoRequest) << hex;
        EXPECT_EQ(Hex(ops.SerializeAsString()), hex);
    }
}

TEST(KordEnvelopeTest, InvalidUtf8OrMalformedBytesFailTheWholeParse) {
    const std::vector<Vector> bad = {
        {"ServicTokenResponse sid FF", "", "8A 01 03 12 01 FF"},
        {"AuthInfoResponse device_id C0 AF", "", "42 04 4A 02 C0 AF"},
        {"item value with a lone continuation byte", "",
         "DA 01 07 42 05 0A 01 61 12 00 DA 01 05 42 03 12 01 80"},
        {"truncated member", "", "AA 01 05 10 01"},
        {"truncated varint", "", "AA 01 02 10 FF"},
        {"zero tag", "", "00"},
    };
    for (const auto& v : bad) {
        CommandOps ops;
        EXPECT_FALSE(ops.ParseFromString(Unhex(v.hex))) << v.what;
    }
}

TEST(KordRequestTest, EncodingsOfScalarsAndPresence) {
    LogonInfoRequest logon;
    logon.set_caller_id(20);
    LoginRequest login;
    login.set_caller_id(20);
    LoginRequest loginEx = login;
    loginEx.set_extended(true);
    LogonInfoRequest negative;
    negative.set_caller_id(-1);
    UserInfoRequest unsignedMax;
    unsignedMax.set_caller_id(0xFFFFFFFFu);
    ElevationRequest elevation;
    elevation.set_arg("x");
    RefreshAuthInfoRequest refreshBusiness;
    refreshBusiness.set_caller_id(20);
    refreshBusiness.set_business("b");
    refreshBusiness.set_refresh_token("r");

    const std::vector<Vector> vectors = {
        {"caller id 20", logon.SerializeAsString(), "08 14"},
        {"caller id 0 is not written", LogonInfoRequest().SerializeAsString(), ""},
        {"extended true", loginEx.SerializeAsString(), "08 14 10 01"},
        {"extended false", login.SerializeAsString(), "08 14"},
        {"int32 -1 sign-extends to ten bytes", negative.SerializeAsString(),
         "08 FF FF FF FF FF FF FF FF FF 01"},
        {"uint32 max takes five bytes", unsignedMax.SerializeAsString(), "08 FF FF FF FF 0F"},
        {"ElevationRequest carries only arg", elevation.SerializeAsString(), "12 01 78"},
        {"fields in number order", refreshBusiness.SerializeAsString(), "08 14 12 01 62 1A 01 72"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Hex(v.bytes), v.hex) << v.what;
    }

    LogonInfoRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(Unhex("08 FF FF FF FF FF FF FF FF FF 01")));
    EXPECT_EQ(parsed.caller_id(), -1);
    UserInfoRequest parsedUnsigned;
    ASSERT_TRUE(parsedUnsigned.ParseFromString(Unhex("08 FF FF FF FF 0F")));
    EXPECT_EQ(parsedUnsigned.caller_id(), 0xFFFFFFFFu);
}

TEST(KordRequestTest, RepeatedParamsKeepTheirOrder) {
    AuthInfoRequest request;
    auto* first = request.add_params();
    first->set_key("z");
    first->set_val("1");
    auto* second = request.add_params();
    second->set_key("a");
    second->set_val("2");
    const std::string bytes = request.SerializeAsString();
    EXPECT_EQ(Hex(bytes), "1A 06 0A 01 7A 12 01 31 1A 06 0A 01 61 12 01 32");

    AuthInfoRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(bytes));
    ASSERT_EQ(parsed.params_size(), 2);
    EXPECT_EQ(parsed.params(0).key(), "z");
    EXPECT_EQ(parsed.params(1).key(), "a");
    EXPECT_EQ(parsed.params(1).val(), "2");
}

TEST(KordRequestTest, UnknownAndMistypedFieldsAreKeptVerbatim) {
    LogonInfoRequest logon;
    ASSERT_TRUE(logon.ParseFromString(Unhex("18 05 08 14")));
    EXPECT_EQ(logon.caller_id(), 20);
    EXPECT_EQ(Hex(logon.SerializeAsString()), "08 14 18 05");  // unknown records after the known ones

    LoginRequest login;
    ASSERT_TRUE(login.ParseFromString(Unhex("08 14 12 01 41")));
    EXPECT_FALSE(login.extended());
    EXPECT_EQ(Hex(login.SerializeAsString()), "08 14 12 01 41");

    LoginRequest flag;
    ASSERT_TRUE(flag.ParseFromString(Unhex("10 02")));
    EXPECT_TRUE(flag.extended());
    EXPECT_EQ(Hex(flag.SerializeAsString()), "10 01");
}

TEST(KordRequestTest, MergeKeepsSetStringsAgainstEmptyOnes) {
    UserInfoRequest target;
    target.set_sid("a");
    UserInfoRequest emptySid;
    emptySid.set_caller_id(3);
    target.MergeFrom(emptySid);
    EXPECT_EQ(target.sid(), "a");
    EXPECT_EQ(target.caller_id(), 3u);
    UserInfoRequest otherSid;
    otherSid.set_sid("b");
    target.MergeFrom(otherSid);
    EXPECT_EQ(target.sid(), "b");
}

TEST(KordResponseTest, BasePresenceAndErrorCodes) {
    BaseResponse error5;
    error5.set_error_code(5);
    LogonInfoResponse emptyBase;
    emptyBase.mutable_base();
    emptyBase.set_logged_on(true);
    LogonInfoResponse noBase;
    noBase.set_logged_on(true);
    AuthInfoResponse expires;
    expires.set_expires_in(7200);

    const std::vector<Vector> vectors = {
        {"error code 5", error5.SerializeAsString(), "10 05"},
        {"all-zero base", BaseResponse().SerializeAsString(), ""},
        {"empty base is still written", emptyBase.SerializeAsString(), "0A 00 10 01"},
        {"without base", noBase.SerializeAsString(), "10 01"},
        {"not logged on, no base", LogonInfoResponse().SerializeAsString(), ""},
        {"expires_in 7200", expires.SerializeAsString(), "40 A0 38"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Hex(v.bytes), v.hex) << v.what;
    }

    AuthInfoResponse absent;
    ASSERT_TRUE(absent.ParseFromString(Unhex("12 02 41 54")));
    EXPECT_FALSE(absent.has_base());
    EXPECT_EQ(absent.base().error_code(), 0);

    BaseResponse negative;
    ASSERT_TRUE(negative.ParseFromString(Unhex("10 FD FF FF FF FF FF FF FF FF 01")));
    EXPECT_EQ(negative.error_code(), -3);
    EXPECT_EQ(Hex(negative.SerializeAsString()), "10 FD FF FF FF FF FF FF FF FF 01");
}

TEST(KordResponseTest, ExpiresInIsAPlainSixtyFourBitVarint) {
    for (int64_t value : {int64_t{7200}, int64_t{4294967297}, int64_t{4294967295}, int64_t{1} << 40}) {
        AuthInfoResponse response;
        response.set_expires_in(value);
        AuthInfoResponse parsed;
        ASSERT_TRUE(parsed.ParseFromString(response.SerializeAsString()));
        EXPECT_EQ(parsed.expires_in(), value);
    }
    AuthInfoResponse big;
    big.set_expires_in(4294967297);
    EXPECT_EQ(Hex(big.SerializeAsString()), "40 81 80 80 80 10");
}

TEST(KordResponseTest, ItemsKeepTheirOrderAndAreValidated) {
    RefreshServiceTokenByUrlResponse response;
    for (const char* name : {"c", "a", "b"}) {
        auto* item = response.add_items();
        item->set_name(name);
        item->set_value("v");
    }
    RefreshServiceTokenByUrlResponse parsed;
    ASSERT_TRUE(parsed.ParseFromString(response.SerializeAsString()));
    ASSERT_EQ(parsed.items_size(), 3);
    EXPECT_EQ(parsed.items(0).name(), "c");
    EXPECT_EQ(parsed.items(1).name(), "a");
    EXPECT_EQ(parsed.items(2).name(), "b");
    EXPECT_EQ(parsed.SerializeAsString(), response.SerializeAsString());

    RefreshServiceTokenByUrlResponse bad;
    EXPECT_FALSE(bad.ParseFromString(Unhex("42 05 0A 01 61 12 01 FF")));
}

TEST(KordMessagesTest, TypeNames) {
    EXPECT_EQ(CommandOps().GetTypeName(), "kord.proto.CommandOps");
    EXPECT_EQ(AuthInfoRequest_Param().GetTypeName(), "kord.proto.AuthInfoRequest.Param");
    EXPECT_EQ(RefreshServiceTokenByUrlResponse_Item().GetTypeName(),
              "kord.proto.RefreshServiceTokenByUrlResponse.Item");
    EXPECT_EQ(ServicTokenRequest().GetTypeName(), "kord.proto.ServicTokenRequest");
    EXPECT_EQ(RefreshServiceTokenByUrlReq().GetTypeName(), "kord.proto.RefreshServiceTokenByUrlReq");
}

}  // namespace
}  // namespace kord::proto
