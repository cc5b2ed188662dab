// Each DLL names the release where Windows shows it: the version resource
// (a file's properties) and the PE image version.
#include <windows.h>
// windows.h first
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmoor/gpu.h"
#include "velmoor/raster.h"

namespace velmoor::test {
namespace {

// Each row's name is used twice: to find the loaded module and as the exact OriginalFilename
// expected in its resource, so spelling and case matter.
struct Library {
  const wchar_t* fileName;
  const void* anyExport;  // keeps the import, so the DLL is loaded
};
const Library kLibraries[] = {
    {L"VelmoorRaster.dll", reinterpret_cast<const void*>(&VelmoorRaster_RenderCommands)},
    {L"VelmoorGpu.dll", reinterpret_cast<const void*>(&VelmoorGpu_RenderCommands)},
};

// Widens char by char, which is right only for ASCII text such as a version number.
std::wstring Widen(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

TEST(VersionResource, NamesTheReleaseInEachDll) {
  for (const Library& library : kLibraries) {
    SCOPED_TRACE(testing::Message() << library.fileName);
    // Finds a module already in the process without loading it or taking a reference, so there is
    // nothing to free.
    const HMODULE module = GetModuleHandleW(library.fileName);
    ASSERT_NE(module, nullptr);
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, info.data()));

    // VerQueryValueW hands back pointers into info, so info must outlive fixed and every lookup
    // below.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    // MAKELONG takes the low word first: release 2.3.1 gives high 0x00020003 and low 0x00010000,
    // the fourth part staying 0.
    const DWORD high = MAKELONG(VELMOOR_VERSION_MINOR, VELMOOR_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, VELMOOR_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    // Looks in a single language and code page block. A missing string comes back empty, so the
    // comparisons below fail instead of reading through null.
    const auto text = [&](const wchar_t* name) {
      wchar_t* value = nullptr;
      UINT chars = 0;
      const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
      if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) || value == nullptr) return std::wstring();
      return std::wstring(value);
    };
    EXPECT_EQ(text(L"FileVersion"), Widen(VELMOOR_VERSION_STRING));
    EXPECT_EQ(text(L"ProductVersion"), Widen(VELMOOR_VERSION_STRING));
    EXPECT_EQ(text(L"ProductName"), L"Velmoor");
    EXPECT_EQ(text(L"OriginalFilename"), library.fileName);
    // With start position 0, rfind can match only at the very beginning, making this a prefix
    // test.
    EXPECT_EQ(text(L"LegalCopyright").rfind(L"Copyright ", 0), 0u);
    EXPECT_FALSE(text(L"FileDescription").empty());
  }
}

TEST(ImageVersion, IsTheMajorAndMinorVersion) {
  for (const Library& library : kLibraries) {
    SCOPED_TRACE(testing::Message() << library.fileName);
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(library.fileName));
    ASSERT_NE(base, nullptr);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // A module handle is the address the image is mapped at, and e_lfanew is the NT headers'
    // offset from there.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.MajorImageVersion, VELMOOR_VERSION_MAJOR);
    EXPECT_EQ(nt->OptionalHeader.MinorImageVersion, VELMOOR_VERSION_MINOR);
  }
}

}  // namespace
}  // namespace velmoor::test
