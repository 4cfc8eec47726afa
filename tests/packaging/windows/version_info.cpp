// Prints the version resource of the program named by its argument, one
// `Name=value` a line, the way Windows reads it: the fixed version numbers,
// then the strings of the first language and code page the file lists.
// Output is UTF-8 with bare line feeds, so that it compares byte for byte.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

std::string FourPart(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) +
         "." + std::to_string(LOWORD(low));
}

std::string Hex4(unsigned value) {
  char text[5];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
  return text;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fputs("usage: tvane_version_info <program.exe>\n", stderr);
    return 2;
  }
  const wchar_t* path = argv[1];
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) {
    std::fprintf(stderr, "GetFileVersionInfoSizeW failed: %lu\n", ::GetLastError());
    return 1;
  }
  std::vector<unsigned char> block(size);
  if (!::GetFileVersionInfoW(path, 0, size, block.data())) {
    std::fprintf(stderr, "GetFileVersionInfoW failed: %lu\n", ::GetLastError());
    return 1;
  }

  std::string out;
  void* value = nullptr;
  UINT length = 0;
  if (::VerQueryValueW(block.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    out += "FILEVERSION=" + FourPart(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + "\n";
    out += "PRODUCTVERSION=" + FourPart(fixed->dwProductVersionMS, fixed->dwProductVersionLS) + "\n";
    out += std::string("FILETYPE=") + (fixed->dwFileType == VFT_APP ? "application" : "other") + "\n";
  } else {
    out += "FILEVERSION=<missing>\n";
  }

  // Readers take the strings of the language and code page pairs listed in
  // Translation; the first pair is the one Explorer shows.
  std::string pair;
  if (::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    const auto* words = static_cast<const WORD*>(value);
    pair = Hex4(words[0]) + Hex4(words[1]);
    out += "Translation=" + pair + "\n";
  } else {
    out += "Translation=<missing>\n";
  }
  const wchar_t* const names[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                                  L"InternalName",     L"LegalCopyright",  L"OriginalFilename",
                                  L"ProductName",      L"ProductVersion"};
  for (const wchar_t* name : names) {
    const std::wstring query = L"\\StringFileInfo\\" + std::wstring(pair.begin(), pair.end()) + L"\\" + name;
    out += ToUtf8(name) + "=";
    if (!pair.empty() && ::VerQueryValueW(block.data(), query.c_str(), &value, &length) && length > 0) {
      out += ToUtf8(static_cast<const wchar_t*>(value));
    } else {
      out += "<missing>";
    }
    out += "\n";
  }

  DWORD written = 0;
  const bool ok = ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
                              &written, nullptr) &&
                  written == out.size();
  ::LocalFree(argv);
  return ok ? 0 : 1;
}
