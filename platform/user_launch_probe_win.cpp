// A stand-in client program for the Windows launcher test: writes its arguments (one "arg=" line each, after
// the program) and its environment ("env=" lines) to the file named by its last argument, and exits with 7.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Narrow(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 1 ? n - 1 : 0), '\0');
    if (n > 1) {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    }
    return out;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 2) {
        return 2;
    }
    std::string record;
    for (int i = 1; i + 1 < argc; ++i) {
        record += "arg=" + Narrow(argv[i]) + "\n";
    }
    if (wchar_t* env = GetEnvironmentStringsW()) {
        for (const wchar_t* e = env; *e != L'\0'; e += wcslen(e) + 1) {
            record += "env=" + Narrow(e) + "\n";
        }
        FreeEnvironmentStringsW(env);
    }
    // Written aside and renamed, so the test never reads half a record.
    const std::wstring path = argv[argc - 1];
    const std::wstring part = path + L".part";
    FILE* f = _wfopen(part.c_str(), L"wb");
    if (f == nullptr) {
        return 3;
    }
    std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
    return MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) ? 7 : 4;
}
