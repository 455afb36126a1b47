#include "push/PushPipeHelper.h"

#include "account/proto/push_request.pb.h"
#include "platform/host_paths.h"
#include "platform/user_launch.h"
#include "push/HostLogCallback.h"
#include "push/PushServerHandler.h"

namespace {

constexpr int32_t kPushRequestTypePush = 1;

}  // namespace

const wchar_t PushPipeHelper::kPushPipeName[] =
    L"\\\\.\\pipe\\C18BBFA5-2E51-4C8B-8421-D1F43620389E_OrvanePush";
const char PushPipeHelper::kClientProgramName[] = "OrvanePushManager";
const char PushPipeHelper::kClientArgument[] = "--Launcher";

PushPipeHelper::PushPipeHelper()
    : PushPipeHelper(platform::GetHostDirectory(),
                     [](const std::string& program, const std::vector<std::string>& args) {
                         return platform::CreateProcessInActiveSession(program, args);
                     }) {}

PushPipeHelper::PushPipeHelper(std::string hostDirectory, Launcher launcher)
    : mHostDirectory(std::move(hostDirectory)), mLauncher(std::move(launcher)) {}

PushPipeHelper::~PushPipeHelper() {
    std::unique_ptr<IPCServer> server;
    {
        // Callbacks still under way from here on find no server, so they send nothing.
        std::lock_guard<std::mutex> lock(mCacheLock);
        server = std::move(mServer);
    }
    // Stops every channel and waits for their threads: no handler callback runs after this.
    server.reset();
    mHandler.reset();
}

void PushPipeHelper::CreatePushServer() {
    std::lock_guard<std::mutex> lock(mCacheLock);
    if (mServer) {
        return;  // a second server would leave the first one's channels with a freed handler
    }
    mHandler = std::make_unique<PushServerHandler>(this);
    // Returns at once; the listener calls the handler only on its own threads, which wait for this lock.
    mServer = IPCServer::Create(mHandler.get(), kPushPipeName);
}

void PushPipeHelper::BroadcastMessage(const std::string& authorization, const std::string& instructions) {
    ModuleMessage(L"PushPipeHelper::BroadcastMessage");
    {
        std::lock_guard<std::mutex> lock(mCacheLock);
        if (!mServer || !mHandler) {
            return;  // no pipe yet: the push is dropped and nobody is started
        }
        qo::orvane::push::PushRequest request;
        request.set_type(kPushRequestTypePush);
        request.set_authorization(authorization);
        request.set_instructions(instructions);
        std::string bytes = request.SerializeAsString();
        if (mHandler->mClientConnected.load()) {
            ModuleMessage(L"do broawdcast imm: %d", static_cast<int>(bytes.size()));
            mServer->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), std::string());
            mCache.clear();
            return;
        }
        mCache = std::move(bytes);  // an earlier cached push is lost
    }
    // Outside the lock, and not looked at: a failed start leaves the push cached for the next hello.
    if (mLauncher) {
        mLauncher(mHostDirectory + "/" + kClientProgramName, {kClientArgument});
    }
}

void PushPipeHelper::OnHello(PushServerHandler& handler) {
    std::lock_guard<std::mutex> lock(mCacheLock);
    handler.mClientConnected = true;
    if (mServer && !mCache.empty()) {
        ModuleMessage(L"do broawdcast cache: %d", static_cast<int>(mCache.size()));
        mServer->Broadcast(mCache.data(), static_cast<uint32_t>(mCache.size()), std::string());
        mCache.clear();
    }
}

void PushPipeHelper::OnClientFailed(PushServerHandler& handler) {
    std::lock_guard<std::mutex> lock(mCacheLock);
    handler.mClientConnected = false;
    mCache.clear();
}

void PushPipeHelper::ClientEventHandled() const {
    if (mClientObserver) {
        mClientObserver->OnClientEventHandled();
    }
}
