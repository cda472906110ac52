// The Windows end-to-end run's eyes on the built program, through the system's own calls:
//
//   program_probe icon <exe>           the icon group's sizes, the icons Explorer extracts and
//                                      the colours of the 32- and 256-pixel images
//   program_probe version <exe>        the fixed version and each language's strings
//   program_probe comctl32 <exe name>  where the running program loaded its common controls from
//   program_probe shortcut <lnk>       the target a shortcut starts
//   program_probe install <msi> <properties>
//                                      installs with the basic interface: each message box it
//                                      shows the user, answered, and its result
//
// Each prints "key value" lines, UTF-8, for the script to compare.

#include "tests/win32/IconPixels.h"

#include <windows.h>

#include <msi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

void Print(const std::string& key, const std::string& value) {
    std::printf("%s %s\n", key.c_str(), value.c_str());
}

// RT_GROUP_ICON, in the wide calls' form.
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);

// How many colours an icon's image holds: the pixel art has its palette's few, a size drawn at
// its own resolution the shades of its smoothed edges.
size_t Colours(HICON icon, int size) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(size_t(size) * size);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, UINT(size), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    std::sort(pixels.begin(), pixels.end());
    return size_t(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

int Icon(const std::wstring& path) {
    Print("icons", std::to_string(ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0)));
    HICON large = nullptr;
    HICON small = nullptr;
    ExtractIconExW(path.c_str(), 0, &large, &small, 1);
    Print("large", std::to_string(IconWidth(large)));
    Print("small", std::to_string(IconWidth(small)));

    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC group = module ? FindResourceW(module, MAKEINTRESOURCEW(128), kGroupIcon) : nullptr;
    if (!group)
        return 1;
    const auto* header = static_cast<const WORD*>(LockResource(LoadResource(module, group)));
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 3);
    std::string sizes;
    for (WORD i = 0; i < header[2]; ++i)
        sizes += (i ? " " : "") + std::to_string(entries[i].width ? entries[i].width : 256);
    Print("sizes", sizes);
    for (int size : {32, 256}) {
        auto* image = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0));
        Print("colours" + std::to_string(size), std::to_string(Colours(image, size)));
    }
    return 0;
}

std::string FileVersion(const std::wstring& path, std::vector<BYTE>& data) {
    DWORD unused = 0;
    data.resize(GetFileVersionInfoSizeW(path.c_str(), &unused));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (data.empty() || !GetFileVersionInfoW(path.c_str(), 0, DWORD(data.size()), data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
        return {};
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionLS));
}

int Version(const std::wstring& path) {
    std::vector<BYTE> data;
    const std::string fixed = FileVersion(path, data);
    if (fixed.empty())
        return 1;
    Print("fixed", fixed);
    struct Translation {
        WORD language, codePage;
    }* translations = nullptr;
    UINT length = 0;
    VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                   reinterpret_cast<void**>(&translations), &length);
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        wchar_t block[16];
        swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
        for (const wchar_t* name : {L"FileVersion", L"ProductVersion", L"ProductName",
                                    L"FileDescription", L"LegalCopyright"}) {
            wchar_t* value = nullptr;
            UINT size = 0;
            const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
            if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &size))
                Print(Utf8(block) + "." + Utf8(name), Utf8(value));
        }
    }
    return 0;
}

DWORD ProcessId(const std::wstring& name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD id = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !id;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0)
            id = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return id;
}

int Comctl32(const std::wstring& program) {
    const DWORD id = ProcessId(program);
    if (!id)
        return 1;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id);
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot, &entry); more;
         more = Module32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szModule, L"comctl32.dll") == 0)
            Print("comctl32", Utf8(entry.szExePath));
    }
    CloseHandle(snapshot);
    return 0;
}

int Shortcut(const std::wstring& path) {
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t target[MAX_PATH] = L"";
    const bool read =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0));
    if (file)
        file->Release();
    if (link)
        link->Release();
    if (!read)
        return 1;
    Print("target", Utf8(target));
    return 0;
}

struct Installation {
    std::wstring package, properties;
    UINT result = 0;
};

DWORD WINAPI RunInstallation(void* parameter) {
    auto* installation = static_cast<Installation*>(parameter);
    installation->result =
        MsiInstallProductW(installation->package.c_str(), installation->properties.c_str());
    return 0;
}

// A message box of this process's (the installer shows its own in the caller's process): its
// text, from the static control every message box has, and then its OK.
BOOL CALLBACK AnswerMessageBox(HWND window, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t windowClass[8] = L"";
    GetClassNameW(window, windowClass, 8);
    if (process != GetCurrentProcessId() || lstrcmpW(windowClass, L"#32770") != 0 ||
        !IsWindowVisible(window))
        return TRUE;
    wchar_t text[1024] = L"";
    GetDlgItemTextW(window, 0xFFFF, text, 1024);
    Print("message", Utf8(text));
    SendMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// The installer's basic interface, as a user would see it: its message boxes, answered.
int Install(const std::wstring& package, const std::wstring& properties) {
    MsiSetInternalUI(INSTALLUILEVEL_BASIC, nullptr);
    Installation installation{package, properties};
    HANDLE thread = CreateThread(nullptr, 0, RunInstallation, &installation, 0, nullptr);
    if (!thread)
        return 1;
    while (WaitForSingleObject(thread, 200) == WAIT_TIMEOUT)
        EnumWindows(AnswerMessageBox, 0);
    CloseHandle(thread);
    Print("result", std::to_string(installation.result));
    return 0;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 4 && std::wstring(argv[1]) == L"install")
        return Install(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: program_probe icon|version|comctl32|shortcut <path>\n"
                             "       program_probe install <msi> <properties>\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const std::wstring path = argv[2];
    if (command == L"icon")
        return Icon(path);
    if (command == L"version")
        return Version(path);
    if (command == L"comctl32")
        return Comctl32(path);
    if (command == L"shortcut")
        return Shortcut(path);
    return 2;
}
