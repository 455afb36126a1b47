#include "yelm/core/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(_WIN32)
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "yelm/core/TestKeys.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

using testing::TestLogCapture;

// Secret values of the sample file; none may ever appear in a log line.
constexpr const char kClientSecret[] = "SECRET-client-secret-0123456789";
constexpr const char kAuthCode[] = "A1_SECRETAUTHCODE0123456789ABCDEF";
constexpr const char kProbeAuthorization[] = "SECRET-probe-authorization";
constexpr const char kProbeToken[] = "SECRET-probe-token";
constexpr const char kAesKeyHex[] = "00112233445566778899aabbccddeeff";
constexpr const char kAesIvHex[] = "FFEEDDCCBBAA99887766554433221100";

std::string sampleFile(const std::string& testEndpoints = "") {
    std::string text = R"({
  "oauth": {
    "client_id": "123456789012345678",
    "client_secret": ")" +
                       std::string(kClientSecret) + R"(",
    "auth_code": ")" + std::string(kAuthCode) +
                       R"(",
    "redirect_url": "https://account.example/auth_cb"
  },
  "account_profile_url": "https://account.example/sso/profile?",
  "probe": {
    "DeviceId": "0123456789abcdef0123456789abcdef",
    "Authorization": ")" +
                       std::string(kProbeAuthorization) + R"(",
    "YELM-Encryption-Token": ")" +
                       std::string(kProbeToken) + R"(",
    "YELM-Encryption-CRC": "c2412435",
    "YELM-Encryption-Key": "pubkeyid:k,key:v",
    "Date": "not a credential"
  },
  "anonymous": { "aes_key": ")" +
                       std::string(kAesKeyHex) + R"(", "aes_iv": ")" + std::string(kAesIvHex) + R"(" })";
    if (!testEndpoints.empty()) {
        text += ",\n  \"test_endpoints\": " + testEndpoints;
    }
    return text + "\n}\n";
}

std::string jsonString(const std::string& text) {
    Json::Value v(text);
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

void expectNoSecretLogged(const TestLogCapture& log) {
    for (const char* secret :
         {kClientSecret, kAuthCode, kProbeAuthorization, kProbeToken, kAesKeyHex, kAesIvHex}) {
        EXPECT_FALSE(log.contains(secret)) << "logged: " << secret;
    }
}

class DeploymentSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        mDir = (std::filesystem::temp_directory_path() /
                ("yelm-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(std::rand())))
                   .generic_string();
        ASSERT_TRUE(std::filesystem::create_directory(mDir)) << mDir;
#else
        const char* tmp = std::getenv("TMPDIR");
        mDir = std::string(tmp && *tmp ? tmp : "/tmp") + "/yelm-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(&mDir[0]), nullptr);
#endif
        mPath = mDir + "/" + DeploymentSettings::FILE_NAME;
    }
    void TearDown() override {
        ::unlink(mPath.c_str());
        ::rmdir(mPath.c_str());
        ::rmdir(mDir.c_str());
    }

    void writeFile(const std::string& text, mode_t mode) {
        {
            std::ofstream out(mPath, std::ios::binary | std::ios::trunc);
            out << text;
        }
#if defined(_WIN32)
        (void)mode;  // a file's access is in its security descriptor there
#else
        ASSERT_EQ(::chmod(mPath.c_str(), mode), 0);
#endif
    }

#if defined(_WIN32)
    // Gives the file a DACL of its own, none inherited: SDDL "D:...", or "" for a null DACL.
    void writeFile(const std::string& text, const std::string& dacl) {
        writeFile(text, 0600);
        PSECURITY_DESCRIPTOR made = nullptr;
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL acl = nullptr;
        if (!dacl.empty()) {
            ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(dacl.c_str(), SDDL_REVISION_1,
                                                                               &made, nullptr))
                << dacl;
            ASSERT_TRUE(::GetSecurityDescriptorDacl(made, &present, &acl, &defaulted));
        }
        std::wstring path(mPath.begin(), mPath.end());
        const DWORD result =
            ::SetNamedSecurityInfoW(&path[0], SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, acl, nullptr);
        ::LocalFree(made);
        ASSERT_EQ(result, static_cast<DWORD>(ERROR_SUCCESS)) << dacl;
    }

    // The text SID of the file's owner, "" when it cannot be read.
    std::string fileOwner() const {
        std::wstring path(mPath.begin(), mPath.end());
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        std::string text;
        char* sid = nullptr;
        if (::GetNamedSecurityInfoW(&path[0], SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                    nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
            ::ConvertSidToStringSidA(owner, &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
        ::LocalFree(descriptor);
        return text;
    }
#endif

    DeploymentSettings load(bool allowTestEndpoints = true) {
        DeploymentSettings::LoadOptions options;
        options.allowTestEndpoints = allowTestEndpoints;
        options.moduleUid = portable::effectiveUserId();
        return DeploymentSettings::load(mDir, options);
    }

    std::string mDir;
    std::string mPath;
};

TEST_F(DeploymentSettingsTest, MissingFileLeavesEveryValueEmpty) {
    TestLogCapture log;
    DeploymentSettings settings = load();
    EXPECT_FALSE(settings.loaded());
    EXPECT_TRUE(settings.oauthClientId().empty());
    EXPECT_TRUE(settings.probeHeaders().empty());
    EXPECT_TRUE(settings.anonymousAesKey().empty());
    EXPECT_TRUE(log.contains("not found"));
}

TEST_F(DeploymentSettingsTest, ValidFileGivesEveryConfiguredValue) {
    writeFile(sampleFile(), 0600);
    TestLogCapture log;
    DeploymentSettings settings = load();
    ASSERT_TRUE(settings.loaded());
    EXPECT_EQ(settings.oauthClientId(), "123456789012345678");
    EXPECT_EQ(settings.oauthClientSecret(), kClientSecret);
    EXPECT_EQ(settings.oauthAuthCode(), kAuthCode);
    EXPECT_EQ(settings.oauthRedirectUrl(), "https://account.example/auth_cb");
    EXPECT_EQ(settings.accountProfileUrl(), "https://account.example/sso/profile?");

    const std::map<std::string, std::string> probe = {
        {"DeviceId", "0123456789abcdef0123456789abcdef"}, {"Authorization", kProbeAuthorization},
        {"YELM-Encryption-Token", kProbeToken},           {"YELM-Encryption-CRC", "c2412435"},
        {"YELM-Encryption-Key", "pubkeyid:k,key:v"},
    };
    EXPECT_EQ(settings.probeHeaders(), probe);  // "Date" is no credential and is left out
    EXPECT_TRUE(log.contains("probe.Date ignored"));

    const std::vector<uint8_t> key = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                      0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const std::vector<uint8_t> iv(key.rbegin(), key.rend());
    EXPECT_EQ(settings.anonymousAesKey(), key);
    EXPECT_EQ(settings.anonymousAesIv(), iv);
    EXPECT_TRUE(settings.testHosts().empty());
    EXPECT_TRUE(log.contains("loaded"));
    expectNoSecretLogged(log);
}

TEST_F(DeploymentSettingsTest, FileWritableByOthersIsIgnoredWithALogLine) {
#if defined(_WIN32)
    // Wine keeps of a file's DACL only what the file's mode bits can say: the owner's and Everyone's entries.
    // Other trustees are shown on descriptors in memory (yelm/base/FileTrust_win_test.cpp).
    const std::string own = "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;" + portable::effectiveUserId() + ")";
    const std::string refused[] = {own + "(A;;FRFW;;;WD)", ""};  // everyone may write; a null DACL
    const std::string readable = own + "(A;;FR;;;WD)";
#else
    const mode_t refused[] = {0666, 0620, 0602};
    const mode_t readable = 0644;
#endif
    for (const auto& access : refused) {
        SCOPED_TRACE(::testing::Message() << std::oct << access);
        writeFile(sampleFile(), access);
        TestLogCapture log;
        DeploymentSettings settings = load();
        EXPECT_FALSE(settings.loaded());
        EXPECT_TRUE(settings.oauthClientSecret().empty());
        EXPECT_TRUE(log.contains("writable by group or others")) << log.all();
        expectNoSecretLogged(log);
    }
    // Read-only for others is fine.
    writeFile(sampleFile(), readable);
    EXPECT_TRUE(load().loaded());
}

TEST_F(DeploymentSettingsTest, FileOfAnotherOwnerIsIgnored) {
#if defined(_WIN32)
    writeFile(sampleFile(), 0600);
    // The module pretends to run as another user. A process with administrator rights makes files that the
    // Administrators own, which every module trusts; Wine cannot hand a file to another owner.
    const std::string owner = fileOwner();
    if (owner != portable::effectiveUserId()) {
        GTEST_SKIP() << "the new file belongs to " << owner << ", not to this process's user";
    }
    DeploymentSettings::LoadOptions options;
    options.moduleUid = "S-1-5-21-1111-2222-3333-1002";
    {
        TestLogCapture log;
        EXPECT_FALSE(DeploymentSettings::load(mDir, options).loaded());
        EXPECT_TRUE(log.contains("neither LocalSystem, the Administrators nor the module's user")) << log.all();
    }
    // The same file is taken by a module that runs as its owner.
    options.moduleUid = owner;
    EXPECT_TRUE(DeploymentSettings::load(mDir, options).loaded());
#else
    writeFile(sampleFile(), 0600);
    constexpr portable::UserId kOtherUid = 54321;
    // As root the file is given away; otherwise the module pretends to run as another user. Either way the
    // file is then owned by neither root nor the module's user.
    bool givenAway = ::chown(mPath.c_str(), kOtherUid, static_cast<gid_t>(-1)) == 0;
    if (!givenAway && portable::effectiveUserId() == 0) {
        GTEST_SKIP() << "chown failed as root";
    }
    DeploymentSettings::LoadOptions options;
    options.moduleUid = givenAway ? portable::effectiveUserId() : kOtherUid;
    {
        TestLogCapture log;
        EXPECT_FALSE(DeploymentSettings::load(mDir, options).loaded());
        EXPECT_TRUE(log.contains("neither root nor the module's user")) << log.all();
    }
    if (givenAway) {
        // The same file is taken by a module that runs as its owner.
        options.moduleUid = kOtherUid;
        EXPECT_TRUE(DeploymentSettings::load(mDir, options).loaded());
    }
#endif
}

TEST_F(DeploymentSettingsTest, OnlyARegularFileIsTaken) {
#if !defined(_WIN32)  // making a symbolic link needs a privilege on Windows
    std::string target = mDir + "/target.json";
    {
        std::ofstream out(target);
        out << sampleFile();
    }
    ::chmod(target.c_str(), 0600);
    ASSERT_EQ(::symlink(target.c_str(), mPath.c_str()), 0);
    {
        TestLogCapture log;
        EXPECT_FALSE(load().loaded());
        EXPECT_TRUE(log.contains("symbolic link"));
    }
    ::unlink(mPath.c_str());
    ::unlink(target.c_str());
#endif

    ASSERT_TRUE(std::filesystem::create_directory(mPath));
    TestLogCapture log;
    EXPECT_FALSE(load().loaded());
#if defined(_WIN32)
    EXPECT_TRUE(log.contains("ignored: cannot be opened")) << log.all();  // a directory does not open as a file
#else
    EXPECT_TRUE(log.contains("not a regular file"));
#endif
}

TEST_F(DeploymentSettingsTest, TextThatIsNotAnObjectIsIgnoredWithoutShowingIt) {
    const char* cases[] = {"{\"oauth\": {\"client_secret\": \"SECRET-client-secret-0123456789\"", "[1,2]",
                           ""};
    for (const char* text : cases) {
        writeFile(text, 0600);
        TestLogCapture log;
        EXPECT_FALSE(load().loaded()) << text;
        EXPECT_TRUE(log.contains("ignored")) << text;
        expectNoSecretLogged(log);
    }
}

TEST_F(DeploymentSettingsTest, MemberOfTheWrongFormIsIgnoredAlone) {
    TestLogCapture log;
    DeploymentSettings settings = DeploymentSettings::parse(R"({
        "oauth": {"client_id": 123456789012345678, "client_secret": "s"},
        "account_profile_url": ["x"],
        "probe": "DeviceId",
        "anonymous": {"aes_key": "0011", "aes_iv": "zz112233445566778899aabbccddeeff"}
    })",
                                                            true);
    EXPECT_TRUE(settings.loaded());
    EXPECT_TRUE(settings.oauthClientId().empty());
    EXPECT_EQ(settings.oauthClientSecret(), "s");
    EXPECT_TRUE(settings.accountProfileUrl().empty());
    EXPECT_TRUE(settings.probeHeaders().empty());
    EXPECT_TRUE(settings.anonymousAesKey().empty());
    EXPECT_TRUE(settings.anonymousAesIv().empty());
    for (const char* member : {"oauth.client_id ignored", "account_profile_url ignored", "probe ignored",
                               "anonymous.aes_key ignored", "anonymous.aes_iv ignored"}) {
        EXPECT_TRUE(log.contains(member)) << member << "\n" << log.all();
    }
}

class TestEndpointsTest : public DeploymentSettingsTest {
  protected:
    static void SetUpTestSuite() {
        sKey = new testing::TestRsaKey(1024);
        sRoot = new std::string(testing::makeSelfSignedCertificatePem());
    }
    static void TearDownTestSuite() {
        delete sKey;
        delete sRoot;
    }

    static std::string testEndpoints() {
        return R"({
    "hosts": {
      "account": "127.0.0.1:18001",
      "access": "127.0.0.1:18002",
      "speech": "localhost:18003",
      "http_dns": "[::1]:18004",
      "cloud_control": "localhost",
      "tracker": "bad host:1",
      "oauth_account": "127.0.0.1:70000",
      "mail": "127.0.0.1:25"
    },
    "trust_roots": [)" +
               jsonString(*sRoot) + R"(, "not a certificate", 7],
    "default_rsa_public_key": )" +
               jsonString(sKey->publicPem()) + R"(,
    "default_rsa_key_id": "AAECAwQFBgcICQoLDA0ODw=="
  })";
    }

    static testing::TestRsaKey* sKey;
    static std::string* sRoot;
};

testing::TestRsaKey* TestEndpointsTest::sKey = nullptr;
std::string* TestEndpointsTest::sRoot = nullptr;

TEST_F(TestEndpointsTest, HonouredInATestEndpointsBuild) {
    writeFile(sampleFile(testEndpoints()), 0600);
    TestLogCapture log;
    DeploymentSettings settings = load(true);
    ASSERT_TRUE(settings.loaded());
    const std::map<std::string, std::string> hosts = {
        {"account", "127.0.0.1:18001"}, {"access", "127.0.0.1:18002"},  {"speech", "localhost:18003"},
        {"http_dns", "[::1]:18004"},    {"cloud_control", "localhost"},
    };
    EXPECT_EQ(settings.testHosts(), hosts);
    for (const char* member : {"hosts.tracker ignored", "hosts.oauth_account ignored", "hosts.mail ignored",
                               "trust_roots[1] ignored", "trust_roots[2] ignored"}) {
        EXPECT_TRUE(log.contains(member)) << member << "\n" << log.all();
    }
    ASSERT_EQ(settings.testTrustRoots().size(), 1u);
    EXPECT_EQ(settings.testTrustRoots()[0], *sRoot);
    EXPECT_EQ(settings.testDefaultRsaPublicKey(), sKey->publicPem());
    EXPECT_EQ(settings.testDefaultRsaKeyId(), "AAECAwQFBgcICQoLDA0ODw==");
    expectNoSecretLogged(log);
}

TEST_F(TestEndpointsTest, IgnoredWithALogLineElsewhere) {
    writeFile(sampleFile(testEndpoints()), 0600);
    TestLogCapture log;
    DeploymentSettings settings = load(false);
    ASSERT_TRUE(settings.loaded());
    EXPECT_EQ(settings.oauthClientSecret(), kClientSecret);  // the rest of the file still counts
    EXPECT_TRUE(settings.testHosts().empty());
    EXPECT_TRUE(settings.testTrustRoots().empty());
    EXPECT_TRUE(settings.testDefaultRsaPublicKey().empty());
    EXPECT_TRUE(settings.testDefaultRsaKeyId().empty());
    EXPECT_TRUE(log.contains("test_endpoints ignored")) << log.all();
}

TEST_F(TestEndpointsTest, RsaKeyAndIdReplaceTheDefaultOnlyTogether) {
    const std::string key = jsonString(sKey->publicPem());
    const std::string cases[] = {
        R"({"test_endpoints": {"default_rsa_public_key": )" + key + "}}",
        R"({"test_endpoints": {"default_rsa_key_id": "AAECAwQFBgcICQoLDA0ODw=="}})",
        R"({"test_endpoints": {"default_rsa_public_key": )" + key + R"(, "default_rsa_key_id": "short"}})",
        R"({"test_endpoints": {"default_rsa_public_key": "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n",
            "default_rsa_key_id": "AAECAwQFBgcICQoLDA0ODw=="}})",
    };
    for (const std::string& text : cases) {
        TestLogCapture log;
        DeploymentSettings settings = DeploymentSettings::parse(text, true);
        EXPECT_TRUE(settings.testDefaultRsaPublicKey().empty()) << text;
        EXPECT_TRUE(settings.testDefaultRsaKeyId().empty()) << text;
        EXPECT_TRUE(log.contains("ignored")) << text;
    }
}

TEST(DeploymentSettingsProcessTest, BuildFlagDecidesTheProcessOptions) {
    DeploymentSettings::LoadOptions options = DeploymentSettings::processOptions();
    EXPECT_EQ(options.allowTestEndpoints, DeploymentSettings::testEndpointsBuild());
    EXPECT_EQ(options.moduleUid, portable::effectiveUserId());
}

TEST(DeploymentSettingsProcessTest, InstalledSettingsReplaceTheCurrentOnes) {
    auto first = DeploymentSettings::current();
    ASSERT_NE(first, nullptr);
    auto installed = std::make_shared<const DeploymentSettings>(
        DeploymentSettings::parse(R"({"oauth": {"client_id": "42"}})", false));
    DeploymentSettings::install(installed);
    EXPECT_EQ(DeploymentSettings::current(), installed);
    EXPECT_EQ(DeploymentSettings::current()->oauthClientId(), "42");
    DeploymentSettings::install(nullptr);
    EXPECT_NE(DeploymentSettings::current(), nullptr);
    EXPECT_TRUE(DeploymentSettings::current()->oauthClientId().empty());
    EXPECT_EQ(installed->oauthClientId(), "42");  // a reader that kept the old ones still has them
}

TEST(DeploymentSettingsProcessTest, ExecutableDirectoryHoldsThisTest) {
    std::string dir = DeploymentSettings::executableDirectory();
    ASSERT_FALSE(dir.empty());
    struct stat st {};
#if defined(_WIN32)
    const char* self = "/yelm_core_test.exe";
#else
    const char* self = "/yelm_core_test";
#endif
    EXPECT_EQ(::stat((dir + self).c_str(), &st), 0) << dir;
}

}  // namespace
}  // namespace yelm
