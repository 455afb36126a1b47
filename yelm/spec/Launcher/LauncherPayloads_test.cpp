#include "yelm/spec/Launcher/LauncherPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Launcher {
namespace {

using testing::expectCases;
using testing::LogCapture;
using testing::parse;
using testing::render;

TEST(LauncherPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"LaunchApp", 'I',
             R"({"cacheable":true,"identifier":"com.x","intent":{"pkg_name":"p","type":"t","uri":"u"},)"
             R"("key_code":{"description":"home","key_code":3},"name":"X",)"
             R"("on_error":{"not_installed":{"description":"n"},"unknown":{"description":"u"},)"
             R"("version_too_low":{"audio_url":"a","description":"v"}},)"
             R"("sdk":{"params":{"song":"s"},"type":"MAP"},"type":"SDK","url":"https://x"})"},
            {"LaunchGeneralQuickApp", 'I',
             R"({"extra":{"a":1},"parameters":"q=1","path":"/p","pkg_name":"p"})"},
            {"LaunchQuickApp", 'I',
             R"({"background":{"dark_mode":false},"full_screen":{},"loading_type":"CARD","params":{"k":[1,2]},)"
             R"("pkg_name":"p","size":7,)"
             R"("task":{"icon":{"description":"","sources":[]},"id":"t","load_type":"REFRESH","name":"n"},)"
             R"("ui_type":"ANIMATION","version":{"latest":5,"min":1}})"},
            {"LaunchShortcut", 'I',
             R"({"identifier":"i","intent":{"pkg_name":"p","type":"t","uri":"u"},"name":"n","type":"URL"})"},
        });

    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "ThirdPartySDK", payload));
    EXPECT_FALSE(createPayload("Template", "LaunchApp", payload));
}

TEST(LauncherPayloadsTest, LaunchApp) {
    expectCases(
        NAMESPACE,
        {
            {"LaunchApp", R"({"name":"n","identifier":"i","type":"IOS_SCHEME"})", true,
             R"({"identifier":"i","name":"n","type":"IOS_SCHEME"})"},
            {"LaunchApp", R"({"name":"n","identifier":"i","type":"MUSIC"})", true,
             R"({"identifier":"i","name":"n","type":"UNKNOWN"})"},
            {"LaunchApp", R"({"name":"n","identifier":"i","type":null})", true,
             R"({"identifier":"i","name":"n"})"},
            {"LaunchApp", R"({"name":"n","identifier":"i","cacheable":1})", false,
             R"({"cacheable":false,"identifier":"i","name":"n"})"},
            {"LaunchApp", R"({"name":"n"})", false, R"({"identifier":"","name":"n"})"},
            // A refused nested object stays set without an object; the fields after it are not read.
            {"LaunchApp", R"({"name":"n","identifier":"i","intent":{"type":"t"},"url":"u"})", false,
             R"({"identifier":"i","intent":null,"name":"n"})"},
            {"LaunchApp", R"({"name":"n","identifier":"i","on_error":{"unknown":{"description":"u"}}})",
             false, R"({"identifier":"i","name":"n","on_error":null})"},
            {"LaunchApp", R"({"name":"n","identifier":"i","sdk":{"params":1}})", false,
             R"({"identifier":"i","name":"n","sdk":null})"},
            {"LaunchApp", R"({"name":"n","identifier":"i","key_code":{"key_code":"3"}})", false,
             R"({"identifier":"i","key_code":null,"name":"n"})"},
            {"LaunchShortcut",
             R"({"name":"n","identifier":"i","type":"ANDROID_KEY_CODE","intent":{"pkg_name":"p","type":"t","uri":"u"}})",
             true,
             R"({"identifier":"i","intent":{"pkg_name":"p","type":"t","uri":"u"},"name":"n",)"
             R"("type":"ANDROID_KEY_CODE"})"},
            {"LaunchShortcut", R"({"name":"n","identifier":"i","type":3})", false,
             R"({"identifier":"i","name":"n","type":"UNKNOWN"})"},
        });

    LaunchApp app;
    ASSERT_TRUE(app.fromJson(parse(R"({"name":"n","identifier":"i","type":"IOS_SCHEME"})")));
    EXPECT_EQ(LaunchType{4}, app.type.value());
    EXPECT_FALSE(app.sdk.hasValue());
}

TEST(LauncherPayloadsTest, ThirdPartySDK) {
    ThirdPartySDK sdk;
    ASSERT_TRUE(sdk.fromJson(parse(R"({"type":"MAPPING"})")));
    EXPECT_EQ(ThirdPartySDKType{0}, sdk.type);
    EXPECT_EQ(R"({"type":"KUGOU"})", render(sdk));
    ASSERT_TRUE(sdk.fromJson(parse(R"({"type":"MAP","params":[1,"a"]})")));
    EXPECT_EQ(ThirdPartySDKType{1}, sdk.type);
    EXPECT_EQ(R"({"params":[1,"a"],"type":"MAP"})", render(sdk));
    EXPECT_FALSE(sdk.fromJson(parse("{}")));
}

TEST(LauncherPayloadsTest, QuickApps) {
    constexpr char kVersion[] = R"("version":{"latest":2,"min":1})";
    const std::string head = std::string(R"({"pkg_name":"p","size":1,)") + kVersion;
    const std::string noParams = head + "}";
    const std::string withParams = head + R"(,"params":{}})";
    const std::string nullParams = head + R"(,"params":null})";
    const std::string bigSize = R"({"pkg_name":"p","size":2147483648,)" + std::string(kVersion) + "}";
    const std::string textSize = R"({"pkg_name":"p","size":"1",)" + std::string(kVersion) + "}";
    const std::string badUi = head + R"(,"params":0,"ui_type":"HALF","loading_type":true})";
    expectCases(
        NAMESPACE,
        {
            {"LaunchQuickApp", noParams.c_str(), false,
             R"({"params":null,"pkg_name":"p","size":1,"version":{"latest":2,"min":1}})"},
            {"LaunchQuickApp", withParams.c_str(), true,
             R"({"params":{},"pkg_name":"p","size":1,"version":{"latest":2,"min":1}})"},
            {"LaunchQuickApp", nullParams.c_str(), false,
             R"({"params":null,"pkg_name":"p","size":1,"version":{"latest":2,"min":1}})"},
            {"LaunchQuickApp", badUi.c_str(), false,
             R"({"loading_type":"UNKNOWN","params":0,"pkg_name":"p","size":1,"version":{"latest":2,"min":1}})"},
            {"LaunchGeneralQuickApp", R"({"pkg_name":"p","path":"/"})", true,
             R"({"path":"/","pkg_name":"p"})"},
            {"LaunchGeneralQuickApp", R"({"pkg_name":"p","path":"/","extra":null,"parameters":null})", true,
             R"({"path":"/","pkg_name":"p"})"},
            {"LaunchGeneralQuickApp", R"({"pkg_name":"p","path":"/","extra":{"a":1}})", true,
             R"({"extra":{"a":1},"path":"/","pkg_name":"p"})"},
            {"LaunchGeneralQuickApp", R"({"pkg_name":"p","path":"/","parameters":{}})", false,
             R"({"parameters":"","path":"/","pkg_name":"p"})"},
        });

    // A size that does not fit 32 bits, or is not a number, stops the read before the version.
    LogCapture logs(Logger::WARN_LEVEL);
    for (const std::string& input : {bigSize, textSize}) {
        LaunchQuickApp app;
        EXPECT_FALSE(app.fromJson(parse(input))) << input;
        EXPECT_EQ(R"({"pkg_name":"p","size":0,"version":null})", render(app, false));
    }
    EXPECT_EQ(2, logs.count(Logger::ERROR_LEVEL, "Launcher", "toJson: version not set!"));
    EXPECT_EQ(2u, logs.size());
}

TEST(LauncherPayloadsTest, Converters) {
    testing::expectLiterals<LaunchType>(
        {"UNKNOWN", "MAPPING", "URL", "ANDROID_INTENT", "IOS_SCHEME", "SDK", "ANDROID_KEY_CODE"});
    testing::expectLiterals<LoadingType>({"UNKNOWN", "NONE", "SYSTEM", "CARD"});
    testing::expectLiterals<QuickAppUIType>({"UNKNOWN", "FULL", "PART", "ANIMATION"});
    testing::expectLiterals<ThirdPartySDKType>({"KUGOU", "MAP"});
    EXPECT_EQ("ANDROID_KEY_CODE", launchTypeToString(LaunchType{6}));
    EXPECT_EQ(LoadingType{2}, loadingTypeFromString("SYSTEM"));
    EXPECT_EQ("PART", quickAppUITypeToString(QuickAppUIType{2}));
    EXPECT_EQ(ThirdPartySDKType{0}, thirdPartySDKTypeFromString("map"));
    EXPECT_EQ("Launcher.LaunchGeneralQuickApp", LaunchGeneralQuickApp::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Launcher
