#include <windows.h>

#include <gtest/gtest.h>

#include "tests/e2e/tool_driver.h"

namespace lexamber::e2e {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryExA(folder.tool_path().c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module);
  }
  void TearDown() override { FreeLibrary(module); }

  std::string resource_bytes(HRSRC resource) const {
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    return std::string(data, SizeofResource(module, resource));
  }

  std::string version_string(const char* key) const {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\080404B0\\") + key;
    if (!VerQueryValueA(version.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
      return "<none>";
    return value;
  }

  GameFolder folder;
  HMODULE module = nullptr;
  std::string version;
};

TEST_F(ResourcesTest, TheManifestAsksForAdministratorRightsAndCommonControls6AndNothingElse) {
  const HRSRC manifest = FindResourceExA(module, RT_MANIFEST, MAKEINTRESOURCEA(1),
                                         MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  ASSERT_TRUE(manifest);
  const std::string text = resource_bytes(manifest);

  for (const char* part :
       {"<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">",
        "processorArchitecture=\"x86\"", "version=\"5.2.0.0\"", "type=\"win32\"",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
        "processorArchitecture=\"x86\" "
        "publicKeyToken=\"6595b64144ccf1df\" language=\"*\"",
        "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">",
        "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  for (const char* absent : {"dpiAware", "dpiAwareness", "supportedOS", "compatibility"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

TEST_F(ResourcesTest, TheVersionBlockIsChineseWithTheToolsNamesAndVersion) {
  EXPECT_TRUE(FindResourceExA(module, RT_VERSION, MAKEINTRESOURCEA(1), 2052));
  version.resize(GetFileVersionInfoSizeA(folder.tool_path().c_str(), nullptr));
  ASSERT_FALSE(version.empty());
  ASSERT_TRUE(GetFileVersionInfoA(folder.tool_path().c_str(), 0, static_cast<DWORD>(version.size()),
                                  version.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(version.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS | fixed->dwFileDateLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(version.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0804);
  EXPECT_EQ(translation[1], 0x04B0);

  EXPECT_EQ(version_string("FileVersion"), "1.2.0.0");
  EXPECT_EQ(version_string("FileDescription"), "Lexamber");
  EXPECT_EQ(version_string("ProductName"), "Lexamber");
  EXPECT_EQ(version_string("ProductVersion"), "1.2.0.0");
  EXPECT_EQ(version_string("CompanyName"), "Corvane");
  EXPECT_EQ(version_string("Comments"), "Lexamber");
}

TEST_F(ResourcesTest, TheIconGroupHoldsOne256PixelImageAt32Bits) {
#pragma pack(push, 2)
  struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bit_count;
    DWORD bytes;
    WORD id;
  };
  struct Group {
    WORD reserved, type, count;
    GroupEntry entries[1];
  };
#pragma pack(pop)
  const HRSRC group = FindResourceA(module, "DEFAULT_ICON", RT_GROUP_ICON);
  ASSERT_TRUE(group);
  const std::string bytes = resource_bytes(group);
  ASSERT_EQ(bytes.size(), sizeof(Group));
  const auto* header = reinterpret_cast<const Group*>(bytes.data());
  EXPECT_EQ(header->type, 1);
  ASSERT_EQ(header->count, 1);
  EXPECT_EQ(header->entries[0].width, 0) << "256 pixels are written as 0";
  EXPECT_EQ(header->entries[0].height, 0);
  EXPECT_EQ(header->entries[0].bit_count, 32);

  const HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(header->entries[0].id), RT_ICON);
  ASSERT_TRUE(image);
  const HICON icon = CreateIconFromResourceEx(
      reinterpret_cast<BYTE*>(const_cast<char*>(resource_bytes(image).data())),
      SizeofResource(module, image), TRUE, 0x00030000, 256, 256, 0);
  ASSERT_TRUE(icon);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bitmap{};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 256);
  EXPECT_EQ(bitmap.bmHeight, 256);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

}  // namespace
}  // namespace lexamber::e2e
