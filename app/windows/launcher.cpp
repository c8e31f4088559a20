// Starts one edition of the program from the Start menu on Windows. The program keeps its
// questionnaire (List.txt, textsFile.txt, about.txt, button.png) in its current folder.
// - When the installer stored a questionnaire folder for the machine (QuestionnaireFolder under
//   HKLM\Software\Symptra), every user starts there: a local folder, a mapped drive or a UNC
//   path (\\server\share\folder; no step here needs a drive letter). A folder that cannot be
//   reached is reported and nothing is started or created anywhere else. It is filled from the
//   installed sample only when it holds none of the four files and can be written; a
//   questionnaire already there is never touched.
// - Otherwise every user gets a folder of their own, %LOCALAPPDATA%\symptra, filled once from the
//   installed sample; files already there, edited or not, are never replaced.
// - A kiosk's setting ResetMinutes (beside QuestionnaireFolder) is handed to the program as
//   SYMPTRA_RESET_MINUTES: the minutes without input after which it forgets the last patient.
// Both editions share the folder, as on Linux.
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

std::wstring Guillemets(const std::wstring& text)
{
    return L"«" + text + L"»";
}

void Complain(const std::wstring& what)
{
    MessageBoxW(nullptr, what.c_str(), L"Опросник «Симптра»", MB_OK | MB_ICONERROR);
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

// A setting the installer stored for every user of the machine, in the 64-bit view of the
// registry where the installer writes, without the blanks around it; empty when none is set.
std::wstring MachineSetting(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Symptra", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return {};
    std::wstring value;
    DWORD bytes = 0;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) ==
            ERROR_SUCCESS &&
        bytes > sizeof(wchar_t)) {
        value.resize(bytes / sizeof(wchar_t));
        if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) ==
            ERROR_SUCCESS)
            value.resize(wcsnlen(value.c_str(), value.size()));
        else
            value.clear();
    }
    RegCloseKey(key);
    const size_t first = value.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return value.substr(first, value.find_last_not_of(L" \t") - first + 1);
}

// The questionnaire folder; separators at its end (but that of a drive's root) are dropped.
std::wstring MachineQuestionnaireFolder()
{
    std::wstring folder = MachineSetting(L"QuestionnaireFolder");
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

// A kiosk's minutes without input after which the program forgets the last patient, handed to
// it in its environment; a value that is not a whole number is no setting.
void HandOnResetMinutes()
{
    const std::wstring minutes = MachineSetting(L"ResetMinutes");
    const bool number = !minutes.empty() && minutes.size() <= 6 &&
                        minutes.find_first_not_of(L"0123456789") == std::wstring::npos;
    SetEnvironmentVariableW(L"SYMPTRA_RESET_MINUTES", number ? minutes.c_str() : nullptr);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder that exists and whose list of files this user may read.
bool Reachable(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return false;
    FindClose(listing);
    return true;
}

// Copied under another name first, so that a failed copy never leaves a cut file behind, and
// renamed without replacing, so that a file that appeared meanwhile is kept. True when the file
// is there afterwards.
bool Seed(const std::wstring& samples, const std::wstring& data, const wchar_t* file)
{
    const std::wstring target = data + L"\\" + file;
    const std::wstring source = samples + L"\\" + file;
    if (Exists(target) || !Exists(source))
        return true;
    const std::wstring partial = data + L"\\." + file + L".seeding";
    if (CopyFileW(source.c_str(), partial.c_str(), FALSE))
        MoveFileExW(partial.c_str(), target.c_str(), 0);
    DeleteFileW(partial.c_str());
    return Exists(target);
}

// The machine's shared folder, checked and, when it holds no questionnaire, filled; false after
// a complaint.
bool PrepareSharedFolder(const std::wstring& samples, const std::wstring& data)
{
    if (!Reachable(data)) {
        Complain(L"Папка опросника " + Guillemets(data) +
                 L" недоступна: нет такой папки или нет прав на её чтение.\n\nПроверьте, "
                 L"включён ли сервер и подключена ли папка, или обратитесь к администратору.");
        return false;
    }
    for (const wchar_t* file : SampleFiles) {
        if (Exists(data + L"\\" + file))
            return true;
    }
    for (const wchar_t* file : SampleFiles) {
        if (!Seed(samples, data, file)) {
            Complain(L"В папке " + Guillemets(data) +
                     L" нет опросника, а записать в неё образец не удалось.\n\nОбратитесь к "
                     L"администратору.");
            return false;
        }
    }
    return true;
}

// The user's own folder, made and filled with the files it lacks; false after a complaint.
bool PrepareOwnFolder(const std::wstring& samples, std::wstring& data)
{
    const std::wstring appData = LocalAppData();
    if (appData.empty()) {
        Complain(L"Не удалось найти папку локальных данных приложений (LOCALAPPDATA).");
        return false;
    }
    data = appData + L"\\symptra";
    if (!CreateDirectoryW(data.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        Complain(L"Не удалось создать папку " + Guillemets(data) + L".");
        return false;
    }
    for (const wchar_t* file : SampleFiles) {
        if (!Seed(samples, data, file))
            Complain(L"Не удалось скопировать " + Guillemets(file) + L" в папку " +
                     Guillemets(data) + L".");
    }
    return true;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring here = FolderOfThisProgram();
    const std::wstring samples = here + L"\\samples"; // as install.cmake lays them out
    std::wstring data = MachineQuestionnaireFolder();
    if (data.empty() ? !PrepareOwnFolder(samples, data) : !PrepareSharedFolder(samples, data))
        return 1;

    // The program inherits the launcher's current folder. Handed to CreateProcessW instead, a UNC
    // path is refused by Wine, which then starts the program in the Windows folder.
    if (!SetCurrentDirectoryW(data.c_str())) {
        Complain(L"Папка опросника " + Guillemets(data) + L" недоступна.");
        return 1;
    }
    HandOnResetMinutes();
    const std::wstring program = here + L"\\" SYMPTRA_PROGRAM;
    std::wstring commandLine = Quoted(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        Complain(L"Не удалось запустить " + Guillemets(program) + L" в папке " + Guillemets(data) +
                 L".");
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
