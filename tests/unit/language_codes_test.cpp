#include "workflow/language_codes.h"

#include <gtest/gtest.h>

#include "tests/unit/fakes.h"

namespace lexamber {
namespace {

TEST(LanguageCodeOf, RemovesEveryMarkerInOrderIgnoringAsciiCase) {
  const struct {
    const char* file_name;
    const char* code;
  } cases[] = {
      {"GDFBinary_en_US.dll", "en_US"},
      {"GDFBinary_en_US_64.dll", "en_US"},
      {"GDFBINARY_de_DE.DLL", "de_DE"},
      {"gdfbinary_zh_TW_64.DLL", "zh_TW"},
      {"fr_FR_eula.rtf", "fr_FR"},
      {"EN_us_EULA.RTF", "EN_us"},
      {"GDFBinary_ja_JP.dll.dll", "ja_JP"},
      {"GDFBinary_.dll", ""},
      {"", ""},
      // No look-back: the occurrence that forms once the inner one is gone stays.
      {"GDFGDFBinary_Binary_x.dll", "GDFBinary_x"},
      // A marker in the middle of a name goes as well.
      {"a.dllb", "ab"},
      {"GDFBinary_x_eula.rtf.dll", "x"},
      // The trailing byte 0x5F of a double-byte character is not the start of "_64.dll".
      {"GDFBinary_\x81\x5F"
       "64.dll",
       "\x81\x5F"
       "64"},
      // Double-byte letters keep their bytes; only A to Z fold.
      {"GDFBinary_\xD6\xD0\xCE\xC4.dll", "\xD6\xD0\xCE\xC4"},
      // A lone byte from 0x80 up takes the next byte with it, so ".DLL" loses its dot.
      {"GDFBinary_\xC4.DLL", "\xC4.DLL"},
      // Fewer bytes than a marker at the end stay as they are.
      {"GDFBinary_x.dl", "x.dl"},
  };
  for (const auto& c : cases) EXPECT_EQ(language_code_of(c.file_name), c.code) << c.file_name;
}

class FindLanguageCodes : public ::testing::Test {
 protected:
  static constexpr char kRunDirectory[] = "C:\\Games\\Example";
  static constexpr char kRunDirectorySource[] = "C:\\Games\\Example\\GDFBinary_*.dll";
  static constexpr char kInstallerSource[] = "C:\\Games\\Example\\__Installer\\GDFBinary_*.dll";
  static constexpr char kEulaSource[] = "C:\\Games\\Example\\Support\\eula\\*_eula.rtf";

  testing::Journal journal;
  testing::FakePlatform platform{journal, kRunDirectory};
};

TEST_F(FindLanguageCodes, TakesTheFirstSourceThatHoldsAFileAndLooksNoFurther) {
  platform.listings[kRunDirectorySource] = {"GDFBinary_en_US.dll"};
  platform.listings[kInstallerSource] = {"GDFBinary_de_DE.dll"};

  EXPECT_EQ(find_language_codes(platform), std::vector<std::string>{"en_US"});
  EXPECT_EQ(platform.listed_patterns, std::vector<std::string>{kRunDirectorySource});
  EXPECT_EQ(platform.listings_ended, 1);
}

TEST_F(FindLanguageCodes, FallsThroughToTheEulaFolder) {
  platform.listings[kEulaSource] = {"fr_FR_eula.rtf", "EN_us_EULA.RTF"};

  EXPECT_EQ(find_language_codes(platform), (std::vector<std::string>{"fr_FR", "EN_us"}));
  EXPECT_EQ(platform.listed_patterns,
            (std::vector<std::string>{kRunDirectorySource, kInstallerSource, kEulaSource}));
}

TEST_F(FindLanguageCodes, KeepsTheListingOrderDuplicatesAndEmptyCodes) {
  platform.listings[kInstallerSource] = {"GDFBinary_zh_TW.dll", "GDFBinary_.dll",
                                         "GDFBinary_en_US.dll", "GDFBinary_en_US_64.dll",
                                         "GDFBinary_zh_TW_64.dll"};

  EXPECT_EQ(find_language_codes(platform),
            (std::vector<std::string>{"zh_TW", "", "en_US", "en_US", "zh_TW"}));
}

TEST_F(FindLanguageCodes, IsEmptyWhenNoSourceHoldsAFile) {
  EXPECT_TRUE(find_language_codes(platform).empty());
  EXPECT_EQ(platform.listed_patterns.size(), 3u);
  EXPECT_EQ(platform.listings_ended, 1);
}

}  // namespace
}  // namespace lexamber
