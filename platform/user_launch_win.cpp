// Starting the client program in the active session on Windows: the session user's token, that user's own
// environment block, CreateProcessAsUserW.
#include <windows.h>

#include <userenv.h>
#include <wtsapi32.h>

#include <cstdlib>

#include "platform/user_launch.h"

namespace platform {
namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    }
    return out;
}

std::string Narrow(const wchar_t* text, size_t length) {
    if (length == 0) {
        return std::string();
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    }
    return out;
}

// One argument quoted so that the C runtime's splitting gives it back unchanged.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows: then each is doubled, and the quote escaped.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

std::wstring BuildCommandLine(const std::string& program, const std::vector<std::string>& args) {
    std::wstring line;
    AppendQuoted(line, Wide(program));
    for (const std::string& arg : args) {
        line += L' ';
        AppendQuoted(line, Wide(arg));
    }
    return line;
}

std::optional<UserToken> UserTokenFromHandle(void* primaryToken) {
    if (primaryToken == nullptr) {
        return std::nullopt;
    }
    UserToken out;
    out.token = std::shared_ptr<void>(primaryToken, [](void* h) { CloseHandle(h); });
    void* block = nullptr;
    // The user's own variables only, never the service's.
    if (CreateEnvironmentBlock(&block, primaryToken, FALSE) && block != nullptr) {
        for (const wchar_t* entry = static_cast<const wchar_t*>(block); *entry != L'\0';
             entry += wcslen(entry) + 1) {
            out.environment.push_back(Narrow(entry, wcslen(entry)));
        }
        DestroyEnvironmentBlock(block);
    }
    return out;
}

std::optional<UserToken> GetActiveSessionUserToken(SessionSource& sessions) {
    const std::optional<SessionEntry> session = FirstActiveUserSession(sessions);
    if (!session) {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(session->id.c_str(), &end, 10);
    if (end == session->id.c_str() || *end != '\0') {
        return std::nullopt;
    }
    HANDLE user = nullptr;
    if (!WTSQueryUserToken(id, &user)) {
        return std::nullopt;
    }
    HANDLE primary = nullptr;
    const BOOL ok = DuplicateTokenEx(user, MAXIMUM_ALLOWED, nullptr, SecurityIdentification, TokenPrimary, &primary);
    CloseHandle(user);
    return ok ? UserTokenFromHandle(primary) : std::nullopt;
}

bool LaunchAsUser(const UserToken& token, const std::string& program, const std::vector<std::string>& args,
                  void** process) {
    if (!token.token || program.empty()) {
        return false;
    }
    std::wstring block;
    for (const std::string& entry : token.environment) {
        block += Wide(entry);
        block += L'\0';
    }
    block += L'\0';
    block += L'\0';
    std::wstring line = BuildCommandLine(program, args);
    const std::wstring application = Wide(program);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    wchar_t desktop[] = L"winsta0\\default";
    si.lpDesktop = desktop;
    PROCESS_INFORMATION pi{};
    // No handle inherited; the caller's current directory.
    if (!CreateProcessAsUserW(token.token.get(), application.c_str(), line.data(), nullptr, nullptr, FALSE,
                              CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &si, &pi)) {
        return false;
    }
    CloseHandle(pi.hThread);
    if (process != nullptr) {
        *process = pi.hProcess;
    } else {
        CloseHandle(pi.hProcess);
    }
    return true;
}

bool CreateProcessInActiveSession(const std::string& program, const std::vector<std::string>& args,
                                  SessionSource& sessions) {
    const std::optional<UserToken> token = GetActiveSessionUserToken(sessions);
    return token && LaunchAsUser(*token, program, args);
}

bool CreateProcessInActiveSession(const std::string& program, const std::vector<std::string>& args) {
    const std::shared_ptr<SessionSource> sessions = DefaultSessions();
    return sessions && CreateProcessInActiveSession(program, args, *sessions);
}

}  // namespace platform
