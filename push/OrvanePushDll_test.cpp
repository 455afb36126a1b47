// orvane_push.dll as a host loads it: LoadLibraryW, the five entry points by name, and a stop before any start.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "push/OrvanePushModule.h"

namespace {

template <typename Fn>
Fn Entry(HMODULE dll, const char* name) {
    // Through a generic function pointer: FARPROC's own type matches none of the entry points.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

TEST(OrvanePushDll, LoadsWithItsFiveEntryPoints) {
    const std::string path = ORVANE_PUSH_DLL;
    HMODULE dll = LoadLibraryW(std::wstring(path.begin(), path.end()).c_str());
    ASSERT_NE(dll, nullptr) << GetLastError();
    for (const char* name : {"InitOrvanePushModule", "UninitOrvanePushModule", "TryReloadEngine",
                             "RegisterAccountConnectCallback", "IsPushEngineStarted"}) {
        EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
    }
    EXPECT_EQ(GetProcAddress(dll, "_ZN9CPushManager8InstanceEv"), nullptr);  // nothing of the inside
    auto started = Entry<IsPushEngineStartedFn>(dll, "IsPushEngineStarted");
    auto uninit = Entry<UninitOrvanePushModuleFn>(dll, "UninitOrvanePushModule");
    ASSERT_TRUE(started && uninit);
    EXPECT_FALSE(started());
    uninit();  // before any start: nothing to stop, no crash
    EXPECT_FALSE(started());
    EXPECT_TRUE(FreeLibrary(dll));
}

}  // namespace
