// Lists the products that Windows Installer has installed for the current
// user and for the machine, one a line: the product name, its version and
// the scope it was installed in ("user" or "machine"), separated by tabs,
// sorted. The installer tests read it to tell a per-user install from a
// per-machine one, which the list of installed programs does not show.
// Output is UTF-8 with bare line feeds, so that it compares byte for byte.
#include <windows.h>

#include <msi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
  return bytes;
}

// One property of an installed product; empty when it cannot be read.
std::wstring ProductProperty(const wchar_t* productCode, MSIINSTALLCONTEXT context, const wchar_t* property) {
  DWORD length = 0;
  if (::MsiGetProductInfoExW(productCode, nullptr, context, property, nullptr, &length) != ERROR_SUCCESS) {
    return {};
  }
  std::wstring value(length + 1, L'\0');
  ++length;
  if (::MsiGetProductInfoExW(productCode, nullptr, context, property, value.data(), &length) != ERROR_SUCCESS) {
    return {};
  }
  value.resize(length);
  return value;
}

}  // namespace

int main() {
  std::vector<std::string> lines;
  for (DWORD index = 0;; ++index) {
    wchar_t productCode[39] = {};
    MSIINSTALLCONTEXT context = MSIINSTALLCONTEXT_NONE;
    // No user SID: the current user's products, and the machine's.
    const UINT status = ::MsiEnumProductsExW(nullptr, nullptr, MSIINSTALLCONTEXT_ALL, index, productCode,
                                             &context, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) {
      std::fprintf(stderr, "MsiEnumProductsExW failed: %u\n", status);
      return 1;
    }
    const char* scope = context == MSIINSTALLCONTEXT_MACHINE ? "machine" : "user";
    lines.push_back(ToUtf8(ProductProperty(productCode, context, L"ProductName")) + "\t" +
                    ToUtf8(ProductProperty(productCode, context, L"VersionString")) + "\t" + scope);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  DWORD written = 0;
  const bool ok = ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
                              &written, nullptr) &&
                  written == out.size();
  return ok ? 0 : 1;
}
