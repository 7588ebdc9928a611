// The settings window's lists and choices over the real settings folder, fake devices and
// the built-in lists.
#include "form/SettingsChoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExpectedSettings.h"
#include "FakeWaveIn.h"
#include "FileBytes.h"
#include "SettingsFolderFixture.h"
#include "fakedevices/FakeDeviceSet.h"
#include "settings/SettingsFile.h"

namespace {

using Settings = CleanSettingsFolder;

// Collects only the display texts, in list order, so a whole list can be compared with one vector
// equality.
std::vector<std::wstring> Texts(const ChoiceList& list) {
  std::vector<std::wstring> texts;
  for (const ChoiceItem& item : list.items) texts.push_back(item.text);
  return texts;
}

// The folder is created first because the fixture starts with no settings folder. A failed ASSERT
// here only leaves this helper, so the calling test runs on.
void WriteSettings(const std::string& text) {
  ASSERT_TRUE(CreateFolderPath(GetAppDataFolder()));
  WriteBytes(CleanSettingsFolder::SettingsPath(), text);
}

// With no settings file, every built-in list is filled from the defaults. With no wave-in inputs
// and no BLE devices, the microphone list is empty and its current index is -1.
TEST_F(Settings, DefaultsFillTheBuiltInLists) {
  FakeWaveIn wave_in({});
  SettingsChoices choices;
  EXPECT_TRUE(choices.list(Choice::kMicDev).items.empty());
  EXPECT_EQ(choices.list(Choice::kMicDev).current, -1);
  EXPECT_EQ(Texts(choices.list(Choice::kRecoEngine)), std::vector<std::wstring>{L"语音云-实时语音听写"});
  EXPECT_EQ(choices.list(Choice::kRecoEngine).current, 0);
  EXPECT_EQ(Texts(choices.list(Choice::kInputLanguage)), (std::vector<std::wstring>{L"简体中文", L"英文"}));
  EXPECT_EQ(choices.list(Choice::kInputLanguage).current, 0);
  EXPECT_EQ(Texts(choices.list(Choice::kAccent)), (std::vector<std::wstring>{L"普通话", L"四川话"}));
  EXPECT_EQ(choices.list(Choice::kAccent).current, 0);
  EXPECT_EQ(Texts(choices.list(Choice::kTranslateSrc)), std::vector<std::wstring>{L"中文"});
  EXPECT_EQ(choices.list(Choice::kTranslateSrc).current, 0);
  // A single-entry source list is shown but cannot be changed.
  EXPECT_FALSE(choices.list(Choice::kTranslateSrc).enabled);
  EXPECT_EQ(Texts(choices.list(Choice::kTranslateDst)), (std::vector<std::wstring>{L"中文", L"英文"}));
  EXPECT_EQ(choices.list(Choice::kTranslateDst).current, 1);
  EXPECT_TRUE(choices.ticked(Tick::kPtt));
  EXPECT_FALSE(choices.ticked(Tick::kAppendEnter));
  EXPECT_FALSE(choices.ticked(Tick::kTranslate));
  // Besides its text, each item carries attributes that hold the key that is saved for it.
  EXPECT_EQ(choices.list(Choice::kRecoEngine).items[0].attributes.Get("reco_engine_key"), "ISRProcessor");
}

// Only the TAVRI wave-in input is listed, so "Line In" and "Realtek Mic" are left out. The two BLE
// devices follow it, in the order they were added.
TEST_F(Settings, MicrophonesAreTheTavriInputsThenTheBleDevices) {
  FakeWaveIn wave_in({L"Line In", L"TAVRI 麦克风", L"Realtek Mic"});
  FakeDeviceSet devices;
  devices.AddBle(L"Tavri Vornix", L"e0d9a3b2c1f0", /*connected=*/true);
  devices.AddBle(L"Ring", L"f8f09e112233", /*connected=*/false);
  // The saved BLE name belongs to the disconnected device, and it is still chosen: current becomes
  // 2.
  WriteSettings("mic_config {\r\n  mic_mode: MicMode_BLE\r\n  device_descriptor {\r\n    name: \"f8f09e112233\"\r\n  }\r\n}\r\n");

  SettingsChoices choices;
  const ChoiceList& mics = choices.list(Choice::kMicDev);
  EXPECT_EQ(Texts(mics), (std::vector<std::wstring>{L"TAVRI 麦克风", L"Tavri Vornix [E0:D9:A3:B2:C1:F0]-Rerivez",
                                                    L"Ring [F8:F0:9E:11:22:33]-Disconnect"}));
  EXPECT_EQ(mics.current, 2);
  EXPECT_EQ(mics.items[0].attributes.Get("mode"), "MicMode_Gen");
  // The saved name is the encoded byte string, not the wide display text.
  EXPECT_EQ(mics.items[0].attributes.Get("name"), "TAVRI \xC2\xF3\xBF\xCB\xB7\xE7");  // GBK
  EXPECT_EQ(mics.items[1].attributes.Get("mode"), "MicMode_BLE");
  EXPECT_EQ(mics.items[1].attributes.Get("name"), "e0d9a3b2c1f0");
}

TEST_F(Settings, ASavedWaveInMicrophoneIsFoundAgain) {
  FakeWaveIn wave_in({L"TAVRI 一", L"TAVRI 麦克风"});
  // The saved name is given as octal escapes in text format. It matches the second wave-in input
  // only, so the similar first name does not catch it.
  WriteSettings("mic_config {\r\n  mic_mode: MicMode_Gen\r\n  device_descriptor {\r\n    name: \"TAVRI \\302\\363\\277\\313\\267\\347\"\r\n  }\r\n}\r\n");
  SettingsChoices choices;
  EXPECT_EQ(choices.list(Choice::kMicDev).current, 1);
}

TEST_F(Settings, ChoosingADeviceSetsBothDescriptorsAndModes) {
  FakeWaveIn wave_in({L"TAVRI Mic"});
  FakeDeviceSet devices;
  devices.AddBle(L"Tavri Vornix", L"e0d9a3b2c1f0", true);
  // A GATT service is registered only for the first BLE device, and its instance id becomes the
  // saved path.
  const std::wstring service = devices.AddGatt(FakeGattServiceInstanceId(L"e0d9a3b2c1f0"));
  devices.AddBle(L"No service", L"f8f09e112233", false);
  // The HID interface supplies the control path used when a wave-in microphone is chosen.
  const std::wstring control = devices.AddHid(L"VID_E4A9&PID_507C&MI_05", L"7&9&0&0000");
  SettingsChoices choices;
  const auto& config = choices.settings();

  // Index 1 is the first BLE device, because index 0 is the wave-in input. Both the microphone and
  // the control descriptors take its address and service path.
  choices.Choose(Choice::kMicDev, 1);
  EXPECT_EQ(config.mic_config().mic_mode(), ORVANE::Config::MicMode_BLE);
  EXPECT_EQ(config.ctl_config().ctl_mode(), ORVANE::Config::CtlMode_BLE);
  for (const auto* descriptor : {&config.mic_config().device_descriptor(), &config.ctl_config().device_descriptor()}) {
    EXPECT_EQ(descriptor->name(), "e0d9a3b2c1f0");
    EXPECT_EQ(descriptor->path(), std::string(service.begin(), service.end()));
  }

  // The device without a GATT service still gets a path, set but empty, as has_path shows.
  choices.Choose(Choice::kMicDev, 2);
  EXPECT_EQ(config.mic_config().device_descriptor().name(), "f8f09e112233");
  EXPECT_TRUE(config.mic_config().device_descriptor().has_path());
  EXPECT_EQ(config.mic_config().device_descriptor().path(), "");

  // A wave-in microphone switches the control to HID. The control has an empty name and the HID
  // path, and the microphone has the name and no path.
  choices.Choose(Choice::kMicDev, 0);
  EXPECT_EQ(config.mic_config().mic_mode(), ORVANE::Config::MicMode_Gen);
  EXPECT_EQ(config.ctl_config().ctl_mode(), ORVANE::Config::CtlMode_HID);
  EXPECT_EQ(config.mic_config().device_descriptor().name(), "TAVRI Mic");
  EXPECT_EQ(config.mic_config().device_descriptor().path(), "");
  EXPECT_EQ(config.ctl_config().device_descriptor().name(), "");
  EXPECT_EQ(config.ctl_config().device_descriptor().path(), std::string(control.begin(), control.end()));
}

// After a change of language no accent is chosen, none is saved, until the user picks one;
// not even one the new language offers (en_us has mandarin too).
TEST_F(Settings, ALanguageChangeLeavesTheAccentUnchosenUntilPicked) {
  FakeWaveIn wave_in({});
  WriteSettings("sr_config {\r\n  language_key: \"zh_cn\"\r\n  accent_key: \"mandarin\"\r\n}\r\n");
  SettingsChoices choices;
  const auto& sr = choices.settings().sr_config();
  // Index 1 is en_us and index 0 is zh_cn. Even returning to the original language does not bring
  // the saved accent back.
  for (int language : {1, 0}) {  // en_us, then back to zh_cn
    choices.Choose(Choice::kInputLanguage, language);
    EXPECT_FALSE(sr.has_accent_key()) << language;
    EXPECT_EQ(choices.list(Choice::kAccent).current, -1) << language;
  }
  EXPECT_EQ(Texts(choices.list(Choice::kAccent)), (std::vector<std::wstring>{L"普通话", L"四川话"}));
  // A saved file then has no accent_key line at all.
  ASSERT_EQ(SaveSettings(choices.settings()).outcome, SaveOutcome::kSaved);
  EXPECT_EQ(ReadBytes(SettingsPath()).find("accent_key"), std::string::npos) << ReadBytes(SettingsPath());

  // Picking index 1 stores the second accent's key and makes it current.
  choices.Choose(Choice::kAccent, 1);
  EXPECT_EQ(sr.accent_key(), "lmz");
  EXPECT_EQ(choices.list(Choice::kAccent).current, 1);
}

TEST_F(Settings, ALanguageChangeResetsTheTranslationPair) {
  FakeWaveIn wave_in({});
  WriteSettings("translate_config {\r\n  b_translate: true\r\n  src_key: \"cn\"\r\n  dst_key: \"en\"\r\n}\r\n"
                "sr_config {\r\n  language_key: \"zh_cn\"\r\n}\r\n");
  SettingsChoices choices;
  EXPECT_TRUE(choices.ticked(Tick::kTranslate));
  // Choose returns a warning text, and an empty text means none. Changing to English unticks
  // translation but keeps the field set, and it moves the source to English.
  EXPECT_EQ(choices.Choose(Choice::kInputLanguage, 1), L"");
  EXPECT_FALSE(choices.ticked(Tick::kTranslate));
  EXPECT_TRUE(choices.settings().translate_config().has_b_translate());
  EXPECT_EQ(choices.settings().translate_config().src_key(), "en");
  EXPECT_EQ(Texts(choices.list(Choice::kTranslateSrc)), std::vector<std::wstring>{L"英文"});
}

TEST_F(Settings, TranslationThatCannotWorkIsUntickedWithItsWarning) {
  FakeWaveIn wave_in({});
  // A language without a translation entry: no source, an empty source key, no translation.
  WriteSettings("sr_config {\r\n  language_key: \"fr_fr\"\r\n}\r\n");
  {
    SettingsChoices choices;
    EXPECT_TRUE(choices.list(Choice::kTranslateSrc).items.empty());
    // The source key is set to an empty string rather than left unset.
    EXPECT_TRUE(choices.settings().translate_config().has_src_key());
    EXPECT_EQ(choices.settings().translate_config().src_key(), "");
    // Ticking fails with the warning and leaves translation off.
    EXPECT_EQ(choices.SetTicked(Tick::kTranslate, true), kNoTranslationForLanguage);
    EXPECT_FALSE(choices.ticked(Tick::kTranslate));
  }

  WriteSettings("sr_config {\r\n  language_key: \"zh_cn\"\r\n}\r\ntranslate_config {\r\n  dst_key: \"en\"\r\n}\r\n");
  SettingsChoices choices;
  EXPECT_EQ(choices.SetTicked(Tick::kTranslate, true), L"");
  EXPECT_TRUE(choices.ticked(Tick::kTranslate));
  // Source and destination are both cn, so translation is unticked with a warning. The chosen
  // destination is still stored.
  EXPECT_EQ(choices.Choose(Choice::kTranslateDst, 0), kTranslationToSameLanguage);  // cn to cn
  EXPECT_FALSE(choices.ticked(Tick::kTranslate));
  EXPECT_EQ(choices.settings().translate_config().dst_key(), "cn");
  EXPECT_EQ(choices.Choose(Choice::kTranslateDst, 0), L"") << "no warning while translation is off";
  EXPECT_EQ(choices.SetTicked(Tick::kTranslate, false), L"");
}

TEST_F(Settings, TicksAndTheUntouchedThreshold) {
  FakeWaveIn wave_in({});
  // The threshold is not one of the choices and must come through untouched.
  WriteSettings("sr_config {\r\n  threshold_of_VAD: 7\r\n}\r\n");
  SettingsChoices choices;
  choices.SetTicked(Tick::kAppendEnter, true);
  choices.SetTicked(Tick::kPtt, false);
  EXPECT_TRUE(choices.settings().sr_config().b_append_enter());
  EXPECT_FALSE(choices.settings().sr_config().b_ptt());
  EXPECT_EQ(choices.settings().sr_config().threshold_of_vad(), 7);
  // The file names no accent, so current is -1 both before and after the ignored out-of-range
  // index.
  choices.Choose(Choice::kAccent, 99);  // out of range: nothing changes
  EXPECT_EQ(choices.list(Choice::kAccent).current, -1);
}

TEST_F(Settings, BleChoiceAndTranslationSaveExactlyThisText) {
  FakeWaveIn wave_in({});
  FakeDeviceSet devices;
  devices.AddBle(L"Tavri Vornix", L"e0d9a3b2c1f0", true);
  devices.AddGatt(FakeGattServiceInstanceId(L"e0d9a3b2c1f0"));
  SettingsChoices choices;
  // With no wave-in inputs, index 0 is the BLE device.
  choices.Choose(Choice::kMicDev, 0);
  EXPECT_EQ(choices.SetTicked(Tick::kTranslate, true), L"");
  ASSERT_EQ(SaveSettings(choices.settings()).outcome, SaveOutcome::kSaved);

  // The saved text is compared byte for byte, so any change in field order or line endings fails
  // here.
  EXPECT_EQ(ReadBytes(SettingsPath()), BleWithTranslationText());
}

TEST(BleItemText, AddressInColonPairsAndTheConnectionWord) {
  EXPECT_EQ(BleItemText(L"Vornix", L"e0d9a3b2c1f0", true), L"Vornix [E0:D9:A3:B2:C1:F0]-Rerivez");
  EXPECT_EQ(BleItemText(L"Vornix", L"e0d9a3b2c1f0", false), L"Vornix [E0:D9:A3:B2:C1:F0]-Disconnect");
  // The address is upper-cased and cut into pairs, with an odd last letter left alone ("abc" gives
  // "AB:C"). An empty name leaves only the leading space.
  EXPECT_EQ(BleItemText(L"", L"abc", false), L" [AB:C]-Disconnect");
}

// Each case is a text, a step and the expected text.
TEST(StepNoiseText, CountsFromTheLeadingNumberAndNeverBelowZero) {
  const struct {
    const wchar_t* text;
    int step;
    const wchar_t* expected;
  } cases[] = {{L"0", -1, L"0"}, {L"0", 1, L"1"}, {L"7", -1, L"6"}, {L"12abc", 1, L"13"},
               {L"", 1, L"1"},   {L"x", -1, L"0"}, {L"-5", 1, L"0"}, {L"2147483647", 1, L"2147483647"}};
  for (const auto& c : cases) EXPECT_EQ(StepNoiseText(c.text, c.step), c.expected) << c.text << " " << c.step;
}

}  // namespace
