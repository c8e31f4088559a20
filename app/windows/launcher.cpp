// Starts one edition of the program from the Start menu on Windows. The program keeps its
// questionnaire (List.txt, textsFile.txt, about.txt, button.png) in its current folder, and the
// program folder under Program Files is not writable for a user; so every user gets a folder of
// their own, %LOCALAPPDATA%\symptra, filled once from the installed sample. Files already there,
// edited or not, are never replaced. Both editions share that folder, as on Linux.
#include <windows.h>

#include <shlobj.h>

#include <string>

#ifndef SYMPTRA_PROGRAM
#error "SYMPTRA_PROGRAM (the executable the launcher starts, beside it) is not set"
#endif

namespace {

const wchar_t* const SampleFiles[] = {L"List.txt", L"textsFile.txt", L"about.txt", L"button.png"};

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

void Complain(const std::wstring& what)
{
    MessageBoxW(nullptr, what.c_str(), L"" SYMPTRA_PROGRAM, MB_OK | MB_ICONERROR);
}

std::wstring FolderOfThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring LocalAppData()
{
    PWSTR folder = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder)))
        result = folder;
    CoTaskMemFree(folder);
    return result;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Copied under another name first, so that a failed copy never leaves a cut file behind, and
// renamed without replacing, so that a file that appeared meanwhile is kept.
void Seed(const std::wstring& samples, const std::wstring& data, const wchar_t* file)
{
    const std::wstring target = data + L"\\" + file;
    const std::wstring source = samples + L"\\" + file;
    if (Exists(target) || !Exists(source))
        return;
    const std::wstring partial = data + L"\\." + file + L".seeding";
    if (CopyFileW(source.c_str(), partial.c_str(), FALSE))
        MoveFileExW(partial.c_str(), target.c_str(), 0);
    DeleteFileW(partial.c_str());
    if (!Exists(target))
        Complain(L"Cannot copy " + std::wstring(file) + L" to " + data);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring here = FolderOfThisProgram();
    const std::wstring samples = here + L"\\samples"; // as install.cmake lays them out
    const std::wstring appData = LocalAppData();
    if (appData.empty()) {
        Complain(L"Cannot find the folder of local application data");
        return 1;
    }
    const std::wstring data = appData + L"\\symptra";
    if (!CreateDirectoryW(data.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        Complain(L"Cannot create the folder " + data);
        return 1;
    }
    for (const wchar_t* file : SampleFiles)
        Seed(samples, data, file);

    const std::wstring program = here + L"\\" SYMPTRA_PROGRAM;
    std::wstring commandLine = Quoted(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        data.c_str(), &startup, &process)) {
        Complain(L"Cannot start " + program);
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
